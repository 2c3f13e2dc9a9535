// Values and names of the track fields that the common library converts, for the two
// track metadata targets; the dictionary holds the same names.
#ifndef COREUTILS_FUZZ_TRACK_NAMES_H
#define COREUTILS_FUZZ_TRACK_NAMES_H

#include <cstdint>

#include "vesk/audio/legacy_types.h"

namespace coreutils::fuzz {

inline const int32_t kSourceValues[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1997, 1998, 1999, -1, 11};
// The last two are not source names: one belongs to a usage and one is empty, so the conversion
// also meets text that has the right look but the wrong field.
inline const char* const kSourceNames[] = {
        "AUDIO_SOURCE_DEFAULT",   "AUDIO_SOURCE_MIC",         "AUDIO_SOURCE_VOICE_CALL",
        "AUDIO_SOURCE_CAMCORDER", "AUDIO_SOURCE_UNPROCESSED", "AUDIO_SOURCE_HOTWORD",
        "AUDIO_SOURCE_FM_TUNER",  "AUDIO_USAGE_MEDIA",        "",
};
inline const int32_t kUsageValues[] = {0, 1, 2, 3, 4, 5, 6, 11, 12, 13, 14, 16, 1000, 1001, 1002, 1003, 15, -1};
// As with the sources, the list ends with a name of another field and an empty text.
inline const char* const kUsageNames[] = {
        "AUDIO_USAGE_UNKNOWN",
        "AUDIO_USAGE_MEDIA",
        "AUDIO_USAGE_VOICE_COMMUNICATION",
        "AUDIO_USAGE_ALARM",
        "AUDIO_USAGE_GAME",
        "AUDIO_USAGE_ASSISTANT",
        "AUDIO_USAGE_EMERGENCY",
        "AUDIO_USAGE_ANNOUNCEMENT",
        "AUDIO_SOURCE_MIC",
        "",
};
inline const int32_t kContentTypeValues[] = {0, 1, 2, 3, 4, 1997, 5, -1};
// Here the empty text is the one entry that is not a content type name.
inline const char* const kContentTypeNames[] = {
        "AUDIO_CONTENT_TYPE_UNKNOWN",
        "AUDIO_CONTENT_TYPE_SPEECH",
        "AUDIO_CONTENT_TYPE_MUSIC",
        "AUDIO_CONTENT_TYPE_MOVIE",
        "AUDIO_CONTENT_TYPE_SONIFICATION",
        "AUDIO_CONTENT_TYPE_ULTRASOUND",
        "",
};
// One table for both directions: legacyRecordsV7 draws from it without looking at Kind::kIsInput,
// so a record track may get a mask meant for output, and the reverse.
inline const uint32_t kChannelMaskValues[] = {0x0,  0x1,    0x3,    0xB,    0x33,   0x3F,      0x63F,
                                              0x10, 0xC,    0x30,   0x4010, 0x8010, 0xC010,    0x2,
                                              0x7,  0x4000, 0x8000, 0xFF,   0xFFFF, 0x80000000};
// Output and input names stand together for the same reason; interfaceTracks picks from them for
// both kinds.
inline const char* const kChannelMaskNames[] = {
        "AUDIO_CHANNEL_NONE",
        "AUDIO_CHANNEL_OUT_MONO",
        "AUDIO_CHANNEL_OUT_STEREO",
        "AUDIO_CHANNEL_OUT_5POINT1",
        "AUDIO_CHANNEL_OUT_7POINT1",
        "AUDIO_CHANNEL_IN_MONO",
        "AUDIO_CHANNEL_IN_STEREO",
        "AUDIO_CHANNEL_IN_FRONT_BACK",
        "AUDIO_CHANNEL_IN_VOICE_CALL_MONO",
        "",
};
// Covers no tag, one tag, several joined by semicolons, empty pieces around a tag, a tag without
// the VX_ prefix, and prefixes with an empty part after them.
inline const char* const kTagTexts[] = {
        "", "VX_ACME_night_mode", "VX_ACME_night_mode;plain;VX_V7_x", ";;VX_A_b;;", "plain_tag", "VX__bad;VX_B_",
};

}  // namespace coreutils::fuzz

#endif  // COREUTILS_FUZZ_TRACK_NAMES_H
