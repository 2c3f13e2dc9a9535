// A scriptable stand-in for the common audio conversion library and the policy
// configuration enumeration. Linked ahead of the real libraries, its definitions of the
// same symbols are the ones the product calls.
//
// Outputs are recognisable and reversible:
//   source, usage, content type  "source#<n>", "usage#<n>", "content#<n>"
//   channel mask                 "in-mask#<n>" or "out-mask#<n>" (by isInput)
//   device                       deviceType "device#<n>", address.id the address text; to
//                                the legacy pair, the text and its NUL, no byte after it;
//                                from it, neither address.mac nor address.kind is written,
//                                and the type and address texts are emptied before the
//                                address text is read
//   tags                         split on and joined with ';', at most 255 bytes written
//   vendor tags                  tags that start with "VX_"
//   default channel mask         toString(AudioChannelMask) gives "fake-mask#<n>"
// A call scripted to fail returns its status and leaves a marker instead: the text
// "failed-<output>#<n>" (for example "failed-source#5"), the value kFailureMark, the
// address text "failed", or the single tag "failed-tags". A device type of another form
// than "device#<n>" fails with -EINVAL and writes neither the type nor the address.
#ifndef COREUTILS_TESTS_FAKE_VESKUTILS_H
#define COREUTILS_TESTS_FAKE_VESKUTILS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "vesk/audio/legacy_types.h"

#define COREUTILS_FAKE_EXPORT __attribute__((visibility("default")))

namespace coreutils::fakes {

enum class CommonOp {
    deviceAddressToHal,
    deviceAddressFromHal,
    audioSourceFromHal,
    audioSourceToHal,
    audioUsageFromHal,
    audioUsageToHal,
    audioContentTypeFromHal,
    audioContentTypeToHal,
    audioChannelMaskFromHal,
    audioChannelMaskToHal,
    splitAudioTags,
    filterOutNonVendorTags,
    audioTagsFromHal,
    audioTagsToHal,
};

COREUTILS_FAKE_EXPORT const char* toString(CommonOp op);

constexpr int32_t kFailureMark = 0x7E57;

// One call as the fake saw it. `arguments` is the call's input in text form:
//   ...FromHal of a value      "<n>"   (channel mask: "<n>,in" or "<n>,out")
//   ...ToHal of a name         "<name>"
//   deviceAddressFromHal       "<n>,<address text>"
//   deviceAddressToHal         "<deviceType>,<address.id>"
//   tag operations             the tags joined with ';' (splitAudioTags: its text)
struct CommonCall {
    CommonOp op;
    std::string arguments;

    friend bool operator==(const CommonCall& lhs, const CommonCall& rhs) {
        return lhs.op == rhs.op && lhs.arguments == rhs.arguments;
    }
};

class COREUTILS_FAKE_EXPORT FakeCommonLib {
  public:
    // Forgets every scripted failure and every recorded call.
    static void reset();
    // The call number `callIndex` (from 0, counted per operation since reset) fails with `status`.
    static void failCall(CommonOp op, size_t callIndex, status_t status);
    // Every call of `op` fails with `status`.
    static void failEvery(CommonOp op, status_t status);
    static std::vector<CommonCall> calls();
    static std::vector<CommonCall> calls(CommonOp op);
};

class COREUTILS_FAKE_EXPORT FakePolicy {
  public:
    // Accepts every flag name again and forgets the recorded queries.
    static void reset();
    // stringToAudioInOutFlag answers -1 for `name` from now on.
    static void reject(const std::string& name);
    // The names stringToAudioInOutFlag was asked about, in order.
    static std::vector<std::string> queries();
};

// Resets both fakes when made and when destroyed.
struct FakeScope {
    FakeScope() { resetAll(); }
    ~FakeScope() { resetAll(); }
    FakeScope(const FakeScope&) = delete;
    FakeScope& operator=(const FakeScope&) = delete;

    static void resetAll() {
        FakeCommonLib::reset();
        FakePolicy::reset();
    }
};

}  // namespace coreutils::fakes

#endif  // COREUTILS_TESTS_FAKE_VESKUTILS_H
