/* The legacy audio records that hardware modules exchange with the audio service, byte for
 * byte: the track metadata of record and playback streams, base and version 7, the
 * microphone description, and the input and output flag masks. Plain C, from C99 on, so
 * that a hardware module written in C includes it, and C++ from C++11 on; CoreUtils.h
 * includes it, so both languages see these very declarations. It declares no function, so
 * it needs no extern "C" and may be included inside or outside one. */
#ifndef VELMORA_COREUTILS_LEGACY_RECORDS_H
#define VELMORA_COREUTILS_LEGACY_RECORDS_H

/* Checked before anything else, and the rest left out, so that an older language level gets
 * this one error and nothing else. */
#if defined(__cplusplus) && __cplusplus < 201103L
#error "coreutils_legacy_records.h needs C++11 or later (-std=c++11)"
#elif !defined(__cplusplus) && (!defined(__STDC_VERSION__) || __STDC_VERSION__ < 199901L)
#error "coreutils_legacy_records.h needs C99 or later (-std=c99)"
#else

#include <stddef.h>
#include <stdint.h>

#include "vesk/audio/legacy_types.h"

/* Before C11, C has no static assertion: a condition that fails declares an array of a
 * negative size. Every assertion that holds declares the same array, which C allows. */
#ifdef __cplusplus
#define VELMORA_COREUTILS_STATIC_ASSERT(condition, message) static_assert(condition, message)
#elif __STDC_VERSION__ >= 201112L
/* C11 spells the assertion with this keyword and takes a string literal as the message, so a
   failed layout check here names the record. */
#define VELMORA_COREUTILS_STATIC_ASSERT(condition, message) _Static_assert(condition, message)
#else
/* The message is dropped here; a failed check shows up only as an error about the array size. With
   sizeof 44 and an expected 44 the array has size 1, with any other size -1. The extern
   declaration reserves no storage, and nothing may use the array, since it is defined nowhere in
   this header. */
#define VELMORA_COREUTILS_STATIC_ASSERT(condition, message) \
    extern char velmora_coreutils_static_assert[(condition) ? 1 : -1]
#endif

/* Both mask types are the same uint32_t, so the compiler accepts an input mask where an output
   mask is expected, and no overload can tell them apart. The bits mean different things: 0x1 is
   AUDIO_INPUT_FLAG_FAST in one and AUDIO_OUTPUT_FLAG_DIRECT in the other. */
typedef uint32_t audio_input_flags_t;
typedef uint32_t audio_output_flags_t;

/* Bit n of a mask has the value 1 << n; bits without a constant have no name. The constants
 * have the mask's type in both languages. In C they are macros, as an enumerator would be an
 * int. In C++ they are variables: the policy configuration's enumerators of the same names
 * would not survive macros. */
#ifdef __cplusplus
/* Inline variables came with C++17; before it each translation unit has constants of its own. */
#if __cplusplus >= 201703L
#define VELMORA_COREUTILS_CONSTANT inline constexpr
#else
/* A namespace-scope constexpr variable has internal linkage, so its value is the same everywhere
   but its address differs between translation units. */
