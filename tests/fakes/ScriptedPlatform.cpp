/*
 * Defines the same conversion and enumeration functions that the real platform library does, and
 * lets one process-wide `State` decide how each behaves. In pass-through mode, which is the
 * starting mode, a call goes straight to the next library that defines the symbol. After `play()`,
 * a conversion renders its arguments as text, `answerFor` takes an `Answer` from the script and
 * records both, and a small writer then applies that answer to the output. Calls share one script
 * cursor, so their order decides which bytes each receives. Status and output are drawn
 * separately: a failing call may write everything and a successful one nothing.
 */
#include "ScriptedPlatform.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "FlagNames.h"
#include "NextDefinition.h"
#include "vesk/audio/VeskUtils.h"
#include "vesk/policy/AudioPolicyConfig.h"

namespace coreutils::fakes {
namespace {

using velmora::hardware::vesk_string;
using velmora::hardware::vesk_vec;

// `State::answer` casts a number from 0 to 2 to this type, so the order of the enumerators is part
// of the script format.
enum class Write { whole, part, none };

struct Answer {
    status_t status;
    Write write;
    // Comes from one byte divided by 3, so it is 0 to 85. It is not fitted to any text or buffer,
    // so each user has to bound it.
    size_t partLength;
};

constexpr size_t kAnswerBytes = 3;
// Remainders 0 to 199 plus one give 1 to 200, so the negated status can never turn into 0. For
// example, 250 gives 50 + 1 and so -51.
constexpr int kOtherNegativeSpan = 200;

// The names toString(AudioChannelMask) may answer: the usual one, the empty one, one past
// any legacy capacity, one holding a NUL.
const std::string kChannelMaskNames[] = {
        "AUDIO_CHANNEL_NONE",
        "",
        std::string(300, 'm'),
        std::string("AUDIO_CHANNEL_\0NONE", 19),
};

// The initial values make calls that arrive before the first `play()` go to the real library.
struct State {
    bool passThrough = true;
    // Borrowed from the caller of `play()` and never freed here.
    const uint8_t* script = nullptr;
    size_t size = 0;
    size_t used = 0;
    std::vector<std::string> calls;

    // At the end the cursor stays put and zeros follow. An exhausted script therefore yields
    // status 0 with the whole output, and a null script of size 0 is never dereferenced.
    uint8_t byte() { return used < size ? script[used++] : 0; }

