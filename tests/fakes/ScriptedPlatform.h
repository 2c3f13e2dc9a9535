// A stand-in for the common audio conversion library and the policy configuration
// enumeration whose every answer is read from a script of bytes, so that a fuzzer or a
// seeded generator drives each call: its status, how much of its output it writes, and
// which flag names the enumeration holds. Linked ahead of the real libraries, its
// definitions of their symbols are the ones the product and the model call.
//
// Each call reads three bytes of the script (past its end every byte reads as 0):
//   byte 0  the status: 0 to 3 give 0; 4 -EINVAL; 5 -EOVERFLOW; 6 another negative
//           value, -(byte 1 % 200 + 1); 7 an odd positive value, 2 * byte 1 + 1
//   byte 2  the output: % 3 is 0 for the whole output, 1 for a part of it (its length
//           taken from byte 2 / 3), 2 for none of it
// deviceAddressFromHal empties the output's texts before it reads the address text, as a
// platform may. The enumeration reads one byte per name instead: % 4 is 0 to hold exactly the flag
// names of both directions, 1 to hold a name whose C-string view is such a name, 2 to
// hold any name, 3 to hold none. toString(AudioChannelMask) is a pure lookup: it answers
// every call of one script with the same name, picked by the script's first byte, and is
// not recorded, since how often a pure lookup is asked changes nothing.
//
// In pass-through mode every call goes to the library linked after this one instead, and
// nothing is read or recorded.
#ifndef COREUTILS_TESTS_SCRIPTED_PLATFORM_H
#define COREUTILS_TESTS_SCRIPTED_PLATFORM_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#define COREUTILS_SCRIPTED_EXPORT __attribute__((visibility("default")))

namespace coreutils::fakes {

class COREUTILS_SCRIPTED_EXPORT ScriptedPlatform {
  public:
    // Answers every later call from `script` (not copied: it must outlive the calls) and
    // starts a new record of the calls.
    static void play(const uint8_t* script, size_t size);
    // Hands every later call to the real platform library.
    static void passThrough();
    // The calls since play(), one line each: the operation, its arguments, its answer.
    static const std::vector<std::string>& calls();
    // Forgets the recorded calls and releases their storage.
    static void forget();
    // `text` as the call lines show it: printable bytes as they are, any other as \xHH.
    static std::string printable(std::string_view text);
};

}  // namespace coreutils::fakes

#endif  // COREUTILS_TESTS_SCRIPTED_PLATFORM_H
