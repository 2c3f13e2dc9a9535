// The sixteen operations written again, plainly, step after step as the library promises
// them, so that a test or a fuzz target can hold the product against them on any input
// and any answers of the platform. Nothing here is shared with the product but the public
// types and the platform's interfaces; where the product deliberately goes beyond the
// plain steps, the step here says so ("mend").
#ifndef COREUTILS_TESTS_MODEL_H
#define COREUTILS_TESTS_MODEL_H

#include <cstddef>
#include <optional>
#include <vector>

#include "CoreUtils.h"

namespace coreutils::model {

using velmora::hardware::vesk_string;
using velmora::hardware::vesk_vec;
using velmora::hardware::audio::V7_0::MicrophoneInfo;
using velmora::hardware::audio::V7_0::implementation::DeviceAddress;
using velmora::hardware::audio::V7_0::implementation::SinkMetadata;
using velmora::hardware::audio::V7_0::implementation::SourceMetadata;

status_t deviceAddressToHal(const DeviceAddress& deviceAddress, audio_devices_t* halDeviceType, char* halDeviceAddress);
status_t deviceAddressFromHal(audio_devices_t halDeviceType, const char* halDeviceAddress,
                              DeviceAddress* deviceAddress);

// Set, the base track operations leave this many records when a version-7 operation calls
// them, as a base operation that a program interposes may (the product's version-7
// operations call theirs through its exported symbol); unset, one per input record.
void leaveFromBaseOperations(std::optional<size_t> records);

status_t sinkMetadataFromHal(const std::vector<record_track_metadata>& halTracks, SinkMetadata* sinkMetadata);
status_t sinkMetadataFromHalV7(const std::vector<record_track_metadata_v7>& halTracks, bool vendorTagsOnly,
                               SinkMetadata* sinkMetadata);
status_t sinkMetadataToHal(const SinkMetadata& sinkMetadata, std::vector<record_track_metadata>* halTracks);
status_t sinkMetadataToHalV7(const SinkMetadata& sinkMetadata, bool vendorTagsOnly,
                             std::vector<record_track_metadata_v7>* halTracks);

status_t sourceMetadataFromHal(const std::vector<playback_track_metadata>& halTracks, SourceMetadata* sourceMetadata);
status_t sourceMetadataFromHalV7(const std::vector<playback_track_metadata_v7>& halTracks, bool vendorTagsOnly,
                                 SourceMetadata* sourceMetadata);
status_t sourceMetadataToHal(const SourceMetadata& sourceMetadata, std::vector<playback_track_metadata>* halTracks);
status_t sourceMetadataToHalV7(const SourceMetadata& sourceMetadata, bool vendorTagsOnly,
                               std::vector<playback_track_metadata_v7>* halTracks);

status_t audioInputFlagsFromHal(audio_input_flags_t halFlags, vesk_vec<vesk_string>* flags);
status_t audioInputFlagsToHal(const vesk_vec<vesk_string>& flags, audio_input_flags_t* halFlags);
status_t audioOutputFlagsFromHal(audio_output_flags_t halFlags, vesk_vec<vesk_string>* flags);
status_t audioOutputFlagsToHal(const vesk_vec<vesk_string>& flags, audio_output_flags_t* halFlags);

status_t microphoneInfoFromHal(const audio_microphone_characteristic_t& halMicrophone, MicrophoneInfo* microphone);
status_t microphoneInfoToHal(const MicrophoneInfo& microphone, audio_microphone_characteristic_t* halMicrophone);

}  // namespace coreutils::model

#endif  // COREUTILS_TESTS_MODEL_H
