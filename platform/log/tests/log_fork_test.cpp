// Children forked while threads log and replace the sink: each must log, replace the sink
// and exit on its own. A child that hangs in the log is ended by its alarm.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "LogTestSupport.h"
#include "UnderValgrind.h"
#include "vesk/log.h"

namespace {

using vesk_log_testing::childDone;

constexpr int kThreadsLoggingAroundFork = 4;
constexpr unsigned kChildSeconds = 20;  // far longer than a child takes, even under valgrind

// A child that failed exits with its reason. One that did its work ends by SIGKILL, so that
// nothing runs at its exit: valgrind's leak check there would count the blocks of the
// parent's other threads, which the child does not have.
enum ChildFailure { kSinkNotReplaced = 1, kLineNotInItsSink = 2 };

std::atomic<long> gParentLines{0};
template <int Index>
void parentSink(int /*priority*/, const char* /*tag*/, const char* /*text*/) {
    gParentLines.fetch_add(1, std::memory_order_relaxed);
}
constexpr vesk_log_sink kParentSinks[] = {&parentSink<0>, &parentSink<1>};

int gChildLines = 0;  // only the child, single-threaded, calls its sink
void childSink(int /*priority*/, const char* /*tag*/, const char* /*text*/) {
    ++gChildLines;
}

[[noreturn]] void runChild() {
    alarm(kChildSeconds);
    vesk_log_print(VESK_LOG_INFO, "fork", "child %d, to the parent's sink", static_cast<int>(getpid()));
    const vesk_log_sink replaced = vesk_log_set_sink(&childSink);
    vesk_log_print(VESK_LOG_INFO, "fork", "child %d, to its own sink", static_cast<int>(getpid()));
    if (replaced == nullptr) _exit(kSinkNotReplaced);
    if (gChildLines != 1) _exit(kLineNotInItsSink);
    raise(SIGKILL);
    _exit(0);  // not reached
}

TEST(LogFork, ChildrenForkedWhileThreadsLogAndReplaceTheSinkLogAndExit) {
    const int children = coreutils::testing::rounds(1000, 10);
    const vesk_log_sink original = vesk_log_set_sink(kParentSinks[0]);
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    threads.reserve(kThreadsLoggingAroundFork + 1);
    for (int i = 0; i < kThreadsLoggingAroundFork; ++i) {
        threads.emplace_back([&stop, i] {
            while (!stop.load()) vesk_log_print(VESK_LOG_INFO, "fork", "line from thread %d", i);
        });
    }
    threads.emplace_back([&stop] {
        for (long swap = 0; !stop.load(); ++swap) vesk_log_set_sink(kParentSinks[swap % 2]);
    });

    // All forked first and waited for after, so that hung children run out their alarms
    // side by side.
    std::vector<pid_t> pids;
    for (int i = 0; i < children; ++i) {
        const pid_t pid = fork();
        if (pid == 0) runChild();
        if (pid < 0) {
            ADD_FAILURE() << "fork failed after " << i << " children";
            break;
        }
        pids.push_back(pid);
    }
    stop.store(true);
    for (std::thread& thread : threads) thread.join();
    vesk_log_set_sink(original);

    int done = 0;
    int hung = 0;
    for (const pid_t pid : pids) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
            ++done;
        } else if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) {
            ++hung;
        } else {
            ADD_FAILURE() << "child " << pid << ": exit status " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1)
                          << ", signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        }
    }
    EXPECT_EQ(hung, 0) << "children that hung in the log, of " << children;
    EXPECT_EQ(done, children);
}

// A sink that holds a mutex of its own while it writes, as one writing to a stream does, and
// takes a while. A fork that let it run on would leave the child that mutex held for ever.
std::mutex gSinkMutex;
std::atomic<bool> gInsideLockingSink{false};
void lockingSink(int /*priority*/, const char* /*tag*/, const char* /*text*/) {
    const std::lock_guard<std::mutex> hold(gSinkMutex);
    gInsideLockingSink.store(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

TEST(LogFork, ChildForkedWhileASinkHoldsItsOwnMutexLogsThroughIt) {
    const vesk_log_sink original = vesk_log_set_sink(&lockingSink);
    // The logging thread lives on until the fork is over, as a service's threads do.
    std::atomic<bool> forked{false};
    std::thread logger([&forked] {
        vesk_log_print(VESK_LOG_INFO, "fork", "a line that takes a while");
        while (!forked.load()) std::this_thread::yield();
    });
    while (!gInsideLockingSink.load()) std::this_thread::yield();
    const pid_t pid = fork();
    if (pid == 0) {
        alarm(kChildSeconds);
        vesk_log_print(VESK_LOG_INFO, "fork", "child %d, through the sink's mutex", static_cast<int>(getpid()));
        raise(SIGKILL);
    }
    forked.store(true);
    logger.join();
    vesk_log_set_sink(original);
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(childDone(pid)) << "the child hung in the sink, or failed";
}

// A fork handler registered before the log's. The prepare handlers run in the reverse order
// of their registration, so this one runs while the forking thread holds the log's lock for
// writing: the log can take it neither for reading nor for writing there, so the line must
// go to standard error, not to the sink installed, and a replacement must do nothing.
std::atomic<bool> gEarlyHandlerArmed{false};
std::atomic<long> gLinesInInstalledSink{0};
vesk_log_sink gReplacedInEarlyHandler = nullptr;
void installedSink(int /*priority*/, const char* /*tag*/, const char* /*text*/) {
    gLinesInInstalledSink.fetch_add(1);
}
void sinkNeverInstalled(int /*priority*/, const char* /*tag*/, const char* /*text*/) {}

void logFromEarlyForkHandler() {
    if (!gEarlyHandlerArmed.load()) return;
    vesk_log_print(VESK_LOG_INFO, "early", "from a fork handler");
    gReplacedInEarlyHandler = vesk_log_set_sink(&sinkNeverInstalled);
}
void registerEarlyForkHandler(int /*argc*/, char** /*argv*/, char** /*environment*/) {
    static_cast<void>(pthread_atfork(&logFromEarlyForkHandler, nullptr, nullptr));
}
// The program's preinit functions run before the initialisers of every library, the log's
// included, which registers its handlers as it loads.
__attribute__((section(".preinit_array"),
               used)) void (*const kRegisterEarlyForkHandler)(int, char**, char**) = &registerEarlyForkHandler;

TEST(LogFork, LogInAForkHandlerThatRunsWhileTheForkHoldsTheLockGoesToStandardError) {
    const vesk_log_sink original = vesk_log_set_sink(&installedSink);
    gEarlyHandlerArmed.store(true);
    ::testing::internal::CaptureStderr();
    const pid_t pid = fork();
    if (pid == 0) raise(SIGKILL);
    const std::string written = ::testing::internal::GetCapturedStderr();
    gEarlyHandlerArmed.store(false);
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(childDone(pid));
    EXPECT_EQ(gLinesInInstalledSink.load(), 0);
    EXPECT_EQ(written, "priority info, tag early: from a fork handler\n");
    EXPECT_EQ(gReplacedInEarlyHandler, nullptr);
    EXPECT_EQ(vesk_log_set_sink(original), &installedSink);
}

}  // namespace
