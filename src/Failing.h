// The bodies of FailingFields's members, one for each, with its parameters, beside the
// steps of their operation; the members (FailingFields.cpp) only call them, as Operations.h
// says of CoreUtils's.
#ifndef VELMORA_COREUTILS_SRC_FAILING_H
#define VELMORA_COREUTILS_SRC_FAILING_H

#include <vector>

#include "FailingFields.h"

namespace velmora::hardware::audio::V7_0::implementation::failing {

status_t deviceAddressToHal(const DeviceAddress& deviceAddress, vesk_vec<FailingField>* fields);
status_t deviceAddressFromHal(audio_devices_t halDeviceType, const char* halDeviceAddress,
                              vesk_vec<FailingField>* fields);
status_t sinkMetadataFromHal(const std::vector<record_track_metadata>& halTracks, vesk_vec<FailingField>* fields);
status_t sinkMetadataFromHalV7(const std::vector<record_track_metadata_v7>& halTracks, bool vendorTagsOnly,
                               vesk_vec<FailingField>* fields);
status_t sinkMetadataToHal(const SinkMetadata& sinkMetadata, vesk_vec<FailingField>* fields);
status_t sinkMetadataToHalV7(const SinkMetadata& sinkMetadata, bool vendorTagsOnly, vesk_vec<FailingField>* fields);
status_t sourceMetadataFromHal(const std::vector<playback_track_metadata>& halTracks, vesk_vec<FailingField>* fields);
status_t sourceMetadataFromHalV7(const std::vector<playback_track_metadata_v7>& halTracks, bool vendorTagsOnly,
                                 vesk_vec<FailingField>* fields);
status_t sourceMetadataToHal(const SourceMetadata& sourceMetadata, vesk_vec<FailingField>* fields);
status_t sourceMetadataToHalV7(const SourceMetadata& sourceMetadata, bool vendorTagsOnly,
                               vesk_vec<FailingField>* fields);
status_t audioInputFlagsFromHal(audio_input_flags_t halFlags, vesk_vec<FailingField>* fields);
status_t audioInputFlagsToHal(const vesk_vec<vesk_string>& flags, vesk_vec<FailingField>* fields);
status_t audioOutputFlagsFromHal(audio_output_flags_t halFlags, vesk_vec<FailingField>* fields);
status_t audioOutputFlagsToHal(const vesk_vec<vesk_string>& flags, vesk_vec<FailingField>* fields);
status_t microphoneInfoFromHal(const audio_microphone_characteristic_t& halMicrophone, vesk_vec<FailingField>* fields);
status_t microphoneInfoToHal(const MicrophoneInfo& microphone, vesk_vec<FailingField>* fields);

}  // namespace velmora::hardware::audio::V7_0::implementation::failing

#endif  // VELMORA_COREUTILS_SRC_FAILING_H
