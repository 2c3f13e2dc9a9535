/*
 * Checks both lookups with names and values that have a row and with some that have none.
 */
#include "vesk/policy/AudioPolicyConfig.h"

#include <gtest/gtest.h>

namespace velmora::audio::policy::configuration::V7_1 {
namespace {

TEST(AudioPolicyConfig, HoldsFlagNamesExactly) {
    EXPECT_EQ(stringToAudioInOutFlag("AUDIO_INPUT_FLAG_FAST"), AudioInOutFlag::AUDIO_INPUT_FLAG_FAST);
    EXPECT_EQ(stringToAudioInOutFlag("AUDIO_OUTPUT_FLAG_BIT_PERFECT"), AudioInOutFlag::AUDIO_OUTPUT_FLAG_BIT_PERFECT);
    EXPECT_EQ(stringToAudioInOutFlag("AUDIO_OUTPUT_FLAG_NONE"), AudioInOutFlag::AUDIO_OUTPUT_FLAG_NONE);
    // Near misses of a real name: nothing at all, the wrong case, a trailing space and a bare
    // prefix.
    for (const char* unknown : {"", "audio_input_flag_fast", "AUDIO_INPUT_FLAG_FAST ", "AUDIO_INPUT_FLAG_"}) {
        SCOPED_TRACE(unknown);
        EXPECT_EQ(stringToAudioInOutFlag(unknown), AudioInOutFlag::UNKNOWN);
    }
    // The comparisons above use the enumerator, so only this one notices a change of its number.
    EXPECT_EQ(static_cast<int32_t>(AudioInOutFlag::UNKNOWN), -1);
}

TEST(AudioPolicyConfig, NamesChannelMaskZero) {
    EXPECT_EQ(toString(static_cast<AudioChannelMask>(0)), "AUDIO_CHANNEL_NONE");
    // A negative value matches no row and must not be taken for zero.
    EXPECT_EQ(toString(static_cast<AudioChannelMask>(-5)), "");
}

}  // namespace
}  // namespace velmora::audio::policy::configuration::V7_1
