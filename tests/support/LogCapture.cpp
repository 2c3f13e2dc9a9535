/*
 * Gathers log lines in one mutex-guarded list for the whole process, filled by the sink a
 * LogCapture installs and later replaces with the previous one.
 */
#include "LogCapture.h"

#include <mutex>

namespace coreutils::testing {
namespace {

std::mutex gMutex;
std::vector<LogLine> gLines;

void capture(int priority, const char* tag, const char* text) {
    std::lock_guard<std::mutex> lock(gMutex);
    gLines.push_back(LogLine{priority, tag != nullptr, tag != nullptr ? tag : "", text});
}

}  // namespace

LogCapture::LogCapture() : previous_(vesk_log_set_sink(&capture)) {
    clear();
}

LogCapture::~LogCapture() {
    vesk_log_set_sink(previous_);
    clear();
}

std::vector<LogLine> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(gMutex);
    return gLines;
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(gMutex);
    // The swap releases the buffer too; clear() alone would keep it allocated, and TestMain's leak
    // check would count it.
    std::vector<LogLine>().swap(gLines);
}

}  // namespace coreutils::testing
