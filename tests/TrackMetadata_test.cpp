/*
 * Checks how lists of record and playback tracks convert between the legacy records and the
 * interface metadata, with a fake common library doing the conversions of single values. A typical
 * test scripts failures for chosen calls, converts sample tracks, and compares the status, the
 * calls that the fake recorded and a one-line text of each track. Sink and Source supply samples,
 * operations and expected texts under the same names, so one typed test covers both kinds of
 * track. The scripts and the recorded calls are shared static state, so they have to be reset
 * before a conversion whose calls are counted or scripted afresh. The two tests at the end use
 * literal values and single out what is particular to each kind.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "CoreUtils.h"
#include "FakeVeskUtils.h"
#include "LogCapture.h"
#include "Poison.h"
#include "TrackKinds.h"
#include "TrackRecords.h"

namespace velmora::hardware::audio::V7_0::implementation {
namespace {

using coreutils::testing::withMaskAndTags;

using coreutils::fakes::CommonCall;
using coreutils::fakes::CommonOp;
using coreutils::fakes::FakeCommonLib;
using coreutils::fakes::FakeScope;
using coreutils::fakes::kFailureMark;
using coreutils::testing::LogCapture;

// Two codes that differ from each other and from -EINVAL, so the status returned shows which
// scripted failure came through.
constexpr status_t kFirstStatus = -ENODEV;
constexpr status_t kSecondStatus = -ENOMEM;

// Stops at the terminator or at the end of the field, whichever comes first, so a field filled to
// its last byte can be read as well.
std::string text(const char* field, size_t size) {
    return std::string(field, strnlen(field, size));
}

// Two tags a and b give "[a;b]" and an empty list gives "[]", so no tags can be told from a
// missing text.
std::string describeTags(const vesk_vec<vesk_string>& tags) {
    std::string joined;
    for (const vesk_string& tag : tags) joined += (joined.empty() ? "" : ";") + std::string(tag);
    return "[" + joined + "]";
}

// Puts the fields into one line, so that comparing two strings compares two tracks and a failed
// test prints both in full.
std::string describe(const RecordTrackMetadata& track) {
    std::ostringstream out;
    out << std::string(track.source) << " gain=" << track.gain << " destination=";
    // Alternative 1 is the device; its accessor is used only when the discriminator says that it
    // is held.
    if (track.destination.getDiscriminator() == 1) {
        out << std::string(track.destination.device().deviceType) << "/"
            << std::string(track.destination.device().address.id);
    } else {
        out << "none";
    }
    out << " mask=" << std::string(track.channelMask) << " tags=" << describeTags(track.tags);
    return out.str();
}

std::string describe(const PlaybackTrackMetadata& track) {
    std::ostringstream out;
    out << std::string(track.usage) << " " << std::string(track.contentType) << " gain=" << track.gain
        << " mask=" << std::string(track.channelMask) << " tags=" << describeTags(track.tags);
    return out.str();
}

// The legacy side prints numbers where the interface side prints names, so the two forms cannot be
// mistaken for each other.
std::string describe(const record_track_metadata& record) {
    std::ostringstream out;
    out << "source=" << record.source << " gain=" << record.gain << " device=" << record.destination_device
        << " address=" << text(record.destination_address, AUDIO_DEVICE_ADDRESS_SIZE);
    return out.str();
}

std::string describe(const playback_track_metadata& record) {
    std::ostringstream out;
    out << "usage=" << record.usage << " content=" << record.content_type << " gain=" << record.gain;
    return out.str();
}

// Adds the two version-7 fields to the text of the base record; the overload for the base type is
// chosen at compile time.
template <typename HalTrackV7>
std::string describeV7(const HalTrackV7& record) {
    return describe(record.base) + " mask=" + std::to_string(record.channel_mask) +
           " tags=" + text(record.tags, AUDIO_TAGS_SIZE);
}

// One line per track in list order, so comparing the results also compares the number of tracks.
template <typename Track>
std::vector<std::string> describeAll(const vesk_vec<Track>& tracks) {
    std::vector<std::string> lines;
    for (const Track& track : tracks) lines.push_back(describe(track));
    return lines;
}

template <typename Record>
std::vector<std::string> describeAll(const std::vector<Record>& records) {
    std::vector<std::string> lines;
    for (const Record& record : records) {
        // Tells the record types apart by size: the tags make a version-7 record of either kind
        // larger than the plain record track, while a plain playback record is not. A wrong choice
        // would not compile, since describe() has no version-7 overload and describeV7() needs a
        // base member.
        if constexpr (sizeof(Record) > sizeof(record_track_metadata)) {
            lines.push_back(describeV7(record));
        } else {
            lines.push_back(describe(record));
        }
    }
    return lines;
}

// The steps of one track, in the order in which they count for the status. The base steps
// are the source and the destination of a record track, the usage and the content type of a
// playback track.
enum class Step { base0, base1, channelMask, tags };

// What a step failing for track 0 leaves: the track from record 0, the record from track 0.
struct FailingStepCase {
    Step step;
    // The text that describe() gives for track 0, with the other track converted as usual.
    const char* fromHal;
    // The text that describeV7() gives for record 0.
    const char* toHal;
};

// Every track of the samples below takes every step, so that call i of a step's operation
// is the step of track i.
struct Sink : coreutils::testing::SinkKind {
    // Step is used as the index, so the array has to keep the order of the enumerators. The typed
    // tests name steps only and get the operation of their kind from here.
    static CommonOp fromHalOp(Step step) {
        const CommonOp ops[] = {CommonOp::audioSourceFromHal, CommonOp::deviceAddressFromHal,
                                CommonOp::audioChannelMaskFromHal, CommonOp::audioTagsFromHal};
        return ops[static_cast<int>(step)];
    }
    static CommonOp toHalOp(Step step) {
        const CommonOp ops[] = {CommonOp::audioSourceToHal, CommonOp::deviceAddressToHal,
                                CommonOp::audioChannelMaskToHal, CommonOp::audioTagsToHal};
        return ops[static_cast<int>(step)];
    }

    // The fields depend on i, so mixed-up tracks show: index 0 gives source 1, gain 0.5 and
    // "bus0", and index 4 gives source 5, gain 2.5 and "bus4". The bus device is set so that the
    // destination step is taken.
    static HalTrack halTrack(int i) {
        HalTrack record{};
        record.source = i + 1;
        record.gain = 0.5f * static_cast<float>(i + 1);
        record.destination_device = AUDIO_DEVICE_OUT_BUS;
        std::snprintf(record.destination_address, AUDIO_DEVICE_ADDRESS_SIZE, "bus%d", i);
        return record;
    }
    // One vendor tag and one plain tag, so that the filter has something to keep and something to
    // drop.
    static HalTrackV7 halTrackV7(int i) {
        return withMaskAndTags<HalTrackV7>(halTrack(i), AUDIO_CHANNEL_IN_STEREO, "VX_ACME_a;plain");
    }
    // The interface counterpart of halTrackV7(i), spelled as the fake spells names: a word, "#"
    // and the legacy number. Changing one of the two functions means changing the other, because
    // tests convert one and compare with the other.
    static Track track(int i) {
        Track track;
        track.source = "source#" + std::to_string(i + 1);
        track.gain = 0.5f * static_cast<float>(i + 1);
        DeviceAddress device;
        // The decimal value of AUDIO_DEVICE_OUT_BUS, which is bit 24.
        device.deviceType = "device#16777216";
        device.address.id = "bus" + std::to_string(i);
        track.destination.device(std::move(device));
        track.channelMask = "in-mask#12";
        track.tags = vesk_vec<vesk_string>{vesk_string("VX_ACME_a"), vesk_string("plain")};
        return track;
    }

    // In each text only the field of the failing step differs from the sample. A failed name
    // starts with "failed-" and a failed number is 32343. A failed destination is the exception on
    // the interface side: the track then has none at all.
    static constexpr FailingStepCase kFailingSteps[] = {
            {Step::base0,
             "failed-source#1 gain=0.5 destination=device#16777216/bus0 mask=in-mask#12 tags=[VX_ACME_a;plain]",
             "source=32343 gain=0.5 device=16777216 address=bus0 mask=12 tags=VX_ACME_a;plain"},
            {Step::base1, "source#1 gain=0.5 destination=none mask=in-mask#12 tags=[VX_ACME_a;plain]",
             "source=1 gain=0.5 device=32343 address=failed mask=12 tags=VX_ACME_a;plain"},
            {Step::channelMask,
             "source#1 gain=0.5 destination=device#16777216/bus0 mask=failed-in-mask#12 tags=[VX_ACME_a;plain]",
             "source=1 gain=0.5 device=16777216 address=bus0 mask=32343 tags=VX_ACME_a;plain"},
            {Step::tags, "source#1 gain=0.5 destination=device#16777216/bus0 mask=in-mask#12 tags=[failed-tags]",
             "source=1 gain=0.5 device=16777216 address=bus0 mask=12 tags=failed-tags"},
    };
};

struct Source : coreutils::testing::SourceKind {
    // The same four steps as for Sink, with usage and content type in the two base places.
    static CommonOp fromHalOp(Step step) {
        const CommonOp ops[] = {CommonOp::audioUsageFromHal, CommonOp::audioContentTypeFromHal,
                                CommonOp::audioChannelMaskFromHal, CommonOp::audioTagsFromHal};
        return ops[static_cast<int>(step)];
    }
    static CommonOp toHalOp(Step step) {
        const CommonOp ops[] = {CommonOp::audioUsageToHal, CommonOp::audioContentTypeToHal,
                                CommonOp::audioChannelMaskToHal, CommonOp::audioTagsToHal};
        return ops[static_cast<int>(step)];
    }

    // Usage and content type differ by one, so an implementation that swapped them would be
    // noticed: index 0 gives 1 and 2.
    static HalTrack halTrack(int i) { return HalTrack{i + 1, i + 2, 0.25f * static_cast<float>(i + 1)}; }
    // Output stereo is mask 3 where the input mask of Sink is 12, which shows whether the right
    // direction was used.
    static HalTrackV7 halTrackV7(int i) {
        return withMaskAndTags<HalTrackV7>(halTrack(i), AUDIO_CHANNEL_OUT_STEREO, "VX_ACME_a;plain");
    }
    // The counterpart of halTrackV7(i) in the spelling of the fake, to be kept in step with it.
    static Track track(int i) {
        Track track;
        track.usage = "usage#" + std::to_string(i + 1);
        track.contentType = "content#" + std::to_string(i + 2);
        track.gain = 0.25f * static_cast<float>(i + 1);
        track.channelMask = "out-mask#3";
        track.tags = vesk_vec<vesk_string>{vesk_string("VX_ACME_a"), vesk_string("plain")};
        return track;
    }

    // As for Sink, one field differs in each text. Both base steps write plain names here, so each
    // failure leaves a "failed-" name and not an absent field.
    static constexpr FailingStepCase kFailingSteps[] = {
            {Step::base0, "failed-usage#1 content#2 gain=0.25 mask=out-mask#3 tags=[VX_ACME_a;plain]",
             "usage=32343 content=2 gain=0.25 mask=3 tags=VX_ACME_a;plain"},
            {Step::base1, "usage#1 failed-content#2 gain=0.25 mask=out-mask#3 tags=[VX_ACME_a;plain]",
             "usage=1 content=32343 gain=0.25 mask=3 tags=VX_ACME_a;plain"},
            {Step::channelMask, "usage#1 content#2 gain=0.25 mask=failed-out-mask#3 tags=[VX_ACME_a;plain]",
             "usage=1 content=2 gain=0.25 mask=32343 tags=VX_ACME_a;plain"},
            {Step::tags, "usage#1 content#2 gain=0.25 mask=out-mask#3 tags=[failed-tags]",
             "usage=1 content=2 gain=0.25 mask=3 tags=failed-tags"},
    };
};

// Samples 0 to n - 1 in order; n of 0 gives an empty list.
template <typename Kind>
std::vector<typename Kind::HalTrack> halTracks(int n) {
    std::vector<typename Kind::HalTrack> records;
    for (int i = 0; i < n; ++i) records.push_back(Kind::halTrack(i));
    return records;
}

template <typename Kind>
std::vector<typename Kind::HalTrackV7> halTracksV7(int n) {
    std::vector<typename Kind::HalTrackV7> records;
    for (int i = 0; i < n; ++i) records.push_back(Kind::halTrackV7(i));
    return records;
}

// Collects the tracks in a growing vector first and assigns them to the interface list in one go.
template <typename Kind>
typename Kind::Metadata metadata(int n) {
    std::vector<typename Kind::Track> tracks;
    for (int i = 0; i < n; ++i) tracks.push_back(Kind::track(i));
    typename Kind::Metadata result;
    result.tracks = tracks;
    return result;
}

// One scripted failure: this step, for this track, returns this status.
struct Failure {
    Step step;
    // Doubles as the number of the call to fail, counted from 0 for each operation. That holds
    // because every sample track takes every step once.
    size_t track;
    status_t status;
};

// One rule about which of several failures ends up as the status of the whole conversion.
struct OrderCase {
    const char* name;
    // The order of the entries has no effect; what counts is the order in which the conversion
    // reaches the steps.
    std::vector<Failure> failures;
    status_t expected;
};

// Two tracks. Base steps only, so these hold for the base and the version-7 operations.
const OrderCase kBaseOrder[] = {
        {"no failure", {}, 0},
        {"second base step of a track outranks its first",
         {{Step::base0, 0, kFirstStatus}, {Step::base1, 0, kSecondStatus}},
         kSecondStatus},
        {"a later track outranks an earlier one",
         {{Step::base1, 0, kFirstStatus}, {Step::base0, 1, kSecondStatus}},
         kSecondStatus},
        {"a lone failure comes through", {{Step::base1, 1, kFirstStatus}}, kFirstStatus},
        {"the common library's -EINVAL comes through unlogged", {{Step::base0, 1, -EINVAL}}, -EINVAL},
};

// Two tracks; the version-7 pass over all tracks follows the base pass over all tracks.
const OrderCase kV7Order[] = {
        {"the version-7 pass outranks the base pass",
         {{Step::base0, 1, kFirstStatus}, {Step::channelMask, 0, kSecondStatus}},
         kSecondStatus},
        {"tags outrank the channel mask of the same track",
         {{Step::channelMask, 0, kFirstStatus}, {Step::tags, 0, kSecondStatus}},
         kSecondStatus},
        {"a later track's channel mask outranks an earlier track's tags",
         {{Step::tags, 0, kFirstStatus}, {Step::channelMask, 1, kSecondStatus}},
         kSecondStatus},
        {"a lone tag failure comes through", {{Step::tags, 1, kFirstStatus}}, kFirstStatus},
        {"the common library's -EINVAL for a channel mask comes through unlogged",
         {{Step::channelMask, 1, -EINVAL}},
         -EINVAL},
};

// Holds the fakes and the log for one test and is instantiated once for each kind of track.
template <typename Kind>
class TrackMetadataTest : public ::testing::Test {
  protected:
    // Runs while log_ is still alive. It extends each typed test with the rule that failures of
    // the common library are passed on without a log line.
    void TearDown() override { EXPECT_TRUE(log_.lines().empty()); }

    // Restarts the fakes and scripts `failures` for the operations of one direction.
    template <typename OpOf>
    void script(const std::vector<Failure>& failures, OpOf opOf) {
        // Has to come first: it drops earlier scripts and recorded calls, so that call 0 is again
        // the call for track 0.
        FakeScope::resetAll();
        for (const Failure& failure : failures)
            FakeCommonLib::failCall(opOf(failure.step), failure.track, failure.status);
    }
    // The direction matters because both directions have their own operations for a step; a
    // failure scripted for the wrong one would not be met.
    void scriptFromHal(const std::vector<Failure>& failures) { script(failures, Kind::fromHalOp); }
    void scriptToHal(const std::vector<Failure>& failures) { script(failures, Kind::toHalOp); }

    // Members are built in this order and destroyed in reverse, so the fakes are in place before
    // the log is captured and outlast it.
    FakeScope fakes_;
    LogCapture log_;
};

using Kinds = ::testing::Types<Sink, Source>;
// Each test below runs twice, once with Sink and once with Source as TypeParam.
TYPED_TEST_SUITE(TrackMetadataTest, Kinds, coreutils::testing::TrackKindNames);

// The last failure met wins, not the first. Say base1 fails for track 0 and base0 for track 1: the
// steps run base0, base1 for track 0 and then for track 1, so the second failure is met later and
// its status is returned. Failing records still give a track each.
TYPED_TEST(TrackMetadataTest, FromHalStatusIsTheLastFailureAndEveryRecordGivesATrack) {
    using Kind = TypeParam;
    for (const OrderCase& c : kBaseOrder) {
        SCOPED_TRACE(c.name);
        typename Kind::Metadata out;
        this->scriptFromHal(c.failures);
        EXPECT_EQ(Kind::fromHal(halTracks<Kind>(2), &out), c.expected);
        EXPECT_EQ(out.tracks.size(), 2u);
        // Scripted again, because the base conversion has used up the first calls; without this
        // the failures would not fall on the same tracks.
        this->scriptFromHal(c.failures);
        EXPECT_EQ(Kind::fromHalV7(halTracksV7<Kind>(2), false, &out), c.expected);
        EXPECT_EQ(out.tracks.size(), 2u);
    }
    // These cases name mask and tag steps, which the base operation does not take, so only version
    // 7 runs. If tags fail for track 0 and the mask for track 1, the order mask, tags, mask, tags
    // makes the later mask failure the result.
    for (const OrderCase& c : kV7Order) {
        SCOPED_TRACE(c.name);
        typename Kind::Metadata out;
        this->scriptFromHal(c.failures);
        EXPECT_EQ(Kind::fromHalV7(halTracksV7<Kind>(2), false, &out), c.expected);
        EXPECT_EQ(out.tracks.size(), 2u);
    }
}

// A null vector asks for the status alone. It must be the same status, reached through the same
// calls in the same order, as when records are wanted.
TYPED_TEST(TrackMetadataTest, ToHalStatusIsTheLastFailureWithOrWithoutAVector) {
    using Kind = TypeParam;
    const typename Kind::Metadata in = metadata<Kind>(2);
    // Runs one case twice, with a vector and without. Only the vector of the chosen version is
    // filled; the other stays empty.
    auto check = [&](const OrderCase& c, bool v7) {
        this->scriptToHal(c.failures);
        std::vector<typename Kind::HalTrack> records;
        std::vector<typename Kind::HalTrackV7> recordsV7;
        EXPECT_EQ(v7 ? Kind::toHalV7(in, false, &recordsV7) : Kind::toHal(in, &records), c.expected);
        EXPECT_EQ(v7 ? recordsV7.size() : records.size(), 2u);
        // A copy is needed, since the next scripting clears the recorded calls.
        const std::vector<CommonCall> callsWithVector = FakeCommonLib::calls();

        this->scriptToHal(c.failures);
        EXPECT_EQ(v7 ? Kind::toHalV7(in, false, nullptr) : Kind::toHal(in, nullptr), c.expected);
        EXPECT_EQ(FakeCommonLib::calls(), callsWithVector);
    };
    for (const OrderCase& c : kBaseOrder) {
        SCOPED_TRACE(c.name);
        check(c, false);
        check(c, true);
    }
    for (const OrderCase& c : kV7Order) {
        SCOPED_TRACE(c.name);
        check(c, true);
    }
}

// Pins the order that the status rules rest on: the base pass over all tracks comes first, then
// mask and tags track by track. Converting each track completely before the next would let a base
// failure of track 1 hide a mask failure of track 0.
TYPED_TEST(TrackMetadataTest, VersionSevenConvertsAllBaseFieldsBeforeAnyMaskOrTags) {
    using Kind = TypeParam;
    typename Kind::Metadata out;
    ASSERT_EQ(Kind::fromHalV7(halTracksV7<Kind>(2), false, &out), 0);
    std::vector<CommonOp> ops;
    for (const CommonCall& call : FakeCommonLib::calls()) ops.push_back(call.op);
    // The tags field is split into single tags before the tags operation sees it. No filter call
    // appears, because the flag for vendor tags is false.
    const std::vector<CommonOp> expected = {Kind::fromHalOp(Step::base0),       Kind::fromHalOp(Step::base1),
                                            Kind::fromHalOp(Step::base0),       Kind::fromHalOp(Step::base1),
                                            Kind::fromHalOp(Step::channelMask), CommonOp::splitAudioTags,
                                            Kind::fromHalOp(Step::tags),        Kind::fromHalOp(Step::channelMask),
                                            CommonOp::splitAudioTags,           Kind::fromHalOp(Step::tags)};
    EXPECT_EQ(ops, expected);

    FakeScope::resetAll();
    std::vector<typename Kind::HalTrackV7> records;
    ASSERT_EQ(Kind::toHalV7(metadata<Kind>(2), false, &records), 0);
    ops.clear();
    for (const CommonCall& call : FakeCommonLib::calls()) ops.push_back(call.op);
    // In this direction there is nothing to split, so each track has just mask and tags in the
    // second pass.
    const std::vector<CommonOp> expectedToHal = {Kind::toHalOp(Step::base0),       Kind::toHalOp(Step::base1),
                                                 Kind::toHalOp(Step::base0),       Kind::toHalOp(Step::base1),
                                                 Kind::toHalOp(Step::channelMask), Kind::toHalOp(Step::tags),
                                                 Kind::toHalOp(Step::channelMask), Kind::toHalOp(Step::tags)};
    EXPECT_EQ(ops, expectedToHal);
}

// Converting into a list that already holds tracks must give the same as converting into a new
// one, in its length and in the fields of steps that failed.
TYPED_TEST(TrackMetadataTest, FromHalReplacesTheWholeListAlsoWhenAStepFails) {
    using Kind = TypeParam;
    // Fresh conversions of the two records, for comparison.
    typename Kind::Metadata fresh;
    this->scriptFromHal({{Step::base1, 0, kFirstStatus}, {Step::tags, 1, kSecondStatus}});
    ASSERT_EQ(Kind::fromHalV7(halTracksV7<Kind>(2), false, &fresh), kSecondStatus);
    // The base operation leaves mask and tags at their defaults, so it needs a comparison list of
    // its own.
    typename Kind::Metadata freshBase;
    this->scriptFromHal({{Step::base1, 0, kFirstStatus}});
    ASSERT_EQ(Kind::fromHal(halTracks<Kind>(2), &freshBase), kFirstStatus);

    // Five earlier tracks that hold something in every field.
    const typename Kind::Metadata earlier = metadata<Kind>(5);
    // Five filled tracks against two new ones: a list that was only appended to or overwritten in
    // place would have the wrong length, and an old value left in a failing field would show in
    // the text.
    typename Kind::Metadata out = earlier;
    // The same script as for the fresh conversion; otherwise the two results could not be
    // compared.
    this->scriptFromHal({{Step::base1, 0, kFirstStatus}, {Step::tags, 1, kSecondStatus}});
    EXPECT_EQ(Kind::fromHalV7(halTracksV7<Kind>(2), false, &out), kSecondStatus);
    EXPECT_EQ(describeAll(out.tracks), describeAll(fresh.tracks));

    out = earlier;
    this->scriptFromHal({{Step::base1, 0, kFirstStatus}});
    EXPECT_EQ(Kind::fromHal(halTracks<Kind>(2), &out), kFirstStatus);
    EXPECT_EQ(describeAll(out.tracks), describeAll(freshBase.tracks));

    // No records is a success that empties the list without one call to the common library.
    for (bool v7 : {false, true}) {
        SCOPED_TRACE(v7 ? "version 7" : "base");
        out = earlier;
        FakeScope::resetAll();
        EXPECT_EQ(v7 ? Kind::fromHalV7({}, true, &out) : Kind::fromHal({}, &out), 0);
        EXPECT_EQ(out.tracks.size(), 0u);
        EXPECT_TRUE(FakeCommonLib::calls().empty());
    }
}

// The opposite of the other direction: records that the vector holds stay in front and the new
// ones follow them.
TYPED_TEST(TrackMetadataTest, ToHalAppendsAfterTheRecordsAlreadyHeld) {
    using Kind = TypeParam;
    const typename Kind::Metadata in = metadata<Kind>(3);
    std::vector<typename Kind::HalTrack> fresh;
    ASSERT_EQ(Kind::toHal(in, &fresh), 0);
    std::vector<typename Kind::HalTrackV7> freshV7;
    ASSERT_EQ(Kind::toHalV7(in, false, &freshV7), 0);

    // Fewer and more held records than the three that are added, so the result must not depend on
    // how the two numbers compare. With 2 held the vector ends with 5.
    for (size_t k : {1u, 2u, 4u}) {
        SCOPED_TRACE(k);
        // Sample 7 is not among the converted samples 0 to 2, so a held record that was
        // overwritten would be seen.
        std::vector<typename Kind::HalTrack> records(k, Kind::halTrack(7));
        std::vector<typename Kind::HalTrackV7> recordsV7(k, Kind::halTrackV7(7));
        std::vector<std::string> expected(k, describe(Kind::halTrack(7)));
        std::vector<std::string> expectedV7(k, describeV7(Kind::halTrackV7(7)));
        for (const auto& record : fresh) expected.push_back(describe(record));
        for (const auto& record : freshV7) expectedV7.push_back(describeV7(record));

        EXPECT_EQ(Kind::toHal(in, &records), 0);
        EXPECT_EQ(describeAll(records), expected);
        EXPECT_EQ(Kind::toHalV7(in, false, &recordsV7), 0);
        EXPECT_EQ(describeAll(recordsV7), expectedV7);
    }

    // Clears the calls of the loop, so that the check below covers the empty conversions alone. No
    // tracks means no new records and no calls.
    FakeScope::resetAll();
    std::vector<typename Kind::HalTrack> records(2, Kind::halTrack(7));
    std::vector<typename Kind::HalTrackV7> recordsV7(2, Kind::halTrackV7(7));
    EXPECT_EQ(Kind::toHal(typename Kind::Metadata{}, &records), 0);
    EXPECT_EQ(Kind::toHalV7(typename Kind::Metadata{}, true, &recordsV7), 0);
    EXPECT_EQ(describeAll(records), std::vector<std::string>(2, describe(Kind::halTrack(7))));
    EXPECT_EQ(describeAll(recordsV7), std::vector<std::string>(2, describeV7(Kind::halTrackV7(7))));
    EXPECT_TRUE(FakeCommonLib::calls().empty());
}

// Code that handles both versions can then use the base part of a version-7 record wherever it
// would use a base record.
TYPED_TEST(TrackMetadataTest, VersionSevenBaseIsByteForByteTheBaseRecord) {
    using Kind = TypeParam;
    const typename Kind::Metadata in = metadata<Kind>(3);
    // With failures too: the base records then hold what the failing calls left.
    for (const std::vector<Failure>& failures :
         {std::vector<Failure>{},
          std::vector<Failure>{{Step::base0, 1, kFirstStatus}, {Step::base1, 2, kSecondStatus}}}) {
        SCOPED_TRACE(failures.size());
        // Both conversions start from the same script, and call numbers start again at 0, so the
        // same tracks fail in each.
        this->scriptToHal(failures);
        // Only the records are compared here; the statuses are the other tests' business.
        std::vector<typename Kind::HalTrack> records;
        static_cast<void>(Kind::toHal(in, &records));
        this->scriptToHal(failures);
        std::vector<typename Kind::HalTrackV7> recordsV7;
        static_cast<void>(Kind::toHalV7(in, false, &recordsV7));
        // Fatal, because the loop uses one index for both vectors.
        ASSERT_EQ(recordsV7.size(), records.size());
        for (size_t i = 0; i < records.size(); ++i) {
            // Compares the raw bytes and not the text, so bytes behind the end of an address count
            // as well.
            EXPECT_EQ(std::memcmp(&recordsV7[i].base, &records[i], sizeof(records[i])), 0) << i;
        }
    }
}

// Follows the tags in both directions, with the filter off and on. The filter has to be consulted
// only when it is asked for.
TYPED_TEST(TrackMetadataTest, VendorTagsOnlyKeepsWhatTheFilterKeeps) {
    using Kind = TypeParam;
    for (bool vendorTagsOnly : {false, true}) {
        SCOPED_TRACE(vendorTagsOnly);
        FakeScope::resetAll();
        typename Kind::Metadata out;
        auto records = halTracksV7<Kind>(1);
        // Two separators in a row make an empty piece. It is dropped with either setting, so five
        // pieces give four tags without the filter and two with it.
        std::strcpy(records[0].tags, "plain;VX_ACME_a;;VX_ACME_b;other");
        ASSERT_EQ(Kind::fromHalV7(records, vendorTagsOnly, &out), 0);
        const char* kept = vendorTagsOnly ? "VX_ACME_a;VX_ACME_b" : "plain;VX_ACME_a;VX_ACME_b;other";
        // The fake records the tags as it received them, which shows that the filter runs before
        // the conversion and not on its result.
        EXPECT_EQ(FakeCommonLib::calls(CommonOp::audioTagsFromHal),
                  (std::vector<CommonCall>{{CommonOp::audioTagsFromHal, kept}}));
        EXPECT_EQ(describeTags(out.tracks[0].tags), std::string("[") + kept + "]");
        EXPECT_EQ(FakeCommonLib::calls(CommonOp::filterOutNonVendorTags).size(), vendorTagsOnly ? 1u : 0u);

        FakeScope::resetAll();
        std::vector<typename Kind::HalTrackV7> back;
        // The list is already filtered here, so the way back leaves the text unchanged but still
        // has to make its own filter call.
        ASSERT_EQ(Kind::toHalV7(out, vendorTagsOnly, &back), 0);
        ASSERT_EQ(back.size(), 1u);
        EXPECT_STREQ(back[0].tags, kept);
        EXPECT_EQ(FakeCommonLib::calls(CommonOp::filterOutNonVendorTags).size(), vendorTagsOnly ? 1u : 0u);

        FakeScope::resetAll();
        // A mixed list, converted without a vector: the tags are filtered and converted even
        // though no record will hold them.
        out.tracks[0].tags = vesk_vec<vesk_string>{vesk_string("plain"), vesk_string("VX_ACME_c")};
        ASSERT_EQ(Kind::toHalV7(out, vendorTagsOnly, nullptr), 0);
        EXPECT_EQ(FakeCommonLib::calls(CommonOp::audioTagsToHal),
                  (std::vector<CommonCall>{
                          {CommonOp::audioTagsToHal, vendorTagsOnly ? "VX_ACME_c" : "plain;VX_ACME_c"}}));
    }
}

TYPED_TEST(TrackMetadataTest, TagsFieldWithoutTerminatorIsHandedOnAsTheFieldOnly) {
    using Kind = TypeParam;
    // Exactly one record in an exactly sized heap block: tags is its last field, so a read
    // past it leaves the block.
    std::vector<typename Kind::HalTrackV7> records;
    records.reserve(1);
    records.push_back(Kind::halTrackV7(0));
    // Overwrites every byte, terminator included, so the length of the field is the only thing
    // that can end the read.
    std::memset(records[0].tags, 'x', AUDIO_TAGS_SIZE);
    typename Kind::Metadata out;
    EXPECT_EQ(Kind::fromHalV7(records, false, &out), 0);
    // The split gets exactly AUDIO_TAGS_SIZE characters: the last one is not cut off and nothing
    // from behind the field is added.
    EXPECT_EQ(FakeCommonLib::calls(CommonOp::splitAudioTags),
              (std::vector<CommonCall>{{CommonOp::splitAudioTags, std::string(AUDIO_TAGS_SIZE, 'x')}}));
}

// A failing step leaves its field as the common library left it and converts the rest.
TYPED_TEST(TrackMetadataTest, FailingStepKeepsItsTrackAndTheRest) {
    using Kind = TypeParam;
    // The expected texts contain the number as a literal, so a change of the fake's mark stops the
    // build here instead of failing each text comparison.
    static_assert(kFailureMark == 32343, "the marker the expectations spell out");
    for (const FailingStepCase& c : Kind::kFailingSteps) {
        SCOPED_TRACE(static_cast<int>(c.step));
        // Takes back the failure of the previous case and starts the call numbers again.
        FakeScope::resetAll();
        FakeCommonLib::failCall(Kind::fromHalOp(c.step), 0, kFirstStatus);
        typename Kind::Metadata out;
        EXPECT_EQ(Kind::fromHalV7(halTracksV7<Kind>(2), false, &out), kFirstStatus);
        ASSERT_EQ(out.tracks.size(), 2u);
        EXPECT_EQ(describe(out.tracks[0]), c.fromHal);
        // Track 1 has to equal the plain sample, so the failure for track 0 neither ends the
        // conversion nor leaves a trace in the next track.
        EXPECT_EQ(describe(out.tracks[1]), describe(Kind::track(1)));

        // No reset is needed in between: the operations of this direction have not been called
        // yet, so call 0 is still the one for track 0.
        FakeCommonLib::failCall(Kind::toHalOp(c.step), 0, kFirstStatus);
        std::vector<typename Kind::HalTrackV7> back;
        EXPECT_EQ(Kind::toHalV7(metadata<Kind>(2), false, &back), kFirstStatus);
        ASSERT_EQ(back.size(), 2u);
        EXPECT_EQ(describeV7(back[0]), c.toHal);
        EXPECT_EQ(describeV7(back[1]), describeV7(Kind::halTrackV7(1)));
    }
}

// Covers what only record tracks have, a destination that may be absent, and the exact calls that
// follow from it.
TEST(SinkMetadataTest, ConvertsSourceGainAndDestinationBothWays) {
    FakeScope fakes;
    std::vector<record_track_metadata> records = {Sink::halTrack(0), Sink::halTrack(4)};
    // The address text stays in the record while the device says none, so it is the device that
    // decides whether there is a destination.
    records[1].destination_device = AUDIO_DEVICE_NONE;
    SinkMetadata out;
    {
        // Without a device, the address is never read.
        const coreutils::testing::Poisoned unread(records[1].destination_address, AUDIO_DEVICE_ADDRESS_SIZE);
        // Converts while the address is poisoned. The poison ends with this block, before the
        // record is used or destroyed.
        ASSERT_EQ(CoreUtils::sinkMetadataFromHal(records, &out), 0);
    }
    // A base record has no mask or tags, so both tracks show the default mask and an empty tag
    // list.
    EXPECT_EQ(describeAll(out.tracks),
              (std::vector<std::string>{"source#1 gain=0.5 destination=device#16777216/bus0 mask=fake-mask#0 tags=[]",
                                        "source#5 gain=2.5 destination=none mask=fake-mask#0 tags=[]"}));
    // Three calls and not four, since the second record has no address to convert. No mask or tags
    // call is made by a base conversion either.
    EXPECT_EQ(FakeCommonLib::calls(), (std::vector<CommonCall>{{CommonOp::audioSourceFromHal, "1"},
                                                               {CommonOp::deviceAddressFromHal, "16777216,bus0"},
                                                               {CommonOp::audioSourceFromHal, "5"}}));

    FakeScope::resetAll();
    std::vector<record_track_metadata> back;
    // Converts the tracks just made, whose default mask and empty tags have no place in a base
    // record and are ignored.
    ASSERT_EQ(CoreUtils::sinkMetadataToHal(out, &back), 0);
    EXPECT_EQ(describeAll(back), (std::vector<std::string>{"source=1 gain=0.5 device=16777216 address=bus0",
                                                           "source=5 gain=2.5 device=0 address="}));
    // The text alone would show only that the first byte is zero; this checks the whole field.
    EXPECT_EQ(std::vector<char>(back[1].destination_address, back[1].destination_address + AUDIO_DEVICE_ADDRESS_SIZE),
              std::vector<char>(AUDIO_DEVICE_ADDRESS_SIZE, '\0'));
    EXPECT_EQ(FakeCommonLib::calls(), (std::vector<CommonCall>{{CommonOp::audioSourceToHal, "source#1"},
                                                               {CommonOp::deviceAddressToHal, "device#16777216,bus0"},
                                                               {CommonOp::audioSourceToHal, "source#5"}}));

    FakeScope::resetAll();
    std::vector<record_track_metadata_v7> recordsV7 = {Sink::halTrackV7(0)};
    ASSERT_EQ(CoreUtils::sinkMetadataFromHalV7(recordsV7, false, &out), 0);
    EXPECT_EQ(describeAll(out.tracks),
              (std::vector<std::string>{
                      "source#1 gain=0.5 destination=device#16777216/bus0 mask=in-mask#12 tags=[VX_ACME_a;plain]"}));
    // The recorded argument ends in the direction: for record tracks the mask is converted as an
    // input mask.
    EXPECT_EQ(FakeCommonLib::calls(CommonOp::audioChannelMaskFromHal),
              (std::vector<CommonCall>{{CommonOp::audioChannelMaskFromHal, "12,in"}}));
}

// The playback counterpart: there is no optional part, so usage, content type and gain are
// converted for each record.
TEST(SourceMetadataTest, ConvertsUsageContentTypeAndGainBothWays) {
    FakeScope fakes;
    SourceMetadata out;
    // Samples 0 and 2 are not neighbours, so a result made from the position in the list instead
    // of the record would differ.
    ASSERT_EQ(CoreUtils::sourceMetadataFromHal({Source::halTrack(0), Source::halTrack(2)}, &out), 0);
    EXPECT_EQ(describeAll(out.tracks),
              (std::vector<std::string>{"usage#1 content#2 gain=0.25 mask=fake-mask#0 tags=[]",
                                        "usage#3 content#4 gain=0.75 mask=fake-mask#0 tags=[]"}));

    std::vector<playback_track_metadata> back;
    ASSERT_EQ(CoreUtils::sourceMetadataToHal(out, &back), 0);
    EXPECT_EQ(describeAll(back),
              (std::vector<std::string>{"usage=1 content=2 gain=0.25", "usage=3 content=4 gain=0.75"}));

    // The conversions above were not checked by their calls; the reset leaves only the mask call
    // of the next one to be compared.
    FakeScope::resetAll();
    ASSERT_EQ(CoreUtils::sourceMetadataFromHalV7({Source::halTrackV7(0)}, false, &out), 0);
    EXPECT_EQ(describeAll(out.tracks),
              (std::vector<std::string>{"usage#1 content#2 gain=0.25 mask=out-mask#3 tags=[VX_ACME_a;plain]"}));
    // The same operation as for record tracks, but with the output direction, which makes 3 an
    // output mask.
    EXPECT_EQ(FakeCommonLib::calls(CommonOp::audioChannelMaskFromHal),
              (std::vector<CommonCall>{{CommonOp::audioChannelMaskFromHal, "3,out"}}));
}

}  // namespace
}  // namespace velmora::hardware::audio::V7_0::implementation