    // Reads all three bytes before looking at any, so that an answer uses the same amount of
    // script whatever its kind and changing one byte does not shift later answers. Bytes 6, 250, 7
    // give status -51, a partial write (7 % 3 is 1) and a part length of 2.
    Answer answer() {
        const uint8_t kind = byte();
        const uint8_t magnitude = byte();
        const uint8_t output = byte();
        static_assert(kAnswerBytes == 3, "an answer reads three bytes");
        status_t status = 0;
        switch (kind % 8) {
            case 4: status = -EINVAL; break;
            case 5: status = -EOVERFLOW; break;
            case 6: status = -(magnitude % kOtherNegativeSpan + 1); break;
            // Odd, so it is never 0: the range is 1 to 511.
            case 7: status = 2 * magnitude + 1; break;
            default: break;
        }
        return Answer{status, static_cast<Write>(output % 3), output / 3u};
    }
};

// The local static is built on first use, so a call made during another file's static
// initialisation still finds a constructed state.
State& state() {
    static State instance;
    return instance;
}

std::string shown(std::string_view text) {
    return ScriptedPlatform::printable(text);
}
// An exact match for `std::string`, so that the choice of overload does not depend on implicit
// conversions to the other parameter types.
std::string shown(const std::string& text) {
    return shown(std::string_view(text));
}
std::string_view view(const std::string& text) {
    return text;
}
// Uses the stored size rather than the first NUL, so embedded NULs reach the record and the hash.
// The view borrows from `text` and must not outlive it.
std::string_view view(const vesk_string& text) {
    return std::string_view(text.c_str(), text.size());
}
std::string shown(const vesk_string& text) {
    return shown(view(text));
}
// Tags "a" and "b" give "[a|b]", and an empty list gives "[]".
std::string shown(const std::vector<std::string>& tags) {
    std::string out = "[";
    for (const std::string& tag : tags) out += (out.size() > 1 ? "|" : "") + shown(tag);
    return out + "]";
}
std::string shown(const vesk_vec<vesk_string>& tags) {
    std::string out = "[";
    for (const vesk_string& tag : tags) out += (out.size() > 1 ? "|" : "") + shown(tag);
    return out + "]";
}

const char* writeName(Write write) {
    switch (write) {
        case Write::whole: return "whole";
        case Write::part: return "part";
        case Write::none: return "none";
    }
    return "?";
}

// The caller has rendered its inputs into `call` by now and writes its outputs only afterwards, so
// the record shows the inputs as they arrived. A line reads like "audioSourceFromHal(5) -> -22,
// part"; the part length is not in it.
Answer answerFor(std::string call) {
    State& s = state();
    const Answer answer = s.answer();
    s.calls.push_back(call + " -> " + std::to_string(answer.status) + ", " + writeName(answer.write));
    return answer;
}

// For the enumeration query, which draws a single byte instead of an `Answer` and so cannot go
// through `answerFor`.
void record(std::string call) {
    state().calls.push_back(std::move(call));
}

// Looked up once, on first use, so that a run that counts its allocations sees none of it.
#define PASS_THROUGH(function, ...)                                          \
    do {                                                                     \
        static const auto real = coreutils::fakes::nextDefinition(function); \
        if (real == nullptr) std::abort();                                   \
        return real(__VA_ARGS__);                                            \
    } while (false)

// A name for a value: "<prefix>#<value>", whole or cut.
template <typename Value>
status_t nameFromHal(const char* op, const char* prefix, Value value, vesk_string* name) {
    const Answer answer = answerFor(std::string(op) + "(" + std::to_string(value) + ")");
    const std::string text = std::string(prefix) + "#" + std::to_string(value);
    if (answer.write == Write::whole) *name = text;
    // The modulus allows every length from 0 to the full text. For "source#5", 8 characters long,
    // a part length of 20 gives 20 % 9 = 2 and so "so". With `Write::none` the caller's old text
    // stays.
    if (answer.write == Write::part) *name = text.substr(0, answer.partLength % (text.size() + 1));
    return answer.status;
}

// Depends on the text alone, so a name maps to the same value in every run. Unsigned arithmetic
// wraps without undefined behaviour, and the cast keeps bytes from 0x80 up from being
// sign-extended.
uint32_t hashOf(std::string_view text) {
    uint32_t hash = 2166136261u;
    for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}

// A value for a name, all of it or its first byte only.
template <typename Value>
status_t nameToHal(const char* op, const vesk_string& name, Value* value) {
    const Answer answer = answerFor(std::string(op) + "(" + shown(name) + ")");
    const auto hashed = static_cast<Value>(hashOf(view(name)));
    if (answer.write == Write::whole) *value = hashed;
    // Overwrites the first byte in memory and leaves the others as the caller had them. On a
    // little-endian machine, 0x11223344 written over a zeroed 32-bit value leaves 0x44.
    if (answer.write == Write::part) std::memcpy(value, &hashed, 1);
    return answer.status;
}

// `text` into a legacy field: whole, cut with its NUL and the rest zero; or a part of it
// without a NUL.
void writeField(const Answer& answer, std::string_view text, char* field, size_t size) {
    if (answer.write == Write::whole) {
        // `size` must be at least 1, or the subtraction wraps. With a size of 8, a ten-character
        // text keeps 7 characters and the fill supplies the final NUL.
        const size_t copied = std::min(text.size(), size - 1);
        std::memcpy(field, text.data(), copied);
        std::memset(field + copied, 0, size - copied);
    } else if (answer.write == Write::part) {
        // May fill the field to its last byte, and bytes beyond the copied part keep their old
        // content, so a reader cannot count on a terminator.
        const size_t copied = std::min({text.size(), size, answer.partLength});
        std::memcpy(field, text.data(), copied);
    }
}

std::string addressText(const velmora::hardware::audio::common::V7_0::DeviceAddress& device) {
    using Kind = velmora::hardware::audio::common::V7_0::DeviceAddress::Address::Kind;
    // Only the `mac` kind is rendered from bytes; every other kind is taken to carry its text in
    // `id`.
    if (device.address.kind != Kind::mac) return std::string(device.address.id.c_str(), device.address.id.size());
    std::string text;
    for (const uint8_t byte : device.address.mac) {
        char digits[4];
        std::snprintf(digits, sizeof(digits), "%02X", byte);
        // Each byte adds two digits, so `text` is empty only before the first one and no colon
        // leads. Bytes 0x0A and 0x1B give "0A:1B".
        text += (text.empty() ? "" : ":") + std::string(digits);
    }
    return text;
}

// Here a partial answer keeps more than a whole one: vendor and other tags alike. Order and
// duplicates are preserved, and the answer's status plays no role.
template <typename Tag>
std::vector<Tag> keptTags(const Answer& answer, const std::vector<Tag>& tags) {
    std::vector<Tag> kept;
    if (answer.write == Write::none) return kept;
    for (const Tag& tag : tags) {
        const bool vendor = view(tag).substr(0, 3) == "VX_";
        if (vendor || answer.write == Write::part) kept.push_back(tag);
    }
    return kept;
}

bool isFlagName(std::string_view name) {
    for (const auto* table : {&testing::kInputFlagNames, &testing::kOutputFlagNames}) {
        for (const char* row : *table) {
            // Null rows must be skipped before the comparison, which would read through the
            // pointer. The comparison covers the full length of `name`, so a flag name followed by
            // a NUL and more text does not match.
            if (row != nullptr && name == row) return true;
        }
    }
    return false;
}

}  // namespace

// Rewinds the cursor as well, so playing the same script again gives the same sequence of calls
// the same answers.
void ScriptedPlatform::play(const uint8_t* script, size_t size) {
    State& s = state();
    s.passThrough = false;
    s.script = script;
    s.size = size;
    s.used = 0;
    forget();
}

void ScriptedPlatform::passThrough() {
    state().passThrough = true;
    forget();
}

// Refers to the live record, which later calls extend and `forget()` empties. Copy it to compare
// two runs.
const std::vector<std::string>& ScriptedPlatform::calls() {
    return state().calls;
}

std::string ScriptedPlatform::printable(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // The backslash is escaped too, as \x5C, so that a literal "\x00" in the text cannot be
        // confused with an escaped NUL.
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            out += c;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\x%02X", byte);
            out += escaped;
        }
    }
    return out;
}

