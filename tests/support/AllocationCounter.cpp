#include "AllocationCounter.h"

#include <malloc.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

// ThreadSanitizer's runtime defines the global operator new itself; under it nothing is
// counted, no block is ever live in a window and no allocation fails.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer) && !defined(__SANITIZE_THREAD__)
#define __SANITIZE_THREAD__ 1
#endif
#endif

namespace {

std::atomic<size_t> gAllocations{0};
std::atomic<bool> gForbidden{false};
std::atomic<void (*)()> gFailure{nullptr};
// Window 0 is never opened, so blocks from before the first window never count.
std::atomic<uint64_t> gWindow{0};
std::atomic<size_t> gLiveInWindow{0};

#if !defined(__SANITIZE_THREAD__)

// Each block carries the window it was allocated in, in a header that keeps the
// alignment malloc gives.
constexpr size_t kHeader = alignof(std::max_align_t);
static_assert(kHeader >= sizeof(uint64_t), "the header holds a window number");

void* allocate(size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (gForbidden.load(std::memory_order_relaxed)) {
        std::fputs("unexpected allocation\n", stderr);
        std::_Exit(3);
    }
    // Loaded first, so that the usual allocation writes nothing shared.
    if (gFailure.load(std::memory_order_relaxed) != nullptr) {
        if (void (*const fail)() = gFailure.exchange(nullptr)) fail();
    }
    auto* block = static_cast<unsigned char*>(std::malloc(kHeader + (size == 0 ? 1 : size)));
    if (block == nullptr) std::abort();  // as operator new does without exceptions
    const uint64_t window = gWindow.load(std::memory_order_acquire);
    new (block) uint64_t(window);
    if (window != 0) gLiveInWindow.fetch_add(1, std::memory_order_relaxed);
    return block + kHeader;
}

// Debug builds overwrite every freed block, so that a read of it after the free gives
// other bytes than before: malloc keeps its own bookkeeping in the header's place, which
// would otherwise leave the block's contents readable as they were.
#if !defined(NDEBUG)
constexpr unsigned char kFreedByte = 0xDF;
void poison(unsigned char* block) {
    std::memset(block, kFreedByte, malloc_usable_size(block));
}
#else
void poison(unsigned char*) {}
#endif

void release(void* memory) {
    if (memory == nullptr) return;
    unsigned char* block = static_cast<unsigned char*>(memory) - kHeader;
    const uint64_t window = *std::launder(reinterpret_cast<uint64_t*>(block));
    if (window != 0 && window == gWindow.load(std::memory_order_acquire)) {
        gLiveInWindow.fetch_sub(1, std::memory_order_relaxed);
    }
    poison(block);
    std::free(block);
}

#endif  // !defined(__SANITIZE_THREAD__)

}  // namespace

namespace coreutils::testing {

size_t allocationCount() {
    return gAllocations.load(std::memory_order_relaxed);
}

ForbidAllocations::ForbidAllocations() {
    gForbidden.store(true);
}
ForbidAllocations::~ForbidAllocations() {
    gForbidden.store(false);
}

FailNextAllocation::FailNextAllocation(void (*fail)()) {
    gFailure.store(fail);
}
FailNextAllocation::~FailNextAllocation() {
    gFailure.store(nullptr);
}

void beginLiveWindow() {
    gLiveInWindow.store(0);
    gWindow.fetch_add(1);
}

size_t liveInWindow() {
    return gLiveInWindow.load();
}

}  // namespace coreutils::testing

#if !defined(__SANITIZE_THREAD__)

// The replacements must be visible to the shared libraries loaded with the program.
#define COUNTED_NEW __attribute__((visibility("default")))

COUNTED_NEW void* operator new(size_t size) {
    return allocate(size);
}
COUNTED_NEW void* operator new[](size_t size) {
    return allocate(size);
}
COUNTED_NEW void* operator new(size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
COUNTED_NEW void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
COUNTED_NEW void operator delete(void* memory) noexcept {
    release(memory);
}
COUNTED_NEW void operator delete[](void* memory) noexcept {
    release(memory);
}
COUNTED_NEW void operator delete(void* memory, size_t) noexcept {
    release(memory);
}
COUNTED_NEW void operator delete[](void* memory, size_t) noexcept {
    release(memory);
}

#endif  // !defined(__SANITIZE_THREAD__)
