// The status of a best-effort conversion: every step runs, and a failing step's status
// replaces the one before it, so the last failure is what the operation returns.
#ifndef COREUTILS_SRC_LAST_FAILURE_H
#define COREUTILS_SRC_LAST_FAILURE_H

#include "CoreUtils.h"

// The library's own namespace, so that no name of the library's internals is declared in
// the one the service's code lives in.
namespace velmora::hardware::audio::V7_0::implementation::detail {

// The steps take it as a template parameter (made by the steps, or handed to a pass that
// continues another), so that FieldRecorder (FieldRecorder.h) can follow the same steps and
// name each failing field; here the names cost nothing, since a step's `name` is called only
// by the recorder.
class LastFailure {
  public:
    static constexpr bool kLogs = true;

    explicit LastFailure(status_t initial = 0) : value_(initial) {}
    void note(status_t result) {
        if (result != 0) value_ = result;
    }
    template <typename Name>
    void note(status_t result, const Name& /*name*/) {
        note(result);
    }
    // A failure that outranks every other, whatever comes after it.
    template <typename Name>
    void outrank(status_t result, const Name& /*name*/) {
        value_ = result;
    }
    // The list item whose fields the next steps convert.
    void item(size_t /*index*/) {}
    status_t value() const { return value_; }

  private:
    status_t value_;
};

// What steps return once done: for the operations their status, so that an operation's
// call of its steps stays a tail call.
inline status_t finished(LastFailure steps) {
    return steps.value();
}

}  // namespace velmora::hardware::audio::V7_0::implementation::detail

// Only the library's sources include this header; they name it without its namespace.
namespace velmora::hardware::audio::V7_0::implementation {
namespace {
using detail::finished;
using detail::LastFailure;
}  // namespace
}  // namespace velmora::hardware::audio::V7_0::implementation

#endif  // COREUTILS_SRC_LAST_FAILURE_H
