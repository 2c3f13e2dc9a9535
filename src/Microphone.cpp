#include <cerrno>

#include "CoreUtils.h"

namespace velmora::hardware::audio::V7_0::implementation {

status_t CoreUtils::microphoneInfoFromHal(const audio_microphone_characteristic_t&, MicrophoneInfo*) {
    return -ENOSYS;
}
status_t CoreUtils::microphoneInfoToHal(const MicrophoneInfo&, audio_microphone_characteristic_t*) {
    return -ENOSYS;
}

}  // namespace velmora::hardware::audio::V7_0::implementation
