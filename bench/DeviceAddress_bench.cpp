#include <benchmark/benchmark.h>

#include "AllocationCounting.h"
#include "CoreUtils.h"

namespace {

using coreutils::bench::AllocationsPerIteration;
using velmora::hardware::audio::V7_0::implementation::CoreUtils;
using velmora::hardware::audio::V7_0::implementation::DeviceAddress;

void BM_DeviceAddressFromHal(benchmark::State& state) {
    AllocationsPerIteration allocations(state);
    for (auto _ : state) {
        DeviceAddress device;
        benchmark::DoNotOptimize(CoreUtils::deviceAddressFromHal(AUDIO_DEVICE_OUT_BUS, "bus0_media_out", &device));
        benchmark::DoNotOptimize(device);
    }
}
BENCHMARK(BM_DeviceAddressFromHal);

void BM_DeviceAddressToHal(benchmark::State& state) {
    DeviceAddress device;
    CoreUtils::deviceAddressFromHal(AUDIO_DEVICE_OUT_BUS, "bus0_media_out", &device);
    audio_devices_t type = AUDIO_DEVICE_NONE;
    char address[AUDIO_DEVICE_ADDRESS_SIZE];
    AllocationsPerIteration allocations(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(CoreUtils::deviceAddressToHal(device, &type, address));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DeviceAddressToHal);

}  // namespace
