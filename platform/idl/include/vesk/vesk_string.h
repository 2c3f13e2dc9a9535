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
class VESK_IDL_EXPORT vesk_string {
  public:
    vesk_string() noexcept;
    vesk_string(const vesk_string& other);
    vesk_string(vesk_string&& other) noexcept;
    vesk_string(const char* text);         // NOLINT(google-explicit-constructor): as std::string
    vesk_string(const std::string& text);  // NOLINT(google-explicit-constructor)
    ~vesk_string();

    vesk_string& operator=(const vesk_string& other);
    vesk_string& operator=(vesk_string&& other) noexcept;
    vesk_string& operator=(const char* text);  // the text up to its first NUL
    vesk_string& operator=(const std::string& text);

    const char* c_str() const noexcept { return reinterpret_cast<const char*>(static_cast<uintptr_t>(buffer_)); }
    size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    operator std::string() const;  // NOLINT(google-explicit-constructor): part of the contract

    friend VESK_IDL_EXPORT bool operator==(const vesk_string& lhs, const vesk_string& rhs) noexcept;
    friend VESK_IDL_EXPORT bool operator==(const vesk_string& lhs, const char* rhs) noexcept;
    friend bool operator!=(const vesk_string& lhs, const vesk_string& rhs) noexcept { return !(lhs == rhs); }
    friend bool operator!=(const vesk_string& lhs, const char* rhs) noexcept { return !(lhs == rhs); }

  private:
    // The pointer travels as an integer, so its 8 bytes mean the same on every target.
    static uint64_t toSlot(const char* text) noexcept { return reinterpret_cast<uintptr_t>(text); }

    void assign(const char* text, size_t size);
    void release() noexcept;

    alignas(8) uint64_t buffer_;  // the text's address; aligned so that 32-bit targets lay it out alike
    uint32_t size_;
    bool ownsBuffer_;
    [[maybe_unused]] uint8_t reserved_[3];  // zero, for the layout shared with other components
};
static_assert(sizeof(vesk_string) == 16, "vesk_string layout");
static_assert(alignof(vesk_string) == 8, "vesk_string layout");

}  // namespace velmora::hardware

#endif  // VESK_STRING_H
