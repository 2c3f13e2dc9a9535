// FailingFields's members of this family: Microphone.cpp's steps compiled once more for the
// field recorder, apart from the operations, so that these instantiations do not change
// what the compiler inlines into the operations.
#define COREUTILS_FAILING_FIELDS
#include "Microphone.cpp"  // NOLINT(bugprone-suspicious-include): the same source, once more
