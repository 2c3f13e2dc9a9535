#ifndef VESK_STRING_H
#define VESK_STRING_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "vesk/export.h"

namespace velmora::hardware {

// The string of the interface records: 16 bytes, a length-counted text that is always
// NUL-terminated. It may hold NUL bytes when built from a std::string. An empty string
// owns no storage, so building or clearing one never allocates.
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

    const char* c_str() const noexcept { return buffer_; }
    size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    operator std::string() const;  // NOLINT(google-explicit-constructor): part of the contract

    friend VESK_IDL_EXPORT bool operator==(const vesk_string& lhs, const vesk_string& rhs) noexcept;
    friend VESK_IDL_EXPORT bool operator==(const vesk_string& lhs, const char* rhs) noexcept;
    friend bool operator!=(const vesk_string& lhs, const vesk_string& rhs) noexcept { return !(lhs == rhs); }
    friend bool operator!=(const vesk_string& lhs, const char* rhs) noexcept { return !(lhs == rhs); }

  private:
    void assign(const char* text, size_t size);
    void release() noexcept;

    const char* buffer_;
    uint32_t size_;
    bool ownsBuffer_;
    [[maybe_unused]] uint8_t reserved_[3];  // zero, for the layout shared with other components
};

}  // namespace velmora::hardware

#endif  // VESK_STRING_H
