#ifndef VESK_STRING_H
#define VESK_STRING_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "vesk/export.h"

namespace velmora::hardware {

// The string of the interface records: a length-counted text that is always NUL-terminated.
// It may hold NUL bytes when built from a std::string. An empty string owns no storage, so
// building or clearing one never allocates. Its 16 bytes are shared with other components,
// also across 32- and 64-bit processes: the text pointer as a 64-bit value at 0, 32-bit
// size at 8, owns flag at 12, 3 reserved bytes; aligned to 8.
//
// The operations that never allocate nor free are inline; the others live in the library.
class VESK_IDL_EXPORT vesk_string {
  public:
    // The empty string; allocates nothing.
    vesk_string() noexcept : buffer_(toSlot("")), size_(0), ownsBuffer_(false), reserved_{0, 0, 0} {
        static_assert(offsetof(vesk_string, buffer_) == 0, "vesk_string layout");
        static_assert(offsetof(vesk_string, size_) == 8, "vesk_string layout");
        static_assert(offsetof(vesk_string, ownsBuffer_) == 12, "vesk_string layout");
        static_assert(offsetof(vesk_string, reserved_) == 13, "vesk_string layout");
    }
    // A copy of the text, NUL bytes included, in storage of its own.
    vesk_string(const vesk_string& other);
    // Takes over the text and its storage; `other` is left empty.
    vesk_string(vesk_string&& other) noexcept
        : buffer_(other.buffer_), size_(other.size_), ownsBuffer_(other.ownsBuffer_), reserved_{0, 0, 0} {
        other.setEmpty();
    }
    // The text up to its first NUL; null gives the empty string.
    vesk_string(const char* text);  // NOLINT(google-explicit-constructor): as std::string
    // The whole text, NUL bytes included.
    vesk_string(const std::string& text);  // NOLINT(google-explicit-constructor)
    ~vesk_string() {
        if (ownsBuffer_) freeText();
    }

    // As the constructors of the same argument; assigning a string its own text is safe.
    vesk_string& operator=(const vesk_string& other);
    vesk_string& operator=(vesk_string&& other) noexcept {
        if (this != &other) {
            if (ownsBuffer_) freeText();
            buffer_ = other.buffer_;
            size_ = other.size_;
            ownsBuffer_ = other.ownsBuffer_;
            other.setEmpty();
        }
        return *this;
    }
    vesk_string& operator=(const char* text);
    vesk_string& operator=(const std::string& text);

    // The text, always NUL-terminated; never null.
    const char* c_str() const noexcept {
        return reinterpret_cast<const char*>(static_cast<uintptr_t>(buffer_));  // NOLINT(performance-no-int-to-ptr)
    }
    // The length in bytes, the terminator not counted.
    size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    // The whole text, NUL bytes included.
    operator std::string() const;  // NOLINT(google-explicit-constructor): part of the contract

    // Equal when the sizes and every byte are; a null text compares as the empty one.
    friend VESK_IDL_EXPORT bool operator==(const vesk_string& lhs, const vesk_string& rhs) noexcept;
    friend VESK_IDL_EXPORT bool operator==(const vesk_string& lhs, const char* rhs) noexcept;
    friend bool operator!=(const vesk_string& lhs, const vesk_string& rhs) noexcept { return !(lhs == rhs); }
    friend bool operator!=(const vesk_string& lhs, const char* rhs) noexcept { return !(lhs == rhs); }

  private:
    // The pointer travels as an integer, so its 8 bytes mean the same on every target.
    static uint64_t toSlot(const char* text) noexcept { return reinterpret_cast<uintptr_t>(text); }

    void setEmpty() noexcept {
        buffer_ = toSlot("");
        size_ = 0;
        ownsBuffer_ = false;
    }
    // Not exported: only the library calls it, and a size_t parameter would give the symbol
    // another name on 32-bit targets.
    __attribute__((visibility("hidden"))) void assign(const char* text, size_t size);
    void freeText() noexcept;  // only for an owned text

    alignas(8) uint64_t buffer_;  // the text's address; aligned so that 32-bit targets lay it out alike
    uint32_t size_;
    bool ownsBuffer_;
    [[maybe_unused]] uint8_t reserved_[3];  // zero, for the layout shared with other components
};
static_assert(sizeof(vesk_string) == 16, "vesk_string layout");
static_assert(alignof(vesk_string) == 8, "vesk_string layout");

}  // namespace velmora::hardware

#endif  // VESK_STRING_H
