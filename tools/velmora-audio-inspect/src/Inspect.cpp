/*
 * Turns one command line into text for standard output, messages for standard error and an exit
 * status. `run` answers help, version and completion itself; otherwise it finds the family in
 * kGrammar, lets `parse` fill a Command and calls the function that the chosen way holds. Such a
 * function reads its input, calls a CoreUtils conversion, appends the result to io->out and hands
 * the status to `finish`, which names the failing fields and picks the exit status. Unusable input
 * leaves as a Fault that `run` turns into messages. The log sink writes through the global
 * logTarget, so one command runs at a time.
 */
#include "Inspect.h"

#include <malloc.h>

#include <algorithm>
#include <cstring>

#include "CoreUtils.h"
#include "Diagnosis.h"
#include "Forms.h"
#include "Grammar.h"
#include "vesk/log.h"

namespace inspect {

namespace {

using velmora::hardware::audio::V7_0::implementation::CoreUtils;

// The usage texts below and the unknown-family fault in `run` spell this name out themselves, so a
// rename has to touch them too.
constexpr const char* kProgram = "velmora-audio-inspect";

constexpr const char* kUsageHead =
        "Usage: velmora-audio-inspect FAMILY ...\n"
        "Converts audio descriptions between the legacy records of hardware modules and\n"
        "the interface records of the audio service, with the CoreUtils library.\n"
        "\n"
        "Families:\n";

// The exit statuses told here are a contract with `finish` and `run`: failed fields still come
// with output, while a Fault means that nothing was converted. A change in either function has to
// be told here as well.
constexpr const char* kUsageTail =
        "\n"
        "from-hal reads the legacy form and prints the interface form; to-hal the reverse.\n"
        "'velmora-audio-inspect FAMILY --help' describes a family.\n"
        "\n"
        "JSON forms: a float that is not finite is \"inf\", \"-inf\", \"nan\", \"-nan\" or\n"
        "\"nan(0xBITS)\" with its 32 bits; a text that is not UTF-8 is {\"hex\": \"BYTES\"}, its\n"
        "bytes in hexadecimal; a legacy channel mask or device type is \"0xHEX\" (a number\n"
        "is read too). Each reads back as the same bits; an object that holds a key twice\n"
        "is refused.\n"
        "\n"
        "Exit status:\n"
        "  0  every conversion succeeded\n"
        "  1  the library returned a failing status: each failing field, with its value and\n"
        "     status, and the status are named on standard error; the output is still printed\n"
        "  2  a usage error or malformed input, and nothing converted; or the output or a\n"
        "     message could not be written (a full disk, a closed pipe, an I/O error)\n";

// The hidden command that the shell completion asks for the words that may come next.
constexpr const char* kComplete = "--complete";

// The library's log lines, delivered while a command runs, join its messages.
std::string* logTarget = nullptr;

// Returns null for a priority outside the table, and captureLog then prints the number itself, so
// an unexpected level still shows in the messages.
const char* priorityName(int priority) {
    static constexpr std::pair<int, const char*> kNames[] = {{VESK_LOG_VERBOSE, "verbose"}, {VESK_LOG_DEBUG, "debug"},
                                                             {VESK_LOG_INFO, "info"},       {VESK_LOG_WARN, "warn"},
                                                             {VESK_LOG_ERROR, "error"},     {VESK_LOG_FATAL, "fatal"}};
    for (const auto& [value, name] : kNames) {
        if (value == priority) return name;
    }
    return nullptr;
}

// The sink that LogCapture installs. It gets no context argument, which is why its destination is
// the global logTarget. A warning with the tag "X" and the text "bad mask" becomes
// "velmora-audio-inspect: log warn X: bad mask"; without a tag, the colon follows the priority
// directly.
void captureLog(int priority, const char* tag, const char* text) {
    // The target is null while a LogMute lives: the sink stays installed then and drops its lines
    // here.
    if (logTarget == nullptr) return;
    const char* name = priorityName(priority);
    *logTarget += std::string(kProgram) + ": log " + (name != nullptr ? std::string(name) : std::to_string(priority));
    if (tag != nullptr) *logTarget += std::string(" ") + tag;
    *logTarget += std::string(": ") + text + "\n";
}

// Sends the library's log lines to `err` for as long as the object lives. The string must outlive
// it. Captures do not nest: the destructor clears logTarget instead of bringing back an outer
// capture's target.
class LogCapture {
  public:
    explicit LogCapture(std::string* err) {
        // The target comes before the sink, so that the first line delivered already has somewhere
        // to go.
        logTarget = err;
        previous_ = vesk_log_set_sink(captureLog);
    }
    ~LogCapture() {
        // The reverse of the constructor's order: the earlier sink is back before the target is
        // cleared.
        vesk_log_set_sink(previous_);
        logTarget = nullptr;
    }
    // A copy would put the earlier sink back twice, the first time while the capture is still in
    // use.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

