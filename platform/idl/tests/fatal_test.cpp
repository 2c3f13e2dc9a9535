#include "vesk/fatal.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "vesk/log.h"

namespace velmora::hardware::details {
namespace {

// Writes what the log received to stderr, where the death test can read it.
void priorityToStderr(int priority, const char* tag, const char* text) {
    std::fprintf(stderr, "logged at %d by %s: %s\n", priority, tag != nullptr ? tag : "(none)", text);
}

using LogAlwaysFatalDeathTest = ::testing::Test;

TEST_F(LogAlwaysFatalDeathTest, LogsTheMessageAtFatalPriorityThenAborts) {
    EXPECT_DEATH(
            {
                vesk_log_set_sink(&priorityToStderr);
                logAlwaysFatal("the end");
            },
            "logged at " + std::to_string(VESK_LOG_FATAL) + " by vesk: the end\n");
}

}  // namespace
}  // namespace velmora::hardware::details
