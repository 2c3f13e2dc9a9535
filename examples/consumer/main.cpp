// Converts a device address to the interface record and back through an installed CoreUtils;
// exits non-zero if the round trip does not give the input back.
#include <CoreUtils.h>

#include <cstdio>
#include <cstring>
#include <string>

using velmora::hardware::audio::V7_0::implementation::CoreUtils;
using velmora::hardware::audio::V7_0::implementation::DeviceAddress;

int main() {
    const audio_devices_t halType = AUDIO_DEVICE_OUT_BUS;
    const char* const halAddress = "bus0_media_out";

    DeviceAddress device;
    const status_t fromStatus = CoreUtils::deviceAddressFromHal(halType, halAddress, &device);
    audio_devices_t type = AUDIO_DEVICE_NONE;
    char address[AUDIO_DEVICE_ADDRESS_SIZE] = {};
    const status_t toStatus = CoreUtils::deviceAddressToHal(device, &type, address);

    std::printf("0x%08X \"%s\" -> %s \"%s\" -> 0x%08X \"%s\"\n", halType, halAddress,
                std::string(device.deviceType).c_str(), std::string(device.address.id).c_str(), type, address);
    if (fromStatus != 0 || toStatus != 0 || type != halType || std::strcmp(address, halAddress) != 0) {
        std::fprintf(stderr, "round trip failed: statuses %d and %d\n", fromStatus, toStatus);
        return 1;
    }
    return 0;
}
