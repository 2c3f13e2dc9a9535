// The status of a best-effort conversion: every step runs, and a failing step's status
// replaces the one before it, so the last failure is what the operation returns.
#ifndef COREUTILS_SRC_LAST_FAILURE_H
#define COREUTILS_SRC_LAST_FAILURE_H

#include "CoreUtils.h"

// The library's own namespace, so that no name of the library's internals is declared in
// the one the service's code lives in.
namespace velmora::hardware::audio::V7_0::implementation::detail {

class LastFailure {
  public:
    explicit LastFailure(status_t initial = 0) : value_(initial) {}
    void note(status_t result) {
        if (result != 0) value_ = result;
    }
    status_t value() const { return value_; }

  private:
    status_t value_;
};

}  // namespace velmora::hardware::audio::V7_0::implementation::detail

// Only the library's sources include this header; they name it without its namespace.
namespace velmora::hardware::audio::V7_0::implementation {
namespace {
using detail::LastFailure;
}  // namespace
}  // namespace velmora::hardware::audio::V7_0::implementation

#endif  // COREUTILS_SRC_LAST_FAILURE_H
