// This program defines the four base track-metadata operations itself, interposing the
// library's: each counts its calls and forwards to the library's definition, the next one
// in lookup order. The version-7 operations must call the base operations through their
// exported symbols, so they reach these definitions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CoreUtils.h"
#include "FailingFields.h"
#include "LogCapture.h"
#include "NextDefinition.h"

namespace {

struct Interposed {
    int calls = 0;
    status_t injected = 0;         // replaces a forwarded status of 0 when set
    std::optional<size_t> leaves;  // when set, the base operation leaves this many records
};

Interposed gSinkFromHal;
Interposed gSinkToHal;
Interposed gSourceFromHal;
Interposed gSourceToHal;

template <typename Function, typename... Args>
status_t countAndForward(Interposed* interposed, Function* self, Args&&... args) {
    ++interposed->calls;
    // Leaving no record at all: return early, as a failing base operation might.
    if (interposed->leaves == size_t{0}) return interposed->injected;
    // The library's definition of the symbol that `self` (this program's definition) has.
    Function* const next = coreutils::fakes::nextDefinition(self);
    if (next == nullptr) return -ENOSYS;
    const status_t status = next(std::forward<Args>(args)...);
    return status == 0 ? interposed->injected : status;
}

// A base operation that stops short of, or runs past, one record per input record.
template <typename List>
void leaveRecords(const Interposed& interposed, List* records) {
    if (records != nullptr && interposed.leaves.has_value()) records->resize(*interposed.leaves);
}

}  // namespace

namespace velmora::hardware::audio::V7_0::implementation {

status_t CoreUtils::sinkMetadataFromHal(const std::vector<record_track_metadata>& halTracks,
                                        SinkMetadata* sinkMetadata) noexcept {
    const status_t status = countAndForward(&gSinkFromHal, &CoreUtils::sinkMetadataFromHal, halTracks, sinkMetadata);
    leaveRecords(gSinkFromHal, &sinkMetadata->tracks);
    return status;
}

status_t CoreUtils::sinkMetadataToHal(const SinkMetadata& sinkMetadata,
                                      std::vector<record_track_metadata>* halTracks) noexcept {
    const status_t status = countAndForward(&gSinkToHal, &CoreUtils::sinkMetadataToHal, sinkMetadata, halTracks);
    leaveRecords(gSinkToHal, halTracks);
    return status;
}

status_t CoreUtils::sourceMetadataFromHal(const std::vector<playback_track_metadata>& halTracks,
                                          SourceMetadata* sourceMetadata) noexcept {
    const status_t status =
            countAndForward(&gSourceFromHal, &CoreUtils::sourceMetadataFromHal, halTracks, sourceMetadata);
    leaveRecords(gSourceFromHal, &sourceMetadata->tracks);
    return status;
}

status_t CoreUtils::sourceMetadataToHal(const SourceMetadata& sourceMetadata,
                                        std::vector<playback_track_metadata>* halTracks) noexcept {
    const status_t status = countAndForward(&gSourceToHal, &CoreUtils::sourceMetadataToHal, sourceMetadata, halTracks);
    leaveRecords(gSourceToHal, halTracks);
    return status;
}

namespace {

record_track_metadata_v7 recordTrack() {
    record_track_metadata_v7 record{};
    record.base.source = AUDIO_SOURCE_MIC;
    record.base.gain = 1.0f;
    record.channel_mask = AUDIO_CHANNEL_IN_MONO;
    std::strcpy(record.tags, "VX_ACME_denoise");
    return record;
}

playback_track_metadata_v7 playbackTrack() {
    playback_track_metadata_v7 record{};
    record.base = {AUDIO_USAGE_MEDIA, AUDIO_CONTENT_TYPE_MUSIC, 1.0f};
    record.channel_mask = AUDIO_CHANNEL_OUT_STEREO;
    std::strcpy(record.tags, "VX_ACME_loudness");
    return record;
}

constexpr status_t kInjected = -ENODATA;

class InterpositionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (Interposed* interposed : {&gSinkFromHal, &gSinkToHal, &gSourceFromHal, &gSourceToHal}) {
            *interposed = Interposed{};
        }
    }
};

