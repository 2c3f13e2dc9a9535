// The flag constants of the C header are one object each from C++17 on: a pointer to one
// taken in another translation unit is the same pointer. Below C++17 each unit has constants
// of its own, so there the program shows only that two units link and agree on the values.
#include <cstdio>

#include "constant_address.h"

namespace {

bool sameConstant(const char* name, const uint32_t* here, const uint32_t* there) {
    if (*here != *there) {
        std::fprintf(stderr, "%s is 0x%x here and 0x%x in the other unit\n", name, *here, *there);
        return false;
    }
#if __cplusplus >= 201703L
    if (here != there) {
        std::fprintf(stderr, "%s has another address in the other unit\n", name);
        return false;
    }
#endif
    return true;
}

}  // namespace

int main() {
    const bool input = sameConstant("AUDIO_INPUT_FLAG_FAST", &AUDIO_INPUT_FLAG_FAST, otherUnitsFastInputFlag());
    const bool output = sameConstant("AUDIO_OUTPUT_FLAG_FAST", &AUDIO_OUTPUT_FLAG_FAST, otherUnitsFastOutputFlag());
    if (!input || !output) return 1;
    std::printf("C++ %ld: the flag constants agree between two translation units\n", __cplusplus);
    return 0;
}