#define VELMORA_COREUTILS_CONSTANT constexpr
#endif
extern "C++" {
/* The surrounding extern "C++" keeps C++ linkage for these variables even when the header is
   included inside an extern "C" block; the C++17 inline form has external linkage and would
   otherwise take the unmangled C name. NONE is 0, so a test with & against it gives 0 for every
   mask; compare with == to find an empty mask. */
VELMORA_COREUTILS_CONSTANT audio_input_flags_t AUDIO_INPUT_FLAG_NONE = 0x0;
VELMORA_COREUTILS_CONSTANT audio_input_flags_t AUDIO_INPUT_FLAG_FAST = 0x1;
VELMORA_COREUTILS_CONSTANT audio_input_flags_t AUDIO_INPUT_FLAG_HW_HOTWORD = 0x2;
VELMORA_COREUTILS_CONSTANT audio_input_flags_t AUDIO_INPUT_FLAG_RAW = 0x4;
VELMORA_COREUTILS_CONSTANT audio_input_flags_t AUDIO_INPUT_FLAG_SYNC = 0x8;
VELMORA_COREUTILS_CONSTANT audio_input_flags_t AUDIO_INPUT_FLAG_MMAP_NOIRQ = 0x10;
VELMORA_COREUTILS_CONSTANT audio_input_flags_t AUDIO_INPUT_FLAG_VOIP_TX = 0x20;
VELMORA_COREUTILS_CONSTANT audio_input_flags_t AUDIO_INPUT_FLAG_HW_AV_SYNC = 0x40;
VELMORA_COREUTILS_CONSTANT audio_input_flags_t AUDIO_INPUT_FLAG_DIRECT = 0x80;
VELMORA_COREUTILS_CONSTANT audio_input_flags_t AUDIO_INPUT_FLAG_ULTRASOUND = 0x100;
VELMORA_COREUTILS_CONSTANT audio_input_flags_t AUDIO_INPUT_FLAG_HOTWORD_TAP = 0x200;
/* The input bits run from 0 to 10 without a gap, so all named input flags together make 0x7FF. A
   new flag needs the same value in the C macros below: each language compiles only its own list,
   and nothing here compares the two. */
VELMORA_COREUTILS_CONSTANT audio_input_flags_t AUDIO_INPUT_FLAG_HW_LOOKBACK = 0x400;

/* Output flags have their own numbering, even where the name ends as an input flag's does: RAW is
   0x100 here and 0x4 for input, SYNC is 0x200 and 0x8. HW_AV_SYNC is 0x40 in both, so one matching
   value proves nothing about the others. */
VELMORA_COREUTILS_CONSTANT audio_output_flags_t AUDIO_OUTPUT_FLAG_NONE = 0x0;
VELMORA_COREUTILS_CONSTANT audio_output_flags_t AUDIO_OUTPUT_FLAG_DIRECT = 0x1;
VELMORA_COREUTILS_CONSTANT audio_output_flags_t AUDIO_OUTPUT_FLAG_PRIMARY = 0x2;
VELMORA_COREUTILS_CONSTANT audio_output_flags_t AUDIO_OUTPUT_FLAG_FAST = 0x4;
VELMORA_COREUTILS_CONSTANT audio_output_flags_t AUDIO_OUTPUT_FLAG_DEEP_BUFFER = 0x8;
VELMORA_COREUTILS_CONSTANT audio_output_flags_t AUDIO_OUTPUT_FLAG_COMPRESS_OFFLOAD = 0x10;
VELMORA_COREUTILS_CONSTANT audio_output_flags_t AUDIO_OUTPUT_FLAG_NON_BLOCKING = 0x20;
VELMORA_COREUTILS_CONSTANT audio_output_flags_t AUDIO_OUTPUT_FLAG_HW_AV_SYNC = 0x40;
VELMORA_COREUTILS_CONSTANT audio_output_flags_t AUDIO_OUTPUT_FLAG_TTS = 0x80;
VELMORA_COREUTILS_CONSTANT audio_output_flags_t AUDIO_OUTPUT_FLAG_RAW = 0x100;
VELMORA_COREUTILS_CONSTANT audio_output_flags_t AUDIO_OUTPUT_FLAG_SYNC = 0x200;
VELMORA_COREUTILS_CONSTANT audio_output_flags_t AUDIO_OUTPUT_FLAG_IEC958_NONAUDIO = 0x400;
/* The values jump from 0x400 to 0x2000: bits 11 and 12 (0x800 and 0x1000) have no name here. A
   mask of 0x2C00 therefore holds DIRECT_PCM, IEC958_NONAUDIO and one unnamed bit, 0x800. */
VELMORA_COREUTILS_CONSTANT audio_output_flags_t AUDIO_OUTPUT_FLAG_DIRECT_PCM = 0x2000;
VELMORA_COREUTILS_CONSTANT audio_output_flags_t AUDIO_OUTPUT_FLAG_MMAP_NOIRQ = 0x4000;
VELMORA_COREUTILS_CONSTANT audio_output_flags_t AUDIO_OUTPUT_FLAG_VOIP_RX = 0x8000;
VELMORA_COREUTILS_CONSTANT audio_output_flags_t AUDIO_OUTPUT_FLAG_INCALL_MUSIC = 0x10000;
VELMORA_COREUTILS_CONSTANT audio_output_flags_t AUDIO_OUTPUT_FLAG_GAPLESS_OFFLOAD = 0x20000;
VELMORA_COREUTILS_CONSTANT audio_output_flags_t AUDIO_OUTPUT_FLAG_SPATIALIZER = 0x40000;
VELMORA_COREUTILS_CONSTANT audio_output_flags_t AUDIO_OUTPUT_FLAG_ULTRASOUND = 0x80000;
/* Bit 20 is the highest named output bit. With the gap at bits 11 and 12, all named output flags
   together make 0x1FE7FF. */
VELMORA_COREUTILS_CONSTANT audio_output_flags_t AUDIO_OUTPUT_FLAG_BIT_PERFECT = 0x100000;
}
#undef VELMORA_COREUTILS_CONSTANT
#else
/* The outer parentheses keep the cast and its number together inside a larger expression. The
   result is still an integer constant, good for case labels and static initialisers, but not for
   #if, where the preprocessor does not know the type name and the cast becomes a syntax error. */
