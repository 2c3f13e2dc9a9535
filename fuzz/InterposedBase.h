// The track targets define the four base track-metadata operations again, interposing the
// library's, as a program may: each hands the call to the library's definition and then, while
// a count is set, leaves that many records in its output. The library's version-7 operations
// call the base operations through their exported symbols, so they reach these definitions.
#ifndef COREUTILS_FUZZ_INTERPOSED_BASE_H
#define COREUTILS_FUZZ_INTERPOSED_BASE_H

#include <cstddef>
#include <optional>

namespace coreutils::fuzz {

// While alive, the base operations of the product (the interposed ones) and of the model
// leave `records` records; unset, one per input record.
class BaseOperationsLeave {
  public:
    explicit BaseOperationsLeave(std::optional<size_t> records);
    ~BaseOperationsLeave();
    BaseOperationsLeave(const BaseOperationsLeave&) = delete;
    BaseOperationsLeave& operator=(const BaseOperationsLeave&) = delete;
};

}  // namespace coreutils::fuzz

#endif  // COREUTILS_FUZZ_INTERPOSED_BASE_H
