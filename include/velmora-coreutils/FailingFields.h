// Which fields a conversion of CoreUtils failed on, for a service that must say more than
// the status the conversion returned.
//
// Each member of FailingFields takes the inputs of the CoreUtils operation of its name and
// runs that operation's steps again, with the same common-library calls on the same values,
// into outputs of its own. It replaces *fields with one FailingField per failing step, in
// the order of the steps, and returns the status the operation returns for those inputs:
// the status of the last field, or 0 when *fields is empty. A version-7 member gets its
// base status from the same exported base operation (CoreUtils::sinkMetadataToHal, ...)
// that the version-7 operation calls, so an interposed one counts here too; the base
// fields are then named by the base operation's steps, and when these do not end with that
// status, the whole list is named last with it.
//
// Paths name the field in the input, as the interface and legacy records name their members:
//   "tracks[3].source", "tracks[3].destination.deviceType", "tracks[0].tags[1]"  (...ToHal)
//   "[2].usage", "[2].base.destination_address", "[0].channel_mask", "[0].tags[1]" (...FromHal)
//   "bit 11" (a flag mask), "[1]" (a list of flag names), "channelMapping[30]" (the first
//   entry past what the record holds), "deviceAddress.address.id", "halDeviceType"
// A tag is named by its index among the track's tags, also when vendorTagsOnly converts only
// some of them. Where the operation converts a whole list in one call (the tags), each tag is
// tried alone by a call of its own; when none fails alone, or the last that does has another
// status than the list, the list itself is named ("tracks[1].tags"). The path "tracks" or ""
// names the whole list of tracks or records: a base operation that left another count
// (value: the count it left), or base fields the base steps do not explain.
//
// The value is the failing value as text: an interface text as it is (NUL bytes included); a
// legacy text up to its NUL, or all of its bytes when it holds none; a list of tags joined by
// ';'; a source, usage, content type or count in decimal; a channel mask, device type or
// flag bit as 0x and upper-case hexadecimal; a MAC address as XX:XX:XX:XX:XX:XX.
//
// The members log nothing: the log lines that the operation writes are not written again.
// They keep no state, and may be called from any number of threads at once as the
// operations may. Every pointer must be valid and *fields may not be an input. Like the
// operations they are noexcept: running out of memory ends the process (std::terminate).
// Each takes time and memory linear in the size of its input.
#ifndef VELMORA_COREUTILS_FAILING_FIELDS_H
#define VELMORA_COREUTILS_FAILING_FIELDS_H

#include "CoreUtils.h"

namespace velmora::hardware::audio::V7_0::implementation {

struct FailingField {
    vesk_string path;
    vesk_string value;
    status_t status = 0;
    uint32_t reserved = 0;
};
static_assert(sizeof(FailingField) == 40, "FailingField layout");
static_assert(alignof(FailingField) == 8, "FailingField layout");
static_assert(offsetof(FailingField, path) == 0, "FailingField layout");
static_assert(offsetof(FailingField, value) == 16, "FailingField layout");
static_assert(offsetof(FailingField, status) == 32, "FailingField layout");
static_assert(offsetof(FailingField, reserved) == 36, "FailingField layout");

// Each member as described above the struct, for the CoreUtils operation of the same name.
class VELMORA_COREUTILS_EXPORT FailingFields {
  public:
    FailingFields() = delete;

    [[nodiscard]] static status_t deviceAddressToHal(const DeviceAddress& deviceAddress,
                                                     vesk_vec<FailingField>* fields) noexcept;
    [[nodiscard]] static status_t deviceAddressFromHal(audio_devices_t halDeviceType, const char* halDeviceAddress,
                                                       vesk_vec<FailingField>* fields) noexcept;

    [[nodiscard]] static status_t sinkMetadataFromHal(const std::vector<record_track_metadata>& halTracks,
                                                      vesk_vec<FailingField>* fields) noexcept;
    [[nodiscard]] static status_t sinkMetadataFromHalV7(const std::vector<record_track_metadata_v7>& halTracks,
                                                        bool vendorTagsOnly, vesk_vec<FailingField>* fields) noexcept;
    [[nodiscard]] static status_t sinkMetadataToHal(const SinkMetadata& sinkMetadata,
                                                    vesk_vec<FailingField>* fields) noexcept;
    [[nodiscard]] static status_t sinkMetadataToHalV7(const SinkMetadata& sinkMetadata, bool vendorTagsOnly,
                                                      vesk_vec<FailingField>* fields) noexcept;
    [[nodiscard]] static status_t sourceMetadataFromHal(const std::vector<playback_track_metadata>& halTracks,
                                                        vesk_vec<FailingField>* fields) noexcept;
    [[nodiscard]] static status_t sourceMetadataFromHalV7(const std::vector<playback_track_metadata_v7>& halTracks,
                                                          bool vendorTagsOnly, vesk_vec<FailingField>* fields) noexcept;
    [[nodiscard]] static status_t sourceMetadataToHal(const SourceMetadata& sourceMetadata,
                                                      vesk_vec<FailingField>* fields) noexcept;
    [[nodiscard]] static status_t sourceMetadataToHalV7(const SourceMetadata& sourceMetadata, bool vendorTagsOnly,
                                                        vesk_vec<FailingField>* fields) noexcept;

    [[nodiscard]] static status_t audioInputFlagsFromHal(audio_input_flags_t halFlags,
                                                         vesk_vec<FailingField>* fields) noexcept;
    [[nodiscard]] static status_t audioInputFlagsToHal(const vesk_vec<vesk_string>& flags,
                                                       vesk_vec<FailingField>* fields) noexcept;
    [[nodiscard]] static status_t audioOutputFlagsFromHal(audio_output_flags_t halFlags,
                                                          vesk_vec<FailingField>* fields) noexcept;
    [[nodiscard]] static status_t audioOutputFlagsToHal(const vesk_vec<vesk_string>& flags,
                                                        vesk_vec<FailingField>* fields) noexcept;

    [[nodiscard]] static status_t microphoneInfoFromHal(const audio_microphone_characteristic_t& halMicrophone,
                                                        vesk_vec<FailingField>* fields) noexcept;
    [[nodiscard]] static status_t microphoneInfoToHal(const MicrophoneInfo& microphone,
                                                      vesk_vec<FailingField>* fields) noexcept;
};

}  // namespace velmora::hardware::audio::V7_0::implementation

#endif  // VELMORA_COREUTILS_FAILING_FIELDS_H