// Each version-7 operation calls the interposed base operation once, and its status comes
// through; the conversion itself is still the library's.
TEST_F(InterpositionTest, VersionSevenOperationsCallTheInterposedBaseOperations) {
    const std::vector<record_track_metadata_v7> records(2, recordTrack());
    SinkMetadata sink;
    gSinkFromHal.injected = kInjected;
    EXPECT_EQ(CoreUtils::sinkMetadataFromHalV7(records, false, &sink), kInjected);
    EXPECT_EQ(gSinkFromHal.calls, 1);
    ASSERT_EQ(sink.tracks.size(), 2u);
    EXPECT_EQ(sink.tracks[1].source, "AUDIO_SOURCE_MIC");
    EXPECT_EQ(sink.tracks[1].channelMask, "AUDIO_CHANNEL_IN_MONO");

    std::vector<record_track_metadata_v7> sinkBack;
    gSinkToHal.injected = kInjected;
    EXPECT_EQ(CoreUtils::sinkMetadataToHalV7(sink, false, &sinkBack), kInjected);
    EXPECT_EQ(CoreUtils::sinkMetadataToHalV7(sink, false, nullptr), kInjected);
    EXPECT_EQ(gSinkToHal.calls, 2);
    ASSERT_EQ(sinkBack.size(), 2u);
    EXPECT_EQ(std::memcmp(&sinkBack[1], &records[1], sizeof(records[1])), 0);

    const std::vector<playback_track_metadata_v7> playback(3, playbackTrack());
    SourceMetadata source;
    gSourceFromHal.injected = kInjected;
    EXPECT_EQ(CoreUtils::sourceMetadataFromHalV7(playback, true, &source), kInjected);
    EXPECT_EQ(gSourceFromHal.calls, 1);
    ASSERT_EQ(source.tracks.size(), 3u);
    EXPECT_EQ(source.tracks[2].usage, "AUDIO_USAGE_MEDIA");

    std::vector<playback_track_metadata_v7> sourceBack;
    gSourceToHal.injected = kInjected;
    EXPECT_EQ(CoreUtils::sourceMetadataToHalV7(source, true, &sourceBack), kInjected);
    EXPECT_EQ(gSourceToHal.calls, 1);
    ASSERT_EQ(sourceBack.size(), 3u);
    EXPECT_EQ(std::memcmp(&sourceBack[2], &playback[2], sizeof(playback[2])), 0);
}

using coreutils::testing::errorLine;
using coreutils::testing::LogCapture;

constexpr size_t kTrackCount = 3;

// How many records the interposed base operation leaves for kTrackCount input records.
struct Leaves {
    const char* what;
    size_t records;
};
constexpr Leaves kLeaves[] = {{"none", 0}, {"fewer", kTrackCount - 1}, {"more", kTrackCount + 2}};

// A base operation that leaves the wrong number of records: the second pass touches only
// what it left, one line names the base operation, and -EINVAL outranks the injected status.
TEST_F(InterpositionTest, VersionSevenFromHalConvertsOnlyTheTracksTheBaseOperationLeft) {
    const std::vector<record_track_metadata_v7> records(kTrackCount, recordTrack());
    const std::vector<playback_track_metadata_v7> playback(kTrackCount, playbackTrack());
    for (const Leaves& leaves : kLeaves) {
        SCOPED_TRACE(leaves.what);
        const size_t converted = std::min(leaves.records, kTrackCount);
        const std::string tracksLine =
                " left " + std::to_string(leaves.records) + " tracks for " + std::to_string(kTrackCount) + " records";
        LogCapture log;

        gSinkFromHal = Interposed{0, kInjected, leaves.records};
        SinkMetadata sink;
        EXPECT_EQ(CoreUtils::sinkMetadataFromHalV7(records, false, &sink), -EINVAL);
        ASSERT_EQ(sink.tracks.size(), leaves.records);
        for (size_t i = 0; i < leaves.records; ++i) {
            EXPECT_EQ(sink.tracks[i].channelMask, i < converted ? "AUDIO_CHANNEL_IN_MONO" : "") << i;
            EXPECT_EQ(sink.tracks[i].tags.size(), i < converted ? 1u : 0u) << i;
        }

        gSourceFromHal = Interposed{0, kInjected, leaves.records};
        SourceMetadata source;
        EXPECT_EQ(CoreUtils::sourceMetadataFromHalV7(playback, false, &source), -EINVAL);
        ASSERT_EQ(source.tracks.size(), leaves.records);
        for (size_t i = 0; i < leaves.records; ++i) {
            EXPECT_EQ(source.tracks[i].channelMask, i < converted ? "AUDIO_CHANNEL_OUT_STEREO" : "") << i;
        }

        EXPECT_EQ(log.lines(), (std::vector{errorLine("VESK sinkMetadataFromHal" + tracksLine),
                                            errorLine("VESK sourceMetadataFromHal" + tracksLine)}));
    }
}

