// A constant name/value table with constant-time lookup in both directions. Both hash
// indices are built at compile time from the one row array, so no lookup allocates.
#ifndef VESK_AUDIO_NAME_TABLE_H
#define VESK_AUDIO_NAME_TABLE_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace velmora::hardware::audio::common::V7_0::implementation {

template <typename Value>
struct NameRow {
    std::string_view name;
    Value value;
    uint8_t group = 0;  // tells apart rows that share a value space, such as input and output masks
};

// Up to 8 bytes of `text` from `at`, little-endian; a plain load at run time.
constexpr uint64_t loadWord(std::string_view text, size_t at, size_t size = 8) {
    if (!__builtin_is_constant_evaluated() && size == 8) {
        uint64_t word = 0;
        std::memcpy(&word, text.data() + at, sizeof(word));
        return word;
    }
    uint64_t word = 0;
    for (size_t i = 0; i < size; ++i) word |= static_cast<uint64_t>(static_cast<uint8_t>(text[at + i])) << (8 * i);
    return word;
}

// Constant time: the length and the last 16 bytes, where names that share a prefix differ.
constexpr uint32_t hashName(std::string_view name) {
    constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
    const size_t size = name.size();
    uint64_t hash = (size + 1) * kMultiplier;
    if (size >= 16) hash = (hash ^ loadWord(name, size - 16)) * kMultiplier;
    if (size >= 8) {
        hash = (hash ^ loadWord(name, size - 8)) * kMultiplier;
    } else {
        hash = (hash ^ loadWord(name, 0, size)) * kMultiplier;
    }
    return static_cast<uint32_t>(hash >> 32);
}

// Whole-name equality with inline word compares: row names are short, and a call to memcmp
// would cost more than the compare itself.
constexpr bool sameName(std::string_view lhs, std::string_view rhs) {
    const size_t size = lhs.size();
    if (size != rhs.size()) return false;
    if (size < 8) return loadWord(lhs, 0, size) == loadWord(rhs, 0, size);
    for (size_t at = 0; at + 8 < size; at += 8) {
        if (loadWord(lhs, at) != loadWord(rhs, at)) return false;
    }
    return loadWord(lhs, size - 8) == loadWord(rhs, size - 8);
}

constexpr uint32_t hashValue(uint32_t value) {
    value ^= value >> 16;
    value *= 0x7feb352dU;
    value ^= value >> 15;
    value *= 0x846ca68bU;
    return value ^ (value >> 16);
}

template <typename Value, size_t N>
class NameTable {
  public:
    static constexpr size_t kSlots = [] {
        size_t slots = 8;
        while (slots < 2 * N) slots *= 2;
        return slots;
    }();
    static_assert(N < UINT16_MAX, "slots hold row numbers plus one in 16 bits");

    constexpr explicit NameTable(const std::array<NameRow<Value>, N>& rows) : rows_(rows) {
        for (size_t row = 0; row < N; ++row) {
            insert(byName_, hashName(rows_[row].name), row);
            insert(byValue_, hashValue(static_cast<uint32_t>(rows_[row].value)), row);
        }
    }

    // The row named exactly `name`, or null.
    constexpr const NameRow<Value>* find(std::string_view name) const {
        for (size_t slot = hashName(name) & kMask;; slot = (slot + 1) & kMask) {
            if (byName_[slot] == 0) return nullptr;
            const NameRow<Value>& row = rows_[byName_[slot] - 1];
            if (sameName(row.name, name)) return &row;
        }
    }

    // The first row, in table order, with `value` whose group `accepts`; or null.
    template <typename Accepts>
    constexpr const NameRow<Value>* find(Value value, Accepts accepts) const {
        const NameRow<Value>* found = nullptr;
        for (size_t slot = hashValue(static_cast<uint32_t>(value)) & kMask;; slot = (slot + 1) & kMask) {
            if (byValue_[slot] == 0) return found;
            const NameRow<Value>& row = rows_[byValue_[slot] - 1];
            if (row.value == value && accepts(row.group) && (found == nullptr || &row < found)) found = &row;
        }
    }
    constexpr const NameRow<Value>* find(Value value) const {
        return find(value, [](uint8_t) { return true; });
    }

    constexpr const std::array<NameRow<Value>, N>& rows() const { return rows_; }

  private:
    static constexpr size_t kMask = kSlots - 1;
    using Index = std::array<uint16_t, kSlots>;

    static constexpr void insert(Index& index, uint32_t hash, size_t row) {
        size_t slot = hash & kMask;
        while (index[slot] != 0) slot = (slot + 1) & kMask;
        index[slot] = static_cast<uint16_t>(row + 1);
    }

    std::array<NameRow<Value>, N> rows_;
    Index byName_{};
    Index byValue_{};
};

template <typename Value, size_t N>
constexpr NameTable<Value, N> makeNameTable(const NameRow<Value> (&rows)[N]) {
    std::array<NameRow<Value>, N> copy{};
    for (size_t i = 0; i < N; ++i) copy[i] = rows[i];
    return NameTable<Value, N>(copy);
}

}  // namespace velmora::hardware::audio::common::V7_0::implementation

#endif  // VESK_AUDIO_NAME_TABLE_H
