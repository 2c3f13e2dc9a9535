/*
 * Implements VeskUtils with conversions that are easy to predict: a number becomes a prefix, # and
 * the number, and is parsed back from that, while tags and addresses pass as text. The conversions
 * report their operation and arguments to record(), which logs and counts the call and returns the
 * status scripted for it. Where a conversion returns a status, a scripted failure also puts a
 * recognisable failure value in the output. Tests script and inspect all this through
 * FakeCommonLib, over one mutex-guarded state that persists until reset().
 */
#include "FakeVeskUtils.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string_view>

#include "vesk/audio/VeskUtils.h"

namespace coreutils::fakes {
namespace {

using velmora::hardware::vesk_string;
using velmora::hardware::vesk_vec;

// failAt is keyed by operation and zero-based call index, and callCounts holds the index that the
// operation's next call will get.
struct State {
    std::mutex mutex;
    std::vector<CommonCall> calls;
    std::map<CommonOp, size_t> callCounts;
    std::map<std::pair<CommonOp, size_t>, status_t> failAt;
    std::map<CommonOp, status_t> failEvery;
};

State& state() {
    static State instance;
    return instance;
}

// Records the call and returns the status scripted for it (0 when none is).
status_t record(CommonOp op, std::string arguments) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // The count rises for failing calls too. After failCall(op, 1, status) the first call gets
    // index 0 and passes, and the second gets index 1 and fails.
    const size_t index = s.callCounts[op]++;
    s.calls.push_back(CommonCall{op, std::move(arguments)});
    // The single-call script is looked up first, so a status of 0 set there lets one call succeed
    // while failEvery is in force.
    if (auto it = s.failAt.find({op, index}); it != s.failAt.end()) return it->second;
    if (auto it = s.failEvery.find(op); it != s.failEvery.end()) return it->second;
    return 0;
}

// {"a", "b"} gives "a;b". The separator depends on the text so far, so leading empty tags leave no
// trace, while {"a", ""} gives "a;".
std::string join(const std::vector<std::string>& tags) {
    std::string text;
    for (const std::string& tag : tags) text += (text.empty() ? "" : ";") + tag;
    return text;
}

std::string join(const vesk_vec<vesk_string>& tags) {
    std::string text;
    for (const vesk_string& tag : tags) text += (text.empty() ? "" : ";") + std::string(tag);
    return text;
}

// The output is written on failure as well: 5 with the prefix "source" gives "source#5", or
// "failed-source#5", which parseName then refuses for that prefix.
template <typename Value>
status_t nameFromHal(CommonOp op, const char* prefix, Value value, vesk_string* name) {
    const status_t status = record(op, std::to_string(value));
    *name = std::string(status == 0 ? "" : "failed-") + prefix + "#" + std::to_string(value);
    return status;
}

// Parses "<prefix>#<n>"; false when `name` has another form.
bool parseName(std::string_view name, std::string_view prefix, long long* value) {
    // The length test must come before the index, which would otherwise read past a name that is
    // just the prefix. It also refuses "source#", which has no digits.
    if (name.substr(0, prefix.size()) != prefix || name.size() <= prefix.size() + 1 || name[prefix.size()] != '#') {
        return false;
    }
    // strtoll needs a terminated string, which a view does not promise. "source#12x" stores 12 but
    // returns false, since parsing stops at the x.
    const std::string digits(name.substr(prefix.size() + 1));
    char* end = nullptr;
    *value = std::strtoll(digits.c_str(), &end, 10);
    return *end == '\0';
}

// A scripted failure takes precedence over the name's form. With none, a malformed name gives
// -EINVAL, and either way the output becomes kFailureMark.
template <typename Value>
status_t nameToHal(CommonOp op, const char* prefix, const vesk_string& name, Value* value) {
    status_t status = record(op, std::string(name));
    long long parsed = 0;
    if (status == 0 && !parseName(std::string(name), prefix, &parsed)) status = -EINVAL;
    *value = status == 0 ? static_cast<Value>(parsed) : static_cast<Value>(kFailureMark);
    return status;
}

// Cut to fit with its NUL; the bytes after the NUL are not written.
size_t writeTerminated(std::string_view text, char* field, size_t size) {
    // The size must be at least 1, or size - 1 wraps around. With size 4, "abcdef" is cut to "abc"
    // and the result is 4, counting the NUL.
    const size_t copied = std::min(text.size(), size - 1);
    std::memcpy(field, text.data(), copied);
    field[copied] = '\0';
    return copied + 1;
}

void writeText(std::string_view text, char* field, size_t size) {
    const size_t written = writeTerminated(text, field, size);
    std::memset(field + written, 0, size - written);
}

}  // namespace

