/* Scalar types and field sizes of the legacy audio layer, shared with hardware modules. */
#ifndef VESK_AUDIO_LEGACY_TYPES_H
#define VESK_AUDIO_LEGACY_TYPES_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t status_t;

/* Unsigned, because input devices use the top bit. */
typedef uint32_t audio_devices_t;
typedef int32_t audio_source_t;
typedef int32_t audio_usage_t;
typedef int32_t audio_content_type_t;
typedef uint32_t audio_channel_mask_t;

/* Sizes of the legacy text fields, terminator included. */
enum {
    /* The longest text is one byte shorter than its field: 31 bytes for an address and 255 for
       joined tags. */
    AUDIO_DEVICE_ADDRESS_SIZE = 32,
    AUDIO_TAGS_SIZE = 256,
};

/* Output devices are single bits; input devices also carry AUDIO_DEVICE_BIT_IN.
 * Macros, since the values do not all fit an int enumerator in C. */
#define AUDIO_DEVICE_NONE ((audio_devices_t)(0x0u))
/* Separates inputs from outputs that share a low bit: 0x4 is the wired headset output, while
   0x80000004 is the built-in microphone. A device value therefore has to be compared whole, not by
   its low bits. */
#define AUDIO_DEVICE_BIT_IN ((audio_devices_t)(0x80000000u))
#define AUDIO_DEVICE_OUT_EARPIECE ((audio_devices_t)(0x1u))
#define AUDIO_DEVICE_OUT_SPEAKER ((audio_devices_t)(0x2u))
#define AUDIO_DEVICE_OUT_WIRED_HEADSET ((audio_devices_t)(0x4u))
#define AUDIO_DEVICE_OUT_WIRED_HEADPHONE ((audio_devices_t)(0x8u))
#define AUDIO_DEVICE_OUT_BLUETOOTH_SCO ((audio_devices_t)(0x10u))
#define AUDIO_DEVICE_OUT_BLUETOOTH_A2DP ((audio_devices_t)(0x80u))
#define AUDIO_DEVICE_OUT_HDMI ((audio_devices_t)(0x400u))
#define AUDIO_DEVICE_OUT_USB_DEVICE ((audio_devices_t)(0x4000u))
#define AUDIO_DEVICE_OUT_BUS ((audio_devices_t)(0x1000000u))
#define AUDIO_DEVICE_IN_BUILTIN_MIC ((audio_devices_t)(AUDIO_DEVICE_BIT_IN | 0x4u))
#define AUDIO_DEVICE_IN_BLUETOOTH_SCO_HEADSET ((audio_devices_t)(AUDIO_DEVICE_BIT_IN | 0x8u))
#define AUDIO_DEVICE_IN_WIRED_HEADSET ((audio_devices_t)(AUDIO_DEVICE_BIT_IN | 0x10u))
#define AUDIO_DEVICE_IN_BACK_MIC ((audio_devices_t)(AUDIO_DEVICE_BIT_IN | 0x80u))
#define AUDIO_DEVICE_IN_USB_DEVICE ((audio_devices_t)(AUDIO_DEVICE_BIT_IN | 0x1000u))
#define AUDIO_DEVICE_IN_BUS ((audio_devices_t)(AUDIO_DEVICE_BIT_IN | 0x100000u))

/* The values are sparse: nothing is defined from 11 to 1996, so a range check cannot replace a
   lookup. */
enum {
    AUDIO_SOURCE_DEFAULT = 0,
    AUDIO_SOURCE_MIC = 1,
    AUDIO_SOURCE_VOICE_UPLINK = 2,
    AUDIO_SOURCE_VOICE_DOWNLINK = 3,
    AUDIO_SOURCE_VOICE_CALL = 4,
    AUDIO_SOURCE_CAMCORDER = 5,
    AUDIO_SOURCE_VOICE_RECOGNITION = 6,
    AUDIO_SOURCE_VOICE_COMMUNICATION = 7,
    AUDIO_SOURCE_REMOTE_SUBMIX = 8,
    AUDIO_SOURCE_UNPROCESSED = 9,
    AUDIO_SOURCE_VOICE_PERFORMANCE = 10,
    AUDIO_SOURCE_ECHO_REFERENCE = 1997,
    AUDIO_SOURCE_FM_TUNER = 1998,
    AUDIO_SOURCE_HOTWORD = 1999,
};

