/*
 * Averages the counted allocations over the iterations that ran; a count of zero divides by one
 * instead.
 */
#include "AllocationCounting.h"

namespace coreutils::bench {

AllocationsPerIteration::~AllocationsPerIteration() {
    const double iterations = state_.iterations() > 0 ? static_cast<double>(state_.iterations()) : 1.0;
    state_.counters["allocs/iter"] = static_cast<double>(scope_.count()) / iterations;
}

}  // namespace coreutils::bench
