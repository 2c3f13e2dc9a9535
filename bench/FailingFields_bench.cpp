// FailingFields on one track whose every tag fails, to the legacy form: linear in the tags,
// which a search for each tag's place from the list's start would not be. Its instructions
// per tag hold from 10,000 tags to 100,000 (callgrind); its time per tag rises by about half,
// as the 100,000 tags' 16 MB leave the caches.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "CoreUtils.h"
#include "FailingFields.h"

namespace {

using velmora::hardware::vesk_string;
using velmora::hardware::vesk_vec;
using velmora::hardware::audio::common::V7_0::RecordTrackMetadata;
using velmora::hardware::audio::common::V7_0::SinkMetadata;
using velmora::hardware::audio::V7_0::implementation::FailingField;
using velmora::hardware::audio::V7_0::implementation::FailingFields;

// Every tag fails alone; some repeat, so that each is found at its own place.
SinkMetadata failingTags(size_t count) {
    std::vector<vesk_string> tags;
    tags.reserve(count);
    for (size_t i = 0; i < count; ++i)
        tags.emplace_back(i % 2 == 0 ? std::string("b;c") : "VX_ACME_" + std::string(300, 'x'));
    std::vector<RecordTrackMetadata> tracks(1);
    tracks[0].source = "AUDIO_SOURCE_MIC";
    tracks[0].channelMask = "AUDIO_CHANNEL_IN_MONO";
    tracks[0].tags = tags;
    SinkMetadata metadata;
    metadata.tracks = tracks;
    return metadata;
}

void FailingTagsToHal(benchmark::State& state) {
    const auto count = static_cast<size_t>(state.range(0));
    const SinkMetadata metadata = failingTags(count);
    for (auto _ : state) {
        vesk_vec<FailingField> fields;
        benchmark::DoNotOptimize(FailingFields::sinkMetadataToHalV7(metadata, /*vendorTagsOnly=*/true, &fields));
        benchmark::DoNotOptimize(fields.size());
    }
    state.counters["tags"] = static_cast<double>(count);
    state.counters["ns/tag"] = benchmark::Counter(
            static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(FailingTagsToHal)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace
