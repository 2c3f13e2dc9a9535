// What the other translation unit of constant_address.cpp gives: its view of two constants.
#ifndef COREUTILS_TESTS_C_CONSTANT_ADDRESS_H
#define COREUTILS_TESTS_C_CONSTANT_ADDRESS_H

#include "coreutils_legacy_records.h"

const audio_input_flags_t* otherUnitsFastInputFlag();
const audio_output_flags_t* otherUnitsFastOutputFlag();

#endif  // COREUTILS_TESTS_C_CONSTANT_ADDRESS_H
