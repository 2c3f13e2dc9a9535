/*
 * Gives vesk_string its copying, assignment, conversion and comparison. The constructors delegate
 * to the default one first, so that assign() finds a valid empty string to replace. New text goes
 * through assign(), which keeps it in an owned, NUL-terminated array.
 */
#include "vesk/vesk_string.h"

#include <cstring>
#include <limits>

#include "vesk/fatal.h"

namespace velmora::hardware {

vesk_string::vesk_string(const vesk_string& other) : vesk_string() {
    assign(other.c_str(), other.size_);
}

vesk_string::vesk_string(const char* text) : vesk_string() {
    *this = text;
}

vesk_string::vesk_string(const std::string& text) : vesk_string() {
    assign(text.data(), text.size());
}

vesk_string& vesk_string::operator=(const vesk_string& other) {
    if (this != &other) assign(other.c_str(), other.size_);
    return *this;
}

vesk_string& vesk_string::operator=(const char* text) {
    // Null counts as empty text: with size 0, assign() returns before it reads the pointer.
    assign(text, text != nullptr ? std::strlen(text) : 0);
    return *this;
}

vesk_string& vesk_string::operator=(const std::string& text) {
    assign(text.data(), text.size());
    return *this;
}

vesk_string::operator std::string() const {
    return std::string(c_str(), size_);
}

bool operator==(const vesk_string& lhs, const vesk_string& rhs) noexcept {
    return lhs.size_ == rhs.size_ && std::memcmp(lhs.c_str(), rhs.c_str(), lhs.size_) == 0;
}

bool operator==(const vesk_string& lhs, const char* rhs) noexcept {
    const size_t rhsSize = rhs != nullptr ? std::strlen(rhs) : 0;
    // Null equals the empty string; the "" stands in because memcmp must not get a null pointer,
    // even for 0 bytes.
    return lhs.size_ == rhsSize && std::memcmp(lhs.c_str(), rhs != nullptr ? rhs : "", rhsSize) == 0;
}

// Copies first, frees second, so that assigning a string its own text is safe.
void vesk_string::assign(const char* text, size_t size) {
    // size_ has 32 bits: 4294967295 still fits, 4294967296 would be cut to 0 by the cast below.
    if (size > std::numeric_limits<uint32_t>::max()) {
        details::logAlwaysFatal("vesk_string can't hold more than 2^32 bytes.");
    }
    if (size == 0) {
        if (ownsBuffer_) freeText();
        setEmpty();
        return;
    }
    char* copy = new char[size + 1];
    std::memcpy(copy, text, size);
    copy[size] = '\0';
    if (ownsBuffer_) freeText();
    buffer_ = toSlot(copy);
    size_ = static_cast<uint32_t>(size);
    ownsBuffer_ = true;
}

void vesk_string::freeText() noexcept {
    delete[] c_str();
}

}  // namespace velmora::hardware
