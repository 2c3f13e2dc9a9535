// Each flag operation against its floor (Floors.h), timed in alternating batches.
#include <benchmark/benchmark.h>

#include "Floors.h"
#include "Interleaved.h"
#include "vesk/log.h"
#include "vesk/policy/AudioPolicyConfig.h"

namespace {

using namespace coreutils::bench;

constexpr uint32_t kOneBit = 0x1;
constexpr uint32_t kAllBits = 0xFFFFFFFF;

// Rejected bits are logged on every call; keep the lines off the terminal.
class DiscardLog {
  public:
    // Keeps the sink that was in place, so the destructor can put it back and scopes can nest.
    DiscardLog() : previous_(vesk_log_set_sink([](int, const char*, const char*) {})) {}
    ~DiscardLog() { vesk_log_set_sink(previous_); }
    // A copy would restore the old sink in its own destructor, while the first object still
    // expects silence.
    DiscardLog(const DiscardLog&) = delete;
    DiscardLog& operator=(const DiscardLog&) = delete;

  private:
    vesk_log_sink previous_;
};

enum class Mask { kOneBit, kEveryNamedBit, kAllBits };

// The direction matters only for kEveryNamedBit, because inputs and outputs name different bits.
uint32_t maskOf(bool isInput, Mask mask) {
    switch (mask) {
        case Mask::kOneBit: return kOneBit;
        case Mask::kEveryNamedBit: return everyNamedBit(isInput);
        case Mask::kAllBits: return kAllBits;
    }
    return 0;
}

void BM_FlagsFromHal(benchmark::State& state, bool isInput, Mask mask) {
    // Declared first so that it outlives the timed batches. flagSample swaps in a sink of its own
    // and then restores this one.
    const DiscardLog quiet;
    const FlagSample sample = flagSample(isInput, maskOf(isInput, mask), false);
    // Picked once here, so the timed lambda makes one call through a pointer and never tests the
    // direction.
    const auto fromHal = isInput ? CoreUtils::audioInputFlagsFromHal : CoreUtils::audioOutputFlagsFromHal;
    using Names = vesk_vec<vesk_string>;
    interleaved<Names>(
            state, kBatch, [&](Names* out) { fromHal(sample.mask, out); },
            [&](Names* out) { flagsFromHalFloor(sample, out); });
}

// Every name is the every-named-bit list with the direction's _NONE name added.
void BM_FlagsToHal(benchmark::State& state, bool isInput, bool everyName) {
    // everyName drives both the mask and the added _NONE name; otherwise the list comes from bit 0
    // alone.
    const FlagSample sample = flagSample(isInput, everyName ? everyNamedBit(isInput) : kOneBit, everyName);
    const auto toHal = isInput ? CoreUtils::audioInputFlagsToHal : CoreUtils::audioOutputFlagsToHal;
    interleaved<uint32_t>(
            state, kBatch, [&](uint32_t* out) { toHal(sample.names, out); },
            [&](uint32_t* out) { flagsToHalFloor(sample, out); });
}

// UseManualTime makes the library report the time the benchmark hands it, not the loop's own,
// which would take in operation and floor together.
BENCHMARK_CAPTURE(BM_FlagsFromHal, input_one_bit, true, Mask::kOneBit)->UseManualTime();
BENCHMARK_CAPTURE(BM_FlagsFromHal, input_every_named_bit, true, Mask::kEveryNamedBit)->UseManualTime();
BENCHMARK_CAPTURE(BM_FlagsFromHal, input_all_32_bits, true, Mask::kAllBits)->UseManualTime();
BENCHMARK_CAPTURE(BM_FlagsFromHal, output_one_bit, false, Mask::kOneBit)->UseManualTime();
BENCHMARK_CAPTURE(BM_FlagsFromHal, output_every_named_bit, false, Mask::kEveryNamedBit)->UseManualTime();
BENCHMARK_CAPTURE(BM_FlagsFromHal, output_all_32_bits, false, Mask::kAllBits)->UseManualTime();

// The two arguments after the case name are isInput and everyName.
BENCHMARK_CAPTURE(BM_FlagsToHal, input_one_name, true, false)->UseManualTime();
BENCHMARK_CAPTURE(BM_FlagsToHal, input_every_name, true, true)->UseManualTime();
BENCHMARK_CAPTURE(BM_FlagsToHal, output_one_name, false, false)->UseManualTime();
BENCHMARK_CAPTURE(BM_FlagsToHal, output_every_name, false, true)->UseManualTime();

}  // namespace
