/*
 * Checks the conversion between 32-bit audio flag masks and lists of flag names, both ways, for
 * input and for output flags. A Direction bundles the two conversion functions with the name table
 * they should follow, and derives from that table the names, masks and log lines a test expects.
 * The tests run one conversion, or one into the other, and compare the results with those
 * expectations. The fake policy, which can reject names, and the log capture both carry state from
 * call to call, so a test that loops over cases calls reset() first in each round and sets up
 * rejections after it.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "CoreUtils.h"
#include "FakeVeskUtils.h"
#include "FlagNames.h"
#include "LogCapture.h"

namespace velmora::hardware::audio::V7_0::implementation {
namespace {

using coreutils::fakes::FakePolicy;
using coreutils::fakes::FakeScope;
using coreutils::testing::errorLine;
using coreutils::testing::kFlagBits;
using coreutils::testing::kFlagTableRows;
using coreutils::testing::kInputFlagNames;
using coreutils::testing::kOutputFlagNames;
using coreutils::testing::LogCapture;
using coreutils::testing::LogLine;
using Names = std::vector<std::string>;

// The row number in `names` is the bit number: row 0 stands for 0x1, row 2 for 0x4. A null row
// means that the bit has no name, and the helpers below turn that into an expected log line.
struct Direction {
    const char* label;
    // Both functions report unknown input through their status and still deliver what they could
    // convert, so the tests check the output even when -EINVAL is expected.
    status_t (*fromHal)(uint32_t, vesk_vec<vesk_string>*);
    status_t (*toHal)(const vesk_vec<vesk_string>&, uint32_t*);
    const char* const (&names)[kFlagTableRows];

    // The value prints in upper-case hex without leading zeros, so bit 11 gives 0x800. The longest
    // text, for an output flag at bit 31, has 42 characters and fits the buffer.
    LogLine valueLine(uint32_t value) const {
        char text[64];
        std::snprintf(text, sizeof(text), "Unknown audio %s flag value 0x%X", label, value);
        return errorLine(text);
    }
    // Builds on std::string instead of a fixed buffer because a test name may have any length,
    // including zero.
    LogLine nameLine(const std::string& name) const {
        return errorLine(std::string("Unknown audio ") + label + " flag \"" + name + "\"");
    }
    Names allNames() const {
        Names names;
        for (size_t bit = 0; bit < kFlagBits; ++bit) {
            // `this->` is needed: the local vector hides the member, and a plain names[bit] would
            // index the list being built.
            if (this->names[bit] != nullptr) names.push_back(this->names[bit]);
        }
        return names;
    }
    uint32_t namedMask() const {
        uint32_t mask = 0;
        // Stops at kFlagBits, not at kFlagTableRows, so a row beyond the flag bits adds nothing to
        // the mask.
        for (size_t bit = 0; bit < kFlagBits; ++bit) {
            if (names[bit] != nullptr) mask |= uint32_t{1} << bit;
        }
        return mask;
    }
    // Gives one line per set bit from the lowest up, which is the order the conversion must log
    // in. For 0x1800 that is 0x800, then 0x1000.
    std::vector<LogLine> valueLines(uint32_t mask) const {
        std::vector<LogLine> lines;
        for (int bit = 0; bit < 32; ++bit) {
            if (((mask >> bit) & 1u) != 0) lines.push_back(valueLine(uint32_t{1} << bit));
        }
        return lines;
    }
};

// The tables differ in more than the prefix: input names bits 0 to 10 (0x7FF), while output also
// names bits 13 to 20 (0x1FE7FF). Bits 11 and 12 have no name in either.
const Direction kInput{"input", &CoreUtils::audioInputFlagsFromHal, &CoreUtils::audioInputFlagsToHal, kInputFlagNames};
const Direction kOutput{"output", &CoreUtils::audioOutputFlagsFromHal, &CoreUtils::audioOutputFlagsToHal,
                        kOutputFlagNames};
const Direction* const kDirections[] = {&kInput, &kOutput};

// Keeps bytes after an embedded NUL, since NamesToMask compares the names the policy was asked
// about with the full originals.
vesk_vec<vesk_string> toList(const Names& names) {
    return std::vector<vesk_string>(names.begin(), names.end());
}

Names texts(const vesk_vec<vesk_string>& list) {
    return Names(list.begin(), list.end());
}

class FlagsTest : public ::testing::Test {
  protected:
    FakeScope fakes_;
    LogCapture log_;

    // Drops the rejections, recorded queries and captured lines of the previous round. Without it
    // a name rejected in one case would stay rejected in the next, and the exact comparisons of
    // queries and lines would see leftovers.
    void reset() {
        FakeScope::resetAll();
        log_.clear();
    }
};

TEST_F(FlagsTest, MaskToNames) {
    struct Case {
        const Direction& direction;
        uint32_t mask;
        Names rejectedByPolicy;
        Names names;
        std::vector<LogLine> lines;
    };
    // Input 0x85 shows all parts at once: bits 0, 2 and 7 are set, the policy rejects the name of
    // bit 2, so the list holds the names of bits 0 and 7, and the log reports 0x4 as if that bit
    // had no name. Mask 0 is a success with an empty list.
    const Case cases[] = {
            {kInput, 0, {}, {}, {}},
            {kInput, 0x5, {}, {"AUDIO_INPUT_FLAG_FAST", "AUDIO_INPUT_FLAG_RAW"}, {}},
            {kInput, 0x801, {}, {"AUDIO_INPUT_FLAG_FAST"}, {errorLine("Unknown audio input flag value 0x800")}},
            {kOutput, 0x80000000, {}, {}, {errorLine("Unknown audio output flag value 0x80000000")}},
            {kOutput,
             0x1800,
             {},
             {},
             {errorLine("Unknown audio output flag value 0x800"), errorLine("Unknown audio output flag value 0x1000")}},
            {kOutput, 0x4, {"AUDIO_OUTPUT_FLAG_FAST"}, {}, {errorLine("Unknown audio output flag value 0x4")}},
            {kInput,
             0x85,
             {"AUDIO_INPUT_FLAG_RAW"},
             {"AUDIO_INPUT_FLAG_FAST", "AUDIO_INPUT_FLAG_DIRECT"},
             {errorLine("Unknown audio input flag value 0x4")}},
            {kOutput, kOutput.namedMask(), {}, kOutput.allNames(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.direction.label << " 0x" << std::hex << c.mask);
        reset();
        for (const std::string& name : c.rejectedByPolicy) FakePolicy::reject(name);
        // The list starts with an entry to prove that the conversion replaces the old content
        // instead of appending, even when no name results.
        vesk_vec<vesk_string> flags = toList({"earlier"});

        const status_t status = c.direction.fromHal(c.mask, &flags);

        // One unknown bit is enough for -EINVAL, so the expected status follows from whether any
        // line is expected.
        EXPECT_EQ(status, c.lines.empty() ? 0 : -EINVAL);
        EXPECT_EQ(texts(flags), c.names);
        EXPECT_EQ(log_.lines(), c.lines);
    }
}

TEST_F(FlagsTest, AllThirtyTwoBitsGiveEveryNameAndOneLinePerUnnamedBitInAscendingOrder) {
    for (const Direction* direction : kDirections) {
        SCOPED_TRACE(direction->label);
        reset();
        vesk_vec<vesk_string> flags;

        EXPECT_EQ(direction->fromHal(0xFFFFFFFF, &flags), -EINVAL);
        EXPECT_EQ(texts(flags), direction->allNames());
        EXPECT_EQ(log_.lines(), direction->valueLines(~direction->namedMask()));
        // The policy is asked once per named bit, in bit order, and not at all about the unnamed
        // ones.
        EXPECT_EQ(FakePolicy::queries(), direction->allNames());
    }
    // The expectations above come from the name tables themselves, so a lost or added row could go
    // unnoticed there. These fixed counts catch it: 32 - 11 named input bits leave 21, and 32 - 19
    // named output bits leave 13.
    EXPECT_EQ(kInput.valueLines(~kInput.namedMask()).size(), 21u);
    EXPECT_EQ(kOutput.valueLines(~kOutput.namedMask()).size(), 13u);
}

TEST_F(FlagsTest, NameRejectedByThePolicyMovesItsBitFromTheListToTheLogLines) {
    FakePolicy::reject("AUDIO_OUTPUT_FLAG_PRIMARY");
    FakePolicy::reject("AUDIO_OUTPUT_FLAG_BIT_PERFECT");
    vesk_vec<vesk_string> flags;

    EXPECT_EQ(CoreUtils::audioOutputFlagsFromHal(0xFFFFFFFF, &flags), -EINVAL);

    Names expected = kOutput.allNames();
    // Index 1 is the primary flag, bit 1, as bit 0 has a name too. The bit-perfect flag has the
    // highest named bit, 20, and is therefore last.
    expected.erase(expected.begin() + 1);
    expected.pop_back();
    EXPECT_EQ(texts(flags), expected);
    // The rejected bits take their place in bit order among the unnamed ones: 0x2 comes first,
    // before 0x800, and 0x100000 falls between 0x1000 and 0x200000.
    EXPECT_EQ(log_.lines(), kOutput.valueLines(~kOutput.namedMask() | 0x2 | 0x100000));
}

TEST_F(FlagsTest, EverySingleBitGivesItsNameOrOneLine) {
    for (const Direction* direction : kDirections) {
        for (int bit = 0; bit < 32; ++bit) {
            SCOPED_TRACE(::testing::Message() << direction->label << " bit " << bit);
            reset();
            const uint32_t value = uint32_t{1} << bit;
            // Null for an unnamed bit. The conditionals below build a string from it only when
            // hasName is true, as std::string must not be made from a null pointer.
            const char* named = direction->names[bit];
            const bool hasName = named != nullptr;
            vesk_vec<vesk_string> flags;

            EXPECT_EQ(direction->fromHal(value, &flags), hasName ? 0 : -EINVAL);
            EXPECT_EQ(texts(flags), hasName ? Names{named} : Names{});
            EXPECT_EQ(log_.lines(),
                      hasName ? std::vector<LogLine>{} : std::vector<LogLine>{direction->valueLine(value)});
            // Only a bit with a name is put to the enumeration.
            EXPECT_EQ(FakePolicy::queries(), hasName ? Names{named} : Names{});
        }
    }
}

TEST_F(FlagsTest, NamesToMask) {
    struct Case {
        const Direction& direction;
        Names names;
        Names rejectedByPolicy;
        uint32_t mask;
        Names loggedNames;
    };
    // Repeated names are OR-ed together, so FAST twice is still 0x1, but a rejected name is logged
    // each time it occurs. A NONE name adds no bit and is no error, unless it belongs to the other
    // direction or the policy rejects it. Matching is exact in case, spaces and length.
    const Case cases[] = {
            {kInput, {}, {}, 0, {}},
            {kInput, {"AUDIO_INPUT_FLAG_FAST", "AUDIO_INPUT_FLAG_FAST"}, {}, 0x1, {}},
            {kInput,
             {"AUDIO_INPUT_FLAG_FAST", "AUDIO_INPUT_FLAG_LOUD", "AUDIO_INPUT_FLAG_RAW"},
             {},
             0x5,
             {"AUDIO_INPUT_FLAG_LOUD"}},
            {kInput, {"AUDIO_OUTPUT_FLAG_FAST"}, {}, 0, {"AUDIO_OUTPUT_FLAG_FAST"}},
            {kOutput, {"AUDIO_OUTPUT_FLAG_FAST"}, {}, 0x4, {}},
            {kOutput, {"AUDIO_INPUT_FLAG_FAST"}, {}, 0, {"AUDIO_INPUT_FLAG_FAST"}},
            {kOutput, {"AUDIO_INPUT_FLAG_HW_AV_SYNC"}, {}, 0, {"AUDIO_INPUT_FLAG_HW_AV_SYNC"}},
            {kInput,
             {"audio_input_flag_fast", "AUDIO_INPUT_FLAG_FAST ", "", "AUDIO_INPUT_FLAG_", "AUDIO_INPUT_FLAG_FASTER"},
             {},
             0,
             {"audio_input_flag_fast", "AUDIO_INPUT_FLAG_FAST ", "", "AUDIO_INPUT_FLAG_", "AUDIO_INPUT_FLAG_FASTER"}},
            {kInput, {"AUDIO_INPUT_FLAG_NONE"}, {}, 0, {}},
            {kOutput, {"AUDIO_OUTPUT_FLAG_NONE", "AUDIO_OUTPUT_FLAG_TTS", "AUDIO_OUTPUT_FLAG_NONE"}, {}, 0x80, {}},
            {kInput, {"AUDIO_OUTPUT_FLAG_NONE"}, {}, 0, {"AUDIO_OUTPUT_FLAG_NONE"}},
            {kInput, {"AUDIO_INPUT_FLAG_NONE"}, {"AUDIO_INPUT_FLAG_NONE"}, 0, {"AUDIO_INPUT_FLAG_NONE"}},
            {kInput,
             {"AUDIO_INPUT_FLAG_RAW", "AUDIO_INPUT_FLAG_FAST", "AUDIO_INPUT_FLAG_RAW"},
             {"AUDIO_INPUT_FLAG_RAW"},
             0x1,
             {"AUDIO_INPUT_FLAG_RAW", "AUDIO_INPUT_FLAG_RAW"}},
            {kInput, kInput.allNames(), {}, 0x7FF, {}},
            {kOutput, kOutput.allNames(), {}, 0x1FE7FF, {}},
            {kOutput, kInput.allNames(), {}, 0, kInput.allNames()},
            // A name is its text up to the first NUL, and so is its log line.
            {kInput, {std::string("AUDIO_INPUT_FLAG_FAST\0", 22)}, {}, 0x1, {}},
            {kInput, {std::string("AUDIO_INPUT_FLAG_FAST\0xyz", 25)}, {}, 0x1, {}},
            {kOutput, {std::string("AUDIO_OUTPUT_FLAG_TTS\0AUDIO_OUTPUT_FLAG_RAW", 43)}, {}, 0x80, {}},
            {kInput, {std::string("AUDIO_INPUT_FLAG_LOUD\0FAST", 26)}, {}, 0, {"AUDIO_INPUT_FLAG_LOUD"}},
            {kInput, {std::string("\0AUDIO_INPUT_FLAG_FAST", 22)}, {}, 0, {""}},
            {kInput,
             {std::string("AUDIO_INPUT_FLAG_FAST\0x", 23)},
             {std::string("AUDIO_INPUT_FLAG_FAST\0x", 23)},
             0,
             {"AUDIO_INPUT_FLAG_FAST"}},
            // Lands in the last slot of the output names' hash, which AUDIO_OUTPUT_FLAG_NONE
            // holds, so the lookup goes on at the first slot.
            {kOutput, {"AUDIO_OUTPUT_FLAG_FAKE", "AUDIO_OUTPUT_FLAG_VOIP_RX"}, {}, 0x8000, {"AUDIO_OUTPUT_FLAG_FAKE"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.direction.label << " " << ::testing::PrintToString(c.names));
        reset();
        // A rejection applies to the full text, including what follows a NUL, as the case with a
        // rejected name and a trailing x shows.
        for (const std::string& name : c.rejectedByPolicy) FakePolicy::reject(name);
        // A start value that no case expects shows that the mask is written in each of them, also
        // for an empty list and when all names fail.
        uint32_t mask = 0xDEADBEEF;

        const status_t status = c.direction.toHal(toList(c.names), &mask);

        EXPECT_EQ(status, c.loggedNames.empty() ? 0 : -EINVAL);
        EXPECT_EQ(mask, c.mask);
        std::vector<LogLine> lines;
        // Lines follow the order of the input names, not bit order as in the other direction.
        for (const std::string& name : c.loggedNames) lines.push_back(c.direction.nameLine(name));
        EXPECT_EQ(log_.lines(), lines);
        // The enumeration is asked about every name, also those that no table holds.
        EXPECT_EQ(FakePolicy::queries(), c.names);
    }
}

TEST_F(FlagsTest, EmptyNamePrintsAsTwoQuotationMarks) {
    uint32_t mask = 0;
    // The expected text is spelled out here instead of coming from nameLine(), so a mistake in
    // that helper cannot hide one in the format.
    EXPECT_EQ(CoreUtils::audioOutputFlagsToHal(toList({""}), &mask), -EINVAL);
    EXPECT_EQ(log_.lines(), std::vector<LogLine>{errorLine("Unknown audio output flag \"\"")});
}

TEST_F(FlagsTest, MaskToNamesAndBackDropsOnlyTheRejectedBits) {
    struct Case {
        const Direction& direction;
        uint32_t mask;
        Names rejectedByPolicy;
        uint32_t back;
    };
    // Input 0x80000A05 has bits 0, 2, 9, 11 and 31. Bits 11 and 31 have no name and bit 9 is
    // rejected, which leaves 0x5. Output 0x00102001 uses named bits only and returns unchanged.
    const Case cases[] = {
            {kInput, 0xFFFFFFFF, {}, 0x7FF},
            {kOutput, 0xFFFFFFFF, {}, 0x1FE7FF},
            {kInput, 0x80000A05, {"AUDIO_INPUT_FLAG_HOTWORD_TAP"}, 0x5},
            {kOutput, 0x00102001, {}, 0x00102001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.direction.label << " 0x" << std::hex << c.mask);
        reset();
        for (const std::string& name : c.rejectedByPolicy) FakePolicy::reject(name);
        vesk_vec<vesk_string> flags;
        uint32_t back = 0;

        // The status is not checked because unnamed or rejected bits make it -EINVAL in some
        // cases, and the list is still filled.
        c.direction.fromHal(c.mask, &flags);
        // Must succeed under the same rejections: names that the first conversion gives out have
        // to be accepted by the second.
        EXPECT_EQ(c.direction.toHal(flags, &back), 0);
        EXPECT_EQ(back, c.back);
    }
}

TEST_F(FlagsTest, NamesToMaskAndBackGivesTheAcceptedNamesOnceInBitOrder) {
    struct Case {
        const Direction& direction;
        Names names;
        Names back;
    };
    // The mask holds neither order nor repeats, so a name given twice comes back once, sorted by
    // bit. NONE leaves no trace in the mask and cannot come back, and names of the other direction
    // are dropped.
    const Case cases[] = {
            {kInput,
             {"AUDIO_INPUT_FLAG_HW_LOOKBACK", "AUDIO_INPUT_FLAG_NONE", "AUDIO_INPUT_FLAG_FAST", "AUDIO_OUTPUT_FLAG_RAW",
              "AUDIO_INPUT_FLAG_HW_LOOKBACK", "AUDIO_INPUT_FLAG_RAW"},
             {"AUDIO_INPUT_FLAG_FAST", "AUDIO_INPUT_FLAG_RAW", "AUDIO_INPUT_FLAG_HW_LOOKBACK"}},
            {kOutput,
             {"AUDIO_OUTPUT_FLAG_BIT_PERFECT", "AUDIO_OUTPUT_FLAG_DIRECT", "AUDIO_OUTPUT_FLAG_NONE",
              "AUDIO_INPUT_FLAG_FAST", "AUDIO_OUTPUT_FLAG_DIRECT_PCM", "AUDIO_OUTPUT_FLAG_DIRECT"},
             {"AUDIO_OUTPUT_FLAG_DIRECT", "AUDIO_OUTPUT_FLAG_DIRECT_PCM", "AUDIO_OUTPUT_FLAG_BIT_PERFECT"}},
            {kOutput, {"AUDIO_OUTPUT_FLAG_NONE"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.names));
        reset();
        uint32_t mask = 0;
        vesk_vec<vesk_string> flags;

        // May be -EINVAL for the foreign names, so only the mask is used. It then holds accepted
        // bits alone, which is why the way back must give 0.
        c.direction.toHal(toList(c.names), &mask);
        EXPECT_EQ(c.direction.fromHal(mask, &flags), 0);
        EXPECT_EQ(texts(flags), c.back);
    }
}

}  // namespace
}  // namespace velmora::hardware::audio::V7_0::implementation
