#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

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

class DeviceAddressTest : public ::testing::Test {
  protected:
    FakeScope fakes_;
    LogCapture log_;
};

TEST_F(DeviceAddressTest, ToHalGivesExactlyWhatTheCommonLibraryGives) {
    for (status_t status : {0, -EINVAL, -ENODEV}) {
        SCOPED_TRACE(status);
        FakeScope::resetAll();
        FakeCommonLib::failEvery(CommonOp::deviceAddressToHal, status);
        DeviceAddress device;
        device.deviceType = "device#2";
        device.address.id = "speaker_left";
        audio_devices_t type = 99;
        char address[AUDIO_DEVICE_ADDRESS_SIZE];
        std::memset(address, 'x', sizeof(address));

        EXPECT_EQ(CoreUtils::deviceAddressToHal(device, &type, address), status);
        EXPECT_EQ(type, status == 0 ? 2u : static_cast<audio_devices_t>(kFailureMark));
        EXPECT_STREQ(address, status == 0 ? "speaker_left" : "failed");
        EXPECT_EQ(FakeCommonLib::calls(),
                  (std::vector<CommonCall>{{CommonOp::deviceAddressToHal, "device#2,speaker_left"}}));
    }
    EXPECT_TRUE(log_.lines().empty());
}

TEST_F(DeviceAddressTest, FromHalGivesExactlyWhatTheCommonLibraryGives) {
    for (status_t status : {0, -EINVAL, -ENODEV}) {
        SCOPED_TRACE(status);
        FakeScope::resetAll();
        FakeCommonLib::failEvery(CommonOp::deviceAddressFromHal, status);
        DeviceAddress device;
        device.deviceType = "earlier";

        EXPECT_EQ(CoreUtils::deviceAddressFromHal(AUDIO_DEVICE_IN_BUILTIN_MIC, "bottom", &device), status);
        EXPECT_EQ(device.deviceType, status == 0 ? "device#2147483652" : "failed-device#2147483652");
        EXPECT_EQ(device.address.id, "bottom");
        EXPECT_EQ(FakeCommonLib::calls(),
                  (std::vector<CommonCall>{{CommonOp::deviceAddressFromHal, "2147483652,bottom"}}));
    }
    EXPECT_TRUE(log_.lines().empty());
}

}  // namespace
}  // namespace velmora::hardware::audio::V7_0::implementation
