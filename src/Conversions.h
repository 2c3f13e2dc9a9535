// The conversions that CoreUtils's operations run, one for each, with its parameters. The
// operations themselves (TerminatingFrames.cpp) only call them.
//
// The library is built without exception support but with unwind tables, so that debuggers
// and backtrace() walk through its frames. An exception thrown below a conversion
// (std::bad_alloc from an allocation, a log sink that throws) would then pass through its
// frames, their cleanups never run, to a caller that catches it. The operations are compiled
// with exception support alone, for their noexcept exception tables: those end the process
// (std::terminate) at the operation's frame, before anything is unwound. Code with exception
// support between the throw and that frame would unwind the stack first, so a core dump would
// no longer show where the exception came from; and a conversion the compiler knew could not
// throw would need no table. So the conversions are declared as their operations, less
// noexcept, and live in other sources.
#ifndef VELMORA_COREUTILS_SRC_CONVERSIONS_H
#define VELMORA_COREUTILS_SRC_CONVERSIONS_H

#include <cstddef>
#include <tuple>

#include "CoreUtils.h"

namespace velmora::hardware::audio::V7_0::implementation::conversions {

// What the frames and the conversions take from an operation's declaration.
template <typename Operation>
struct Signature;
template <typename Result, typename... Parameters>
struct Signature<Result(Parameters...) noexcept> {
    using MayThrow = Result(Parameters...);
    template <size_t index>
    using Parameter = std::tuple_element_t<index, std::tuple<Parameters...>>;
};

// The terminating frame of member `operation` of `Class`, which hands its parameters to
// `conversion`: the parameters' types come from the member's declaration, and their names,
// restated, must be the declaration's.
#define COREUTILS_PARAMETER(Class, operation, index)                                                                 \
    ::velmora::hardware::audio::V7_0::implementation::conversions::Signature<decltype(Class::operation)>::Parameter< \
            index>

#define COREUTILS_FRAME_OF_TWO(Class, conversion, operation, first, second)               \
    status_t Class::operation(COREUTILS_PARAMETER(Class, operation, 0) first,             \
                              COREUTILS_PARAMETER(Class, operation, 1) second) noexcept { \
        return conversion::operation(first, second);                                      \
    }

#define COREUTILS_FRAME_OF_THREE(Class, conversion, operation, first, second, third)     \
    status_t Class::operation(COREUTILS_PARAMETER(Class, operation, 0) first,            \
                              COREUTILS_PARAMETER(Class, operation, 1) second,           \
                              COREUTILS_PARAMETER(Class, operation, 2) third) noexcept { \
        return conversion::operation(first, second, third);                              \
    }

// The conversion behind `operation`, with its parameters.
#define COREUTILS_CONVERSION_OF(operation) Signature<decltype(CoreUtils::operation)>::MayThrow operation

COREUTILS_CONVERSION_OF(deviceAddressToHal);
COREUTILS_CONVERSION_OF(deviceAddressFromHal);
COREUTILS_CONVERSION_OF(sinkMetadataFromHal);
COREUTILS_CONVERSION_OF(sinkMetadataFromHalV7);
COREUTILS_CONVERSION_OF(sinkMetadataToHal);
COREUTILS_CONVERSION_OF(sinkMetadataToHalV7);
COREUTILS_CONVERSION_OF(sourceMetadataFromHal);
COREUTILS_CONVERSION_OF(sourceMetadataFromHalV7);
COREUTILS_CONVERSION_OF(sourceMetadataToHal);
COREUTILS_CONVERSION_OF(sourceMetadataToHalV7);
COREUTILS_CONVERSION_OF(audioInputFlagsFromHal);
COREUTILS_CONVERSION_OF(audioInputFlagsToHal);
COREUTILS_CONVERSION_OF(audioOutputFlagsFromHal);
COREUTILS_CONVERSION_OF(audioOutputFlagsToHal);
COREUTILS_CONVERSION_OF(microphoneInfoFromHal);
COREUTILS_CONVERSION_OF(microphoneInfoToHal);

#undef COREUTILS_CONVERSION_OF

}  // namespace velmora::hardware::audio::V7_0::implementation::conversions

#endif  // VELMORA_COREUTILS_SRC_CONVERSIONS_H
