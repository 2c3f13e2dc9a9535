// What the two track metadata targets share: list lengths, and the checks of a ...ToHal
// operation that appends to an output already holding records.
#ifndef COREUTILS_FUZZ_TRACK_SUPPORT_H
#define COREUTILS_FUZZ_TRACK_SUPPORT_H

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "FuzzSupport.h"
#include "TrackNames.h"

namespace coreutils::fuzz {

// Mostly a few tracks, now and then up to 159.
inline size_t listLength(Input& in) {
    return in.u8() % 32 == 31 ? in.u16() % 160 : in.u8() % 5;
}

template <typename Record>
std::vector<Record> earlierRecords(Input& in) {
    std::vector<Record> records(in.u8() % 3);
    for (auto& record : records) std::memset(&record, in.u8() | 1, sizeof(record));
    return records;
}

template <typename Record>
bool sameRecords(const std::vector<Record>& lhs, const std::vector<Record>& rhs) {
    return lhs.size() == rhs.size() && (lhs.empty() || sameBytes(lhs.data(), rhs.data(), lhs.size() * sizeof(Record)));
}

// Appends a record per track to an output that already holds some, which stay as they were,
// and validates without one, to the same status; gives the appended records.
template <typename Record, typename Convert>
std::vector<Record> toHal(Input& in, size_t tracks, status_t* status, Convert convert) {
    std::vector<Record> output = earlierRecords<Record>(in);
    const std::vector<Record> earlier = output;
    *status = convert(&output);
    FUZZ_CHECK(isCommonStatus(*status));
    FUZZ_CHECK(convert(nullptr) == *status);
    FUZZ_CHECK(output.size() == earlier.size() + tracks);
    const auto appended = output.begin() + static_cast<std::ptrdiff_t>(std::min(earlier.size(), output.size()));
    FUZZ_CHECK(sameRecords(std::vector<Record>(output.begin(), appended), earlier));
    return std::vector<Record>(appended, output.end());
}

}  // namespace coreutils::fuzz

#endif  // COREUTILS_FUZZ_TRACK_SUPPORT_H
