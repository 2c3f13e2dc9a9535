// FailingFields against the operations on seeded random inputs, valid and not: the status
// of the last field is the operation's, and no field is named when the operation succeeds.
// The real platform layers answer each call from its arguments alone, so the extra calls of
// the diagnosis (each tag alone) get the answers the operation would.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "CoreUtils.h"
#include "FailingFields.h"
#include "FailingFieldsAgreement.h"
#include "TrackRecords.h"

namespace velmora::hardware::audio::V7_0::implementation {
namespace {

using coreutils::testing::expectAgrees;

using coreutils::testing::basesOf;

// One generator runs through all the rounds of a test, so each round works on newly drawn inputs;
// the traced round number tells which of them failed.
constexpr int kRounds = 400;

// Draws test inputs from one seeded generator. Small tables mix values that convert with values
// that do not, so one round can hold good and failing fields side by side. Since the members share
// the generator, adding, removing or reordering a draw changes the inputs that follow it.
class Inputs {
  public:
    explicit Inputs(uint32_t seed) : random_(seed) {}

    // Uniform over 0 to bound - 1, so below(4) gives 0, 1, 2 or 3. bound must be at least 1: with
    // 0 the subtraction wraps round to the whole range of size_t. The standard fixes the output of
    // mt19937 but not of the distribution, so a seed may give other inputs with another standard
    // library.
    size_t below(size_t bound) { return std::uniform_int_distribution<size_t>(0, bound - 1)(random_); }
    template <typename T, size_t N>
    T pick(const T (&values)[N]) {
        return values[below(N)];
    }

    std::string tag() {
        const char* tags[] = {"VX_ACME_a", "plain", "", "b;c", "VX_ZOOM9_wind", "VX_bad_tag"};
        // One draw in eight is the prefix of 8 characters with 0 to 299 more, 8 to 307 in all, so
        // some tags are too long for a legacy field by themselves. The table's "b;c" holds the
        // very character that separates tags in that field.
        return below(8) == 0 ? "VX_ACME_" + std::string(below(300), 'x') : pick(tags);
    }
    vesk_vec<vesk_string> tags() {
        std::vector<vesk_string> tags(below(5));
        // this-> is needed because the loop variable hides the member function of the same name.
        for (vesk_string& tag : tags) tag = this->tag();
        return tags;
    }
    // Joins up to three tags into a field of AUDIO_TAGS_SIZE bytes. A shorter text is followed by
    // zeros; one as long as the field or longer fills it and leaves no terminator, which is an
    // input the operations must cope with.
    void legacyTags(char* field) {
        std::string text;
        // No semicolon goes in while the text is still empty: the draws "" and "plain" give
        // "plain", while "plain" and "" give "plain;", with an empty tag at the end.
        for (size_t i = below(4); i > 0; --i) text += (text.empty() ? "" : ";") + tag();
        std::memset(field, 0, AUDIO_TAGS_SIZE);
        std::memcpy(field, text.data(), std::min(text.size(), size_t{AUDIO_TAGS_SIZE}));
    }
    DeviceAddress device() {
        const char* types[] = {"AUDIO_DEVICE_OUT_BUS", "AUDIO_DEVICE_IN_BUILTIN_MIC", "AUDIO_DEVICE_OUT_TOASTER", ""};
        DeviceAddress device;
        device.deviceType = pick(types);
        device.address.id = std::string(below(40), 'b');
        return device;
    }
    uint32_t legacyDevice() {
        const uint32_t devices[] = {AUDIO_DEVICE_NONE, AUDIO_DEVICE_IN_BUILTIN_MIC, AUDIO_DEVICE_IN_BUS, 0x3};
        return pick(devices);
    }
    void address(char* field) {
        std::memset(field, 0, AUDIO_DEVICE_ADDRESS_SIZE);
        // The bound is one more than the field size, so the fill can reach the last byte and leave
        // an address without a terminator; a draw of 0 leaves it empty.
        std::memset(field, 'a', below(AUDIO_DEVICE_ADDRESS_SIZE + 1));
    }

