#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>

#include "AllocationCounting.h"
#include "CoreUtils.h"
#include "vesk/audio/VeskUtils.h"

namespace {

using coreutils::bench::AllocationsPerIteration;
using velmora::hardware::audio::V7_0::MicrophoneInfo;
using velmora::hardware::audio::V7_0::implementation::CoreUtils;
using VeskUtils = velmora::hardware::audio::common::V7_0::implementation::VeskUtils;
using HalMicrophone = audio_microphone_characteristic_t;

struct Shape {
    size_t channels;
    size_t points;
};
constexpr Shape kTypical = {3, 32};
constexpr Shape kFull = {AUDIO_CHANNEL_MAPPING_SIZE, AUDIO_FREQUENCY_RESPONSE_SIZE};

HalMicrophone recordOf(Shape shape) {
    HalMicrophone record;
    std::memset(&record, 0, sizeof(record));
    std::strcpy(record.device_id, "builtin_mic_bottom");
    record.device = AUDIO_DEVICE_IN_BUILTIN_MIC;
    std::strcpy(record.address, "bottom");
    std::fill_n(record.channel_mapping, shape.channels, 1);
    record.location = 1;
    record.index_in_group = 1;
    record.sensitivity = -37.5f;
    record.max_sound_pressure = 124.5f;
    record.min_sound_pressure = 28.0f;
    record.directionality = 1;
    record.frequency_response_count = static_cast<uint32_t>(shape.points);
    for (size_t i = 0; i < shape.points; ++i) {
        record.frequency_response[0][i] = 100.0f + 60.0f * static_cast<float>(i);
        record.frequency_response[1][i] = -0.1f * static_cast<float>(i % 20);
    }
    record.position = {0.034f, 0.0f, 0.002f};
    record.orientation = {0.0f, 0.0f, -1.0f};
    return record;
}

MicrophoneInfo microphoneOf(Shape shape) {
    MicrophoneInfo microphone;
    CoreUtils::microphoneInfoFromHal(recordOf(shape), &microphone);
    return microphone;
}

// The work the conversion cannot avoid, for input known to fit: no checks, no status.
void toHalFloor(const MicrophoneInfo& microphone, HalMicrophone* record) {
    const size_t idLength = strnlen(microphone.deviceId.c_str(), AUDIO_MICROPHONE_ID_SIZE);
    std::memcpy(record->device_id, microphone.deviceId.c_str(), idLength);
    std::memset(record->device_id + idLength, 0, AUDIO_MICROPHONE_ID_SIZE - idLength);
    record->device_id[AUDIO_MICROPHONE_ID_SIZE - 1] = '\0';
    VeskUtils::deviceAddressToHal(microphone.deviceAddress, &record->device, record->address);
    const size_t channels = microphone.channelMapping.size();
    std::copy_n(microphone.channelMapping.begin(), channels, record->channel_mapping);
    std::fill(record->channel_mapping + channels, record->channel_mapping + AUDIO_CHANNEL_MAPPING_SIZE, 0);
    record->location = microphone.location;
    record->group = microphone.group;
    record->index_in_group = microphone.indexInGroup;
    record->sensitivity = microphone.sensitivity;
    record->max_sound_pressure = microphone.maxSoundPressure;
    record->min_sound_pressure = microphone.minSoundPressure;
    record->directionality = microphone.directionality;
    const size_t points = microphone.frequencyResponses.size();
    record->frequency_response_count = static_cast<uint32_t>(points);
    for (size_t i = 0; i < points; ++i) {
        record->frequency_response[0][i] = microphone.frequencyResponses[i].frequency;
        record->frequency_response[1][i] = microphone.frequencyResponses[i].level;
    }
    record->position = {microphone.position.x, microphone.position.y, microphone.position.z};
    record->orientation = {microphone.orientation.x, microphone.orientation.y, microphone.orientation.z};
}

// Likewise, for a well-formed record: its identifier holds a NUL and its count fits.
void fromHalFloor(const HalMicrophone& record, MicrophoneInfo* microphone) {
    microphone->deviceId = record.device_id;
    VeskUtils::deviceAddressFromHal(record.device, record.address, &microphone->deviceAddress);
    size_t channels = AUDIO_CHANNEL_MAPPING_SIZE;
    while (channels > 0 && record.channel_mapping[channels - 1] == 0) --channels;
    microphone->channelMapping.resize(channels);
    std::copy_n(record.channel_mapping, channels, microphone->channelMapping.begin());
    microphone->location = record.location;
    microphone->group = record.group;
    microphone->indexInGroup = record.index_in_group;
    microphone->sensitivity = record.sensitivity;
    microphone->maxSoundPressure = record.max_sound_pressure;
    microphone->minSoundPressure = record.min_sound_pressure;
    microphone->directionality = record.directionality;
    const size_t points = record.frequency_response_count;
    microphone->frequencyResponses.resize(points);
    for (size_t i = 0; i < points; ++i) {
        microphone->frequencyResponses[i] = {record.frequency_response[0][i], record.frequency_response[1][i]};
    }
    microphone->position = {record.position.x, record.position.y, record.position.z};
    microphone->orientation = {record.orientation.x, record.orientation.y, record.orientation.z};
}

template <typename Convert>
void runFromHal(benchmark::State& state, Shape shape, Convert convert) {
    const HalMicrophone record = recordOf(shape);
    AllocationsPerIteration allocations(state);
    for (auto _ : state) {
        MicrophoneInfo microphone;
        convert(record, &microphone);
        benchmark::DoNotOptimize(microphone);
    }
}

template <typename Convert>
void runToHal(benchmark::State& state, Shape shape, Convert convert) {
    const MicrophoneInfo microphone = microphoneOf(shape);
    HalMicrophone record = recordOf(shape);
    AllocationsPerIteration allocations(state);
    for (auto _ : state) {
        convert(microphone, &record);
        benchmark::DoNotOptimize(&record);
        benchmark::ClobberMemory();
    }
}

void BM_MicrophoneInfoFromHal(benchmark::State& state, Shape shape) {
    runFromHal(state, shape, [](const HalMicrophone& record, MicrophoneInfo* microphone) {
        benchmark::DoNotOptimize(CoreUtils::microphoneInfoFromHal(record, microphone));
    });
}
void BM_MicrophoneInfoFromHalFloor(benchmark::State& state, Shape shape) {
    runFromHal(state, shape, fromHalFloor);
}
void BM_MicrophoneInfoToHal(benchmark::State& state, Shape shape) {
    runToHal(state, shape, [](const MicrophoneInfo& microphone, HalMicrophone* record) {
        benchmark::DoNotOptimize(CoreUtils::microphoneInfoToHal(microphone, record));
    });
}
void BM_MicrophoneInfoToHalFloor(benchmark::State& state, Shape shape) {
    runToHal(state, shape, toHalFloor);
}

BENCHMARK_CAPTURE(BM_MicrophoneInfoFromHal, typical, kTypical);
BENCHMARK_CAPTURE(BM_MicrophoneInfoFromHalFloor, typical, kTypical);
BENCHMARK_CAPTURE(BM_MicrophoneInfoFromHal, full, kFull);
BENCHMARK_CAPTURE(BM_MicrophoneInfoFromHalFloor, full, kFull);
BENCHMARK_CAPTURE(BM_MicrophoneInfoToHal, typical, kTypical);
BENCHMARK_CAPTURE(BM_MicrophoneInfoToHalFloor, typical, kTypical);
BENCHMARK_CAPTURE(BM_MicrophoneInfoToHal, full, kFull);
BENCHMARK_CAPTURE(BM_MicrophoneInfoToHalFloor, full, kFull);

}  // namespace
