/*
 * Converts audio flags between a 32-bit mask and a list of names, for inputs and outputs alike.
 * Each direction has one table of flags, from which the compiler derives two indexes: bit to name
 * for reading a mask, and a hash of names for building one. A flag counts as known only when both
 * its table and the policy configuration's parser accept it. Unknown flags are noted and skipped
 * while the rest are still converted. The same two templates serve both builds: with LastFailure
 * they return a status, and with FieldRecorder they yield the list of failing fields.
 */
#include <array>
#include <cerrno>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Conversions.h"
#include "CoreUtils.h"
#include "Failing.h"
#include "FieldRecorder.h"
#include "LastFailure.h"
#include "vesk/log.h"
#include "vesk/policy/AudioPolicyConfig.h"

namespace velmora::hardware::audio::V7_0::implementation {
namespace {

using velmora::audio::policy::configuration::V7_1::AudioInOutFlag;
using velmora::audio::policy::configuration::V7_1::stringToAudioInOutFlag;

// Width of a mask and length of NamesByBit; bit numbers stay below it, so the shifts of
// uint32_t{1} are well defined.
constexpr uint32_t kMaskBits = 32;

struct FlagRow {
    uint32_t value;
    std::string_view name;
};

// Value and name come from one token, so a row cannot pair a flag with another flag's text.
#define FLAG_ROW(flag) \
    { flag, #flag }

// The _NONE row has no bit, so only the names-to-mask lookup can find it.
constexpr FlagRow kInputFlags[] = {
        FLAG_ROW(AUDIO_INPUT_FLAG_NONE),        FLAG_ROW(AUDIO_INPUT_FLAG_FAST),
        FLAG_ROW(AUDIO_INPUT_FLAG_HW_HOTWORD),  FLAG_ROW(AUDIO_INPUT_FLAG_RAW),
        FLAG_ROW(AUDIO_INPUT_FLAG_SYNC),        FLAG_ROW(AUDIO_INPUT_FLAG_MMAP_NOIRQ),
        FLAG_ROW(AUDIO_INPUT_FLAG_VOIP_TX),     FLAG_ROW(AUDIO_INPUT_FLAG_HW_AV_SYNC),
        FLAG_ROW(AUDIO_INPUT_FLAG_DIRECT),      FLAG_ROW(AUDIO_INPUT_FLAG_ULTRASOUND),
        FLAG_ROW(AUDIO_INPUT_FLAG_HOTWORD_TAP), FLAG_ROW(AUDIO_INPUT_FLAG_HW_LOOKBACK),
};

// Row order matters only when two names hash to the same slot, where the earlier row takes it. A
// new row must still pass the probe checks below, or the build stops.
constexpr FlagRow kOutputFlags[] = {
        FLAG_ROW(AUDIO_OUTPUT_FLAG_NONE),
        FLAG_ROW(AUDIO_OUTPUT_FLAG_DIRECT),
        FLAG_ROW(AUDIO_OUTPUT_FLAG_PRIMARY),
        FLAG_ROW(AUDIO_OUTPUT_FLAG_FAST),
        FLAG_ROW(AUDIO_OUTPUT_FLAG_DEEP_BUFFER),
        FLAG_ROW(AUDIO_OUTPUT_FLAG_COMPRESS_OFFLOAD),
        FLAG_ROW(AUDIO_OUTPUT_FLAG_NON_BLOCKING),
        FLAG_ROW(AUDIO_OUTPUT_FLAG_HW_AV_SYNC),
        FLAG_ROW(AUDIO_OUTPUT_FLAG_TTS),
        FLAG_ROW(AUDIO_OUTPUT_FLAG_RAW),
        FLAG_ROW(AUDIO_OUTPUT_FLAG_SYNC),
        FLAG_ROW(AUDIO_OUTPUT_FLAG_IEC958_NONAUDIO),
        FLAG_ROW(AUDIO_OUTPUT_FLAG_DIRECT_PCM),
        FLAG_ROW(AUDIO_OUTPUT_FLAG_MMAP_NOIRQ),
        FLAG_ROW(AUDIO_OUTPUT_FLAG_VOIP_RX),
        FLAG_ROW(AUDIO_OUTPUT_FLAG_INCALL_MUSIC),
        FLAG_ROW(AUDIO_OUTPUT_FLAG_GAPLESS_OFFLOAD),
        FLAG_ROW(AUDIO_OUTPUT_FLAG_SPATIALIZER),
        FLAG_ROW(AUDIO_OUTPUT_FLAG_ULTRASOUND),
        FLAG_ROW(AUDIO_OUTPUT_FLAG_BIT_PERFECT),
};

#undef FLAG_ROW

// Indexes derived from a flag table: the name of each bit, and an open-addressed hash of
// the names, so that neither direction scans the table.
using NamesByBit = std::array<const char*, kMaskBits>;
// More slots than rows, so an unsuccessful lookup always ends at an empty slot. Row numbers stay
// below 64 and so fit an int8_t, and none can equal kEmptySlot.
constexpr size_t kNameSlots = 64;
constexpr int8_t kEmptySlot = -1;
using NameSlots = std::array<int8_t, kNameSlots>;

// The names of a direction share its prefix; their lengths and last characters tell them
// apart, with at most one more probe (checked below).
constexpr size_t slotOf(std::string_view name) {
    // back() is undefined on an empty view, so an empty name hashes as 0. In the input table slot
    // 0 holds AUDIO_INPUT_FLAG_VOIP_TX, whose text differs, and slot 1 is empty, so the lookup
    // ends there with no match.
    const size_t last = name.empty() ? 0 : static_cast<unsigned char>(name.back());
    // AUDIO_INPUT_FLAG_RAW has 20 characters and ends in W (87): 20 * 23 + 87 = 547, and 547 % 64
    // = slot 35.
    return (name.size() * 23 + last) % kNameSlots;
}

template <size_t N>
constexpr NamesByBit namesByBit(const FlagRow (&rows)[N]) {
    // Starts as all null pointers; a bit that stays null has no row, and flagsFromHal reports it
    // as unknown.
    NamesByBit names{};
    for (const FlagRow& row : rows) {
        for (uint32_t bit = 0; bit < kMaskBits; ++bit) {
            // Only a value with exactly one bit set can match, so a row combining several bits
            // would be found by name but never by bit.
            if (row.value == uint32_t{1} << bit) names[bit] = row.name.data();
        }
    }
    return names;
}

template <size_t N>
constexpr NameSlots nameSlots(const FlagRow (&rows)[N]) {
    static_assert(N < kNameSlots, "a probe must always reach an empty slot");
    NameSlots slots{};
    for (int8_t& slot : slots) slot = kEmptySlot;
    for (size_t row = 0; row < N; ++row) {
        // Linear probing: a taken slot passes the row on to the next one, wrapping from 63 to 0.
        // probe() must walk the same way, or it would miss the rows moved along.
        size_t slot = slotOf(rows[row].name);
        while (slots[slot] != kEmptySlot) slot = (slot + 1) % kNameSlots;
        slots[slot] = static_cast<int8_t>(row);
    }
    return slots;
}

// The most slots read to find any row of the table. AUDIO_INPUT_FLAG_HW_HOTWORD and
// AUDIO_INPUT_FLAG_ULTRASOUND both have 27 characters and end in D, so both hash to slot 49; the
// second lands in 50 and takes two probes. The inner loop ends because nameSlots() stored every
// row; `slots` must therefore come from the same `rows`.
template <size_t N>
constexpr size_t longestProbe(const FlagRow (&rows)[N], const NameSlots& slots) {
    size_t longest = 0;
    for (size_t row = 0; row < N; ++row) {
        size_t probes = 1;
        for (size_t slot = slotOf(rows[row].name); slots[slot] != static_cast<int8_t>(row);
             slot = (slot + 1) % kNameSlots) {
            ++probes;
        }
        if (probes > longest) longest = probes;
    }
    return longest;
}

constexpr NamesByBit kInputNamesByBit = namesByBit(kInputFlags);
constexpr NamesByBit kOutputNamesByBit = namesByBit(kOutputFlags);
constexpr NameSlots kInputNameSlots = nameSlots(kInputFlags);
constexpr NameSlots kOutputNameSlots = nameSlots(kOutputFlags);
// Fails the build when a new flag name collides too often; the hash in slotOf() or the slot count
// would then have to change.
static_assert(longestProbe(kInputFlags, kInputNameSlots) <= 2, "input flag names crowd one slot");
static_assert(longestProbe(kOutputFlags, kOutputNameSlots) <= 2, "output flag names crowd one slot");

// What the shared code needs to know of a direction. Both indexes must be built from `rows`, since
// nameSlots holds row numbers of that very table. isInput only picks the log message.
struct FlagDirection {
    bool isInput;
    const FlagRow* rows;
    const NamesByBit& namesByBit;
    const NameSlots& nameSlots;
};

constexpr FlagDirection kInput{true, kInputFlags, kInputNamesByBit, kInputNameSlots};
constexpr FlagDirection kOutput{false, kOutputFlags, kOutputNamesByBit, kOutputNameSlots};

// Inlined at both of its calls, so that an accepted name costs no call.
[[gnu::always_inline]] inline const FlagRow* probe(const FlagDirection& direction, std::string_view wanted) {
    for (size_t slot = slotOf(wanted);; slot = (slot + 1) % kNameSlots) {
        const int8_t row = direction.nameSlots[slot];
        // Rows are never removed from the slots, so an empty one proves that the name is not
        // further along.
        if (row == kEmptySlot) return nullptr;
        if (direction.rows[row].name == wanted) return &direction.rows[row];
    }
}

// A name is its text up to the first NUL, as a C string is read: "AUDIO_INPUT_FLAG_FAST\0x"
// is AUDIO_INPUT_FLAG_FAST. No row holds a NUL, so the whole text is tried first and the
// C string is measured only when that fails.
const FlagRow* rowNamed(const FlagDirection& direction, const vesk_string& name) {
    const std::string_view whole(name.c_str(), name.size());
    if (const FlagRow* row = probe(direction, whole)) return row;
    const std::string_view text(name.c_str());
    // Equal lengths mean that the text holds no NUL, and a second lookup would only repeat the
    // first.
    return text.size() != whole.size() ? probe(direction, text) : nullptr;
}

// Each message is a literal at its call, so the compiler checks it against its argument.
void logUnknownValue(const FlagDirection& direction, uint32_t value) {
    if (direction.isInput) {
        vesk_log_print(VESK_LOG_ERROR, nullptr, "Unknown audio input flag value 0x%X", value);
    } else {
        vesk_log_print(VESK_LOG_ERROR, nullptr, "Unknown audio output flag value 0x%X", value);
    }
}

// The name prints up to its first NUL.
void logUnknownName(const FlagDirection& direction, const vesk_string& name) {
    if (direction.isInput) {
        vesk_log_print(VESK_LOG_ERROR, nullptr, "Unknown audio input flag \"%s\"", name.c_str());
    } else {
        vesk_log_print(VESK_LOG_ERROR, nullptr, "Unknown audio output flag \"%s\"", name.c_str());
    }
}

// The second condition for a known flag, applied in both directions: a name in the table is still
// refused when the policy parser returns UNKNOWN for it.
bool policyHolds(const std::string& name) {
    return stringToAudioInOutFlag(name) != AudioInOutFlag::UNKNOWN;
}

// Names come out in ascending bit order. A zero mask gives an empty list, not the name of the
// _NONE row. Unknown bits leave no entry, so the list can be shorter than the number of set bits.
template <typename Steps>
auto flagsFromHal(const FlagDirection& direction, uint32_t halFlags, vesk_vec<vesk_string>* flags) {
    Steps status;
    std::vector<vesk_string> names;
    if (halFlags != 0) names.reserve(static_cast<size_t>(__builtin_popcount(halFlags)));
    // Clears the lowest set bit each round: 0x14 gives bit 2, becomes 0x10, gives bit 4 and
    // becomes 0. The loop condition also keeps zero away from __builtin_ctz, whose result is
    // undefined for it.
    for (uint32_t remaining = halFlags; remaining != 0; remaining &= remaining - 1) {
        const auto bit = static_cast<uint32_t>(__builtin_ctz(remaining));
        // The rows' names come from string literals, so they are NUL-terminated.
        const char* name = direction.namesByBit[bit];
        if (name != nullptr && policyHolds(name)) {
            names.emplace_back(name);
        } else {
            if (Steps::kLogs) logUnknownValue(direction, uint32_t{1} << bit);
            // Several unknown bits give one recorded field each, while LastFailure keeps just the
            // status.
            status.note(-EINVAL, [bit](auto& fields, status_t failed) {
                fields.add("bit " + std::to_string(bit), hex(uint32_t{1} << bit), failed);
            });
        }
    }
    *flags = names;
    return finished(std::move(status));
}

// An empty list gives mask 0, and a repeated name changes nothing since the bits are ORed. Unknown
// names add no bits, but the mask of the others is stored even when the status is -EINVAL.
template <typename Steps>
auto flagsToHal(const FlagDirection& direction, const vesk_vec<vesk_string>& flags, uint32_t* halFlags) {
    Steps status;
    // Stored once, after the last name is read, so that no write to the output comes before
    // a read of the input.
    uint32_t mask = 0;
    size_t index = 0;
    for (const vesk_string& flag : flags) {
        // Set before the name is looked at, so that a failure is recorded under this entry's
        // index; LastFailure ignores it.
        status.item(index++);
        const FlagRow* row = policyHolds(flag) ? rowNamed(direction, flag) : nullptr;
        if (row != nullptr) {
            mask |= row->value;
        } else {
            if (Steps::kLogs) logUnknownName(direction, flag);
            status.note(-EINVAL, [&flag](auto& fields, status_t failed) { fields.add("", flag, failed); });
        }
    }
    *halFlags = mask;
    return finished(std::move(status));
}

}  // namespace

#ifndef COREUTILS_FAILING_FIELDS

// On -EINVAL the list still holds the names of the known bits.
status_t conversions::audioInputFlagsFromHal(audio_input_flags_t halFlags, vesk_vec<vesk_string>* flags) {
    return flagsFromHal<LastFailure>(kInput, halFlags, flags);
}

status_t conversions::audioInputFlagsToHal(const vesk_vec<vesk_string>& flags, audio_input_flags_t* halFlags) {
    return flagsToHal<LastFailure>(kInput, flags, halFlags);
}

status_t conversions::audioOutputFlagsFromHal(audio_output_flags_t halFlags, vesk_vec<vesk_string>* flags) {
    return flagsFromHal<LastFailure>(kOutput, halFlags, flags);
}

status_t conversions::audioOutputFlagsToHal(const vesk_vec<vesk_string>& flags, audio_output_flags_t* halFlags) {
    return flagsToHal<LastFailure>(kOutput, flags, halFlags);
}

#else

namespace {

// The converted names are needed only to run the steps and are dropped; finished() hands back the
// recorder itself here, which is why store() can be called on the result.
status_t failingFlagsFromHal(const FlagDirection& direction, uint32_t halFlags, vesk_vec<FailingField>* fields) {
    vesk_vec<vesk_string> flags;
    return flagsFromHal<FieldRecorder>(direction, halFlags, &flags).store(fields);
}

status_t failingFlagsToHal(const FlagDirection& direction, const vesk_vec<vesk_string>& flags,
                           vesk_vec<FailingField>* fields) {
    uint32_t mask = 0;
    return flagsToHal<FieldRecorder>(direction, flags, &mask).store(fields);
}

}  // namespace

status_t failing::audioInputFlagsFromHal(audio_input_flags_t halFlags, vesk_vec<FailingField>* fields) {
    return failingFlagsFromHal(kInput, halFlags, fields);
}

status_t failing::audioInputFlagsToHal(const vesk_vec<vesk_string>& flags, vesk_vec<FailingField>* fields) {
    return failingFlagsToHal(kInput, flags, fields);
}

status_t failing::audioOutputFlagsFromHal(audio_output_flags_t halFlags, vesk_vec<FailingField>* fields) {
    return failingFlagsFromHal(kOutput, halFlags, fields);
}

status_t failing::audioOutputFlagsToHal(const vesk_vec<vesk_string>& flags, vesk_vec<FailingField>* fields) {
    return failingFlagsToHal(kOutput, flags, fields);
}

#endif

}  // namespace velmora::hardware::audio::V7_0::implementation
