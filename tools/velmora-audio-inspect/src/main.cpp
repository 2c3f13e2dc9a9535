#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Inspect.h"

namespace {

bool readAll(std::FILE* file, std::string* data) {
    char buffer[1 << 16];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof(buffer), file)) > 0) data->append(buffer, count);
    return std::ferror(file) == 0;
}

bool readPath(const std::string& path, std::string* data, std::string* error) {
    if (path == "-") {
        if (readAll(stdin, data)) return true;
        *error = std::string("standard input: ") + std::strerror(errno);
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    const bool read = file != nullptr && readAll(file, data);
    if (!read) *error = path + ": " + std::strerror(errno);
    if (file != nullptr) std::fclose(file);
    return read;
}

}  // namespace

int main(int argc, char** argv) {
    inspect::Io io;
    io.read = readPath;
    const int status = inspect::run(std::vector<std::string>(argv + 1, argv + argc), &io);
    std::fwrite(io.out.data(), 1, io.out.size(), stdout);
    // The output first, also when both streams go to one pipe.
    const bool written = std::fflush(stdout) == 0;
    std::fwrite(io.err.data(), 1, io.err.size(), stderr);
    if (written) return status;
    std::fprintf(stderr, "velmora-audio-inspect: standard output: %s\n", std::strerror(errno));
    return inspect::kBadInput;
}
