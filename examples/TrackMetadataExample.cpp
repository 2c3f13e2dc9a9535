// Track metadata both ways: the sink metadata of a record stream (SinkMetadata, a list of
// RecordTrackMetadata) and the source metadata of a playback stream (SourceMetadata, a list
// of PlaybackTrackMetadata), each in the base and in the version-7 legacy form; a record
// track built by hand with a destination device. Then an interface record with a wrong
// name, validated and searched for the field at fault, and a legacy record with a wrong
// value, converted and searched the same way.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Examples.h"

namespace examples {

using velmora::hardware::vesk_string;
using velmora::hardware::vesk_vec;
using velmora::hardware::audio::common::V7_0::DeviceAddress;
using velmora::hardware::audio::common::V7_0::PlaybackTrackMetadata;
using velmora::hardware::audio::common::V7_0::RecordTrackMetadata;
using velmora::hardware::audio::common::V7_0::SinkMetadata;
using velmora::hardware::audio::common::V7_0::SourceMetadata;
using velmora::hardware::audio::V7_0::implementation::CoreUtils;

namespace {

std::string joined(const vesk_vec<vesk_string>& tags) {
    std::string text;
    for (const vesk_string& tag : tags) text += (text.empty() ? "" : ", ") + std::string(tag);
    return "[" + text + "]";
}

void printTrack(const record_track_metadata& record) {
    std::printf("    source %d, gain %.2f, device 0x%08X \"%s\"\n", record.source, record.gain,
                record.destination_device, record.destination_address);
}

void printTrack(const record_track_metadata_v7& record) {
    std::printf("    source %d, gain %.2f, device 0x%08X \"%s\", mask 0x%X, tags \"%s\"\n", record.base.source,
                record.base.gain, record.base.destination_device, record.base.destination_address, record.channel_mask,
                record.tags);
}

void printTrack(const RecordTrackMetadata& track) {
    std::string destination = "none";
    if (track.destination.getDiscriminator() == 1) {  // 1: it holds a device
        const DeviceAddress& device = track.destination.device();
        std::string address = "\"" + std::string(device.address.id) + "\"";
        if (device.address.kind == DeviceAddress::Address::Kind::mac) {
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

void printTrack(const playback_track_metadata& record) {
    std::printf("    usage %d, content %d, gain %.2f\n", record.usage, record.content_type, record.gain);
}

void printTrack(const playback_track_metadata_v7& record) {
    std::printf("    usage %d, content %d, gain %.2f, mask 0x%X, tags \"%s\"\n", record.base.usage,
                record.base.content_type, record.base.gain, record.channel_mask, record.tags);
}

void printTrack(const PlaybackTrackMetadata& track) {
    std::printf("    %s, %s, gain %.2f, %s, tags %s\n", track.usage.c_str(), track.contentType.c_str(), track.gain,
                track.channelMask.c_str(), joined(track.tags).c_str());
}

template <typename Records>
void printAll(const char* heading, status_t status, const Records& records) {
    std::printf("  -> %s, status %s:\n", heading, describeStatus(status).c_str());
    for (const auto& record : records) printTrack(record);
}

// A legacy record starts as zero bytes: its text fields are then terminated, and two
// records with the same fields compare equal byte for byte.
template <typename Record>
bool sameBytes(const std::vector<Record>& lhs, const std::vector<Record>& rhs) {
    return lhs.size() == rhs.size() && std::memcmp(lhs.data(), rhs.data(), lhs.size() * sizeof(Record)) == 0;
}

record_track_metadata recordTrack(audio_source_t source, float gain, audio_devices_t device, const char* address) {
    record_track_metadata record;
    std::memset(&record, 0, sizeof(record));
    record.source = source;
    record.gain = gain;
    record.destination_device = device;  // AUDIO_DEVICE_NONE: no destination
    std::strncpy(record.destination_address, address, AUDIO_DEVICE_ADDRESS_SIZE - 1);
    return record;
}

template <typename RecordV7>
RecordV7 withMaskAndTags(decltype(RecordV7::base) base, audio_channel_mask_t mask, const char* tags) {
    RecordV7 record;
    std::memset(&record, 0, sizeof(record));
    record.base = base;
    record.channel_mask = mask;
    std::strncpy(record.tags, tags, AUDIO_TAGS_SIZE - 1);  // tags joined by ';'
    return record;
}

bool recordStream() {
    bool asExpected = true;
    const std::vector<record_track_metadata> base = {
            recordTrack(AUDIO_SOURCE_VOICE_COMMUNICATION, 1.0f, AUDIO_DEVICE_IN_BLUETOOTH_SCO_HEADSET,
                        "00:1A:7D:DA:71:13"),
            recordTrack(AUDIO_SOURCE_VOICE_RECOGNITION, 0.8f, AUDIO_DEVICE_NONE, ""),
    };
    std::printf("record stream (sink), base form, legacy:\n");
    for (const auto& record : base) printTrack(record);

    // The base form has no channel mask and no tags: every track gets the default
    // channel-mask name and an empty tag list.
    SinkMetadata sink;
    status_t status = CoreUtils::sinkMetadataFromHal(base, &sink);
    printAll("interface", status, sink.tracks);
    asExpected = expect(status == 0, "the base record tracks to the interface form") && asExpected;

    // ...ToHal appends to the vector it is given.
    std::vector<record_track_metadata> baseBack;
    status = CoreUtils::sinkMetadataToHal(sink, &baseBack);
    printAll("legacy", status, baseBack);
    asExpected = expect(status == 0 && sameBytes(baseBack, base), "the base record tracks back") && asExpected;

    const std::vector<record_track_metadata_v7> v7 = {
            withMaskAndTags<record_track_metadata_v7>(base[0], AUDIO_CHANNEL_IN_MONO, "VX_ACME_denoise;call"),
            withMaskAndTags<record_track_metadata_v7>(base[1], AUDIO_CHANNEL_IN_STEREO, "VX_ACME_beam_2;hotword"),
    };
    std::printf("record stream (sink), version 7, legacy:\n");
    for (const auto& record : v7) printTrack(record);

    status = CoreUtils::sinkMetadataFromHalV7(v7, /*vendorTagsOnly=*/false, &sink);
    printAll("interface", status, sink.tracks);
    asExpected = expect(status == 0 && sink.tracks.size() == 2 && sink.tracks[0].tags.size() == 2,
                        "the version-7 record tracks to the interface form") &&
                 asExpected;

    // Only the vendor tags ("VX_<VENDOR>_<value>") go back.
    std::vector<record_track_metadata_v7> v7Back;
    status = CoreUtils::sinkMetadataToHalV7(sink, /*vendorTagsOnly=*/true, &v7Back);
    printAll("legacy, vendor tags only", status, v7Back);
    asExpected = expect(status == 0 && v7Back.size() == 2 && std::strcmp(v7Back[0].tags, "VX_ACME_denoise") == 0 &&
                                std::strcmp(v7Back[1].tags, "VX_ACME_beam_2") == 0,
                        "the version-7 record tracks back with their vendor tags") &&
                 asExpected;
    return asExpected;
}

// A record track built in the interface form, routed to a device: destination.device()
// takes the device, destination.unspecified() clears it.
bool recordTrackByHand() {
    DeviceAddress device;
    device.deviceType = "AUDIO_DEVICE_IN_BUS";
    device.address.id = "bus1_capture";
    RecordTrackMetadata track;
    track.source = "AUDIO_SOURCE_MIC";
    track.gain = 0.5f;
    track.destination.device(std::move(device));
    track.channelMask = "AUDIO_CHANNEL_IN_STEREO";
    SinkMetadata sink;
    sink.tracks = vesk_vec<RecordTrackMetadata>{track};
    std::printf("record stream (sink), interface, a track built with a destination:\n");
    printTrack(sink.tracks[0]);

    std::vector<record_track_metadata> legacy;
    status_t status = CoreUtils::sinkMetadataToHal(sink, &legacy);
    printAll("legacy", status, legacy);
    bool asExpected = expect(status == 0 && legacy.size() == 1 && legacy[0].destination_device == AUDIO_DEVICE_IN_BUS &&
                                     std::strcmp(legacy[0].destination_address, "bus1_capture") == 0,
                             "the destination in the legacy record");

    // Without a destination the record has no device and an empty address.
    sink.tracks[0].destination.unspecified();
    legacy.clear();
    status = CoreUtils::sinkMetadataToHal(sink, &legacy);
    printAll("legacy, the destination cleared", status, legacy);
    asExpected = expect(status == 0 && legacy.size() == 1 && legacy[0].destination_device == AUDIO_DEVICE_NONE &&
                                legacy[0].destination_address[0] == '\0',
                        "no destination in the legacy record") &&
                 asExpected;
    return asExpected;
}

bool playbackStream() {
    bool asExpected = true;
    const std::vector<playback_track_metadata> base = {
            {AUDIO_USAGE_MEDIA, AUDIO_CONTENT_TYPE_MUSIC, 1.0f},
            {AUDIO_USAGE_ASSISTANCE_NAVIGATION_GUIDANCE, AUDIO_CONTENT_TYPE_SPEECH, 0.6f},
    };
    std::printf("playback stream (source), base form, legacy:\n");
    for (const auto& record : base) printTrack(record);

    SourceMetadata source;
    status_t status = CoreUtils::sourceMetadataFromHal(base, &source);
    printAll("interface", status, source.tracks);
    asExpected = expect(status == 0, "the base playback tracks to the interface form") && asExpected;

    std::vector<playback_track_metadata> baseBack;
    status = CoreUtils::sourceMetadataToHal(source, &baseBack);
    printAll("legacy", status, baseBack);
    asExpected = expect(status == 0 && sameBytes(baseBack, base), "the base playback tracks back") && asExpected;

    const std::vector<playback_track_metadata_v7> v7 = {
            withMaskAndTags<playback_track_metadata_v7>(base[0], AUDIO_CHANNEL_OUT_STEREO, "VX_ACME_loudness;album"),
            withMaskAndTags<playback_track_metadata_v7>(base[1], AUDIO_CHANNEL_OUT_MONO, "VX_CARMAKER_duck_media"),
    };
    std::printf("playback stream (source), version 7, legacy:\n");
    for (const auto& record : v7) printTrack(record);

    status = CoreUtils::sourceMetadataFromHalV7(v7, /*vendorTagsOnly=*/false, &source);
    printAll("interface", status, source.tracks);
    asExpected = expect(status == 0, "the version-7 playback tracks to the interface form") && asExpected;

    std::vector<playback_track_metadata_v7> v7Back;
    status = CoreUtils::sourceMetadataToHalV7(source, /*vendorTagsOnly=*/false, &v7Back);
    printAll("legacy", status, v7Back);
    asExpected = expect(status == 0 && sameBytes(v7Back, v7), "the version-7 playback tracks back") && asExpected;
    return asExpected;
}

bool findingAWrongName() {
    PlaybackTrackMetadata music;
    music.usage = "AUDIO_USAGE_MEDIA";
    music.contentType = "AUDIO_CONTENT_TYPE_MUSIC";
    music.gain = 1.0f;
    music.channelMask = "AUDIO_CHANNEL_OUT_STEREO";
    music.tags = vesk_vec<vesk_string>{vesk_string("VX_ACME_loudness")};
    PlaybackTrackMetadata navigation = music;
    navigation.usage = "MEDIA";  // not a usage name: the names carry the legacy constants' spelling

    SourceMetadata source;
    source.tracks = vesk_vec<PlaybackTrackMetadata>{music, navigation};
    std::printf("playback stream (source), interface, the usage of track 1 misspelt:\n");
    for (const auto& track : source.tracks) printTrack(track);

    // A null vector: every conversion runs and nothing is stored, which validates the record.
    const status_t status = CoreUtils::sourceMetadataToHalV7(source, /*vendorTagsOnly=*/false, nullptr);
    std::printf("  validated, status %s; the fields the common library rejects:\n", describeStatus(status).c_str());
    const status_t reported = reportRejectedFields(source, /*vendorTagsOnly=*/false);
    return expect(status == -EINVAL && reported == status, "a misspelt usage rejected, and found");
}

// From the legacy form, the same: a hardware module filled the tag field of track 0 to its
// last byte, leaving no NUL, and wrote a source value without a name into track 1. The
// tags come in the second pass, so their status is the one returned.
bool findingAWrongRecord() {
    std::vector<record_track_metadata_v7> records = {
            withMaskAndTags<record_track_metadata_v7>(recordTrack(AUDIO_SOURCE_MIC, 1.0f, AUDIO_DEVICE_NONE, ""),
                                                      AUDIO_CHANNEL_IN_MONO, ""),
            withMaskAndTags<record_track_metadata_v7>(
                    recordTrack(static_cast<audio_source_t>(12), 0.5f, AUDIO_DEVICE_IN_BUS, "bus1_capture"),
                    AUDIO_CHANNEL_IN_STEREO, "VX_ACME_denoise"),
    };
    const std::string repeated = "VX_ACME_loudness;";
    for (size_t i = 0; i < AUDIO_TAGS_SIZE; ++i) records[0].tags[i] = repeated[i % repeated.size()];
    std::printf("record stream (sink), version 7, legacy, a tag field without a NUL and a source 12:\n");

    SinkMetadata sink;
    const status_t status = CoreUtils::sinkMetadataFromHalV7(records, /*vendorTagsOnly=*/false, &sink);
    std::printf("  converted, status %s; the fields the common library rejects:\n", describeStatus(status).c_str());
    const status_t reported = reportRejectedFields(records, /*vendorTagsOnly=*/false);
    return expect(status == -EOVERFLOW && reported == status && sink.tracks.size() == 2,
                  "a tag field without a NUL rejected last, and found");
}

}  // namespace

bool trackMetadataExample() {
    std::printf("== Track metadata\n");
    const bool record = recordStream();
    const bool byHand = recordTrackByHand();
    const bool playback = playbackStream();
    const bool wrongName = findingAWrongName();
    const bool wrongRecord = findingAWrongRecord();
    return record && byHand && playback && wrongName && wrongRecord;
}

}  // namespace examples
