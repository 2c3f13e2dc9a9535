// Runs the program with a handler of SIGUSR1 that does not restart system calls (NoRestart,
// preloaded) and signals it while it waits for its standard input: the read must be retried,
// as the writes are, and the command succeed. Skipped where /proc does not show the process.
//   velmora_audio_inspect_interrupted_test PROGRAM PRELOAD
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

constexpr int kSkipped = 77;  // CTest's SKIP_RETURN_CODE

// The state letter of /proc/PID/stat ('S' sleeping, 'R' running), or 0 where it cannot be read.
char state(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return 0;
    const size_t end = line.rfind(')');
    return end == std::string::npos || end + 2 >= line.size() ? 0 : line[end + 2];
}

// Whether the process runs the program already, not this one before its exec.
bool execed(pid_t pid, const char* program) {
    char target[4096] = {};
    const std::string link = "/proc/" + std::to_string(pid) + "/exe";
    const ssize_t size = readlink(link.c_str(), target, sizeof(target) - 1);
    char* resolved = realpath(program, nullptr);
    const bool same = size > 0 && resolved != nullptr && std::strcmp(target, resolved) == 0;
    std::free(resolved);
    return same;
}

// Whether a signal sent to the process waits still, not yet taken by its handler.
bool signalPending(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        const bool pending = line.rfind("SigPnd:", 0) == 0 || line.rfind("ShdPnd:", 0) == 0;
        if (pending && line.find_first_not_of("0", line.find_first_not_of(" \t", 7)) != std::string::npos) return true;
    }
    return false;
}

std::string readAll(int fd) {
    std::string text;
    char buffer[256];
    for (ssize_t count = 0; (count = read(fd, buffer, sizeof(buffer))) > 0;) text.append(buffer, count);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PROGRAM PRELOAD\n", argv[0]);
        return 2;
    }
    if (state(getpid()) == 0) {
        std::fprintf(stderr, "skipped: no /proc\n");
        return kSkipped;
    }
    // The program may have exited already, where its read is not retried.
    std::signal(SIGPIPE, SIG_IGN);
    int input[2];
    int output[2];
    if (pipe(input) != 0 || pipe(output) != 0) {
        std::perror("pipes");
        return 1;
    }
    const pid_t child = fork();
    if (child == 0) {
        dup2(input[0], STDIN_FILENO);
        dup2(output[1], STDOUT_FILENO);
        dup2(output[1], STDERR_FILENO);
        close(input[1]);
        setenv("LD_PRELOAD", argv[2], 1);
        // A sanitizer's runtime would refuse to come after the preloaded library.
        setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);
        execl(argv[1], argv[1], "flags", "input", "from-hal", "--raw", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(input[0]);
    close(output[1]);
    // Its only wait is the read of its standard input, which no byte has reached yet.
    while (!execed(child, argv[1]) || state(child) != 'S') usleep(1000);
    kill(child, SIGUSR1);
    // Input that came before the handler ran would let the read return it, uninterrupted.
    while (signalPending(child)) usleep(1000);
    const uint32_t mask = 1;  // AUDIO_INPUT_FLAG_FAST
    const bool written = write(input[1], &mask, sizeof(mask)) == sizeof(mask);
    close(input[1]);
    const std::string printed = readAll(output[0]);
    int status = 0;
    waitpid(child, &status, 0);
    const std::string expected = "AUDIO_INPUT_FLAG_FAST\n";
    if (written && WIFEXITED(status) && WEXITSTATUS(status) == 0 && printed == expected) return 0;
    std::fprintf(stderr, "exit status %d and output \"%s\", expected 0 and \"%s\"\n",
                 WIFEXITED(status) ? WEXITSTATUS(status) : -1, printed.c_str(), expected.c_str());
    return 1;
}
