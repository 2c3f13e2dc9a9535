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
using velmora::hardware::audio::V7_0::implementation::CoreUtils;
using velmora::hardware::audio::V7_0::implementation::DeviceAddress;
using velmora::hardware::audio::V7_0::implementation::SinkMetadata;
using velmora::hardware::audio::V7_0::implementation::SourceMetadata;

// Each operation is declared by the type of the library's own, so that the two cannot
// drift apart: a definition below that differs from it does not compile or does not link.

decltype(CoreUtils::deviceAddressToHal) deviceAddressToHal;
decltype(CoreUtils::deviceAddressFromHal) deviceAddressFromHal;

// Set, the base track operations leave this many records when a version-7 operation calls
// them, as a base operation that a program interposes may (the product's version-7
// operations call theirs through its exported symbol); unset, one per input record.
void leaveFromBaseOperations(std::optional<size_t> records);

decltype(CoreUtils::sinkMetadataFromHal) sinkMetadataFromHal;
decltype(CoreUtils::sinkMetadataFromHalV7) sinkMetadataFromHalV7;
decltype(CoreUtils::sinkMetadataToHal) sinkMetadataToHal;
decltype(CoreUtils::sinkMetadataToHalV7) sinkMetadataToHalV7;

decltype(CoreUtils::sourceMetadataFromHal) sourceMetadataFromHal;
decltype(CoreUtils::sourceMetadataFromHalV7) sourceMetadataFromHalV7;
decltype(CoreUtils::sourceMetadataToHal) sourceMetadataToHal;
decltype(CoreUtils::sourceMetadataToHalV7) sourceMetadataToHalV7;

decltype(CoreUtils::audioInputFlagsFromHal) audioInputFlagsFromHal;
decltype(CoreUtils::audioInputFlagsToHal) audioInputFlagsToHal;
decltype(CoreUtils::audioOutputFlagsFromHal) audioOutputFlagsFromHal;
decltype(CoreUtils::audioOutputFlagsToHal) audioOutputFlagsToHal;

decltype(CoreUtils::microphoneInfoFromHal) microphoneInfoFromHal;
decltype(CoreUtils::microphoneInfoToHal) microphoneInfoToHal;

}  // namespace coreutils::model

#endif  // COREUTILS_TESTS_MODEL_H
