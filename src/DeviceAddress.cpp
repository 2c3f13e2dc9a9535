#include "CoreUtils.h"
#include "vesk/audio/VeskUtils.h"

namespace velmora::hardware::audio::V7_0::implementation {

using common::V7_0::implementation::VeskUtils;

status_t CoreUtils::deviceAddressToHal(const DeviceAddress& deviceAddress, audio_devices_t* halDeviceType,
                                       char* halDeviceAddress) noexcept {
    return VeskUtils::deviceAddressToHal(deviceAddress, halDeviceType, halDeviceAddress);
}

status_t CoreUtils::deviceAddressFromHal(audio_devices_t halDeviceType, const char* halDeviceAddress,
                                         DeviceAddress* deviceAddress) noexcept {
    return VeskUtils::deviceAddressFromHal(halDeviceType, halDeviceAddress, deviceAddress);
}

}  // namespace velmora::hardware::audio::V7_0::implementation
