// The other translation unit of constant_address.cpp.
#include "constant_address.h"

const audio_input_flags_t* otherUnitsFastInputFlag() {
    return &AUDIO_INPUT_FLAG_FAST;
}

const audio_output_flags_t* otherUnitsFastOutputFlag() {
    return &AUDIO_OUTPUT_FLAG_FAST;
}
