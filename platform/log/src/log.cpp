#include "vesk/log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace {

char priorityLetter(int priority) {
    switch (priority) {
        case VESK_LOG_VERBOSE: return 'V';
        case VESK_LOG_DEBUG: return 'D';
        case VESK_LOG_INFO: return 'I';
        case VESK_LOG_WARN: return 'W';
        case VESK_LOG_ERROR: return 'E';
        case VESK_LOG_FATAL: return 'F';
        default: return '?';
    }
}

void writeToStderr(int priority, const char* tag, const char* text) {
    // A single call per line keeps lines from concurrent threads whole.
    std::fprintf(stderr, "%c %s: %s\n", priorityLetter(priority), tag != nullptr ? tag : "-", text);
}

std::atomic<vesk_log_sink> gSink{&writeToStderr};

}  // namespace

extern "C" int vesk_log_print(int priority, const char* tag, const char* format, ...) {
    char text[VESK_LOG_MAX_MESSAGE];
    va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    if (written < 0) return written;
    gSink.load(std::memory_order_acquire)(priority, tag, text);
    return written < static_cast<int>(sizeof(text)) ? written : static_cast<int>(sizeof(text)) - 1;
}

extern "C" vesk_log_sink vesk_log_set_sink(vesk_log_sink sink) {
    return gSink.exchange(sink != nullptr ? sink : &writeToStderr, std::memory_order_acq_rel);
}
