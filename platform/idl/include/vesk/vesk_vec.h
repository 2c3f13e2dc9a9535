#ifndef VESK_VEC_H
#define VESK_VEC_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <utility>
#include <vector>

#include "vesk/fatal.h"

namespace velmora::hardware {

// The vector of the interface records. Its 16-byte layout is read directly by other
// components, also across 32- and 64-bit processes: the element pointer as a 64-bit
// value at 0, 32-bit count at 8, owns flag at 12, 3 reserved bytes; aligned to 8.
// An owned array comes from `new T[]` and goes back with `delete[]`.
//
// A move hands the array over and leaves the source viewing it, its size unchanged and
// owning nothing, as other components expect of this layout (a moved-from vesk_string, by
// contrast, is empty). Its elements are then the new owner's and may be gone: a moved-from
// vector is only to be assigned or destroyed.
template <typename T>
class vesk_vec {
  public:
    static constexpr size_t kMaxSize = std::numeric_limits<uint32_t>::max();

    vesk_vec() noexcept : buffer_(0), count_(0), ownsBuffer_(false), reserved_{0, 0, 0} {
        static_assert(sizeof(vesk_vec) == 16, "vesk_vec layout");
        static_assert(alignof(vesk_vec) == 8, "vesk_vec layout");
        static_assert(offsetof(vesk_vec, buffer_) == 0, "vesk_vec layout");
        static_assert(offsetof(vesk_vec, count_) == 8, "vesk_vec layout");
        static_assert(offsetof(vesk_vec, ownsBuffer_) == 12, "vesk_vec layout");
        static_assert(offsetof(vesk_vec, reserved_) == 13, "vesk_vec layout");
    }
    vesk_vec(const vesk_vec& other) : vesk_vec() { copyFrom(other.data(), other.size()); }
    vesk_vec(vesk_vec&& other) noexcept : vesk_vec() { *this = std::move(other); }
    vesk_vec(const std::vector<T>& other) : vesk_vec() { copyFrom(other.data(), other.size()); }  // NOLINT
    vesk_vec(std::initializer_list<T> list) : vesk_vec() { copyFrom(list.begin(), list.size()); }
    ~vesk_vec() { release(); }

    vesk_vec& operator=(const vesk_vec& other) {
        if (this != &other) copyFrom(other.data(), other.size());
        return *this;
    }
    // Takes over `other`'s array, and releases its own, unless `other` views the array this
    // vector owns: then it keeps a copy of the viewed elements.
    vesk_vec& operator=(vesk_vec&& other) noexcept {
        if (this == &other) return *this;
        if (inOwnArray(other.data())) {
            keepCopyOf(other.data(), other.size());
        } else {
            release();
            buffer_ = other.buffer_;
            count_ = other.count_;
            ownsBuffer_ = other.ownsBuffer_;
        }
        other.ownsBuffer_ = false;
        return *this;
    }
    vesk_vec& operator=(const std::vector<T>& other) {
        copyFrom(other.data(), other.size());
        return *this;
    }
    // `tags = {a, b}` and `tags = {}`, which would otherwise be ambiguous between the
    // assignments above.
    vesk_vec& operator=(std::initializer_list<T> list) {
        copyFrom(list.begin(), list.size());
        return *this;
    }

    // Points at `data` without taking it over unless `shouldOwn` is set. A pointer into the
    // array this vector owns gives it a copy of those elements instead, owned, since that
    // array is released.
    void setToExternal(T* data, size_t size, bool shouldOwn = false) {
        checkSize(size);
        if (inOwnArray(data)) {
            keepCopyOf(data, size);
            return;
        }
        release();
        buffer_ = toSlot(data);
        count_ = static_cast<uint32_t>(size);
        ownsBuffer_ = shouldOwn;
    }

    // Always allocates a new owned array of `size` value-initialised elements (also for 0)
    // and carries the leading elements over: moved from an owned array, copied from one it
    // only views, whose owner keeps its elements.
    void resize(size_t size) {
        checkSize(size);
        T* fresh = new T[size]();
        const size_t kept = std::min(size, this->size());
        if (ownsBuffer_) {
            std::move(begin(), begin() + kept, fresh);
        } else {
            std::copy(begin(), begin() + kept, fresh);
        }
        release();
        buffer_ = toSlot(fresh);
        count_ = static_cast<uint32_t>(size);
        ownsBuffer_ = true;
    }

    size_t size() const noexcept { return count_; }
    bool empty() const noexcept { return count_ == 0; }
    T* data() noexcept { return fromSlot(buffer_); }
    const T* data() const noexcept { return fromSlot(buffer_); }
    T& operator[](size_t index) { return data()[index]; }
    const T& operator[](size_t index) const { return data()[index]; }
    T* begin() noexcept { return data(); }
    T* end() noexcept { return data() + count_; }
    const T* begin() const noexcept { return data(); }
    const T* end() const noexcept { return data() + count_; }

    operator std::vector<T>() const { return std::vector<T>(begin(), end()); }  // NOLINT

    friend bool operator==(const vesk_vec& lhs, const vesk_vec& rhs) {
        return std::equal(lhs.begin(), lhs.end(), rhs.begin(), rhs.end());
    }
    friend bool operator!=(const vesk_vec& lhs, const vesk_vec& rhs) { return !(lhs == rhs); }

  private:
    static void checkSize(size_t size) {
        if (size > kMaxSize) details::logAlwaysFatal("vesk_vec can't hold more than 2^32 elements.");
    }

    // Whether `element` lies in the array this vector owns, which release() would free.
    bool inOwnArray(const T* element) const noexcept {
        constexpr std::less<const T*> before{};
        return ownsBuffer_ && !before(element, begin()) && before(element, end());
    }

    // A view of this vector's own array, kept as an owned copy: rare, so out of the way of
    // the moves that every conversion makes.
    [[gnu::cold, gnu::noinline]] void keepCopyOf(const T* source, size_t size) { copyFrom(source, size); }

    // Replaces the contents with copies, taken before the old array is released, so the
    // source may lie in it; an empty source leaves a null, owned buffer.
    void copyFrom(const T* source, size_t size) {
        checkSize(size);
        T* fresh = size == 0 ? nullptr : new T[size];
        std::copy(source, source + size, fresh);
        release();
        buffer_ = toSlot(fresh);
        count_ = static_cast<uint32_t>(size);
        ownsBuffer_ = true;
    }

    // The pointer travels as an integer, so its 8 bytes mean the same on every target.
    static uint64_t toSlot(T* pointer) noexcept { return reinterpret_cast<uintptr_t>(pointer); }
    static T* fromSlot(uint64_t slot) noexcept {
        return reinterpret_cast<T*>(static_cast<uintptr_t>(slot));  // NOLINT(performance-no-int-to-ptr)
    }

    void release() noexcept {
        if (ownsBuffer_) delete[] data();
        buffer_ = 0;
        count_ = 0;
        ownsBuffer_ = false;
    }

    alignas(8) uint64_t buffer_;  // aligned so that 32-bit targets lay it out alike
    uint32_t count_;
    bool ownsBuffer_;
    uint8_t reserved_[3];
};

}  // namespace velmora::hardware

#endif  // VESK_VEC_H
