// A fork while another thread makes the process's first log call. This program never logs
// itself: each attempt forks a fresh process that has not logged yet, in which one thread
// logs for the first time as the other forks. The grandchild must then log, replace the sink
// and exit on its own; one that hangs in the log is ended by its alarm.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <thread>
#include <utility>
#include <vector>

#include "UnderValgrind.h"
#include "vesk/log.h"

namespace {

constexpr unsigned kGrandchildSeconds = 20;  // far longer than a grandchild takes, even under valgrind
constexpr unsigned kAttemptSeconds = 2 * kGrandchildSeconds;
constexpr int kAttempts = 256;
constexpr int kAttemptsUnderValgrind = 16;
constexpr int kAttemptsAtOnce = 16;
// The fork comes a little later after the first call's start from one attempt to the next,
// so that the attempts together cover the whole first call.
constexpr int kDelaySteps = 64;

// How an attempt went, written by its process into memory it shares with this one.
enum Outcome : unsigned char { kUnreported = 0, kDone, kGrandchildHung, kGrandchildFailed, kForkFailed };

void quietSink(int /*priority*/, const char* /*tag*/, const char* /*text*/) {}

// The processes forked here end by SIGKILL, so that nothing runs at their exit: valgrind's
// leak check there would count blocks whose owners, such as the other thread, are gone.
[[noreturn]] void endHere() {
    raise(SIGKILL);
    _exit(1);  // not reached
}

[[noreturn]] void runGrandchild() {
    alarm(kGrandchildSeconds);
    if (vesk_log_set_sink(&quietSink) == nullptr) _exit(1);
    vesk_log_print(VESK_LOG_INFO, "first use", "grandchild %d", static_cast<int>(getpid()));
    endHere();
}

Outcome forkDuringTheFirstLogCall(int attempt) {
    std::atomic<bool> go{false};
    std::thread first([&go] {
        while (!go.load()) {
        }
        vesk_log_set_sink(&quietSink);
    });
    go.store(true);
    for (volatile int delay = 0; delay < attempt % kDelaySteps * 16; delay = delay + 1) {
    }
    const pid_t pid = fork();
    if (pid == 0) runGrandchild();
    first.join();
    if (pid < 0) return kForkFailed;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFSIGNALED(status)) return kGrandchildFailed;
    if (WTERMSIG(status) == SIGKILL) return kDone;
    return WTERMSIG(status) == SIGALRM ? kGrandchildHung : kGrandchildFailed;
}

TEST(LogFirstUse, ForkDuringTheFirstLogCallLeavesAChildThatLogs) {
    const int attempts = coreutils::testing::rounds(kAttempts, kAttemptsUnderValgrind);
    void* const shared = mmap(nullptr, attempts, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    auto* const outcomes = static_cast<volatile Outcome*>(shared);
    int hung = 0;
    int attempt = 0;
    // A few at a time, waited for together, so that hung grandchildren run out their
    // alarms side by side.
    while (attempt < attempts) {
        std::vector<std::pair<pid_t, int>> started;
        for (int i = 0; i < kAttemptsAtOnce && attempt < attempts; ++i, ++attempt) {
            const pid_t pid = fork();
            if (pid == 0) {
                alarm(kAttemptSeconds);
                outcomes[attempt] = forkDuringTheFirstLogCall(attempt);
                endHere();
            }
            ASSERT_GT(pid, 0) << "fork failed at attempt " << attempt;
            started.emplace_back(pid, attempt);
        }
        for (const auto& [pid, which] : started) {
            int status = 0;
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            const Outcome outcome = outcomes[which];
            if (outcome == kGrandchildHung) {
                ++hung;
            } else {
                EXPECT_EQ(outcome, kDone) << "attempt " << which << ", wait status " << status;
            }
        }
    }
    munmap(shared, attempts);
    EXPECT_EQ(hung, 0) << "grandchildren that hung in the log, of " << attempts;
}

}  // namespace
