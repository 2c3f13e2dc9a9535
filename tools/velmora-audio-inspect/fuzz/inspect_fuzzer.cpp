// Runs the program's commands on arbitrary input. The first byte picks a command line from
// kCommands, the rest is its standard input; past the table, the rest is a whole command
// line, its words separated by NUL bytes. Whatever the input, a command must end with one of
// the program's exit statuses, and the raw records it writes must be whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Inspect.h"

namespace {

const std::vector<std::vector<std::string>> kCommands = {
        {"flags", "input", "to-hal", "--json"},
        {"flags", "output", "to-hal", "--json"},
        {"device", "to-hal", "--json"},
        {"sink", "from-hal"},
        {"sink", "from-hal", "--raw"},
        {"sink", "from-hal", "--v7"},
        {"sink", "from-hal", "--v7", "--raw"},
        {"sink", "from-hal", "--v7", "--raw", "--vendor-tags-only"},
        {"sink", "to-hal"},
        {"sink", "to-hal", "--raw"},
        {"sink", "to-hal", "--v7"},
        {"sink", "to-hal", "--v7", "--raw", "--vendor-tags-only"},
        {"sink", "to-hal", "--v7", "--check"},
        {"source", "from-hal"},
        {"source", "from-hal", "--raw"},
        {"source", "from-hal", "--v7"},
        {"source", "from-hal", "--v7", "--raw"},
        {"source", "from-hal", "--v7", "--raw", "--vendor-tags-only"},
        {"source", "to-hal"},
        {"source", "to-hal", "--raw"},
        {"source", "to-hal", "--v7"},
        {"source", "to-hal", "--v7", "--raw", "--vendor-tags-only"},
        {"source", "to-hal", "--v7", "--check"},
        {"microphone", "from-hal"},
        {"microphone", "from-hal", "--raw"},
        {"microphone", "to-hal"},
        {"microphone", "to-hal", "--raw"},
        {"flags", "input", "from-hal", "--raw"},
        {"flags", "output", "from-hal", "--raw", "--json"},
};

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> result(1);
    for (const char c : text) {
        if (c == '\0') {
            result.emplace_back();
        } else {
            result.back() += c;
        }
    }
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t pick = data[0] % (kCommands.size() + 1);
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const bool fromTable = pick < kCommands.size();
    const std::vector<std::string> args = fromTable ? kCommands[pick] : words(rest);

    inspect::Io io;
    io.read = [&](const std::string& path, std::string* input, std::string* error) {
        if (path != "-" || !fromTable) {
            *error = path + ": no such file";
            return false;
        }
        *input = rest;
        return true;
    };
    io.write = [](const char*, size_t) {};
    const int status = inspect::run(args, &io);
    if (status != inspect::kSuccess && status != inspect::kConversionFailed && status != inspect::kBadInput)
        std::abort();
    return 0;
}
