// Values cross between the records as their bits. On 32-bit x86 an assignment may pass a
// float through the x87 registers, which turn a signalling NaN into a quiet one; copying
// its bytes keeps every value as the other side wrote it.
#ifndef COREUTILS_SRC_BITS_H
#define COREUTILS_SRC_BITS_H

#include <cstring>
#include <type_traits>

namespace velmora::hardware::audio::V7_0::implementation::detail {

template <typename T>
inline void copyBits(T* to, const T& from) {
    static_assert(std::is_trivially_copyable_v<T>, "copied as bytes");
    std::memcpy(to, &from, sizeof(T));
}

}  // namespace velmora::hardware::audio::V7_0::implementation::detail

// Only the library's sources include this header; they name it without its namespace.
namespace velmora::hardware::audio::V7_0::implementation {
namespace {
using detail::copyBits;
}  // namespace
}  // namespace velmora::hardware::audio::V7_0::implementation

#endif  // COREUTILS_SRC_BITS_H
