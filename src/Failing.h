// The bodies of FailingFields's members, each declared as its member less noexcept, beside
// the steps of their family; the members (FailingFields.cpp) only call them, for the reason
// Conversions.h gives for the operations.
#ifndef VELMORA_COREUTILS_SRC_FAILING_H
#define VELMORA_COREUTILS_SRC_FAILING_H

#include "Conversions.h"
#include "FailingFields.h"

namespace velmora::hardware::audio::V7_0::implementation::failing {

#define COREUTILS_FAILING_FIELDS_OF(member) conversions::Signature<decltype(FailingFields::member)>::MayThrow member

COREUTILS_FAILING_FIELDS_OF(deviceAddressToHal);
COREUTILS_FAILING_FIELDS_OF(deviceAddressFromHal);
COREUTILS_FAILING_FIELDS_OF(sinkMetadataFromHal);
COREUTILS_FAILING_FIELDS_OF(sinkMetadataFromHalV7);
COREUTILS_FAILING_FIELDS_OF(sinkMetadataToHal);
COREUTILS_FAILING_FIELDS_OF(sinkMetadataToHalV7);
COREUTILS_FAILING_FIELDS_OF(sourceMetadataFromHal);
COREUTILS_FAILING_FIELDS_OF(sourceMetadataFromHalV7);
COREUTILS_FAILING_FIELDS_OF(sourceMetadataToHal);
COREUTILS_FAILING_FIELDS_OF(sourceMetadataToHalV7);
COREUTILS_FAILING_FIELDS_OF(audioInputFlagsFromHal);
COREUTILS_FAILING_FIELDS_OF(audioInputFlagsToHal);
COREUTILS_FAILING_FIELDS_OF(audioOutputFlagsFromHal);
COREUTILS_FAILING_FIELDS_OF(audioOutputFlagsToHal);
COREUTILS_FAILING_FIELDS_OF(microphoneInfoFromHal);
COREUTILS_FAILING_FIELDS_OF(microphoneInfoToHal);

#undef COREUTILS_FAILING_FIELDS_OF

}  // namespace velmora::hardware::audio::V7_0::implementation::failing

#endif  // VELMORA_COREUTILS_SRC_FAILING_H
