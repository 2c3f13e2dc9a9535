// Threads log while the sink is swapped; run under ThreadSanitizer by the tsan preset.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "vesk/log.h"

namespace {

constexpr int kLoggingThreads = 4;
constexpr int kSwaps = 100000;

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
    for (int swap = 1; swap <= kSwaps; ++swap) {
        const int next = swap % 2;
        gStates[next].retired.store(false);
        const vesk_log_sink replaced = vesk_log_set_sink(kSinks[next]);
        ASSERT_EQ(replaced, kSinks[1 - next]);
        gStates[1 - next].retired.store(true);
    }
    const long linesBeforeLastSink = gStates[kSwaps % 2].lines.load();
    while (gStates[kSwaps % 2].lines.load() == linesBeforeLastSink) std::this_thread::yield();
    stop.store(true);
    for (std::thread& logger : loggers) logger.join();
    vesk_log_set_sink(original);

    EXPECT_EQ(gStates[0].linesAfterRetirement.load(), 0);
    EXPECT_EQ(gStates[1].linesAfterRetirement.load(), 0);
}

}  // namespace
