// The log lines of rejected values, routed into the service's own logger. CoreUtils writes
// them through the system log (vesk_log, <vesk/log.h>), at error priority with no tag; a
// sink installed with vesk_log_set_sink receives every later line instead of standard error.
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include <vesk/log.h>

#include "Examples.h"

namespace examples {

using velmora::hardware::vesk_string;
using velmora::hardware::vesk_vec;
using velmora::hardware::audio::V7_0::MicrophoneInfo;
using velmora::hardware::audio::V7_0::implementation::CoreUtils;

namespace {

struct ServiceLogLine {
    int priority;
    bool hasTag;
    std::string text;
};

// The sink may run on several threads at once, so the service's log takes a lock.
std::mutex gServiceLogLock;
std::vector<ServiceLogLine> gServiceLog;

void serviceLog(int priority, const char* tag, const char* text) {
    const std::lock_guard<std::mutex> hold(gServiceLogLock);
    gServiceLog.push_back({priority, tag != nullptr, text});
}

}  // namespace

bool logRoutingExample() {
    std::printf("== Log lines routed into the service's logger\n");
    const vesk_log_sink previous = vesk_log_set_sink(&serviceLog);

    audio_output_flags_t mask = AUDIO_OUTPUT_FLAG_NONE;
    const status_t flagStatus =
            CoreUtils::audioOutputFlagsToHal(vesk_vec<vesk_string>{vesk_string("AUDIO_OUTPUT_FLAG_NO_SUCH")}, &mask);

    MicrophoneInfo microphone;
    microphone.deviceId = "a_microphone_identifier_of_40_bytes_____";
    microphone.deviceAddress.deviceType = "AUDIO_DEVICE_IN_BUILTIN_MIC";
    audio_microphone_characteristic_t record{};
    const status_t microphoneStatus = CoreUtils::microphoneInfoToHal(microphone, &record);

    // Returns once no thread is inside serviceLog any more.
    vesk_log_set_sink(previous);

    std::printf("flag status %s, microphone status %s, %zu lines in the service's log:\n",
                describeStatus(flagStatus).c_str(), describeStatus(microphoneStatus).c_str(), gServiceLog.size());
    for (const ServiceLogLine& line : gServiceLog) {
        std::printf("  priority %d, %s: %s\n", line.priority, line.hasTag ? "tag" : "no tag", line.text.c_str());
    }
    const bool lines = gServiceLog.size() == 2 && gServiceLog[0].priority == VESK_LOG_ERROR && !gServiceLog[0].hasTag &&
                       gServiceLog[0].text == "Unknown audio output flag \"AUDIO_OUTPUT_FLAG_NO_SUCH\"" &&
                       gServiceLog[1].text == "VESK MicrophoneInfo device ID is too long: 40";
    return expect(flagStatus == -EINVAL && microphoneStatus == -EINVAL && lines, "two lines in the service's log");
}

}  // namespace examples
