// The device-address pair against the real common library, with bad input of every kind:
// each case gets its status, its field stays terminated within its 32 bytes, and nothing
// is logged by this library.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "CoreUtils.h"
#include "LogCapture.h"

namespace velmora::hardware::audio::V7_0::implementation {
namespace {

using coreutils::testing::LogCapture;

// The size includes the terminator, so the longest address that fits has 31 characters.
constexpr size_t kField = AUDIO_DEVICE_ADDRESS_SIZE;

// Type and address are judged separately: an unknown type name still gets its address copied, and
// a bad address still gets its type converted. Each case therefore expects both outputs as well as
// the status.
TEST(DeviceAddressBadInput, InterfaceAddressesToHal) {
    struct Case {
        const char* what;
        std::string type;
        std::string address;
        status_t status;
        audio_devices_t halType;
        std::string halAddress;  // the text the field holds, then zeros
    };
    const std::string longest(kField - 1, 'a');
    // Where the NUL sits decides the status. With 31 characters before it the text still fits and
    // the NUL is the fault, -EINVAL; with 32 before it the text is already too long, -EOVERFLOW.
    // Texts with a NUL are built with an explicit length, since a plain literal would end at it.
    const Case cases[] = {
            {"one less than the capacity", "AUDIO_DEVICE_OUT_BUS", std::string(kField - 2, 'a'), 0,
             AUDIO_DEVICE_OUT_BUS, std::string(kField - 2, 'a')},
            {"exactly the capacity", "AUDIO_DEVICE_OUT_BUS", longest, 0, AUDIO_DEVICE_OUT_BUS, longest},
            {"one more than the capacity", "AUDIO_DEVICE_OUT_BUS", longest + "b", -EOVERFLOW, AUDIO_DEVICE_OUT_BUS,
             longest},
            {"far past the capacity", "AUDIO_DEVICE_OUT_BUS", std::string(1000, 'c'), -EOVERFLOW, AUDIO_DEVICE_OUT_BUS,
             std::string(kField - 1, 'c')},
            {"embedded NUL", "AUDIO_DEVICE_OUT_BUS", std::string("ab\0cd", 5), -EINVAL, AUDIO_DEVICE_OUT_BUS, "ab"},
            {"embedded NUL right after the capacity", "AUDIO_DEVICE_OUT_BUS", longest + std::string("\0d", 2), -EINVAL,
             AUDIO_DEVICE_OUT_BUS, longest},
            {"embedded NUL past the capacity", "AUDIO_DEVICE_OUT_BUS", longest + std::string("b\0d", 3), -EOVERFLOW,
             AUDIO_DEVICE_OUT_BUS, longest},
            {"unknown type name", "AUDIO_DEVICE_OUT_NOWHERE", "bus0", -EINVAL, AUDIO_DEVICE_NONE, "bus0"},
            {"type name with a NUL", std::string("AUDIO_DEVICE_OUT_BUS\0x", 22), "bus0", -EINVAL, AUDIO_DEVICE_NONE,
             "bus0"},
            {"lower-case type name", "audio_device_out_bus", "bus0", -EINVAL, AUDIO_DEVICE_NONE, "bus0"},
            {"empty type name", "", "", -EINVAL, AUDIO_DEVICE_NONE, ""},
    };
    LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeviceAddress device;
        device.deviceType = c.type;
        device.address.id = c.address;
        // No case expects this value, so it shows up if a failing call leaves the type unwritten.
        audio_devices_t type = 0xDEAD;
        const std::unique_ptr<char[]> field(new char[kField]);  // exact, so ASan sees any write past it
        // The non-zero fill proves that the zeros behind the text were written by the call.
        std::memset(field.get(), 'x', kField);

        EXPECT_EQ(CoreUtils::deviceAddressToHal(device, &type, field.get()), c.status);
        EXPECT_EQ(type, c.halType);
        // All 32 bytes are compared: for "ab" that means the two letters and 30 zeros.
        std::string expected = c.halAddress;
        expected.resize(kField, '\0');
        EXPECT_EQ(std::string(field.get(), kField), expected);
    }
    EXPECT_TRUE(log.lines().empty());
}

// In the other direction the input is a raw field that may lack a terminator. The failing cases
// expect an empty id, so no part of a rejected address may remain in the output.
TEST(DeviceAddressBadInput, LegacyPairsFromHal) {
    struct Case {
        const char* what;
        audio_devices_t type;
        std::string field;  // the address bytes, followed by non-NUL bytes of the next field
        status_t status;
        std::string id;
    };
    // A NUL in the last byte is the limit that still converts, giving 31 characters. The final
    // case follows a 17-character MAC with 15 colons, which fills the field and leaves no NUL.
    const Case cases[] = {
            {"no NUL in the field", AUDIO_DEVICE_OUT_BUS, std::string(kField, 'x'), -EINVAL, ""},
            {"NUL in the last byte", AUDIO_DEVICE_OUT_BUS, std::string(kField - 1, 'x') + '\0', 0,
             std::string(kField - 1, 'x')},
            {"unknown device type", 0x12345u, "bus0" + std::string(kField - 4, '\0'), -EINVAL, ""},
            {"no device", AUDIO_DEVICE_NONE, "bus0" + std::string(kField - 4, '\0'), -EINVAL, ""},
            {"largest device type", 0xFFFFFFFFu, "bus0" + std::string(kField - 4, '\0'), -EINVAL, ""},
            {"Bluetooth device with a text", AUDIO_DEVICE_OUT_BLUETOOTH_A2DP, "speaker" + std::string(kField - 7, '\0'),
             -EINVAL, ""},
            {"Bluetooth device, MAC without NUL", AUDIO_DEVICE_OUT_BLUETOOTH_A2DP,
             "00:1A:7D:DA:71:13" + std::string(kField - 17, ':'), -EINVAL, ""},
    };
    LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Guards the table itself: with a field of another length, the 'y' bytes added below would
        // not start right at the field's end.
        ASSERT_EQ(c.field.size(), kField);
        // The 64 bytes contain no NUL beyond the field. A read that runs past byte 32 picks up 'y'
        // characters and changes the result, and one that runs past byte 64 leaves the heap block,
        // where ASan reports it.
        const std::string bytes = c.field + std::string(kField, 'y');
        const std::unique_ptr<char[]> buffer(new char[bytes.size()]);
        std::memcpy(buffer.get(), bytes.data(), bytes.size());
        DeviceAddress device;

        EXPECT_EQ(CoreUtils::deviceAddressFromHal(c.type, buffer.get(), &device), c.status);
        EXPECT_EQ(device.address.id, c.id.c_str());
        EXPECT_LE(device.address.id.size(), kField - 1);
    }
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace velmora::hardware::audio::V7_0::implementation