const char* toString(CommonOp op) {
    switch (op) {
        case CommonOp::deviceAddressToHal: return "deviceAddressToHal";
        case CommonOp::deviceAddressFromHal: return "deviceAddressFromHal";
        case CommonOp::audioSourceFromHal: return "audioSourceFromHal";
        case CommonOp::audioSourceToHal: return "audioSourceToHal";
        case CommonOp::audioUsageFromHal: return "audioUsageFromHal";
        case CommonOp::audioUsageToHal: return "audioUsageToHal";
        case CommonOp::audioContentTypeFromHal: return "audioContentTypeFromHal";
        case CommonOp::audioContentTypeToHal: return "audioContentTypeToHal";
        case CommonOp::audioChannelMaskFromHal: return "audioChannelMaskFromHal";
        case CommonOp::audioChannelMaskToHal: return "audioChannelMaskToHal";
        case CommonOp::splitAudioTags: return "splitAudioTags";
        case CommonOp::filterOutNonVendorTags: return "filterOutNonVendorTags";
        case CommonOp::audioTagsFromHal: return "audioTagsFromHal";
        case CommonOp::audioTagsToHal: return "audioTagsToHal";
    }
    return "?";
}

void FakeCommonLib::reset() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    std::vector<CommonCall>().swap(s.calls);
    s.callCounts.clear();
    s.failAt.clear();
    s.failEvery.clear();
}

// The index counts from the last reset(), not from this call: an index already passed has no
// effect.
void FakeCommonLib::failCall(CommonOp op, size_t callIndex, status_t status) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.failAt[{op, callIndex}] = status;
}

void FakeCommonLib::failEvery(CommonOp op, status_t status) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.failEvery[op] = status;
}

std::vector<CommonCall> FakeCommonLib::calls() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.calls;
}

std::vector<CommonCall> FakeCommonLib::calls(CommonOp op) {
    std::vector<CommonCall> selected;
    // calls() takes the mutex and returns a copy. Holding the lock here as well would deadlock, as
    // std::mutex is not recursive.
    for (const CommonCall& call : calls()) {
        if (call.op == op) selected.push_back(call);
    }
    return selected;
}

}  // namespace coreutils::fakes

