// Helpers of the log's tests: messages from signal handlers, an alarm that turns a hang into a
// failure, and waits on other threads and processes.
#ifndef VESK_LOG_TESTS_LOG_TEST_SUPPORT_H
#define VESK_LOG_TESTS_LOG_TEST_SUPPORT_H

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

namespace vesk_log_testing {

// Writes `message` whole to `fd`; async-signal-safe. A write that fails leaves the rest
// unwritten: there is nowhere else to report it.
inline void writeAll(int fd, const char* message) {
    size_t left = std::strlen(message);
    while (left > 0) {
        const ssize_t written = write(fd, message, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        message += written;
        left -= static_cast<size_t>(written);
    }
}

// Until disarmed, ends the process with status 1 and `message` once `seconds` have passed:
// a test that hangs fails instead, saying what hung. The message goes to standard error as
// it was when the watchdog was armed, should a test capture it later. One watchdog at a time.
class Watchdog {
  public:
    Watchdog(unsigned seconds, const char* message) {
        message_.store(message);
        fd_.store(dup(STDERR_FILENO));
        previous_ = std::signal(SIGALRM, &expired);
        alarm(seconds);
    }
    ~Watchdog() {
        alarm(0);
        std::signal(SIGALRM, previous_);
        close(fd_.exchange(-1));
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

  private:
    static void expired(int /*signal*/) {
        writeAll(fd_.load(), message_.load());
        _exit(1);
    }

    // Lock-free, so that the handler may read them.
    static inline std::atomic<const char*> message_{""};
    static inline std::atomic<int> fd_{-1};
    void (*previous_)(int);
};

// Whether this program is built with ThreadSanitizer (clang says so by a feature, gcc by a
// macro).
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VESK_LOG_TESTS_THREAD_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_THREAD__) || defined(VESK_LOG_TESTS_THREAD_SANITIZER)
constexpr bool kUnderThreadSanitizer = true;
#else
constexpr bool kUnderThreadSanitizer = false;
#endif

// Whether a child ended by SIGKILL, as the children of these tests do once their work is
// done: nothing then runs at their exit, where valgrind's leak check would count the blocks
// of the parent's other threads, which the child does not have.
inline bool childDone(pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// Whether the thread `thread` of this process sleeps in the kernel, as one blocked on a lock
// does. Where the system does not tell, it answers yes.
inline bool asleep(pid_t thread) {
    std::ifstream stat("/proc/self/task/" + std::to_string(thread) + "/stat");
    std::string fields;
    if (!std::getline(stat, fields)) return true;
    // The state follows the command name, which is in parentheses and may hold any byte.
    const size_t state = fields.rfind(')') + 2;
    return state >= fields.size() || fields[state] == 'S' || fields[state] == 'D';
}

// Waits until `done()`, sleeping between looks rather than yielding, so that under valgrind
// the threads it waits for get their turns.
template <typename Done>
void waitUntil(Done done) {
    while (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Waits until `thread` is set and asleep. Under valgrind a thread waiting for its turn to run
// looks asleep too, so there a test that waits for a thread to block proves less, but still
// never waits for ever.
inline void waitUntilAsleep(const std::atomic<pid_t>& thread) {
    waitUntil([&thread] { return thread.load() != 0 && asleep(thread.load()); });
}

}  // namespace vesk_log_testing

#endif  // VESK_LOG_TESTS_LOG_TEST_SUPPORT_H
