// Conversions between the legacy audio records that hardware modules exchange and the
// interface records of the audio service.
//
// Every operation fills a caller-owned output, converts every field it can and returns a
// status: 0 when every step succeeded, otherwise the status of the last step that failed,
// in the order the operation's comment gives. -EINVAL means that this library rejected a
// value (and logged it at error priority); any other non-zero status comes unchanged from
// the common audio conversion library (VeskUtils) and is not logged here.
//
// Outputs: a ...FromHal operation replaces its output's contents; a metadata ...ToHal
// operation appends to the caller's vector (or, given null, only validates); the flag and
// microphone ...ToHal operations write the legacy fields they own. Operations hold no
// state and are safe to call from any number of threads that do not share an output.
#ifndef COREUTILS_H
#define COREUTILS_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "vesk/audio/VeskUtils.h"
#include "vesk/audio/common_types.h"
#include "vesk/audio/legacy_types.h"
#include "vesk/fatal.h"
#include "vesk/policy/AudioPolicyConfig.h"
#include "vesk/vesk_string.h"
#include "vesk/vesk_vec.h"

#if defined(_WIN32)
#if defined(COREUTILS_BUILDING)
#define COREUTILS_EXPORT __declspec(dllexport)
#else
#define COREUTILS_EXPORT __declspec(dllimport)
#endif
#else
#define COREUTILS_EXPORT __attribute__((visibility("default")))
#endif

// Legacy records, shared byte for byte with separately built hardware modules.

typedef uint32_t audio_input_flags_t;
typedef uint32_t audio_output_flags_t;

// Bit n of a mask has the value 1 << n; bits without a constant have no name.

inline constexpr audio_input_flags_t AUDIO_INPUT_FLAG_NONE = 0x0;
inline constexpr audio_input_flags_t AUDIO_INPUT_FLAG_FAST = 0x1;
inline constexpr audio_input_flags_t AUDIO_INPUT_FLAG_HW_HOTWORD = 0x2;
inline constexpr audio_input_flags_t AUDIO_INPUT_FLAG_RAW = 0x4;
inline constexpr audio_input_flags_t AUDIO_INPUT_FLAG_SYNC = 0x8;
inline constexpr audio_input_flags_t AUDIO_INPUT_FLAG_MMAP_NOIRQ = 0x10;
inline constexpr audio_input_flags_t AUDIO_INPUT_FLAG_VOIP_TX = 0x20;
inline constexpr audio_input_flags_t AUDIO_INPUT_FLAG_HW_AV_SYNC = 0x40;
inline constexpr audio_input_flags_t AUDIO_INPUT_FLAG_DIRECT = 0x80;
inline constexpr audio_input_flags_t AUDIO_INPUT_FLAG_ULTRASOUND = 0x100;
inline constexpr audio_input_flags_t AUDIO_INPUT_FLAG_HOTWORD_TAP = 0x200;
inline constexpr audio_input_flags_t AUDIO_INPUT_FLAG_HW_LOOKBACK = 0x400;

