#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Inspect.h"

namespace {

// Reads all of `fd` into `data`, retrying a read that a signal interrupted (a handler
// installed without SA_RESTART), as the writes do. A file's size is reserved at once, so that
// the text is not copied as it grows.
bool readAll(int fd, std::string* data) {
    struct stat status = {};
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
        data->reserve(static_cast<size_t>(status.st_size));
    }
    char buffer[1 << 16];
    for (;;) {
        const ssize_t count = read(fd, buffer, sizeof(buffer));
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return count == 0;
        data->append(buffer, static_cast<size_t>(count));
    }
}

int openFile(const std::string& path) {
    int fd = -1;
    do {
        fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool readPath(const std::string& path, std::string* data, std::string* error) {
    const bool standardInput = path == "-";
    const int fd = standardInput ? STDIN_FILENO : openFile(path);
    const bool read = fd >= 0 && readAll(fd, data);
    if (!read) *error = (standardInput ? std::string("standard input") : path) + ": " + std::strerror(errno);
    if (!standardInput && fd >= 0) close(fd);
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
