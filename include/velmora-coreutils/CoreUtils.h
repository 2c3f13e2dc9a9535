// Conversions between the legacy audio records that hardware modules exchange and the
// interface records of the audio service.
//
// Every operation fills a caller-owned output, converts every field it can and returns a
// status: 0 when every step succeeded, otherwise the status of the last step that failed, in
// the order its comment gives, with one exception: a version-7 metadata operation whose base
// operation left another number of tracks or records than it was given returns -EINVAL,
// whatever else failed. Each comment says which statuses this library produces itself (and
// logs, at error priority with no tag) and which come unchanged, unlogged, from the common
// audio conversion library (VeskUtils); that library returns -EINVAL too.
//
// Every operation is noexcept and throws nothing itself; an exception thrown below it, such
// as std::bad_alloc when memory runs out, ends the process (std::terminate). Operations hold
// no state. Any number of threads may call them at once as long as no call writes what
// another call reads or writes: no two concurrent calls share an output, and no call's output
// is another's input. Every output pointer must be valid, except the vectors of the metadata
// ...ToHal operations, which may be null. No input may share storage with an output, except
// the address text of deviceAddressFromHal, which may lie in the device it replaces.
#ifndef VELMORA_COREUTILS_CORE_UTILS_H
#define VELMORA_COREUTILS_CORE_UTILS_H

// Checked before anything else, and the rest left out, so that an older language level gets
// this one error and nothing else, also from a system include directory.
#if !defined(__cplusplus) || __cplusplus < 201703L
#error "CoreUtils.h needs C++17 or later (-std=c++17); C code includes coreutils_legacy_records.h instead"
#else

#include <cstddef>
#include <cstdint>
#include <vector>

#include "coreutils_legacy_records.h"
#include "vesk/audio/common_types.h"
#include "vesk/audio/legacy_types.h"
#include "vesk/vesk_string.h"
#include "vesk/vesk_vec.h"

#define VELMORA_COREUTILS_EXPORT __attribute__((visibility("default")))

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

// The version-7 metadata operations (sinkMetadataFromHalV7, sinkMetadataToHalV7,
// sourceMetadataFromHalV7, sourceMetadataToHalV7) add the channel mask and the tags to their
// base operation, the one named without V7:
// - They run the base operation first, through its exported symbol, so that an interposed
//   one is used: from the legacy side on the base of every record; to it into a temporary
//   vector of base records, or into none when halTracks is null.
// - Then, track by track, they convert the channel mask through
//   VeskUtils::audioChannelMaskFromHal or VeskUtils::audioChannelMaskToHal, and the tags:
//   from the legacy side through VeskUtils::splitAudioTags, VeskUtils::filterOutNonVendorTags
//   when vendorTagsOnly is set, and VeskUtils::audioTagsFromHal; to it through
//   VeskUtils::audioTagsToHal of the tags, or of what VeskUtils::filterOutNonVendorTags keeps
//   of them when vendorTagsOnly is set. To the legacy side each track appends one record,
//   its base the base operation's record for the track; with halTracks null nothing is
//   stored and every conversion still runs.
// - They return 0 or the status of the last failing step, the base operation's status
//   counting as the first: the channel masks and tags of every track outrank every failure
//   of the base pass. The common library's statuses come unchanged and unlogged.
// - A failing step leaves its field as the common library left it, over what the field
//   held before: from the legacy side the default channel-mask name and an empty tag list
//   (as the base operation leaves them), to it a channel_mask of 0 and 256 zero bytes of
//   tags. Every track still gives its record, and every record its track unless the base
//   operation left another count.
// - The base operation may leave another number of tracks or records than it was given
//   (only an interposed one can). Then a line naming the base operation and both counts is
//   logged, and the result is -EINVAL, outranking every other failure. From the legacy side
//   the channel masks and tags of the first min(tracks, records) tracks are converted and
//   nothing past either list is touched; to it every track still gives a record, with a
//   zero base where the base operation left none. To it with halTracks null there is no
//   vector for the base operation to fill, and no count to check.
// - They end the process where their base operation does.
class VELMORA_COREUTILS_EXPORT CoreUtils {
  public:
    CoreUtils() = delete;

    // Hands its three arguments unchanged to VeskUtils::deviceAddressToHal and returns that
    // call's status unchanged (0, -EINVAL or another value of the common library); logs
    // nothing. *halDeviceType and the 32 bytes at halDeviceAddress hold exactly what that call
    // wrote, also after a failure; a byte it did not write keeps the caller's value.
    [[nodiscard]] static status_t deviceAddressToHal(const DeviceAddress& deviceAddress, audio_devices_t* halDeviceType,
                                                     char* halDeviceAddress) noexcept;

