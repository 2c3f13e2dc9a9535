// A sink that throws, while the caller of the log catches everything: the process ends in
// std::terminate, and the exception never reaches the caller. Compiled with exceptions, to
// hold the try.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <exception>
#include <stdexcept>

#include "LogTestSupport.h"
#include "vesk/log.h"

namespace {

void throwingSink(int /*priority*/, const char* /*tag*/, const char* /*text*/) {
    throw std::runtime_error("thrown by the sink");
}

[[noreturn]] void terminated() {
    vesk_log_testing::writeAll(STDERR_FILENO, "std::terminate\n");
    std::abort();
}

// Exits 0 if the exception reached the catch, 1 if the line returned at all.
[[noreturn]] void logToAThrowingSinkInsideATry() {
    std::set_terminate(&terminated);
    vesk_log_set_sink(&throwingSink);
    try {
        vesk_log_print(VESK_LOG_INFO, "throw", "a line for a sink that throws");
    } catch (...) {
        std::_Exit(0);
    }
    std::_Exit(1);
}

TEST(LogThrowingSinkDeathTest, EndsTheProcessEvenInsideTheCallersTry) {
    EXPECT_EXIT(logToAThrowingSinkInsideATry(), ::testing::KilledBySignal(SIGABRT), "std::terminate");
}

}  // namespace