namespace velmora::hardware::audio::common::V7_0::implementation {

using coreutils::fakes::CommonOp;
using coreutils::fakes::kFailureMark;
using coreutils::fakes::record;

status_t VeskUtils::deviceAddressToHal(const DeviceAddress& device, audio_devices_t* halDeviceType,
                                       char* halDeviceAddress) {
    const std::string type(device.deviceType);
    const std::string address(device.address.id);
    const status_t status = record(CommonOp::deviceAddressToHal, type + "," + address);
    long long parsed = 0;
    // A malformed type returns with both outputs untouched, whereas a scripted failure goes on to
    // overwrite them.
    if (status == 0 && !coreutils::fakes::parseName(type, "device", &parsed)) return -EINVAL;
    *halDeviceType = status == 0 ? static_cast<audio_devices_t>(parsed) : static_cast<audio_devices_t>(kFailureMark);
    coreutils::fakes::writeTerminated(status == 0 ? address : "failed", halDeviceAddress, AUDIO_DEVICE_ADDRESS_SIZE);
    return status;
}

status_t VeskUtils::deviceAddressFromHal(audio_devices_t halDeviceType, const char* halDeviceAddress,
                                         DeviceAddress* device) {
    // As a platform may: the output's texts go before the address text is read.
    device->deviceType = vesk_string();
    device->address.id = vesk_string();
    // The bound lets an address fill the whole field without a NUL.
    const std::string address(halDeviceAddress, strnlen(halDeviceAddress, AUDIO_DEVICE_ADDRESS_SIZE));
    const status_t status = record(CommonOp::deviceAddressFromHal, std::to_string(halDeviceType) + "," + address);
    device->deviceType = std::string(status == 0 ? "" : "failed-") + "device#" + std::to_string(halDeviceType);
    device->address.id = address;
    return status;
}

status_t VeskUtils::audioSourceFromHal(audio_source_t halSource, vesk_string* source) {
    return coreutils::fakes::nameFromHal(CommonOp::audioSourceFromHal, "source", halSource, source);
}

status_t VeskUtils::audioSourceToHal(const vesk_string& source, audio_source_t* halSource) {
    return coreutils::fakes::nameToHal(CommonOp::audioSourceToHal, "source", source, halSource);
}

status_t VeskUtils::audioUsageFromHal(audio_usage_t halUsage, vesk_string* usage) {
    return coreutils::fakes::nameFromHal(CommonOp::audioUsageFromHal, "usage", halUsage, usage);
}

status_t VeskUtils::audioUsageToHal(const vesk_string& usage, audio_usage_t* halUsage) {
    return coreutils::fakes::nameToHal(CommonOp::audioUsageToHal, "usage", usage, halUsage);
}

status_t VeskUtils::audioContentTypeFromHal(audio_content_type_t halContentType, vesk_string* contentType) {
    return coreutils::fakes::nameFromHal(CommonOp::audioContentTypeFromHal, "content", halContentType, contentType);
}

status_t VeskUtils::audioContentTypeToHal(const vesk_string& contentType, audio_content_type_t* halContentType) {
    return coreutils::fakes::nameToHal(CommonOp::audioContentTypeToHal, "content", contentType, halContentType);
}

// The direction survives only in the text: mask 12 is logged as "12,in" and named "in-mask#12" for
// an input.
status_t VeskUtils::audioChannelMaskFromHal(audio_channel_mask_t halChannelMask, bool isInput,
                                            vesk_string* channelMask) {
    const status_t status =
            record(CommonOp::audioChannelMaskFromHal, std::to_string(halChannelMask) + (isInput ? ",in" : ",out"));
    *channelMask = std::string(status == 0 ? "" : "failed-") + (isInput ? "in-mask#" : "out-mask#") +
                   std::to_string(halChannelMask);
    return status;
}

status_t VeskUtils::audioChannelMaskToHal(const vesk_string& channelMask, audio_channel_mask_t* halChannelMask) {
    status_t status = record(CommonOp::audioChannelMaskToHal, std::string(channelMask));
    long long parsed = 0;
    // Either direction's prefix is accepted, and the numeric result does not tell which it was.
    if (status == 0 && !coreutils::fakes::parseName(std::string(channelMask), "in-mask", &parsed) &&
        !coreutils::fakes::parseName(std::string(channelMask), "out-mask", &parsed)) {
        status = -EINVAL;
    }
    *halChannelMask = status == 0 ? static_cast<audio_channel_mask_t>(parsed) : kFailureMark;
    return status;
}

std::vector<std::string> VeskUtils::splitAudioTags(const char* halTags) {
    std::string_view text(halTags, strnlen(halTags, AUDIO_TAGS_SIZE));
    // The status is dropped, as the return type cannot carry one, so a failure scripted for this
    // operation changes nothing.
    record(CommonOp::splitAudioTags, std::string(text));
    std::vector<std::string> tags;
    while (!text.empty()) {
        // For "a;;b" the ends are 1, 0 and 1, giving "a", nothing and "b". With no separator left,
        // find() returns npos and the minimum takes the rest.
        const size_t end = std::min(text.find(';'), text.size());
        if (end != 0) tags.emplace_back(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return tags;
}

std::vector<std::string> VeskUtils::filterOutNonVendorTags(const std::vector<std::string>& tags) {
    record(CommonOp::filterOutNonVendorTags, coreutils::fakes::join(tags));
    std::vector<std::string> vendorTags;
    for (const std::string& tag : tags) {
        // Searching backwards from position 0 can match only at the start, so "VX_A" stays and
        // "A_VX_" goes.
        if (tag.rfind("VX_", 0) == 0) vendorTags.push_back(tag);
    }
    return vendorTags;
}

vesk_vec<vesk_string> VeskUtils::filterOutNonVendorTags(const vesk_vec<vesk_string>& tags) {
    // Both overloads log under the same operation, so they share its call indices and scripted
    // failures.
    record(CommonOp::filterOutNonVendorTags, coreutils::fakes::join(tags));
    std::vector<vesk_string> vendorTags;
    for (const vesk_string& tag : tags) {
        if (std::string_view(tag.c_str(), tag.size()).substr(0, 3) == "VX_") vendorTags.push_back(tag);
    }
    return vesk_vec<vesk_string>(vendorTags);
}

status_t VeskUtils::audioTagsFromHal(const std::vector<std::string>& tags, vesk_vec<vesk_string>* halTags) {
    const status_t status = record(CommonOp::audioTagsFromHal, coreutils::fakes::join(tags));
    if (status != 0) {
        *halTags = std::vector<vesk_string>{vesk_string("failed-tags")};
        return status;
    }
    *halTags = std::vector<vesk_string>(tags.begin(), tags.end());
    return 0;
}

status_t VeskUtils::audioTagsToHal(const vesk_vec<vesk_string>& tags, char* halTags) {
    const std::string text = coreutils::fakes::join(tags);
    const status_t status = record(CommonOp::audioTagsToHal, text);
    // Zeroes the field past the text, so all its bytes are defined. Text that does not fit is cut
    // with the status still 0, while the log keeps it whole.
    coreutils::fakes::writeText(status == 0 ? text : "failed-tags", halTags, AUDIO_TAGS_SIZE);
    return status;
}

}  // namespace velmora::hardware::audio::common::V7_0::implementation