    // Hands its arguments to VeskUtils::deviceAddressFromHal and returns that call's status
    // unchanged (0, -EINVAL or another value of the common library); logs nothing.
    // *deviceAddress holds exactly what that call left in it, also after a failure.
    // halDeviceAddress may lie in one of *deviceAddress's own texts (re-typing a device in
    // place): since the common library may clear *deviceAddress before it reads the text,
    // a copy of the text up to its NUL is then handed on instead, which reads the same.
    [[nodiscard]] static status_t deviceAddressFromHal(audio_devices_t halDeviceType, const char* halDeviceAddress,
                                                       DeviceAddress* deviceAddress) noexcept;

    // Replaces sinkMetadata->tracks with one track per record, in order: the source through
    // VeskUtils::audioSourceFromHal, the gain copied, the destination through
    // VeskUtils::deviceAddressFromHal only when destination_device is not 0 (otherwise the
    // address is not read), the default channel-mask name (the text that the policy
    // configuration enumeration's toString(AudioChannelMask) gives for the value 0) and no
    // tags. Nothing of the earlier tracks survives. Returns 0 or the status of the last
    // failing common-library call, track by track, source before destination, unchanged and
    // unlogged; it has no status of its own. A failing step still gives its track: a failing
    // source holds what the common library left in an empty text, a failing destination holds
    // no device. More than 2^32 - 1 records end the process, before the list changes, with
    // the IDL runtime's fatal abort "vesk_vec can't hold more than 2^32 elements.".
    [[nodiscard]] static status_t sinkMetadataFromHal(const std::vector<record_track_metadata>& halTracks,
                                                      SinkMetadata* sinkMetadata) noexcept;

    // The version-7 form of sinkMetadataFromHal (see above the class). The channel masks are
    // converted as input masks. A count mismatch logs "VESK %s left %zu tracks for %zu
    // records" with "sinkMetadataFromHal", the tracks it left and the records given.
    [[nodiscard]] static status_t sinkMetadataFromHalV7(const std::vector<record_track_metadata_v7>& halTracks,
                                                        bool vendorTagsOnly, SinkMetadata* sinkMetadata) noexcept;

    // Appends one record per track to *halTracks, in list order, after the records it already
    // holds (it is never cleared; its capacity is raised to the number of tracks first). Each
    // record starts as 44 zero bytes; the gain is copied, the source goes through
    // VeskUtils::audioSourceToHal, and the destination, only when it holds a device, through
    // VeskUtils::deviceAddressToHal. The channel mask and tags are not read. halTracks may be
    // null: every conversion still runs and the status is the same, so the call validates
    // sinkMetadata. Returns 0 or the status of the last failing common-library call, track by
    // track, source before destination, unchanged and unlogged; it has no status of its own.
    // A failing step still gives its record, its field holding what the common library wrote
    // there and 0 where it wrote nothing: for a failing destination, destination_device and
    // the 32 bytes of destination_address.
    [[nodiscard]] static status_t sinkMetadataToHal(const SinkMetadata& sinkMetadata,
                                                    std::vector<record_track_metadata>* halTracks) noexcept;

    // The version-7 form of sinkMetadataToHal (see above the class). A count mismatch logs
    // "VESK %s left %zu records for %zu tracks" with "sinkMetadataToHal", the records it left
    // and the tracks given.
    [[nodiscard]] static status_t sinkMetadataToHalV7(const SinkMetadata& sinkMetadata, bool vendorTagsOnly,
                                                      std::vector<record_track_metadata_v7>* halTracks) noexcept;

    // As sinkMetadataFromHal, into sourceMetadata->tracks, with the usage through
    // VeskUtils::audioUsageFromHal and the content type through
    // VeskUtils::audioContentTypeFromHal in place of the source and the destination, usage
    // before content type; a failing step's field holds what the common library left in an
    // empty text.
    [[nodiscard]] static status_t sourceMetadataFromHal(const std::vector<playback_track_metadata>& halTracks,
                                                        SourceMetadata* sourceMetadata) noexcept;

    // As sinkMetadataFromHalV7, with sourceMetadataFromHal as its base operation: the
    // channel masks are converted as output masks, and a count mismatch names
    // "sourceMetadataFromHal".
    [[nodiscard]] static status_t sourceMetadataFromHalV7(const std::vector<playback_track_metadata_v7>& halTracks,
                                                          bool vendorTagsOnly, SourceMetadata* sourceMetadata) noexcept;

    // As sinkMetadataToHal, from sourceMetadata, with records that start as 12 zero bytes and
    // the usage through VeskUtils::audioUsageToHal and the content type through
    // VeskUtils::audioContentTypeToHal in place of the source and the destination, usage
    // before content type; a failing step's field holds what the common library wrote there,
    // or 0.
    [[nodiscard]] static status_t sourceMetadataToHal(const SourceMetadata& sourceMetadata,
                                                      std::vector<playback_track_metadata>* halTracks) noexcept;