    SinkMetadata sink() {
        const char* sources[] = {"AUDIO_SOURCE_MIC", "MIC", ""};
        const char* masks[] = {"AUDIO_CHANNEL_IN_MONO", "STEREO", "AUDIO_CHANNEL_OUT_STEREO"};
        std::vector<RecordTrackMetadata> tracks(below(4));
        for (RecordTrackMetadata& track : tracks) {
            track.source = pick(sources);
            // About half the tracks keep the destination they were constructed with, so the
            // conversion meets tracks with a device and tracks without.
            if (below(2) == 0) track.destination.device(device());
            track.channelMask = pick(masks);
            track.tags = tags();
        }
        SinkMetadata metadata;
        metadata.tracks = tracks;
        return metadata;
    }
    SourceMetadata source() {
        const char* usages[] = {"AUDIO_USAGE_MEDIA", "MEDIA"};
        const char* contents[] = {"AUDIO_CONTENT_TYPE_MUSIC", ""};
        const char* masks[] = {"AUDIO_CHANNEL_OUT_STEREO", "AUDIO_CHANNEL_IN_MONO", "x"};
        std::vector<PlaybackTrackMetadata> tracks(below(4));
        for (PlaybackTrackMetadata& track : tracks) {
            track.usage = pick(usages);
            track.contentType = pick(contents);
            track.channelMask = pick(masks);
            track.tags = tags();
        }
        SourceMetadata metadata;
        metadata.tracks = tracks;
        return metadata;
    }
    std::vector<record_track_metadata_v7> records() {
        const int32_t sources[] = {AUDIO_SOURCE_MIC, 4242, -1};
        // Neither AUDIO_CHANNEL_OUT_STEREO nor 0xFFFF is a mask for a record track, so about two
        // masks in three fail.
        const uint32_t masks[] = {AUDIO_CHANNEL_IN_MONO, AUDIO_CHANNEL_OUT_STEREO, 0xFFFF};
        std::vector<record_track_metadata_v7> records(below(4));
        for (record_track_metadata_v7& record : records) {
            record = {};
            record.base.source = pick(sources);
            record.base.destination_device = legacyDevice();
            address(record.base.destination_address);
            record.channel_mask = pick(masks);
            legacyTags(record.tags);
        }
        return records;
    }
    std::vector<playback_track_metadata_v7> playbackRecords() {
        const int32_t usages[] = {AUDIO_USAGE_MEDIA, 99};
        const int32_t contents[] = {AUDIO_CONTENT_TYPE_MUSIC, 7};
        const uint32_t masks[] = {AUDIO_CHANNEL_OUT_STEREO, AUDIO_CHANNEL_IN_MONO, 0xFFFF};
        std::vector<playback_track_metadata_v7> records(below(4));
        for (playback_track_metadata_v7& record : records) {
            record = {};
            record.base.usage = pick(usages);
            record.base.content_type = pick(contents);
            record.channel_mask = pick(masks);
            legacyTags(record.tags);
        }
        return records;
    }

