// Input and output flags, both ways: any 32-bit mask to names and back, and any list of
// names (known ones of either direction, near misses, embedded NULs, long texts) to a mask
// and back. The expected results come from the name tables below and the policy
// enumeration's own answer for each name.
#include <array>
#include <bitset>
#include <optional>

#include "CoreUtils.h"
#include "FlagNames.h"
#include "FuzzSupport.h"
#include "ModelCheck.h"
#include "vesk/policy/AudioPolicyConfig.h"

namespace {

using namespace coreutils::fuzz;
using coreutils::testing::kFlagBits;
using coreutils::testing::kFlagTableRows;
using coreutils::testing::kInputFlagNames;
using coreutils::testing::kNoFlagRow;
using coreutils::testing::kOutputFlagNames;
using velmora::audio::policy::configuration::V7_1::AudioInOutFlag;
using velmora::audio::policy::configuration::V7_1::stringToAudioInOutFlag;
using velmora::hardware::audio::V7_0::implementation::CoreUtils;

constexpr size_t namedCount(const char* const (&names)[kFlagTableRows]) {
    size_t count = 0;
    for (const char* name : names) count += name != nullptr ? 1 : 0;
    return count;
}

// Every name of both tables in table order, then two names that neither holds.
constexpr auto kAllNames = [] {
    std::array<const char*, namedCount(kInputFlagNames) + namedCount(kOutputFlagNames) + 2> names{};
    size_t next = 0;
    for (const char* name : kInputFlagNames) {
        if (name != nullptr) names[next++] = name;
    }
    for (const char* name : kOutputFlagNames) {
        if (name != nullptr) names[next++] = name;
    }
    names[next++] = "AUDIO_FLAG_FAST";
    names[next] = "";
    return names;
}();

struct Direction {
    const char* const (&names)[kFlagTableRows];
    std::string (*valueLine)(uint32_t value);
    std::string (*nameLine)(const char* name);
    status_t (*fromHal)(uint32_t, vesk_vec<vesk_string>*);
    status_t (*toHal)(const vesk_vec<vesk_string>&, uint32_t*);
    status_t (*modelFromHal)(uint32_t, vesk_vec<vesk_string>*);
    status_t (*modelToHal)(const vesk_vec<vesk_string>&, uint32_t*);
    const char* fromHalName;
    const char* toHalName;
};

const Direction kInput{kInputFlagNames,
                       [](uint32_t value) { return format("Unknown audio input flag value 0x%X", value); },
                       [](const char* name) { return format("Unknown audio input flag \"%s\"", name); },
                       &CoreUtils::audioInputFlagsFromHal,
                       &CoreUtils::audioInputFlagsToHal,
                       &coreutils::model::audioInputFlagsFromHal,
                       &coreutils::model::audioInputFlagsToHal,
                       "audioInputFlagsFromHal",
                       "audioInputFlagsToHal"};
const Direction kOutput{kOutputFlagNames,
                        [](uint32_t value) { return format("Unknown audio output flag value 0x%X", value); },
                        [](const char* name) { return format("Unknown audio output flag \"%s\"", name); },
                        &CoreUtils::audioOutputFlagsFromHal,
                        &CoreUtils::audioOutputFlagsToHal,
                        &coreutils::model::audioOutputFlagsFromHal,
                        &coreutils::model::audioOutputFlagsToHal,
                        "audioOutputFlagsFromHal",
                        "audioOutputFlagsToHal"};

bool enumerationHolds(const vesk_string& name) {
    return stringToAudioInOutFlag(static_cast<std::string>(name)) != AudioInOutFlag::UNKNOWN;
}

// The value of an accepted name: the table row's (0 for the no-flag row); none if rejected.
std::optional<uint32_t> accepted(const Direction& direction, const vesk_string& name) {
    if (!enumerationHolds(name)) return std::nullopt;
    for (unsigned bit = 0; bit < kFlagTableRows; ++bit) {
        const char* row = direction.names[bit];
        if (row != nullptr && std::strcmp(row, name.c_str()) == 0) return bit == kNoFlagRow ? 0u : 1u << bit;
    }
    return std::nullopt;
}

// The list that a mask converts to: the accepted names of its set bits, ascending.
std::vector<vesk_string> namesOf(const Direction& direction, uint32_t mask, std::vector<std::string>* logLines) {
    std::vector<vesk_string> names;
    for (unsigned bit = 0; bit < kFlagBits; ++bit) {
        const uint32_t value = 1u << bit;
        if ((mask & value) == 0) continue;
        const char* name = direction.names[bit];
        if (name != nullptr && enumerationHolds(name)) {
            names.emplace_back(name);
        } else if (logLines != nullptr) {
            logLines->push_back(direction.valueLine(value));
        }
    }
    return names;
}

void maskFirst(const Direction& direction, Input& in) {
    const uint32_t mask = in.u32();
    std::vector<std::string> expectedLines;
    const vesk_vec<vesk_string> expected(namesOf(direction, mask, &expectedLines));

    const std::vector<vesk_string> stale = {vesk_string("stale"), vesk_string(kAllNames[0])};
    Lent<vesk_string> lent(stale);
    vesk_vec<vesk_string> names = listOf(stale, &lent, in.flag());
    Log::clear();
    const status_t status = direction.fromHal(mask, &names);
    FUZZ_CHECK(lent.unchanged(sameText));
    FUZZ_CHECK(status == (expectedLines.empty() ? 0 : -EINVAL));
    FUZZ_CHECK(sameTexts(names, expected));
    FUZZ_CHECK(Log::holdsErrors(expectedLines));

    // Back: the mask without its rejected bits.
    uint32_t back = ~mask;
    Log::clear();
    FUZZ_CHECK(direction.toHal(names, &back) == 0);
    FUZZ_CHECK(Log::lines().empty());
    uint32_t kept = 0;
    for (unsigned bit = 0; bit < kFlagBits; ++bit) {
        if (direction.names[bit] != nullptr && enumerationHolds(direction.names[bit])) kept |= 1u << bit;
    }
    FUZZ_CHECK(back == (mask & kept));
}

// Names of both directions as they are or slightly off, long lists now and then.
std::vector<vesk_string> nameList(Input& in) {
    std::vector<vesk_string> list(in.u8() % 64 == 63 ? in.u16() % 256 : in.u8() % 12);
    for (auto& name : list) {
        if (in.u8() % 8 != 0) {
            name = in.name(kAllNames);
        } else {
            // A known name, then a NUL and a tail: it differs from its C-string view.
            name = std::string(kAllNames[in.u8() % kAllNames.size()]) + '\0' + in.raw(in.u8() % 4);
        }
    }
    return list;
}

void namesFirst(const Direction& direction, Input& in) {
    const std::vector<vesk_string> list = nameList(in);
    Lent<vesk_string> lent(list);
    const vesk_vec<vesk_string> names = listOf(list, &lent, in.flag());

    uint32_t expectedMask = 0;
    std::vector<std::string> expectedLines;
    for (const vesk_string& name : list) {
        if (const auto value = accepted(direction, name)) {
            expectedMask |= *value;
        } else {
            expectedLines.push_back(direction.nameLine(name.c_str()));
        }
    }

    uint32_t mask = in.u32();
    Log::clear();
    const status_t status = direction.toHal(names, &mask);
    FUZZ_CHECK(lent.unchanged(sameText));
    FUZZ_CHECK(status == (expectedLines.empty() ? 0 : -EINVAL));
    FUZZ_CHECK(mask == expectedMask);
    FUZZ_CHECK(Log::holdsErrors(expectedLines));

    // Back: the accepted names other than the no-flag one, once each, in bit order.
    vesk_vec<vesk_string> back({vesk_string("stale")});
    Log::clear();
    FUZZ_CHECK(direction.fromHal(mask, &back) == 0);
    FUZZ_CHECK(Log::lines().empty());
    FUZZ_CHECK(sameTexts(back, vesk_vec<vesk_string>(namesOf(direction, mask, nullptr))));
    FUZZ_CHECK(back.size() == std::bitset<kFlagBits>(mask).count());
}

void fromHalAgainstModel(const Direction& direction, Input& in, Script script) {
    const uint32_t mask = in.u32();
    const std::vector<vesk_string> stale(in.u8() % 3, vesk_string("stale"));
    compareWithModel(direction.fromHalName, script, direction.fromHal, direction.modelFromHal,
                     [&](auto operation, Fields* fields) {
                         vesk_vec<vesk_string> names(stale);
                         const status_t status = operation(mask, &names);
                         describe(fields, "flags", names);
                         return status;
                     });
}

void toHalAgainstModel(const Direction& direction, Input& in, Script script) {
    const vesk_vec<vesk_string> names(nameList(in));
    const uint32_t earlier = in.u32();
    compareWithModel(direction.toHalName, script, direction.toHal, direction.modelToHal,
                     [&](auto operation, Fields* fields) {
                         uint32_t mask = earlier;
                         const status_t status = operation(names, &mask);
                         describe(fields, "halFlags", mask);
                         return status;
                     });
}

}  // namespace

// The mode byte picks the direction and where the conversions start: against the model
// under the scriptable platform, then against the policy enumeration, each reading the
// arguments that follow the script.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in(data, size);
    Log log;
    const Front front = frontOf(in);
    const uint8_t mode = front.mode;
    const Direction& direction = (mode & 1) != 0 ? kOutput : kInput;
    Input scripted = in;
    if ((mode & 2) != 0) {
        toHalAgainstModel(direction, scripted, front.script);
    } else {
        fromHalAgainstModel(direction, scripted, front.script);
    }

    coreutils::fakes::ScriptedPlatform::passThrough();
    if ((mode & 2) != 0) {
        namesFirst(direction, in);
    } else {
        maskFirst(direction, in);
    }
    return 0;
}
