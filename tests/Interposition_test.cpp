// This program defines the four base track-metadata operations itself, interposing the
// library's: each counts its calls and forwards to the library's definition, the next one
// in lookup order. The version-7 operations must call the base operations through their
// exported symbols, so they reach these definitions.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "CoreUtils.h"

namespace {

struct Interposed {
    int calls = 0;
    status_t injected = 0;  // replaces a forwarded status of 0 when set
};

Interposed gSinkFromHal;
Interposed gSinkToHal;
Interposed gSourceFromHal;
Interposed gSourceToHal;

// The library's definition of the symbol that `self` (this program's definition) has.
template <typename Function>
Function* nextDefinition(Function* self) {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(self), &info) == 0 || info.dli_sname == nullptr) return nullptr;
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, info.dli_sname));
}

template <typename Function, typename... Args>
status_t countAndForward(Interposed* interposed, Function* self, Args&&... args) {
    ++interposed->calls;
    Function* const next = nextDefinition(self);
    if (next == nullptr) return -ENOSYS;
    const status_t status = next(std::forward<Args>(args)...);
    return status == 0 ? interposed->injected : status;
}

}  // namespace

namespace velmora::hardware::audio::V7_0::implementation {

status_t CoreUtils::sinkMetadataFromHal(const std::vector<record_track_metadata>& halTracks,
                                        SinkMetadata* sinkMetadata) {
    return countAndForward(&gSinkFromHal, &CoreUtils::sinkMetadataFromHal, halTracks, sinkMetadata);
}

status_t CoreUtils::sinkMetadataToHal(const SinkMetadata& sinkMetadata, std::vector<record_track_metadata>* halTracks) {
    return countAndForward(&gSinkToHal, &CoreUtils::sinkMetadataToHal, sinkMetadata, halTracks);
}

status_t CoreUtils::sourceMetadataFromHal(const std::vector<playback_track_metadata>& halTracks,
                                          SourceMetadata* sourceMetadata) {
    return countAndForward(&gSourceFromHal, &CoreUtils::sourceMetadataFromHal, halTracks, sourceMetadata);
}

status_t CoreUtils::sourceMetadataToHal(const SourceMetadata& sourceMetadata,
                                        std::vector<playback_track_metadata>* halTracks) {
    return countAndForward(&gSourceToHal, &CoreUtils::sourceMetadataToHal, sourceMetadata, halTracks);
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

}  // namespace
}  // namespace velmora::hardware::audio::V7_0::implementation