#define AUDIO_INPUT_FLAG_NONE ((audio_input_flags_t)0x0u)
#define AUDIO_INPUT_FLAG_FAST ((audio_input_flags_t)0x1u)
#define AUDIO_INPUT_FLAG_HW_HOTWORD ((audio_input_flags_t)0x2u)
#define AUDIO_INPUT_FLAG_RAW ((audio_input_flags_t)0x4u)
#define AUDIO_INPUT_FLAG_SYNC ((audio_input_flags_t)0x8u)
#define AUDIO_INPUT_FLAG_MMAP_NOIRQ ((audio_input_flags_t)0x10u)
#define AUDIO_INPUT_FLAG_VOIP_TX ((audio_input_flags_t)0x20u)
#define AUDIO_INPUT_FLAG_HW_AV_SYNC ((audio_input_flags_t)0x40u)
#define AUDIO_INPUT_FLAG_DIRECT ((audio_input_flags_t)0x80u)
#define AUDIO_INPUT_FLAG_ULTRASOUND ((audio_input_flags_t)0x100u)
#define AUDIO_INPUT_FLAG_HOTWORD_TAP ((audio_input_flags_t)0x200u)
#define AUDIO_INPUT_FLAG_HW_LOOKBACK ((audio_input_flags_t)0x400u)

/* These values must equal the C++ constants above, because a C module and C++ code exchange the
   bare number. Were FAST 0x8 here, C++ code would read it as DEEP_BUFFER, with no error at compile
   time or run time. */
#define AUDIO_OUTPUT_FLAG_NONE ((audio_output_flags_t)0x0u)
#define AUDIO_OUTPUT_FLAG_DIRECT ((audio_output_flags_t)0x1u)
#define AUDIO_OUTPUT_FLAG_PRIMARY ((audio_output_flags_t)0x2u)
#define AUDIO_OUTPUT_FLAG_FAST ((audio_output_flags_t)0x4u)
#define AUDIO_OUTPUT_FLAG_DEEP_BUFFER ((audio_output_flags_t)0x8u)
#define AUDIO_OUTPUT_FLAG_COMPRESS_OFFLOAD ((audio_output_flags_t)0x10u)
#define AUDIO_OUTPUT_FLAG_NON_BLOCKING ((audio_output_flags_t)0x20u)
#define AUDIO_OUTPUT_FLAG_HW_AV_SYNC ((audio_output_flags_t)0x40u)
#define AUDIO_OUTPUT_FLAG_TTS ((audio_output_flags_t)0x80u)
#define AUDIO_OUTPUT_FLAG_RAW ((audio_output_flags_t)0x100u)
#define AUDIO_OUTPUT_FLAG_SYNC ((audio_output_flags_t)0x200u)
#define AUDIO_OUTPUT_FLAG_IEC958_NONAUDIO ((audio_output_flags_t)0x400u)
/* As in the C++ list, 0x800 and 0x1000 are skipped, so the next value is not simply twice the one
   before. */
