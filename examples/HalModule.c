/* A hardware module's side, in C11: it fills the legacy records that it hands to the audio
 * service (two record tracks of version 7 and a microphone) and prints them; given a
 * directory, it also writes them there as their bytes, the way a module hands them over:
 * record_tracks_v7.bin and microphone.bin, which AudioService.cpp reads (pipeline.sh runs
 * the two). It includes only coreutils_legacy_records.h, the plain C declarations that
 * CoreUtils.h also includes, so the service converts exactly these bytes with the CoreUtils
 * operations. It needs the header directories only, and links no library:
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

/* A track of a record stream; tags are joined by ';'. */
static record_track_metadata_v7 recordTrack(audio_source_t source, audio_devices_t device, const char* address,
                                            audio_channel_mask_t mask, const char* tags) {
    record_track_metadata_v7 track;
    memset(&track, 0, sizeof(track));
    track.base.source = source;
    track.base.gain = 1.0f;
    track.base.destination_device = device; /* AUDIO_DEVICE_NONE: no destination */
    copyText(track.base.destination_address, sizeof(track.base.destination_address), address);
    track.channel_mask = mask;
    copyText(track.tags, sizeof(track.tags), tags);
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

/* Writes `count` records of `size` bytes to DIRECTORY/NAME, and says whether every byte got
 * there: fclose flushes what fwrite buffered, so a full disk may show only then. */
static int writeRecords(const char* directory, const char* name, const void* records, size_t size, size_t count) {
    char path[4096];
    if (snprintf(path, sizeof(path), "%s/%s", directory, name) >= (int)sizeof(path)) {
        fprintf(stderr, "%s/%s: path too long\n", directory, name);
        return 0;
    }
    FILE* file = fopen(path, "wb");
    if (file == NULL) {
        perror(path);
        return 0;
    }
    const int written = fwrite(records, size, count, file) == count;
    if (fclose(file) != 0 || !written) {
        perror(path);
        return 0;
    }
    printf("wrote %s (%zu bytes)\n", path, count * size);
    return 1;
}

int main(int argc, char** argv) {
    /* The main microphone to a bus, and a voice recognition track without a destination. */
    const record_track_metadata_v7 tracks[] = {
            recordTrack(AUDIO_SOURCE_MIC, AUDIO_DEVICE_IN_BUS, "bus1_capture", AUDIO_CHANNEL_IN_STEREO,
                        "VX_ACME_denoise;call"),
            recordTrack(AUDIO_SOURCE_VOICE_RECOGNITION, AUDIO_DEVICE_NONE, "", AUDIO_CHANNEL_IN_MONO,
                        "VX_ACME_beam_2;hotword"),
    };
    const size_t trackCount = sizeof(tracks) / sizeof(tracks[0]);
    const audio_microphone_characteristic_t mic = microphone();
    for (size_t i = 0; i < trackCount; ++i) printRecordTrack(&tracks[i]);
    printMicrophone(&mic);
    if (argc < 2) return 0;
    const int written = writeRecords(argv[1], "record_tracks_v7.bin", tracks, sizeof(tracks[0]), trackCount) &&
                        writeRecords(argv[1], "microphone.bin", &mic, sizeof(mic), 1);
    return written ? 0 : 1;
}
