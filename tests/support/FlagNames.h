// The flag names of both directions, written once for the tests and the fuzz targets:
// entry n names bit n of the mask (null: the bit has no name), and the last entry is the
// direction's name for no flag.
#ifndef COREUTILS_TESTS_FLAG_NAMES_H
#define COREUTILS_TESTS_FLAG_NAMES_H

#include <cstddef>

namespace coreutils::testing {

// One row for each bit of a 32-bit mask, so a row index doubles as a shift count: row 5 stands for
// 1 << 5 = 0x20.
constexpr size_t kFlagBits = 32;
// The extra row names the empty mask, which has no bit of its own.
constexpr size_t kFlagTableRows = kFlagBits + 1;
// Row 32, just past the last bit. A loop over bits stops before it, since shifting a 32-bit value
// by 32 is undefined.
constexpr size_t kNoFlagRow = kFlagBits;

// Rows 11 to 31 are null, so test a row before using it as a string. They are written out because
// position is the only link between name and bit: with one left out, the last name would move off
// kNoFlagRow.
inline constexpr const char* kInputFlagNames[kFlagTableRows] = {
        "AUDIO_INPUT_FLAG_FAST",
        "AUDIO_INPUT_FLAG_HW_HOTWORD",
        "AUDIO_INPUT_FLAG_RAW",
        "AUDIO_INPUT_FLAG_SYNC",
        "AUDIO_INPUT_FLAG_MMAP_NOIRQ",
        "AUDIO_INPUT_FLAG_VOIP_TX",
        "AUDIO_INPUT_FLAG_HW_AV_SYNC",
        "AUDIO_INPUT_FLAG_DIRECT",
        "AUDIO_INPUT_FLAG_ULTRASOUND",
        "AUDIO_INPUT_FLAG_HOTWORD_TAP",
        "AUDIO_INPUT_FLAG_HW_LOOKBACK",
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        "AUDIO_INPUT_FLAG_NONE",
};
// A null row does not end the table: rows 11 and 12 are null, yet 13 to 20 are named.
inline constexpr const char* kOutputFlagNames[kFlagTableRows] = {
        "AUDIO_OUTPUT_FLAG_DIRECT",
        "AUDIO_OUTPUT_FLAG_PRIMARY",
        "AUDIO_OUTPUT_FLAG_FAST",
        "AUDIO_OUTPUT_FLAG_DEEP_BUFFER",
        "AUDIO_OUTPUT_FLAG_COMPRESS_OFFLOAD",
        "AUDIO_OUTPUT_FLAG_NON_BLOCKING",
        "AUDIO_OUTPUT_FLAG_HW_AV_SYNC",
        "AUDIO_OUTPUT_FLAG_TTS",
        "AUDIO_OUTPUT_FLAG_RAW",
        "AUDIO_OUTPUT_FLAG_SYNC",
        "AUDIO_OUTPUT_FLAG_IEC958_NONAUDIO",
        nullptr,
        nullptr,
        "AUDIO_OUTPUT_FLAG_DIRECT_PCM",
        "AUDIO_OUTPUT_FLAG_MMAP_NOIRQ",
        "AUDIO_OUTPUT_FLAG_VOIP_RX",
        "AUDIO_OUTPUT_FLAG_INCALL_MUSIC",
        "AUDIO_OUTPUT_FLAG_GAPLESS_OFFLOAD",
        "AUDIO_OUTPUT_FLAG_SPATIALIZER",
        "AUDIO_OUTPUT_FLAG_ULTRASOUND",
        "AUDIO_OUTPUT_FLAG_BIT_PERFECT",
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        "AUDIO_OUTPUT_FLAG_NONE",
};

}  // namespace coreutils::testing

#endif  // COREUTILS_TESTS_FLAG_NAMES_H