inline constexpr audio_output_flags_t AUDIO_OUTPUT_FLAG_NONE = 0x0;
inline constexpr audio_output_flags_t AUDIO_OUTPUT_FLAG_DIRECT = 0x1;
inline constexpr audio_output_flags_t AUDIO_OUTPUT_FLAG_PRIMARY = 0x2;
inline constexpr audio_output_flags_t AUDIO_OUTPUT_FLAG_FAST = 0x4;
inline constexpr audio_output_flags_t AUDIO_OUTPUT_FLAG_DEEP_BUFFER = 0x8;
inline constexpr audio_output_flags_t AUDIO_OUTPUT_FLAG_COMPRESS_OFFLOAD = 0x10;
inline constexpr audio_output_flags_t AUDIO_OUTPUT_FLAG_NON_BLOCKING = 0x20;
inline constexpr audio_output_flags_t AUDIO_OUTPUT_FLAG_HW_AV_SYNC = 0x40;
inline constexpr audio_output_flags_t AUDIO_OUTPUT_FLAG_TTS = 0x80;
inline constexpr audio_output_flags_t AUDIO_OUTPUT_FLAG_RAW = 0x100;
inline constexpr audio_output_flags_t AUDIO_OUTPUT_FLAG_SYNC = 0x200;
inline constexpr audio_output_flags_t AUDIO_OUTPUT_FLAG_IEC958_NONAUDIO = 0x400;
inline constexpr audio_output_flags_t AUDIO_OUTPUT_FLAG_DIRECT_PCM = 0x2000;
inline constexpr audio_output_flags_t AUDIO_OUTPUT_FLAG_MMAP_NOIRQ = 0x4000;
inline constexpr audio_output_flags_t AUDIO_OUTPUT_FLAG_VOIP_RX = 0x8000;
inline constexpr audio_output_flags_t AUDIO_OUTPUT_FLAG_INCALL_MUSIC = 0x10000;
inline constexpr audio_output_flags_t AUDIO_OUTPUT_FLAG_GAPLESS_OFFLOAD = 0x20000;
inline constexpr audio_output_flags_t AUDIO_OUTPUT_FLAG_SPATIALIZER = 0x40000;
inline constexpr audio_output_flags_t AUDIO_OUTPUT_FLAG_ULTRASOUND = 0x80000;
inline constexpr audio_output_flags_t AUDIO_OUTPUT_FLAG_BIT_PERFECT = 0x100000;

struct record_track_metadata {
    audio_source_t source;
    float gain;
    audio_devices_t destination_device;  // AUDIO_DEVICE_NONE: no destination
    char destination_address[AUDIO_DEVICE_ADDRESS_SIZE];
};
static_assert(sizeof(record_track_metadata) == 44, "record_track_metadata layout");
static_assert(offsetof(record_track_metadata, source) == 0, "record_track_metadata layout");
static_assert(offsetof(record_track_metadata, gain) == 4, "record_track_metadata layout");
static_assert(offsetof(record_track_metadata, destination_device) == 8, "record_track_metadata layout");
static_assert(offsetof(record_track_metadata, destination_address) == 12, "record_track_metadata layout");

struct record_track_metadata_v7 {
    record_track_metadata base;
    audio_channel_mask_t channel_mask;
    char tags[AUDIO_TAGS_SIZE];
};
static_assert(sizeof(record_track_metadata_v7) == 304, "record_track_metadata_v7 layout");
static_assert(offsetof(record_track_metadata_v7, base) == 0, "record_track_metadata_v7 layout");
static_assert(offsetof(record_track_metadata_v7, channel_mask) == 44, "record_track_metadata_v7 layout");
static_assert(offsetof(record_track_metadata_v7, tags) == 48, "record_track_metadata_v7 layout");

struct playback_track_metadata {
    audio_usage_t usage;
    audio_content_type_t content_type;
    float gain;
};
static_assert(sizeof(playback_track_metadata) == 12, "playback_track_metadata layout");
static_assert(offsetof(playback_track_metadata, usage) == 0, "playback_track_metadata layout");
static_assert(offsetof(playback_track_metadata, content_type) == 4, "playback_track_metadata layout");
static_assert(offsetof(playback_track_metadata, gain) == 8, "playback_track_metadata layout");

struct playback_track_metadata_v7 {
    playback_track_metadata base;
    audio_channel_mask_t channel_mask;
    char tags[AUDIO_TAGS_SIZE];
};
static_assert(sizeof(playback_track_metadata_v7) == 272, "playback_track_metadata_v7 layout");
static_assert(offsetof(playback_track_metadata_v7, base) == 0, "playback_track_metadata_v7 layout");
static_assert(offsetof(playback_track_metadata_v7, channel_mask) == 12, "playback_track_metadata_v7 layout");
static_assert(offsetof(playback_track_metadata_v7, tags) == 16, "playback_track_metadata_v7 layout");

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

