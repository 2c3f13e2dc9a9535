/*
 * Translates flag names to values and channel masks to names, each by a linear search through its
 * own constant table. Macros build the rows from the enumerators themselves, so a name and its
 * value cannot drift apart. A search that finds nothing ends in UNKNOWN or the empty text, not an
 * error. The tables never change, so lookups need no lock.
 */
#include "vesk/policy/AudioPolicyConfig.h"

#include <iterator>
#include <string_view>

namespace velmora::audio::policy::configuration::V7_1 {
namespace {

template <typename Enum>
struct Row {
    // Views a string literal, which lives as long as the program.
    std::string_view name;
    Enum value;
};

// One token gives both the text and the enumerator, so a misspelt name fails to compile.
#define VESK_FLAG_ROW(name) \
    { #name, AudioInOutFlag::name }

// UNKNOWN has no row: even the text "UNKNOWN" gets it by matching nothing. A flag added to the
// enumeration needs a row here too, or its name is reported as UNKNOWN. Row order does not affect
// the result.
constexpr Row<AudioInOutFlag> kFlags[] = {
        VESK_FLAG_ROW(AUDIO_OUTPUT_FLAG_NONE),
        VESK_FLAG_ROW(AUDIO_OUTPUT_FLAG_DIRECT),
        VESK_FLAG_ROW(AUDIO_OUTPUT_FLAG_PRIMARY),
        VESK_FLAG_ROW(AUDIO_OUTPUT_FLAG_FAST),
        VESK_FLAG_ROW(AUDIO_OUTPUT_FLAG_DEEP_BUFFER),
        VESK_FLAG_ROW(AUDIO_OUTPUT_FLAG_COMPRESS_OFFLOAD),
        VESK_FLAG_ROW(AUDIO_OUTPUT_FLAG_NON_BLOCKING),
        VESK_FLAG_ROW(AUDIO_OUTPUT_FLAG_HW_AV_SYNC),
        VESK_FLAG_ROW(AUDIO_OUTPUT_FLAG_TTS),
        VESK_FLAG_ROW(AUDIO_OUTPUT_FLAG_RAW),
        VESK_FLAG_ROW(AUDIO_OUTPUT_FLAG_SYNC),
        VESK_FLAG_ROW(AUDIO_OUTPUT_FLAG_IEC958_NONAUDIO),
        VESK_FLAG_ROW(AUDIO_OUTPUT_FLAG_DIRECT_PCM),
        VESK_FLAG_ROW(AUDIO_OUTPUT_FLAG_MMAP_NOIRQ),
        VESK_FLAG_ROW(AUDIO_OUTPUT_FLAG_VOIP_RX),
        VESK_FLAG_ROW(AUDIO_OUTPUT_FLAG_INCALL_MUSIC),
        VESK_FLAG_ROW(AUDIO_OUTPUT_FLAG_GAPLESS_OFFLOAD),
        VESK_FLAG_ROW(AUDIO_OUTPUT_FLAG_SPATIALIZER),
        VESK_FLAG_ROW(AUDIO_OUTPUT_FLAG_ULTRASOUND),
        VESK_FLAG_ROW(AUDIO_OUTPUT_FLAG_BIT_PERFECT),
        VESK_FLAG_ROW(AUDIO_INPUT_FLAG_NONE),
        VESK_FLAG_ROW(AUDIO_INPUT_FLAG_FAST),
        VESK_FLAG_ROW(AUDIO_INPUT_FLAG_HW_HOTWORD),
        VESK_FLAG_ROW(AUDIO_INPUT_FLAG_RAW),
        VESK_FLAG_ROW(AUDIO_INPUT_FLAG_SYNC),
        VESK_FLAG_ROW(AUDIO_INPUT_FLAG_MMAP_NOIRQ),
        VESK_FLAG_ROW(AUDIO_INPUT_FLAG_VOIP_TX),
        VESK_FLAG_ROW(AUDIO_INPUT_FLAG_HW_AV_SYNC),
        VESK_FLAG_ROW(AUDIO_INPUT_FLAG_DIRECT),
        VESK_FLAG_ROW(AUDIO_INPUT_FLAG_ULTRASOUND),
        VESK_FLAG_ROW(AUDIO_INPUT_FLAG_HOTWORD_TAP),
        VESK_FLAG_ROW(AUDIO_INPUT_FLAG_HW_LOOKBACK),
};
#undef VESK_FLAG_ROW

#define VESK_MASK_ROW(name) \
    { #name, AudioChannelMask::name }

constexpr Row<AudioChannelMask> kChannelMasks[] = {
        VESK_MASK_ROW(AUDIO_CHANNEL_NONE),       VESK_MASK_ROW(AUDIO_CHANNEL_OUT_MONO),
        VESK_MASK_ROW(AUDIO_CHANNEL_OUT_STEREO), VESK_MASK_ROW(AUDIO_CHANNEL_IN_MONO),
        VESK_MASK_ROW(AUDIO_CHANNEL_IN_STEREO),
};
#undef VESK_MASK_ROW

}  // namespace

AudioInOutFlag stringToAudioInOutFlag(const std::string& name) {
    for (const auto& row : kFlags) {
        // Compares length and every byte, so case, a trailing space or a missing ending prevents a
        // match.
        if (row.name == name) return row.value;
    }
    return AudioInOutFlag::UNKNOWN;
}

// The mask may be a cast integer outside the enumeration, such as -5, which passes every row and
// gives the empty text. Zero does have a row, so it gives "AUDIO_CHANNEL_NONE".
std::string toString(AudioChannelMask mask) {
    for (const auto& row : kChannelMasks) {
        if (row.value == mask) return std::string(row.name);
    }
    return std::string();
}

}  // namespace velmora::audio::policy::configuration::V7_1
