/*
 * Converts track metadata between legacy records and interface records through CoreUtils and
 * checks that the records come back byte for byte, in the base and in the version-7 form.
 * expectRoundTrip holds that path for record and playback tracks alike and takes the four
 * operations as arguments. Other tests cover the vendor-tag filter, failing fields and texts too
 * long for their fields, where both the status and what was still converted are checked. The two
 * record tables are shared and constant, so a test that needs other values changes a copy.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CoreUtils.h"
#include "FloatBits.h"
#include "LogCapture.h"
#include "TrackRecords.h"

namespace velmora::hardware::audio::V7_0::implementation {
namespace {

using coreutils::testing::basesOf;
using coreutils::testing::kSignallingNaN;
using coreutils::testing::setBits;
using coreutils::testing::withMaskAndTags;

// Starts from a zeroed record, and strncpy stops short of the last byte of the address, so the
// address is terminated and the bytes behind it are zero. The byte comparison of the round trip
// depends on that.
record_track_metadata recordTrack(audio_source_t source, float gain, audio_devices_t device, const char* address) {
    record_track_metadata record{};
    record.source = source;
    record.gain = gain;
    record.destination_device = device;
    std::strncpy(record.destination_address, address, AUDIO_DEVICE_ADDRESS_SIZE - 1);
    return record;
}

// The tests rely on the places of these records: 0 mixes a vendor tag with a plain one, 1 holds
// two vendor tags and a plain one, and 2 has neither a device nor tags. Look at the indexed
// expectations below before reordering or editing them.
const std::vector<record_track_metadata_v7> kRecordTracks = {
        withMaskAndTags<record_track_metadata_v7>(
                recordTrack(AUDIO_SOURCE_VOICE_COMMUNICATION, 1.0f, AUDIO_DEVICE_IN_BLUETOOTH_SCO_HEADSET,
                            "00:1A:7D:DA:71:13"),
                AUDIO_CHANNEL_IN_MONO, "VX_ACME_denoise;call"),
        withMaskAndTags<record_track_metadata_v7>(
                recordTrack(AUDIO_SOURCE_CAMCORDER, 0.8f, AUDIO_DEVICE_IN_BACK_MIC, "back"), AUDIO_CHANNEL_IN_STEREO,
                "VX_ACME_beam_2;VX_ZOOM9_wind;video"),
        withMaskAndTags<record_track_metadata_v7>(
                recordTrack(AUDIO_SOURCE_VOICE_RECOGNITION, 0.5f, AUDIO_DEVICE_NONE, ""), AUDIO_CHANNEL_IN_MONO, ""),
};

// Places matter here too: record 1 is checked name by name, and the overlong tags are put into
// track 0 while track 1 must stay as it is.
const std::vector<playback_track_metadata_v7> kPlaybackTracks = {
        withMaskAndTags<playback_track_metadata_v7>({AUDIO_USAGE_MEDIA, AUDIO_CONTENT_TYPE_MUSIC, 1.0f},
                                                    AUDIO_CHANNEL_OUT_STEREO, "VX_ACME_loudness;album"),
        withMaskAndTags<playback_track_metadata_v7>(
                {AUDIO_USAGE_ASSISTANCE_NAVIGATION_GUIDANCE, AUDIO_CONTENT_TYPE_SPEECH, 0.6f}, AUDIO_CHANNEL_OUT_MONO,
                "VX_CARMAKER_duck_media"),
        withMaskAndTags<playback_track_metadata_v7>({AUDIO_USAGE_GAME, AUDIO_CONTENT_TYPE_SONIFICATION, 0.3f},
                                                    AUDIO_CHANNEL_OUT_5POINT1, ""),
};

template <typename Record>
void expectSameBytes(const std::vector<Record>& actual, const std::vector<Record>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        // Whole records are compared, not field by field, so leftover bytes behind a terminator
        // count as a difference, and a NaN gain, which never equals itself as a float, can still
        // match.
        EXPECT_EQ(std::memcmp(&actual[i], &expected[i], sizeof(Record)), 0) << "record " << i;
    }
}

// Legacy records to interface records and back, in the base and the version-7 form.
template <typename Metadata, typename HalTrackV7, typename FromHal, typename FromHalV7, typename ToHal,
          typename ToHalV7>
void expectRoundTrip(const std::vector<HalTrackV7>& records, FromHal fromHal, FromHalV7 fromHalV7, ToHal toHal,
                     ToHalV7 toHalV7) {
    Metadata metadata;
    // The filter is off both ways; with it on, plain tags such as "call" would be dropped and the
    // bytes could not match.
    ASSERT_EQ(fromHalV7(records, false, &metadata), 0);
    ASSERT_EQ(metadata.tracks.size(), records.size());
    std::vector<HalTrackV7> back;
    ASSERT_EQ(toHalV7(metadata, false, &back), 0);
    expectSameBytes(back, records);

    // metadata still holds the version-7 result here. The base records carry neither masks nor
    // tags, so the default mask and the empty tags checked below show that nothing of the earlier
    // tracks is left.
    ASSERT_EQ(fromHal(basesOf(records), &metadata), 0);
    for (const auto& track : metadata.tracks) {
        EXPECT_EQ(track.channelMask, "AUDIO_CHANNEL_NONE");
        EXPECT_TRUE(track.tags.empty());
    }
    std::vector<decltype(HalTrackV7::base)> backBase;
    ASSERT_EQ(toHal(metadata, &backBase), 0);
    expectSameBytes(backBase, basesOf(records));
}

TEST(TrackMetadataRoundTrip, RecordTracksComeBackByteForByte) {
    expectRoundTrip<SinkMetadata>(kRecordTracks, CoreUtils::sinkMetadataFromHal, CoreUtils::sinkMetadataFromHalV7,
                                  CoreUtils::sinkMetadataToHal, CoreUtils::sinkMetadataToHalV7);
    SinkMetadata metadata;
    ASSERT_EQ(CoreUtils::sinkMetadataFromHalV7(kRecordTracks, false, &metadata), 0);
    const RecordTrackMetadata& track = metadata.tracks[1];
    EXPECT_EQ(track.source, "AUDIO_SOURCE_CAMCORDER");
    // 1 is the device alternative of the destination; it is asserted before device() is read.
    ASSERT_EQ(track.destination.getDiscriminator(), 1);
    EXPECT_EQ(track.destination.device().deviceType, "AUDIO_DEVICE_IN_BACK_MIC");
    EXPECT_EQ(track.channelMask, "AUDIO_CHANNEL_IN_STEREO");
    EXPECT_EQ(track.tags, (vesk_vec<vesk_string>{"VX_ACME_beam_2", "VX_ZOOM9_wind", "video"}));
    // This record has AUDIO_DEVICE_NONE, which leaves the destination without a device instead of
    // with an empty one.
    EXPECT_NE(metadata.tracks[2].destination.getDiscriminator(), 1);
}

TEST(TrackMetadataRoundTrip, PlaybackTracksComeBackByteForByte) {
    expectRoundTrip<SourceMetadata>(kPlaybackTracks, CoreUtils::sourceMetadataFromHal,
                                    CoreUtils::sourceMetadataFromHalV7, CoreUtils::sourceMetadataToHal,
                                    CoreUtils::sourceMetadataToHalV7);
    SourceMetadata metadata;
    ASSERT_EQ(CoreUtils::sourceMetadataFromHalV7(kPlaybackTracks, false, &metadata), 0);
    const PlaybackTrackMetadata& track = metadata.tracks[1];
    EXPECT_EQ(track.usage, "AUDIO_USAGE_ASSISTANCE_NAVIGATION_GUIDANCE");
    EXPECT_EQ(track.contentType, "AUDIO_CONTENT_TYPE_SPEECH");
    EXPECT_EQ(track.channelMask, "AUDIO_CHANNEL_OUT_MONO");
    EXPECT_EQ(track.tags, (vesk_vec<vesk_string>{"VX_CARMAKER_duck_media"}));
}

// A gain that is a signalling NaN crosses both ways bit for bit, in each form.
TEST(TrackMetadataRoundTrip, SignallingNaNGainsComeBackBitForBit) {
    std::vector<record_track_metadata_v7> records = kRecordTracks;
    std::vector<playback_track_metadata_v7> playback = kPlaybackTracks;
    // Each gain gets a bit pattern of its own, counting up by one across both tables, so a gain
    // that landed in another record would show too. The bits go straight into the field, because
    // handing a signalling NaN around as a float can turn it into a quiet one.
    uint32_t payload = kSignallingNaN;
    for (auto& record : records) setBits(&record.base.gain, payload++);
    for (auto& record : playback) setBits(&record.base.gain, payload++);
    expectRoundTrip<SinkMetadata>(records, CoreUtils::sinkMetadataFromHal, CoreUtils::sinkMetadataFromHalV7,
                                  CoreUtils::sinkMetadataToHal, CoreUtils::sinkMetadataToHalV7);
    expectRoundTrip<SourceMetadata>(playback, CoreUtils::sourceMetadataFromHal, CoreUtils::sourceMetadataFromHalV7,
                                    CoreUtils::sourceMetadataToHal, CoreUtils::sourceMetadataToHalV7);
}

TEST(TrackMetadataRoundTrip, VendorTagsOnlyDropsTheOthersBothWays) {
    SinkMetadata metadata;
    ASSERT_EQ(CoreUtils::sinkMetadataFromHalV7(kRecordTracks, true, &metadata), 0);
    EXPECT_EQ(metadata.tracks[0].tags, (vesk_vec<vesk_string>{"VX_ACME_denoise"}));
    EXPECT_EQ(metadata.tracks[1].tags, (vesk_vec<vesk_string>{"VX_ACME_beam_2", "VX_ZOOM9_wind"}));

    // Read again without the filter: the result above has already lost the plain tags, and the
    // filter on the way back needs some to drop.
    ASSERT_EQ(CoreUtils::sinkMetadataFromHalV7(kRecordTracks, false, &metadata), 0);
    std::vector<record_track_metadata_v7> back;
    ASSERT_EQ(CoreUtils::sinkMetadataToHalV7(metadata, true, &back), 0);
    EXPECT_STREQ(back[0].tags, "VX_ACME_denoise");
    EXPECT_STREQ(back[1].tags, "VX_ACME_beam_2;VX_ZOOM9_wind");
}

TEST(TrackMetadataRoundTrip, FailuresOfTheCommonLibraryComeThroughAndKeepTheTrack) {
    std::vector<record_track_metadata_v7> records = kRecordTracks;
    records[0].base.source = 12345;                      // no such source
    records[2].channel_mask = AUDIO_CHANNEL_OUT_STEREO;  // an output mask on a record track
    SinkMetadata metadata;
    // Two records fail in different fields, and the conversion still goes through all three:
    // record 0 keeps its mask although its source has no name.
    EXPECT_EQ(CoreUtils::sinkMetadataFromHalV7(records, false, &metadata), -EINVAL);
    ASSERT_EQ(metadata.tracks.size(), 3u);
    EXPECT_TRUE(metadata.tracks[0].source.empty());
    EXPECT_EQ(metadata.tracks[0].channelMask, "AUDIO_CHANNEL_IN_MONO");
    EXPECT_EQ(metadata.tracks[2].channelMask, "AUDIO_CHANNEL_NONE");  // the default, left by the failed lookup

    metadata.tracks[1].source = "AUDIO_SOURCE_NOPE";
    std::vector<record_track_metadata_v7> back;
    // A null output does not hide the failure: the status is the same as with a vector to fill.
    EXPECT_EQ(CoreUtils::sinkMetadataToHalV7(metadata, false, nullptr), -EINVAL);
    EXPECT_EQ(CoreUtils::sinkMetadataToHalV7(metadata, false, &back), -EINVAL);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[1].base.source, 0);
    // The device is converted although the source of the same track failed.
    EXPECT_EQ(back[1].base.destination_device, AUDIO_DEVICE_IN_BACK_MIC);
}

// A failing destination keeps what the common library wrote: the device type and the
// address cut to its field. Its status comes through unlogged, -EINVAL included.
TEST(TrackMetadataRoundTrip, FailingDestinationKeepsTheDeviceTypeAndTheCutAddress) {
    const std::string longAddress(39, 'b');
    struct Case {
        const char* what;
        const char* deviceType;
        std::string address;
        status_t status;
        audio_devices_t halType;
        std::string halAddress;
    };
    const Case cases[] = {
            {"address too long", "AUDIO_DEVICE_IN_BUS", longAddress, -EOVERFLOW, AUDIO_DEVICE_IN_BUS,
             longAddress.substr(0, AUDIO_DEVICE_ADDRESS_SIZE - 1)},
            {"unknown device type", "AUDIO_DEVICE_IN_NOWHERE", "bus0", -EINVAL, AUDIO_DEVICE_NONE, "bus0"},
    };
    // Capturing starts before the first conversion and the lines are checked after the last, so a
    // log line from either case fails the test.
    coreutils::testing::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeviceAddress device;
        device.deviceType = c.deviceType;
        device.address.id = c.address;
        SinkMetadata metadata;
        metadata.tracks.resize(1);
        // A source that converts, so the failing status comes from the destination.
        metadata.tracks[0].source = "AUDIO_SOURCE_MIC";
        metadata.tracks[0].destination.device(std::move(device));
        std::vector<record_track_metadata> back;

        EXPECT_EQ(CoreUtils::sinkMetadataToHal(metadata, &back), c.status);
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0].destination_device, c.halType);
        std::string expected = c.halAddress;
        // Padded with zeros to the full field, so the comparison also covers the terminator and
        // the bytes behind the text.
        expected.resize(AUDIO_DEVICE_ADDRESS_SIZE, '\0');
        EXPECT_EQ(std::string(back[0].destination_address, AUDIO_DEVICE_ADDRESS_SIZE), expected);
        EXPECT_EQ(back[0].source, AUDIO_SOURCE_MIC);
    }
    EXPECT_TRUE(log.lines().empty());
}

TEST(TrackMetadataRoundTrip, UnterminatedLegacyTagsAreReadOnlyWithinTheirField) {
    // Exactly sized heap blocks, tags being the last field: a read past it leaves the block.
    std::vector<record_track_metadata_v7> records;
    records.reserve(1);
    records.push_back(kRecordTracks[0]);
    std::memset(records[0].tags, 'x', AUDIO_TAGS_SIZE);
    SinkMetadata sink;
    // Kept, but not reported as converted: no terminated field holds this text.
    EXPECT_EQ(CoreUtils::sinkMetadataFromHalV7(records, false, &sink), -EOVERFLOW);
    ASSERT_EQ(sink.tracks[0].tags.size(), 1u);
    EXPECT_EQ(sink.tracks[0].tags[0].size(), size_t{AUDIO_TAGS_SIZE});

    std::vector<playback_track_metadata_v7> playback;
    playback.reserve(1);
    playback.push_back(kPlaybackTracks[0]);
    std::memset(playback[0].tags, 'x', AUDIO_TAGS_SIZE);
    SourceMetadata source;
    // The filter is on and a run of x is no vendor tag, yet the tag is kept whole and the status
    // is the same.
    EXPECT_EQ(CoreUtils::sourceMetadataFromHalV7(playback, true, &source), -EOVERFLOW) << "as without the filter";
    ASSERT_EQ(source.tracks[0].tags.size(), 1u);
    EXPECT_EQ(source.tracks[0].tags[0].size(), size_t{AUDIO_TAGS_SIZE});
}

TEST(TrackMetadataRoundTrip, InterfaceTagsTooLongForTheFieldAreCutAndTerminated) {
    SourceMetadata metadata;
    ASSERT_EQ(CoreUtils::sourceMetadataFromHalV7(kPlaybackTracks, false, &metadata), 0);
    // Each tag fits alone, but joined they need 200 + 1 + 100 = 301 characters. The field keeps
    // 255 and a terminator: the first tag, the semicolon and 54 characters of the second.
    metadata.tracks[0].tags = vesk_vec<vesk_string>{std::string(200, 'a'), std::string(100, 'b')};
    std::vector<playback_track_metadata_v7> back;
    EXPECT_EQ(CoreUtils::sourceMetadataToHalV7(metadata, false, &back), -EOVERFLOW);
    ASSERT_EQ(back.size(), kPlaybackTracks.size());
    EXPECT_EQ(back[0].tags[AUDIO_TAGS_SIZE - 1], '\0');
    EXPECT_EQ(std::string(back[0].tags), std::string(200, 'a') + ";" + std::string(54, 'b'));
    // The cut stays within its own track: the next record is converted in full.
    EXPECT_STREQ(back[1].tags, "VX_CARMAKER_duck_media");
}

}  // namespace
}  // namespace velmora::hardware::audio::V7_0::implementation