struct audio_microphone_characteristic_t {
    char device_id[AUDIO_MICROPHONE_ID_SIZE];
    int32_t id;  // never read or written by this library
    audio_devices_t device;
    char address[AUDIO_DEVICE_ADDRESS_SIZE];
    int32_t channel_mapping[AUDIO_CHANNEL_MAPPING_SIZE];
    int32_t location;
    int32_t group;
    int32_t index_in_group;
    float sensitivity;
    float max_sound_pressure;
    float min_sound_pressure;
    int32_t directionality;
    uint32_t frequency_response_count;
    float frequency_response[2][AUDIO_FREQUENCY_RESPONSE_SIZE];  // row 0 frequencies, row 1 levels
    audio_microphone_coordinate position;
    audio_microphone_coordinate orientation;
};
static_assert(sizeof(audio_microphone_characteristic_t) == 2296, "microphone layout");
static_assert(offsetof(audio_microphone_characteristic_t, device_id) == 0, "microphone layout");
static_assert(offsetof(audio_microphone_characteristic_t, id) == 32, "microphone layout");
static_assert(offsetof(audio_microphone_characteristic_t, device) == 36, "microphone layout");
static_assert(offsetof(audio_microphone_characteristic_t, address) == 40, "microphone layout");
static_assert(offsetof(audio_microphone_characteristic_t, channel_mapping) == 72, "microphone layout");
static_assert(offsetof(audio_microphone_characteristic_t, location) == 192, "microphone layout");
static_assert(offsetof(audio_microphone_characteristic_t, group) == 196, "microphone layout");
static_assert(offsetof(audio_microphone_characteristic_t, index_in_group) == 200, "microphone layout");
static_assert(offsetof(audio_microphone_characteristic_t, sensitivity) == 204, "microphone layout");
static_assert(offsetof(audio_microphone_characteristic_t, max_sound_pressure) == 208, "microphone layout");
static_assert(offsetof(audio_microphone_characteristic_t, min_sound_pressure) == 212, "microphone layout");
static_assert(offsetof(audio_microphone_characteristic_t, directionality) == 216, "microphone layout");
static_assert(offsetof(audio_microphone_characteristic_t, frequency_response_count) == 220, "microphone layout");
static_assert(offsetof(audio_microphone_characteristic_t, frequency_response) == 224, "microphone layout");
static_assert(offsetof(audio_microphone_characteristic_t, frequency_response[1]) == 1248, "microphone layout");
static_assert(offsetof(audio_microphone_characteristic_t, position) == 2272, "microphone layout");
static_assert(offsetof(audio_microphone_characteristic_t, orientation) == 2284, "microphone layout");

namespace velmora::hardware::audio::V7_0 {

struct FrequencyResponsePoint {
    float frequency = 0.0f;
    float level = 0.0f;
};
static_assert(sizeof(FrequencyResponsePoint) == 8, "FrequencyResponsePoint layout");
static_assert(offsetof(FrequencyResponsePoint, level) == 4, "FrequencyResponsePoint layout");

struct MicrophoneCoordinate {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};
static_assert(sizeof(MicrophoneCoordinate) == 12, "MicrophoneCoordinate layout");
static_assert(offsetof(MicrophoneCoordinate, y) == 4, "MicrophoneCoordinate layout");
static_assert(offsetof(MicrophoneCoordinate, z) == 8, "MicrophoneCoordinate layout");

struct MicrophoneInfo {
    vesk_string deviceId;
    common::V7_0::DeviceAddress deviceAddress;
    vesk_vec<int32_t> channelMapping;
    int32_t location = 0;
    int32_t group = 0;
    int32_t indexInGroup = 0;
    float sensitivity = 0.0f;
    float maxSoundPressure = 0.0f;
    float minSoundPressure = 0.0f;
    int32_t directionality = 0;
    vesk_vec<FrequencyResponsePoint> frequencyResponses;
    MicrophoneCoordinate position;
    MicrophoneCoordinate orientation;
};
static_assert(sizeof(MicrophoneInfo) == 144, "MicrophoneInfo layout");
static_assert(offsetof(MicrophoneInfo, deviceId) == 0, "MicrophoneInfo layout");
static_assert(offsetof(MicrophoneInfo, deviceAddress) == 16, "MicrophoneInfo layout");
static_assert(offsetof(MicrophoneInfo, channelMapping) == 56, "MicrophoneInfo layout");
static_assert(offsetof(MicrophoneInfo, location) == 72, "MicrophoneInfo layout");
static_assert(offsetof(MicrophoneInfo, group) == 76, "MicrophoneInfo layout");
static_assert(offsetof(MicrophoneInfo, indexInGroup) == 80, "MicrophoneInfo layout");
static_assert(offsetof(MicrophoneInfo, sensitivity) == 84, "MicrophoneInfo layout");
static_assert(offsetof(MicrophoneInfo, maxSoundPressure) == 88, "MicrophoneInfo layout");
static_assert(offsetof(MicrophoneInfo, minSoundPressure) == 92, "MicrophoneInfo layout");
static_assert(offsetof(MicrophoneInfo, directionality) == 96, "MicrophoneInfo layout");
static_assert(offsetof(MicrophoneInfo, frequencyResponses) == 104, "MicrophoneInfo layout");
static_assert(offsetof(MicrophoneInfo, position) == 120, "MicrophoneInfo layout");
static_assert(offsetof(MicrophoneInfo, orientation) == 132, "MicrophoneInfo layout");

}  // namespace velmora::hardware::audio::V7_0

