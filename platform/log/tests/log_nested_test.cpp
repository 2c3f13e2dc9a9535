// A sink that logs on its own thread while a replacement of the sink or a fork waits for that
// sink to return: its lines must not wait in turn, which would be for ever, and must reach
// standard error whole and in the order it logged them. A sink that replaces the sink must
// not wait either.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <future>
#include <string>
#include <thread>

#include "LogTestSupport.h"
#include "vesk/log.h"

namespace {

using vesk_log_testing::childDone;
using vesk_log_testing::Watchdog;

constexpr unsigned kNestedTestSeconds = 60;  // far longer than a test takes, even under valgrind

// What the sink and the thread that waits for it tell each other.
struct Nesting {
    std::promise<void> entered;    // the sink runs
    std::atomic<pid_t> waiter{0};  // the thread about to replace the sink or fork
};
Nesting* gNesting = nullptr;

// Logs twice, once the waiter blocks, as it does waiting for this sink to return.
void nestingSink(int /*priority*/, const char* /*tag*/, const char* text) {
    gNesting->entered.set_value();
    vesk_log_testing::waitUntilAsleep(gNesting->waiter);
    vesk_log_print(VESK_LOG_WARN, "nested", "first, inside \"%s\"", text);
    vesk_log_print(VESK_LOG_INFO, nullptr, "second, inside \"%s\"", text);
}

void quietSink(int /*priority*/, const char* /*tag*/, const char* /*text*/) {}

constexpr char kNestedLines[] =
        "priority warn, tag nested: first, inside \"the sink's own line\"\n"
        "priority info, no tag: second, inside \"the sink's own line\"\n";

// Runs `waitForTheSink` on this thread while another is inside the nesting sink, and returns
// what standard error received meanwhile.
template <typename WaitForTheSink>
std::string nestedLinesWhile(WaitForTheSink waitForTheSink) {
    Nesting nesting;
    gNesting = &nesting;
    const vesk_log_sink original = vesk_log_set_sink(&nestingSink);
    std::string written;
    {
        const Watchdog watchdog(kNestedTestSeconds, "a line logged by a sink waited for the sink to return\n");
        ::testing::internal::CaptureStderr();
        std::thread logger([] { vesk_log_print(VESK_LOG_INFO, "outer", "the sink's own line"); });
        nesting.entered.get_future().wait();
        nesting.waiter.store(gettid());
        waitForTheSink();
        logger.join();
        written = ::testing::internal::GetCapturedStderr();
    }
    vesk_log_set_sink(original);
    gNesting = nullptr;
    return written;
}

TEST(LogNested, LinesOfASinkGoToStandardErrorWhileAReplacementWaitsForIt) {
    vesk_log_sink replaced = nullptr;
    const std::string written = nestedLinesWhile([&replaced] { replaced = vesk_log_set_sink(&quietSink); });
    EXPECT_EQ(replaced, &nestingSink);
    EXPECT_EQ(written, kNestedLines);
}

TEST(LogNested, LinesOfASinkGoToStandardErrorWhileAForkWaitsForIt) {
    pid_t child = -1;
    const std::string written = nestedLinesWhile([&child] {
        child = fork();
        if (child == 0) raise(SIGKILL);
    });
    ASSERT_GT(child, 0);
    EXPECT_TRUE(childDone(child));
    EXPECT_EQ(written, kNestedLines);
}

// A sink that tries to replace itself: the replacement would wait for that sink to return.
vesk_log_sink gReplacedFromTheSink = &quietSink;
void replacingSink(int /*priority*/, const char* /*tag*/, const char* /*text*/) {
    gReplacedFromTheSink = vesk_log_set_sink(&quietSink);
}

TEST(LogNested, ReplacementFromASinkReplacesNothingAndReturnsNull) {
    const vesk_log_sink original = vesk_log_set_sink(&replacingSink);
    {
        const Watchdog watchdog(kNestedTestSeconds, "a replacement of the sink from inside a sink waited for it\n");
        vesk_log_print(VESK_LOG_INFO, "outer", "a line for a sink that replaces itself");
    }
    EXPECT_EQ(gReplacedFromTheSink, nullptr);
    EXPECT_EQ(vesk_log_set_sink(original), &replacingSink);
}

}  // namespace
