/*
 * Answers flag name lookups from a scripted set of rejected names and logs the names asked for.
 * Tests fill the set and read the log through FakePolicy, and both sides share one state under a
 * mutex, which lasts until reset().
 */
#include <mutex>
#include <set>

#include "FakeVeskUtils.h"
#include "vesk/policy/AudioPolicyConfig.h"

namespace coreutils::fakes {
namespace {

struct PolicyState {
    std::mutex mutex;
    std::set<std::string> rejected;
    std::vector<std::string> queries;
};

PolicyState& policyState() {
    static PolicyState instance;
    return instance;
}

}  // namespace

void FakePolicy::reset() {
    PolicyState& s = policyState();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.rejected.clear();
    // The swap also gives up the capacity, which clear() may keep.
    std::vector<std::string>().swap(s.queries);
}

void FakePolicy::reject(const std::string& name) {
    PolicyState& s = policyState();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.rejected.insert(name);
}

std::vector<std::string> FakePolicy::queries() {
    PolicyState& s = policyState();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.queries;
}

}  // namespace coreutils::fakes

namespace velmora::audio::policy::configuration::V7_1 {

// Any answer but -1 means "held"; 7 is as good as any.
constexpr AudioInOutFlag kHeld = static_cast<AudioInOutFlag>(7);

// Logged before the verdict, so queries() holds rejected names too, and a name asked for twice
// appears twice.
AudioInOutFlag stringToAudioInOutFlag(const std::string& name) {
    auto& s = coreutils::fakes::policyState();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.queries.push_back(name);
    return s.rejected.count(name) != 0 ? AudioInOutFlag::UNKNOWN : kHeld;
}

std::string toString(AudioChannelMask mask) {
    return "fake-mask#" + std::to_string(static_cast<int>(mask));
}

}  // namespace velmora::audio::policy::configuration::V7_1
