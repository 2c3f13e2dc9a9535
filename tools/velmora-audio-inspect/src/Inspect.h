// The program's commands, apart from the process: the arguments, the inputs and the
// outputs are given, so that tests and the fuzz target run them in memory.
#ifndef VELMORA_AUDIO_INSPECT_INSPECT_H
#define VELMORA_AUDIO_INSPECT_INSPECT_H

#include <functional>
#include <string>
#include <vector>

namespace inspect {

// Exit statuses.
inline constexpr int kSuccess = 0;
inline constexpr int kConversionFailed = 1;  // the library returned a non-zero status
inline constexpr int kBadInput = 2;          // a usage error or malformed input: nothing converted

struct Io {
    // Reads all of `path` ("-" is standard input) into `data`; on failure, false and a
    // message in `error`.
    std::function<bool(const std::string& path, std::string* data, std::string* error)> read;
    std::string out;
    // The program's messages and the library's log lines, in the order they came.
    std::string err;
};

// Runs the command line `args` (the program name left out) and returns its exit status.
int run(const std::vector<std::string>& args, Io* io);

}  // namespace inspect

#endif  // VELMORA_AUDIO_INSPECT_INSPECT_H
