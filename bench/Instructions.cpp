// Runs every operation and its floor under callgrind's client requests, for bench/instructions.
//
//   coreutils_instructions K1 K2 [CASE-PREFIX...]
//
// For each case, after a round to warm up, it collects K1 calls and dumps them as
// "<case>|<op or floor>|K1", then K2 calls as "...|K2", each round after an uncounted one of
// the same calls. Each call gets a fresh output made beforehand and destroyed afterwards,
// outside the collected region, as a caller's would be.
// Outside valgrind the requests do nothing, so the program also runs on its own.
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CoreUtils.h"
#include "Floors.h"
#include "vesk/audio/VeskUtils.h"

namespace {

using namespace coreutils::bench;

// Runs `calls` calls, counted only when `collect` is set.
using Measure = std::function<void(size_t calls, bool collect)>;

struct Case {
    std::string name;
    Measure op;
    Measure floor;
};

// `call(&output)` once per fresh output, only the calls collected.
template <typename Output, typename Call>
Measure calls(Call call, Output prototype = Output()) {
    return [call, prototype](size_t count, bool collect) {
        std::vector<Output> outputs(count, prototype);
        if (collect) CALLGRIND_TOGGLE_COLLECT;
        for (Output& output : outputs) call(&output);
        if (collect) CALLGRIND_TOGGLE_COLLECT;
    };
}

// The counted calls drop their statuses, as the floors do: what is counted is the conversion.
template <typename Kind>
void addTrackCases(const char* prefix, std::vector<Case>* cases) {
    using Metadata = typename Kind::Metadata;
    using HalTracks = std::vector<typename Kind::HalTrack>;
    using HalTracksV7 = std::vector<typename Kind::HalTrackV7>;
    for (size_t n : {1, 2, 3, 4, 16, 256, 4096}) {
        const auto sample = std::make_shared<const TrackSample<Kind>>(n);
        const std::string size = " n=" + std::to_string(n);
        cases->push_back({prefix + std::string("MetadataFromHal") + size, calls<Metadata>([sample](Metadata* out) {
                              static_cast<void>(Kind::fromHal(sample->records, out));
                          }),
                          calls<Metadata>([sample](Metadata* out) { fromHalFloor<Kind>(sample->records, out); })});
        cases->push_back({prefix + std::string("MetadataFromHalV7") + size, calls<Metadata>([sample](Metadata* out) {
                              static_cast<void>(Kind::fromHalV7(sample->recordsV7, false, out));
                          }),
                          calls<Metadata>([sample](Metadata* out) { fromHalV7Floor<Kind>(sample->recordsV7, out); })});
        cases->push_back({prefix + std::string("MetadataToHal") + size, calls<HalTracks>([sample](HalTracks* out) {
                              static_cast<void>(Kind::toHal(sample->metadata, out));
                          }),
                          calls<HalTracks>([sample](HalTracks* out) { toHalFloor<Kind>(sample->metadata, out); })});
        cases->push_back(
                {prefix + std::string("MetadataToHalV7") + size, calls<HalTracksV7>([sample](HalTracksV7* out) {
                     static_cast<void>(Kind::toHalV7(sample->metadata, false, out));
                 }),
                 calls<HalTracksV7>([sample](HalTracksV7* out) { toHalV7Floor<Kind>(sample->metadata, out); })});
    }
}

void addFlagCases(bool isInput, std::vector<Case>* cases) {
    using Names = vesk_vec<vesk_string>;
    const std::string direction = isInput ? "audioInputFlags" : "audioOutputFlags";
    const auto fromHal = isInput ? CoreUtils::audioInputFlagsFromHal : CoreUtils::audioOutputFlagsFromHal;
    const auto toHal = isInput ? CoreUtils::audioInputFlagsToHal : CoreUtils::audioOutputFlagsToHal;
    const struct {
        const char* what;
        uint32_t mask;
    } masks[] = {{"one bit", 0x1}, {"every named bit", everyNamedBit(isInput)}, {"all 32 bits", 0xFFFFFFFF}};
    for (const auto& mask : masks) {
        const auto sample = std::make_shared<const FlagSample>(flagSample(isInput, mask.mask, false));
        cases->push_back({direction + "FromHal " + mask.what,
                          calls<Names>([sample, fromHal](Names* out) { fromHal(sample->mask, out); }),
                          calls<Names>([sample](Names* out) { flagsFromHalFloor(*sample, out); })});
    }
    const struct {
        const char* what;
        uint32_t mask;
        bool withNone;
    } lists[] = {{"one name", 0x1, false}, {"every name", everyNamedBit(isInput), true}};
    for (const auto& list : lists) {
        const auto sample = std::make_shared<const FlagSample>(flagSample(isInput, list.mask, list.withNone));
        cases->push_back({direction + "ToHal " + list.what,
                          calls<uint32_t>([sample, toHal](uint32_t* out) { toHal(sample->names, out); }),
                          calls<uint32_t>([sample](uint32_t* out) { flagsToHalFloor(*sample, out); })});
    }
}

void addMicrophoneCases(std::vector<Case>* cases) {
    using Record = audio_microphone_characteristic_t;
    const struct {
        const char* what;
        MicrophoneShape shape;
    } shapes[] = {{"typical", kTypicalMicrophone}, {"full", kFullMicrophone}};
    for (const auto& shape : shapes) {
        const Record record = microphoneRecord(shape.shape);
        const auto microphone = std::make_shared<MicrophoneInfo>();
        // Only the converted record is wanted: every field converts whatever the status.
        static_cast<void>(CoreUtils::microphoneInfoFromHal(record, microphone.get()));
        cases->push_back(
                {std::string("microphoneInfoFromHal ") + shape.what,
                 calls<MicrophoneInfo>([record](MicrophoneInfo* out) {
                     static_cast<void>(CoreUtils::microphoneInfoFromHal(record, out));
                 }),
                 calls<MicrophoneInfo>([record](MicrophoneInfo* out) { microphoneFromHalFloor(record, out); })});
        cases->push_back(
                {std::string("microphoneInfoToHal ") + shape.what,
                 calls<Record>(
                         [microphone](Record* out) {
                             static_cast<void>(CoreUtils::microphoneInfoToHal(*microphone, out));
                         },
                         record),
                 calls<Record>([microphone](Record* out) { microphoneToHalFloor(*microphone, out); }, record)});
    }
}

void addDeviceAddressCases(std::vector<Case>* cases) {
    using VeskUtils = velmora::hardware::audio::common::V7_0::implementation::VeskUtils;
    const auto device = std::make_shared<DeviceAddress>();
    VeskUtils::deviceAddressFromHal(kSampleDevice, kSampleAddress, device.get());
    cases->push_back({"deviceAddressFromHal bus", calls<DeviceAddress>([](DeviceAddress* out) {
                          static_cast<void>(CoreUtils::deviceAddressFromHal(kSampleDevice, kSampleAddress, out));
                      }),
                      calls<DeviceAddress>([](DeviceAddress* out) {
                          VeskUtils::deviceAddressFromHal(kSampleDevice, kSampleAddress, out);
                      })});
    cases->push_back({"deviceAddressToHal bus", calls<LegacyAddress>([device](LegacyAddress* out) {
                          static_cast<void>(CoreUtils::deviceAddressToHal(*device, &out->type, out->address));
                      }),
                      calls<LegacyAddress>([device](LegacyAddress* out) {
                          VeskUtils::deviceAddressToHal(*device, &out->type, out->address);
                      })});
}

std::vector<Case> everyCase() {
    std::vector<Case> cases;
    addTrackCases<SinkKind>("sink", &cases);
    addTrackCases<SourceKind>("source", &cases);
    addFlagCases(true, &cases);
    addFlagCases(false, &cases);
    addMicrophoneCases(&cases);
    addDeviceAddressCases(&cases);
    return cases;
}

bool selected(const std::string& name, int argc, char** argv) {
    if (argc <= 3) return true;
    for (int i = 3; i < argc; ++i) {
        if (name.rfind(argv[i], 0) == 0) return true;
    }
    return false;
}

// Each counted round follows an uncounted round of the same calls, with nothing allocated
// between the two, so that it meets the heap as its own calls leave it. A round that holds
// more blocks of one size at once than the heap has ever held carves the missing one out of
// fresh memory; without the uncounted round, whichever of operation and floor ran first paid
// for that (some 30 instructions a call at n = 1), for the label strings alive beside it.
void count(const std::string& label, const Measure& measure, size_t first, size_t second) {
    for (size_t calls : {first, second}) {
        // Held in a variable: the request reads the text after the expression that built it.
        const std::string dumpLabel = label + "|" + std::to_string(calls);
        measure(calls, false);
        CALLGRIND_ZERO_STATS;
        measure(calls, true);
        CALLGRIND_DUMP_STATS_AT(dumpLabel.c_str());
    }
}

// A first round of both, as long as the longest, binds the symbols and brings the heap to
// the state both meet, so that neither the operation nor its floor pays for the other.
void run(const Case& c, size_t first, size_t second) {
    c.op(second, false);
    c.floor(second, false);
    count(c.name + "|op", c.op, first, second);
    count(c.name + "|floor", c.floor, first, second);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s K1 K2 [CASE-PREFIX...]\n", argv[0]);
        return 2;
    }
    const size_t first = std::strtoul(argv[1], nullptr, 10);
    const size_t second = std::strtoul(argv[2], nullptr, 10);
    for (const Case& c : everyCase()) {
        if (!selected(c.name, argc, argv)) continue;
        run(c, first, second);
        std::printf("%s\n", c.name.c_str());
    }
    return 0;
}
