#ifndef VESK_FATAL_H
#define VESK_FATAL_H

#include "vesk/export.h"

namespace velmora::hardware::details {

// Logs `message` at fatal priority and ends the process. Never allocates.
[[noreturn]] VESK_IDL_EXPORT void logAlwaysFatal(const char* message);

}  // namespace velmora::hardware::details

#endif  // VESK_FATAL_H
