// Crashes inside or below a CoreUtils operation, for .ci/check-backtraces to trace:
//   crash KIND [handler]
// KIND is one of the cases below. With "handler", a SIGSEGV or SIGABRT prints the stack that
// glibc's backtrace() sees, one frame a line after a line "backtrace:", then ends the
// process by that signal. Every kind calls the operation inside a try that catches
// everything, which must not see the exception: a caught one prints "caught" and exits 0.
// Built with exception support and -rdynamic, so that backtrace() names main.
#include <execinfo.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <vector>

#include "CoreUtils.h"
#include "vesk/log.h"

using velmora::hardware::vesk_string;
using velmora::hardware::vesk_vec;
using velmora::hardware::audio::V7_0::implementation::CoreUtils;
using velmora::hardware::audio::V7_0::implementation::SinkMetadata;

namespace {

bool gFailAllocations = false;

// The operations through pointers that do not say noexcept, where the compiler cannot see
// which function they hold: otherwise this program's own frames would have exception tables
// that end the process, whatever the library does.
status_t (*volatile gFlagsToHal)(const vesk_vec<vesk_string>&, audio_input_flags_t*) = &CoreUtils::audioInputFlagsToHal;
int (*volatile gLogPrint)(int, const char*, const char*, ...) = &vesk_log_print;
status_t (*volatile gSinkMetadataFromHal)(const std::vector<record_track_metadata>&,
                                          SinkMetadata*) = &CoreUtils::sinkMetadataFromHal;

void crashingSink(int, const char*, const char*) {
    volatile int* nowhere = nullptr;
    *nowhere = 1;
}

void throwingSink(int, const char*, const char*) {
    throw std::runtime_error("thrown by the log sink");
}

// An operation that logs: the name is no flag's.
void logThroughAnOperation() {
    const vesk_vec<vesk_string> names = std::vector<vesk_string>{"NOT_A_FLAG"};
    audio_input_flags_t mask = AUDIO_INPUT_FLAG_NONE;
    static_cast<void>(gFlagsToHal(names, &mask));
}

void sinkCrashes() {
    vesk_log_set_sink(&crashingSink);
    logThroughAnOperation();
}

void sinkThrows() {
    vesk_log_set_sink(&throwingSink);
    logThroughAnOperation();
}

// The log called directly, which holds a lock while its sink runs.
void sinkThrowsInTheLog() {
    vesk_log_set_sink(&throwingSink);
    gLogPrint(VESK_LOG_ERROR, "crash", "a line");
}

// The operation's first allocation throws std::bad_alloc.
void allocationFails() {
    const std::vector<record_track_metadata> tracks(1);
    SinkMetadata sink;
    gFailAllocations = true;
    static_cast<void>(gSinkMetadataFromHal(tracks, &sink));
}

struct Kind {
    const char* name;
    void (*run)();
};

const Kind kKinds[] = {
        {"sink-crashes", &sinkCrashes},
        {"sink-throws", &sinkThrows},
        {"log-sink-throws", &sinkThrowsInTheLog},
        {"allocation-fails", &allocationFails},
};

void printBacktrace(int signal) {
    void* frames[128];
    const int count = backtrace(frames, sizeof(frames) / sizeof(frames[0]));
    static const char kHeading[] = "backtrace:\n";
    // Nothing to do if it fails: the trace that follows still tries.
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, kHeading, sizeof(kHeading) - 1);
    backtrace_symbols_fd(frames, count, STDERR_FILENO);
    raise(signal);  // the default action now: SA_RESETHAND
}

void installHandlers() {
    void* warmUp[1];
    static_cast<void>(backtrace(warmUp, 1));  // loads the unwinder now, not in the handler
    struct sigaction action {};
    action.sa_handler = &printBacktrace;
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    sigaction(SIGSEGV, &action, nullptr);
    sigaction(SIGABRT, &action, nullptr);
}

}  // namespace

void* operator new(std::size_t size) {
    if (gFailAllocations) throw std::bad_alloc();
    if (void* block = std::malloc(size != 0 ? size : 1)) return block;
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}

int main(int argc, char** argv) {
    const Kind* kind = nullptr;
    for (const Kind& candidate : kKinds) {
        if (argc > 1 && std::strcmp(argv[1], candidate.name) == 0) kind = &candidate;
    }
    if (kind == nullptr || (argc > 2 && std::strcmp(argv[2], "handler") != 0)) {
        std::fprintf(stderr, "usage: crash sink-crashes|sink-throws|log-sink-throws|allocation-fails [handler]\n");
        return 2;
    }
    if (argc > 2) installHandlers();
    try {
        kind->run();
    } catch (...) {
        std::puts("caught");
        return 0;
    }
    std::puts("returned");
    return 1;
}