    // As sinkMetadataToHalV7, with sourceMetadataToHal as its base operation: a count
    // mismatch names "sourceMetadataToHal".
    [[nodiscard]] static status_t sourceMetadataToHalV7(const SourceMetadata& sourceMetadata, bool vendorTagsOnly,
                                                        std::vector<playback_track_metadata_v7>* halTracks) noexcept;

    // Replaces *flags with the names of the set bits of halFlags, once each, in ascending bit
    // order, never "AUDIO_INPUT_FLAG_NONE"; the mask 0 gives an empty list. A bit converts
    // only if this library's input table names it and the policy configuration enumeration
    // holds that name; any other set bit is left out and logs "Unknown audio input flag value
    // 0x%X" with the bit's value, in ascending bit order. Returns 0, or -EINVAL when a bit was
    // left out, and no other value; the list of accepted names is written in both cases.
    [[nodiscard]] static status_t audioInputFlagsFromHal(audio_input_flags_t halFlags,
                                                         vesk_vec<vesk_string>* flags) noexcept;

    // Sets *halFlags to the OR of the values of the accepted names in flags, in any order or
    // repeated; the mask starts at 0, so an empty list gives 0, and "AUDIO_INPUT_FLAG_NONE"
    // adds nothing. A name is accepted only if the policy configuration enumeration holds it
    // (asked about its whole text, NUL bytes included) and this library's input table has its
    // text up to the first NUL, byte for byte (so an output flag name is not, and
    // "AUDIO_INPUT_FLAG_FAST" followed by a NUL and anything is AUDIO_INPUT_FLAG_FAST); any
    // other name logs "Unknown audio input flag \"%s\"" with the name, which the line shows up
    // to its first NUL. Returns 0, or -EINVAL when a name was rejected, and no other value.
    [[nodiscard]] static status_t audioInputFlagsToHal(const vesk_vec<vesk_string>& flags,
                                                       audio_input_flags_t* halFlags) noexcept;

    // As audioInputFlagsFromHal, with this library's output table, never
    // "AUDIO_OUTPUT_FLAG_NONE", and the line "Unknown audio output flag value 0x%X".
    [[nodiscard]] static status_t audioOutputFlagsFromHal(audio_output_flags_t halFlags,
                                                          vesk_vec<vesk_string>* flags) noexcept;

    // As audioInputFlagsToHal, with this library's output table (so an input flag name is not
    // accepted), "AUDIO_OUTPUT_FLAG_NONE" adding nothing, and the line "Unknown audio output
    // flag \"%s\"".
    [[nodiscard]] static status_t audioOutputFlagsToHal(const vesk_vec<vesk_string>& flags,
                                                        audio_output_flags_t* halFlags) noexcept;

    // Replaces deviceId and both lists of *microphone and writes every other field but
    // deviceAddress from the record. deviceId is the text of device_id up to its first NUL; a
    // device_id whose 32 bytes hold no NUL gives all 32 bytes, an id that
    // microphoneInfoToHal rejects as too long, and nothing past the field is read.
    // channelMapping ends at the last non-zero entry. deviceAddress holds what
    // VeskUtils::deviceAddressFromHal left in it, and the result is that call's status,
    // unchanged and unlogged, except that a frequency_response_count above 256 converts the
    // first 256 points, logs "VESK audio_microphone_characteristic_t frequency_response_count
    // %u is above 256; converting the first 256 points" and gives -EINVAL. Every field is
    // converted whatever fails.
    [[nodiscard]] static status_t microphoneInfoFromHal(const audio_microphone_characteristic_t& halMicrophone,
                                                        MicrophoneInfo* microphone) noexcept;

    // Writes, in this order: all 32 bytes of device_id (at most 31 characters, then NULs),
    // device and address through VeskUtils::deviceAddressToHal (they hold what it wrote, also
    // when it fails), all 30 channel_mapping entries (0 past the list), the seven scalars bit
    // for bit, frequency_response_count and that many entries of both rows (later entries keep
    // the caller's values), position, orientation. It never writes id. A value too long for
    // its field is cut to fit, logged with its whole length, and gives -EINVAL:
    //   "VESK MicrophoneInfo device ID is too long: %zu"                  (32 bytes or more)
    //   "VESK MicrophoneInfo has too many channelMapping elements: %zu"  (more than 30)
    //   "VESK MicrophoneInfo has too many frequency responses: %u"       (more than 256)
    // A shorter deviceId holding a NUL is copied up to it and rejected the same way, since the
    // field cannot carry what follows: "VESK MicrophoneInfo device ID holds a NUL at %zu of %zu".
    // Returns 0 or the status of the last failing step in that order: -EINVAL for a rejected
    // value, or the device conversion's status, unchanged and unlogged.
    [[nodiscard]] static status_t microphoneInfoToHal(const MicrophoneInfo& microphone,
                                                      audio_microphone_characteristic_t* halMicrophone) noexcept;
};

}  // namespace velmora::hardware::audio::V7_0::implementation

#endif  // C++17
#endif  // VELMORA_COREUTILS_CORE_UTILS_H
