// The definition that a library linked after the program has of a symbol the program (or a
// stand-in linked ahead) defines again, so that the new definition can hand the call on.
#ifndef COREUTILS_TESTS_NEXT_DEFINITION_H
#define COREUTILS_TESTS_NEXT_DEFINITION_H

#include <dlfcn.h>

#include <cstring>

namespace coreutils::fakes {

// The function of the same signature in the next library that defines `ours`'s symbol;
// null if there is none.
template <typename Function>
Function nextDefinition(Function ours) {
    Dl_info info{};
    void* address = nullptr;
    static_assert(sizeof(address) == sizeof(ours), "a function pointer fits a data pointer");
    std::memcpy(&address, &ours, sizeof(address));
    if (dladdr(address, &info) == 0 || info.dli_sname == nullptr) return nullptr;
    void* found = dlsym(RTLD_NEXT, info.dli_sname);
    Function theirs = nullptr;
    std::memcpy(&theirs, &found, sizeof(theirs));
    return theirs;
}

}  // namespace coreutils::fakes

#endif  // COREUTILS_TESTS_NEXT_DEFINITION_H
