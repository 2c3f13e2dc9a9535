/*
 * Explains a conversion's failure as text, one line per failing field: path, status name and a
 * phrase about the value. The public functions run the `FailingFields` counterpart of a conversion
 * on the given input, ignore its return value because the fields carry their own status, and hand
 * the list to `lines`. There a wording function picks the phrase by the last member of the field's
 * path, one function for values coming from the legacy side and one for values going to it. No
 * state is kept between calls, and an empty list of fields gives no lines.
 */
#include "Diagnosis.h"

#include <cstdio>
#include <limits>
#include <string_view>
#include <type_traits>

#include "FailingFields.h"
#include "vesk/audio/VeskUtils.h"

namespace inspect {

namespace {

using velmora::hardware::audio::common::V7_0::implementation::VeskUtils;
using velmora::hardware::audio::V7_0::implementation::CoreUtils;
using velmora::hardware::audio::V7_0::implementation::FailingField;
using velmora::hardware::audio::V7_0::implementation::FailingFields;

using Fields = vesk_vec<FailingField>;

// Counts bytes of the input, not of the output: 40 control bytes are all shown, as 160 characters
// of escapes.
constexpr size_t kShownBytes = 40;
// The text bytes of a legacy text field, its NUL left out.
constexpr size_t kAddressTextBytes = AUDIO_DEVICE_ADDRESS_SIZE - 1;
constexpr size_t kTagTextBytes = AUDIO_TAGS_SIZE - 1;
constexpr size_t kDeviceIdTextBytes = AUDIO_MICROPHONE_ID_SIZE - 1;

// A text for a legacy field of `capacity` text bytes, with what keeps it from fitting: its
// size when it is longer, a NUL within it.
std::string sized(const std::string& text, size_t capacity) {
    // `shown` may cut the text, so the size added below is that of the whole text: 50 bytes for a
    // capacity of 31 adds "(50 bytes; the field holds 31)".
    std::string result = shown(text);
    if (text.size() > capacity) {
        result += " (" + std::to_string(text.size()) + " bytes; the field holds " + std::to_string(capacity) + ")";
    }
    // Said in words because a NUL past the bytes that `shown` prints would not be seen in the
    // message.
    if (text.find('\0') != std::string::npos) result += " holds a NUL";
    return result;
}

std::string holds(const std::string& count, const char* what, size_t capacity) {
    return count + " " + what + "; the record holds " + std::to_string(capacity);
}

// The name of a legacy device type, for the message about its address.
std::string deviceTypeName(audio_devices_t type) {
    // The conversion is run just for the name it stores in `deviceType`. Its status is ignored, so
    // the result is whatever name it left there, even if it refused the address.
    DeviceAddress device;
    const char empty[AUDIO_DEVICE_ADDRESS_SIZE] = {};
    (void)VeskUtils::deviceAddressFromHal(type, empty, &device);
    return device.deviceType;
}

// "[2].base.source" gives "source", and a path without a dot is returned whole. The result points
// into `path`, which must outlive it.
std::string_view lastMember(std::string_view path) {
    const size_t dot = path.rfind('.');
    return dot == std::string_view::npos ? path : path.substr(dot + 1);
}

// `substr` clamps the length, so a text shorter than the prefix compares unequal instead of
// throwing.
bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The index of the record a path starts with ("[2].base.source").
size_t recordIndex(const std::string& path) {
    // `std::stoul` stops at the closing bracket, so "[2].base.source" gives 2. A path that does
    // not start with a bracket gives 0; after a bracket a digit must follow, or `std::stoul`
    // throws.
    return path.size() > 1 && path[0] == '[' ? std::stoul(path.substr(1)) : 0;
}

// The wording of the legacy side's fields; `typeOf` gives the device type that an address
// belongs to.
template <typename TypeOf>
std::string fromHalWording(const std::string& path, const std::string& value, const char* direction, TypeOf typeOf) {
    // Looking at the last member alone gives plain and version-7 records the same words, though
    // the latter nest fields under `base`. Numbers arrive as text and are printed bare; texts go
    // through `shown` for quoting.
    const std::string_view member = lastMember(path);
    if (member == "source") return value + " is not a source";
    if (member == "usage") return value + " is not a usage";
    if (member == "content_type") return value + " is not a content type";
    if (member == "channel_mask") return value + " is not " + direction + " channel mask";
    if (member == "destination_device" || member == "device") return value + " is not a device type";
    // Length is checked first: an address that fits was refused for its device type, so the type
    // is named. `typeOf` gets the full path, since the record's index is at its start.
    if (member == "destination_address" || member == "address") {
        if (value.size() > kAddressTextBytes) return sized(value, kAddressTextBytes);
        return shown(value) + " is not an address of " + deviceTypeName(typeOf(path));
    }
    if (member == "tags") return value.size() > kTagTextBytes ? sized(value, kTagTextBytes) : shown(value);
    // An index marks one tag of the field, as in "tags[1]"; the bare "tags" above stands for the
    // whole text.
    if (startsWith(member, "tags[")) return shown(value) + " is not a tag";
    if (member == "frequency_response_count") return holds(value, "points", AUDIO_FREQUENCY_RESPONSE_SIZE);
    return value;
}

std::string toHalWording(const std::string& path, const std::string& value) {
    const std::string_view member = lastMember(path);
    if (member == "source") return shown(value) + " is not a source name";
    if (member == "usage") return shown(value) + " is not a usage name";
    if (member == "contentType") return shown(value) + " is not a content type name";
    if (member == "channelMask") return shown(value) + " is not a channel mask name";
    if (member == "deviceType") return shown(value) + " is not a device type name";
    // A device's `id` is measured against the legacy address field, a microphone's `deviceId`
    // below against the microphone id field.
    if (member == "id") return sized(value, kAddressTextBytes);
    if (member == "tags") return sized(value, kTagTextBytes);
    if (startsWith(member, "tags[")) {
        return value.size() > kTagTextBytes ? sized(value, kTagTextBytes) : shown(value) + " is not a tag";
    }
    if (member == "deviceId") return sized(value, kDeviceIdTextBytes);
    // Here `value` is already a count in digits, so it is printed without quotes.
    if (startsWith(member, "channelMapping[")) return holds(value, "entries", AUDIO_CHANNEL_MAPPING_SIZE);
    if (startsWith(member, "frequencyResponses[")) return holds(value, "points", AUDIO_FREQUENCY_RESPONSE_SIZE);
    return shown(value);
}

// One line per field; `rename` gives the tool's path for the library's, `wording` the rest.
template <typename Rename, typename Wording>
Faults lines(const Fields& fields, Rename rename, Wording wording) {
    Faults faults;
    for (const FailingField& field : fields) {
        const std::string path = field.path;
        // `wording` gets the library's path, not the renamed one, because it chooses by the
        // library's member names. A finished line reads like "[2].base.source: EINVAL: 99 is not a
        // source".
        faults.push_back(rename(path) + ": " + statusName(field.status) + ": " + wording(path, field.value));
    }
    return faults;
}

std::string samePath(const std::string& path) {
    return path;
}

template <typename Record>
Faults recordLines(const Fields& fields, const std::vector<Record>& records, const char* direction) {
    // Capturing by reference is sound because `lines` calls the wording before it returns and does
    // not keep it.
    return lines(fields, samePath, [&](const std::string& path, const std::string& value) {
        return fromHalWording(path, value, direction, [&](const std::string& at) -> audio_devices_t {
            const size_t index = recordIndex(at);
            // `if constexpr` drops the other branches, so a record type without
            // `destination_device` still compiles. The bounds check yields `AUDIO_DEVICE_NONE` for
            // an index outside the records.
            if constexpr (std::is_same_v<Record, record_track_metadata>) {
                return index < records.size() ? records[index].destination_device : AUDIO_DEVICE_NONE;
            } else if constexpr (std::is_same_v<Record, record_track_metadata_v7>) {
                return index < records.size() ? records[index].base.destination_device : AUDIO_DEVICE_NONE;
            } else {
                return AUDIO_DEVICE_NONE;
            }
        });
    });
}

Faults trackLines(const Fields& fields) {
    return lines(fields, samePath, toHalWording);
}

}  // namespace

// On Linux -22 gives "EINVAL"; zero, positive values and numbers without an errno name give the
// number, as in "status 5".
std::string statusName(status_t status) {
    // The most negative status has no positive counterpart, nor a name.
    const bool named = status < 0 && status != std::numeric_limits<status_t>::min();
    const char* name = named ? strerrorname_np(-status) : nullptr;
    return name != nullptr ? name : "status " + std::to_string(status);
}

std::string shown(const std::string& text) {
    std::string result = "\"";
    size_t at = 0;
    while (at < text.size() && at < kShownBytes) {
        // A length of 0 is treated as one undecodable byte: it is escaped and skipped alone, so
        // the loop moves on whatever the bytes are.
        const size_t length = utf8Sequence(text, at);
        const auto byte = static_cast<unsigned char>(text[at]);
        if (length == 0 || (length == 1 && (byte < 0x20 || byte == 0x7F))) {
            // Room for a backslash, an x, two hex digits and the NUL.
            char escaped[5];
            std::snprintf(escaped, sizeof(escaped), "\\x%02X", byte);
            result += escaped;
            ++at;
            continue;
        }
        // Escaped so that a quote or backslash in the text can't be taken for the closing quote or
        // for a byte escape.
        if (byte == '"' || byte == '\\') result += '\\';
        result.append(text, at, length);
        at += length;
    }
    // The limit is tested before a sequence, so a character that starts at byte 39 is shown whole.
    // Text of exactly 40 ASCII bytes gets no ellipsis; with 41, the last is replaced by one.
    return result + (at < text.size() ? "…\"" : "\"");
}

Faults flagsFromHalFaults(uint32_t mask, const char* direction, status_t (*fromHal)(uint32_t, vesk_vec<vesk_string>*)) {
    // The function pointer selects the check, and any pointer but the input conversion's means
    // output. `direction` only fills the message, so the two must agree.
    const bool input = fromHal == CoreUtils::audioInputFlagsFromHal;
    Fields fields;
    (void)(input ? FailingFields::audioInputFlagsFromHal(mask, &fields)
                 : FailingFields::audioOutputFlagsFromHal(mask, &fields));
    return lines(fields, samePath, [direction](const std::string&, const std::string& value) {
        return value + " is not an " + direction + " flag";
    });
}

Faults flagsToHalFaults(const vesk_vec<vesk_string>& names, const char* direction,
                        status_t (*toHal)(const vesk_vec<vesk_string>&, uint32_t*)) {
    const bool input = toHal == CoreUtils::audioInputFlagsToHal;
    Fields fields;
    (void)(input ? FailingFields::audioInputFlagsToHal(names, &fields)
                 : FailingFields::audioOutputFlagsToHal(names, &fields));
    return lines(fields, samePath, [direction](const std::string&, const std::string& value) {
        return shown(value) + " is not an " + direction + " flag name";
    });
}

Faults deviceFromHalFaults(audio_devices_t type, const char* address, const std::string& typePath,
                           const std::string& addressPath) {
    Fields fields;
    (void)FailingFields::deviceAddressFromHal(type, address, &fields);
    // Two paths are told apart: "halDeviceType" becomes the caller's `typePath`, anything else its
    // `addressPath`.
    const auto rename = [&](const std::string& path) { return path == "halDeviceType" ? typePath : addressPath; };
    return lines(fields, rename, [type](const std::string& path, const std::string& value) {
        // Translates the library's parameter names into the member names `fromHalWording` knows;
        // without this the value would be printed with no explanation.
        const std::string member = path == "halDeviceType" ? "device" : "address";
        return fromHalWording(member, value, "", [type](const std::string&) { return type; });
    });
}

Faults deviceToHalFaults(const DeviceAddress& device, const std::string& path) {
    Fields fields;
    (void)FailingFields::deviceAddressToHal(device, &fields);
    // Puts the caller's path in front for display, while `toHalWording` still sees the library's
    // own.
    const auto rename = [&](const std::string& field) { return Reader::join(path, field.c_str()); };
    return lines(fields, rename, toHalWording);
}

Faults sinkFromHalFaults(const std::vector<record_track_metadata>& records) {
    Fields fields;
    (void)FailingFields::sinkMetadataFromHal(records, &fields);
    return recordLines(fields, records, "an input");
}

// `vendorTagsOnly` must be the value the explained conversion was given, or the faults are those
// of a different conversion.
Faults sinkFromHalFaults(const std::vector<record_track_metadata_v7>& records, bool vendorTagsOnly) {
    Fields fields;
    (void)FailingFields::sinkMetadataFromHalV7(records, vendorTagsOnly, &fields);
    return recordLines(fields, records, "an input");
}

Faults sinkToHalFaults(const SinkMetadata& metadata) {
    Fields fields;
    (void)FailingFields::sinkMetadataToHal(metadata, &fields);
    return trackLines(fields);
}

// Both legacy forms are made from the same `SinkMetadata`, so the name tells them apart; the
// opposite direction can overload on the record type.
Faults sinkToHalV7Faults(const SinkMetadata& metadata, bool vendorTagsOnly) {
    Fields fields;
    (void)FailingFields::sinkMetadataToHalV7(metadata, vendorTagsOnly, &fields);
    return trackLines(fields);
}

// For playback records `recordLines` has no device type to look up and answers
// `AUDIO_DEVICE_NONE`.
Faults sourceFromHalFaults(const std::vector<playback_track_metadata>& records) {
    Fields fields;
    (void)FailingFields::sourceMetadataFromHal(records, &fields);
    return recordLines(fields, records, "an output");
}

Faults sourceFromHalFaults(const std::vector<playback_track_metadata_v7>& records, bool vendorTagsOnly) {
    Fields fields;
    (void)FailingFields::sourceMetadataFromHalV7(records, vendorTagsOnly, &fields);
    return recordLines(fields, records, "an output");
}

Faults sourceToHalFaults(const SourceMetadata& metadata) {
    Fields fields;
    (void)FailingFields::sourceMetadataToHal(metadata, &fields);
    return trackLines(fields);
}

Faults sourceToHalV7Faults(const SourceMetadata& metadata, bool vendorTagsOnly) {
    Fields fields;
    (void)FailingFields::sourceMetadataToHalV7(metadata, vendorTagsOnly, &fields);
    return trackLines(fields);
}

Faults microphoneFromHalFaults(const audio_microphone_characteristic_t& record) {
    Fields fields;
    (void)FailingFields::microphoneInfoFromHal(record, &fields);
    return lines(fields, samePath, [&record](const std::string& path, const std::string& value) {
        // There is a single record, so the path is ignored and the address is explained with this
        // record's own device type.
        return fromHalWording(path, value, "", [&record](const std::string&) { return record.device; });
    });
}

Faults microphoneToHalFaults(const MicrophoneInfo& microphone) {
    Fields fields;
    (void)FailingFields::microphoneInfoToHal(microphone, &fields);
    return trackLines(fields);
}

}  // namespace inspect
