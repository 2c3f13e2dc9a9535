// Times an operation and its floor in alternating batches within one benchmark, so that
// both meet the same state of a shared machine, and reports the median of their ratios.
#ifndef COREUTILS_BENCH_INTERLEAVED_H
#define COREUTILS_BENCH_INTERLEAVED_H

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "AllocationCounter.h"

namespace coreutils::bench {

// Outputs per batch for an operation on one record (a device, a mask, a microphone).
constexpr size_t kBatch = 64;

struct BatchResult {
    double seconds;
    size_t allocations;
};

// `call(&output)` once for each of `batch` fresh outputs, made before and destroyed after
// the timed region, as a caller's would be.
template <typename Output, typename Call>
BatchResult timeBatch(size_t batch, const Call& call, const Output& prototype) {
    std::vector<Output> outputs(batch, prototype);
    const testing::AllocationScope allocations;
    const auto start = std::chrono::steady_clock::now();
    for (Output& output : outputs) {
        call(&output);
        benchmark::ClobberMemory();
    }
    const auto stop = std::chrono::steady_clock::now();
    return {std::chrono::duration<double>(stop - start).count(), allocations.count()};
}

// Each iteration times one batch of the operation and one of the floor. Counters: `op ns`
// and `floor ns` per call, `ratio` the median of the iterations' op/floor ratios with
// `ratio p25` and `ratio p75` as its spread, `allocs/call` of each. Needs UseManualTime().
template <typename Output, typename Op, typename Floor>
void interleaved(benchmark::State& state, size_t batch, const Op& op, const Floor& floor,
                 const Output& prototype = Output()) {
    std::vector<double> ratios;
    double opSeconds = 0;
    double floorSeconds = 0;
    size_t opAllocations = 0;
    size_t floorAllocations = 0;
    for (auto _ : state) {
        const BatchResult opBatch = timeBatch(batch, op, prototype);
        const BatchResult floorBatch = timeBatch(batch, floor, prototype);
        ratios.push_back(opBatch.seconds / floorBatch.seconds);
        opSeconds += opBatch.seconds;
        floorSeconds += floorBatch.seconds;
        opAllocations += opBatch.allocations;
        floorAllocations += floorBatch.allocations;
        state.SetIterationTime(opBatch.seconds + floorBatch.seconds);
    }
    if (ratios.empty()) return;
    std::sort(ratios.begin(), ratios.end());
    const double calls = static_cast<double>(ratios.size() * batch);
    const auto at = [&ratios](double quantile) {
        return ratios[static_cast<size_t>(quantile * static_cast<double>(ratios.size() - 1))];
    };
    state.counters["op ns"] = opSeconds * 1e9 / calls;
    state.counters["floor ns"] = floorSeconds * 1e9 / calls;
    state.counters["ratio"] = at(0.5);
    state.counters["ratio p25"] = at(0.25);
    state.counters["ratio p75"] = at(0.75);
    state.counters["allocs/call"] = static_cast<double>(opAllocations) / calls;
    state.counters["floor allocs/call"] = static_cast<double>(floorAllocations) / calls;
}

}  // namespace coreutils::bench

#endif  // COREUTILS_BENCH_INTERLEAVED_H
