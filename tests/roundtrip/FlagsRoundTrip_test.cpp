/*
 * Sends flag masks through their list of names and back, and checks statuses, log lines and memory
 * allocations on the way. A table pairs the two conversions of each direction with the bits that
 * have names, so the same expectations, computed from that mask, serve input and output flags.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "CoreUtils.h"
#include "LogCapture.h"

namespace velmora::hardware::audio::V7_0::implementation {
namespace {

using coreutils::testing::AllocationScope;
using coreutils::testing::errorLine;
using coreutils::testing::LogCapture;
using coreutils::testing::LogLine;
using Names = std::vector<std::string>;

// Holds what differs between input and output flags; namedMask has a bit set for each flag that
// has a name.
struct Direction {
    const char* label;
    status_t (*fromHal)(uint32_t, vesk_vec<vesk_string>*);
    status_t (*toHal)(const vesk_vec<vesk_string>&, uint32_t*);
    uint32_t namedMask;
};

// 0x7FF is bits 0 to 10, eleven names. 0x1FE7FF is bits 0 to 10 and 13 to 20, nineteen names, with
// a gap at bits 11 and 12.
const Direction kDirections[] = {
        {"input", &CoreUtils::audioInputFlagsFromHal, &CoreUtils::audioInputFlagsToHal, 0x7FF},
        {"output", &CoreUtils::audioOutputFlagsFromHal, &CoreUtils::audioOutputFlagsToHal, 0x1FE7FF},
};

struct RoundTrip {
    status_t fromStatus;
    status_t toStatus;
    Names names;
    uint32_t mask;
};

RoundTrip throughNames(const Direction& direction, uint32_t mask) {
    RoundTrip result{};
    vesk_vec<vesk_string> flags;
    result.fromStatus = direction.fromHal(mask, &flags);
    result.names.assign(flags.begin(), flags.end());
    // Runs even if the first conversion failed, since the names it did deliver must still convert
    // without error.
    result.toStatus = direction.toHal(flags, &result.mask);
    return result;
}

TEST(FlagsRoundTrip, MasksComeBackWithoutTheirUnnamedBits) {
    LogCapture log;
    for (const Direction& direction : kDirections) {
        // 0x1800 is just the gap at bits 11 and 12, unnamed in both directions. 0x0010A005 is bits
        // 0, 2, 13, 15 and 20: all named for output, but input keeps only 0x5.
        for (uint32_t mask : {0u, 0x1u, 0x5u, 0x80000000u, 0x1800u, 0x0010A005u, direction.namedMask, 0xFFFFFFFFu}) {
            SCOPED_TRACE(::testing::Message() << direction.label << " 0x" << std::hex << mask);
            // Drops the lines of the previous mask, as the count below is per mask.
            log.clear();

            const RoundTrip trip = throughNames(direction, mask);

            const uint32_t unnamed = mask & ~direction.namedMask;
            EXPECT_EQ(trip.fromStatus, unnamed == 0 ? 0 : -EINVAL);
            EXPECT_EQ(trip.toStatus, 0);
            EXPECT_EQ(trip.mask, mask & direction.namedMask);
            EXPECT_EQ(trip.names.size(), static_cast<size_t>(__builtin_popcount(trip.mask)));
            // One line per unnamed bit: 0xFFFFFFFF gives 21 for input and 13 for output.
            EXPECT_EQ(log.lines().size(), static_cast<size_t>(__builtin_popcount(unnamed)));
        }
    }
}

TEST(FlagsRoundTrip, NamesComeBackOnceInBitOrderWithoutNone) {
    LogCapture log;
    // Out of bit order on purpose, with a repeated name, the _NONE name and one name from the
    // input side.
    vesk_vec<vesk_string> names = std::vector<vesk_string>{
            "AUDIO_OUTPUT_FLAG_VOIP_RX", "AUDIO_OUTPUT_FLAG_NONE",    "AUDIO_OUTPUT_FLAG_PRIMARY",
            "AUDIO_INPUT_FLAG_SYNC",     "AUDIO_OUTPUT_FLAG_VOIP_RX", "AUDIO_OUTPUT_FLAG_DEEP_BUFFER"};
    audio_output_flags_t mask = 0;
    vesk_vec<vesk_string> back;

    // The input name alone causes the error; the mask still collects the valid output names.
    EXPECT_EQ(CoreUtils::audioOutputFlagsToHal(names, &mask), -EINVAL);
    EXPECT_EQ(mask, static_cast<audio_output_flags_t>(AUDIO_OUTPUT_FLAG_PRIMARY | AUDIO_OUTPUT_FLAG_DEEP_BUFFER |
                                                      AUDIO_OUTPUT_FLAG_VOIP_RX));
    EXPECT_EQ(CoreUtils::audioOutputFlagsFromHal(mask, &back), 0);
    EXPECT_EQ(Names(back.begin(), back.end()),
              (Names{"AUDIO_OUTPUT_FLAG_PRIMARY", "AUDIO_OUTPUT_FLAG_DEEP_BUFFER", "AUDIO_OUTPUT_FLAG_VOIP_RX"}));
    // Neither the repeat nor _NONE is logged.
    EXPECT_EQ(log.lines(), std::vector<LogLine>{errorLine("Unknown audio output flag \"AUDIO_INPUT_FLAG_SYNC\"")});
}

TEST(FlagsRoundTrip, AllocatesOnlyTheEnumerationStringsAndTheCopies) {
    const vesk_vec<vesk_string> names =
            std::vector<vesk_string>{"AUDIO_INPUT_FLAG_FAST", "AUDIO_INPUT_FLAG_NONE", "AUDIO_INPUT_FLAG_HW_LOOKBACK"};
    audio_input_flags_t mask = 0;
    vesk_vec<vesk_string> flags;
    {
        AllocationScope allocations;
        const status_t status = CoreUtils::audioInputFlagsToHal(names, &mask);
        // One enumeration string per name, _NONE included. The count needs a std::string that
        // stores fewer than 21 characters inline, the length of the shortest name; libstdc++
        // stores 15.
        EXPECT_EQ(allocations.count(), names.size());
        EXPECT_EQ(status, 0);
    }
    {
        AllocationScope allocations;
        const status_t status = CoreUtils::audioInputFlagsFromHal(mask, &flags);
        // Per name: the enumeration string, the temporary copy, the final copy; then both arrays.
        EXPECT_EQ(allocations.count(), 3 * 2 + 2u);
        EXPECT_EQ(status, 0);
    }
    {
        AllocationScope allocations;
        // The list still holds two names from the block above, so this also shows that emptying it
        // allocates nothing.
        const status_t fromHal = CoreUtils::audioInputFlagsFromHal(0, &flags);
        const status_t toHal = CoreUtils::audioInputFlagsToHal(vesk_vec<vesk_string>(), &mask);
        EXPECT_EQ(allocations.count(), 0u);
        EXPECT_EQ(fromHal, 0);
        EXPECT_EQ(toHal, 0);
    }
}

}  // namespace
}  // namespace velmora::hardware::audio::V7_0::implementation