namespace velmora::hardware::audio::V7_0::implementation {

using common::V7_0::DeviceAddress;
using common::V7_0::PlaybackTrackMetadata;
using common::V7_0::RecordTrackMetadata;
using common::V7_0::SinkMetadata;
using common::V7_0::SourceMetadata;

class COREUTILS_EXPORT CoreUtils {
  public:
    CoreUtils() = delete;

    // Device address: forwarded to VeskUtils with the same arguments; its outputs and its
    // status are the result.
    static status_t deviceAddressToHal(const DeviceAddress& deviceAddress, audio_devices_t* halDeviceType,
                                       char* halDeviceAddress);
    static status_t deviceAddressFromHal(audio_devices_t halDeviceType, const char* halDeviceAddress,
                                         DeviceAddress* deviceAddress);

    // Track metadata. Sink (record tracks) and source (playback tracks) behave alike; they
    // differ only in their base fields: source and destination device for a record track,
    // usage and content type for a playback track. The gain is copied; every name goes through
    // VeskUtils, and every status other than 0 is its status, never logged here.
    //
    // Status order, the last failing step winning: track by track, in list order, a record
    // track's source then destination (only for a device), a playback track's usage then
    // content type. A ...V7 operation runs its base operation (through the exported symbol)
    // over all tracks first, then track by track the channel mask then the tags, so any
    // failure of that second pass outranks every failure of the base pass.
    //
    // After a failure every track or record is still there: a failing step's field holds what
    // VeskUtils left in it, a failing destination gives no device, and the rest is converted.
    // ...FromHal replaces the whole list (the base forms give every track the default
    // channel-mask name and no tags). ...ToHal appends to `halTracks` and never clears it;
    // given null it runs every conversion and stores nothing, so it validates. `vendorTagsOnly`
    // converts only the tags that VeskUtils::filterOutNonVendorTags keeps.
    static status_t sinkMetadataFromHal(const std::vector<record_track_metadata>& halTracks,
                                        SinkMetadata* sinkMetadata);
    static status_t sinkMetadataFromHalV7(const std::vector<record_track_metadata_v7>& halTracks, bool vendorTagsOnly,
                                          SinkMetadata* sinkMetadata);
    static status_t sinkMetadataToHal(const SinkMetadata& sinkMetadata, std::vector<record_track_metadata>* halTracks);
    static status_t sinkMetadataToHalV7(const SinkMetadata& sinkMetadata, bool vendorTagsOnly,
                                        std::vector<record_track_metadata_v7>* halTracks);

