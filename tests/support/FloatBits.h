// Floats set by their bits, for the values that must cross the conversions unchanged:
// signalling NaNs, which an x87 register would quiet, among them. The tests write them
// through memcpy, so that the test itself never holds one in a float register.
#ifndef COREUTILS_TESTS_FLOAT_BITS_H
#define COREUTILS_TESTS_FLOAT_BITS_H

#include <cstdint>
#include <cstring>

namespace coreutils::testing {

// Signalling NaNs (quiet bit clear, payload non-zero), each with its own payload, so that a
// field copied from the wrong place shows too.
constexpr uint32_t kSignallingNaN = 0x7F800001;

inline void setBits(float* value, uint32_t bits) {
    std::memcpy(value, &bits, sizeof(bits));
}

// A float copied as its bits, payload and quiet bit too, as the library copies them.
inline void copyBits(float* to, const float& from) {
    std::memcpy(to, &from, sizeof(from));
}

// The three coordinates of a microphone's position or orientation, as their bits.
template <typename To, typename From>
void copyCoordinate(To* to, const From& from) {
    copyBits(&to->x, from.x);
    copyBits(&to->y, from.y);
    copyBits(&to->z, from.z);
}

}  // namespace coreutils::testing

#endif  // COREUTILS_TESTS_FLOAT_BITS_H
