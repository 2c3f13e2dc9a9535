// Whether this process runs under valgrind. Valgrind runs one thread at a time, so there
// the concurrency tests check memory errors, not races, and run a short loop of their own.
#ifndef COREUTILS_TESTS_UNDER_VALGRIND_H
#define COREUTILS_TESTS_UNDER_VALGRIND_H

#if __has_include(<valgrind/valgrind.h>)
#include <valgrind/valgrind.h>
#define COREUTILS_TESTS_HAVE_VALGRIND_H 1
#endif

namespace coreutils::testing {

inline bool underValgrind() {
#ifdef COREUTILS_TESTS_HAVE_VALGRIND_H
    return RUNNING_ON_VALGRIND != 0;
#else
    return false;  // a target valgrind does not run (a cross build): never under it
#endif
}

// The rounds of a loop: `native` on its own, `valgrind` under valgrind.
inline int rounds(int native, int valgrind) {
    return underValgrind() ? valgrind : native;
}

}  // namespace coreutils::testing

#endif  // COREUTILS_TESTS_UNDER_VALGRIND_H
