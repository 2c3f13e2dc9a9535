#include <cerrno>

#include "CoreUtils.h"

namespace velmora::hardware::audio::V7_0::implementation {

status_t CoreUtils::audioInputFlagsFromHal(audio_input_flags_t, vesk_vec<vesk_string>*) { return -ENOSYS; }
status_t CoreUtils::audioInputFlagsToHal(const vesk_vec<vesk_string>&, audio_input_flags_t*) { return -ENOSYS; }
status_t CoreUtils::audioOutputFlagsFromHal(audio_output_flags_t, vesk_vec<vesk_string>*) { return -ENOSYS; }
status_t CoreUtils::audioOutputFlagsToHal(const vesk_vec<vesk_string>&, audio_output_flags_t*) { return -ENOSYS; }

}  // namespace velmora::hardware::audio::V7_0::implementation
