// Each track operation against its floor (Floors.h), timed in alternating batches into fresh
// outputs, at n = 1 to 4096 tracks; and the version-7 operations alone up to a million tracks.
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

template <typename Kind>
void FromHal(benchmark::State& state) {
    const TrackSample<Kind> sample(static_cast<size_t>(state.range(0)));
    using Metadata = typename Kind::Metadata;
    interleaved<Metadata>(
            state, batchFor(sample.records.size()), [&](Metadata* out) { Kind::fromHal(sample.records, out); },
            [&](Metadata* out) { fromHalFloor<Kind>(sample.records, out); });
    reportTracks(state, sample.records.size());
}

template <typename Kind>
void FromHalV7(benchmark::State& state) {
    const TrackSample<Kind> sample(static_cast<size_t>(state.range(0)));
    using Metadata = typename Kind::Metadata;
    interleaved<Metadata>(
            state, batchFor(sample.records.size()),
            [&](Metadata* out) { Kind::fromHalV7(sample.recordsV7, false, out); },
            [&](Metadata* out) { fromHalV7Floor<Kind>(sample.recordsV7, out); });
    reportTracks(state, sample.records.size());
}

template <typename Kind>
void ToHal(benchmark::State& state) {
    const TrackSample<Kind> sample(static_cast<size_t>(state.range(0)));
    using Records = std::vector<typename Kind::HalTrack>;
    interleaved<Records>(
            state, batchFor(sample.records.size()), [&](Records* out) { Kind::toHal(sample.metadata, out); },
            [&](Records* out) { toHalFloor<Kind>(sample.metadata, out); });
    reportTracks(state, sample.records.size());
}

template <typename Kind>
void ToHalV7(benchmark::State& state) {
    const TrackSample<Kind> sample(static_cast<size_t>(state.range(0)));
    using Records = std::vector<typename Kind::HalTrackV7>;
    interleaved<Records>(
            state, batchFor(sample.records.size()), [&](Records* out) { Kind::toHalV7(sample.metadata, false, out); },
            [&](Records* out) { toHalV7Floor<Kind>(sample.metadata, out); });
    reportTracks(state, sample.records.size());
}

// One call a timed iteration into a fresh output; at these sizes pausing the clock to make
// and destroy the output costs little beside the call.
template <typename Kind, typename Output, typename Call>
void manyTracks(benchmark::State& state, const Call& call) {
    const TrackSample<Kind> sample(static_cast<size_t>(state.range(0)));
    std::optional<Output> out;
    for (auto _ : state) {
        state.PauseTiming();
        out.emplace();
        state.ResumeTiming();
        call(sample, &*out);
        state.PauseTiming();
        out.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
    state.counters["time/track"] =
            benchmark::Counter(static_cast<double>(state.range(0)),
                               benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

template <typename Kind>
void FromHalV7Linear(benchmark::State& state) {
    manyTracks<Kind, typename Kind::Metadata>(
            state, [](const TrackSample<Kind>& sample, auto* out) { Kind::fromHalV7(sample.recordsV7, false, out); });
}

template <typename Kind>
void ToHalV7Linear(benchmark::State& state) {
    manyTracks<Kind, std::vector<typename Kind::HalTrackV7>>(
            state, [](const TrackSample<Kind>& sample, auto* out) { Kind::toHalV7(sample.metadata, false, out); });
}

void trackCounts(benchmark::internal::Benchmark* benchmark) {
    for (int n : {1, 16, 256, 1024, 4096}) benchmark->Arg(n);
    benchmark->UseManualTime();
}

// Flat time per track from 16 to a million tracks: the fitted complexity and its RMS show it.
void manyTrackCounts(benchmark::internal::Benchmark* benchmark) {
    benchmark->RangeMultiplier(4)
            ->Range(16, 1 << 20)
            ->Complexity(benchmark::oN)
            ->Repetitions(1)
            ->Unit(benchmark::kMillisecond);
}

#define TRACK_BENCHMARKS(Kind, prefix)                                                                           \
    BENCHMARK_TEMPLATE(FromHal, Kind)->Name(#prefix "MetadataFromHal")->Apply(trackCounts);                      \
    BENCHMARK_TEMPLATE(FromHalV7, Kind)->Name(#prefix "MetadataFromHalV7")->Apply(trackCounts);                  \
    BENCHMARK_TEMPLATE(ToHal, Kind)->Name(#prefix "MetadataToHal")->Apply(trackCounts);                          \
    BENCHMARK_TEMPLATE(ToHalV7, Kind)->Name(#prefix "MetadataToHalV7")->Apply(trackCounts);                      \
    BENCHMARK_TEMPLATE(FromHalV7Linear, Kind)->Name(#prefix "MetadataFromHalV7/linear")->Apply(manyTrackCounts); \
    BENCHMARK_TEMPLATE(ToHalV7Linear, Kind)->Name(#prefix "MetadataToHalV7/linear")->Apply(manyTrackCounts)

TRACK_BENCHMARKS(SinkKind, Sink);
TRACK_BENCHMARKS(SourceKind, Source);

}  // namespace
