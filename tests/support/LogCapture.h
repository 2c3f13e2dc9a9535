// Captures the lines written to the system log while alive.
#ifndef COREUTILS_TESTS_LOG_CAPTURE_H
#define COREUTILS_TESTS_LOG_CAPTURE_H

#include <ostream>
#include <string>
#include <vector>

#include "vesk/log.h"

namespace coreutils::testing {

struct LogLine {
    int priority;
    bool hasTag;
    std::string tag;
    std::string text;

    friend bool operator==(const LogLine& lhs, const LogLine& rhs) {
        return lhs.priority == rhs.priority && lhs.hasTag == rhs.hasTag && lhs.tag == rhs.tag && lhs.text == rhs.text;
    }
    friend std::ostream& operator<<(std::ostream& out, const LogLine& line) {
        return out << "{priority " << line.priority << ", tag "
                   << (line.hasTag ? "\"" + line.tag + "\"" : std::string("null")) << ", \"" << line.text << "\"}";
    }
};

// The line this library writes for a rejected value: error priority, no tag.
inline LogLine errorLine(std::string text) {
    return LogLine{VESK_LOG_ERROR, false, "", std::move(text)};
}

// Installs a sink for its lifetime; one capture at a time.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> lines() const;
    void clear();

  private:
    vesk_log_sink previous_;
};

}  // namespace coreutils::testing

#endif  // COREUTILS_TESTS_LOG_CAPTURE_H
