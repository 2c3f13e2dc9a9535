// The program's commands, apart from the process: the arguments, the inputs and the
// outputs are given, so that tests and the fuzz target run them in memory.
#ifndef VELMORA_AUDIO_INSPECT_INSPECT_H
#define VELMORA_AUDIO_INSPECT_INSPECT_H

#include <cstddef>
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
    // Writes the next `size` bytes of the output, as the command makes them: records as large
    // as the input go out without a copy.
    std::function<void(const char* data, size_t size)> write;
    // The program's messages and the library's log lines, in the order they came, for the
    // caller to write after the output.
    std::string err;

    // Writes `text` as the next part of the output.
    void print(const std::string& text) const { write(text.data(), text.size()); }
};

// Runs the command line `args` (the program name left out) and returns its exit status.
int run(const std::vector<std::string>& args, Io* io);

}  // namespace inspect

#endif  // VELMORA_AUDIO_INSPECT_INSPECT_H
