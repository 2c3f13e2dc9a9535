// The policy configuration enumeration: the flag and channel-mask names it holds.
#ifndef VESK_POLICY_AUDIO_POLICY_CONFIG_H
#define VESK_POLICY_AUDIO_POLICY_CONFIG_H

#include <cstdint>
#include <string>

// Exported from the shared library; the build hides every other symbol.
#define VESK_POLICY_EXPORT __attribute__((visibility("default")))

namespace velmora::audio::policy::configuration::V7_1 {

enum class AudioInOutFlag : int32_t {
    UNKNOWN = -1,
    AUDIO_OUTPUT_FLAG_NONE = 0,
    AUDIO_OUTPUT_FLAG_DIRECT,
    AUDIO_OUTPUT_FLAG_PRIMARY,
    AUDIO_OUTPUT_FLAG_FAST,
    AUDIO_OUTPUT_FLAG_DEEP_BUFFER,
    AUDIO_OUTPUT_FLAG_COMPRESS_OFFLOAD,
    AUDIO_OUTPUT_FLAG_NON_BLOCKING,
    AUDIO_OUTPUT_FLAG_HW_AV_SYNC,
    AUDIO_OUTPUT_FLAG_TTS,
    AUDIO_OUTPUT_FLAG_RAW,
    AUDIO_OUTPUT_FLAG_SYNC,
    AUDIO_OUTPUT_FLAG_IEC958_NONAUDIO,
    AUDIO_OUTPUT_FLAG_DIRECT_PCM,
    AUDIO_OUTPUT_FLAG_MMAP_NOIRQ,
    AUDIO_OUTPUT_FLAG_VOIP_RX,
    AUDIO_OUTPUT_FLAG_INCALL_MUSIC,
    AUDIO_OUTPUT_FLAG_GAPLESS_OFFLOAD,
    AUDIO_OUTPUT_FLAG_SPATIALIZER,
    AUDIO_OUTPUT_FLAG_ULTRASOUND,
    AUDIO_OUTPUT_FLAG_BIT_PERFECT,
    AUDIO_INPUT_FLAG_NONE,
    AUDIO_INPUT_FLAG_FAST,
    AUDIO_INPUT_FLAG_HW_HOTWORD,
    AUDIO_INPUT_FLAG_RAW,
    AUDIO_INPUT_FLAG_SYNC,
    AUDIO_INPUT_FLAG_MMAP_NOIRQ,
    AUDIO_INPUT_FLAG_VOIP_TX,
    AUDIO_INPUT_FLAG_HW_AV_SYNC,
    AUDIO_INPUT_FLAG_DIRECT,
    AUDIO_INPUT_FLAG_ULTRASOUND,
    AUDIO_INPUT_FLAG_HOTWORD_TAP,
    AUDIO_INPUT_FLAG_HW_LOOKBACK,
};

enum class AudioChannelMask : int32_t {
    AUDIO_CHANNEL_NONE = 0,
    AUDIO_CHANNEL_OUT_MONO,
    AUDIO_CHANNEL_OUT_STEREO,
    AUDIO_CHANNEL_IN_MONO,
    AUDIO_CHANNEL_IN_STEREO,
};

// The flag named exactly `name`, or AudioInOutFlag::UNKNOWN (-1).
VESK_POLICY_EXPORT AudioInOutFlag stringToAudioInOutFlag(const std::string& name);

// The name of `mask`; the empty text for a value outside the enumeration.
VESK_POLICY_EXPORT std::string toString(AudioChannelMask mask);

}  // namespace velmora::audio::policy::configuration::V7_1

#endif  // VESK_POLICY_AUDIO_POLICY_CONFIG_H
