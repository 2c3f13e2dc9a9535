/*
 * Checks that the two device-address conversions pass their arguments to the common library and
 * hand back its status and outputs unaltered, using a fake in its place. Each case resets the
 * fake, scripts a failure if it needs one, presets the outputs with marker values and makes one
 * call. It then compares the status, the outputs and the fake's record of calls. The reset has to
 * come before the scripting, and the markers before the call. The last test passes an address text
 * that lies inside the output object itself.
 */
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "CoreUtils.h"
#include "FakeVeskUtils.h"
#include "LogCapture.h"

namespace velmora::hardware::audio::V7_0::implementation {
namespace {

using coreutils::fakes::CommonCall;
using coreutils::fakes::CommonOp;
using coreutils::fakes::FakeCommonLib;
using coreutils::fakes::FakeScope;
using coreutils::fakes::kFailureMark;
using coreutils::testing::LogCapture;

// gtest builds a new fixture for each test, not for each case of a table, so the loops below reset
// the fakes themselves. The log is not reset: it gathers the lines of all cases and is checked
// once after the loop.
class DeviceAddressTest : public ::testing::Test {
  protected:
    FakeScope fakes_;
    LogCapture log_;
};

// Bytes that no conversion writes, so that any byte the product touches itself shows.
constexpr char kUntouched = static_cast<char>(0xA5);
// The same marker byte in all four positions, so a partial write to the type shows too.
constexpr audio_devices_t kUntouchedType = 0xA5A5A5A5u;

// The 32 address bytes: `text`, its NUL, then the untouched marker.
std::string addressField(const std::string& text) {
    // Copies one byte more than the text to include its NUL, so "speaker_left" takes 13 bytes and
    // leaves 19 markers. The text may have at most 31 characters; a longer one would make the
    // string outgrow the field.
    std::string field(AUDIO_DEVICE_ADDRESS_SIZE, kUntouched);
    field.replace(0, text.size() + 1, text.c_str(), text.size() + 1);
    return field;
}

TEST_F(DeviceAddressTest, ToHalLeavesEveryByteOfItsOutputsToTheCommonLibrary) {
    struct Case {
        const char* what;
        std::string type;
        status_t status;  // scripted for the call; 0: none
        status_t result;
        audio_devices_t halType;
        std::string halAddress;  // all 32 bytes
    };
    const std::string untouched(AUDIO_DEVICE_ADDRESS_SIZE, kUntouched);
    // A scripted failure still makes the fake write its failure mark and "failed", which must
    // reach the caller as they are. "no device" fails without a script and writes nothing, so
    // there the markers must survive.
    const Case cases[] = {
            {"converted", "device#2", 0, 0, 2u, addressField("speaker_left")},
            {"failing with -EINVAL", "device#2", -EINVAL, -EINVAL, static_cast<audio_devices_t>(kFailureMark),
             addressField("failed")},
            {"failing with another status", "device#2", -ENODEV, -ENODEV, static_cast<audio_devices_t>(kFailureMark),
             addressField("failed")},
            {"failing without writing", "no device", 0, -EINVAL, kUntouchedType, untouched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeScope::resetAll();
        if (c.status != 0) FakeCommonLib::failEvery(CommonOp::deviceAddressToHal, c.status);
        DeviceAddress device;
        device.deviceType = c.type;
        device.address.id = "speaker_left";
        audio_devices_t type = kUntouchedType;
        char address[AUDIO_DEVICE_ADDRESS_SIZE];
        std::memset(address, kUntouched, sizeof(address));

        EXPECT_EQ(CoreUtils::deviceAddressToHal(device, &type, address), c.result);
        EXPECT_EQ(type, c.halType);
        EXPECT_EQ(std::string(address, sizeof(address)), c.halAddress);
        // Exactly one call with unchanged arguments: a retry, an extra lookup or an edited text
        // would alter this list.
        EXPECT_EQ(FakeCommonLib::calls(),
                  (std::vector<CommonCall>{{CommonOp::deviceAddressToHal, c.type + ",speaker_left"}}));
    }
    EXPECT_TRUE(log_.lines().empty());
}

// The fake sets the type and the id but not the MAC or the kind. If those two keep their earlier
// values, the code under test has not cleared or rebuilt the output around the call.
TEST_F(DeviceAddressTest, FromHalLeavesEveryMemberOfItsOutputToTheCommonLibrary) {
    const std::array<uint8_t, 6> untouchedMac = {0xA5, 1, 2, 3, 4, 5};
    for (status_t status : {0, -EINVAL, -ENODEV}) {
        SCOPED_TRACE(status);
        FakeScope::resetAll();
        if (status != 0) FakeCommonLib::failEvery(CommonOp::deviceAddressFromHal, status);
        DeviceAddress device;
        device.deviceType = "earlier";
        device.address.mac = untouchedMac;
        device.address.kind = DeviceAddress::Address::Kind::mac;

        EXPECT_EQ(CoreUtils::deviceAddressFromHal(AUDIO_DEVICE_IN_BUILTIN_MIC, "bottom", &device), status);
        // The fake names a device by its type in decimal; 2147483652 is 0x80000004, the built-in
        // microphone. On failure it still writes a name, with "failed-" in front, and that has to
        // come through too.
        EXPECT_EQ(device.deviceType, status == 0 ? "device#2147483652" : "failed-device#2147483652");
        EXPECT_EQ(device.address.id, "bottom");
        EXPECT_EQ(device.address.mac, untouchedMac);
        EXPECT_EQ(device.address.kind, DeviceAddress::Address::Kind::mac);
        EXPECT_EQ(FakeCommonLib::calls(),
                  (std::vector<CommonCall>{{CommonOp::deviceAddressFromHal, "2147483652,bottom"}}));
    }
    EXPECT_TRUE(log_.lines().empty());
}

// Re-typing a device in place: the address text is one of the output's own, which the
// common library empties before it reads the text. From any byte of it: a text starting at
// its terminator is the empty text, and its own too.
TEST_F(DeviceAddressTest, FromHalReadsAnAddressTextOfItsOwnOutput) {
    const std::string text = "bus1_navigation_and_media";
    struct Case {
        const char* what;
        bool inType;
        size_t offset;
    };
    // The text has 25 characters. Offset 5 leaves "navigation_and_media", and offset 25 points at
    // the terminator and leaves the empty text.
    const Case cases[] = {
            {"the address id", false, 0},
            {"the address id from its fifth byte", false, 5},
            {"the address id's terminator", false, text.size()},
            {"the device type's text", true, 0},
            {"the device type's terminator", true, text.size()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeScope::resetAll();
        DeviceAddress device;
        device.deviceType = c.inType ? text : "device#1";
        device.address.id = c.inType ? "speaker" : text;
        // Taken only after both members are assigned, because an assignment may move a string's
        // buffer and leave the pointer dangling.
        const char* own = (c.inType ? device.deviceType : device.address.id).c_str() + c.offset;
        // Cut from the separate `text`, as the call overwrites the buffer `own` points into.
        const std::string expected = text.substr(c.offset);

        EXPECT_EQ(CoreUtils::deviceAddressFromHal(AUDIO_DEVICE_OUT_BUS, own, &device), 0);
        EXPECT_EQ(device.deviceType, "device#16777216");
        EXPECT_EQ(device.address.id, expected);
        // The fake logs the text as it received it, so this shows that the address was still whole
        // on arrival and not already emptied along with the output.
        EXPECT_EQ(FakeCommonLib::calls(),
                  (std::vector<CommonCall>{{CommonOp::deviceAddressFromHal, "16777216," + expected}}));
    }
    EXPECT_TRUE(log_.lines().empty());
}

}  // namespace
}  // namespace velmora::hardware::audio::V7_0::implementation
