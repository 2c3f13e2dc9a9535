// Marks memory that a conversion must not read, so that AddressSanitizer reports a read of
// it; without the sanitizer the marks do nothing.
#ifndef COREUTILS_TESTS_POISON_H
#define COREUTILS_TESTS_POISON_H

#include <cstddef>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) && !defined(__SANITIZE_ADDRESS__)
#define __SANITIZE_ADDRESS__ 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace coreutils::testing {

// Poisons `size` bytes at `address` while alive.
class Poisoned {
  public:
    Poisoned(const void* address, size_t size) : address_(address), size_(size) { mark(true); }
    ~Poisoned() { mark(false); }
    Poisoned(const Poisoned&) = delete;
    Poisoned& operator=(const Poisoned&) = delete;

  private:
    void mark(bool poisoned) const {
#if defined(__SANITIZE_ADDRESS__)
        if (poisoned) {
            ASAN_POISON_MEMORY_REGION(address_, size_);
        } else {
            ASAN_UNPOISON_MEMORY_REGION(address_, size_);
        }
#else
        static_cast<void>(poisoned);
#endif
    }

    const void* address_;
    size_t size_;
};

}  // namespace coreutils::testing

#endif  // COREUTILS_TESTS_POISON_H
