// Reports heap allocations per iteration beside a benchmark's time.
#ifndef COREUTILS_BENCH_ALLOCATION_COUNTING_H
#define COREUTILS_BENCH_ALLOCATION_COUNTING_H

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

namespace coreutils::bench {

// Measures the allocations of the loop it wraps:
//   AllocationsPerIteration allocations(state);
//   for (auto _ : state) { ... }
// and on destruction sets the counter "allocs/iter".
class AllocationsPerIteration {
  public:
    explicit AllocationsPerIteration(benchmark::State& state) : state_(state) {}
    ~AllocationsPerIteration();
    AllocationsPerIteration(const AllocationsPerIteration&) = delete;
    AllocationsPerIteration& operator=(const AllocationsPerIteration&) = delete;

  private:
    benchmark::State& state_;
    testing::AllocationScope scope_;
};

}  // namespace coreutils::bench

#endif  // COREUTILS_BENCH_ALLOCATION_COUNTING_H