  private:
    std::mt19937 random_;
};

// Holds the eight track operations against their counterparts in FailingFields. Both sides of a
// pair get the same input and the same filter setting. One fields vector serves all the calls,
// since each call replaces its contents.
TEST(FailingFieldsProperty, TrackFieldsEndWithTheOperationsStatus) {
    Inputs in(20270105);
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        const bool vendorTagsOnly = in.below(2) == 0;
        vesk_vec<FailingField> fields;
        const SinkMetadata sink = in.sink();
        std::vector<record_track_metadata_v7> sinkRecords;
        expectAgrees("sinkMetadataToHalV7", CoreUtils::sinkMetadataToHalV7(sink, vendorTagsOnly, &sinkRecords),
                     FailingFields::sinkMetadataToHalV7(sink, vendorTagsOnly, &fields), fields);
        // Only the status matters here, so no output vector is passed; the comparison relies on
        // the operation giving the same status without one.
        expectAgrees("sinkMetadataToHal", CoreUtils::sinkMetadataToHal(sink, nullptr),
                     FailingFields::sinkMetadataToHal(sink, &fields), fields);
        const SourceMetadata source = in.source();
        std::vector<playback_track_metadata_v7> sourceRecords;
        expectAgrees("sourceMetadataToHalV7", CoreUtils::sourceMetadataToHalV7(source, vendorTagsOnly, &sourceRecords),
                     FailingFields::sourceMetadataToHalV7(source, vendorTagsOnly, &fields), fields);
        expectAgrees("sourceMetadataToHal", CoreUtils::sourceMetadataToHal(source, nullptr),
                     FailingFields::sourceMetadataToHal(source, &fields), fields);
        // The records are drawn once: the version-7 pair gets them whole, the base pair only their
        // base parts, so a bad mask or tag can fail the first pair and not the second.
        const auto records = in.records();
        SinkMetadata sinkBack;
        expectAgrees("sinkMetadataFromHalV7", CoreUtils::sinkMetadataFromHalV7(records, vendorTagsOnly, &sinkBack),
                     FailingFields::sinkMetadataFromHalV7(records, vendorTagsOnly, &fields), fields);
        expectAgrees("sinkMetadataFromHal", CoreUtils::sinkMetadataFromHal(basesOf(records), &sinkBack),
                     FailingFields::sinkMetadataFromHal(basesOf(records), &fields), fields);
        const auto playback = in.playbackRecords();
        SourceMetadata sourceBack;
        expectAgrees("sourceMetadataFromHalV7",
                     CoreUtils::sourceMetadataFromHalV7(playback, vendorTagsOnly, &sourceBack),
                     FailingFields::sourceMetadataFromHalV7(playback, vendorTagsOnly, &fields), fields);
        expectAgrees("sourceMetadataFromHal", CoreUtils::sourceMetadataFromHal(basesOf(playback), &sourceBack),
                     FailingFields::sourceMetadataFromHal(basesOf(playback), &fields), fields);
    }
}

TEST(FailingFieldsProperty, FlagDeviceAndMicrophoneFieldsEndWithTheOperationsStatus) {
    Inputs in(7);
    const char* names[] = {"AUDIO_INPUT_FLAG_FAST", "AUDIO_OUTPUT_FLAG_DEEP_BUFFER", "", "AUDIO_OUTPUT_FLAG_NONE"};
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        vesk_vec<FailingField> fields;
        // A 16-bit pattern moved up by 0 to 16 places, so each of the 32 bits can be set: 0x8001
        // moved by 16 gives 0x80010000. Bits that stand for no flag turn up this way too.
        const uint32_t mask = static_cast<uint32_t>(in.below(1u << 16)) << in.below(17);
        vesk_vec<vesk_string> flags;
        expectAgrees("audioInputFlagsFromHal", CoreUtils::audioInputFlagsFromHal(mask, &flags),
                     FailingFields::audioInputFlagsFromHal(mask, &fields), fields);
        expectAgrees("audioOutputFlagsFromHal", CoreUtils::audioOutputFlagsFromHal(mask, &flags),
                     FailingFields::audioOutputFlagsFromHal(mask, &fields), fields);
        std::vector<vesk_string> list(in.below(4));
        for (vesk_string& name : list) name = in.pick(names);
        flags = list;
        uint32_t back = 0;
        expectAgrees("audioInputFlagsToHal", CoreUtils::audioInputFlagsToHal(flags, &back),
                     FailingFields::audioInputFlagsToHal(flags, &fields), fields);
        expectAgrees("audioOutputFlagsToHal", CoreUtils::audioOutputFlagsToHal(flags, &back),
                     FailingFields::audioOutputFlagsToHal(flags, &fields), fields);

        const DeviceAddress device = in.device();
        audio_devices_t type = AUDIO_DEVICE_NONE;
        char address[AUDIO_DEVICE_ADDRESS_SIZE];
        expectAgrees("deviceAddressToHal", CoreUtils::deviceAddressToHal(device, &type, address),
                     FailingFields::deviceAddressToHal(device, &fields), fields);
        // Rewrites the whole field, and the type is drawn anew as well, so what deviceAddressToHal
        // left in them plays no part in the next call.
        in.address(address);
        type = in.legacyDevice();
        DeviceAddress converted;
        expectAgrees("deviceAddressFromHal", CoreUtils::deviceAddressFromHal(type, address, &converted),
                     FailingFields::deviceAddressFromHal(type, address, &fields), fields);

        MicrophoneInfo microphone;
        microphone.deviceId = std::string(in.below(40), 'm');
        microphone.deviceAddress = in.device();
        // 0 to 32 entries; 31 and 32 are more than AUDIO_CHANNEL_MAPPING_SIZE, which is 30.
        microphone.channelMapping = std::vector<int32_t>(in.below(33), 1);
        microphone.frequencyResponses = std::vector<FrequencyResponsePoint>(in.below(2) == 0 ? 257 : 3);
        audio_microphone_characteristic_t record{};
        expectAgrees("microphoneInfoToHal", CoreUtils::microphoneInfoToHal(microphone, &record),
                     FailingFields::microphoneInfoToHal(microphone, &fields), fields);
        // Only the device and the count are replaced. The other fields stay as microphoneInfoToHal
        // left them, after a failed conversion too, so a change in what it writes also changes
        // this input.
        record.device = in.legacyDevice();
        record.frequency_response_count = static_cast<uint32_t>(in.below(2) == 0 ? 300 : 2);
        expectAgrees("microphoneInfoFromHal", CoreUtils::microphoneInfoFromHal(record, &microphone),
                     FailingFields::microphoneInfoFromHal(record, &fields), fields);
    }
}

}  // namespace
}  // namespace velmora::hardware::audio::V7_0::implementation