  private:
    // What vesk_log_set_sink returned in the constructor, kept for the destructor to reinstall.
    vesk_log_sink previous_ = nullptr;
};

// The library's log lines held back while the fields are tried one by one: the tries repeat
// what the conversion logged already.
class LogMute {
  public:
    // Saves whatever target is set, null included. So mutes nest, and one made without a capture
    // changes nothing: the inner one saves null and restores null, and the outer one brings the
    // real target back.
    LogMute() : target_(logTarget) { logTarget = nullptr; }
    ~LogMute() { logTarget = target_; }
    // A copy made during the mute would hold null, and its end would not match the outer target's
    // return.
    LogMute(const LogMute&) = delete;
    LogMute& operator=(const LogMute&) = delete;

  private:
    std::string* target_;
};

// Adds one whole line to the messages, such as "velmora-audio-inspect: flags input from-hal:
// TEXT". This overload takes the context as text because `run` may have to report a line whose
// command was not read.
void message(Io* io, const std::string& context, const std::string& text) {
    io->err += std::string(kProgram) + ": " + context + ": " + text + "\n";
}

void message(Io* io, const Command& command, const std::string& text) {
    message(io, command.context, text);
}

// A failing status, after the fields that failed, which `findFaults` gives.
template <typename FindFaults>
int finish(Io* io, const Command& command, status_t status, FindFaults findFaults) {
    // A conversion that succeeded ends here, so the field-by-field tries of findFaults cost
    // nothing in the usual case.
    if (status == 0) return kSuccess;
    Faults faults;
    {
        // The inner block ends the mute as soon as the tries are done; `faults` is declared
        // outside it to outlive it.
        const LogMute mute;
        faults = findFaults();
    }
    // Fields first, the overall status last. When no single field can be blamed the list is empty,
    // and the status line alone explains the exit status.
    for (const std::string& fault : faults) message(io, command, fault);
    message(io, command, statusName(status));
    return kConversionFailed;
}

// Gives the heap's free pages back to the system, where the C library can: the tracks' many
// small blocks, freed, would otherwise stay resident beside the records and their bytes.
void releaseFreedMemory() {
#ifdef __GLIBC__
    // malloc_trim is an extension of glibc, hence the guard; with other C libraries this function
    // does nothing. The 0 asks for no spare room to be kept at the top of the heap.
    malloc_trim(0);
#endif
}

// Appends to the output, which a first text becomes without a copy: a list's text is as
// large as its input.
void print(Io* io, std::string text) {
    if (io->out.empty()) {
        // `text` is taken by value so that a temporary reaches the output by moves alone. A const
        // reference here would bring the copy back.
        io->out = std::move(text);
    } else {
        io->out += text;
    }
}

// The input of a command: its FILE operand, or standard input.
std::string readInput(const Command& command, Io* io) {
    // Without an operand the path is "-", the same word a user may type for standard input, so
    // io->read has a single case to handle.
    const std::string path = command.words.empty() ? "-" : command.words[0];
    std::string data;
    std::string error;
    // A failed read becomes a Fault with the reader's own reason, and `run` ends the command with
    // kBadInput before a conversion starts.
    if (!io->read(path, &data, &error)) throw Fault(error);
    return data;
}

// An interface record or a list of legacy records given as JSON.
template <typename Value>
Value readJson(const Command& command, Io* io) {
    // The braces value-initialize: a plain C record starts as zeros and not as whatever the stack
    // held, so a field that the reading leaves alone is still defined.
    Value value{};
    fromJsonText(readInput(command, io), &value);
    return value;
}

// Legacy records as JSON, or as their bytes with --raw.
template <typename Record>
std::vector<Record> readRecords(const Command& command, const char* recordName, Io* io) {
    if (!command.has("--raw")) return readJson<std::vector<Record>>(command, io);
    return recordsFromBytes<Record>(readInput(command, io), recordName);
}

template <typename Record>
void writeRecords(const Command& command, const std::vector<Record>& records, Io* io) {
    // Goes through `print` and not +=, so that the text of a long list becomes the output without
    // a second copy in memory.
    print(io, command.has("--raw") ? recordsToBytes(records) : jsonText(records));
}

// Pairs a selector word with the two library functions for it, so that flagsFromHal and flagsToHal
// are written once for both directions. The name is also handed to the fault finders.
struct FlagsDirection {
    const char* name;
    status_t (*fromHal)(uint32_t, vesk_vec<vesk_string>*);
    status_t (*toHal)(const vesk_vec<vesk_string>&, uint32_t*);
};

// The names here must cover the selectors of the "flags" family in kGrammar. flagsDirection
// dereferences its search result without testing for the end, so a new selector needs its row here
// first.
constexpr FlagsDirection kFlagsDirections[] = {
        {"input", CoreUtils::audioInputFlagsFromHal, CoreUtils::audioInputFlagsToHal},
        {"output", CoreUtils::audioOutputFlagsFromHal, CoreUtils::audioOutputFlagsToHal},
};

// The direction that the command's selector names, which the grammar checked.
const FlagsDirection& flagsDirection(const Command& command) {
    return *std::find_if(std::begin(kFlagsDirections), std::end(kFlagsDirections),
                         [&](const FlagsDirection& d) { return command.selector == d.name; });
}

// Every name of the direction, for the completion of to-hal's NAMEs.
std::vector<std::string> flagNames(const Command& command) {
    // With every bit set, the library itself lists the names it knows, and no second list has to
    // be kept in step. The status is dropped because bits without a name may make it a failing
    // one; the names found are what counts. During completion, `run` discards the log lines that
    // this causes.
    constexpr uint32_t kEveryBit = 0xFFFFFFFF;
    vesk_vec<vesk_string> names;
    flagsDirection(command).fromHal(kEveryBit, &names);
    return std::vector<std::string>(names.begin(), names.end());
}

// Reads a JSON array of names (the flags' interface form).
struct FlagNames {
    // A type of its own, so that readJson<FlagNames> is served by the fromJson overload below.
    vesk_vec<vesk_string> names;
};

void fromJson(const Json& value, const std::string& path, Reader* reader, FlagNames* flags) {
    if (!value.is_array()) reader->fail(path, "expected an array of flag names");
    // Sized before the loop, so that each name is read straight into its place.
    flags->names.resize(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        // The index is the element's place in the path, counted from 0: a fault in the third name
        // is reported at "[2]".
        reader->read(&value[i], "[" + std::to_string(i) + "]", &flags->names[i]);
    }
}

// A mask as its bytes, in the machine's byte order.
uint32_t readRawMask(const Command& command, Io* io) {
    const std::string bytes = readInput(command, io);
    uint32_t mask = 0;
    // The size must match exactly. Five bytes, say a mask followed by a newline, are refused as
    // much as three; ignoring the rest would hide that the input is something else.
    if (bytes.size() != sizeof(mask)) {
        throw Fault("a raw mask is " + std::to_string(sizeof(mask)) + " bytes; the input's " +
                    std::to_string(bytes.size()) + " bytes are not one");
    }
    // Copied and not read through a cast pointer, since the string's bytes are not promised to be
    // aligned for a uint32_t. On a little-endian machine the bytes 05 00 00 00 give 5.
    std::memcpy(&mask, bytes.data(), sizeof(mask));
    return mask;
}

// A number of 32 bits on the command line, the `kind` of value named in its fault.
uint32_t numberWord(const std::string& word, const char* kind) {
    uint32_t value = 0;
    // `kind` completes the message: the word "abc!" given as a mask is refused with "'abc!' is not
    // a 32-bit mask".
    if (!parseNumber(word, &value)) throw Fault("'" + word + "' is not a 32-bit " + kind);
    return value;
}

int flagsFromHal(const Command& command, Io* io) {
    const FlagsDirection& direction = flagsDirection(command);
    // The operand's meaning hangs on --raw. kGrammar switches the operands from "MASK" to "[FILE]"
    // for it, so words[0] is a path that may be absent there, and a required number otherwise.
    // Taking words[0] without a check rests on that table.
    const uint32_t mask = command.has("--raw") ? readRawMask(command, io) : numberWord(command.words[0], "mask");
    vesk_vec<vesk_string> names;
    // The status is not looked at until the names are printed, so a mask with some unknown bits
    // still yields the names that were found; `finish` then reports the rest.
    const status_t status = direction.fromHal(mask, &names);
    if (command.has("--json")) {
        Json array = Json::array();
        for (const vesk_string& name : names) array.push_back(static_cast<std::string>(name));
        io->out += printJson(array);
    } else {
        for (const vesk_string& name : names) io->out += static_cast<std::string>(name) + "\n";
    }
    return finish(io, command, status, [&] { return flagsFromHalFaults(mask, direction.name, direction.fromHal); });
}

int flagsToHal(const Command& command, Io* io) {
    const FlagsDirection& direction = flagsDirection(command);
    FlagNames flags;
    if (command.has("--json")) {
        // With --json the words hold an optional FILE and not names, by the switch in kGrammar;
        // readInput picks it up from the command.
        flags = readJson<FlagNames>(command, io);
    } else {
        flags.names.resize(command.words.size());
        std::copy(command.words.begin(), command.words.end(), flags.names.begin());
    }
    // Starts at 0, so that what is printed is defined even if a failing conversion leaves it
    // unwritten.
    uint32_t mask = 0;
    const status_t status = direction.toHal(flags.names, &mask);
    if (command.has("--raw")) {
        // The counterpart of readRawMask: exactly the mask's bytes in the machine's order. A
        // newline after them would make the output unreadable to from-hal --raw, which checks the
        // size.
        io->out.append(reinterpret_cast<const char*>(&mask), sizeof(mask));
    } else {
        io->out += hex(mask) + "\n";
    }
    return finish(io, command, status, [&] { return flagsToHalFaults(flags.names, direction.name, direction.toHal); });
}

// One line per field: its name, then its value unless that is empty.
std::string textLine(const std::string& name, const std::string& value) {
    // An empty value leaves no trailing space: "id" with "abc" gives "id abc", and with "" just
    // "id".
    return name + (value.empty() ? "" : " " + value) + "\n";
}

// The texts as they are, whatever their bytes.
void printDevice(const DeviceAddress& device, Io* io) {
    io->out += textLine("deviceType", device.deviceType);
    if (device.address.kind == DeviceAddress::Address::Kind::mac) {
        // Takes the MAC's text from the JSON form, so that the plain output and --json cannot come
        // to write it differently.
        io->out += textLine("mac", toJson(device)["address"]["mac"].get<std::string>());
    } else {
        io->out += textLine("id", device.address.id);
    }
}

int deviceFromHal(const Command& command, Io* io) {
    const uint32_t type = numberWord(command.words[0], "device type");
    // The help states the limit for this field as 31 bytes of text, so a change of the array's
    // size has to be told there as well.
    char address[AUDIO_DEVICE_ADDRESS_SIZE] = {};
    textToField(command.words[1], address, sizeof(address), "ADDRESS");
    DeviceAddress device;
    const status_t status = CoreUtils::deviceAddressFromHal(type, address, &device);
    if (command.has("--json")) {
        io->out += printJson(toJson(device));
    } else {
        printDevice(device, io);
    }
    // The operand names go along so that a fault speaks of TYPE and ADDRESS, the words that the
    // user typed, and not of a record's fields.
    return finish(io, command, status, [&] { return deviceFromHalFaults(type, address, "TYPE", "ADDRESS"); });
}

int deviceToHal(const Command& command, Io* io) {
    DeviceAddress device;
    if (command.has("--json")) {
        device = readJson<DeviceAddress>(command, io);
    } else {
        // The operands are put into the shape of the JSON form and read by the same fromJson as a
        // file would be, so both routes meet the same checks. With --mac the second word becomes
        // {"mac": WORD}, without it {"id": WORD}.
        const Json address = command.has("--mac") ? Json{{"mac", command.words[1]}} : Json{{"id", command.words[1]}};
        Reader reader;
        fromJson(Json{{"deviceType", command.words[0]}, {"address", address}}, "", &reader, &device);
    }
    // Both results start defined, since they are printed whatever the status is.
    audio_devices_t type = AUDIO_DEVICE_NONE;
    char address[AUDIO_DEVICE_ADDRESS_SIZE] = {};
    const status_t status = CoreUtils::deviceAddressToHal(device, &type, address);
    // The plain lines are the one output form of this way; --json concerns its input alone. An
    // empty address prints as the bare word "address".
    io->out += textLine("type", hex(type)) + textLine("address", fieldText(address, sizeof(address)));
    return finish(io, command, status, [&] { return deviceToHalFaults(device, ""); });
}

// The track metadata of one family in one record form, with its two conversions and the
// fields that fail in each.
template <typename Record, typename Metadata>
struct TrackForm {
    // Names the record in messages: in the fault for a raw input of the wrong size and in the
    // warning about dropped fields.
    const char* recordName;
    // The base and version-7 forms share these signatures so that the templates below serve both.
    // The base form has no tags, so its functions ignore vendorTagsOnly; the grammar refuses
    // --vendor-tags-only without --v7.
    status_t (*fromHal)(const std::vector<Record>&, bool vendorTagsOnly, Metadata*);
    // The records pointer is null under --check, when the metadata is only validated; a function
    // put here has to accept that.
    status_t (*toHal)(const Metadata&, bool vendorTagsOnly, std::vector<Record>*);
    Faults (*fromHalFaults)(const std::vector<Record>&, bool vendorTagsOnly);
    Faults (*toHalFaults)(const Metadata&, bool vendorTagsOnly);
    // For the base form: the version-7 record, whose fields it lacks; null for that one.
    const char* v7RecordName;
};

// A hint to print first where the records fail, or "" for none.
using Hint = std::function<std::string()>;

// The conversion of the records read; where it fails, the hint, then the fields that failed.
template <typename Record, typename Metadata>
int convertFromHal(const Command& command, const TrackForm<Record, Metadata>& form, const std::vector<Record>& records,
                   const Hint& hint, Io* io) {
    Metadata metadata;
    const bool vendorTagsOnly = command.has("--vendor-tags-only");
    const status_t status = form.fromHal(records, vendorTagsOnly, &metadata);
    // Printed before the status is examined, so a failing conversion still shows what it produced.
    print(io, jsonText(metadata));
    // The hint is asked for on failure alone, because working it out means converting the input a
    // second time. An empty std::function tests as false, which is how callers pass "no hint".
    if (status != 0 && hint) {
        if (const std::string text = hint(); !text.empty()) message(io, command, text);
    }
    return finish(io, command, status, [&] { return form.fromHalFaults(records, vendorTagsOnly); });
}

// Raw records, the hint first where their size is no whole number of them.
template <typename Record, typename Metadata>
std::vector<Record> rawRecords(const std::string& bytes, const TrackForm<Record, Metadata>& form, const Hint& hint) {
    try {
        return recordsFromBytes<Record>(bytes, form.recordName);
    } catch (Fault& fault) {
        // Added to the Fault that is already in flight: it is caught by reference and the bare
        // throw passes on the same object, so the hint travels with it. `run` prints the hints
        // ahead of the fault's own text.
        if (const std::string text = hint ? hint() : ""; !text.empty()) fault.hints.push_back(text);
        throw;
    }
}

// The tracks that hold what a base record does not: a channel mask other than the one the
// base conversion gives every track, or tags.
template <typename Record, typename Metadata>
size_t tracksWithV7Fields(const Metadata& metadata, const TrackForm<Record, Metadata>& base) {
    Metadata converted;
    {
        const LogMute mute;
        // Converts one zeroed record to learn the mask that the library gives a track whose record
        // has none, so the value is not repeated here. The status is ignored, and the log muted,
        // because this record is a probe and not the user's.
        base.fromHal(std::vector<Record>(1), false, &converted);
    }
    // Without a converted track there is no default to compare with, and a track with a non-empty
    // mask then counts as holding one.
    const std::string defaultMask =
            converted.tracks.empty() ? std::string() : std::string(converted.tracks[0].channelMask);
    return std::count_if(metadata.tracks.begin(), metadata.tracks.end(), [&](const auto& track) {
        const std::string mask = track.channelMask;
        // An empty mask or the default one loses nothing in a base record. If the default is "D",
        // tracks with the masks "", "D" and "E" and a fourth with "D" and a tag count as 2: the
        // third for its mask, the fourth for its tags.
        return (!mask.empty() && mask != defaultMask) || !track.tags.empty();
    });
}

template <typename Record, typename Metadata>
int tracksToHal(const Command& command, const TrackForm<Record, Metadata>& form, Io* io) {
    // Not const, because it is emptied below once the faults have been found.
    Metadata metadata = readJson<Metadata>(command, io);
    // Set for the base form alone. The warning leaves the exit status as it is: the conversion
    // goes on and may well succeed without the dropped fields.
    if (form.v7RecordName != nullptr) {
        if (const size_t count = tracksWithV7Fields(metadata, form)) {
            message(io, command,
                    std::string("warning: ") + form.recordName + " holds no channel mask nor tags: those of " +
                            std::to_string(count) + " of the " + std::to_string(metadata.tracks.size()) +
                            " tracks are dropped; add --v7 to keep them");
        }
    }
    std::vector<Record> records;
    const bool check = command.has("--check");
    const bool vendorTagsOnly = command.has("--vendor-tags-only");
    // A null destination asks the library to validate without building records, which also spares
    // their memory.
    const status_t status = form.toHal(metadata, vendorTagsOnly, check ? nullptr : &records);
    // Must come before the metadata is freed: the lambda refers to it by reference and tries its
    // fields again on a failure. After the reset it would search an empty object.
    const int exitStatus = finish(io, command, status, [&] { return form.toHalFaults(metadata, vendorTagsOnly); });
    // Freed before the records are copied into the output: both can be as large as the input.
    metadata = Metadata();
    releaseFreedMemory();
    // Records are written after a failure too, as the help promises; the exit status found above
    // is returned unchanged.
    if (!check) writeRecords(command, records, io);
    return exitStatus;
}

// The lambdas fit the library's two-argument base functions to TrackForm's signatures by dropping
// the flag. They capture nothing, which lets them convert to plain function pointers.
const TrackForm<record_track_metadata, SinkMetadata> kSinkBase = {
        "record_track_metadata",
        [](const std::vector<record_track_metadata>& records, bool, SinkMetadata* metadata) {
            return CoreUtils::sinkMetadataFromHal(records, metadata);
        },
        [](const SinkMetadata& metadata, bool, std::vector<record_track_metadata>* records) {
            return CoreUtils::sinkMetadataToHal(metadata, records);
        },
        [](const std::vector<record_track_metadata>& records, bool) { return sinkFromHalFaults(records); },
        [](const SinkMetadata& metadata, bool) { return sinkToHalFaults(metadata); },
        "record_track_metadata_v7"};
// The version-7 functions already take the flag and need no wrapper; the member's type picks the
// sinkFromHalFaults for these records. The closing null says that this form lacks no fields, so
// tracksToHal gives no warning.
const TrackForm<record_track_metadata_v7, SinkMetadata> kSinkV7 = {"record_track_metadata_v7",
                                                                   CoreUtils::sinkMetadataFromHalV7,
                                                                   CoreUtils::sinkMetadataToHalV7,
                                                                   sinkFromHalFaults,
                                                                   sinkToHalV7Faults,
                                                                   nullptr};
// Built like kSinkBase, for playback tracks; the same options and warning apply through the shared
// templates.
const TrackForm<playback_track_metadata, SourceMetadata> kSourceBase = {
        "playback_track_metadata",
        [](const std::vector<playback_track_metadata>& records, bool, SourceMetadata* metadata) {
            return CoreUtils::sourceMetadataFromHal(records, metadata);
        },
        [](const SourceMetadata& metadata, bool, std::vector<playback_track_metadata>* records) {
            return CoreUtils::sourceMetadataToHal(metadata, records);
        },
        [](const std::vector<playback_track_metadata>& records, bool) { return sourceFromHalFaults(records); },
        [](const SourceMetadata& metadata, bool) { return sourceToHalFaults(metadata); },
        "playback_track_metadata_v7"};
const TrackForm<playback_track_metadata_v7, SourceMetadata> kSourceV7 = {"playback_track_metadata_v7",
                                                                         CoreUtils::sourceMetadataFromHalV7,
                                                                         CoreUtils::sourceMetadataToHalV7,
                                                                         sourceFromHalFaults,
                                                                         sourceToHalV7Faults,
                                                                         nullptr};

int microphoneFromHal(const Command& command, Io* io) {
    std::vector<audio_microphone_characteristic_t> records;
    if (command.has("--raw")) {
        records = readRecords<audio_microphone_characteristic_t>(command, "audio_microphone_characteristic_t", io);
        // recordsFromBytes reads a list, while this way converts a single record. An input of 4592
        // bytes is 2 whole records of 2296 and is refused here, where taking the first would
        // silently drop the other.
        if (records.size() != 1) {
            throw Fault("a raw audio_microphone_characteristic_t is " +
                        std::to_string(sizeof(audio_microphone_characteristic_t)) + " bytes; the input holds " +
                        std::to_string(records.size()) + " records");
        }
    } else {
        // The JSON form is one object and not a list; it goes into the vector so that both routes
        // continue with records[0].
        records.push_back(readJson<audio_microphone_characteristic_t>(command, io));
    }
    MicrophoneInfo microphone;
    const status_t status = CoreUtils::microphoneInfoFromHal(records[0], &microphone);
    io->out += printJson(toJson(microphone));
    return finish(io, command, status, [&] { return microphoneFromHalFaults(records[0]); });
}

int microphoneToHal(const Command& command, Io* io) {
    const MicrophoneInfo microphone = readJson<MicrophoneInfo>(command, io);
    // The one element is value-initialized to zeros, so the record's id, which has no interface
    // field, comes out as 0 as the family's notes say. It is a vector because recordsToBytes takes
    // one.
    std::vector<audio_microphone_characteristic_t> records(1);
    const status_t status = CoreUtils::microphoneInfoToHal(microphone, &records[0]);
    if (command.has("--raw")) {
        io->out += recordsToBytes(records);
    } else {
        io->out += printJson(toJson(records[0]));
    }
    return finish(io, command, status, [&] { return microphoneToHalFaults(microphone); });
}

// Both forms of a family's track records, the base one and the version-7 one (--v7).
template <typename Base, typename V7, typename Metadata>
struct TrackForms {
    // References to the constants above, not copies. Keeping both forms together is what lets a
    // failed base reading try the same bytes as version-7 records.
    const TrackForm<Base, Metadata>& base;
    const TrackForm<V7, Metadata>& v7;
};

const TrackForms<record_track_metadata, record_track_metadata_v7, SinkMetadata> kSinkForms = {kSinkBase, kSinkV7};
const TrackForms<playback_track_metadata, playback_track_metadata_v7, SourceMetadata> kSourceForms = {kSourceBase,
                                                                                                      kSourceV7};

// A raw input of base records that failed, whose size is also a whole number of version-7
// records: most likely --v7 was forgotten. Whether they convert cleanly as such says how
// likely. "" where the size rules them out.
template <typename Base, typename V7, typename Metadata>
std::string v7Hint(const TrackForms<Base, V7, Metadata>& forms, const std::string& bytes) {
    // Empty input needs its own test: 0 is a multiple of every size and would pass as 0 records.
    // With made-up sizes of 12 and 40 bytes, an input of 120 is 10 base records or 3 version-7
    // ones and gets the hint; one of 60 does not.
    if (bytes.empty() || bytes.size() % sizeof(V7) != 0) return "";
    Metadata metadata;
    status_t status = 0;
    {
        // The log lines of this trial concern a conversion that the user did not ask for.
        const LogMute mute;
        // The size was checked above, so the bytes divide into whole records here. `false`
        // converts the tags whole, without the --vendor-tags-only filter.
        status = forms.v7.fromHal(recordsFromBytes<V7>(bytes, forms.v7.recordName), false, &metadata);
    }
    const std::string records = "the input's " + std::to_string(bytes.size()) + " bytes are also " +
                                std::to_string(bytes.size() / sizeof(V7)) + " " + forms.v7.recordName + " records";
    // The advice is the same either way, but a trial that failed too makes it conditional, since
    // the input may be no track records at all.
    return status == 0 ? records + ", which convert cleanly: add --v7"
                       : records +
                                 ", though those do not convert cleanly either: if these are version-7 records, "
                                 "add --v7";
}

template <typename Base, typename V7, typename Metadata>
int tracksFromHal(const Command& command, const TrackForms<Base, V7, Metadata>& forms, Io* io) {
    const bool v7 = command.has("--v7");
    // JSON input gets no hint: the hint judges by the size in bytes, which says nothing about a
    // text.
    if (!command.has("--raw")) {
        return v7 ? convertFromHal(command, forms.v7, readJson<std::vector<V7>>(command, io), nullptr, io)
                  : convertFromHal(command, forms.base, readJson<std::vector<Base>>(command, io), nullptr, io);
    }
    // Kept in a variable of its own because the hint reads the bytes again after the first
    // conversion, and standard input cannot be read twice.
    const std::string bytes = readInput(command, io);
    if (v7) return convertFromHal(command, forms.v7, rawRecords(bytes, forms.v7, nullptr), nullptr, io);
    // Captures `bytes` and `forms` by reference, so it must not be kept beyond this call.
    const Hint hint = [&] { return v7Hint(forms, bytes); };
    // One hint serves two failures: rawRecords attaches it to a fault about the size,
    // convertFromHal prints it after a failing status. A fault thrown by the first keeps the
    // second from running, so it appears once.
    return convertFromHal(command, forms.base, rawRecords(bytes, forms.base, hint), hint, io);
}

template <typename Base, typename V7, typename Metadata>
int tracksToHal(const Command& command, const TrackForms<Base, V7, Metadata>& forms, Io* io) {
    // Picks the record form and goes on to the tracksToHal overload that takes a single TrackForm.
    return command.has("--v7") ? tracksToHal(command, forms.v7, io) : tracksToHal(command, forms.base, io);
}

// The options of the track families, which differ only in the version-7 record's name.
std::vector<Option> trackOptions(const char* v7Help) {
    // The values follow Option's order: name, help, needs, rulesOut, refusal. The nullptr in
    // "--check" leaves `needs` unset so that "--raw" lands in rulesOut; without it, --check would
    // demand --raw.
    return {{"--v7", v7Help},
            {"--vendor-tags-only", "keep only the vendor tags (with --v7)\n", "--v7", nullptr,
             "--vendor-tags-only needs --v7: only version 7 has tags"},
            {"--raw", "the records as their bytes, laid end to end, instead of a\nJSON array\n"},
            {"--check", "to-hal only validates: it prints nothing\n", nullptr, "--raw",
             "--check prints nothing, so it takes no --raw"}};
}

// Takes plain function pointers, so the lambdas passed from kGrammar cannot capture; they name the
// constant forms directly instead. --check is listed for to-hal alone, as from-hal has nothing to
// validate without printing.
std::vector<Way> trackWays(int (*fromHal)(const Command&, Io*), int (*toHal)(const Command&, Io*)) {
    return {{"from-hal", {"--v7", "--vendor-tags-only", "--raw"}, "[FILE]", {}, fromHal},
            {"to-hal", {"--v7", "--vendor-tags-only", "--raw", "--check"}, "[FILE]", {}, toHal}};
}

// Rows follow Family's order: name, summary, selectors, description, options, ways, notes. An
// option that a way lists by name needs its entry among the family's options. The run functions
// index command.words on the strength of the operand texts and switches here, so the two must
// change together. It stands below the constants and helpers that it uses.
const Grammar kGrammar = {
        {"flags",
         "flag masks and flag names",
         {"input", "output"},
         "from-hal prints the names of the bits of MASK (hexadecimal with 0x, or decimal),\n"
         "one per line; to-hal prints the mask of the NAMEs in hexadecimal.\n",
         {{"--json",
           "the names as a JSON array of strings: printed by from-hal, read by\n"
           "to-hal from FILE or standard input (also for FILE '-')\n"},
          {"--raw",
           "the mask as its 4 bytes in the machine's byte order, as a module writes\n"
           "it: read by from-hal from FILE or standard input, printed by to-hal\n"}},
         {{"from-hal", {"--raw", "--json"}, "MASK", {{"--raw", "[FILE]"}}, flagsFromHal},
          {"to-hal", {"--raw", "--json"}, "NAME...", {{"--json", "[FILE]"}}, flagsToHal, flagNames}},
         ""},
        {"device",
         "device type and address",
         {},
         "from-hal converts the legacy device TYPE (hexadecimal with 0x, or decimal) and\n"
         "ADDRESS text (at most 31 bytes) into a DeviceAddress and prints its type name and\n"
         "address; to-hal converts a DeviceAddress into the legacy type and address text.\n",
         {{"--mac", "ADDRESS is a MAC address XX:XX:XX:XX:XX:XX (Bluetooth devices)\n"},
          {"--json",
           "the DeviceAddress as JSON: printed by from-hal, read by to-hal from\n"
           "FILE or standard input\n",
           nullptr, "--mac", "--json reads the address from the input, so it takes no --mac"}},
         {{"from-hal", {"--json"}, "TYPE ADDRESS", {}, deviceFromHal},
          {"to-hal", {"--mac", "--json"}, "TYPE-NAME ADDRESS", {{"--json", "[FILE]"}}, deviceToHal}},
         ""},
        {"sink",
         "record track metadata",
         {},
         "from-hal reads record_track_metadata records and prints the SinkMetadata as JSON;\n"
         "to-hal reads a SinkMetadata as JSON and prints the records. Input comes from FILE\n"
         "or standard input.\n",
         trackOptions("the records are record_track_metadata_v7\n"),
         trackWays([](const Command& command, Io* io) { return tracksFromHal(command, kSinkForms, io); },
                   [](const Command& command, Io* io) { return tracksToHal(command, kSinkForms, io); }),
         ""},
        {"source",
         "playback track metadata",
         {},
         "from-hal reads playback_track_metadata records and prints the SourceMetadata as\n"
         "JSON; to-hal reads a SourceMetadata as JSON and prints the records. Input comes\n"
         "from FILE or standard input.\n",
         trackOptions("the records are playback_track_metadata_v7\n"),
         trackWays([](const Command& command, Io* io) { return tracksFromHal(command, kSourceForms, io); },
                   [](const Command& command, Io* io) { return tracksToHal(command, kSourceForms, io); }),
         ""},
        {"microphone",
         "microphone characteristics",
         {},
         "from-hal reads one audio_microphone_characteristic_t and prints the MicrophoneInfo\n"
         "as JSON; to-hal the reverse. Input comes from FILE or standard input.\n",
         {{"--raw", "the legacy record as its 2296 bytes instead of JSON\n"}},
         {{"from-hal", {"--raw"}, "[FILE]", {}, microphoneFromHal},
          {"to-hal", {"--raw"}, "[FILE]", {}, microphoneToHal}},
         "The record's id (offsets 32 to 35, counted from 0; bytes 33 to 36 for cmp -l) has\n"
         "no interface field: to-hal leaves it 0, so a raw round trip of a record whose id\n"
         "is not 0 differs there.\n"},
};

bool isHelp(const std::string& word) {
    return word == "--help" || word == "-h";
}

}  // namespace

int run(const std::vector<std::string>& args, Io* io) {
    // A bare call is a usage error: the same help text goes to standard error with a failing
    // status, whereas --help prints it as regular output and succeeds.
    if (args.empty()) {
        io->err += programUsage(kGrammar, kUsageHead, kUsageTail);
        return kBadInput;
    }
    if (isHelp(args[0])) {
        io->out += programUsage(kGrammar, kUsageHead, kUsageTail);
        return kSuccess;
    }
    if (args[0] == "--version") {
        io->out += std::string(kProgram) + " " + VELMORA_AUDIO_INSPECT_VERSION + "\n";
        return kSuccess;
    }
    if (args[0] == kComplete) {
        std::string discarded;
        // The shell reads the output as words to offer, so log lines that flagNames provokes are
        // collected and thrown away.
        const LogCapture capture(&discarded);
        io->out += completions(kGrammar, std::vector<std::string>(args.begin() + 1, args.end()));
        return kSuccess;
    }
    // Declared outside the try so that the handler can still see the context that `parse` filled
    // in before it threw.
    Command command;
    try {
        const auto family =
                std::find_if(kGrammar.begin(), kGrammar.end(), [&](const Family& f) { return args[0] == f.name; });
        if (family == kGrammar.end()) throw Fault("not a family; 'velmora-audio-inspect --help' lists them");
        // False means that the family's help was printed, which counts as success; the way is not
        // to be used then.
        if (!parse(*family, std::vector<std::string>(args.begin() + 1, args.end()), &command, io)) return kSuccess;
        // Begins after parsing and ends with the try block. When a Fault leaves `run`'s way,
        // unwinding restores the sink before the handler adds its messages, so the library's lines
        // stand ahead of them.
        const LogCapture capture(&io->err);
        // Returns kSuccess or kConversionFailed by way of `finish`; kBadInput comes from the
        // handler below.
        return command.way->run(command, io);
    } catch (const Fault& fault) {
        // Before the way is read, the family names the line.
        const std::string context = command.context.empty() ? args[0] : command.context;
        // Hints first and the reason last, the same order in which convertFromHal puts its hint
        // before the failing fields.
        for (const std::string& hint : fault.hints) message(io, context, hint);
        message(io, context, fault.what());
        return kBadInput;
    }
}

}  // namespace inspect