#define AUDIO_OUTPUT_FLAG_DIRECT_PCM ((audio_output_flags_t)0x2000u)
#define AUDIO_OUTPUT_FLAG_MMAP_NOIRQ ((audio_output_flags_t)0x4000u)
#define AUDIO_OUTPUT_FLAG_VOIP_RX ((audio_output_flags_t)0x8000u)
#define AUDIO_OUTPUT_FLAG_INCALL_MUSIC ((audio_output_flags_t)0x10000u)
#define AUDIO_OUTPUT_FLAG_GAPLESS_OFFLOAD ((audio_output_flags_t)0x20000u)
#define AUDIO_OUTPUT_FLAG_SPATIALIZER ((audio_output_flags_t)0x40000u)
#define AUDIO_OUTPUT_FLAG_ULTRASOUND ((audio_output_flags_t)0x80000u)
#define AUDIO_OUTPUT_FLAG_BIT_PERFECT ((audio_output_flags_t)0x100000u)
#endif

/* C++ names a record by its tag; C is given the same names as typedefs. */
#ifndef __cplusplus
typedef struct record_track_metadata record_track_metadata;
/* These typedefs come before the structs because the definitions and layout checks below use the
   bare names, as in the base member of the version-7 records. Each names an incomplete type until
   its struct is defined. C99 does not allow the same typedef twice in one scope, so a C file must
   not declare these names again itself. */
typedef struct record_track_metadata_v7 record_track_metadata_v7;
typedef struct playback_track_metadata playback_track_metadata;
typedef struct playback_track_metadata_v7 playback_track_metadata_v7;
typedef struct audio_microphone_coordinate audio_microphone_coordinate;
typedef struct audio_microphone_characteristic_t audio_microphone_characteristic_t;
#endif

/* Four 4-byte-aligned members with no padding: 4 + 4 + 4 + 32 = 44 bytes. Separately built modules
   read these bytes directly, so the order, width and number of members are part of the binary
   interface. */
struct record_track_metadata {
    audio_source_t source;
    float gain;
    audio_devices_t destination_device; /* AUDIO_DEVICE_NONE: no destination */
    /* The text lies inside the record, not behind a pointer, so copying the record copies the
       address and there is nothing to free. */
    char destination_address[AUDIO_DEVICE_ADDRESS_SIZE];
};
/* Size and offsets are checked together, since a size alone would miss two swapped members of
   equal width. The checks also pin what legacy_types.h supplies: the address starts at 12 and the
   record ends at 44, which leaves it 32 bytes. */
VELMORA_COREUTILS_STATIC_ASSERT(sizeof(record_track_metadata) == 44, "record_track_metadata layout");
/* The comma inside offsetof does not split the macro's arguments, because it stands within its own
   parentheses. */
VELMORA_COREUTILS_STATIC_ASSERT(offsetof(record_track_metadata, source) == 0, "record_track_metadata layout");
VELMORA_COREUTILS_STATIC_ASSERT(offsetof(record_track_metadata, gain) == 4, "record_track_metadata layout");
VELMORA_COREUTILS_STATIC_ASSERT(offsetof(record_track_metadata, destination_device) == 8,
                                "record_track_metadata layout");
VELMORA_COREUTILS_STATIC_ASSERT(offsetof(record_track_metadata, destination_address) == 12,
                                "record_track_metadata layout");

/* The base record comes first, at offset 0, so the start of one version-7 record is also a valid
   base record. An array is different: its elements are 304 bytes apart, not 44, so a version-7
   array cannot be read as an array of base records, and each base has to be picked out. */
struct record_track_metadata_v7 {
    record_track_metadata base;
    audio_channel_mask_t channel_mask;
    char tags[AUDIO_TAGS_SIZE];
};
VELMORA_COREUTILS_STATIC_ASSERT(sizeof(record_track_metadata_v7) == 304, "record_track_metadata_v7 layout");
VELMORA_COREUTILS_STATIC_ASSERT(offsetof(record_track_metadata_v7, base) == 0, "record_track_metadata_v7 layout");
/* The mask follows the 44 bytes of the base directly. A member added to the base record would move
   both fields here, so this check fails along with the base record's own. */
