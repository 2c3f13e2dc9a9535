// Compiled with exception support, as TerminatingFrames.cpp is, for the tables of these
// noexcept frames; nothing here throws or catches (Conversions.h says why).
#include "Failing.h"

namespace velmora::hardware::audio::V7_0::implementation {

// The frames take their parameters' types from the declarations and restate their names.
#define MEMBER_OF_TWO(...) COREUTILS_FRAME_OF_TWO(FailingFields, failing, __VA_ARGS__)
#define MEMBER_OF_THREE(...) COREUTILS_FRAME_OF_THREE(FailingFields, failing, __VA_ARGS__)

MEMBER_OF_TWO(deviceAddressToHal, deviceAddress, fields)
MEMBER_OF_THREE(deviceAddressFromHal, halDeviceType, halDeviceAddress, fields)
MEMBER_OF_TWO(sinkMetadataFromHal, halTracks, fields)
MEMBER_OF_THREE(sinkMetadataFromHalV7, halTracks, vendorTagsOnly, fields)
MEMBER_OF_TWO(sinkMetadataToHal, sinkMetadata, fields)
MEMBER_OF_THREE(sinkMetadataToHalV7, sinkMetadata, vendorTagsOnly, fields)
MEMBER_OF_TWO(sourceMetadataFromHal, halTracks, fields)
MEMBER_OF_THREE(sourceMetadataFromHalV7, halTracks, vendorTagsOnly, fields)
MEMBER_OF_TWO(sourceMetadataToHal, sourceMetadata, fields)
MEMBER_OF_THREE(sourceMetadataToHalV7, sourceMetadata, vendorTagsOnly, fields)
MEMBER_OF_TWO(audioInputFlagsFromHal, halFlags, fields)
MEMBER_OF_TWO(audioInputFlagsToHal, flags, fields)
MEMBER_OF_TWO(audioOutputFlagsFromHal, halFlags, fields)
MEMBER_OF_TWO(audioOutputFlagsToHal, flags, fields)
MEMBER_OF_TWO(microphoneInfoFromHal, halMicrophone, fields)
MEMBER_OF_TWO(microphoneInfoToHal, microphone, fields)

}  // namespace velmora::hardware::audio::V7_0::implementation
