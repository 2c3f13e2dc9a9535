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

// Writes all of `size` bytes at `data` to `fd`, straight to the file without a buffer, so that
// every fault is seen here: a full disk, a closed pipe (with SIGPIPE ignored), an I/O error, a
// closed descriptor. On failure, errno says why.
bool writeAll(int fd, const char* data, size_t size) {
    for (size_t done = 0; done < size;) {
        const ssize_t written = write(fd, data + done, size - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += static_cast<size_t>(written);
    }
    return true;
}

// The output, written as the command makes it. Its first fault ends it; the messages name
// that fault after their own.
class Output {
  public:
    void write(const char* data, size_t size) {
        if (!failed_ && !writeAll(STDOUT_FILENO, data, size)) {
            failed_ = true;
            error_ = errno;
        }
    }
    bool failed() const { return failed_; }
    int error() const { return error_; }

  private:
    bool failed_ = false;
    int error_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    inspect::Io io;
    Output output;
    io.read = readPath;
    io.write = [&](const char* data, size_t size) { output.write(data, size); };
    int status = inspect::run(std::vector<std::string>(argv + 1, argv + argc), &io);
    // The messages after the output, also when both streams go to one pipe.
    if (output.failed()) {
        io.err += std::string("velmora-audio-inspect: standard output: ") + std::strerror(output.error()) + "\n";
        status = inspect::kBadInput;
    }
    // A message that cannot be written fails the command too, though it cannot say so.
    return writeAll(STDERR_FILENO, io.err.data(), io.err.size()) ? status : inspect::kBadInput;
}
