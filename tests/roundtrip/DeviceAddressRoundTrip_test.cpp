#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "CoreUtils.h"

namespace velmora::hardware::audio::V7_0::implementation {
namespace {

TEST(DeviceAddressRoundTrip, LegacyPairsComeBackUnchanged) {
    struct Case {
        audio_devices_t type;
        const char* address;
    };
    const Case cases[] = {{AUDIO_DEVICE_OUT_SPEAKER, ""},
                          {AUDIO_DEVICE_OUT_BUS, "bus1_navigation_out"},
                          {AUDIO_DEVICE_OUT_BLUETOOTH_A2DP, "00:1A:7D:DA:71:13"},
                          {AUDIO_DEVICE_IN_BUILTIN_MIC, "bottom"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        DeviceAddress device;
        ASSERT_EQ(CoreUtils::deviceAddressFromHal(c.type, c.address, &device), 0);
        audio_devices_t type = 0;
        char address[AUDIO_DEVICE_ADDRESS_SIZE];
        ASSERT_EQ(CoreUtils::deviceAddressToHal(device, &type, address), 0);
        EXPECT_EQ(type, c.type);
        EXPECT_STREQ(address, c.address);
    }
}

TEST(DeviceAddressRoundTrip, FailuresOfTheCommonLibraryComeThrough) {
    DeviceAddress device;
    EXPECT_EQ(CoreUtils::deviceAddressFromHal(AUDIO_DEVICE_OUT_BLUETOOTH_A2DP, "not a mac", &device), -EINVAL);
    device.deviceType = "AUDIO_DEVICE_OUT_BUS";
    device.address.id = std::string(AUDIO_DEVICE_ADDRESS_SIZE, 'x');
    audio_devices_t type = 0;
    char address[AUDIO_DEVICE_ADDRESS_SIZE];
    EXPECT_EQ(CoreUtils::deviceAddressToHal(device, &type, address), -EOVERFLOW);
    EXPECT_EQ(std::strlen(address), size_t{AUDIO_DEVICE_ADDRESS_SIZE - 1});
}

}  // namespace
}  // namespace velmora::hardware::audio::V7_0::implementation
