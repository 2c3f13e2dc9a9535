#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Examples.h"

namespace examples {

using velmora::hardware::vesk_string;
using velmora::hardware::vesk_vec;
using velmora::hardware::audio::V7_0::implementation::CoreUtils;
using velmora::hardware::audio::V7_0::implementation::PlaybackTrackMetadata;
using velmora::hardware::audio::V7_0::implementation::RecordTrackMetadata;
using velmora::hardware::audio::V7_0::implementation::SinkMetadata;
using velmora::hardware::audio::V7_0::implementation::SourceMetadata;

namespace {

std::string joined(const vesk_vec<vesk_string>& tags) {
    std::string text;
    for (const vesk_string& tag : tags) text += (text.empty() ? "" : ", ") + std::string(tag);
    return "[" + text + "]";
}

void printRecordTrack(const record_track_metadata_v7& record) {
    std::printf("    source %d, gain %.2f, device 0x%08X \"%s\", mask 0x%X, tags \"%s\"\n", record.base.source,
                record.base.gain, record.base.destination_device, record.base.destination_address, record.channel_mask,
                record.tags);
}

void printRecordTrack(const RecordTrackMetadata& track) {
    std::string destination = "none";
    if (track.destination.getDiscriminator() == 1) {
        const auto& device = track.destination.device();
        std::string address = "\"" + std::string(device.address.id) + "\"";
        if (device.address.kind == velmora::hardware::audio::V7_0::implementation::DeviceAddress::Address::Kind::mac) {
            char mac[32];
            const auto& m = device.address.mac;
            std::snprintf(mac, sizeof(mac), "mac %02x:%02x:%02x:%02x:%02x:%02x", m[0], m[1], m[2], m[3], m[4], m[5]);
            address = mac;
        }
        destination = std::string(device.deviceType) + " " + address;
    }
    std::printf("    %s, gain %.2f, destination %s, %s, tags %s\n", track.source.c_str(), track.gain,
                destination.c_str(), track.channelMask.c_str(), joined(track.tags).c_str());
}

void printPlaybackTrack(const playback_track_metadata_v7& record) {
    std::printf("    usage %d, content %d, gain %.2f, mask 0x%X, tags \"%s\"\n", record.base.usage,
                record.base.content_type, record.base.gain, record.channel_mask, record.tags);
}

void printPlaybackTrack(const PlaybackTrackMetadata& track) {
    std::printf("    %s, %s, gain %.2f, %s, tags %s\n", track.usage.c_str(), track.contentType.c_str(), track.gain,
                track.channelMask.c_str(), joined(track.tags).c_str());
}

template <typename HalTrackV7>
HalTrackV7 withMaskAndTags(decltype(HalTrackV7::base) base, audio_channel_mask_t mask, const char* tags) {
    HalTrackV7 record{};
    record.base = base;
    record.channel_mask = mask;
    std::strncpy(record.tags, tags, AUDIO_TAGS_SIZE - 1);
    return record;
}

void showRecordStream() {
    record_track_metadata voiceCall{AUDIO_SOURCE_VOICE_COMMUNICATION, 1.0f, AUDIO_DEVICE_IN_BLUETOOTH_SCO_HEADSET,
                                    "00:1A:7D:DA:71:13"};
    record_track_metadata assistant{AUDIO_SOURCE_VOICE_RECOGNITION, 0.8f, AUDIO_DEVICE_NONE, ""};
    const std::vector<record_track_metadata_v7> legacy = {
            withMaskAndTags<record_track_metadata_v7>(voiceCall, AUDIO_CHANNEL_IN_MONO, "VX_ACME_denoise;call"),
            withMaskAndTags<record_track_metadata_v7>(assistant, AUDIO_CHANNEL_IN_STEREO, "VX_ACME_beam_2;hotword"),
    };
    std::printf("record stream, legacy:\n");
    for (const auto& record : legacy) printRecordTrack(record);

    SinkMetadata sink;
    const status_t fromStatus = CoreUtils::sinkMetadataFromHalV7(legacy, false, &sink);
    std::printf("  -> interface, status %s:\n", describeStatus(fromStatus).c_str());
    for (const auto& track : sink.tracks) printRecordTrack(track);

    std::vector<record_track_metadata_v7> back;
    const status_t toStatus = CoreUtils::sinkMetadataToHalV7(sink, true, &back);
    std::printf("  -> legacy, vendor tags only, status %s:\n", describeStatus(toStatus).c_str());
    for (const auto& record : back) printRecordTrack(record);
}

void showPlaybackStream() {
    const std::vector<playback_track_metadata_v7> legacy = {
            withMaskAndTags<playback_track_metadata_v7>({AUDIO_USAGE_MEDIA, AUDIO_CONTENT_TYPE_MUSIC, 1.0f},
                                                        AUDIO_CHANNEL_OUT_STEREO, "VX_ACME_loudness;album"),
            withMaskAndTags<playback_track_metadata_v7>(
                    {AUDIO_USAGE_ASSISTANCE_NAVIGATION_GUIDANCE, AUDIO_CONTENT_TYPE_SPEECH, 0.6f},
                    AUDIO_CHANNEL_OUT_MONO, "VX_CARMAKER_duck_media"),
    };
    std::printf("playback stream, legacy:\n");
    for (const auto& record : legacy) printPlaybackTrack(record);

    SourceMetadata source;
    const status_t fromStatus = CoreUtils::sourceMetadataFromHalV7(legacy, false, &source);
    std::printf("  -> interface, status %s:\n", describeStatus(fromStatus).c_str());
    for (const auto& track : source.tracks) printPlaybackTrack(track);

    std::vector<playback_track_metadata_v7> back;
    const status_t toStatus = CoreUtils::sourceMetadataToHalV7(source, false, &back);
    std::printf("  -> legacy, status %s:\n", describeStatus(toStatus).c_str());
    for (const auto& record : back) printPlaybackTrack(record);
}

}  // namespace

void showTrackMetadata() {
    std::printf("== Track metadata (version 7)\n");
    showRecordStream();
    showPlaybackStream();
}

}  // namespace examples
