#include "vesk/vesk_string.h"

#include <cstring>
#include <limits>

#include "vesk/fatal.h"

namespace velmora::hardware {
namespace {

constexpr char kEmpty[] = "";

}  // namespace

vesk_string::vesk_string() noexcept : buffer_(toSlot(kEmpty)), size_(0), ownsBuffer_(false), reserved_{0, 0, 0} {
    static_assert(offsetof(vesk_string, buffer_) == 0, "vesk_string layout");
    static_assert(offsetof(vesk_string, size_) == 8, "vesk_string layout");
    static_assert(offsetof(vesk_string, ownsBuffer_) == 12, "vesk_string layout");
}

vesk_string::vesk_string(const vesk_string& other) : vesk_string() {
    assign(other.c_str(), other.size_);
}

vesk_string::vesk_string(vesk_string&& other) noexcept : vesk_string() {
    *this = std::move(other);
}

vesk_string::vesk_string(const char* text) : vesk_string() {
    *this = text;
}

vesk_string::vesk_string(const std::string& text) : vesk_string() {
    assign(text.data(), text.size());
}

vesk_string::~vesk_string() {
    release();
}

vesk_string& vesk_string::operator=(const vesk_string& other) {
    if (this != &other) assign(other.c_str(), other.size_);
    return *this;
}

vesk_string& vesk_string::operator=(vesk_string&& other) noexcept {
    if (this != &other) {
        release();
        buffer_ = other.buffer_;
        size_ = other.size_;
        ownsBuffer_ = other.ownsBuffer_;
        other.buffer_ = toSlot(kEmpty);
        other.size_ = 0;
        other.ownsBuffer_ = false;
    }
    return *this;
}

vesk_string& vesk_string::operator=(const char* text) {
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
    return lhs.size_ == rhsSize && std::memcmp(lhs.c_str(), rhs != nullptr ? rhs : kEmpty, rhsSize) == 0;
}

// Copies first, releases second, so that assigning a string its own text is safe.
void vesk_string::assign(const char* text, size_t size) {
    if (size > std::numeric_limits<uint32_t>::max()) {
        details::logAlwaysFatal("vesk_string can't hold more than 2^32 bytes.");
    }
    const char* fresh = kEmpty;
    if (size != 0) {
        char* copy = new char[size + 1];
        std::memcpy(copy, text, size);
        copy[size] = '\0';
        fresh = copy;
    }
    release();
    buffer_ = toSlot(fresh);
    size_ = static_cast<uint32_t>(size);
    ownsBuffer_ = size != 0;
}

void vesk_string::release() noexcept {
    if (ownsBuffer_) delete[] c_str();
    buffer_ = toSlot(kEmpty);
    size_ = 0;
    ownsBuffer_ = false;
}

}  // namespace velmora::hardware
