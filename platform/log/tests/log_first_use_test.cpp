// A fork while another thread makes the process's first log call. This program never logs
// itself: each attempt forks a fresh process that has not logged yet, in which one thread
// logs for the first time as the other forks. The grandchild must then log, replace the sink
// and exit on its own; one that hangs in the log is ended by its alarm.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <thread>
#include <vector>

#include "UnderValgrind.h"
#include "vesk/log.h"

namespace {

constexpr unsigned kGrandchildSeconds = 20;  // far longer than a grandchild takes, even under valgrind
constexpr unsigned kAttemptSeconds = 2 * kGrandchildSeconds;
constexpr int kAttemptsAtOnce = 16;
// The fork comes a little later after the first call's start from one attempt to the next,
// so that the attempts together cover the whole first call.
constexpr int kDelaySteps = 64;

// How an attempt ends: its exit status.
enum AttemptResult { kDone = 0, kGrandchildHung = 1, kGrandchildFailed = 2, kForkFailed = 3 };

void quietSink(int /*priority*/, const char* /*tag*/, const char* /*text*/) {}

// Ends by SIGKILL when it did its work, so that nothing runs at its exit: valgrind's leak
// check there would count the blocks of the other thread, which it does not have.
[[noreturn]] void runGrandchild() {
    alarm(kGrandchildSeconds);
    if (vesk_log_set_sink(&quietSink) == nullptr) _exit(1);
    vesk_log_print(VESK_LOG_INFO, "first use", "grandchild %d", static_cast<int>(getpid()));
    raise(SIGKILL);
    _exit(1);  // not reached
}

[[noreturn]] void runAttempt(int attempt) {
    alarm(kAttemptSeconds);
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
    if (pid < 0) _exit(kForkFailed);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) _exit(kGrandchildFailed);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) _exit(kDone);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) _exit(kGrandchildHung);
    _exit(kGrandchildFailed);
}

TEST(LogFirstUse, ForkDuringTheFirstLogCallLeavesAChildThatLogs) {
    const int attempts = coreutils::testing::rounds(256, 16);
    int hung = 0;
    int attempt = 0;
    // A few at a time, waited for together, so that hung grandchildren run out their
    // alarms side by side.
    while (attempt < attempts) {
        std::vector<pid_t> pids;
        for (int i = 0; i < kAttemptsAtOnce && attempt < attempts; ++i, ++attempt) {
            const pid_t pid = fork();
            if (pid == 0) runAttempt(attempt);
            ASSERT_GT(pid, 0) << "fork failed at attempt " << attempt;
            pids.push_back(pid);
        }
        for (const pid_t pid : pids) {
            int status = 0;
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            ASSERT_TRUE(WIFEXITED(status)) << "attempt process " << pid << " ended by signal " << WTERMSIG(status);
            if (WEXITSTATUS(status) == kGrandchildHung) {
                ++hung;
            } else {
                EXPECT_EQ(WEXITSTATUS(status), kDone) << "attempt process " << pid;
            }
        }
    }
    EXPECT_EQ(hung, 0) << "grandchildren that hung in the log, of " << attempts;
}

}  // namespace
