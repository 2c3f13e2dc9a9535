#include <cstdio>
#include <string>

#include "Examples.h"

namespace examples {

using velmora::hardware::vesk_string;
using velmora::hardware::vesk_vec;
using velmora::hardware::audio::V7_0::implementation::CoreUtils;

namespace {

std::string describe(const vesk_vec<vesk_string>& names) {
    std::string text = "[";
    for (const vesk_string& name : names) {
        if (text.size() > 1) text += ", ";
        text += name.c_str();
    }
    return text + "]";
}

void showRoundTrip(const char* label, uint32_t mask, status_t (*fromHal)(uint32_t, vesk_vec<vesk_string>*),
                   status_t (*toHal)(const vesk_vec<vesk_string>&, uint32_t*)) {
    std::printf("%s legacy 0x%08X\n", label, mask);
    // The log line of a rejected bit goes to stderr; flush so that it appears in its place.
    std::fflush(stdout);
    vesk_vec<vesk_string> names;
    const status_t fromStatus = fromHal(mask, &names);
    uint32_t back = 0;
    const status_t toStatus = toHal(names, &back);
    std::printf("  -> interface %s  status %s\n  -> legacy 0x%08X  status %s\n", describe(names).c_str(),
                describeStatus(fromStatus).c_str(), back, describeStatus(toStatus).c_str());
}

}  // namespace

void showFlags() {
    std::printf("== Stream flags\n");
    // Bit 11 has no name in either direction: it is logged and dropped.
    showRoundTrip("input ", AUDIO_INPUT_FLAG_FAST | AUDIO_INPUT_FLAG_RAW | 0x800, &CoreUtils::audioInputFlagsFromHal,
                  &CoreUtils::audioInputFlagsToHal);
    showRoundTrip("output", AUDIO_OUTPUT_FLAG_PRIMARY | AUDIO_OUTPUT_FLAG_DEEP_BUFFER | AUDIO_OUTPUT_FLAG_SPATIALIZER,
                  &CoreUtils::audioOutputFlagsFromHal, &CoreUtils::audioOutputFlagsToHal);
}

}  // namespace examples