void ScriptedPlatform::forget() {
    // Swapping with a temporary gives the buffer back, whereas `clear()` would keep the capacity
    // allocated.
    std::vector<std::string>().swap(state().calls);
}

}  // namespace coreutils::fakes

namespace velmora::hardware::audio::common::V7_0::implementation {

using coreutils::fakes::Answer;
using coreutils::fakes::answerFor;
using coreutils::fakes::shown;
using coreutils::fakes::state;
using coreutils::fakes::Write;

status_t VeskUtils::deviceAddressToHal(const DeviceAddress& device, audio_devices_t* halDeviceType,
                                       char* halDeviceAddress) {
    // The macro returns from the enclosing function, so in this mode nothing below runs and no
    // script byte is used. It aborts if no later library defines the symbol.
    if (state().passThrough) PASS_THROUGH(&VeskUtils::deviceAddressToHal, device, halDeviceType, halDeviceAddress);
    const std::string address = coreutils::fakes::addressText(device);
    const Answer answer =
            answerFor("deviceAddressToHal(" + shown(device.deviceType) + "," + coreutils::fakes::shown(address) + ")");
    // A partial answer still writes the complete type; only the address text is cut.
    if (answer.write != Write::none)
        *halDeviceType = coreutils::fakes::hashOf(coreutils::fakes::view(device.deviceType));
    coreutils::fakes::writeField(answer, address, halDeviceAddress, AUDIO_DEVICE_ADDRESS_SIZE);
    return answer.status;
}

status_t VeskUtils::deviceAddressFromHal(audio_devices_t halDeviceType, const char* halDeviceAddress,
                                         DeviceAddress* device) {
    if (state().passThrough) PASS_THROUGH(&VeskUtils::deviceAddressFromHal, halDeviceType, halDeviceAddress, device);
    // As a platform may: the output's texts go before the address text is read.
    device->deviceType = vesk_string();
    // Has to stay ahead of the read below: reading first would hide a caller whose
    // `halDeviceAddress` points into `device`.
    device->address.id = vesk_string();
    // Null counts as an empty address, and the bounded length lets a field without a NUL be read
    // without running past its end.
    const std::string address =
            halDeviceAddress == nullptr
                    ? std::string()
                    : std::string(halDeviceAddress, strnlen(halDeviceAddress, AUDIO_DEVICE_ADDRESS_SIZE));
    const Answer answer =
            answerFor("deviceAddressFromHal(" + std::to_string(halDeviceType) + "," + shown(address) + ")");
    // A partial answer sets the type and leaves the address empty. With `Write::none` both stay
    // empty rather than regaining their former values.
    if (answer.write != Write::none) device->deviceType = "device#" + std::to_string(halDeviceType);
    if (answer.write == Write::whole) device->address.id = address;
    return answer.status;
}

status_t VeskUtils::audioSourceFromHal(audio_source_t halSource, vesk_string* source) {
    if (state().passThrough) PASS_THROUGH(&VeskUtils::audioSourceFromHal, halSource, source);
    return coreutils::fakes::nameFromHal("audioSourceFromHal", "source", halSource, source);
}

status_t VeskUtils::audioSourceToHal(const vesk_string& source, audio_source_t* halSource) {
    if (state().passThrough) PASS_THROUGH(&VeskUtils::audioSourceToHal, source, halSource);
    return coreutils::fakes::nameToHal("audioSourceToHal", source, halSource);
}

status_t VeskUtils::audioUsageFromHal(audio_usage_t halUsage, vesk_string* usage) {
    if (state().passThrough) PASS_THROUGH(&VeskUtils::audioUsageFromHal, halUsage, usage);
    return coreutils::fakes::nameFromHal("audioUsageFromHal", "usage", halUsage, usage);
}

status_t VeskUtils::audioUsageToHal(const vesk_string& usage, audio_usage_t* halUsage) {
    if (state().passThrough) PASS_THROUGH(&VeskUtils::audioUsageToHal, usage, halUsage);
    return coreutils::fakes::nameToHal("audioUsageToHal", usage, halUsage);
}

status_t VeskUtils::audioContentTypeFromHal(audio_content_type_t halContentType, vesk_string* contentType) {
    if (state().passThrough) PASS_THROUGH(&VeskUtils::audioContentTypeFromHal, halContentType, contentType);
    return coreutils::fakes::nameFromHal("audioContentTypeFromHal", "content", halContentType, contentType);
}

status_t VeskUtils::audioContentTypeToHal(const vesk_string& contentType, audio_content_type_t* halContentType) {
    if (state().passThrough) PASS_THROUGH(&VeskUtils::audioContentTypeToHal, contentType, halContentType);
    return coreutils::fakes::nameToHal("audioContentTypeToHal", contentType, halContentType);
}

status_t VeskUtils::audioChannelMaskFromHal(audio_channel_mask_t halChannelMask, bool isInput,
                                            vesk_string* channelMask) {
    if (state().passThrough) PASS_THROUGH(&VeskUtils::audioChannelMaskFromHal, halChannelMask, isInput, channelMask);
    // `nameFromHal` records a single value, so the direction goes into the operation name: mask 12
    // for input is recorded as "audioChannelMaskFromHal/in(12)" and written as "in-mask#12".
    return coreutils::fakes::nameFromHal(isInput ? "audioChannelMaskFromHal/in" : "audioChannelMaskFromHal/out",
                                         isInput ? "in-mask" : "out-mask", halChannelMask, channelMask);
}

status_t VeskUtils::audioChannelMaskToHal(const vesk_string& channelMask, audio_channel_mask_t* halChannelMask) {
    if (state().passThrough) PASS_THROUGH(&VeskUtils::audioChannelMaskToHal, channelMask, halChannelMask);
    return coreutils::fakes::nameToHal("audioChannelMaskToHal", channelMask, halChannelMask);
}

// Whole: every piece; part: all but the last; none: no tag.
std::vector<std::string> VeskUtils::splitAudioTags(const char* halTags) {
    if (state().passThrough) PASS_THROUGH(&VeskUtils::splitAudioTags, halTags);
    // `halTags` must not be null. At most `AUDIO_TAGS_SIZE` bytes are examined, so an unterminated
    // field is accepted.
    std::string_view text(halTags, strnlen(halTags, AUDIO_TAGS_SIZE));
    const Answer answer = answerFor("splitAudioTags(" + shown(text) + ")");
    std::vector<std::string> tags;
    while (!text.empty() && answer.write != Write::none) {
        // Without a further separator `find` returns `npos`, and the minimum turns that into the
        // rest of the text.
        const size_t end = std::min(text.find(kTagSeparator), text.size());
        // Drops empty pieces: with ';' as the separator, "a;;b" gives "a" and "b".
        if (end != 0) tags.emplace_back(text.substr(0, end));
        // Steps over the separator too. The last piece has none, and removing more than the
        // remaining size would be undefined.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    // This function has no status to return, so a scripted failure shows only in the call record.
    if (answer.write == Write::part && !tags.empty()) tags.pop_back();
    return tags;
}

// Whole: the tags starting "VX_"; part: every tag; none: no tag.
std::vector<std::string> VeskUtils::filterOutNonVendorTags(const std::vector<std::string>& tags) {
    using Filter = std::vector<std::string> (*)(const std::vector<std::string>&);
    // The name is overloaded, so the cast must say which overload's address to look up.
    if (state().passThrough) PASS_THROUGH(static_cast<Filter>(&VeskUtils::filterOutNonVendorTags), tags);
    return coreutils::fakes::keptTags(answerFor("filterOutNonVendorTags(" + shown(tags) + ")"), tags);
}

vesk_vec<vesk_string> VeskUtils::filterOutNonVendorTags(const vesk_vec<vesk_string>& tags) {
    using Filter = vesk_vec<vesk_string> (*)(const vesk_vec<vesk_string>&);
    if (state().passThrough) PASS_THROUGH(static_cast<Filter>(&VeskUtils::filterOutNonVendorTags), tags);
    const Answer answer = answerFor("filterOutNonVendorTags(" + shown(tags) + ")");
    return vesk_vec<vesk_string>(
            coreutils::fakes::keptTags(answer, std::vector<vesk_string>(tags.begin(), tags.end())));
}

// Whole: every tag; part: the first half; none: the list as it was.
status_t VeskUtils::audioTagsFromHal(const std::vector<std::string>& tags, vesk_vec<vesk_string>* halTags) {
    if (state().passThrough) PASS_THROUGH(&VeskUtils::audioTagsFromHal, tags, halTags);
    const Answer answer = answerFor("audioTagsFromHal(" + shown(tags) + ")");
    // Rounds down: three tags keep one, and a single tag keeps none. That last case empties
    // `*halTags`, whereas `Write::none` leaves its old content.
    const size_t kept = answer.write == Write::part ? tags.size() / 2 : tags.size();
    if (answer.write != Write::none) *halTags = std::vector<vesk_string>(tags.begin(), tags.begin() + kept);
    return answer.status;
}

status_t VeskUtils::audioTagsToHal(const vesk_vec<vesk_string>& tags, char* halTags) {
    if (state().passThrough) PASS_THROUGH(&VeskUtils::audioTagsToHal, tags, halTags);
    std::string text;
    for (const vesk_string& tag : tags) text += (text.empty() ? "" : ";") + std::string(coreutils::fakes::view(tag));
    const Answer answer = answerFor("audioTagsToHal(" + shown(tags) + ")");
    // The cut is by bytes and ignores tag boundaries, so the last tag in the field may be
    // incomplete.
    coreutils::fakes::writeField(answer, text, halTags, AUDIO_TAGS_SIZE);
    return answer.status;
}

}  // namespace velmora::hardware::audio::common::V7_0::implementation

namespace velmora::audio::policy::configuration::V7_1 {

AudioInOutFlag stringToAudioInOutFlag(const std::string& name) {
    auto& s = coreutils::fakes::state();
    if (s.passThrough) PASS_THROUGH(&stringToAudioInOutFlag, name);
    bool holds = false;
    switch (s.byte() % 4) {
        case 0: holds = coreutils::fakes::isFlagName(name); break;
        // `c_str()` ends the name at its first NUL, so a flag name followed by a NUL and other
        // text is held here but not in case 0.
        case 1: holds = coreutils::fakes::isFlagName(name.c_str()); break;
        case 2: holds = true; break;
        default: break;
    }
    coreutils::fakes::record("stringToAudioInOutFlag(" + coreutils::fakes::shown(name) + ") -> " +
                             (holds ? "held" : "unknown"));
    // Any answer but UNKNOWN means "held"; the value itself is not used.
    return holds ? AudioInOutFlag::AUDIO_INPUT_FLAG_NONE : AudioInOutFlag::UNKNOWN;
}

std::string toString(AudioChannelMask mask) {
    auto& s = coreutils::fakes::state();
    if (s.passThrough) PASS_THROUGH(static_cast<std::string (*)(AudioChannelMask)>(&toString), mask);
    // Peeks at the first byte without moving the cursor, so the same byte also serves the first
    // call that reads the script. A value of 6 picks entry 6 % 4 = 2, the 300-character name; an
    // empty script picks entry 0.
    const uint8_t pick = s.size != 0 ? s.script[0] : 0;
    return coreutils::fakes::kChannelMaskNames[pick % std::size(coreutils::fakes::kChannelMaskNames)];
}

}  // namespace velmora::audio::policy::configuration::V7_1
