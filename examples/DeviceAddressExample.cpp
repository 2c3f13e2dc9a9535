// A device type and its address text, to DeviceAddress and back. The common audio
// conversion library does the work: it names the device type, and reads a Bluetooth
// device's address as a MAC address, any other device's as text.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Examples.h"

namespace examples {

using velmora::hardware::audio::common::V7_0::DeviceAddress;
using velmora::hardware::audio::V7_0::implementation::CoreUtils;

namespace {

std::string describe(const DeviceAddress& device) {
    if (device.address.kind == DeviceAddress::Address::Kind::mac) {
        char mac[32];
        const auto& m = device.address.mac;
        std::snprintf(mac, sizeof(mac), "mac %02x:%02x:%02x:%02x:%02x:%02x", m[0], m[1], m[2], m[3], m[4], m[5]);
        return std::string(device.deviceType) + ", " + mac;
    }
    return std::string(device.deviceType) + ", id \"" + std::string(device.address.id) + "\"";
}

struct Sample {
    audio_devices_t type;
    const char* address;
    status_t expectedStatus;  // of both directions
};

}  // namespace

bool deviceAddressExample() {
    std::printf("== Device addresses\n");
    const Sample samples[] = {
            {AUDIO_DEVICE_OUT_SPEAKER, "", 0},
            {AUDIO_DEVICE_OUT_BUS, "bus0_media_out", 0},
            {AUDIO_DEVICE_OUT_BLUETOOTH_A2DP, "00:1A:7D:DA:71:13", 0},
            // Not a MAC address: the common library rejects it (without a log line), and the
            // device it leaves has no address to give back.
            {AUDIO_DEVICE_IN_BLUETOOTH_SCO_HEADSET, "not-a-mac", -EINVAL},
    };
    bool asExpected = true;
    for (const Sample& sample : samples) {
        DeviceAddress device;
        const status_t fromStatus = CoreUtils::deviceAddressFromHal(sample.type, sample.address, &device);
        audio_devices_t type = AUDIO_DEVICE_NONE;
        char address[AUDIO_DEVICE_ADDRESS_SIZE] = {};
        const status_t toStatus = CoreUtils::deviceAddressToHal(device, &type, address);
        std::printf("legacy 0x%08X \"%s\"\n  -> interface {%s}  status %s\n  -> legacy 0x%08X \"%s\"  status %s\n",
                    sample.type, sample.address, describe(device).c_str(), describeStatus(fromStatus).c_str(), type,
                    address, describeStatus(toStatus).c_str());
        asExpected = expect(fromStatus == sample.expectedStatus, "the status to the interface form") && asExpected;
        if (sample.expectedStatus == 0) {
            asExpected = expect(toStatus == 0 && type == sample.type && std::strcmp(address, sample.address) == 0,
                                "the device back in the legacy form") &&
                         asExpected;
        }
    }
    return asExpected;
}

}  // namespace examples
