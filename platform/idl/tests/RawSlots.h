// The 16 bytes of a vesk_vec or vesk_string as other components read them, in the
// target's own byte order, so that the checks hold on big-endian targets too.
#ifndef VESK_IDL_TESTS_RAW_SLOTS_H
#define VESK_IDL_TESTS_RAW_SLOTS_H

#include <cstdint>
#include <cstring>

namespace coreutils::testing {

struct RawSlots {
    uint64_t buffer;  // the address, also on 32-bit targets
    uint32_t count;
    uint8_t ownsBuffer;
    uint8_t reserved[3];
};
static_assert(sizeof(RawSlots) == 16, "mirror of the shared layout");

template <typename Record>
RawSlots rawSlots(const Record& record) {
    static_assert(sizeof(Record) == sizeof(RawSlots), "a 16-byte record");
    RawSlots bytes;
    // NOLINTNEXTLINE(bugprone-undefined-memory-manipulation): the bytes are what the test reads
    std::memcpy(&bytes, &record, sizeof(bytes));
    return bytes;
}

inline uint64_t addressOf(const void* pointer) {
    return reinterpret_cast<uintptr_t>(pointer);
}

}  // namespace coreutils::testing

#endif  // VESK_IDL_TESTS_RAW_SLOTS_H
