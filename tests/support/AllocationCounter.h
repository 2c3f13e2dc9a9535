// Counts calls of the global operator new in this process, for tests and benchmarks, tells
// which blocks allocated inside a window are still live, and fails one allocation on demand.
// In debug builds it overwrites every block it frees, so that a read after the free shows.
#ifndef COREUTILS_TESTS_ALLOCATION_COUNTER_H
#define COREUTILS_TESTS_ALLOCATION_COUNTER_H

#include <cstddef>

namespace coreutils::testing {

// Allocations made so far (by every thread).
size_t allocationCount();

// Counts the allocations made while it is alive.
class AllocationScope {
  public:
    AllocationScope() : start_(allocationCount()) {}
    size_t count() const { return allocationCount() - start_; }

  private:
    size_t start_;
};

// While alive, any allocation ends the process with "unexpected allocation" on stderr.
class ForbidAllocations {
  public:
    ForbidAllocations();
    ~ForbidAllocations();
    ForbidAllocations(const ForbidAllocations&) = delete;
    ForbidAllocations& operator=(const ForbidAllocations&) = delete;
};

// While alive, the next allocation by any thread calls `fail` in its place, once. `fail`
// must not return: it throws, as operator new does when memory runs out, or ends the
// process.
class FailNextAllocation {
  public:
    explicit FailNextAllocation(void (*fail)());
    ~FailNextAllocation();
    FailNextAllocation(const FailNextAllocation&) = delete;
    FailNextAllocation& operator=(const FailNextAllocation&) = delete;
};

// Starts a new window: from now on, blocks allocated by any thread belong to it until the
// next call. Blocks allocated before it are never counted, whenever they are freed.
void beginLiveWindow();

// Blocks allocated in the current window and not freed yet.
size_t liveInWindow();

}  // namespace coreutils::testing

#endif  // COREUTILS_TESTS_ALLOCATION_COUNTER_H
