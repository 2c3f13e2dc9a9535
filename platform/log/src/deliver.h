#ifndef VESK_LOG_SRC_DELIVER_H
#define VESK_LOG_SRC_DELIVER_H

#include "vesk/log.h"

namespace vesk_log_internal {

// Calls `sink`, which vesk_log_print calls holding the sink's lock, with no cleanup to
// release it. Compiled apart with exception support, for the table of this noexcept frame
// alone: a sink that throws ends the process here (std::terminate) before anything is
// unwound, rather than leave the lock held for ever in a caller that catches.
void deliver(vesk_log_sink sink, int priority, const char* tag, const char* text) noexcept;

}  // namespace vesk_log_internal

#endif  // VESK_LOG_SRC_DELIVER_H
