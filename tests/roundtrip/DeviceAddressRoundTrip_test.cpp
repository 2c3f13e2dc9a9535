/*
 * Checks that a legacy device type and address survive conversion to a DeviceAddress and back, and
 * how the conversions behave on input they refuse. Two tests pass the output's own address text as
 * input, so source and destination overlap. One of them runs the same steps through CoreUtils and
 * through VeskUtils directly.
 */
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string>

#include "CoreUtils.h"
#include "vesk/audio/VeskUtils.h"

namespace velmora::hardware::audio::V7_0::implementation {
namespace {

// The cases cover an empty address, a bus name, a MAC address and a plain identifier.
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
        // Asserts instead of expecting, since a failed conversion would leave nothing meaningful
        // to convert back.
        ASSERT_EQ(CoreUtils::deviceAddressFromHal(c.type, c.address, &device), 0);
        audio_devices_t type = 0;
        // Left uninitialized, so the comparison below relies on the conversion to write and
        // terminate the text.
        char address[AUDIO_DEVICE_ADDRESS_SIZE];
        ASSERT_EQ(CoreUtils::deviceAddressToHal(device, &type, address), 0);
        EXPECT_EQ(type, c.type);
        EXPECT_STREQ(address, c.address);
    }
}

// Re-typing a device in place: the address text is the device's own, which the conversion
// replaces. Through this library, and through the common library alone, which reads the text
// first too.
TEST(DeviceAddressRoundTrip, ReTypingADeviceInPlace) {
    using FromHal = status_t (*)(audio_devices_t, const char*, DeviceAddress*);
    // Both functions have the same signature, so one table of pointers runs the same steps through
    // each.
    struct Path {
        const char* what;
        FromHal fromHal;
    };
    const Path paths[] = {{"CoreUtils", &CoreUtils::deviceAddressFromHal},
                          {"VeskUtils", &common::V7_0::implementation::VeskUtils::deviceAddressFromHal}};
    for (const Path& path : paths) {
        SCOPED_TRACE(path.what);
        DeviceAddress bus;
        ASSERT_EQ(path.fromHal(AUDIO_DEVICE_OUT_BUS, "bus1_navigation_out", &bus), 0);
        // The input pointer lies inside the string that the call overwrites; the identifier must
        // still come out whole under the new type.
        EXPECT_EQ(path.fromHal(AUDIO_DEVICE_IN_BUS, bus.address.id.c_str(), &bus), 0);
        EXPECT_EQ(bus.deviceType, "AUDIO_DEVICE_IN_BUS");
        EXPECT_EQ(bus.address.kind, DeviceAddress::Address::Kind::id);
        EXPECT_EQ(bus.address.id, "bus1_navigation_out");

        // Here the kind of address changes as well: the text sits in id, and the result must be
        // the six bytes parsed from it in mac.
        DeviceAddress bluetooth;
        bluetooth.address.id = "00:1A:7D:DA:71:13";
        EXPECT_EQ(path.fromHal(AUDIO_DEVICE_OUT_BLUETOOTH_A2DP, bluetooth.address.id.c_str(), &bluetooth), 0);
        EXPECT_EQ(bluetooth.deviceType, "AUDIO_DEVICE_OUT_BLUETOOTH_A2DP");
        EXPECT_EQ(bluetooth.address.kind, DeviceAddress::Address::Kind::mac);
        EXPECT_EQ(bluetooth.address.mac, (std::array<uint8_t, 6>{0x00, 0x1A, 0x7D, 0xDA, 0x71, 0x13}));
    }
}

// An own address text longer than the legacy field goes to the common library whole, which
// finds no terminator within the field and refuses it, as it refuses such a field.
TEST(DeviceAddressRoundTrip, AnOwnAddressTextPastTheFieldIsRefused) {
    DeviceAddress device;
    device.deviceType = "AUDIO_DEVICE_OUT_BUS";
    device.address.id = std::string(40, 'b');
    EXPECT_EQ(CoreUtils::deviceAddressFromHal(AUDIO_DEVICE_OUT_BUS, device.address.id.c_str(), &device), -EINVAL);
    EXPECT_EQ(device.deviceType, "AUDIO_DEVICE_OUT_BUS");
    // The refused text does not stay behind: the identifier ends up empty.
    EXPECT_EQ(device.address.id, "");
}

TEST(DeviceAddressRoundTrip, FailuresOfTheCommonLibraryComeThrough) {
    DeviceAddress device;
    EXPECT_EQ(CoreUtils::deviceAddressFromHal(AUDIO_DEVICE_OUT_BLUETOOTH_A2DP, "not a mac", &device), -EINVAL);
    device.deviceType = "AUDIO_DEVICE_OUT_BUS";
    // As many characters as the field has bytes leaves no room for the terminator, so this is the
    // shortest text that overflows.
    device.address.id = std::string(AUDIO_DEVICE_ADDRESS_SIZE, 'x');
    audio_devices_t type = 0;
    char address[AUDIO_DEVICE_ADDRESS_SIZE];
    EXPECT_EQ(CoreUtils::deviceAddressToHal(device, &type, address), -EOVERFLOW);
    // On overflow the field still gets a terminated text, cut by one character; strlen depends on
    // that terminator.
    EXPECT_EQ(std::strlen(address), size_t{AUDIO_DEVICE_ADDRESS_SIZE - 1});
}

}  // namespace
}  // namespace velmora::hardware::audio::V7_0::implementation
