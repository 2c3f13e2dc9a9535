// Compiled with exception support, unlike the rest of the library, for the tables of these
// noexcept frames; nothing here throws or catches (Conversions.h says why). Each frame hands
// its parameters to its conversion.
#include "Conversions.h"

namespace velmora::hardware::audio::V7_0::implementation {

#define COREUTILS_PARAMETER(operation, index) conversions::Signature<decltype(CoreUtils::operation)>::Parameter<index>

// The frames take their parameters' types from the declarations and restate their names.
#define COREUTILS_FRAME_OF_TWO(operation, first, second)                               \
    status_t CoreUtils::operation(COREUTILS_PARAMETER(operation, 0) first,             \
                                  COREUTILS_PARAMETER(operation, 1) second) noexcept { \
        return conversions::operation(first, second);                                  \
    }

#define COREUTILS_FRAME_OF_THREE(operation, first, second, third)                                                    \
    status_t CoreUtils::operation(COREUTILS_PARAMETER(operation, 0) first, COREUTILS_PARAMETER(operation, 1) second, \
                                  COREUTILS_PARAMETER(operation, 2) third) noexcept {                                \
        return conversions::operation(first, second, third);                                                         \
    }

COREUTILS_FRAME_OF_THREE(deviceAddressToHal, deviceAddress, halDeviceType, halDeviceAddress)
COREUTILS_FRAME_OF_THREE(deviceAddressFromHal, halDeviceType, halDeviceAddress, deviceAddress)
COREUTILS_FRAME_OF_TWO(sinkMetadataFromHal, halTracks, sinkMetadata)
COREUTILS_FRAME_OF_THREE(sinkMetadataFromHalV7, halTracks, vendorTagsOnly, sinkMetadata)
COREUTILS_FRAME_OF_TWO(sinkMetadataToHal, sinkMetadata, halTracks)
COREUTILS_FRAME_OF_THREE(sinkMetadataToHalV7, sinkMetadata, vendorTagsOnly, halTracks)
COREUTILS_FRAME_OF_TWO(sourceMetadataFromHal, halTracks, sourceMetadata)
COREUTILS_FRAME_OF_THREE(sourceMetadataFromHalV7, halTracks, vendorTagsOnly, sourceMetadata)
COREUTILS_FRAME_OF_TWO(sourceMetadataToHal, sourceMetadata, halTracks)
COREUTILS_FRAME_OF_THREE(sourceMetadataToHalV7, sourceMetadata, vendorTagsOnly, halTracks)
COREUTILS_FRAME_OF_TWO(audioInputFlagsFromHal, halFlags, flags)
COREUTILS_FRAME_OF_TWO(audioInputFlagsToHal, flags, halFlags)
COREUTILS_FRAME_OF_TWO(audioOutputFlagsFromHal, halFlags, flags)
COREUTILS_FRAME_OF_TWO(audioOutputFlagsToHal, flags, halFlags)
COREUTILS_FRAME_OF_TWO(microphoneInfoFromHal, halMicrophone, microphone)
COREUTILS_FRAME_OF_TWO(microphoneInfoToHal, microphone, halMicrophone)

}  // namespace velmora::hardware::audio::V7_0::implementation
