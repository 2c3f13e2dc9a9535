#include <cerrno>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "CoreUtils.h"
#include "vesk/log.h"
#include "vesk/policy/AudioPolicyConfig.h"

namespace velmora::hardware::audio::V7_0::implementation {
namespace {

using velmora::audio::policy::configuration::V7_1::AudioInOutFlag;
using velmora::audio::policy::configuration::V7_1::stringToAudioInOutFlag;

constexpr uint32_t kMaskBits = 32;

struct FlagRow {
    uint32_t value;
    std::string_view name;
};

#define FLAG_ROW(flag) \
    { flag, #flag }

// The _NONE row has no bit, so only the names-to-mask lookup can find it.
constexpr FlagRow kInputFlags[] = {
        FLAG_ROW(AUDIO_INPUT_FLAG_NONE),        FLAG_ROW(AUDIO_INPUT_FLAG_FAST),
        FLAG_ROW(AUDIO_INPUT_FLAG_HW_HOTWORD),  FLAG_ROW(AUDIO_INPUT_FLAG_RAW),
        FLAG_ROW(AUDIO_INPUT_FLAG_SYNC),        FLAG_ROW(AUDIO_INPUT_FLAG_MMAP_NOIRQ),
        FLAG_ROW(AUDIO_INPUT_FLAG_VOIP_TX),     FLAG_ROW(AUDIO_INPUT_FLAG_HW_AV_SYNC),
        FLAG_ROW(AUDIO_INPUT_FLAG_DIRECT),      FLAG_ROW(AUDIO_INPUT_FLAG_ULTRASOUND),
        FLAG_ROW(AUDIO_INPUT_FLAG_HOTWORD_TAP), FLAG_ROW(AUDIO_INPUT_FLAG_HW_LOOKBACK),
};

constexpr FlagRow kOutputFlags[] = {
        FLAG_ROW(AUDIO_OUTPUT_FLAG_NONE),
        FLAG_ROW(AUDIO_OUTPUT_FLAG_DIRECT),
        FLAG_ROW(AUDIO_OUTPUT_FLAG_PRIMARY),
        FLAG_ROW(AUDIO_OUTPUT_FLAG_FAST),
        FLAG_ROW(AUDIO_OUTPUT_FLAG_DEEP_BUFFER),
        FLAG_ROW(AUDIO_OUTPUT_FLAG_COMPRESS_OFFLOAD),
        FLAG_ROW(AUDIO_OUTPUT_FLAG_NON_BLOCKING),
        FLAG_ROW(AUDIO_OUTPUT_FLAG_HW_AV_SYNC),
        FLAG_ROW(AUDIO_OUTPUT_FLAG_TTS),
        FLAG_ROW(AUDIO_OUTPUT_FLAG_RAW),
        FLAG_ROW(AUDIO_OUTPUT_FLAG_SYNC),
        FLAG_ROW(AUDIO_OUTPUT_FLAG_IEC958_NONAUDIO),
        FLAG_ROW(AUDIO_OUTPUT_FLAG_DIRECT_PCM),
        FLAG_ROW(AUDIO_OUTPUT_FLAG_MMAP_NOIRQ),
        FLAG_ROW(AUDIO_OUTPUT_FLAG_VOIP_RX),
        FLAG_ROW(AUDIO_OUTPUT_FLAG_INCALL_MUSIC),
        FLAG_ROW(AUDIO_OUTPUT_FLAG_GAPLESS_OFFLOAD),
        FLAG_ROW(AUDIO_OUTPUT_FLAG_SPATIALIZER),
        FLAG_ROW(AUDIO_OUTPUT_FLAG_ULTRASOUND),
        FLAG_ROW(AUDIO_OUTPUT_FLAG_BIT_PERFECT),
};

#undef FLAG_ROW

struct FlagDirection {
    const FlagRow* rowsBegin;
    const FlagRow* rowsEnd;
    const char* unknownValueMessage;
    const char* unknownNameMessage;
};

constexpr FlagDirection kInput{std::begin(kInputFlags), std::end(kInputFlags), "Unknown audio input flag value 0x%X",
                               "Unknown audio input flag \"%s\""};
constexpr FlagDirection kOutput{std::begin(kOutputFlags), std::end(kOutputFlags),
                                "Unknown audio output flag value 0x%X", "Unknown audio output flag \"%s\""};

// The rows' names come from string literals, so data() is NUL-terminated.
const char* nameOfBit(const FlagDirection& direction, uint32_t value) {
    for (const FlagRow* row = direction.rowsBegin; row != direction.rowsEnd; ++row) {
        if (row->value == value) return row->name.data();
    }
    return "";
}

const FlagRow* rowNamed(const FlagDirection& direction, const char* name) {
    const std::string_view wanted(name);
    for (const FlagRow* row = direction.rowsBegin; row != direction.rowsEnd; ++row) {
        if (row->name == wanted) return row;
    }
    return nullptr;
}

bool policyHolds(const std::string& name) {
    return stringToAudioInOutFlag(name) != AudioInOutFlag::UNKNOWN;
}

status_t flagsFromHal(const FlagDirection& direction, uint32_t halFlags, vesk_vec<vesk_string>* flags) {
    std::vector<vesk_string> names;
    status_t status = 0;
    if (halFlags != 0) names.reserve(static_cast<size_t>(__builtin_popcount(halFlags)));
    uint32_t remaining = halFlags;
    for (uint32_t bit = 0; bit < kMaskBits && remaining != 0; ++bit) {
        const uint32_t value = uint32_t{1} << bit;
        if ((remaining & value) == 0) continue;
        const char* name = nameOfBit(direction, value);
        if (name[0] != '\0' && policyHolds(name)) {
            names.emplace_back(name);
        } else {
            vesk_log_print(VESK_LOG_ERROR, nullptr, direction.unknownValueMessage, value);
            status = -EINVAL;
        }
        remaining &= ~value;
    }
    *flags = names;
    return status;
}

status_t flagsToHal(const FlagDirection& direction, const vesk_vec<vesk_string>& flags, uint32_t* halFlags) {
    *halFlags = 0;
    status_t status = 0;
    for (const vesk_string& flag : flags) {
        const FlagRow* row = policyHolds(flag) ? rowNamed(direction, flag.c_str()) : nullptr;
        if (row != nullptr) {
            *halFlags |= row->value;
        } else {
            vesk_log_print(VESK_LOG_ERROR, nullptr, direction.unknownNameMessage, flag.c_str());
            status = -EINVAL;
        }
    }
    return status;
}

}  // namespace

status_t CoreUtils::audioInputFlagsFromHal(audio_input_flags_t halFlags, vesk_vec<vesk_string>* flags) {
    return flagsFromHal(kInput, halFlags, flags);
}

status_t CoreUtils::audioInputFlagsToHal(const vesk_vec<vesk_string>& flags, audio_input_flags_t* halFlags) {
    return flagsToHal(kInput, flags, halFlags);
}

status_t CoreUtils::audioOutputFlagsFromHal(audio_output_flags_t halFlags, vesk_vec<vesk_string>* flags) {
    return flagsFromHal(kOutput, halFlags, flags);
}

status_t CoreUtils::audioOutputFlagsToHal(const vesk_vec<vesk_string>& flags, audio_output_flags_t* halFlags) {
    return flagsToHal(kOutput, flags, halFlags);
}

}  // namespace velmora::hardware::audio::V7_0::implementation
