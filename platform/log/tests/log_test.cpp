#include "vesk/log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "LogCapture.h"

namespace {

using coreutils::testing::LogCapture;
using coreutils::testing::LogLine;
using ::testing::ElementsAre;
using ::testing::EndsWith;

TEST(Log, SinkReceivesPriorityTagAndFormattedText) {
    LogCapture capture;
    vesk_log_print(VESK_LOG_ERROR, nullptr, "Unknown value 0x%X", 0x800u);
    vesk_log_print(VESK_LOG_WARN, "tag", "%s and %zu", "text", size_t{40});
    EXPECT_THAT(capture.lines(),
                ElementsAre(LogLine{6, false, "", "Unknown value 0x800"}, LogLine{5, true, "tag", "text and 40"}));
}

TEST(Log, LongMessagesAreCutToTheBuffer) {
    LogCapture capture;
    const std::string longText(size_t{3} * VESK_LOG_MAX_MESSAGE, 'x');
    EXPECT_EQ(vesk_log_print(VESK_LOG_INFO, nullptr, "%s", longText.c_str()), VESK_LOG_MAX_MESSAGE - 1);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].text.size(), size_t{VESK_LOG_MAX_MESSAGE - 1});
}

TEST(Log, DefaultSinkWritesOneLineToStderrEndingWithTheText) {
    ::testing::internal::CaptureStderr();
    vesk_log_print(VESK_LOG_ERROR, nullptr, "Unknown audio input flag \"%s\"", "X");
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), EndsWith("Unknown audio input flag \"X\"\n"));
}

}  // namespace
