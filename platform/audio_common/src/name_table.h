// A constant name/value table: one plain row array serves both directions. Lookups scan
// the rows (5 to 16 of them) and never allocate.
#ifndef VESK_AUDIO_NAME_TABLE_H
#define VESK_AUDIO_NAME_TABLE_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace velmora::hardware::audio::common::V7_0::implementation {

template <typename Value>
struct NameRow {
    std::string_view name;
    Value value;
    uint8_t group = 0;  // tells apart rows that share a value space, such as input and output masks
};

// The row named exactly `name`, or null. Names differ mostly in length, which is compared
// first, so a scan of these few rows is as quick as a search.
template <typename Value, size_t N>
const NameRow<Value>* findName(const NameRow<Value> (&rows)[N], std::string_view name) {
    const NameRow<Value>* row = std::find_if(std::begin(rows), std::end(rows), [name](const NameRow<Value>& candidate) {
        return candidate.name == name;
    });
    return row != std::end(rows) ? row : nullptr;
}

// The first row with `value` whose group `accepts`, or null.
template <typename Value, size_t N, typename Accepts>
const NameRow<Value>* findValue(const NameRow<Value> (&rows)[N], Value value, Accepts accepts) {
    const NameRow<Value>* row = std::find_if(std::begin(rows), std::end(rows), [&](const NameRow<Value>& candidate) {
        return candidate.value == value && accepts(candidate.group);
    });
    return row != std::end(rows) ? row : nullptr;
}

template <typename Value, size_t N>
const NameRow<Value>* findValue(const NameRow<Value> (&rows)[N], Value value) {
    return findValue(rows, value, [](uint8_t) { return true; });
}

}  // namespace velmora::hardware::audio::common::V7_0::implementation

#endif  // VESK_AUDIO_NAME_TABLE_H
