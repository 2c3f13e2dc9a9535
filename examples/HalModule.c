/* A hardware module's side, in C11: it fills the legacy records that it hands to the audio
 * service (a record track of version 7 and a microphone) and prints them. It includes only
 * coreutils_legacy_records.h, the plain C declarations that CoreUtils.h also includes, so
 * the service converts exactly these bytes with the CoreUtils operations. It needs the
 * header directories only, and links no library:
 *   cc -std=c11 HalModule.c $(pkg-config --cflags coreutils)
 * or, from CMake, as CMakeLists.txt beside it builds coreutils_hal_module. */
#include <coreutils_legacy_records.h>

#include <stdio.h>
#include <string.h>

enum { kPoints = 4 };

static const float kFrequencies[kPoints] = {100.0f, 1000.0f, 4000.0f, 16000.0f};
static const float kLevels[kPoints] = {-2.5f, 0.0f, 1.25f, -6.0f};

/* Text fields are NUL-terminated within their fixed size: copied with room for the NUL, the
 * rest of the field zero. */
static void copyText(char* field, size_t fieldSize, const char* text) {
    memset(field, 0, fieldSize);
    strncpy(field, text, fieldSize - 1);
}

/* The main microphone of a record stream, captured in stereo for the bus "bus1_capture",
 * with a vendor tag and one of the service's own; tags are joined by ';'. */
static record_track_metadata_v7 recordTrack(void) {
    record_track_metadata_v7 track;
    memset(&track, 0, sizeof(track));
    track.base.source = AUDIO_SOURCE_MIC;
    track.base.gain = 1.0f;
    track.base.destination_device = AUDIO_DEVICE_IN_BUS;
    copyText(track.base.destination_address, sizeof(track.base.destination_address), "bus1_capture");
    track.channel_mask = AUDIO_CHANNEL_IN_STEREO;
    copyText(track.tags, sizeof(track.tags), "VX_ACME_denoise;call");
    return track;
}

static audio_microphone_characteristic_t microphone(void) {
    audio_microphone_characteristic_t mic;
    memset(&mic, 0, sizeof(mic));
    copyText(mic.device_id, sizeof(mic.device_id), "builtin_mic_bottom");
    mic.id = 1;
    mic.device = AUDIO_DEVICE_IN_BUILTIN_MIC;
    copyText(mic.address, sizeof(mic.address), "bottom");
    mic.channel_mapping[0] = 1;
    mic.channel_mapping[1] = 2;
    mic.location = 1;
    mic.sensitivity = -37.5f;
    mic.max_sound_pressure = 124.5f;
    mic.min_sound_pressure = 28.0f;
    mic.directionality = 1;
    mic.frequency_response_count = kPoints;
    memcpy(mic.frequency_response[0], kFrequencies, sizeof(kFrequencies));
    memcpy(mic.frequency_response[1], kLevels, sizeof(kLevels));
    mic.position.x = 0.034f;
    mic.position.z = 0.002f;
    mic.orientation.z = -1.0f;
    return mic;
}

static void printRecordTrack(const record_track_metadata_v7* track) {
    printf("record_track_metadata_v7 (%zu bytes)\n", sizeof(*track));
    printf("  source %d, gain %.2f, destination 0x%08X \"%s\"\n", (int)track->base.source, track->base.gain,
           (unsigned)track->base.destination_device, track->base.destination_address);
    printf("  channel_mask 0x%X, tags \"%s\"\n", (unsigned)track->channel_mask, track->tags);
}

static void printMicrophone(const audio_microphone_characteristic_t* mic) {
    printf("audio_microphone_characteristic_t (%zu bytes)\n", sizeof(*mic));
    printf("  device_id \"%s\", id %d, device 0x%08X \"%s\"\n", mic->device_id, (int)mic->id, (unsigned)mic->device,
           mic->address);
    printf("  channel_mapping");
    for (size_t i = 0; i < AUDIO_CHANNEL_MAPPING_SIZE; ++i) printf(" %d", (int)mic->channel_mapping[i]);
    printf("\n  location %d, group %d, index %d, directionality %d\n", (int)mic->location, (int)mic->group,
           (int)mic->index_in_group, (int)mic->directionality);
    printf("  sensitivity %.1f dBFS, sound pressure %.1f..%.1f dB SPL\n", mic->sensitivity, mic->min_sound_pressure,
           mic->max_sound_pressure);
    printf("  %u points:", (unsigned)mic->frequency_response_count);
    for (uint32_t i = 0; i < mic->frequency_response_count && i < AUDIO_FREQUENCY_RESPONSE_SIZE; ++i) {
        printf(" %.0f Hz %+.2f dB;", mic->frequency_response[0][i], mic->frequency_response[1][i]);
    }
    printf("\n  position (%.3f, %.3f, %.3f) m, orientation (%.1f, %.1f, %.1f)\n", mic->position.x, mic->position.y,
           mic->position.z, mic->orientation.x, mic->orientation.y, mic->orientation.z);
}

int main(void) {
    const record_track_metadata_v7 track = recordTrack();
    const audio_microphone_characteristic_t mic = microphone();
    printRecordTrack(&track);
    printMicrophone(&mic);
    return 0;
}
