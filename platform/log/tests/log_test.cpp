/*
 * Checks what vesk_log_print hands on, at two points. The first two tests read lines back from a
 * LogCapture as priority, tag and text. The last two create no capture and compare standard error
 * with the exact text the default sink writes, so they rely on no other sink being installed when
 * they run.
 */
#include "vesk/log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "LogCapture.h"

namespace {

using coreutils::testing::LogCapture;
using coreutils::testing::LogLine;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::StartsWith;

// A null tag arrives as false with empty text, a given one as true with its text.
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
    // The result is the length kept, one less than the buffer to leave room for the terminator,
    // and not the full length snprintf would report.
    EXPECT_EQ(vesk_log_print(VESK_LOG_INFO, nullptr, "%s", longText.c_str()), VESK_LOG_MAX_MESSAGE - 1);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].text.size(), size_t{VESK_LOG_MAX_MESSAGE - 1});
}

TEST(Log, DefaultSinkWritesOnePlainLineToStderr) {
    struct Case {
        int priority;
        const char* tag;
        const char* line;
    };
    // A null tag prints "no tag" while an empty one prints "tag " and nothing more. Priorities
    // without a name, 9 and the smallest int, print as numbers.
    const Case cases[] = {
            {VESK_LOG_ERROR, nullptr, "priority error, no tag: Unknown audio input flag \"X\"\n"},
            {VESK_LOG_WARN, "CoreUtils", "priority warn, tag CoreUtils: Unknown audio input flag \"X\"\n"},
            {VESK_LOG_VERBOSE, "", "priority verbose, tag : Unknown audio input flag \"X\"\n"},
            {VESK_LOG_DEBUG, "t", "priority debug, tag t: Unknown audio input flag \"X\"\n"},
            {VESK_LOG_INFO, "t", "priority info, tag t: Unknown audio input flag \"X\"\n"},
            {VESK_LOG_FATAL, "t", "priority fatal, tag t: Unknown audio input flag \"X\"\n"},
            {9, nullptr, "priority 9, no tag: Unknown audio input flag \"X\"\n"},
            {-2147483647 - 1, "t", "priority -2147483648, tag t: Unknown audio input flag \"X\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ::testing::internal::CaptureStderr();
        vesk_log_print(c.priority, c.tag, "Unknown audio input flag \"%s\"", "X");
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.line);
    }
}

TEST(Log, DefaultSinkCutsALongTagButNeverTheText) {
    const std::string tag(size_t{4} * VESK_LOG_MAX_MESSAGE, 't');
    // The longest text that formatting leaves whole, so a missing character could only be the
    // default sink's doing.
    const std::string text(VESK_LOG_MAX_MESSAGE - 1, 'x');
    ::testing::internal::CaptureStderr();
    vesk_log_print(VESK_LOG_INFO, tag.c_str(), "%s", text.c_str());
    const std::string line = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(line, StartsWith("priority info, tag ttt"));
    // The cut falls inside the tag: the separator, the whole text and the newline must still
    // follow.
    EXPECT_THAT(line, EndsWith("t: " + text + "\n"));
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1);
}

}  // namespace
