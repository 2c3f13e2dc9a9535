// What tells record tracks (sink) from playback tracks (source) wherever a test, benchmark
// or fuzz target is written once for both: the record types and the four operations.
#ifndef COREUTILS_TESTS_TRACK_KINDS_H
#define COREUTILS_TESTS_TRACK_KINDS_H

#include <string>

#include "CoreUtils.h"

namespace coreutils::testing {

using velmora::hardware::audio::V7_0::implementation::CoreUtils;

struct SinkKind {
    using HalTrack = record_track_metadata;
    using HalTrackV7 = record_track_metadata_v7;
    using Track = velmora::hardware::audio::V7_0::implementation::RecordTrackMetadata;
    using Metadata = velmora::hardware::audio::V7_0::implementation::SinkMetadata;
    static constexpr bool kIsInput = true;
    static constexpr const char* kName = "Sink";

    static constexpr auto fromHal = &CoreUtils::sinkMetadataFromHal;
    static constexpr auto fromHalV7 = &CoreUtils::sinkMetadataFromHalV7;
    static constexpr auto toHal = &CoreUtils::sinkMetadataToHal;
    static constexpr auto toHalV7 = &CoreUtils::sinkMetadataToHalV7;
};

struct SourceKind {
    using HalTrack = playback_track_metadata;
    using HalTrackV7 = playback_track_metadata_v7;
    using Track = velmora::hardware::audio::V7_0::implementation::PlaybackTrackMetadata;
    using Metadata = velmora::hardware::audio::V7_0::implementation::SourceMetadata;
    static constexpr bool kIsInput = false;
    static constexpr const char* kName = "Source";

    static constexpr auto fromHal = &CoreUtils::sourceMetadataFromHal;
    static constexpr auto fromHalV7 = &CoreUtils::sourceMetadataFromHalV7;
    static constexpr auto toHal = &CoreUtils::sourceMetadataToHal;
    static constexpr auto toHalV7 = &CoreUtils::sourceMetadataToHalV7;
};

// Names the instances of a typed test over the kinds (or over types derived from them).
struct TrackKindNames {
    template <typename Kind>
    static std::string GetName(int) {
        return Kind::kName;
    }
};

}  // namespace coreutils::testing

#endif  // COREUTILS_TESTS_TRACK_KINDS_H
