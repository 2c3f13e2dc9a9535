// Heap allocations of the track-metadata operations, counted exactly against the real
// platform layer: the operations add one allocation for the list or vector they fill and one
// for a version-7 temporary, and nothing per track beyond what the platform calls allocate
// by themselves (tracks are moved into place, never copied).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "CoreUtils.h"
#include "TrackKinds.h"
#include "vesk/audio/VeskUtils.h"
#include "vesk/policy/AudioPolicyConfig.h"

namespace velmora::hardware::audio::V7_0::implementation {
namespace {

using common::V7_0::implementation::VeskUtils;
using coreutils::testing::AllocationScope;
using ::velmora::audio::policy::configuration::V7_1::AudioChannelMask;

// Everything run allocates goes into the count, so a caller prepares its inputs outside the
// callable and leaves only the measured work inside.
template <typename F>
size_t allocationsOf(F&& run) {
    AllocationScope scope;
    run();
    return scope.count();
}

// No tag, one vendor tag, and two vendor tags with an ordinary one. Tracks take them in turn by i
// % 3, so neighbouring tracks need different amounts of tag work.
const char* const kTags[] = {"", "VX_ACME_denoise", "VX_ACME_beam_2;VX_ZOOM9_wind;video_capture_main"};

// Odd tracks have a destination device and even ones have none. Track 1 gets the bus address and
// one tag, track 2 no destination and three tags, track 3 the bus address and no tag.
record_track_metadata_v7 recordTrack(size_t i) {
    record_track_metadata_v7 record{};
    record.base.source = i % 2 == 0 ? AUDIO_SOURCE_MIC : AUDIO_SOURCE_VOICE_COMMUNICATION;
    record.base.gain = 1.0f;
    if (i % 2 == 1) {
        record.base.destination_device = AUDIO_DEVICE_IN_BUS;
        std::strcpy(record.base.destination_address, "bus1_voice_command_in");
    }
    record.channel_mask = AUDIO_CHANNEL_IN_STEREO;
    // strcpy does not check the size, so each entry of kTags has to fit the field with its
    // terminator; the longest has 47 characters.
    std::strcpy(record.tags, kTags[i % 3]);
    return record;
}

// Playback tracks carry no destination, so only the tags differ from one track to the next.
playback_track_metadata_v7 playbackTrack(size_t i) {
    playback_track_metadata_v7 record{};
    record.base = {AUDIO_USAGE_ASSISTANCE_NAVIGATION_GUIDANCE, AUDIO_CONTENT_TYPE_SPEECH, 0.5f};
    record.channel_mask = AUDIO_CHANNEL_OUT_STEREO;
    std::strcpy(record.tags, kTags[i % 3]);
    return record;
}

// What the platform calls of one base track allocate by themselves.
size_t baseTrackAllocations(const record_track_metadata& r, const vesk_string& defaultMask) {
    // Makes the platform calls on a local track and ignores their statuses. The device is filled
    // but not put into the track, because moving it there is expected to cost nothing.
    return allocationsOf([&] {
        RecordTrackMetadata track;
        VeskUtils::audioSourceFromHal(r.source, &track.source);
        if (r.destination_device != AUDIO_DEVICE_NONE) {
            DeviceAddress device;
            VeskUtils::deviceAddressFromHal(r.destination_device, r.destination_address, &device);
        }
        // Each track gets its own copy of the default mask, so the copy belongs to the cost of the
        // track.
        track.channelMask = defaultMask;
    });
}

size_t baseTrackAllocations(const playback_track_metadata& r, const vesk_string& defaultMask) {
    return allocationsOf([&] {
        PlaybackTrackMetadata track;
        VeskUtils::audioUsageFromHal(r.usage, &track.usage);
        VeskUtils::audioContentTypeFromHal(r.content_type, &track.contentType);
        track.channelMask = defaultMask;
    });
}

template <typename HalTrackV7>
size_t maskAndTagsAllocations(const HalTrackV7& r, bool isInput, bool vendorTagsOnly) {
    // The version-7 share of one track: look up the mask, split the tag text, filter if asked, and
    // convert what is left to interface strings.
    return allocationsOf([&] {
        vesk_string mask;
        VeskUtils::audioChannelMaskFromHal(r.channel_mask, isInput, &mask);
        std::vector<std::string> tags = VeskUtils::splitAudioTags(r.tags);
        // The filter returns a new vector, so its cost comes on top of that of the split. The
        // conversion below then handles only the tags that were kept.
        if (vendorTagsOnly) tags = VeskUtils::filterOutNonVendorTags(tags);
        vesk_vec<vesk_string> converted;
        VeskUtils::audioTagsFromHal(tags, &converted);
    });
}

template <typename HalTrackV7>
size_t fromHalAllocations(const std::vector<HalTrackV7>& records) {
    // Made outside the counted calls. Copying it is counted for each track, while making it is
    // added once below.
    const vesk_string defaultMask(toString(static_cast<AudioChannelMask>(0)));
    // Expected for an empty input too, where it is the whole sum. The default mask is added only
    // when there is at least one track, and once however many there are.
    size_t expected = 1;  // the list, for all tracks at once
    if (!records.empty()) expected += allocationsOf([] { toString(static_cast<AudioChannelMask>(0)); });
    for (const HalTrackV7& r : records) expected += baseTrackAllocations(r.base, defaultMask);
    return expected;
}

template <typename HalTrackV7>
size_t fromHalV7Allocations(const std::vector<HalTrackV7>& records, bool isInput, bool vendorTagsOnly) {
    // No records give 0 + 1 = 1. With records the sum starts at 1 + 1 and the default mask, before
    // the share of each track.
    size_t expected = (records.empty() ? 0 : 1) + fromHalAllocations(records);  // 1: the temporary of base records
    for (const HalTrackV7& r : records) expected += maskAndTagsAllocations(r, isInput, vendorTagsOnly);
    return expected;
}

template <typename Track>
size_t filterAllocations(const vesk_vec<Track>& tracks, bool vendorTagsOnly) {
    // Without the filter the tags cost nothing on the way back. With it, each track pays for the
    // vector and strings the filter returns.
    size_t expected = 0;
    if (!vendorTagsOnly) return expected;
    for (const Track& track : tracks) expected += allocationsOf([&] { VeskUtils::filterOutNonVendorTags(track.tags); });
    return expected;
}

// SinkKind supplies the types and the conversions the typed tests call; halTrack adds the records
// to convert. Source does the same for playback.
struct Sink : coreutils::testing::SinkKind {
    static HalTrackV7 halTrack(size_t i) { return recordTrack(i); }
};

struct Source : coreutils::testing::SourceKind {
    static HalTrackV7 halTrack(size_t i) { return playbackTrack(i); }
};

template <typename Kind>
class TrackMetadataAllocations : public ::testing::Test {};

using Kinds = ::testing::Types<Sink, Source>;
TYPED_TEST_SUITE(TrackMetadataAllocations, Kinds, coreutils::testing::TrackKindNames);

TYPED_TEST(TrackMetadataAllocations, FromHalAllocatesTheListOnceAndMovesEveryTrack) {
    using Kind = TypeParam;
    // Seven tracks include each of the six pairs of i % 2 and i % 3, so each mix of destination
    // and tags occurs.
    for (size_t n : {0u, 1u, 2u, 3u, 7u}) {
        SCOPED_TRACE(n);
        std::vector<typename Kind::HalTrackV7> records;
        for (size_t i = 0; i < n; ++i) records.push_back(Kind::halTrack(i));
        std::vector<decltype(Kind::HalTrackV7::base)> bases;
        for (const auto& record : records) bases.push_back(record.base);

        // The output holds no tracks or four before the counted call, and the expected count is
        // the same. With n = 2 the list still costs one allocation, although the earlier array had
        // four elements.
        for (size_t earlier : {0u, 4u}) {
            SCOPED_TRACE(earlier);
            typename Kind::Metadata metadata;
            ASSERT_EQ(Kind::fromHalV7(std::vector<typename Kind::HalTrackV7>(earlier, Kind::halTrack(2)), false,
                                      &metadata),
                      0);
            // The statuses are dropped inside the counted calls, which count allocations only.
            EXPECT_EQ(allocationsOf([&] { static_cast<void>(Kind::fromHal(bases, &metadata)); }),
                      fromHalAllocations(records));
            // metadata now holds the n tracks of the previous conversion, so the earlier tracks
            // matter only to the count above.
            for (bool vendorTagsOnly : {false, true}) {
                EXPECT_EQ(
                        allocationsOf([&] { static_cast<void>(Kind::fromHalV7(records, vendorTagsOnly, &metadata)); }),
                        fromHalV7Allocations(records, Kind::kIsInput, vendorTagsOnly));
            }
        }
    }
}

TYPED_TEST(TrackMetadataAllocations, ToHalRaisesTheCapacityOnceAndLookupsNeverAllocate) {
    using Kind = TypeParam;
    for (size_t n : {0u, 1u, 2u, 3u, 7u}) {
        SCOPED_TRACE(n);
        std::vector<typename Kind::HalTrackV7> records;
        for (size_t i = 0; i < n; ++i) records.push_back(Kind::halTrack(i));
        typename Kind::Metadata metadata;
        ASSERT_EQ(Kind::fromHalV7(records, false, &metadata), 0);
        // An empty vector needs no array, so for n = 0 neither the output nor the temporary is
        // expected to allocate.
        const size_t output = n == 0 ? 0 : 1;

        std::vector<decltype(Kind::HalTrackV7::base)> bases;
        // The statuses are dropped inside the counted calls, which count allocations only.
        EXPECT_EQ(allocationsOf([&] { static_cast<void>(Kind::toHal(metadata, &bases)); }), output);
        // A null output is allowed: the tracks are still looked up, but there is no vector to
        // grow.
        EXPECT_EQ(allocationsOf([&] { static_cast<void>(Kind::toHal(metadata, nullptr)); }), 0u);
        for (bool vendorTagsOnly : {false, true}) {
            SCOPED_TRACE(vendorTagsOnly);
            // Declared inside the loop on purpose: capacity left from the first pass would hide
            // the allocation of the second.
            std::vector<typename Kind::HalTrackV7> back;
            const size_t filtered = filterAllocations(metadata.tracks, vendorTagsOnly);
            // The temporary of base records and the output, one allocation each.
            EXPECT_EQ(allocationsOf([&] { static_cast<void>(Kind::toHalV7(metadata, vendorTagsOnly, &back)); }),
                      2 * output + filtered);
            // With a null output the temporary of base records goes as well, which leaves just the
            // cost of the filter.
            EXPECT_EQ(allocationsOf([&] { static_cast<void>(Kind::toHalV7(metadata, vendorTagsOnly, nullptr)); }),
                      filtered);
        }
    }
}

}  // namespace
}  // namespace velmora::hardware::audio::V7_0::implementation