    static status_t sourceMetadataFromHal(const std::vector<playback_track_metadata>& halTracks,
                                          SourceMetadata* sourceMetadata);
    static status_t sourceMetadataFromHalV7(const std::vector<playback_track_metadata_v7>& halTracks,
                                            bool vendorTagsOnly, SourceMetadata* sourceMetadata);
    static status_t sourceMetadataToHal(const SourceMetadata& sourceMetadata,
                                        std::vector<playback_track_metadata>* halTracks);
    static status_t sourceMetadataToHalV7(const SourceMetadata& sourceMetadata, bool vendorTagsOnly,
                                          std::vector<playback_track_metadata_v7>* halTracks);

    // Stream flags: a legacy mask with one flag per bit, and the list of flag names. A flag
    // converts only if its name is in this library's table for the direction and the policy
    // configuration enumeration holds it. Each rejected bit or name writes one line at error
    // priority with no tag, in the order met:
    //   "Unknown audio input flag value 0x%X"  / "Unknown audio output flag value 0x%X"  (the bit)
    //   "Unknown audio input flag \"%s\""      / "Unknown audio output flag \"%s\""      (the name)
    // and makes the status -EINVAL; otherwise it is 0. No other status is returned.
    // ...FromHal replaces *flags with the accepted names, once each in ascending bit order and
    // never a _NONE name, also when it returns -EINVAL. ...ToHal sets *halFlags to the OR of
    // the accepted names, in any order or repeated; a _NONE name adds nothing.
    static status_t audioInputFlagsFromHal(audio_input_flags_t halFlags, vesk_vec<vesk_string>* flags);
    static status_t audioInputFlagsToHal(const vesk_vec<vesk_string>& flags, audio_input_flags_t* halFlags);
    static status_t audioOutputFlagsFromHal(audio_output_flags_t halFlags, vesk_vec<vesk_string>* flags);
    static status_t audioOutputFlagsToHal(const vesk_vec<vesk_string>& flags, audio_output_flags_t* halFlags);

    // Microphone characteristics.
    //
    // microphoneInfoFromHal replaces deviceId and both lists of `microphone`. deviceId is the
    // text of device_id up to its first NUL; a device_id whose 32 bytes hold no NUL gives all
    // 32 bytes, and nothing past the field is read. channelMapping ends at the last non-zero
    // entry. A frequency_response_count above 256 is corrupt: the first 256 points are
    // converted, one error line is logged ("VESK audio_microphone_characteristic_t
    // frequency_response_count %u is above 256; converting the first 256 points") and the
    // result is -EINVAL. Otherwise the result is the status of VeskUtils::deviceAddressFromHal,
    // and deviceAddress holds what it left there; every other field is converted regardless.
    //
    // microphoneInfoToHal writes, in this order: all 32 bytes of device_id (at most 31
    // characters, the rest NUL), device and address through VeskUtils::deviceAddressToHal, all
    // 30 channel_mapping entries (zero past the list), the seven scalars bit for bit,
    // frequency_response_count and that many row entries (later entries keep the caller's
    // values), position, orientation. It never writes `id`. A value too long for its field is
    // cut to fit and logged at error priority, with its whole length:
    //   "VESK MicrophoneInfo device ID is too long: %zu"                  (32 bytes or more)
    //   "VESK MicrophoneInfo has too many channelMapping elements: %zu"  (more than 30)
    //   "VESK MicrophoneInfo has too many frequency responses: %u"       (more than 256)
    // A shorter deviceId holding a NUL is copied up to it and rejected the same way, since the
    // field cannot carry what follows: "VESK MicrophoneInfo device ID holds a NUL at %zu of %zu".
    // The result is the status of the last failing step in that order: -EINVAL for a cut
    // value, or the status of the device conversion, with device and address as it left them.
    static status_t microphoneInfoFromHal(const audio_microphone_characteristic_t& halMicrophone,
                                          MicrophoneInfo* microphone);
    static status_t microphoneInfoToHal(const MicrophoneInfo& microphone,
                                        audio_microphone_characteristic_t* halMicrophone);
};

}  // namespace velmora::hardware::audio::V7_0::implementation

#endif  // COREUTILS_H
