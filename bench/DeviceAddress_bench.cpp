// The device-address pair only forwards to the common library, which is its floor.
#include <benchmark/benchmark.h>

#include "Floors.h"
#include "Interleaved.h"
#include "vesk/audio/VeskUtils.h"

namespace {

using namespace coreutils::bench;
using VeskUtils = velmora::hardware::audio::common::V7_0::implementation::VeskUtils;

// The timed calls drop their statuses, as the floors do: what is measured is the conversion.

void BM_DeviceAddressFromHal(benchmark::State& state) {
    interleaved<DeviceAddress>(
            state, kBatch,
            [](DeviceAddress* out) {
                static_cast<void>(CoreUtils::deviceAddressFromHal(kSampleDevice, kSampleAddress, out));
            },
            [](DeviceAddress* out) { VeskUtils::deviceAddressFromHal(kSampleDevice, kSampleAddress, out); });
}
BENCHMARK(BM_DeviceAddressFromHal)->UseManualTime();

void BM_DeviceAddressToHal(benchmark::State& state) {
    DeviceAddress device;
    VeskUtils::deviceAddressFromHal(kSampleDevice, kSampleAddress, &device);
    interleaved<LegacyAddress>(
            state, kBatch,
            [&](LegacyAddress* out) {
                static_cast<void>(CoreUtils::deviceAddressToHal(device, &out->type, out->address));
            },
            [&](LegacyAddress* out) { VeskUtils::deviceAddressToHal(device, &out->type, out->address); });
}
BENCHMARK(BM_DeviceAddressToHal)->UseManualTime();

}  // namespace
