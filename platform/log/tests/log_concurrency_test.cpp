// Threads log while the sink is swapped, in this process and in a forked child; run under
// ThreadSanitizer by the tsan preset.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "LogTestSupport.h"
#include "UnderValgrind.h"
#include "vesk/log.h"

namespace {

using coreutils::testing::rounds;
using vesk_log_testing::childDone;
using vesk_log_testing::waitUntil;
using vesk_log_testing::Watchdog;

constexpr int kLoggingThreads = 4;

// Per sink: whether its owner has taken it back, and the lines it received after that.
struct SinkState {
    std::atomic<bool> retired{true};
    std::atomic<long> lines{0};
    std::atomic<long> linesAfterRetirement{0};
};
SinkState gStates[2];

template <int Index>
void countingSink(int /*priority*/, const char* /*tag*/, const char* /*text*/) {
    SinkState& state = gStates[Index];
    state.lines.fetch_add(1);
    if (state.retired.load()) state.linesAfterRetirement.fetch_add(1);
}

constexpr vesk_log_sink kSinks[] = {&countingSink<0>, &countingSink<1>};

TEST(LogSinkSwap, ReplacedSinkReceivesNoLineOnceTheSwapReturns) {
    gStates[0].retired.store(false);
    const vesk_log_sink original = vesk_log_set_sink(kSinks[0]);
    std::atomic<bool> stop{false};
    std::vector<std::thread> loggers;
    loggers.reserve(kLoggingThreads);
    for (int i = 0; i < kLoggingThreads; ++i) {
        loggers.emplace_back([&stop, i] {
            while (!stop.load()) vesk_log_print(VESK_LOG_INFO, "swap", "line from thread %d", i);
        });
    }
    // Where threads run one at a time (under valgrind, say), the swaps could otherwise all
    // be over before any line is printed.
    while (gStates[0].lines.load() == 0) std::this_thread::yield();
    const int swaps = rounds(100000, 200);
    for (int swap = 1; swap <= swaps; ++swap) {
        const int next = swap % 2;
        gStates[next].retired.store(false);
        const vesk_log_sink replaced = vesk_log_set_sink(kSinks[next]);
        ASSERT_EQ(replaced, kSinks[1 - next]);
        gStates[1 - next].retired.store(true);
    }
    const long linesBeforeLastSink = gStates[swaps % 2].lines.load();
    while (gStates[swaps % 2].lines.load() == linesBeforeLastSink) std::this_thread::yield();
    stop.store(true);
    for (std::thread& logger : loggers) logger.join();
    vesk_log_set_sink(original);

    EXPECT_EQ(gStates[0].linesAfterRetirement.load(), 0);
    EXPECT_EQ(gStates[1].linesAfterRetirement.load(), 0);
}

// Lines that overlap: a sink returns only once another line has entered a sink after it, or
// after a short wait. Were readers of the lock let in ahead of a waiting replacement, some
// thread would always be inside a sink and the replacement would wait for ever.
std::atomic<long> gEnteredSinks{0};
template <int Index>
void overlappingSink(int /*priority*/, const char* /*tag*/, const char* /*text*/) {
    const long entered = gEnteredSinks.fetch_add(1) + 1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(1);
    while (gEnteredSinks.load() == entered && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
}
constexpr vesk_log_sink kOverlappingSinks[] = {&overlappingSink<0>, &overlappingSink<1>};

constexpr unsigned kWatchdogSeconds = 30;  // far longer than the replacements take, even under valgrind

// Replaces the sink, under a watchdog, while threads log lines that overlap; returns how many
// replacements returned another sink than the one they replaced.
int misreplacedWhileThreadsKeepLogging() {
    const vesk_log_sink original = vesk_log_set_sink(kOverlappingSinks[0]);
    const long enteredBefore = gEnteredSinks.load();
    std::atomic<bool> stop{false};
    std::vector<std::thread> loggers;
    loggers.reserve(kLoggingThreads);
    for (int i = 0; i < kLoggingThreads; ++i) {
        loggers.emplace_back([&stop, i] {
            while (!stop.load()) vesk_log_print(VESK_LOG_INFO, "overlap", "line from thread %d", i);
        });
    }
    int misreplaced = 0;
    {
        const Watchdog watchdog(kWatchdogSeconds, "vesk_log_set_sink did not return while threads kept logging\n");
        waitUntil([enteredBefore] { return gEnteredSinks.load() >= enteredBefore + kLoggingThreads; });
        const int replacements = rounds(100, 10);
        for (int i = 1; i <= replacements; ++i) {
            if (vesk_log_set_sink(kOverlappingSinks[i % 2]) != kOverlappingSinks[1 - i % 2]) ++misreplaced;
        }
    }
    stop.store(true);
    for (std::thread& logger : loggers) logger.join();
    vesk_log_set_sink(original);
    return misreplaced;
}

TEST(LogSinkSwap, ReplacementReturnsWhileThreadsKeepLogging) {
    EXPECT_EQ(misreplacedWhileThreadsKeepLogging(), 0);
}

// The lock that the child builds afresh after a fork must let writers go first too. Not
// under ThreadSanitizer, which keeps the parent's view of the lock, held by the fork, past
// the child's rebuilding it, and reports the child's first line as a misuse.
TEST(LogSinkSwap, ReplacementInAForkedChildReturnsWhileThreadsKeepLogging) {
    if (vesk_log_testing::kUnderThreadSanitizer) GTEST_SKIP() << "ThreadSanitizer does not follow the child's new lock";
    const pid_t child = fork();
    if (child == 0) {
        if (misreplacedWhileThreadsKeepLogging() != 0) _exit(2);
        raise(SIGKILL);
    }
    ASSERT_GT(child, 0);
    EXPECT_TRUE(childDone(child)) << "the child's replacements hung or returned the wrong sink";
}

}  // namespace
