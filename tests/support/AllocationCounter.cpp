#include "AllocationCounter.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

std::atomic<size_t> gAllocations{0};
std::atomic<bool> gForbidden{false};

void* allocate(size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (gForbidden.load(std::memory_order_relaxed)) {
        std::fputs("unexpected allocation\n", stderr);
        std::_Exit(3);
    }
    void* memory = std::malloc(size == 0 ? 1 : size);
    if (memory == nullptr) std::abort();  // as operator new does without exceptions
    return memory;
}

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

}  // namespace coreutils::testing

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
    std::free(memory);
}
COUNTED_NEW void operator delete[](void* memory) noexcept {
    std::free(memory);
}
COUNTED_NEW void operator delete(void* memory, size_t) noexcept {
    std::free(memory);
}
COUNTED_NEW void operator delete[](void* memory, size_t) noexcept {
    std::free(memory);
}
