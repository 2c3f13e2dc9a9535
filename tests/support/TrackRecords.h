// Builds version-7 legacy track records for tests and benchmarks.
#ifndef COREUTILS_TESTS_TRACK_RECORDS_H
#define COREUTILS_TESTS_TRACK_RECORDS_H

#include <cstring>
#include <vector>

#include "CoreUtils.h"

namespace coreutils::testing {

// All bytes zero but the given fields, as the conversion to the legacy form writes them;
// `tags` is cut to fit the field with its NUL.
template <typename HalTrackV7>
HalTrackV7 withMaskAndTags(decltype(HalTrackV7::base) base, audio_channel_mask_t mask, const char* tags) {
    HalTrackV7 record{};
    record.base = base;
    record.channel_mask = mask;
    std::strncpy(record.tags, tags, AUDIO_TAGS_SIZE - 1);
    return record;
}

// The base records of version-7 records, in order.
template <typename HalTrackV7>
std::vector<decltype(HalTrackV7::base)> basesOf(const std::vector<HalTrackV7>& records) {
    std::vector<decltype(HalTrackV7::base)> result;
    for (const HalTrackV7& record : records) result.push_back(record.base);
    return result;
}

}  // namespace coreutils::testing

#endif  // COREUTILS_TESTS_TRACK_RECORDS_H
