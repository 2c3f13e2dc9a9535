// A microphone both ways: the legacy record (audio_microphone_characteristic_t, fixed
// arrays) to MicrophoneInfo (lists) and back. The device goes through the common library;
// every other field is copied. Converting back enforces the legacy capacities: 31
// characters of identifier, 30 channel-mapping entries, 256 frequency-response points.
#include <cstdio>
#include <cstring>

#include "Examples.h"

namespace examples {

using velmora::hardware::audio::V7_0::MicrophoneInfo;
using velmora::hardware::audio::V7_0::implementation::CoreUtils;

namespace {

// Sizes both tables, and sampleMicrophone() also stores it as the record's point count, so the
// arrays and the count change together. It has to stay within the 256 points a legacy record
// holds.
constexpr size_t kPoints = 8;
constexpr float kFrequencies[kPoints] = {100.0f, 250.0f, 500.0f, 1000.0f, 2000.0f, 4000.0f, 8000.0f, 16000.0f};
constexpr float kLevels[kPoints] = {-2.5f, -0.75f, -0.25f, 0.0f, 0.5f, 1.25f, -1.0f, -6.0f};

// The bottom microphone of a phone, as its hardware module describes it.
audio_microphone_characteristic_t sampleMicrophone() {
    audio_microphone_characteristic_t record;
    // microphoneExample() compares whole records with memcmp, so the bytes not set below (text
    // after the NUL, unused array entries, any padding) need a known value too.
    std::memset(&record, 0, sizeof(record));
    // These 18 characters and their NUL fit the identifier field; strcpy checks no length, so a
    // longer name has to stay within 31 characters.
    std::strcpy(record.device_id, "builtin_mic_bottom");
    record.id = 1;
    record.device = AUDIO_DEVICE_IN_BUILTIN_MIC;
    std::strcpy(record.address, "bottom");
    // Only the first two entries are set; the rest stay 0 from the memset.
    record.channel_mapping[0] = 1;
    record.channel_mapping[1] = 2;
    record.location = 1;
    record.group = 0;
    record.index_in_group = 0;
    record.sensitivity = -37.5f;
    record.max_sound_pressure = 124.5f;
    record.min_sound_pressure = 28.0f;
    record.directionality = 1;
    record.frequency_response_count = kPoints;
    // Row 0 holds frequencies and row 1 levels, paired by index: entry 3 is 1000 Hz at 0.0 dB.
    // Each copy fills the first 8 entries of its row.
    std::memcpy(record.frequency_response[0], kFrequencies, sizeof(kFrequencies));
    std::memcpy(record.frequency_response[1], kLevels, sizeof(kLevels));
    record.position = {0.034f, 0.0f, 0.002f};
    record.orientation = {0.0f, 0.0f, -1.0f};
    return record;
}

void printLegacy(const audio_microphone_characteristic_t& record) {
    std::printf("  device_id \"%s\", device 0x%08X \"%s\"\n  channel_mapping", record.device_id, record.device,
                record.address);
    // Walks the whole fixed array, unused entries included, so the sample prints 1 and 2 followed
    // by 28 zeros.
    for (int32_t entry : record.channel_mapping) std::printf(" %d", entry);
    std::printf("\n  location %d, group %d, index %d, directionality %d\n", record.location, record.group,
                record.index_in_group, record.directionality);
    std::printf("  sensitivity %.1f dBFS, sound pressure %.1f..%.1f dB SPL\n", record.sensitivity,
                record.min_sound_pressure, record.max_sound_pressure);
    std::printf("  %u points:", record.frequency_response_count);
    // The second bound keeps the index inside the rows if a record claims more points than they
    // hold; the count printed above is the claimed one.
    for (uint32_t i = 0; i < record.frequency_response_count && i < AUDIO_FREQUENCY_RESPONSE_SIZE; ++i) {
        std::printf(" %.0f Hz %+.2f dB;", record.frequency_response[0][i], record.frequency_response[1][i]);
    }
    std::printf("\n  position (%.3f, %.3f, %.3f) m, orientation (%.1f, %.1f, %.1f)\n", record.position.x,
                record.position.y, record.position.z, record.orientation.x, record.orientation.y, record.orientation.z);
}

void printInterface(const MicrophoneInfo& microphone) {
    std::printf("  deviceId \"%s\", device %s \"%s\"\n  channelMapping [", microphone.deviceId.c_str(),
                microphone.deviceAddress.deviceType.c_str(), microphone.deviceAddress.address.id.c_str());
    for (size_t i = 0; i < microphone.channelMapping.size(); ++i) {
        std::printf("%s%d", i == 0 ? "" : ", ", microphone.channelMapping[i]);
    }
    std::printf("]\n  location %d, group %d, indexInGroup %d, directionality %d\n", microphone.location,
                microphone.group, microphone.indexInGroup, microphone.directionality);
    std::printf("  sensitivity %.1f dBFS, sound pressure %.1f..%.1f dB SPL\n", microphone.sensitivity,
                microphone.minSoundPressure, microphone.maxSoundPressure);
    std::printf("  frequencyResponses (%zu):", microphone.frequencyResponses.size());
    // Each point carries its own frequency and level, where the legacy record keeps two parallel
    // rows.
    for (const auto& point : microphone.frequencyResponses) {
        std::printf(" %.0f Hz %+.2f dB;", point.frequency, point.level);
    }
    std::printf("\n  position (%.3f, %.3f, %.3f) m, orientation (%.1f, %.1f, %.1f)\n", microphone.position.x,
                microphone.position.y, microphone.position.z, microphone.orientation.x, microphone.orientation.y,
                microphone.orientation.z);
}

}  // namespace

// A failed conversion does not end the run: both directions are tried and printed, and the
// statuses are judged together at the end.
bool microphoneExample() {
    std::printf("== Microphones\n");
    const audio_microphone_characteristic_t record = sampleMicrophone();
    std::printf("legacy\n");
    printLegacy(record);

    MicrophoneInfo microphone;
    const status_t fromStatus = CoreUtils::microphoneInfoFromHal(record, &microphone);
    std::printf("-> interface  status %s\n", describeStatus(fromStatus).c_str());
    printInterface(microphone);

    audio_microphone_characteristic_t back;
    // Zeroed like the sample, so that bytes the conversion leaves alone still match in the final
    // comparison.
    std::memset(&back, 0, sizeof(back));
    const status_t toStatus = CoreUtils::microphoneInfoToHal(microphone, &back);
    std::printf("-> legacy  status %s\n", describeStatus(toStatus).c_str());
    printLegacy(back);

    // id is not converted, so it keeps what the target record held.
    back.id = record.id;
    // The statuses are tested first, so the bytes count only when both conversions succeeded.
    // memcmp compares floats by their bits: 0.0f coming back as -0.0f would fail, though the two
    // compare equal as numbers.
    return expect(fromStatus == 0 && toStatus == 0 && std::memcmp(&back, &record, sizeof(record)) == 0,
                  "the microphone back byte for byte");
}

}  // namespace examples