// One record per track, each `expected` but for a zero base past the `baseRecords` that the
// base operation left.
template <typename RecordV7>
void expectOneRecordPerTrack(const std::vector<RecordV7>& back, const RecordV7& expected, size_t baseRecords) {
    ASSERT_EQ(back.size(), kTrackCount);
    const decltype(RecordV7::base) zero{};
    for (size_t i = 0; i < kTrackCount; ++i) {
        const auto& base = i < baseRecords ? expected.base : zero;
        EXPECT_EQ(std::memcmp(&back[i].base, &base, sizeof(base)), 0) << i;
        EXPECT_EQ(back[i].channel_mask, expected.channel_mask) << i;
        EXPECT_STREQ(back[i].tags, expected.tags) << i;
    }
}

// The version-7 list still gets one record per track; a record the base operation did not
// leave has a zero base, and records it left past the tracks are not used.
TEST_F(InterpositionTest, VersionSevenToHalAppendsOneRecordPerTrackWhateverTheBaseOperationLeft) {
    SinkMetadata sink;
    ASSERT_EQ(CoreUtils::sinkMetadataFromHalV7(std::vector(kTrackCount, recordTrack()), false, &sink), 0);
    SourceMetadata source;
    ASSERT_EQ(CoreUtils::sourceMetadataFromHalV7(std::vector(kTrackCount, playbackTrack()), false, &source), 0);
    for (const Leaves& leaves : kLeaves) {
        SCOPED_TRACE(leaves.what);
        const std::string recordsLine =
                " left " + std::to_string(leaves.records) + " records for " + std::to_string(kTrackCount) + " tracks";
        LogCapture log;

        gSinkToHal = Interposed{0, kInjected, leaves.records};
        std::vector<record_track_metadata_v7> sinkBack;
        EXPECT_EQ(CoreUtils::sinkMetadataToHalV7(sink, false, &sinkBack), -EINVAL);
        expectOneRecordPerTrack(sinkBack, recordTrack(), leaves.records);

        gSourceToHal = Interposed{0, kInjected, leaves.records};
        std::vector<playback_track_metadata_v7> sourceBack;
        EXPECT_EQ(CoreUtils::sourceMetadataToHalV7(source, false, &sourceBack), -EINVAL);
        expectOneRecordPerTrack(sourceBack, playbackTrack(), leaves.records);

        EXPECT_EQ(log.lines(), (std::vector{errorLine("VESK sinkMetadataToHal" + recordsLine),
                                            errorLine("VESK sourceMetadataToHal" + recordsLine)}));
    }
}

