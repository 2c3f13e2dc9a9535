// Finding the fields that a track operation's status comes from. The operations return the
// status of the last failing field and log nothing: the common library decides the names
// and reports only statuses. So ask the common library about each field, as CoreUtils does
// (<vesk/audio/VeskUtils.h>, linked through CoreUtils::CoreUtils), in two passes as the
// version-7 operations make them: the base fields of every track, then the channel mask
// and tags of every track.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <vesk/audio/VeskUtils.h>

#include "Examples.h"

namespace examples {

using velmora::hardware::vesk_string;
using velmora::hardware::vesk_vec;
using velmora::hardware::audio::common::V7_0::DeviceAddress;
using velmora::hardware::audio::common::V7_0::PlaybackTrackMetadata;
using velmora::hardware::audio::common::V7_0::SourceMetadata;
using velmora::hardware::audio::common::V7_0::implementation::VeskUtils;

namespace {

// Prints a failing field; `last` keeps the status of the last one.
void reportField(size_t track, const char* field, const std::string& value, status_t status, status_t* last) {
    if (status == 0) return;
    std::printf("    track %zu, %s %s: status %s\n", track, field, value.c_str(), describeStatus(status).c_str());
    *last = status;
}

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

std::string hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof(text), "0x%X", static_cast<unsigned>(value));
    return text;
}

// A legacy text field: its text up to the NUL, the first kShown bytes of a long one, and
// its length, or that its `size` bytes hold no NUL.
std::string legacyText(const char* field, size_t size) {
    constexpr size_t kShown = 24;
    const size_t length = strnlen(field, size);
    const std::string text = std::string(field, std::min(length, kShown)) + (length > kShown ? "..." : "");
    if (length == size) return quoted(text) + " (" + std::to_string(size) + " bytes, no NUL)";
    if (length > kShown) return quoted(text) + " (" + std::to_string(length) + " bytes)";
    return quoted(text);
}

std::string joined(const vesk_vec<vesk_string>& tags) {
    std::string text;
    for (const vesk_string& tag : tags) text += (text.empty() ? "" : ", ") + quoted(std::string(tag));
    return "[" + text + "]";
}

}  // namespace

status_t reportRejectedFields(const SourceMetadata& source, bool vendorTagsOnly) {
    status_t last = 0;
    for (size_t i = 0; i < source.tracks.size(); ++i) {
        const PlaybackTrackMetadata& track = source.tracks[i];
        audio_usage_t usage;
        audio_content_type_t contentType;
        reportField(i, "usage", quoted(track.usage.c_str()), VeskUtils::audioUsageToHal(track.usage, &usage), &last);
        reportField(i, "contentType", quoted(track.contentType.c_str()),
                    VeskUtils::audioContentTypeToHal(track.contentType, &contentType), &last);
    }
    for (size_t i = 0; i < source.tracks.size(); ++i) {
        const PlaybackTrackMetadata& track = source.tracks[i];
        audio_channel_mask_t channelMask;
        reportField(i, "channelMask", quoted(track.channelMask.c_str()),
                    VeskUtils::audioChannelMaskToHal(track.channelMask, &channelMask), &last);
        char tags[AUDIO_TAGS_SIZE];
        const status_t tagStatus =
                vendorTagsOnly ? VeskUtils::audioTagsToHal(VeskUtils::filterOutNonVendorTags(track.tags), tags)
                               : VeskUtils::audioTagsToHal(track.tags, tags);
        reportField(i, "tags", joined(track.tags), tagStatus, &last);
    }
    return last;
}

status_t reportRejectedFields(const std::vector<record_track_metadata_v7>& records, bool vendorTagsOnly) {
    status_t last = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        const record_track_metadata& base = records[i].base;
        vesk_string source;
        reportField(i, "source", std::to_string(base.source), VeskUtils::audioSourceFromHal(base.source, &source),
                    &last);
        if (base.destination_device != AUDIO_DEVICE_NONE) {  // no device: the address is not read
            DeviceAddress device;
            reportField(i, "destination",
                        hex(base.destination_device) + " " +
                                legacyText(base.destination_address, sizeof(base.destination_address)),
                        VeskUtils::deviceAddressFromHal(base.destination_device, base.destination_address, &device),
                        &last);
        }
    }
    for (size_t i = 0; i < records.size(); ++i) {
        const record_track_metadata_v7& record = records[i];
        vesk_string channelMask;
        reportField(i, "channel_mask", hex(record.channel_mask),
                    VeskUtils::audioChannelMaskFromHal(record.channel_mask, /*isInput=*/true, &channelMask), &last);
        std::vector<std::string> tags = VeskUtils::splitAudioTags(record.tags);
        if (vendorTagsOnly) tags = VeskUtils::filterOutNonVendorTags(tags);
        vesk_vec<vesk_string> names;
        reportField(i, "tags", legacyText(record.tags, sizeof(record.tags)), VeskUtils::audioTagsFromHal(tags, &names),
                    &last);
    }
    return last;
}

}  // namespace examples
