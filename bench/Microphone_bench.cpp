// Each microphone operation against its floor (Floors.h), timed in alternating batches.
#include <benchmark/benchmark.h>

#include "Floors.h"
#include "Interleaved.h"

namespace {

using namespace coreutils::bench;
using HalMicrophone = audio_microphone_characteristic_t;

// The timed calls drop their statuses, as the floors do: what is measured is the conversion.

void BM_MicrophoneInfoFromHal(benchmark::State& state, MicrophoneShape shape) {
    const HalMicrophone record = microphoneRecord(shape);
    interleaved<MicrophoneInfo>(
            state, kBatch,
            [&](MicrophoneInfo* out) { static_cast<void>(CoreUtils::microphoneInfoFromHal(record, out)); },
            [&](MicrophoneInfo* out) { microphoneFromHalFloor(record, out); });
}

// Each call writes into a copy of the record it came from.
void BM_MicrophoneInfoToHal(benchmark::State& state, MicrophoneShape shape) {
    const HalMicrophone record = microphoneRecord(shape);
    MicrophoneInfo microphone;
    // Only the converted record is wanted: every field converts whatever the status.
    static_cast<void>(CoreUtils::microphoneInfoFromHal(record, &microphone));
    interleaved<HalMicrophone>(
            state, kBatch,
            [&](HalMicrophone* out) { static_cast<void>(CoreUtils::microphoneInfoToHal(microphone, out)); },
            [&](HalMicrophone* out) { microphoneToHalFloor(microphone, out); }, record);
}

BENCHMARK_CAPTURE(BM_MicrophoneInfoFromHal, typical, kTypicalMicrophone)->UseManualTime();
BENCHMARK_CAPTURE(BM_MicrophoneInfoFromHal, full, kFullMicrophone)->UseManualTime();
BENCHMARK_CAPTURE(BM_MicrophoneInfoToHal, typical, kTypicalMicrophone)->UseManualTime();
BENCHMARK_CAPTURE(BM_MicrophoneInfoToHal, full, kFullMicrophone)->UseManualTime();

}  // namespace
