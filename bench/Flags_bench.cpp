#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "AllocationCounting.h"
#include "CoreUtils.h"
#include "vesk/log.h"
#include "vesk/policy/AudioPolicyConfig.h"

namespace {

using coreutils::bench::AllocationsPerIteration;
using velmora::audio::policy::configuration::V7_1::stringToAudioInOutFlag;
using velmora::hardware::vesk_string;
using velmora::hardware::vesk_vec;
using velmora::hardware::audio::V7_0::implementation::CoreUtils;

struct Direction {
    status_t (*fromHal)(uint32_t, vesk_vec<vesk_string>*);
    status_t (*toHal)(const vesk_vec<vesk_string>&, uint32_t*);
    const char* valueMessage;
    uint32_t namedMask;
    const char* noneName;
};

const Direction kInput{&CoreUtils::audioInputFlagsFromHal, &CoreUtils::audioInputFlagsToHal,
                       "Unknown audio input flag value 0x%X", 0x7FF, "AUDIO_INPUT_FLAG_NONE"};
const Direction kOutput{&CoreUtils::audioOutputFlagsFromHal, &CoreUtils::audioOutputFlagsToHal,
                        "Unknown audio output flag value 0x%X", 0x1FE7FF, "AUDIO_OUTPUT_FLAG_NONE"};

constexpr uint32_t kOneBit = 0x1;
constexpr uint32_t kAllBits = 0xFFFFFFFF;

// Rejected bits are logged on every iteration; keep the lines off the terminal.
class DiscardLog {
  public:
    DiscardLog() : previous_(vesk_log_set_sink([](int, const char*, const char*) {})) {}
    ~DiscardLog() { vesk_log_set_sink(previous_); }

  private:
    vesk_log_sink previous_;
};

uint32_t maskOf(const Direction& direction, bool everyName) {
    return everyName ? direction.namedMask : kOneBit;
}

vesk_vec<vesk_string> namesOf(const Direction& direction, uint32_t mask, bool withNone) {
    DiscardLog quiet;
    vesk_vec<vesk_string> flags;
    direction.fromHal(mask, &flags);
    if (!withNone) return flags;
    std::vector<vesk_string> names(flags.begin(), flags.end());
    names.emplace_back(direction.noneName);
    return names;
}

void BM_FlagsFromHal(benchmark::State& state, const Direction& direction, uint32_t mask) {
    DiscardLog quiet;
    vesk_vec<vesk_string> flags;
    AllocationsPerIteration allocations(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(direction.fromHal(mask, &flags));
        benchmark::ClobberMemory();
    }
}

// What mask-to-names cannot avoid: one enumeration string per named bit, the temporary
// list with its copies, the final copies, and one log line per rejected bit.
void BM_FlagsFromHalFloor(benchmark::State& state, const Direction& direction, uint32_t mask) {
    DiscardLog quiet;
    const vesk_vec<vesk_string> expected = namesOf(direction, mask, false);
    std::vector<uint32_t> rejected;
    for (uint32_t bit = 0; bit < 32; ++bit) {
        const uint32_t value = uint32_t{1} << bit;
        if ((mask & value) != 0 && (direction.namedMask & value) == 0) rejected.push_back(value);
    }
    vesk_vec<vesk_string> flags;
    AllocationsPerIteration allocations(state);
    for (auto _ : state) {
        std::vector<vesk_string> names;
        names.reserve(expected.size() + rejected.size());
        for (const vesk_string& name : expected) {
            benchmark::DoNotOptimize(stringToAudioInOutFlag(std::string(name.c_str())));
            names.emplace_back(name.c_str());
        }
        for (uint32_t value : rejected) vesk_log_print(VESK_LOG_ERROR, nullptr, direction.valueMessage, value);
        flags = names;
        benchmark::ClobberMemory();
    }
}

void BM_FlagsToHal(benchmark::State& state, const Direction& direction, bool everyName) {
    const vesk_vec<vesk_string> names = namesOf(direction, maskOf(direction, everyName), everyName);
    uint32_t mask = 0;
    AllocationsPerIteration allocations(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(direction.toHal(names, &mask));
        benchmark::ClobberMemory();
    }
}

// What names-to-mask cannot avoid: one enumeration string per name.
void BM_FlagsToHalFloor(benchmark::State& state, const Direction& direction, bool everyName) {
    const vesk_vec<vesk_string> names = namesOf(direction, maskOf(direction, everyName), everyName);
    AllocationsPerIteration allocations(state);
    for (auto _ : state) {
        for (const vesk_string& name : names) benchmark::DoNotOptimize(stringToAudioInOutFlag(name));
    }
}

BENCHMARK_CAPTURE(BM_FlagsFromHal, input_one_bit, kInput, kOneBit);
BENCHMARK_CAPTURE(BM_FlagsFromHalFloor, input_one_bit, kInput, kOneBit);
BENCHMARK_CAPTURE(BM_FlagsFromHal, input_every_named_bit, kInput, kInput.namedMask);
BENCHMARK_CAPTURE(BM_FlagsFromHalFloor, input_every_named_bit, kInput, kInput.namedMask);
BENCHMARK_CAPTURE(BM_FlagsFromHal, input_all_32_bits, kInput, kAllBits);
BENCHMARK_CAPTURE(BM_FlagsFromHalFloor, input_all_32_bits, kInput, kAllBits);
BENCHMARK_CAPTURE(BM_FlagsFromHal, output_one_bit, kOutput, kOneBit);
BENCHMARK_CAPTURE(BM_FlagsFromHalFloor, output_one_bit, kOutput, kOneBit);
BENCHMARK_CAPTURE(BM_FlagsFromHal, output_every_named_bit, kOutput, kOutput.namedMask);
BENCHMARK_CAPTURE(BM_FlagsFromHalFloor, output_every_named_bit, kOutput, kOutput.namedMask);
BENCHMARK_CAPTURE(BM_FlagsFromHal, output_all_32_bits, kOutput, kAllBits);
BENCHMARK_CAPTURE(BM_FlagsFromHalFloor, output_all_32_bits, kOutput, kAllBits);

BENCHMARK_CAPTURE(BM_FlagsToHal, input_one_name, kInput, false);
BENCHMARK_CAPTURE(BM_FlagsToHalFloor, input_one_name, kInput, false);
BENCHMARK_CAPTURE(BM_FlagsToHal, input_every_name, kInput, true);
BENCHMARK_CAPTURE(BM_FlagsToHalFloor, input_every_name, kInput, true);
BENCHMARK_CAPTURE(BM_FlagsToHal, output_one_name, kOutput, false);
BENCHMARK_CAPTURE(BM_FlagsToHalFloor, output_one_name, kOutput, false);
BENCHMARK_CAPTURE(BM_FlagsToHal, output_every_name, kOutput, true);
BENCHMARK_CAPTURE(BM_FlagsToHalFloor, output_every_name, kOutput, true);

}  // namespace
