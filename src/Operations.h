// The bodies of CoreUtils's operations, one for each, with its parameters. CoreUtils's own
// members (Operations.cpp) only call them.
//
// The library is built without exception support but with unwind tables, so that debuggers
// and backtrace() walk through its frames. An exception thrown below a body (std::bad_alloc
// from an allocation, a log sink that throws) would then pass through its frames, their
// cleanups never run, to a caller that catches it. The members are compiled with exception
// support alone, for their noexcept exception tables: those end the process
// (std::terminate) at the member's frame, before anything is unwound. So the bodies are not
// noexcept: a call the compiler knew could not throw would need no table.
#ifndef VELMORA_COREUTILS_SRC_OPERATIONS_H
#define VELMORA_COREUTILS_SRC_OPERATIONS_H

#include <vector>

#include "CoreUtils.h"

namespace velmora::hardware::audio::V7_0::implementation::bodies {

status_t deviceAddressToHal(const DeviceAddress& deviceAddress, audio_devices_t* halDeviceType, char* halDeviceAddress);
status_t deviceAddressFromHal(audio_devices_t halDeviceType, const char* halDeviceAddress,
                              DeviceAddress* deviceAddress);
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

}  // namespace velmora::hardware::audio::V7_0::implementation::bodies

#endif  // VELMORA_COREUTILS_SRC_OPERATIONS_H
