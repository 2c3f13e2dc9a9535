// What the two track metadata targets share: list lengths, the status rule, and the check
// of a ...ToHal operation that appends to an output already holding records.
#ifndef COREUTILS_FUZZ_TRACK_SUPPORT_H
#define COREUTILS_FUZZ_TRACK_SUPPORT_H

#include <cstring>
#include <vector>

#include "FuzzSupport.h"
#include "TrackNames.h"

namespace coreutils::fuzz {

// Mostly a few tracks, now and then up to 159.
inline size_t listLength(Input& in) {
    return in.u8() % 32 == 31 ? in.u16() % 160 : in.u8() % 5;
}

// Best effort: a failing step's status replaces the one before it.
inline void note(status_t* status, status_t step) {
    if (step != 0) *status = step;
}

template <typename Record>
std::vector<Record> earlierRecords(Input& in) {
    std::vector<Record> records(in.u8() % 3);
    for (auto& record : records) std::memset(&record, in.u8() | 1, sizeof(record));
    return records;
}

// Appends records to an output that already holds some, and validates without one.
template <typename Record, typename Convert>
status_t toHal(Input& in, const std::vector<Record>& expected, Convert convert) {
    std::vector<Record> output = earlierRecords<Record>(in);
    const std::vector<Record> earlier = output;
    const status_t status = convert(&output);
    FUZZ_CHECK(isCommonStatus(status));
    FUZZ_CHECK(convert(nullptr) == status);
    FUZZ_CHECK(output.size() == earlier.size() + expected.size());
    FUZZ_CHECK(earlier.empty() || sameBytes(output.data(), earlier.data(), earlier.size() * sizeof(Record)));
    for (size_t i = 0; i < expected.size(); ++i) {
        FUZZ_CHECK(sameBits(output[earlier.size() + i], expected[i]));
    }
    return status;
}

}  // namespace coreutils::fuzz

#endif  // COREUTILS_FUZZ_TRACK_SUPPORT_H
