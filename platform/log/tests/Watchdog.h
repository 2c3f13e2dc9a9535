// What the log's tests write from a signal or terminate handler, and the alarm that turns a
// hang into a failure with a message.
#ifndef VESK_LOG_TESTS_WATCHDOG_H
#define VESK_LOG_TESTS_WATCHDOG_H

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace vesk_log_testing {

// Writes `message` whole to standard error; async-signal-safe. A write that fails leaves the
// rest unwritten: there is nowhere else to report it.
inline void writeToStderr(const char* message) {
    size_t left = std::strlen(message);
    while (left > 0) {
        const ssize_t written = write(STDERR_FILENO, message, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        message += written;
        left -= static_cast<size_t>(written);
    }
}

// Until disarmed, ends the process with status 1 and `message` once `seconds` have passed:
// a test that hangs fails instead, saying what hung. One watchdog at a time.
class Watchdog {
  public:
    Watchdog(unsigned seconds, const char* message) {
        message_.store(message);
        previous_ = std::signal(SIGALRM, &expired);
        alarm(seconds);
    }
    ~Watchdog() {
        alarm(0);
        std::signal(SIGALRM, previous_);
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

  private:
    static void expired(int /*signal*/) {
        writeToStderr(message_.load());
        _exit(1);
    }

    static inline std::atomic<const char*> message_{""};  // lock-free, so a handler may read it
    void (*previous_)(int);
};

}  // namespace vesk_log_testing

#endif  // VESK_LOG_TESTS_WATCHDOG_H
