// Each track operation against its floor (Floors.h), timed in alternating batches into fresh
// outputs, at n = 1 to 4096 tracks, and the version-7 operations up to a million tracks.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "Floors.h"
#include "Interleaved.h"

namespace {

using namespace coreutils::bench;

// About 4096 tracks a batch, so that a batch takes long enough for the clock.
constexpr size_t kTracksPerBatch = 4096;

size_t batchFor(size_t n) {
    return std::max<size_t>(1, kTracksPerBatch / n);
}

void reportTracks(benchmark::State& state, size_t n) {
    state.counters["tracks"] = static_cast<double>(n);
    state.counters["op ns/track"] = state.counters["op ns"] / static_cast<double>(n);
}

// The timed calls drop their statuses, as the floors do: what is measured is the conversion.
template <typename Kind>
void FromHal(benchmark::State& state) {
    const TrackSample<Kind> sample(static_cast<size_t>(state.range(0)));
    using Metadata = typename Kind::Metadata;
    interleaved<Metadata>(
            state, batchFor(sample.records.size()),
            [&](Metadata* out) { static_cast<void>(Kind::fromHal(sample.records, out)); },
            [&](Metadata* out) { fromHalFloor<Kind>(sample.records, out); });
    reportTracks(state, sample.records.size());
}

template <typename Kind>
void FromHalV7(benchmark::State& state) {
    const TrackSample<Kind> sample(static_cast<size_t>(state.range(0)));
    using Metadata = typename Kind::Metadata;
    interleaved<Metadata>(
            state, batchFor(sample.records.size()),
            [&](Metadata* out) { static_cast<void>(Kind::fromHalV7(sample.recordsV7, false, out)); },
            [&](Metadata* out) { fromHalV7Floor<Kind>(sample.recordsV7, out); });
    reportTracks(state, sample.records.size());
}

template <typename Kind>
void ToHal(benchmark::State& state) {
    const TrackSample<Kind> sample(static_cast<size_t>(state.range(0)));
    using Records = std::vector<typename Kind::HalTrack>;
    interleaved<Records>(
            state, batchFor(sample.records.size()),
            [&](Records* out) { static_cast<void>(Kind::toHal(sample.metadata, out)); },
            [&](Records* out) { toHalFloor<Kind>(sample.metadata, out); });
    reportTracks(state, sample.records.size());
}

template <typename Kind>
void ToHalV7(benchmark::State& state) {
    const TrackSample<Kind> sample(static_cast<size_t>(state.range(0)));
    using Records = std::vector<typename Kind::HalTrackV7>;
    interleaved<Records>(
            state, batchFor(sample.records.size()),
            [&](Records* out) { static_cast<void>(Kind::toHalV7(sample.metadata, false, out)); },
            [&](Records* out) { toHalV7Floor<Kind>(sample.metadata, out); });
    reportTracks(state, sample.records.size());
}

void trackCounts(benchmark::internal::Benchmark* benchmark) {
    for (int n : {1, 16, 256, 1024, 4096}) benchmark->Arg(n);
    benchmark->UseManualTime();
}

// Time per track from 16 to a million tracks. Past the caches, the memory a call touches
// first costs operation and floor alike; their ratio shows what is this library's.
void manyTrackCounts(benchmark::internal::Benchmark* benchmark) {
    benchmark->RangeMultiplier(4)->Range(16, 1 << 20)->UseManualTime()->Unit(benchmark::kMillisecond);
}

#define TRACK_BENCHMARKS(Kind, prefix)                                                                     \
    BENCHMARK_TEMPLATE(FromHal, Kind)->Name(#prefix "MetadataFromHal")->Apply(trackCounts);                \
    BENCHMARK_TEMPLATE(FromHalV7, Kind)->Name(#prefix "MetadataFromHalV7")->Apply(trackCounts);            \
    BENCHMARK_TEMPLATE(ToHal, Kind)->Name(#prefix "MetadataToHal")->Apply(trackCounts);                    \
    BENCHMARK_TEMPLATE(ToHalV7, Kind)->Name(#prefix "MetadataToHalV7")->Apply(trackCounts);                \
    BENCHMARK_TEMPLATE(FromHalV7, Kind)->Name(#prefix "MetadataFromHalV7/linear")->Apply(manyTrackCounts); \
    BENCHMARK_TEMPLATE(ToHalV7, Kind)->Name(#prefix "MetadataToHalV7/linear")->Apply(manyTrackCounts)

TRACK_BENCHMARKS(SinkKind, Sink);
TRACK_BENCHMARKS(SourceKind, Source);

}  // namespace