/* Values 7 to 10, 15 and 17 to 999 are not defined here, and a conversion of one of them fails. */
enum {
    AUDIO_USAGE_UNKNOWN = 0,
    AUDIO_USAGE_MEDIA = 1,
    AUDIO_USAGE_VOICE_COMMUNICATION = 2,
    AUDIO_USAGE_VOICE_COMMUNICATION_SIGNALLING = 3,
    AUDIO_USAGE_ALARM = 4,
    AUDIO_USAGE_NOTIFICATION = 5,
    AUDIO_USAGE_NOTIFICATION_TELEPHONY_RINGTONE = 6,
    AUDIO_USAGE_ASSISTANCE_ACCESSIBILITY = 11,
    AUDIO_USAGE_ASSISTANCE_NAVIGATION_GUIDANCE = 12,
    AUDIO_USAGE_ASSISTANCE_SONIFICATION = 13,
    AUDIO_USAGE_GAME = 14,
    AUDIO_USAGE_ASSISTANT = 16,
    AUDIO_USAGE_EMERGENCY = 1000,
    AUDIO_USAGE_SAFETY = 1001,
    AUDIO_USAGE_VEHICLE_STATUS = 1002,
    AUDIO_USAGE_ANNOUNCEMENT = 1003,
};

/* The values jump from 4 to 1997, so they cannot serve directly as array indexes. */
enum {
    AUDIO_CONTENT_TYPE_UNKNOWN = 0,
    AUDIO_CONTENT_TYPE_SPEECH = 1,
    AUDIO_CONTENT_TYPE_MUSIC = 2,
    AUDIO_CONTENT_TYPE_MOVIE = 3,
    AUDIO_CONTENT_TYPE_SONIFICATION = 4,
    AUDIO_CONTENT_TYPE_ULTRASOUND = 1997,
};

/* Positional masks; input and output masks are distinct name spaces. */
enum {
    AUDIO_CHANNEL_NONE = 0x0u,
    AUDIO_CHANNEL_OUT_MONO = 0x1u,
    /* The wider output masks contain these two bits and add others: 0xB is 0x3 | 0x8, 0x3F is 0x33
       | 0xC, and 0x63F is 0x3F | 0x600. */
    AUDIO_CHANNEL_OUT_STEREO = 0x3u,
    AUDIO_CHANNEL_OUT_2POINT1 = 0xBu,
    AUDIO_CHANNEL_OUT_QUAD = 0x33u,
    AUDIO_CHANNEL_OUT_5POINT1 = 0x3Fu,
    AUDIO_CHANNEL_OUT_7POINT1 = 0x63Fu,
    /* Bit 0x10 is also part of the output masks 0x33, 0x3F and 0x63F, so a mask has a meaning only
       together with its direction. */
    AUDIO_CHANNEL_IN_MONO = 0x10u,
    AUDIO_CHANNEL_IN_STEREO = 0xCu,
    AUDIO_CHANNEL_IN_FRONT_BACK = 0x30u,
    AUDIO_CHANNEL_IN_VOICE_UPLINK_MONO = 0x4010u,
    AUDIO_CHANNEL_IN_VOICE_DNLINK_MONO = 0x8010u,
    /* The union of the two masks above: 0x4010 | 0x8010 = 0xC010. */
    AUDIO_CHANNEL_IN_VOICE_CALL_MONO = 0xC010u,
};

#ifdef __cplusplus
}
#endif

#endif /* VESK_AUDIO_LEGACY_TYPES_H */