VELMORA_COREUTILS_STATIC_ASSERT(offsetof(record_track_metadata_v7, channel_mask) == 44,
                                "record_track_metadata_v7 layout");
VELMORA_COREUTILS_STATIC_ASSERT(offsetof(record_track_metadata_v7, tags) == 48, "record_track_metadata_v7 layout");

/* The gain is the last member here but the second in record_track_metadata, so the two records
   share no common layout beyond their first 4 bytes. */
struct playback_track_metadata {
    audio_usage_t usage;
    audio_content_type_t content_type;
    float gain;
};
VELMORA_COREUTILS_STATIC_ASSERT(sizeof(playback_track_metadata) == 12, "playback_track_metadata layout");
VELMORA_COREUTILS_STATIC_ASSERT(offsetof(playback_track_metadata, usage) == 0, "playback_track_metadata layout");
VELMORA_COREUTILS_STATIC_ASSERT(offsetof(playback_track_metadata, content_type) == 4, "playback_track_metadata layout");
VELMORA_COREUTILS_STATIC_ASSERT(offsetof(playback_track_metadata, gain) == 8, "playback_track_metadata layout");

/* Built like record_track_metadata_v7 but on the 12-byte base: the mask is at 12, the tags start
   at 16, and 256 bytes of tags end the record at 272. The mask and tags thus lie at other offsets
   than in the record version, and code for one cannot address the other. */
struct playback_track_metadata_v7 {
    playback_track_metadata base;
    audio_channel_mask_t channel_mask;
    char tags[AUDIO_TAGS_SIZE];
};
VELMORA_COREUTILS_STATIC_ASSERT(sizeof(playback_track_metadata_v7) == 272, "playback_track_metadata_v7 layout");
VELMORA_COREUTILS_STATIC_ASSERT(offsetof(playback_track_metadata_v7, base) == 0, "playback_track_metadata_v7 layout");
VELMORA_COREUTILS_STATIC_ASSERT(offsetof(playback_track_metadata_v7, channel_mask) == 12,
                                "playback_track_metadata_v7 layout");
VELMORA_COREUTILS_STATIC_ASSERT(offsetof(playback_track_metadata_v7, tags) == 16, "playback_track_metadata_v7 layout");

/* Enumerators are integer constants in C as well, where a const int could not size a struct's
   array. Each one is part of the layout: AUDIO_CHANNEL_MAPPING_SIZE of 30 gives 120 bytes, which
   puts location at 72 + 120 = 192, and another value would move every later member. */
enum {
    AUDIO_MICROPHONE_ID_SIZE = 32,
    AUDIO_CHANNEL_MAPPING_SIZE = 30,
    AUDIO_FREQUENCY_RESPONSE_SIZE = 256,
};

struct audio_microphone_coordinate {
    float x;
    float y;
    float z;
};
VELMORA_COREUTILS_STATIC_ASSERT(sizeof(audio_microphone_coordinate) == 12, "microphone coordinate layout");
VELMORA_COREUTILS_STATIC_ASSERT(offsetof(audio_microphone_coordinate, x) == 0, "microphone coordinate layout");
VELMORA_COREUTILS_STATIC_ASSERT(offsetof(audio_microphone_coordinate, y) == 4, "microphone coordinate layout");
VELMORA_COREUTILS_STATIC_ASSERT(offsetof(audio_microphone_coordinate, z) == 8, "microphone coordinate layout");

/* One flat record without pointers, so a byte copy is complete. Of its 2296 bytes, 2048 are the
   frequency table, which makes passing it by pointer much cheaper than by value. */
