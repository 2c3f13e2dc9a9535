/* Prints the size and offsets of every legacy record and the value, size and signedness of
 * every flag constant, one per line. Built as C11 and C99 against coreutils_legacy_records.h,
 * as a hardware module includes it, and as C++17 against CoreUtils.h, as the library and its
 * users do: the outputs must be equal on every architecture (.ci/check-c-header). */
#ifdef __cplusplus
#include "CoreUtils.h"
#else
#include "coreutils_legacy_records.h"
#endif

#include <stdio.h>

/* The # operator prints the type as it is spelled at the call, so both builds label a line alike
   even where the type behind the name is declared differently. The expansion ends in its own
   semicolon, which is why the calls in main have none. */
#define SIZE(type) printf("sizeof(%s) %zu\n", #type, sizeof(type));
/* The member may also be an array element: the offset of frequency_response[1] less that of
   frequency_response is the size of one element of the outer array, so a change in its inner
   layout shows too. */
#define FIELD(type, member) printf("offsetof(%s, %s) %zu\n", #type, #member, offsetof(type, member));
/* Unsigned when one below zero is positive. */
#define CONSTANT(name) \
    printf("%s 0x%lx size %zu %s\n", #name, (unsigned long)(name), sizeof(name), (name) * 0 - 1 > 0 ? "unsigned" : "signed");

/* Nothing is judged here and the exit status is 0 whatever the values are. No line below depends
   on the language, so the builds print the same labels in the same order and can differ only in
   the numbers and the signedness. The records and constants are listed by hand: one that is added
   to the headers is compared only once it has a line here. For CONSTANT, a 32-bit unsigned value
   gives 0 - 1 = 4294967295 and prints unsigned, an int gives -1 and prints signed, and so does a
   type narrower than int, which is promoted first. */
int main(void) {
    /* In C an enumerator has type int whatever integer type its enum has, while in C++ it has the
       enum's own type. The size of a flag type therefore says nothing certain about its constants,
       which are measured apart at the end. */
    SIZE(audio_input_flags_t)
    SIZE(audio_output_flags_t)

    SIZE(record_track_metadata)
    FIELD(record_track_metadata, source)
    FIELD(record_track_metadata, gain)
    FIELD(record_track_metadata, destination_device)
    FIELD(record_track_metadata, destination_address)
    SIZE(record_track_metadata_v7)
    FIELD(record_track_metadata_v7, base)
    FIELD(record_track_metadata_v7, channel_mask)
    FIELD(record_track_metadata_v7, tags)

    SIZE(playback_track_metadata)
    FIELD(playback_track_metadata, usage)
    FIELD(playback_track_metadata, content_type)
    FIELD(playback_track_metadata, gain)
    SIZE(playback_track_metadata_v7)
    FIELD(playback_track_metadata_v7, base)
    FIELD(playback_track_metadata_v7, channel_mask)
    FIELD(playback_track_metadata_v7, tags)

    SIZE(audio_microphone_coordinate)
    FIELD(audio_microphone_coordinate, x)
    FIELD(audio_microphone_coordinate, y)
    FIELD(audio_microphone_coordinate, z)
    SIZE(audio_microphone_characteristic_t)
    FIELD(audio_microphone_characteristic_t, device_id)
    FIELD(audio_microphone_characteristic_t, id)
    FIELD(audio_microphone_characteristic_t, device)
    FIELD(audio_microphone_characteristic_t, address)
    FIELD(audio_microphone_characteristic_t, channel_mapping)
    FIELD(audio_microphone_characteristic_t, location)
    FIELD(audio_microphone_characteristic_t, group)
    FIELD(audio_microphone_characteristic_t, index_in_group)
    FIELD(audio_microphone_characteristic_t, sensitivity)
    FIELD(audio_microphone_characteristic_t, max_sound_pressure)
    FIELD(audio_microphone_characteristic_t, min_sound_pressure)
    FIELD(audio_microphone_characteristic_t, directionality)
    FIELD(audio_microphone_characteristic_t, frequency_response_count)
    FIELD(audio_microphone_characteristic_t, frequency_response)
    FIELD(audio_microphone_characteristic_t, frequency_response[1])
    FIELD(audio_microphone_characteristic_t, position)
    FIELD(audio_microphone_characteristic_t, orientation)

    CONSTANT(AUDIO_MICROPHONE_ID_SIZE)
    CONSTANT(AUDIO_CHANNEL_MAPPING_SIZE)
    CONSTANT(AUDIO_FREQUENCY_RESPONSE_SIZE)

    CONSTANT(AUDIO_INPUT_FLAG_NONE)
    CONSTANT(AUDIO_INPUT_FLAG_FAST)
    CONSTANT(AUDIO_INPUT_FLAG_HW_HOTWORD)
    CONSTANT(AUDIO_INPUT_FLAG_RAW)
    CONSTANT(AUDIO_INPUT_FLAG_SYNC)
    CONSTANT(AUDIO_INPUT_FLAG_MMAP_NOIRQ)
    CONSTANT(AUDIO_INPUT_FLAG_VOIP_TX)
    CONSTANT(AUDIO_INPUT_FLAG_HW_AV_SYNC)
    CONSTANT(AUDIO_INPUT_FLAG_DIRECT)
    CONSTANT(AUDIO_INPUT_FLAG_ULTRASOUND)
    CONSTANT(AUDIO_INPUT_FLAG_HOTWORD_TAP)
    CONSTANT(AUDIO_INPUT_FLAG_HW_LOOKBACK)

    CONSTANT(AUDIO_OUTPUT_FLAG_NONE)
    CONSTANT(AUDIO_OUTPUT_FLAG_DIRECT)
    CONSTANT(AUDIO_OUTPUT_FLAG_PRIMARY)
    CONSTANT(AUDIO_OUTPUT_FLAG_FAST)
    CONSTANT(AUDIO_OUTPUT_FLAG_DEEP_BUFFER)
    CONSTANT(AUDIO_OUTPUT_FLAG_COMPRESS_OFFLOAD)
    CONSTANT(AUDIO_OUTPUT_FLAG_NON_BLOCKING)
    CONSTANT(AUDIO_OUTPUT_FLAG_HW_AV_SYNC)
    CONSTANT(AUDIO_OUTPUT_FLAG_TTS)
    CONSTANT(AUDIO_OUTPUT_FLAG_RAW)
    CONSTANT(AUDIO_OUTPUT_FLAG_SYNC)
    CONSTANT(AUDIO_OUTPUT_FLAG_IEC958_NONAUDIO)
    CONSTANT(AUDIO_OUTPUT_FLAG_DIRECT_PCM)
    CONSTANT(AUDIO_OUTPUT_FLAG_MMAP_NOIRQ)
    CONSTANT(AUDIO_OUTPUT_FLAG_VOIP_RX)
    CONSTANT(AUDIO_OUTPUT_FLAG_INCALL_MUSIC)
    CONSTANT(AUDIO_OUTPUT_FLAG_GAPLESS_OFFLOAD)
    CONSTANT(AUDIO_OUTPUT_FLAG_SPATIALIZER)
    CONSTANT(AUDIO_OUTPUT_FLAG_ULTRASOUND)
    CONSTANT(AUDIO_OUTPUT_FLAG_BIT_PERFECT)
    return 0;
}
