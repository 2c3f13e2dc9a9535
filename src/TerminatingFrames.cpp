// Compiled with exception support, unlike the rest of the library, for the tables of these
// noexcept frames; nothing here throws or catches (Conversions.h says why). Each frame hands
// its parameters to its conversion.
#include "Conversions.h"

namespace velmora::hardware::audio::V7_0::implementation {

// The frames take their parameters' types from the declarations and restate their names.
#define OPERATION_OF_TWO(...) COREUTILS_FRAME_OF_TWO(CoreUtils, conversions, __VA_ARGS__)
#define OPERATION_OF_THREE(...) COREUTILS_FRAME_OF_THREE(CoreUtils, conversions, __VA_ARGS__)

OPERATION_OF_THREE(deviceAddressToHal, deviceAddress, halDeviceType, halDeviceAddress)
OPERATION_OF_THREE(deviceAddressFromHal, halDeviceType, halDeviceAddress, deviceAddress)
OPERATION_OF_TWO(sinkMetadataFromHal, halTracks, sinkMetadata)
OPERATION_OF_THREE(sinkMetadataFromHalV7, halTracks, vendorTagsOnly, sinkMetadata)
OPERATION_OF_TWO(sinkMetadataToHal, sinkMetadata, halTracks)
OPERATION_OF_THREE(sinkMetadataToHalV7, sinkMetadata, vendorTagsOnly, halTracks)
OPERATION_OF_TWO(sourceMetadataFromHal, halTracks, sourceMetadata)
OPERATION_OF_THREE(sourceMetadataFromHalV7, halTracks, vendorTagsOnly, sourceMetadata)
OPERATION_OF_TWO(sourceMetadataToHal, sourceMetadata, halTracks)
OPERATION_OF_THREE(sourceMetadataToHalV7, sourceMetadata, vendorTagsOnly, halTracks)
OPERATION_OF_TWO(audioInputFlagsFromHal, halFlags, flags)
OPERATION_OF_TWO(audioInputFlagsToHal, flags, halFlags)
OPERATION_OF_TWO(audioOutputFlagsFromHal, halFlags, flags)
OPERATION_OF_TWO(audioOutputFlagsToHal, flags, halFlags)
OPERATION_OF_TWO(microphoneInfoFromHal, halMicrophone, microphone)
OPERATION_OF_TWO(microphoneInfoToHal, microphone, halMicrophone)

}  // namespace velmora::hardware::audio::V7_0::implementation
