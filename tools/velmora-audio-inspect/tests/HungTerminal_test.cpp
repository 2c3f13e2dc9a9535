// Runs the program with its standard output on a terminal whose other side is closed, where
// every write fails with EIO: the program must exit 2 with one line that names the fault.
// Where the system has no pseudo-terminals (a chroot without /dev/pts), it is skipped.
//   velmora_audio_inspect_hung_terminal_test PROGRAM
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kSkipped = 77;  // CTest's SKIP_RETURN_CODE

// The terminal side of a pseudo-terminal whose controlling side is already closed.
int hungTerminal() {
    const int controller = posix_openpt(O_RDWR | O_NOCTTY);
    if (controller < 0 || grantpt(controller) != 0 || unlockpt(controller) != 0) return -1;
    const int terminal = open(ptsname(controller), O_RDWR | O_NOCTTY);
    close(controller);
    return terminal;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PROGRAM\n", argv[0]);
        return 2;
    }
    const int terminal = hungTerminal();
    if (terminal < 0 && (errno == ENOENT || errno == ENODEV)) {
        std::perror("skipped: no pseudo-terminal");
        return kSkipped;
    }
    int errors[2];
    if (terminal < 0 || pipe(errors) != 0) {
        std::perror("a pseudo-terminal and a pipe");
        return 1;
    }
    const pid_t child = fork();
    if (child == 0) {
        dup2(terminal, STDOUT_FILENO);
        dup2(errors[1], STDERR_FILENO);
        execl(argv[1], argv[1], "flags", "output", "to-hal", "AUDIO_OUTPUT_FLAG_FAST", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(errors[1]);
    close(terminal);
    std::string err;
    char buffer[256];
    for (ssize_t count = 0; (count = read(errors[0], buffer, sizeof(buffer))) > 0;) err.append(buffer, count);
    int status = 0;
    waitpid(child, &status, 0);
    const std::string expected = std::string("velmora-audio-inspect: standard output: ") + std::strerror(EIO) + "\n";
    if (WIFEXITED(status) && WEXITSTATUS(status) == 2 && err == expected) return 0;
    std::fprintf(stderr, "exit status %d and stderr \"%s\", expected 2 and \"%s\"\n",
                 WIFEXITED(status) ? WEXITSTATUS(status) : -1, err.c_str(), expected.c_str());
    return 1;
}
