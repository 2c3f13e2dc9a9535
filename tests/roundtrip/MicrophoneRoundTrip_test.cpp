/*
 * Sends legacy microphone records through CoreUtils into a MicrophoneInfo and back, and compares
 * the bytes of the two legacy records. recordOf builds a zeroed record from a short description;
 * expectRoundTrip converts it both ways and forbids heap allocation on the way back. The
 * comparison is a memcmp of the whole struct, so padding and unused array entries count too, and
 * both records must start from zeroed memory. The last test gives the conversions a bad device
 * instead and checks the status together with the fields that are filled all the same.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "CoreUtils.h"
#include "FloatBits.h"

namespace velmora::hardware::audio::V7_0::implementation {
namespace {

using coreutils::testing::ForbidAllocations;
using coreutils::testing::kSignallingNaN;
using coreutils::testing::setBits;
using HalMicrophone = audio_microphone_characteristic_t;

// Module-side conventions for the channel-mapping values.
constexpr int32_t kUnused = 0;
constexpr int32_t kDirect = 1;
constexpr int32_t kProcessed = 2;

// What differs between the cases; recordOf gives the remaining fields fixed values. Neither
// mapping nor points is checked there, so both must fit the arrays of the legacy record.
struct Microphone {
    const char* deviceId;
    audio_devices_t device;
    const char* address;
    std::vector<int32_t> mapping;
    float sensitivity;
    size_t points;
    audio_microphone_coordinate position;
};

// A smooth response from 100 Hz upwards, as a module's calibration table would give it.
std::unique_ptr<HalMicrophone> recordOf(const Microphone& m) {
    auto record = std::make_unique<HalMicrophone>();
    std::memset(record.get(), 0, sizeof(HalMicrophone));
    // The last byte is never written and keeps its zero from the memset, so the text stays
    // terminated. The address below is copied the same way.
    std::strncpy(record->device_id, m.deviceId, sizeof(record->device_id) - 1);
    record->id = 7;
    record->device = m.device;
    std::strncpy(record->address, m.address, sizeof(record->address) - 1);
    // Entries past the end of mapping stay 0, which is kUnused.
    std::copy(m.mapping.begin(), m.mapping.end(), record->channel_mapping);
    record->location = 1;
    record->group = 0;
    record->index_in_group = 1;
    record->sensitivity = m.sensitivity;
    record->max_sound_pressure = 124.5f;
    record->min_sound_pressure = 28.0f;
    record->directionality = 1;
    record->frequency_response_count = static_cast<uint32_t>(m.points);
    // Row 0 takes the frequencies and row 1 the levels: point 3 is 475 Hz at -0.15. The level
    // falls to -1.95 at i = 39 and starts again at i = 40, where the product is a negative zero
    // whose sign must survive too.
    for (size_t i = 0; i < m.points; ++i) {
        record->frequency_response[0][i] = 100.0f + 125.0f * static_cast<float>(i);
        record->frequency_response[1][i] = -0.05f * static_cast<float>(i % 40);
    }
    record->position = m.position;
    record->orientation = {0.0f, 0.0f, -1.0f};
    return record;
}

// The record through MicrophoneInfo and back into a zeroed one of the same id.
void expectRoundTrip(const HalMicrophone& record) {
    MicrophoneInfo microphone;
    ASSERT_EQ(CoreUtils::microphoneInfoFromHal(record, &microphone), 0);
    auto back = std::make_unique<HalMicrophone>();
    std::memset(back.get(), 0, sizeof(HalMicrophone));
    // Preset because the memcmp covers id and the test does not count on microphoneInfoToHal to
    // fill it.
    back->id = record.id;
    {
        // Lives for this block only, so the std::string built further down is free to allocate.
        ForbidAllocations noAllocations;
        ASSERT_EQ(CoreUtils::microphoneInfoToHal(microphone, back.get()), 0);
    }
    // Bytes and not values: a NaN never equals itself under ==, while 0.0 and -0.0 do compare
    // equal.
    EXPECT_EQ(std::memcmp(back.get(), &record, sizeof(HalMicrophone)), 0);
    EXPECT_EQ(std::string(microphone.deviceId), record.device_id);
    EXPECT_EQ(microphone.frequencyResponses.size(), record.frequency_response_count);
}

TEST(MicrophoneRoundTrip, RealisticMicrophonesComeBackByteForByte) {
    const Microphone microphones[] = {
            {"builtin_mic_bottom",
             AUDIO_DEVICE_IN_BUILTIN_MIC,
             "bottom",
             {kDirect},
             -37.5f,
             32,
             {0.034f, 0.0f, 0.002f}},
            {"builtin_mic_back",
             AUDIO_DEVICE_IN_BACK_MIC,
             "back",
             {kProcessed, kUnused, kDirect},
             -38.0f,
             64,
             {0.02f, 0.14f, -0.008f}},
            {"headset_mic", AUDIO_DEVICE_IN_BLUETOOTH_SCO_HEADSET, "00:1A:7D:DA:71:13", {kDirect}, -42.0f, 0, {}},
            {"array_mic_30ch_calibrated_full",
             AUDIO_DEVICE_IN_BUS,
             "bus2_mic_array",
             std::vector<int32_t>(30, kDirect),
             -26.0f,
             256,
             {0.5f, 0.5f, 1.2f}},
    };
    for (const Microphone& m : microphones) {
        SCOPED_TRACE(m.deviceId);
        expectRoundTrip(*recordOf(m));
    }
}

// Every float of the record a signalling NaN of its own: each crosses both ways bit for bit.
TEST(MicrophoneRoundTrip, SignallingNaNsComeBackBitForBit) {
    // All 256 points are in use because the loop below fills both rows completely. An entry beyond
    // the count would not be converted and would come back as zero.
    auto record = recordOf({"builtin_mic_bottom", AUDIO_DEVICE_IN_BUILTIN_MIC, "bottom", {kDirect}, 0.0f, 256, {}});
    uint32_t payload = kSignallingNaN;
    for (float* value : {&record->sensitivity, &record->max_sound_pressure, &record->min_sound_pressure,
                         &record->position.x, &record->position.y, &record->position.z, &record->orientation.x,
                         &record->orientation.y, &record->orientation.z}) {
        // Counting up gives each float its own bits: the nine single fields take offsets 0 to 8
        // and the first frequency takes 9. A value that lands in the wrong field is therefore
        // noticed.
        setBits(value, payload++);
    }
    for (float* row : record->frequency_response) {
        for (size_t i = 0; i < AUDIO_FREQUENCY_RESPONSE_SIZE; ++i) setBits(&row[i], payload++);
    }
    expectRoundTrip(*record);
}

TEST(MicrophoneRoundTrip, FailuresOfTheCommonLibraryComeThroughAndTheRestIsConverted) {
    const Microphone sco = {
            "headset_mic", AUDIO_DEVICE_IN_BLUETOOTH_SCO_HEADSET, "not a mac", {kDirect}, -42.0f, 8, {}};
    MicrophoneInfo microphone;
    EXPECT_EQ(CoreUtils::microphoneInfoFromHal(*recordOf(sco), &microphone), -EINVAL);
    EXPECT_EQ(microphone.deviceId, "headset_mic");
    EXPECT_EQ(microphone.frequencyResponses.size(), 8u);

    // The other fields still hold the result of the first conversion, so the checks below show
    // what is written beside the device that cannot be looked up.
    microphone.deviceAddress.deviceType = "AUDIO_DEVICE_IN_NOWHERE";
    microphone.deviceAddress.address.kind = common::V7_0::DeviceAddress::Address::Kind::id;
    microphone.deviceAddress.address.id = "bottom";
    auto record = std::make_unique<HalMicrophone>();
    EXPECT_EQ(CoreUtils::microphoneInfoToHal(microphone, record.get()), -EINVAL);
    EXPECT_EQ(record->device, AUDIO_DEVICE_NONE);
    EXPECT_STREQ(record->device_id, "headset_mic");
    EXPECT_EQ(record->frequency_response_count, 8u);
}

}  // namespace
}  // namespace velmora::hardware::audio::V7_0::implementation
