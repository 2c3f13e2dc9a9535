/*
 * Converts a microphone's description between the legacy fixed-size record and MicrophoneInfo, in
 * both directions. Each direction runs all of its steps even after one fails, so the output gets
 * whatever could be converted, and the last failure decides the status. Lists and texts that do
 * not fit are cut to the record's capacity and reported with -EINVAL. As with the flags, the steps
 * are templates: LastFailure makes them the conversions proper, while FieldRecorder makes them
 * fill a list of failing fields and discard the converted record.
 */
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "Bits.h"
#include "Conversions.h"
#include "CoreUtils.h"
#include "Failing.h"
#include "FieldRecorder.h"
#include "LastFailure.h"
#include "vesk/audio/VeskUtils.h"
#include "vesk/log.h"

namespace velmora::hardware::audio::V7_0::implementation {

using common::V7_0::implementation::VeskUtils;

namespace {

// The capacities of the legacy record's arrays; every copy below is bounded by one of them.
constexpr size_t kDeviceIdSize = AUDIO_MICROPHONE_ID_SIZE;
constexpr size_t kChannelMappingSize = AUDIO_CHANNEL_MAPPING_SIZE;
constexpr size_t kFrequencyResponseSize = AUDIO_FREQUENCY_RESPONSE_SIZE;
// The record keeps frequencies and levels in two parallel rows, with one point per column. Both
// directions must use the same row numbers.
constexpr size_t kFrequencyRow = 0;
constexpr size_t kLevelRow = 1;

// The field is written before the text is judged, so it is NUL-terminated even when -EINVAL is
// returned. With a 32-byte field, 31 characters fit; of 32 characters the first 31 are stored and
// the call fails.
template <typename Steps>
status_t deviceIdToHal(const vesk_string& deviceId, char* halDeviceId) {
    // As strncpy: up to the text's first NUL, at most the whole field, the rest NUL.
    const size_t copied = strnlen(deviceId.c_str(), kDeviceIdSize);
    std::memcpy(halDeviceId, deviceId.c_str(), copied);
    std::memset(halDeviceId + copied, 0, kDeviceIdSize - copied);
    // Needed when the text fills the whole field: copied then equals kDeviceIdSize, and the memset
    // above has nothing left to clear.
    halDeviceId[kDeviceIdSize - 1] = '\0';
    // Checked before the NUL test, so a text that is both too long and holds a NUL is reported as
    // too long. Equality fails too, because the terminator needs a byte.
    if (deviceId.size() >= kDeviceIdSize) {
        if (Steps::kLogs)
            vesk_log_print(VESK_LOG_ERROR, nullptr, "VESK MicrophoneInfo device ID is too long: %zu", deviceId.size());
        return -EINVAL;
    }
    // The legacy field ends at the first NUL, so what follows it would be lost unreported.
    if (copied != deviceId.size()) {
        if (Steps::kLogs) {
            vesk_log_print(VESK_LOG_ERROR, nullptr, "VESK MicrophoneInfo device ID holds a NUL at %zu of %zu", copied,
                           deviceId.size());
        }
        // For instance, \"mic\" followed by a NUL and one more character has size 5 but copied 3:
        // the field holds \"mic\" and the call fails.
        return -EINVAL;
    }
    return 0;
}

// Entries beyond the capacity are dropped with -EINVAL, though those that fit are still stored.
template <typename Steps>
status_t channelMappingToHal(const vesk_vec<int32_t>& mapping, int32_t* halMapping) {
    status_t status = 0;
    if (mapping.size() > kChannelMappingSize) {
        if (Steps::kLogs) {
            vesk_log_print(VESK_LOG_ERROR, nullptr, "VESK MicrophoneInfo has too many channelMapping elements: %zu",
                           mapping.size());
        }
        status = -EINVAL;
    }
    const size_t copied = std::min(mapping.size(), kChannelMappingSize);
    std::copy_n(mapping.begin(), copied, halMapping);
    // Clears what the caller's array held before. The legacy array has no count, and
    // channelMappingFromHal() finds the end of the list by these zeros.
    std::fill(halMapping + copied, halMapping + kChannelMappingSize, 0);
    return status;
}

// Plain fields that cannot fail, hence no status. scalarsFromHal() mirrors this list, so a field
// added to one belongs in the other as well.
void scalarsToHal(const MicrophoneInfo& microphone, audio_microphone_characteristic_t* halMicrophone) {
    halMicrophone->location = microphone.location;
    halMicrophone->group = microphone.group;
    halMicrophone->index_in_group = microphone.indexInGroup;
    copyBits(&halMicrophone->sensitivity, microphone.sensitivity);
    copyBits(&halMicrophone->max_sound_pressure, microphone.maxSoundPressure);
    copyBits(&halMicrophone->min_sound_pressure, microphone.minSoundPressure);
    halMicrophone->directionality = microphone.directionality;
}

// Row entries past the count are left as the caller had them.
template <typename Steps>
status_t frequencyResponsesToHal(const vesk_vec<FrequencyResponsePoint>& points,
                                 audio_microphone_characteristic_t* halMicrophone) {
    status_t status = 0;
    if (points.size() > kFrequencyResponseSize) {
        // A vesk_vec count is 32 bits wide, so the cast is exact.
        if (Steps::kLogs) {
            vesk_log_print(VESK_LOG_ERROR, nullptr, "VESK MicrophoneInfo has too many frequency responses: %u",
                           static_cast<unsigned>(points.size()));
        }
        status = -EINVAL;
    }
    const size_t count = std::min(points.size(), kFrequencyResponseSize);
    // The count after the cut, never the size of the input, so a reader that trusts it stays
    // within the rows.
    halMicrophone->frequency_response_count = static_cast<uint32_t>(count);
    // Held in locals: the byte copies could otherwise be taken to change the pointers.
    const FrequencyResponsePoint* source = points.begin();
    float* frequencies = halMicrophone->frequency_response[kFrequencyRow];
    float* levels = halMicrophone->frequency_response[kLevelRow];
    // Splits each point over the two rows: points (100, -3) and (1000, 0) give frequencies 100,
    // 1000 and levels -3, 0.
    for (size_t i = 0; i < count; ++i) {
        copyBits(&frequencies[i], source[i].frequency);
        copyBits(&levels[i], source[i].level);
    }
    return status;
}

void coordinateToHal(const MicrophoneCoordinate& coordinate, audio_microphone_coordinate* halCoordinate) {
    copyBits(&halCoordinate->x, coordinate.x);
    copyBits(&halCoordinate->y, coordinate.y);
    copyBits(&halCoordinate->z, coordinate.z);
}

// A field without a NUL gives all of its 32 bytes; nothing past the field is read.
void deviceIdFromHal(const char* halDeviceId, vesk_string* deviceId) {
    // One byte longer than the field, so the terminator has room even when the field is full and
    // has no NUL of its own.
    char text[kDeviceIdSize + 1];
    const size_t length = strnlen(halDeviceId, kDeviceIdSize);
    std::memcpy(text, halDeviceId, length);
    text[length] = '\0';
    *deviceId = text;
}

// The lists are filled as fresh ones and moved into the output, whose earlier array is
// released unread: it may be gone, when the output's list was moved from.
void channelMappingFromHal(const int32_t* halMapping, vesk_vec<int32_t>* mapping) {
    // Trailing zeros count as unused entries, while zeros between others are kept: 1, 0, 3
    // followed by zeros gives three entries, and an array of zeros gives an empty list.
    size_t count = kChannelMappingSize;
    while (count > 0 && halMapping[count - 1] == 0) --count;
    vesk_vec<int32_t> converted;
    // The elements must exist before copy_n writes through begin(), which does not grow the list.
    converted.resize(count);
    std::copy_n(halMapping, count, converted.begin());
    *mapping = std::move(converted);
}

void scalarsFromHal(const audio_microphone_characteristic_t& halMicrophone, MicrophoneInfo* microphone) {
    microphone->location = halMicrophone.location;
    microphone->group = halMicrophone.group;
    microphone->indexInGroup = halMicrophone.index_in_group;
    copyBits(&microphone->sensitivity, halMicrophone.sensitivity);
    copyBits(&microphone->maxSoundPressure, halMicrophone.max_sound_pressure);
    copyBits(&microphone->minSoundPressure, halMicrophone.min_sound_pressure);
    microphone->directionality = halMicrophone.directionality;
}

// A count above the rows' capacity is corrupt: the rows are never read past their end.
template <typename Steps>
status_t frequencyResponsesFromHal(const audio_microphone_characteristic_t& halMicrophone,
                                   vesk_vec<FrequencyResponsePoint>* points) {
    status_t status = 0;
    const uint32_t halCount = halMicrophone.frequency_response_count;
    if (halCount > kFrequencyResponseSize) {
        if (Steps::kLogs) {
            vesk_log_print(VESK_LOG_ERROR, nullptr,
                           "VESK audio_microphone_characteristic_t frequency_response_count %u is above %zu; "
                           "converting the first %zu points",
                           static_cast<unsigned>(halCount), kFrequencyResponseSize, kFrequencyResponseSize);
        }
        status = -EINVAL;
    }
    // The template argument is spelled out because the count is a uint32_t and the capacity a
    // size_t, which std::min would not deduce as one type.
    const size_t count = std::min<size_t>(halCount, kFrequencyResponseSize);
    vesk_vec<FrequencyResponsePoint> converted;
    converted.resize(count);
    // Held in locals: the byte copies could otherwise be taken to change the pointers.
    FrequencyResponsePoint* target = converted.begin();
    const float* frequencies = halMicrophone.frequency_response[kFrequencyRow];
    const float* levels = halMicrophone.frequency_response[kLevelRow];
    // Joins column i of both rows into point i, the reverse of frequencyResponsesToHal().
    for (size_t i = 0; i < count; ++i) {
        copyBits(&target[i].frequency, frequencies[i]);
        copyBits(&target[i].level, levels[i]);
    }
    *points = std::move(converted);
    return status;
}

void coordinateFromHal(const audio_microphone_coordinate& halCoordinate, MicrophoneCoordinate* coordinate) {
    copyBits(&coordinate->x, halCoordinate.x);
    copyBits(&coordinate->y, halCoordinate.y);
    copyBits(&coordinate->z, halCoordinate.z);
}

// The first entry past what the record's list holds, with the list's size.
auto listTooLong(const char* list, size_t capacity, size_t size) {
    // Captures by value, so only the pointer to the list's name is kept; callers pass a literal,
    // which outlives the call. With capacity 4 and size 6, channelMapping is reported as path
    // \"channelMapping[4]\" with value \"6\".
    return [=](auto& fields, status_t failed) {
        fields.add(std::string(list) + "[" + std::to_string(capacity) + "]", std::to_string(size), failed);
    };
}

// Converts the whole record, noting each step that can fail. When both the device address and the
// frequency responses fail, the status returned is that of the latter, as it is noted last.
template <typename Steps>
auto microphoneFromHal(const audio_microphone_characteristic_t& halMicrophone, MicrophoneInfo* microphone) {
    Steps status;
    deviceIdFromHal(halMicrophone.device_id, &microphone->deviceId);
    status.note(
            VeskUtils::deviceAddressFromHal(halMicrophone.device, halMicrophone.address, &microphone->deviceAddress),
            [&](auto& fields, status_t failed) {
                // The conversion runs as an argument of note(), so it has finished when this
                // callback is called. The recorder gets the legacy pair and the converted address
                // together, as it needs both to tell whether the type or the address failed.
                fields.deviceFromHal(halMicrophone.device, halMicrophone.address, microphone->deviceAddress, "device",
                                     "address", failed);
            });
    channelMappingFromHal(halMicrophone.channel_mapping, &microphone->channelMapping);
    scalarsFromHal(halMicrophone, microphone);
    status.note(frequencyResponsesFromHal<Steps>(halMicrophone, &microphone->frequencyResponses), [&](auto& fields,
                                                                                                      status_t failed) {
        // The count as the record gave it, not the one cut to the capacity, so the reported value
        // is the one that was refused.
        fields.add("frequency_response_count", std::to_string(halMicrophone.frequency_response_count), failed);
    });
    coordinateFromHal(halMicrophone.position, &microphone->position);
    coordinateFromHal(halMicrophone.orientation, &microphone->orientation);
    return finished(std::move(status));
}

// The reverse of microphoneFromHal(), with three list or text limits and the device address as its
// possible failures. The order of the noted steps decides which status wins: a frequency response
// failure replaces any earlier one.
template <typename Steps>
auto microphoneToHal(const MicrophoneInfo& microphone, audio_microphone_characteristic_t* halMicrophone) {
    Steps status;
    status.note(deviceIdToHal<Steps>(microphone.deviceId, halMicrophone->device_id),
                [&](auto& fields, status_t failed) { fields.add("deviceId", microphone.deviceId, failed); });
    status.note(VeskUtils::deviceAddressToHal(microphone.deviceAddress, &halMicrophone->device, halMicrophone->address),
                [&](auto& fields, status_t failed) {
                    // Reads the device type back from the output record, after the conversion had
                    // its chance to write it.
                    fields.deviceToHal(microphone.deviceAddress, halMicrophone->device, "deviceAddress.", failed);
                });
    status.note(channelMappingToHal<Steps>(microphone.channelMapping, halMicrophone->channel_mapping),
                listTooLong("channelMapping", kChannelMappingSize, microphone.channelMapping.size()));
    scalarsToHal(microphone, halMicrophone);
    status.note(frequencyResponsesToHal<Steps>(microphone.frequencyResponses, halMicrophone),
                listTooLong("frequencyResponses", kFrequencyResponseSize, microphone.frequencyResponses.size()));
    coordinateToHal(microphone.position, &halMicrophone->position);
    coordinateToHal(microphone.orientation, &halMicrophone->orientation);
    return finished(std::move(status));
}

}  // namespace

#ifndef COREUTILS_FAILING_FIELDS

status_t conversions::microphoneInfoFromHal(const audio_microphone_characteristic_t& halMicrophone,
                                            MicrophoneInfo* microphone) {
    return microphoneFromHal<LastFailure>(halMicrophone, microphone);
}

status_t conversions::microphoneInfoToHal(const MicrophoneInfo& microphone,
                                          audio_microphone_characteristic_t* halMicrophone) {
    return microphoneToHal<LastFailure>(microphone, halMicrophone);
}

#else

status_t failing::microphoneInfoFromHal(const audio_microphone_characteristic_t& halMicrophone,
                                        vesk_vec<FailingField>* fields) {
    // Gives the steps somewhere to write; only the recorded fields leave this function.
    MicrophoneInfo microphone;
    return microphoneFromHal<FieldRecorder>(halMicrophone, &microphone).store(fields);
}

status_t failing::microphoneInfoToHal(const MicrophoneInfo& microphone, vesk_vec<FailingField>* fields) {
    // Zeroed first because the recorder reads the device type from it after a failed address
    // conversion; a type that was never written then reads as 0 rather than as an indeterminate
    // value.
    audio_microphone_characteristic_t halMicrophone{};
    return microphoneToHal<FieldRecorder>(microphone, &halMicrophone).store(fields);
}

#endif

}  // namespace velmora::hardware::audio::V7_0::implementation
