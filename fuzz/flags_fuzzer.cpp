// Input and output flags, both ways: any 32-bit mask to names and back, and any list of
// names (known ones of either direction, near misses, embedded NULs, long texts) to a mask
// and back.
#include <array>
#include <bitset>

#include "CoreUtils.h"
#include "FlagNames.h"
#include "FuzzSupport.h"
#include "ModelCheck.h"

namespace {

using namespace coreutils::fuzz;
using coreutils::testing::kFlagBits;
using coreutils::testing::kFlagTableRows;
using coreutils::testing::kInputFlagNames;
using coreutils::testing::kOutputFlagNames;
using velmora::hardware::audio::V7_0::implementation::CoreUtils;

// Rows whose entry is null have no name and are not counted. Being constexpr, the result can size
// the array below.
constexpr size_t namedCount(const char* const (&names)[kFlagTableRows]) {
    size_t count = 0;
    for (const char* name : names) count += name != nullptr ? 1 : 0;
    return count;
}

// Every name of both tables in table order, then two names that neither holds.
constexpr auto kAllNames = [] {
    // Sized exactly: with 3 named input rows and 5 named output rows it holds 10 entries, the
    // loops fill 0 to 7, and the two extra names take 8 and 9. Another extra name needs the + 2
    // raised with it.
    std::array<const char*, namedCount(kInputFlagNames) + namedCount(kOutputFlagNames) + 2> names{};
    size_t next = 0;
    for (const char* name : kInputFlagNames) {
        if (name != nullptr) names[next++] = name;
    }
    for (const char* name : kOutputFlagNames) {
        if (name != nullptr) names[next++] = name;
    }
    names[next++] = "AUDIO_FLAG_FAST";
    names[next] = "";
    return names;
}();

// One direction's functions and their model counterparts, so that each check below is written once
// and run for input and output alike. The two strings label the comparison with the model.
struct Direction {
    status_t (*fromHal)(uint32_t, vesk_vec<vesk_string>*);
    status_t (*toHal)(const vesk_vec<vesk_string>&, uint32_t*);
    status_t (*modelFromHal)(uint32_t, vesk_vec<vesk_string>*);
    status_t (*modelToHal)(const vesk_vec<vesk_string>&, uint32_t*);
    const char* fromHalName;
    const char* toHalName;
};

// Members are filled by position, and a function and its model share one type, so swapping the two
// would still compile.
const Direction kInput{&CoreUtils::audioInputFlagsFromHal,
                       &CoreUtils::audioInputFlagsToHal,
                       &coreutils::model::audioInputFlagsFromHal,
                       &coreutils::model::audioInputFlagsToHal,
                       "audioInputFlagsFromHal",
                       "audioInputFlagsToHal"};
const Direction kOutput{&CoreUtils::audioOutputFlagsFromHal,
                        &CoreUtils::audioOutputFlagsToHal,
                        &coreutils::model::audioOutputFlagsFromHal,
                        &coreutils::model::audioOutputFlagsToHal,
                        "audioOutputFlagsFromHal",
                        "audioOutputFlagsToHal"};

// A mask's names convert back to the mask without the bits that had none, and those names
// again; each name stands for one bit.
void checkNamesBack(const Direction& direction, uint32_t mask, const vesk_vec<vesk_string>& names) {
    // Starts with the wrong bits set, so a conversion that leaves its output alone is noticed: for
    // mask 0x5 the leftover 0xFFFFFFFA fails the subset check.
    uint32_t back = ~mask;
    FUZZ_CHECK(direction.toHal(names, &back) == 0);
    FUZZ_CHECK((back & ~mask) == 0);
    // Two names for the same bit would leave fewer bits than names.
    FUZZ_CHECK(std::bitset<kFlagBits>(back).count() == names.size());
    // The old entry has to be replaced; if names were appended, the list would be one too long.
    vesk_vec<vesk_string> again({vesk_string("stale")});
    FUZZ_CHECK(direction.fromHal(back, &again) == 0);
    FUZZ_CHECK(sameTexts(again, names));
}

// A failed conversion does not end the run: the names of the bits that have one must be right even
// then. Only success promises a name for every set bit.
void maskFirst(const Direction& direction, Input& in) {
    const uint32_t mask = in.u32();
    const std::vector<vesk_string> stale = {vesk_string("stale"), vesk_string(kAllNames[0])};
    // Declared before the list that may view its entries, so it is destroyed after it.
    Lent<vesk_string> lent(stale);
    vesk_vec<vesk_string> names = listOf(stale, &lent, in.flag());
    const status_t status = direction.fromHal(mask, &names);
    FUZZ_CHECK(lent.unchanged(sameText));
    FUZZ_CHECK(isCommonStatus(status));
    checkNamesBack(direction, mask, names);
    if (status == 0) FUZZ_CHECK(std::bitset<kFlagBits>(mask).count() == names.size());
}

// Names of both directions as they are or slightly off, long lists now and then.
std::vector<vesk_string> nameList(Input& in) {
    // Usually 0 to 11 names. A first byte of 63, 127, 191 or 255 gives up to 255 instead: 63
    // followed by the 16-bit value 300 makes 44.
    std::vector<vesk_string> list(in.u8() % 64 == 63 ? in.u16() % 256 : in.u8() % 12);
    for (auto& name : list) {
        // Seven byte values in eight take the first branch. In the other, the NUL counts towards
        // the size even when the tail is empty: the 15 characters of AUDIO_FLAG_FAST become at
        // least 16.
        if (in.u8() % 8 != 0) {
            name = in.name(kAllNames);
        } else {
            // A known name, then a NUL and a tail: it differs from its C-string view.
            name = std::string(kAllNames[in.u8() % kAllNames.size()]) + '\0' + in.raw(in.u8() % 4);
        }
    }
    return list;
}

// Whatever the status, the mask may hold only bits that have names. The list that comes back is
// not compared with the original, which can hold repeats and unknown names.
void namesFirst(const Direction& direction, Input& in) {
    const std::vector<vesk_string> list = nameList(in);
    Lent<vesk_string> lent(list);
    const vesk_vec<vesk_string> names = listOf(list, &lent, in.flag());
    uint32_t mask = in.u32();
    const status_t status = direction.toHal(names, &mask);
    FUZZ_CHECK(lent.unchanged(sameText));
    FUZZ_CHECK(isCommonStatus(status));

    vesk_vec<vesk_string> back({vesk_string("stale")});
    FUZZ_CHECK(direction.fromHal(mask, &back) == 0);
    checkNamesBack(direction, mask, back);
    // checkNamesBack tolerates bits without a name; here there may be none.
    FUZZ_CHECK(std::bitset<kFlagBits>(mask).count() == back.size());
}

void fromHalAgainstModel(const Direction& direction, Input& in, Script script) {
    // All input is read before the comparison, so the function and its model work from the same
    // values.
    const uint32_t mask = in.u32();
    const std::vector<vesk_string> stale(in.u8() % 3, vesk_string("stale"));
    compareWithModel(direction.fromHalName, script, direction.fromHal, direction.modelFromHal,
                     [&](auto operation, Fields* fields) {
                         // Built anew for each operation, so neither sees the other's result.
                         vesk_vec<vesk_string> names(stale);
                         const status_t status = operation(mask, &names);
                         describe(fields, "flags", names);
                         return status;
                     });
}

void toHalAgainstModel(const Direction& direction, Input& in, Script script) {
    const vesk_vec<vesk_string> names(nameList(in));
    const uint32_t earlier = in.u32();
    compareWithModel(direction.toHalName, script, direction.toHal, direction.modelToHal,
                     [&](auto operation, Fields* fields) {
                         // Reset for each operation; bits left over from the earlier value would
                         // show up in the described field.
                         uint32_t mask = earlier;
                         const status_t status = operation(names, &mask);
                         describe(fields, "halFlags", mask);
                         return status;
                     });
}

// Input and output, each way.
constexpr Way kWays[] = {
        {[](Input& in, Script script) { fromHalAgainstModel(kInput, in, script); },
         [](Input& in) { maskFirst(kInput, in); }},
        {[](Input& in, Script script) { fromHalAgainstModel(kOutput, in, script); },
         [](Input& in) { maskFirst(kOutput, in); }},
        {[](Input& in, Script script) { toHalAgainstModel(kInput, in, script); },
         [](Input& in) { namesFirst(kInput, in); }},
        {[](Input& in, Script script) { toHalAgainstModel(kOutput, in, script); },
         [](Input& in) { namesFirst(kOutput, in); }},
};

}  // namespace

// libFuzzer calls this repeatedly in one process, possibly with size 0. The tables kept between
// calls are constant, so no run depends on the one before through them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return runWay(kWays, data, size);
}
