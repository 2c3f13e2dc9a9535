#include <unistd.h>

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

// Writes all of `data` to `fd`, straight to the file without a buffer, so that every fault
// is seen here: a full disk, a closed pipe (with SIGPIPE ignored), an I/O error, a closed
// descriptor. On failure, errno says why.
bool writeAll(int fd, const std::string& data) {
    for (size_t done = 0; done < data.size();) {
        const ssize_t written = write(fd, data.data() + done, data.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += static_cast<size_t>(written);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    inspect::Io io;
    io.read = readPath;
    const int status = inspect::run(std::vector<std::string>(argv + 1, argv + argc), &io);
    // The output first, also when both streams go to one pipe.
    if (!writeAll(STDOUT_FILENO, io.out)) {
        io.err += std::string("velmora-audio-inspect: standard output: ") + std::strerror(errno) + "\n";
        writeAll(STDERR_FILENO, io.err);
        return inspect::kBadInput;
    }
    // A message that cannot be written fails the command too, though it cannot say so.
    return writeAll(STDERR_FILENO, io.err) ? status : inspect::kBadInput;
}