// Every track's tags fail in the second pass with -EOVERFLOW: from an unterminated field, to
// a field too small for them. A count mismatch still outranks them; without one they give
// the result.
TEST_F(InterpositionTest, CountMismatchOutranksAFailureOfTheSecondPass) {
    record_track_metadata_v7 record = recordTrack();
    std::memset(record.tags, 'a', sizeof(record.tags));
    playback_track_metadata_v7 playback = playbackTrack();
    std::memset(playback.tags, 'a', sizeof(playback.tags));
    const std::vector<record_track_metadata_v7> records(kTrackCount, record);
    const std::vector<playback_track_metadata_v7> playbacks(kTrackCount, playback);
    const vesk_vec<vesk_string> tooManyTags = std::vector<vesk_string>{std::string(AUDIO_TAGS_SIZE, 'a')};
    SinkMetadata sink;
    ASSERT_EQ(CoreUtils::sinkMetadataFromHalV7(std::vector(kTrackCount, recordTrack()), false, &sink), 0);
    SourceMetadata source;
    ASSERT_EQ(CoreUtils::sourceMetadataFromHalV7(std::vector(kTrackCount, playbackTrack()), false, &source), 0);
    for (size_t i = 0; i < kTrackCount; ++i) {
        sink.tracks[i].tags = tooManyTags;
        source.tracks[i].tags = tooManyTags;
    }
    std::vector<Leaves> cases(std::begin(kLeaves), std::end(kLeaves));
    cases.push_back({"one per track", kTrackCount});
    for (const Leaves& leaves : cases) {
        SCOPED_TRACE(leaves.what);
        const status_t expected = leaves.records == kTrackCount ? -EOVERFLOW : -EINVAL;
        const LogCapture log;

        gSinkFromHal = Interposed{0, 0, leaves.records};
        SinkMetadata sinkBack;
        EXPECT_EQ(CoreUtils::sinkMetadataFromHalV7(records, false, &sinkBack), expected);
        gSourceFromHal = Interposed{0, 0, leaves.records};
        SourceMetadata sourceBack;
        EXPECT_EQ(CoreUtils::sourceMetadataFromHalV7(playbacks, false, &sourceBack), expected);

        gSinkToHal = Interposed{0, 0, leaves.records};
        std::vector<record_track_metadata_v7> sinkRecords;
        EXPECT_EQ(CoreUtils::sinkMetadataToHalV7(sink, false, &sinkRecords), expected);
        gSourceToHal = Interposed{0, 0, leaves.records};
        std::vector<playback_track_metadata_v7> sourceRecords;
        EXPECT_EQ(CoreUtils::sourceMetadataToHalV7(source, false, &sourceRecords), expected);
    }
}

// FailingFields takes the base status from the interposed base operation too: a base status
// its base steps do not give names the whole list with it; a count left wrong names the whole
// list last with -EINVAL and the count, and neither writes a log line.
TEST_F(InterpositionTest, FailingFieldsNameWhatTheInterposedBaseOperationDid) {
    const std::vector<record_track_metadata_v7> records(kTrackCount, recordTrack());
    SinkMetadata sink;
    ASSERT_EQ(CoreUtils::sinkMetadataFromHalV7(records, false, &sink), 0);
    struct Case {
        const char* what;
        Interposed base;
        const char* fromHalPath;
        const char* toHalPath;
        status_t status;
        const char* value;
    };
    const Case cases[] = {
            {"an injected status", Interposed{0, kInjected, std::nullopt}, "", "tracks", kInjected, ""},
            {"one record too few", Interposed{0, 0, kTrackCount - 1}, "", "tracks", -EINVAL, "2"},
            {"none at all, and a status", Interposed{0, kInjected, 0}, "", "tracks", -EINVAL, "0"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const LogCapture log;
        gSinkFromHal = test.base;
        vesk_vec<FailingField> fields;
        EXPECT_EQ(FailingFields::sinkMetadataFromHalV7(records, false, &fields), test.status);
        ASSERT_FALSE(fields.empty());
        EXPECT_EQ(std::string(fields[fields.size() - 1].path), test.fromHalPath);
        EXPECT_EQ(std::string(fields[fields.size() - 1].value), test.value);
        EXPECT_EQ(gSinkFromHal.calls, 1);

        gSinkToHal = test.base;
        EXPECT_EQ(FailingFields::sinkMetadataToHalV7(sink, false, &fields), test.status);
        ASSERT_FALSE(fields.empty());
        EXPECT_EQ(std::string(fields[fields.size() - 1].path), test.toHalPath);
        EXPECT_EQ(std::string(fields[fields.size() - 1].value), test.value);
        EXPECT_EQ(gSinkToHal.calls, 1);
        EXPECT_TRUE(log.lines().empty());
    }
}

}  // namespace
}  // namespace velmora::hardware::audio::V7_0::implementation
