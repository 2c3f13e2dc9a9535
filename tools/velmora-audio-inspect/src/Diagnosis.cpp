/*
 * Explains a failed conversion by running the audio conversions again on small parts of the input,
 * such as one field, flag bit, name or tag, and writing a line for a part whose status is not
 * zero. The converted values are mostly thrown away; the status is what counts. Some conversions
 * report one status for several fields, so there the code looks at what was written, or tries the
 * whole first and then its pieces, to find which part to blame. Paths in the lines lead back to
 * the caller's input: legacy records start at "[0]", metadata at "tracks[0]".
 */
#include "Diagnosis.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <type_traits>

#include "vesk/audio/VeskUtils.h"

namespace inspect {

namespace {

using velmora::hardware::audio::common::V7_0::PlaybackTrackMetadata;
using velmora::hardware::audio::common::V7_0::RecordTrackMetadata;
using velmora::hardware::audio::common::V7_0::implementation::VeskUtils;
using velmora::hardware::audio::V7_0::FrequencyResponsePoint;
using velmora::hardware::audio::V7_0::implementation::CoreUtils;

// Limits the bytes read, not the characters written: shown() tests it before each sequence, so a
// three-byte character starting at byte 39 is still written whole, up to byte 41.
constexpr size_t kShownBytes = 40;
// The text bytes of a legacy text field, its NUL left out.
constexpr size_t kAddressTextBytes = AUDIO_DEVICE_ADDRESS_SIZE - 1;
constexpr size_t kTagTextBytes = AUDIO_TAGS_SIZE - 1;

// An empty path gives just "[3]", which is how records in a bare list are named.
std::string item(const std::string& path, size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

// Zero is success and adds nothing, so callers pass each status on without testing it. A status of
// -22 for source 99 in the first record gives "[0].source: EINVAL: 99 is not a source".
void check(Faults* faults, const std::string& path, status_t status, const std::string& what) {
    if (status != 0) faults->push_back(path + ": " + statusName(status) + ": " + what);
}

void append(Faults* faults, const Faults& more) {
    faults->insert(faults->end(), more.begin(), more.end());
}

// A text for a legacy field of `capacity` text bytes, with what keeps it from fitting: its
// size when it is longer, a NUL within it.
std::string sized(const std::string& text, size_t capacity) {
    std::string result = shown(text);
    if (text.size() > capacity) {
        result += " (" + std::to_string(text.size()) + " bytes; the field holds " + std::to_string(capacity) + ")";
    }
    // Said in words because shown() stops after kShownBytes, which can hide a NUL further on.
    if (text.find('\0') != std::string::npos) result += " holds a NUL";
    return result;
}

// The flag and tag conversions take whole lists; a list of one makes their status speak for a
// single name.
vesk_vec<vesk_string> listOf(const vesk_string& name) {
    vesk_vec<vesk_string> list;
    list = std::vector<vesk_string>{name};
    return list;
}

// A legacy device that converts both ways, for the probes of the microphone's own limits;
// AUDIO_DEVICE_NONE if the common library knows none.
audio_devices_t convertingDevice() {
    // Tries the types with a single bit set, lowest first, each with an empty address, and takes
    // the first that survives the round trip.
    for (int bit = 0; bit < std::numeric_limits<audio_devices_t>::digits; ++bit) {
        const audio_devices_t type = audio_devices_t{1} << bit;
        DeviceAddress device;
        audio_devices_t back = AUDIO_DEVICE_NONE;
        char address[AUDIO_DEVICE_ADDRESS_SIZE] = {};
        // The second call runs only if the first filled `device`; it may overwrite `address`,
        // which starts empty again on the next round.
        if (VeskUtils::deviceAddressFromHal(type, address, &device) == 0 &&
            VeskUtils::deviceAddressToHal(device, &back, address) == 0) {
            return type;
        }
    }
    return AUDIO_DEVICE_NONE;
}

void recordBaseFaults(const record_track_metadata& record, const std::string& path, Faults* faults) {
    // Receives the converted name, which nobody reads; only the status matters here.
    vesk_string name;
    check(faults, path + ".source", VeskUtils::audioSourceFromHal(record.source, &name),
          std::to_string(record.source) + " is not a source");
    // AUDIO_DEVICE_NONE stands for a track without a destination, so neither the type nor the
    // address is tried.
    if (record.destination_device != AUDIO_DEVICE_NONE) {
        append(faults, deviceFromHalFaults(record.destination_device, record.destination_address,
                                           path + ".destination_device", path + ".destination_address"));
    }
}

void playbackBaseFaults(const playback_track_metadata& record, const std::string& path, Faults* faults) {
    vesk_string name;
    check(faults, path + ".usage", VeskUtils::audioUsageFromHal(record.usage, &name),
          std::to_string(record.usage) + " is not a usage");
    check(faults, path + ".content_type", VeskUtils::audioContentTypeFromHal(record.content_type, &name),
          std::to_string(record.content_type) + " is not a content type");
}

// Converts the whole field first and looks at single tags only if that fails.
void tagsFromHalFaults(const char* tags, bool vendorTagsOnly, const std::string& path, Faults* faults) {
    std::vector<std::string> pieces = VeskUtils::splitAudioTags(tags);
    // Filtering comes before any conversion, so a tag the caller asked to drop is not reported as
    // a fault.
    if (vendorTagsOnly) pieces = VeskUtils::filterOutNonVendorTags(pieces);
    vesk_vec<vesk_string> converted;
    const status_t status = VeskUtils::audioTagsFromHal(pieces, &converted);
    if (status == 0) return;
    const std::string text = fieldText(tags, AUDIO_TAGS_SIZE);
    // Text that fills all AUDIO_TAGS_SIZE bytes leaves no room for the NUL. The length is then the
    // fault, and the single tags are not tried.
    if (text.size() == AUDIO_TAGS_SIZE) return check(faults, path, status, sized(text, kTagTextBytes));
    const size_t before = faults->size();
    for (const std::string& piece : pieces) {
        check(faults, path, VeskUtils::audioTagsFromHal({piece}, &converted), shown(piece) + " is not a tag");
    }
    // When each piece converts alone, the fault lies in the combination, so the whole text is
    // reported with the first status; a failed conversion is not left without a line.
    if (faults->size() == before) check(faults, path, status, shown(text));
}

// The channel mask and tags of version-7 records, after their base.
template <typename Record>
void v7FromHalFaults(const std::vector<Record>& records, bool isInput, bool vendorTagsOnly, Faults* faults) {
    // These paths have no ".base", because the channel mask and tags sit beside the base in a
    // version-7 record.
    for (size_t i = 0; i < records.size(); ++i) {
        vesk_string name;
        check(faults, item("", i) + ".channel_mask",
              VeskUtils::audioChannelMaskFromHal(records[i].channel_mask, isInput, &name),
              hex(records[i].channel_mask) + " is not " + (isInput ? "an input" : "an output") + " channel mask");
        tagsFromHalFaults(records[i].tags, vendorTagsOnly, item("", i) + ".tags", faults);
    }
}

// Tries the list as a whole, then each tag alone. The single tries can all succeed, for instance
// with two tags that fit the field separately but not joined by the separator, so the joined text
// is built along the way for that case.
void tagsToHalFaults(const vesk_vec<vesk_string>& tags, bool vendorTagsOnly, const std::string& path, Faults* faults) {
    vesk_vec<vesk_string> filtered;
    if (vendorTagsOnly) filtered = VeskUtils::filterOutNonVendorTags(tags);
    const vesk_vec<vesk_string>& converted = vendorTagsOnly ? filtered : tags;
    char text[AUDIO_TAGS_SIZE];
    const status_t status = VeskUtils::audioTagsToHal(converted, text);
    if (status == 0) return;
    std::string joined;
    bool named = false;
    for (const vesk_string& tag : converted) {
        const std::string value = tag;
        joined += (joined.empty() ? "" : std::string(1, VeskUtils::kTagSeparator)) + value;
        const status_t alone = VeskUtils::audioTagsToHal(listOf(tag), text);
        // Looked up in the unfiltered list, so that the path gives the tag's place in the caller's
        // input. With the first of three tags filtered out, the next one is still "[1]". Equal
        // tags share the index of the first.
        const size_t index = std::find(tags.begin(), tags.end(), tag) - tags.begin();
        const std::string what =
                value.size() > kTagTextBytes ? sized(value, kTagTextBytes) : shown(value) + " is not a tag";
        check(faults, item(path, index), alone, what);
        // Only a tag that fails with the very status of the whole list explains it. If the tags
        // fail with other statuses, their lines stay and the joined text is reported as well.
        named = named || alone == status;
    }
    if (!named) check(faults, path, status, sized(joined, kTagTextBytes));
}

void recordBaseFaults(const RecordTrackMetadata& track, const std::string& path, Faults* faults) {
    audio_source_t source = AUDIO_SOURCE_DEFAULT;
    check(faults, path + ".source", VeskUtils::audioSourceToHal(track.source, &source),
          shown(track.source) + " is not a source name");
    // The destination is a union: device() may be read only while the discriminator says it holds
    // a device. Any other state has nothing to convert.
    if (track.destination.getDiscriminator() ==
        static_cast<uint8_t>(RecordTrackMetadata::Destination::Discriminator::device)) {
        append(faults, deviceToHalFaults(track.destination.device(), path + ".destination"));
    }
}

void playbackBaseFaults(const PlaybackTrackMetadata& track, const std::string& path, Faults* faults) {
    audio_usage_t usage = AUDIO_USAGE_UNKNOWN;
    check(faults, path + ".usage", VeskUtils::audioUsageToHal(track.usage, &usage),
          shown(track.usage) + " is not a usage name");
    audio_content_type_t contentType = AUDIO_CONTENT_TYPE_UNKNOWN;
    check(faults, path + ".contentType", VeskUtils::audioContentTypeToHal(track.contentType, &contentType),
          shown(track.contentType) + " is not a content type name");
}

template <typename Track>
Faults baseToHalFaults(const vesk_vec<Track>& tracks) {
    Faults faults;
    for (size_t i = 0; i < tracks.size(); ++i) {
        // The branch not taken is discarded at compile time; its call would not compile for the
        // other track type.
        if constexpr (std::is_same_v<Track, RecordTrackMetadata>) {
            recordBaseFaults(tracks[i], item("tracks", i), &faults);
        } else {
            playbackBaseFaults(tracks[i], item("tracks", i), &faults);
        }
    }
    return faults;
}

template <typename Track>
Faults v7ToHalFaults(const vesk_vec<Track>& tracks, bool vendorTagsOnly) {
    // The base faults of all tracks come first, then the mask and tag faults track by track.
    Faults faults = baseToHalFaults(tracks);
    for (size_t i = 0; i < tracks.size(); ++i) {
        audio_channel_mask_t mask = AUDIO_CHANNEL_NONE;
        check(&faults, item("tracks", i) + ".channelMask",
              VeskUtils::audioChannelMaskToHal(tracks[i].channelMask, &mask),
              shown(tracks[i].channelMask) + " is not a channel mask name");
        tagsToHalFaults(tracks[i].tags, vendorTagsOnly, item("tracks", i) + ".tags", &faults);
    }
    return faults;
}

}  // namespace

std::string statusName(status_t status) {
    // The most negative status has no positive counterpart, nor a name.
    const bool named = status < 0 && status != std::numeric_limits<status_t>::min();
    // strerrorname_np takes the positive number and returns null for one it does not know: -22
    // becomes "EINVAL", while 5 and an unknown negative status become "status 5" and the like.
    const char* name = named ? strerrorname_np(-status) : nullptr;
    return name != nullptr ? name : "status " + std::to_string(status);
}

// Quotes a text for a one-line message. Valid UTF-8 is kept, while control bytes and bytes that
// form no sequence become escapes such as \x01.
std::string shown(const std::string& text) {
    std::string result = "\"";
    size_t at = 0;
    while (at < text.size() && at < kShownBytes) {
        const size_t length = utf8Sequence(text, at);
        const auto byte = static_cast<unsigned char>(text[at]);
        // A length of 0 must be caught here: the step at the end of the loop would otherwise add
        // nothing and never finish.
        if (length == 0 || (length == 1 && (byte < 0x20 || byte == 0x7F))) {
            // Backslash, x, two hex digits and the NUL.
            char escaped[5];
            std::snprintf(escaped, sizeof(escaped), "\\x%02X", byte);
            result += escaped;
            ++at;
            continue;
        }
        if (byte == '"' || byte == '\\') result += '\\';
        result.append(text, at, length);
        at += length;
    }
    // The ellipsis appears only if bytes remain: a plain text of 40 bytes is shown whole, one of
    // 41 is cut.
    return result + (at < text.size() ? "…\"" : "\"");
}

// Converts one bit at a time: mask 0x5 is tried as 0x1 and 0x4, reported as "bit 0" and "bit 2".
// An empty mask gives no faults.
Faults flagsFromHalFaults(uint32_t mask, const char* direction, status_t (*fromHal)(uint32_t, vesk_vec<vesk_string>*)) {
    Faults faults;
    for (int bit = 0; bit < std::numeric_limits<uint32_t>::digits; ++bit) {
        const uint32_t value = uint32_t{1} << bit;
        if ((mask & value) == 0) continue;
        vesk_vec<vesk_string> names;
        check(&faults, "bit " + std::to_string(bit), fromHal(value, &names),
              hex(value) + " is not an " + direction + " flag");
    }
    return faults;
}

// Each name is converted in a list of its own, so one bad name does not hide another after it.
Faults flagsToHalFaults(const vesk_vec<vesk_string>& names, const char* direction,
                        status_t (*toHal)(const vesk_vec<vesk_string>&, uint32_t*)) {
    Faults faults;
    for (size_t i = 0; i < names.size(); ++i) {
        uint32_t mask = 0;
        check(&faults, item("", i), toHal(listOf(names[i]), &mask),
              shown(names[i]) + " is not an " + direction + " flag name");
    }
    return faults;
}

Faults deviceFromHalFaults(audio_devices_t type, const char* address, const std::string& typePath,
                           const std::string& addressPath) {
    DeviceAddress device;
    const status_t status = VeskUtils::deviceAddressFromHal(type, address, &device);
    Faults faults;
    // The common library leaves the type name empty for a type it does not know.
    if (device.deviceType.empty()) {
        check(&faults, typePath, status, hex(type) + " is not a device type");
        // An address is judged by its device type, so without a known type there is nothing to say
        // about it.
        return faults;
    }
    const std::string text = fieldText(address, AUDIO_DEVICE_ADDRESS_SIZE);
    // Text longer than kAddressTextBytes has no NUL within the field, so its length is reported
    // rather than its form.
    const std::string what = text.size() > kAddressTextBytes
                                     ? sized(text, kAddressTextBytes)
                                     : shown(text) + " is not an address of " + std::string(device.deviceType);
    check(&faults, addressPath, status, what);
    return faults;
}

Faults deviceToHalFaults(const DeviceAddress& device, const std::string& path) {
    audio_devices_t type = AUDIO_DEVICE_NONE;
    char address[AUDIO_DEVICE_ADDRESS_SIZE];
    // One status covers both the type and the address; the type written back tells which of them
    // to name.
    const status_t status = VeskUtils::deviceAddressToHal(device, &type, address);
    Faults faults;
    // The common library writes AUDIO_DEVICE_NONE for a type name it does not know.
    if (type == AUDIO_DEVICE_NONE) {
        check(&faults, Reader::join(path, "deviceType"), status,
              shown(device.deviceType) + " is not a device type name");
    } else if (device.address.kind == DeviceAddress::Address::Kind::id) {
        check(&faults, Reader::join(path, "address.id"), status, sized(device.address.id, kAddressTextBytes));
    } else {
        check(&faults, Reader::join(path, "address.mac"), status, toJson(device)["address"]["mac"].dump());
    }
    return faults;
}

Faults sinkFromHalFaults(const std::vector<record_track_metadata>& records) {
    Faults faults;
    for (size_t i = 0; i < records.size(); ++i) recordBaseFaults(records[i], item("", i), &faults);
    return faults;
}

Faults sinkFromHalFaults(const std::vector<record_track_metadata_v7>& records, bool vendorTagsOnly) {
    Faults faults;
    for (size_t i = 0; i < records.size(); ++i) recordBaseFaults(records[i].base, item("", i) + ".base", &faults);
    // Needs the whole list, so it follows the base loop: two records give the faults of both bases
    // before the first channel mask. `true` selects input masks, as these are record tracks.
    v7FromHalFaults(records, true, vendorTagsOnly, &faults);
    return faults;
}

Faults sinkToHalFaults(const SinkMetadata& metadata) {
    // Channel masks and tags are not tried here; sinkToHalV7Faults adds them.
    return baseToHalFaults(metadata.tracks);
}

Faults sinkToHalV7Faults(const SinkMetadata& metadata, bool vendorTagsOnly) {
    return v7ToHalFaults(metadata.tracks, vendorTagsOnly);
}

Faults sourceFromHalFaults(const std::vector<playback_track_metadata>& records) {
    Faults faults;
    for (size_t i = 0; i < records.size(); ++i) playbackBaseFaults(records[i], item("", i), &faults);
    return faults;
}

Faults sourceFromHalFaults(const std::vector<playback_track_metadata_v7>& records, bool vendorTagsOnly) {
    Faults faults;
    for (size_t i = 0; i < records.size(); ++i) playbackBaseFaults(records[i].base, item("", i) + ".base", &faults);
    // `false` selects output masks, as these are playback tracks.
    v7FromHalFaults(records, false, vendorTagsOnly, &faults);
    return faults;
}

Faults sourceToHalFaults(const SourceMetadata& metadata) {
    return baseToHalFaults(metadata.tracks);
}

Faults sourceToHalV7Faults(const SourceMetadata& metadata, bool vendorTagsOnly) {
    return v7ToHalFaults(metadata.tracks, vendorTagsOnly);
}

// The microphone's own limits are tried one field at a time, each on a record whose device
// converts, so that the status is the field's alone.
Faults microphoneFromHalFaults(const audio_microphone_characteristic_t& record) {
    Faults faults = deviceFromHalFaults(record.device, record.address, "device", "address");
    // Zeroed, so apart from the device and the count set below, the probe has an empty address and
    // no other content that could fail.
    audio_microphone_characteristic_t probe{};
    probe.device = convertingDevice();
    probe.frequency_response_count = record.frequency_response_count;
    MicrophoneInfo converted;
    check(&faults, "frequency_response_count", CoreUtils::microphoneInfoFromHal(probe, &converted),
          std::to_string(record.frequency_response_count) + " points; the record holds " +
                  std::to_string(AUDIO_FREQUENCY_RESPONSE_SIZE));
    return faults;
}

Faults microphoneToHalFaults(const MicrophoneInfo& microphone) {
    const audio_devices_t type = convertingDevice();
    // Makes a microphone with nothing set but a device address, ready to take the one field under
    // test.
    const auto probe = [type]() {
        MicrophoneInfo alone;
        // The status is dropped: unless convertingDevice() found no type, it has already converted
        // this one with an empty address.
        VeskUtils::deviceAddressFromHal(type, "", &alone.deviceAddress);
        return alone;
    };
    const auto status = [](const MicrophoneInfo& alone) {
        audio_microphone_characteristic_t record{};
        return CoreUtils::microphoneInfoToHal(alone, &record);
    };
    Faults faults;
    MicrophoneInfo withId = probe();
    withId.deviceId = microphone.deviceId;
    // One byte of the legacy id field is kept for the NUL, hence the size less one.
    check(&faults, "deviceId", status(withId), sized(microphone.deviceId, AUDIO_MICROPHONE_ID_SIZE - 1));
    append(&faults, deviceToHalFaults(microphone.deviceAddress, "deviceAddress"));
    // A fresh probe rather than withId: an id that is too long would fail this conversion too and
    // be blamed on the channel mapping.
    MicrophoneInfo withMapping = probe();
    withMapping.channelMapping = std::vector<int32_t>(microphone.channelMapping);
    check(&faults, "channelMapping", status(withMapping),
          std::to_string(microphone.channelMapping.size()) + " entries; the record holds " +
                  std::to_string(AUDIO_CHANNEL_MAPPING_SIZE));
    MicrophoneInfo withResponses = probe();
    withResponses.frequencyResponses = std::vector<FrequencyResponsePoint>(microphone.frequencyResponses.begin(),
                                                                           microphone.frequencyResponses.end());
    check(&faults, "frequencyResponses", status(withResponses),
          std::to_string(microphone.frequencyResponses.size()) + " points; the record holds " +
                  std::to_string(AUDIO_FREQUENCY_RESPONSE_SIZE));
    return faults;
}

}  // namespace inspect
