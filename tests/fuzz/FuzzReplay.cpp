// Runs a fuzz target once on every file of the given files and directories, in name
// order, so that seeds and kept reproducers run as ordinary tests without libFuzzer; or,
// given "--seeded N", on N inputs drawn from a fixed seed, whose first bytes take every
// value in turn so that each operation a target picks by it gets its share. A run that
// leaves a block allocated fails.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "UnderValgrind.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// One run of the target; false if it left a block allocated.
bool runOnce(const std::vector<uint8_t>& bytes, const char* name) {
    coreutils::testing::beginLiveWindow();
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    if (const size_t live = coreutils::testing::liveInWindow(); live != 0) {
        std::fprintf(stderr, "%s: %zu block(s) still allocated after the run\n", name, live);
        return false;
    }
    return true;
}

// Lengths up to a few kilobytes, enough for the largest legacy record and a long script.
constexpr size_t kLongestInput = 4096;
// Under valgrind every run is some fifty times slower; a twentieth of the inputs still reaches
// every operation.
constexpr size_t kValgrindShare = 20;

int runSeeded(size_t count) {
    if (coreutils::testing::underValgrind()) count /= kValgrindShare;
    std::mt19937 random(20261221);
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < count; ++i) {
        bytes.resize(1 + random() % kLongestInput);
        for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
        bytes[0] = static_cast<uint8_t>(i);
        const std::string name = "seeded input " + std::to_string(i);
        if (!runOnce(bytes, name.c_str())) return 1;
    }
    std::printf("%zu seeded inputs run\n", count);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    if (argc == 3 && std::string(argv[1]) == "--seeded") return runSeeded(std::stoul(argv[2]));
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        std::error_code error;
        if (fs::is_directory(argv[i], error)) {
            for (const auto& entry : fs::directory_iterator(argv[i])) {
                if (entry.is_regular_file()) inputs.push_back(entry.path());
            }
        } else if (fs::is_regular_file(argv[i], error)) {
            inputs.emplace_back(argv[i]);
        } else {
            std::fprintf(stderr, "no such input: %s\n", argv[i]);
            return 2;
        }
    }
    std::sort(inputs.begin(), inputs.end());
    if (inputs.empty()) {
        std::fputs("no inputs to replay\n", stderr);
        return 2;
    }
    for (const fs::path& path : inputs) {
        std::ifstream file(path, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        std::printf("replaying %s (%zu bytes)\n", path.filename().c_str(), bytes.size());
        std::fflush(stdout);
        if (!runOnce(std::vector<uint8_t>(bytes.begin(), bytes.end()), path.filename().c_str())) return 1;
    }
    std::printf("%zu inputs replayed\n", inputs.size());
    return 0;
}
