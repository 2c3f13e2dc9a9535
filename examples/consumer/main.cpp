// Converts a device address to the interface record and back through CoreUtils, with the
// library's log lines routed into this program's own logger; exits non-zero if the round
// trip does not give the input back or a rejected flag name reaches no log line.
#include <CoreUtils.h>
#include <vesk/log.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using velmora::hardware::vesk_string;
using velmora::hardware::vesk_vec;
using velmora::hardware::audio::V7_0::implementation::CoreUtils;
using velmora::hardware::audio::V7_0::implementation::DeviceAddress;

namespace {

int gServiceLogLines = 0;

// The service's logger: every line of the library arrives here instead of on stderr.
void serviceLog(int priority, const char* tag, const char* text) {
    ++gServiceLogLines;
    std::printf("service log: priority %d, tag %s: %s\n", priority, tag != nullptr ? tag : "(none)", text);
}

bool deviceAddressRoundTrip() {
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
        return false;
    }
    return true;
}

bool rejectedFlagIsLogged() {
    vesk_log_set_sink(&serviceLog);
    const vesk_vec<vesk_string> flags(std::vector<vesk_string>{"AUDIO_INPUT_FLAG_NO_SUCH_FLAG"});
    audio_input_flags_t halFlags = AUDIO_INPUT_FLAG_NONE;
    const status_t status = CoreUtils::audioInputFlagsToHal(flags, &halFlags);
    vesk_log_set_sink(nullptr);
    if (status == 0 || gServiceLogLines != 1) {
        std::fprintf(stderr, "rejected flag: status %d, %d lines in the service log\n", status, gServiceLogLines);
        return false;
    }
    return true;
}

}  // namespace

int main() {
    const bool roundTrip = deviceAddressRoundTrip();
    const bool logged = rejectedFlagIsLogged();
    return roundTrip && logged ? 0 : 1;
}
