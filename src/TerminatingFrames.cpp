// Compiled with exception support, unlike the rest of the library, for the tables of these
// noexcept frames; nothing here throws or catches (Conversions.h says why).
#include "Conversions.h"

namespace velmora::hardware::audio::V7_0::implementation {

status_t CoreUtils::deviceAddressToHal(const DeviceAddress& deviceAddress, audio_devices_t* halDeviceType,
                                       char* halDeviceAddress) noexcept {
    return conversions::deviceAddressToHal(deviceAddress, halDeviceType, halDeviceAddress);
}

status_t CoreUtils::deviceAddressFromHal(audio_devices_t halDeviceType, const char* halDeviceAddress,
                                         DeviceAddress* deviceAddress) noexcept {
    return conversions::deviceAddressFromHal(halDeviceType, halDeviceAddress, deviceAddress);
}

status_t CoreUtils::sinkMetadataFromHal(const std::vector<record_track_metadata>& halTracks,
                                        SinkMetadata* sinkMetadata) noexcept {
    return conversions::sinkMetadataFromHal(halTracks, sinkMetadata);
}

status_t CoreUtils::sinkMetadataFromHalV7(const std::vector<record_track_metadata_v7>& halTracks, bool vendorTagsOnly,
                                          SinkMetadata* sinkMetadata) noexcept {
    return conversions::sinkMetadataFromHalV7(halTracks, vendorTagsOnly, sinkMetadata);
}

status_t CoreUtils::sinkMetadataToHal(const SinkMetadata& sinkMetadata,
                                      std::vector<record_track_metadata>* halTracks) noexcept {
    return conversions::sinkMetadataToHal(sinkMetadata, halTracks);
}

status_t CoreUtils::sinkMetadataToHalV7(const SinkMetadata& sinkMetadata, bool vendorTagsOnly,
                                        std::vector<record_track_metadata_v7>* halTracks) noexcept {
    return conversions::sinkMetadataToHalV7(sinkMetadata, vendorTagsOnly, halTracks);
}

status_t CoreUtils::sourceMetadataFromHal(const std::vector<playback_track_metadata>& halTracks,
                                          SourceMetadata* sourceMetadata) noexcept {
    return conversions::sourceMetadataFromHal(halTracks, sourceMetadata);
}

status_t CoreUtils::sourceMetadataFromHalV7(const std::vector<playback_track_metadata_v7>& halTracks,
                                            bool vendorTagsOnly, SourceMetadata* sourceMetadata) noexcept {
    return conversions::sourceMetadataFromHalV7(halTracks, vendorTagsOnly, sourceMetadata);
}

status_t CoreUtils::sourceMetadataToHal(const SourceMetadata& sourceMetadata,
                                        std::vector<playback_track_metadata>* halTracks) noexcept {
    return conversions::sourceMetadataToHal(sourceMetadata, halTracks);
}

status_t CoreUtils::sourceMetadataToHalV7(const SourceMetadata& sourceMetadata, bool vendorTagsOnly,
                                          std::vector<playback_track_metadata_v7>* halTracks) noexcept {
    return conversions::sourceMetadataToHalV7(sourceMetadata, vendorTagsOnly, halTracks);
}

status_t CoreUtils::audioInputFlagsFromHal(audio_input_flags_t halFlags, vesk_vec<vesk_string>* flags) noexcept {
    return conversions::audioInputFlagsFromHal(halFlags, flags);
}

status_t CoreUtils::audioInputFlagsToHal(const vesk_vec<vesk_string>& flags, audio_input_flags_t* halFlags) noexcept {
    return conversions::audioInputFlagsToHal(flags, halFlags);
}

status_t CoreUtils::audioOutputFlagsFromHal(audio_output_flags_t halFlags, vesk_vec<vesk_string>* flags) noexcept {
    return conversions::audioOutputFlagsFromHal(halFlags, flags);
}

status_t CoreUtils::audioOutputFlagsToHal(const vesk_vec<vesk_string>& flags, audio_output_flags_t* halFlags) noexcept {
    return conversions::audioOutputFlagsToHal(flags, halFlags);
}

status_t CoreUtils::microphoneInfoFromHal(const audio_microphone_characteristic_t& halMicrophone,
                                          MicrophoneInfo* microphone) noexcept {
    return conversions::microphoneInfoFromHal(halMicrophone, microphone);
}

status_t CoreUtils::microphoneInfoToHal(const MicrophoneInfo& microphone,
                                        audio_microphone_characteristic_t* halMicrophone) noexcept {
    return conversions::microphoneInfoToHal(microphone, halMicrophone);
}

}  // namespace velmora::hardware::audio::V7_0::implementation
