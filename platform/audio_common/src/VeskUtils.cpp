/*
 * Translates numeric legacy audio values to interface names and back, and moves device addresses
 * and tag lists in and out of fixed-size char fields. Constant tables pair names with values, and
 * the same table serves both directions of a conversion, so the two cannot disagree. Tags read
 * from a legacy field pass through splitAudioTags, optionally the vendor filter, and then
 * audioTagsFromHal; a NUL appended to the last piece carries the missing-terminator state along
 * that path. No state is kept between calls.
 */
#include "vesk/audio/VeskUtils.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

#include "name_table.h"

namespace velmora::hardware::audio::common::V7_0::implementation {
namespace {

// Builds the name text and the constant from the same tokens, so a row cannot pair a name with
// another constant's value. MIC with AUDIO_SOURCE_ gives "AUDIO_SOURCE_MIC" and 1.
#define VESK_ROW(prefix, name) \
    { #prefix #name, prefix##name }

constexpr NameRow<audio_source_t> kSources[] = {
        VESK_ROW(AUDIO_SOURCE_, DEFAULT),           VESK_ROW(AUDIO_SOURCE_, MIC),
        VESK_ROW(AUDIO_SOURCE_, VOICE_UPLINK),      VESK_ROW(AUDIO_SOURCE_, VOICE_DOWNLINK),
        VESK_ROW(AUDIO_SOURCE_, VOICE_CALL),        VESK_ROW(AUDIO_SOURCE_, CAMCORDER),
        VESK_ROW(AUDIO_SOURCE_, VOICE_RECOGNITION), VESK_ROW(AUDIO_SOURCE_, VOICE_COMMUNICATION),
        VESK_ROW(AUDIO_SOURCE_, REMOTE_SUBMIX),     VESK_ROW(AUDIO_SOURCE_, UNPROCESSED),
        VESK_ROW(AUDIO_SOURCE_, VOICE_PERFORMANCE), VESK_ROW(AUDIO_SOURCE_, ECHO_REFERENCE),
        VESK_ROW(AUDIO_SOURCE_, FM_TUNER),          VESK_ROW(AUDIO_SOURCE_, HOTWORD),
};

constexpr NameRow<audio_usage_t> kUsages[] = {
        VESK_ROW(AUDIO_USAGE_, UNKNOWN),
        VESK_ROW(AUDIO_USAGE_, MEDIA),
        VESK_ROW(AUDIO_USAGE_, VOICE_COMMUNICATION),
        VESK_ROW(AUDIO_USAGE_, VOICE_COMMUNICATION_SIGNALLING),
        VESK_ROW(AUDIO_USAGE_, ALARM),
        VESK_ROW(AUDIO_USAGE_, NOTIFICATION),
        VESK_ROW(AUDIO_USAGE_, NOTIFICATION_TELEPHONY_RINGTONE),
        VESK_ROW(AUDIO_USAGE_, ASSISTANCE_ACCESSIBILITY),
        VESK_ROW(AUDIO_USAGE_, ASSISTANCE_NAVIGATION_GUIDANCE),
        VESK_ROW(AUDIO_USAGE_, ASSISTANCE_SONIFICATION),
        VESK_ROW(AUDIO_USAGE_, GAME),
        VESK_ROW(AUDIO_USAGE_, ASSISTANT),
        VESK_ROW(AUDIO_USAGE_, EMERGENCY),
        VESK_ROW(AUDIO_USAGE_, SAFETY),
        VESK_ROW(AUDIO_USAGE_, VEHICLE_STATUS),
        VESK_ROW(AUDIO_USAGE_, ANNOUNCEMENT),
};

constexpr NameRow<audio_content_type_t> kContentTypes[] = {
        VESK_ROW(AUDIO_CONTENT_TYPE_, UNKNOWN),      VESK_ROW(AUDIO_CONTENT_TYPE_, SPEECH),
        VESK_ROW(AUDIO_CONTENT_TYPE_, MUSIC),        VESK_ROW(AUDIO_CONTENT_TYPE_, MOVIE),
        VESK_ROW(AUDIO_CONTENT_TYPE_, SONIFICATION), VESK_ROW(AUDIO_CONTENT_TYPE_, ULTRASOUND),
};

// Stored as the group of a channel mask row and used as a filter when a number is turned into a
// name.
enum ChannelGroup : uint8_t { kAnyDirection = 0, kInput = 1, kOutput = 2 };

#define VESK_MASK_ROW(name, group) \
    { "AUDIO_CHANNEL_" #name, AUDIO_CHANNEL_##name, group }

// NONE belongs to both directions; the other masks are found by value only for their own
// direction.
constexpr NameRow<audio_channel_mask_t> kChannelMasks[] = {
        VESK_MASK_ROW(NONE, kAnyDirection),
        VESK_MASK_ROW(OUT_MONO, kOutput),
        VESK_MASK_ROW(OUT_STEREO, kOutput),
        VESK_MASK_ROW(OUT_2POINT1, kOutput),
        VESK_MASK_ROW(OUT_QUAD, kOutput),
        VESK_MASK_ROW(OUT_5POINT1, kOutput),
        VESK_MASK_ROW(OUT_7POINT1, kOutput),
        VESK_MASK_ROW(IN_MONO, kInput),
        VESK_MASK_ROW(IN_STEREO, kInput),
        VESK_MASK_ROW(IN_FRONT_BACK, kInput),
        VESK_MASK_ROW(IN_VOICE_UPLINK_MONO, kInput),
        VESK_MASK_ROW(IN_VOICE_DNLINK_MONO, kInput),
        VESK_MASK_ROW(IN_VOICE_CALL_MONO, kInput),
};

// Stored as the group of a device row; it decides how deviceAddressFromHal reads the address text.
enum AddressForm : uint8_t { kTextAddress = 0, kMacAddress = 1 };

// The name is stringized before expansion while the pasted AUDIO_DEVICE_ macro is expanded, so the
// row holds the readable name next to the number.
#define VESK_DEVICE_ROW(name, form) \
    { "AUDIO_DEVICE_" #name, AUDIO_DEVICE_##name, form }

// AUDIO_DEVICE_NONE has no row: it is what a failed conversion writes, and converting it from the
// legacy side gives -EINVAL.
constexpr NameRow<audio_devices_t> kDevices[] = {
        VESK_DEVICE_ROW(OUT_EARPIECE, kTextAddress),
        VESK_DEVICE_ROW(OUT_SPEAKER, kTextAddress),
        VESK_DEVICE_ROW(OUT_WIRED_HEADSET, kTextAddress),
        VESK_DEVICE_ROW(OUT_WIRED_HEADPHONE, kTextAddress),
        VESK_DEVICE_ROW(OUT_BLUETOOTH_SCO, kMacAddress),
        VESK_DEVICE_ROW(OUT_BLUETOOTH_A2DP, kMacAddress),
        VESK_DEVICE_ROW(OUT_HDMI, kTextAddress),
        VESK_DEVICE_ROW(OUT_USB_DEVICE, kTextAddress),
        VESK_DEVICE_ROW(OUT_BUS, kTextAddress),
        VESK_DEVICE_ROW(IN_BUILTIN_MIC, kTextAddress),
        VESK_DEVICE_ROW(IN_BLUETOOTH_SCO_HEADSET, kMacAddress),
        VESK_DEVICE_ROW(IN_WIRED_HEADSET, kTextAddress),
        VESK_DEVICE_ROW(IN_BACK_MIC, kTextAddress),
        VESK_DEVICE_ROW(IN_USB_DEVICE, kTextAddress),
        VESK_DEVICE_ROW(IN_BUS, kTextAddress),
};

#undef VESK_ROW
#undef VESK_MASK_ROW
#undef VESK_DEVICE_ROW

// Uses the stored size instead of searching for a NUL, so embedded NULs stay visible to writeField
// and isValidTag. The view borrows the text and must not outlive it or a change to it.
std::string_view view(const vesk_string& text) {
    return {text.c_str(), text.size()};
}

template <typename Table, typename Value>
status_t nameFromHal(const Table& table, Value value, vesk_string* name) {
    const auto* row = findValue(table, value);
    // Returning before the assignment is what leaves the caller's output untouched on failure.
    if (row == nullptr) return -EINVAL;
    *name = row->name.data();  // names are literals, so terminated
    return 0;
}

template <typename Table, typename Value>
status_t nameToHal(const Table& table, const vesk_string& name, Value* value) {
    const auto* row = findName(table, view(name));
    if (row == nullptr) return -EINVAL;
    *value = row->value;
    return 0;
}

// Copies `text` into a legacy field of `fieldSize` bytes, terminated and zero-filled. A
// text with a NUL in it cannot be told apart from its first part there: it is cut at the
// NUL and rejected, rather than converted with its end silently lost.
status_t writeField(std::string_view text, char* field, size_t fieldSize) {
    // Without a NUL, find gives npos and the minimum is the whole size.
    const size_t length = std::min(text.find('\0'), text.size());
    // One byte is kept back for the terminator. With a 32-byte field, a 40-byte text has 31 bytes
    // copied.
    const size_t copied = std::min(length, fieldSize - 1);
    std::memcpy(field, text.data(), copied);
    // Clears at least one byte, since copied is at most fieldSize - 1; this both terminates the
    // text and removes old field contents.
    std::memset(field + copied, 0, fieldSize - copied);
    // Truncation is tested first, so it wins when the text also holds a NUL. A 10-byte text with a
    // NUL at index 5 copies 5 bytes, is not truncated, and gives -EINVAL below.
    if (copied < length) return -EOVERFLOW;
    return length == text.size() ? 0 : -EINVAL;
}

constexpr size_t kMacSize = 6;
// Two digits and a colon for each byte, less the last colon: 3 * 6 - 1 = 17.
constexpr size_t kMacTextSize = 3 * kMacSize - 1;  // "XX:XX:XX:XX:XX:XX"

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Accepts exactly 17 characters, with digits in either case. The size check comes first because
// the loop indexes without further bounds checks.
bool parseMac(std::string_view text, std::array<uint8_t, kMacSize>* mac) {
    if (text.size() != kMacTextSize) return false;
    for (size_t i = 0; i < kMacSize; ++i) {
        // Each group starts at 3 * i: byte 1 uses characters 3 and 4 and its colon is at 5. "1A"
        // gives 1 * 16 + 10 = 26.
        const int high = hexDigit(text[3 * i]);
        const int low = hexDigit(text[3 * i + 1]);
        // The last byte has no colon after it; index 17 would lie past the text.
        if (high < 0 || low < 0 || (i + 1 < kMacSize && text[3 * i + 2] != ':')) return false;
        (*mac)[i] = static_cast<uint8_t>(high * 16 + low);
    }
    return true;
}

// A separator inside a tag would turn it into two tags once joined, and a NUL would end the joined
// text early.
bool isValidTag(std::string_view tag) {
    return !tag.empty() && tag.find(VeskUtils::kTagSeparator) == std::string_view::npos &&
           tag.find('\0') == std::string_view::npos;
}

// Checks only the vendor form; separators or NULs in the value are left to isValidTag. "VX_ACME_x"
// passes, while "VX__x", "VX_ACME_" and "VX_acme_x" do not.
bool isVendorTag(std::string_view tag) {
    constexpr std::string_view kVendorPrefix = "VX_";
    if (tag.substr(0, kVendorPrefix.size()) != kVendorPrefix) return false;
    // The first underscore after the prefix ends the vendor part, so the value may hold more of
    // them. In "VX_ACME_x" it is at index 7.
    const size_t vendorEnd = tag.find('_', kVendorPrefix.size());
    // Rejects, in this order, a missing second underscore, an empty vendor and an empty value.
    if (vendorEnd == std::string_view::npos || vendorEnd == kVendorPrefix.size() || vendorEnd + 1 == tag.size()) {
        return false;
    }
    for (size_t i = kVendorPrefix.size(); i < vendorEnd; ++i) {
        const char c = tag[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

// A split field that held no NUL ends with its tail marked by a NUL of its own, so that the
// filter and the conversion after it still see that the field was not terminated.
constexpr char kUnterminatedMark = '\0';

// The mark cannot be confused with field contents: splitAudioTags stops at the first NUL, so its
// pieces hold none of their own.
bool endsUnterminated(const std::vector<std::string>& tags) {
    return !tags.empty() && !tags.back().empty() && tags.back().back() == kUnterminatedMark;
}

// The tags before the marked tail, if there is one.
size_t completeTags(const std::vector<std::string>& tags) {
    return tags.size() - (endsUnterminated(tags) ? 1 : 0);
}

}  // namespace

status_t VeskUtils::deviceAddressToHal(const DeviceAddress& device, audio_devices_t* halDeviceType,
                                       char* halDeviceAddress) {
    status_t status = nameToHal(kDevices, device.deviceType, halDeviceType);
    // The lookup leaves the output alone on failure, so the fallback is written here. The address
    // is still converted afterwards.
    if (status != 0) *halDeviceType = AUDIO_DEVICE_NONE;
    if (device.address.kind == DeviceAddress::Address::Kind::mac) {
        // Room for the 17 characters and the NUL that snprintf adds.
        char text[kMacTextSize + 1];
        const auto& mac = device.address.mac;
        std::snprintf(text, sizeof(text), "%02X:%02X:%02X:%02X:%02X:%02X", mac[0], mac[1], mac[2], mac[3], mac[4],
                      mac[5]);
        // The status can be ignored: 17 characters without a NUL always fit the 32-byte field.
        writeField(text, halDeviceAddress, AUDIO_DEVICE_ADDRESS_SIZE);
    } else if (const status_t written =
                       writeField(view(device.address.id), halDeviceAddress, AUDIO_DEVICE_ADDRESS_SIZE);
               written != 0) {
        // An address error replaces a type error, so an unknown type with an overlong address
        // gives -EOVERFLOW. A good address leaves the type's status as it was.
        status = written;
    }
    return status;
}

status_t VeskUtils::deviceAddressFromHal(audio_devices_t halDeviceType, const char* halDeviceAddress,
                                         DeviceAddress* device) {
    // Built apart and moved in at the end: the address text may be one of *device's own,
    // and nothing of an earlier device survives a failure.
    DeviceAddress converted;
    // The lambda lets each failure return early while the single move below still runs, so *device
    // is replaced in every case.
    const status_t status = [&]() -> status_t {
        // The bounded search keeps the read inside the field even when it has no NUL; a null
        // pointer counts as length 0.
        const size_t length = halDeviceAddress != nullptr ? strnlen(halDeviceAddress, AUDIO_DEVICE_ADDRESS_SIZE) : 0;
        const std::string_view address(halDeviceAddress != nullptr ? halDeviceAddress : "", length);
        const auto* row = findValue(kDevices, halDeviceType);
        if (row == nullptr) return -EINVAL;
        // Set before the address is examined, so a bad address still leaves the caller a usable
        // type name.
        converted.deviceType = row->name.data();
        if (length == AUDIO_DEVICE_ADDRESS_SIZE) return -EINVAL;  // no terminator within the field
        if (row->group == kMacAddress) {
            // An empty or null address fails here for Bluetooth devices, whereas a text device
            // accepts it as an empty id. `kind` changes to mac only after a full parse.
            if (!parseMac(address, &converted.address.mac)) return -EINVAL;
            converted.address.kind = DeviceAddress::Address::Kind::mac;
            return 0;
        }
        converted.address.id = std::string(address);
        converted.address.kind = DeviceAddress::Address::Kind::id;
        return 0;
    }();
    *device = std::move(converted);
    return status;
}

status_t VeskUtils::audioSourceFromHal(audio_source_t halSource, vesk_string* source) {
    return nameFromHal(kSources, halSource, source);
}

status_t VeskUtils::audioSourceToHal(const vesk_string& source, audio_source_t* halSource) {
    return nameToHal(kSources, source, halSource);
}

status_t VeskUtils::audioUsageFromHal(audio_usage_t halUsage, vesk_string* usage) {
    return nameFromHal(kUsages, halUsage, usage);
}

status_t VeskUtils::audioUsageToHal(const vesk_string& usage, audio_usage_t* halUsage) {
    return nameToHal(kUsages, usage, halUsage);
}

status_t VeskUtils::audioContentTypeFromHal(audio_content_type_t halContentType, vesk_string* contentType) {
    return nameFromHal(kContentTypes, halContentType, contentType);
}

status_t VeskUtils::audioContentTypeToHal(const vesk_string& contentType, audio_content_type_t* halContentType) {
    return nameToHal(kContentTypes, contentType, halContentType);
}

status_t VeskUtils::audioChannelMaskFromHal(audio_channel_mask_t halChannelMask, bool isInput,
                                            vesk_string* channelMask) {
    const uint8_t direction = isInput ? kInput : kOutput;
    // The group test makes the direction part of the lookup: 0xC with isInput false gives -EINVAL,
    // although it is the input stereo mask.
    const auto* row = findValue(kChannelMasks, halChannelMask,
                                [direction](uint8_t group) { return group == kAnyDirection || group == direction; });
    if (row == nullptr) return -EINVAL;
    *channelMask = row->name.data();
    return 0;
}

status_t VeskUtils::audioChannelMaskToHal(const vesk_string& channelMask, audio_channel_mask_t* halChannelMask) {
    // No direction is needed here, since the name itself contains IN or OUT.
    return nameToHal(kChannelMasks, channelMask, halChannelMask);
}

std::vector<std::string> VeskUtils::splitAudioTags(const char* halTags) {
    std::vector<std::string> tags;
    if (halTags == nullptr) return tags;
    // A result of AUDIO_TAGS_SIZE means that no NUL was found in the field.
    const size_t length = strnlen(halTags, AUDIO_TAGS_SIZE);
    std::string_view rest(halTags, length);
    // An upper bound on the pieces, including the possible empty tail: "a;;b" reserves 3 and
    // stores 2.
    if (!rest.empty()) tags.reserve(std::count(rest.begin(), rest.end(), char{kTagSeparator}) + 1);
    while (!rest.empty()) {
        const size_t end = std::min(rest.find(kTagSeparator), rest.size());
        if (end != 0) tags.emplace_back(rest.substr(0, end));
        // Drops the piece and its separator. The minimum matters for the last piece, which has no
        // separator after it: for "b", end + 1 is 2 but only 1 byte remains.
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    if (length == AUDIO_TAGS_SIZE) {
        // After a final separator the loop has produced no tail, so an empty one is added;
        // otherwise the mark would land on a complete tag. If the last byte is not a separator,
        // the loop has stored a tail and back() is valid.
        if (halTags[length - 1] == kTagSeparator) tags.emplace_back();
        tags.back().push_back(kUnterminatedMark);
    }
    return tags;
}

std::vector<std::string> VeskUtils::filterOutNonVendorTags(const std::vector<std::string>& tags) {
    std::vector<std::string> vendorTags;
    const size_t complete = completeTags(tags);
    for (size_t i = 0; i < complete; ++i) {
        if (isVendorTag(tags[i])) vendorTags.push_back(tags[i]);
    }
    // The tail may be a tag cut short, so it is not tested as a vendor tag; dropping it would hide
    // from audioTagsFromHal that the field was not terminated.
    if (complete < tags.size()) vendorTags.push_back(tags.back());
    return vendorTags;
}

vesk_vec<vesk_string> VeskUtils::filterOutNonVendorTags(const vesk_vec<vesk_string>& tags) {
    size_t count = 0;
    // Counting first allows a single resize to the exact size; the second pass must use the same
    // test, or next would not match count.
    for (const vesk_string& tag : tags) count += isVendorTag(view(tag)) ? 1 : 0;
    vesk_vec<vesk_string> vendorTags;
    vendorTags.resize(count);
    size_t next = 0;
    for (const vesk_string& tag : tags) {
        if (isVendorTag(view(tag))) vendorTags[next++] = tag;
    }
    return vendorTags;
}

status_t VeskUtils::audioTagsFromHal(const std::vector<std::string>& tags, vesk_vec<vesk_string>* halTags) {
    status_t status = 0;
    size_t joinedSize = 0;
    const size_t complete = completeTags(tags);
    // Removes the mark but borrows the characters from tags.back(), so tags must stay unchanged
    // while tail is in use.
    const std::string_view tail =
            complete < tags.size() ? std::string_view(tags.back()).substr(0, tags.back().size() - 1) : "";
    // An empty tail gets no element, yet it still leads to -EOVERFLOW below.
    halTags->resize(complete + (tail.empty() ? 0 : 1));
    for (size_t i = 0; i < complete; ++i) {
        // The status is recorded but the tag is still copied, so positions in the output match
        // those in the input.
        if (!isValidTag(tags[i])) status = -EINVAL;
        // Counts one separator before every tag but the first: "ab" and "cd" give 2 + 1 + 2 = 5. A
        // total of 255 still fits with its NUL; 256 does not.
        joinedSize += (i == 0 ? 0 : 1) + tags[i].size();
        (*halTags)[i] = tags[i];
    }
    if (!tail.empty()) (*halTags)[complete] = std::string(tail);
    // More than a terminated legacy field holds: its text had no NUL, or was never one.
    if (complete < tags.size() || joinedSize >= AUDIO_TAGS_SIZE) status = -EOVERFLOW;
    return status;
}

status_t VeskUtils::audioTagsToHal(const vesk_vec<vesk_string>& tags, char* halTags) {
    status_t status = 0;
    size_t used = 0;
    bool fits = true;
    for (const vesk_string& tag : tags) {
        // Skipped before any separator is written, so an invalid tag leaves no empty piece in the
        // text.
        if (!isValidTag(view(tag))) {
            status = -EINVAL;
            continue;
        }
        // Valid tags are not empty, so used is 0 only while nothing has been written.
        const size_t separator = used == 0 ? 0 : 1;
        // Excludes the terminator's byte, so used never exceeds 255 and the subtraction cannot
        // wrap.
        const size_t room = AUDIO_TAGS_SIZE - 1 - used;
        const size_t needed = separator + tag.size();
        // With 250 bytes used, a 10-byte tag needs 11 and has room for 5: the separator and 4
        // characters are written, and used becomes 255.
        const size_t copied = std::min(needed, room);
        if (separator != 0 && copied != 0) halTags[used] = kTagSeparator;
        // The test also guards the subtraction: with no room left, copied is 0 and copied -
        // separator would wrap to a huge size.
        if (copied > separator) std::memcpy(halTags + used + separator, tag.c_str(), copied - separator);
        used += copied;
        if (copied < needed) {
            fits = false;
            // Later tags need no check, since -EOVERFLOW wins over whatever they would report.
            break;
        }
    }
    // At least one byte remains here, which provides the terminator, also for an empty list.
    std::memset(halTags + used, 0, AUDIO_TAGS_SIZE - used);
    return fits ? status : -EOVERFLOW;
}

}  // namespace velmora::hardware::audio::common::V7_0::implementation