struct audio_microphone_characteristic_t {
    char device_id[AUDIO_MICROPHONE_ID_SIZE];
    int32_t id; /* never read or written by this library */
    audio_devices_t device;
    char address[AUDIO_DEVICE_ADDRESS_SIZE];
    /* No count goes with this array; the conversion takes the last non-zero entry as the end.
       Entries 0, 3, 0, 0 and zeros to the end give the list 0, 3: a leading zero is kept, while
       trailing zeros cannot be told from unused entries. */
    int32_t channel_mapping[AUDIO_CHANNEL_MAPPING_SIZE];
    int32_t location;
    int32_t group;
    int32_t index_in_group;
    float sensitivity;
    float max_sound_pressure;
    float min_sound_pressure;
    int32_t directionality;
    /* Counts points, not floats: it applies to each row separately, so a count of 2 means two
       frequencies and two levels. It must not exceed 256, and entries from this index on carry no
       meaning. */
    uint32_t frequency_response_count;
    /* Point i is split between the rows, while FrequencyResponsePoint holds its two values side by
       side, so the table cannot be copied as one block. Point 5 has its frequency at byte 224 + 20
       = 244 and its level at 1248 + 20 = 1268. */
    float frequency_response[2][AUDIO_FREQUENCY_RESPONSE_SIZE]; /* row 0 frequencies, row 1 levels */
    audio_microphone_coordinate position;
    audio_microphone_coordinate orientation;
};
VELMORA_COREUTILS_STATIC_ASSERT(sizeof(audio_microphone_characteristic_t) == 2296, "microphone layout");
VELMORA_COREUTILS_STATIC_ASSERT(offsetof(audio_microphone_characteristic_t, device_id) == 0, "microphone layout");
VELMORA_COREUTILS_STATIC_ASSERT(offsetof(audio_microphone_characteristic_t, id) == 32, "microphone layout");
VELMORA_COREUTILS_STATIC_ASSERT(offsetof(audio_microphone_characteristic_t, device) == 36, "microphone layout");
VELMORA_COREUTILS_STATIC_ASSERT(offsetof(audio_microphone_characteristic_t, address) == 40, "microphone layout");
VELMORA_COREUTILS_STATIC_ASSERT(offsetof(audio_microphone_characteristic_t, channel_mapping) == 72,
                                "microphone layout");
VELMORA_COREUTILS_STATIC_ASSERT(offsetof(audio_microphone_characteristic_t, location) == 192, "microphone layout");
VELMORA_COREUTILS_STATIC_ASSERT(offsetof(audio_microphone_characteristic_t, group) == 196, "microphone layout");
VELMORA_COREUTILS_STATIC_ASSERT(offsetof(audio_microphone_characteristic_t, index_in_group) == 200,
                                "microphone layout");
VELMORA_COREUTILS_STATIC_ASSERT(offsetof(audio_microphone_characteristic_t, sensitivity) == 204, "microphone layout");
VELMORA_COREUTILS_STATIC_ASSERT(offsetof(audio_microphone_characteristic_t, max_sound_pressure) == 208,
                                "microphone layout");
VELMORA_COREUTILS_STATIC_ASSERT(offsetof(audio_microphone_characteristic_t, min_sound_pressure) == 212,
                                "microphone layout");
VELMORA_COREUTILS_STATIC_ASSERT(offsetof(audio_microphone_characteristic_t, directionality) == 216,
                                "microphone layout");
/* The seven 4-byte scalars fill bytes 192 to 219, and the count follows directly at 220, with the
   table at 224. */
VELMORA_COREUTILS_STATIC_ASSERT(offsetof(audio_microphone_characteristic_t, frequency_response_count) == 220,
                                "microphone layout");
VELMORA_COREUTILS_STATIC_ASSERT(offsetof(audio_microphone_characteristic_t, frequency_response) == 224,
                                "microphone layout");
/* Checks the distance between the rows: 256 floats of 4 bytes after 224 is 1248. With the two
   dimensions swapped, the table would keep its size and start, and only this check would fail. */
VELMORA_COREUTILS_STATIC_ASSERT(offsetof(audio_microphone_characteristic_t, frequency_response[1]) == 1248,
                                "microphone layout");
/* Two rows of 1024 bytes after 224 end at 2272; the two 12-byte coordinates then close the record
   at 2296. */
VELMORA_COREUTILS_STATIC_ASSERT(offsetof(audio_microphone_characteristic_t, position) == 2272, "microphone layout");
VELMORA_COREUTILS_STATIC_ASSERT(offsetof(audio_microphone_characteristic_t, orientation) == 2284, "microphone layout");

#undef VELMORA_COREUTILS_STATIC_ASSERT

#endif /* the language level */
#endif /* VELMORA_COREUTILS_LEGACY_RECORDS_H */
