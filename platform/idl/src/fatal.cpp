/*
 * Logs the message at fatal priority, then aborts the process.
 */
#include "vesk/fatal.h"

#include <cstdlib>

#include "vesk/log.h"

namespace velmora::hardware::details {

void logAlwaysFatal(const char* message) {
    vesk_log_print(VESK_LOG_FATAL, "vesk", "%s", message);
    std::abort();
}

}  // namespace velmora::hardware::details
