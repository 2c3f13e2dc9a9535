// Compiled with exception support, as TerminatingFrames.cpp is, for the tables of these
// noexcept frames; nothing here throws or catches (Conversions.h says why).
#include "Failing.h"

namespace velmora::hardware::audio::V7_0::implementation {

status_t FailingFields::deviceAddressToHal(const DeviceAddress& deviceAddress,
                                           vesk_vec<FailingField>* fields) noexcept {
    return failing::deviceAddressToHal(deviceAddress, fields);
}

status_t FailingFields::deviceAddressFromHal(audio_devices_t halDeviceType, const char* halDeviceAddress,
                                             vesk_vec<FailingField>* fields) noexcept {
    return failing::deviceAddressFromHal(halDeviceType, halDeviceAddress, fields);
}

status_t FailingFields::sinkMetadataFromHal(const std::vector<record_track_metadata>& halTracks,
                                            vesk_vec<FailingField>* fields) noexcept {
    return failing::sinkMetadataFromHal(halTracks, fields);
}

status_t FailingFields::sinkMetadataFromHalV7(const std::vector<record_track_metadata_v7>& halTracks,
                                              bool vendorTagsOnly, vesk_vec<FailingField>* fields) noexcept {
    return failing::sinkMetadataFromHalV7(halTracks, vendorTagsOnly, fields);
}

status_t FailingFields::sinkMetadataToHal(const SinkMetadata& sinkMetadata, vesk_vec<FailingField>* fields) noexcept {
    return failing::sinkMetadataToHal(sinkMetadata, fields);
}

status_t FailingFields::sinkMetadataToHalV7(const SinkMetadata& sinkMetadata, bool vendorTagsOnly,
                                            vesk_vec<FailingField>* fields) noexcept {
    return failing::sinkMetadataToHalV7(sinkMetadata, vendorTagsOnly, fields);
}

status_t FailingFields::sourceMetadataFromHal(const std::vector<playback_track_metadata>& halTracks,
                                              vesk_vec<FailingField>* fields) noexcept {
    return failing::sourceMetadataFromHal(halTracks, fields);
}

status_t FailingFields::sourceMetadataFromHalV7(const std::vector<playback_track_metadata_v7>& halTracks,
                                                bool vendorTagsOnly, vesk_vec<FailingField>* fields) noexcept {
    return failing::sourceMetadataFromHalV7(halTracks, vendorTagsOnly, fields);
}

status_t FailingFields::sourceMetadataToHal(const SourceMetadata& sourceMetadata,
                                            vesk_vec<FailingField>* fields) noexcept {
    return failing::sourceMetadataToHal(sourceMetadata, fields);
}

status_t FailingFields::sourceMetadataToHalV7(const SourceMetadata& sourceMetadata, bool vendorTagsOnly,
                                              vesk_vec<FailingField>* fields) noexcept {
    return failing::sourceMetadataToHalV7(sourceMetadata, vendorTagsOnly, fields);
}

status_t FailingFields::audioInputFlagsFromHal(audio_input_flags_t halFlags, vesk_vec<FailingField>* fields) noexcept {
    return failing::audioInputFlagsFromHal(halFlags, fields);
}

status_t FailingFields::audioInputFlagsToHal(const vesk_vec<vesk_string>& flags,
                                             vesk_vec<FailingField>* fields) noexcept {
    return failing::audioInputFlagsToHal(flags, fields);
}

status_t FailingFields::audioOutputFlagsFromHal(audio_output_flags_t halFlags,
                                                vesk_vec<FailingField>* fields) noexcept {
    return failing::audioOutputFlagsFromHal(halFlags, fields);
}

status_t FailingFields::audioOutputFlagsToHal(const vesk_vec<vesk_string>& flags,
                                              vesk_vec<FailingField>* fields) noexcept {
    return failing::audioOutputFlagsToHal(flags, fields);
}

status_t FailingFields::microphoneInfoFromHal(const audio_microphone_characteristic_t& halMicrophone,
                                              vesk_vec<FailingField>* fields) noexcept {
    return failing::microphoneInfoFromHal(halMicrophone, fields);
}

status_t FailingFields::microphoneInfoToHal(const MicrophoneInfo& microphone, vesk_vec<FailingField>* fields) noexcept {
    return failing::microphoneInfoToHal(microphone, fields);
}

}  // namespace velmora::hardware::audio::V7_0::implementation
