#include <functional>
#include <string>

#include "Conversions.h"
#include "CoreUtils.h"
#include "Failing.h"
#include "FieldRecorder.h"
#include "vesk/audio/VeskUtils.h"

namespace velmora::hardware::audio::V7_0::implementation {

using common::V7_0::implementation::VeskUtils;

namespace {

// Whether `text` starts inside the text of `string`, its terminator included. std::less
// orders pointers into different objects too.
bool startsWithin(const char* text, const vesk_string& string) {
    const std::less<const char*> before;
    return !before(text, string.c_str()) && before(text, string.c_str() + string.size() + 1);
}

bool isTextOf(const DeviceAddress& device, const char* text) {
    return startsWithin(text, device.deviceType) || startsWithin(text, device.address.id);
}

// Out of line, so that the usual call stays a plain jump to the common library.
[[gnu::noinline]] status_t fromHalWithCopy(audio_devices_t halDeviceType, const char* halDeviceAddress,
                                           DeviceAddress* deviceAddress) {
    const std::string text(halDeviceAddress);
    return VeskUtils::deviceAddressFromHal(halDeviceType, text.c_str(), deviceAddress);
}

}  // namespace

status_t conversions::deviceAddressToHal(const DeviceAddress& deviceAddress, audio_devices_t* halDeviceType,
                                         char* halDeviceAddress) {
    return VeskUtils::deviceAddressToHal(deviceAddress, halDeviceType, halDeviceAddress);
}

// The common library may clear *deviceAddress before it reads the address text, so a text
// of *deviceAddress's own (re-typing a device in place) is handed on as a copy.
status_t conversions::deviceAddressFromHal(audio_devices_t halDeviceType, const char* halDeviceAddress,
                                           DeviceAddress* deviceAddress) {
    if (halDeviceAddress != nullptr && isTextOf(*deviceAddress, halDeviceAddress)) {
        return fromHalWithCopy(halDeviceType, halDeviceAddress, deviceAddress);
    }
    return VeskUtils::deviceAddressFromHal(halDeviceType, halDeviceAddress, deviceAddress);
}

status_t failing::deviceAddressToHal(const DeviceAddress& deviceAddress, vesk_vec<FailingField>* fields) {
    FieldRecorder recorder;
    audio_devices_t type = AUDIO_DEVICE_NONE;
    char address[AUDIO_DEVICE_ADDRESS_SIZE] = {};
    const status_t status = VeskUtils::deviceAddressToHal(deviceAddress, &type, address);
    if (status != 0) recorder.deviceToHal(deviceAddress, type, "", status);
    return recorder.store(fields);
}

status_t failing::deviceAddressFromHal(audio_devices_t halDeviceType, const char* halDeviceAddress,
                                       vesk_vec<FailingField>* fields) {
    FieldRecorder recorder;
    DeviceAddress device;
    const status_t status = VeskUtils::deviceAddressFromHal(halDeviceType, halDeviceAddress, &device);
    if (status != 0) {
        recorder.deviceFromHal(halDeviceType, halDeviceAddress, device, "halDeviceType", "halDeviceAddress", status);
    }
    return recorder.store(fields);
}

}  // namespace velmora::hardware::audio::V7_0::implementation
