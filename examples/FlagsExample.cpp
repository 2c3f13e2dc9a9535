// Stream flags both ways: a legacy mask (audio_input_flags_t, audio_output_flags_t) to a
// list of flag names and back. The names are this library's own tables; a bit or a name
// that they or the platform's policy configuration do not hold is logged, left out and
// reported as -EINVAL, and the other flags still convert.
#include <cerrno>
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

// The log line of a rejected flag goes to the system log (standard error by default);
// flushing first keeps it in its place among the printed lines.
void flushBeforeLogging() {
    std::fflush(stdout);
}

bool roundTrip(const char* label, uint32_t mask, status_t (*fromHal)(uint32_t, vesk_vec<vesk_string>*),
               status_t (*toHal)(const vesk_vec<vesk_string>&, uint32_t*), status_t expectedStatus,
               uint32_t expectedBack) {
    std::printf("%s legacy 0x%08X\n", label, mask);
    flushBeforeLogging();
    vesk_vec<vesk_string> names;
    const status_t fromStatus = fromHal(mask, &names);
    uint32_t back = 0;
    const status_t toStatus = toHal(names, &back);
    std::printf("  -> interface %s  status %s\n  -> legacy 0x%08X  status %s\n", describe(names).c_str(),
                describeStatus(fromStatus).c_str(), back, describeStatus(toStatus).c_str());
    return expect(fromStatus == expectedStatus && toStatus == 0 && back == expectedBack, "the flags round trip");
}

bool namesToMask() {
    // Names are matched whole and case-sensitively within one direction: an input flag's
    // name is not an output flag, even where the word after the prefix is the same.
    const vesk_vec<vesk_string> names{vesk_string("AUDIO_OUTPUT_FLAG_FAST"), vesk_string("AUDIO_INPUT_FLAG_RAW"),
                                      vesk_string("AUDIO_OUTPUT_FLAG_DEEP_BUFFER")};
    std::printf("output interface %s\n", describe(names).c_str());
    flushBeforeLogging();
    audio_output_flags_t mask = AUDIO_OUTPUT_FLAG_NONE;
    const status_t status = CoreUtils::audioOutputFlagsToHal(names, &mask);
    std::printf("  -> legacy 0x%08X  status %s\n", mask, describeStatus(status).c_str());
    return expect(status == -EINVAL && mask == (AUDIO_OUTPUT_FLAG_FAST | AUDIO_OUTPUT_FLAG_DEEP_BUFFER),
                  "an input flag name rejected by the output direction");
}

}  // namespace

bool flagsExample() {
    std::printf("== Stream flags\n");
    // Bit 11 has no name in either direction: it is logged and dropped.
    const uint32_t unnamedBit = 0x800;
    const bool input = roundTrip("input ", AUDIO_INPUT_FLAG_FAST | AUDIO_INPUT_FLAG_RAW | unnamedBit,
                                 &CoreUtils::audioInputFlagsFromHal, &CoreUtils::audioInputFlagsToHal, -EINVAL,
                                 AUDIO_INPUT_FLAG_FAST | AUDIO_INPUT_FLAG_RAW);
    const uint32_t output = AUDIO_OUTPUT_FLAG_PRIMARY | AUDIO_OUTPUT_FLAG_DEEP_BUFFER | AUDIO_OUTPUT_FLAG_SPATIALIZER;
    const bool outputRoundTrip = roundTrip("output", output, &CoreUtils::audioOutputFlagsFromHal,
                                           &CoreUtils::audioOutputFlagsToHal, 0, output);
    const bool names = namesToMask();
    return input && outputRoundTrip && names;
}

}  // namespace examples
