/*
 * Calls the sink inside a noexcept frame of its own.
 */
#include "deliver.h"

namespace vesk_log_internal {

void deliver(vesk_log_sink sink, int priority, const char* tag, const char* text) noexcept {
    sink(priority, tag, text);
}

}  // namespace vesk_log_internal
