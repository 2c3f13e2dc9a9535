/*
 * Checks that VeskUtils converts audio sources, usages, channel masks, device addresses and tags
 * between their legacy C form and the string-based interface records. Most tests convert a value
 * one way, feed the result back and compare it with the start, then try input that has to fail and
 * look at both the status and what is left in the output. Outputs are usually seeded with a value
 * no success would give, so a missing write shows up. The tag tests chain three calls: split marks
 * a tail cut off by the field's end with a trailing NUL, the vendor filter lets that marked piece
 * through, and the conversion turns the mark into -EOVERFLOW.
 */
#include "vesk/audio/VeskUtils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "AllocationCounter.h"

namespace velmora::hardware::audio::common::V7_0::implementation {
namespace {

using coreutils::testing::AllocationScope;
using ::testing::ElementsAre;

// Pairs a legacy value with the exact name expected for it. It is a template so that sources and
// usages can share it.
template <typename Value>
struct Named {
    Value value;
    const char* name;
};

TEST(VeskUtilsNames, SourcesUsagesAndContentTypesRoundTrip) {
    const Named<audio_source_t> sources[] = {{AUDIO_SOURCE_DEFAULT, "AUDIO_SOURCE_DEFAULT"},
                                             {AUDIO_SOURCE_MIC, "AUDIO_SOURCE_MIC"},
                                             {AUDIO_SOURCE_CAMCORDER, "AUDIO_SOURCE_CAMCORDER"},
                                             {AUDIO_SOURCE_HOTWORD, "AUDIO_SOURCE_HOTWORD"}};
    for (const auto& source : sources) {
        SCOPED_TRACE(source.name);
        vesk_string name;
        // ASSERT rather than EXPECT: the way back below starts from the name written here, so
        // after a failure the rest of the test would only report follow-on errors.
        ASSERT_EQ(VeskUtils::audioSourceFromHal(source.value, &name), 0);
        EXPECT_EQ(name, source.name);
        // Starts at a value none of the rows expects, so a lookup that returns 0 without writing
        // fails the comparison.
        audio_source_t value = -1;
        ASSERT_EQ(VeskUtils::audioSourceToHal(name, &value), 0);
        EXPECT_EQ(value, source.value);
    }
    vesk_string usage;
    ASSERT_EQ(VeskUtils::audioUsageFromHal(AUDIO_USAGE_ASSISTANCE_NAVIGATION_GUIDANCE, &usage), 0);
    audio_usage_t usageValue = 0;
    ASSERT_EQ(VeskUtils::audioUsageToHal(usage, &usageValue), 0);
    EXPECT_EQ(usageValue, AUDIO_USAGE_ASSISTANCE_NAVIGATION_GUIDANCE);
    vesk_string contentType;
    ASSERT_EQ(VeskUtils::audioContentTypeFromHal(AUDIO_CONTENT_TYPE_MUSIC, &contentType), 0);
    EXPECT_EQ(contentType, "AUDIO_CONTENT_TYPE_MUSIC");
}

TEST(VeskUtilsNames, UnknownValuesAndNamesFailAndLeaveTheOutput) {
    vesk_string name("kept");
    EXPECT_EQ(VeskUtils::audioSourceFromHal(12345, &name), -EINVAL);
    EXPECT_EQ(name, "kept");
    audio_usage_t usage = 77;
    // Names match byte for byte and only within their own kind: the empty name, a change of case,
    // a trailing space and a valid source name must each fail as a usage.
    for (const char* unknown : {"", "AUDIO_USAGE_media", "AUDIO_USAGE_MEDIA ", "AUDIO_SOURCE_MIC"}) {
        SCOPED_TRACE(unknown);
        EXPECT_EQ(VeskUtils::audioUsageToHal(vesk_string(unknown), &usage), -EINVAL);
        EXPECT_EQ(usage, 77);
    }
}

TEST(VeskUtilsChannelMasks, DirectionPicksTheNameAndNamesCarryTheirDirection) {
    struct Case {
        audio_channel_mask_t mask;
        bool isInput;
        const char* name;  // null: no name in that direction
    };
    // A mask alone does not identify a name, so the direction is part of each row.
    // AUDIO_CHANNEL_NONE is valid both ways under one name, while a stereo mask asked for in the
    // opposite direction has none.
    const Case cases[] = {
            {AUDIO_CHANNEL_IN_STEREO, true, "AUDIO_CHANNEL_IN_STEREO"},
            {AUDIO_CHANNEL_OUT_STEREO, false, "AUDIO_CHANNEL_OUT_STEREO"},
            {AUDIO_CHANNEL_NONE, true, "AUDIO_CHANNEL_NONE"},
            {AUDIO_CHANNEL_NONE, false, "AUDIO_CHANNEL_NONE"},
            {AUDIO_CHANNEL_OUT_STEREO, true, nullptr},
            {AUDIO_CHANNEL_IN_STEREO, false, nullptr},
            {0xDEAD, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mask << (c.isInput ? " in" : " out"));
        vesk_string name;
        const status_t status = VeskUtils::audioChannelMaskFromHal(c.mask, c.isInput, &name);
        if (c.name == nullptr) {
            EXPECT_EQ(status, -EINVAL);
            // No name was produced, so there is nothing to convert back.
            continue;
        }
        ASSERT_EQ(status, 0);
        EXPECT_EQ(name, c.name);
        audio_channel_mask_t back = 0xFFFF;
        // The way back takes no direction, because the name already settles which mask is meant.
        ASSERT_EQ(VeskUtils::audioChannelMaskToHal(name, &back), 0);
        EXPECT_EQ(back, c.mask);
    }
}

TEST(VeskUtilsNames, NamesAtEitherEndAndPrefixesOfOthersAreFoundNearMissesAreNot) {
    // AUDIO_USAGE_VOICE_COMMUNICATION is also the start of the signalling name, so a lookup that
    // settled for a common prefix could return the wrong one of the two.
    const Named<audio_usage_t> found[] = {
            {AUDIO_USAGE_ALARM, "AUDIO_USAGE_ALARM"},
            {AUDIO_USAGE_VOICE_COMMUNICATION_SIGNALLING, "AUDIO_USAGE_VOICE_COMMUNICATION_SIGNALLING"},
            {AUDIO_USAGE_VOICE_COMMUNICATION, "AUDIO_USAGE_VOICE_COMMUNICATION"},
            {AUDIO_USAGE_NOTIFICATION, "AUDIO_USAGE_NOTIFICATION"},
            {AUDIO_USAGE_UNKNOWN, "AUDIO_USAGE_UNKNOWN"},
    };
    for (const auto& usage : found) {
        SCOPED_TRACE(usage.name);
        audio_usage_t value = -1;
        ASSERT_EQ(VeskUtils::audioUsageToHal(vesk_string(usage.name), &value), 0);
        EXPECT_EQ(value, usage.value);
        vesk_string name;
        ASSERT_EQ(VeskUtils::audioUsageFromHal(usage.value, &name), 0);
        EXPECT_EQ(name, usage.name);
    }
    // Near misses on each side of the real names: "AAA" sorts before them and "AUDIO_USAGE_ZZZ"
    // after, "AUDIO_USAGE_ALAR" is one character short, and the last two run one character past a
    // valid name.
    for (const char* miss : {"AAA", "AUDIO_USAGE_", "AUDIO_USAGE_ALAR", "AUDIO_USAGE_ZZZ",
                             "AUDIO_USAGE_VOICE_COMMUNICATION_SIGNALLINGS", "AUDIO_USAGE_NOTIFICATION_"}) {
        SCOPED_TRACE(miss);
        audio_usage_t value = -1;
        EXPECT_EQ(VeskUtils::audioUsageToHal(vesk_string(miss), &value), -EINVAL);
        EXPECT_EQ(value, -1);
    }
}

TEST(VeskUtilsNames, LookupsToTheLegacyFormNeverAllocate) {
    // The strings are built before the counting scope opens, because a non-empty vesk_string
    // allocates its own storage and would be counted against the lookups.
    const vesk_string source("AUDIO_SOURCE_VOICE_COMMUNICATION");
    const vesk_string mask("AUDIO_CHANNEL_OUT_5POINT1");
    const vesk_string unknown("AUDIO_SOURCE_NOT_THERE");
    audio_source_t sourceValue = 0;
    audio_channel_mask_t maskValue = 0;
    AllocationScope scope;
    EXPECT_EQ(VeskUtils::audioSourceToHal(source, &sourceValue), 0);
    EXPECT_EQ(VeskUtils::audioChannelMaskToHal(mask, &maskValue), 0);
    // The failing path counts too: an unknown name must be turned down without allocating, for
    // instance for an error text.
    EXPECT_EQ(VeskUtils::audioSourceToHal(unknown, &sourceValue), -EINVAL);
    EXPECT_EQ(scope.count(), 0u);
}

// A legacy field in its own heap block, so that a read or write past it is caught.
std::unique_ptr<char[]> field(size_t size, char fill) {
    auto bytes = std::make_unique<char[]>(size);
    // A fill other than NUL makes a missing terminator visible, since make_unique alone would hand
    // out zeroed bytes.
    std::memset(bytes.get(), fill, size);
    return bytes;
}

TEST(VeskUtilsDevices, TextAndMacAddressesRoundTrip) {
    struct Case {
        audio_devices_t type;
        const char* address;
    };
    // The Bluetooth address is in upper case because the text is compared exactly after passing
    // through six binary bytes, which do not remember the case of their digits. The last row is
    // the longest at 31 characters.
    const Case cases[] = {{AUDIO_DEVICE_OUT_SPEAKER, ""},
                          {AUDIO_DEVICE_OUT_BUS, "bus0_media_out"},
                          {AUDIO_DEVICE_IN_USB_DEVICE, "card=1;device=0"},
                          {AUDIO_DEVICE_OUT_BLUETOOTH_A2DP, "00:1A:7D:DA:71:13"},
                          {AUDIO_DEVICE_IN_BUILTIN_MIC, "bottom"},
                          {AUDIO_DEVICE_OUT_BUS, "0123456789012345678901234567890"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        DeviceAddress device;
        ASSERT_EQ(VeskUtils::deviceAddressFromHal(c.type, c.address, &device), 0);
        audio_devices_t type = 0;
        auto address = field(AUDIO_DEVICE_ADDRESS_SIZE, 'x');
        ASSERT_EQ(VeskUtils::deviceAddressToHal(device, &type, address.get()), 0);
        EXPECT_EQ(type, c.type);
        EXPECT_STREQ(address.get(), c.address);
        // The field was filled with 'x', so even for a short address the conversion has to write
        // its very last byte, not just the text and one terminator.
        EXPECT_EQ(address[AUDIO_DEVICE_ADDRESS_SIZE - 1], '\0');
    }
}

TEST(VeskUtilsDevices, BluetoothAddressesAreParsedAsMac) {
    DeviceAddress device;
    ASSERT_EQ(VeskUtils::deviceAddressFromHal(AUDIO_DEVICE_OUT_BLUETOOTH_SCO, "0a:1B:2c:3D:4e:5F", &device), 0);
    EXPECT_EQ(device.deviceType, "AUDIO_DEVICE_OUT_BLUETOOTH_SCO");
    EXPECT_EQ(device.address.kind, DeviceAddress::Address::Kind::mac);
    // Hex digits of either case are read, so "0a:1B" gives 0x0A, 0x1B.
    EXPECT_THAT(device.address.mac, ElementsAre(0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F));
    // One row for each way to be malformed: no text, five groups instead of six, a digit outside
    // hex, and the wrong separator.
    for (const char* bad : {"", "0a:1B:2c:3D:4e", "0a:1B:2c:3D:4e:5G", "0a-1B-2c-3D-4e-5F"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(VeskUtils::deviceAddressFromHal(AUDIO_DEVICE_OUT_BLUETOOTH_SCO, bad, &device), -EINVAL);
    }
}

TEST(VeskUtilsDevices, UnknownTypesFail) {
    DeviceAddress device;
    // Fills the record first, so that the failing call after it has old contents to clear.
    ASSERT_EQ(VeskUtils::deviceAddressFromHal(AUDIO_DEVICE_OUT_BUS, "bus0", &device), 0);
    EXPECT_EQ(VeskUtils::deviceAddressFromHal(0x40000000u, "x", &device), -EINVAL);
    EXPECT_TRUE(device.deviceType.empty()) << "an earlier device does not survive";
    EXPECT_TRUE(device.address.id.empty());
    device.deviceType = "AUDIO_DEVICE_OUT_NOWHERE";
    audio_devices_t type = 5;
    char address[AUDIO_DEVICE_ADDRESS_SIZE];
    EXPECT_EQ(VeskUtils::deviceAddressToHal(device, &type, address), -EINVAL);
    // Unlike the name lookups, which leave their output alone on failure, this conversion resets
    // the type, so the 5 must be gone.
    EXPECT_EQ(type, AUDIO_DEVICE_NONE);
}

TEST(VeskUtilsDevices, AddressWithoutNulIsReadOnlyWithinItsField) {
    // Every byte is 'a', so nothing but the field size can end the read. Such an address is
    // refused outright instead of being cut.
    auto address = field(AUDIO_DEVICE_ADDRESS_SIZE, 'a');
    DeviceAddress device;
    EXPECT_EQ(VeskUtils::deviceAddressFromHal(AUDIO_DEVICE_OUT_BUS, address.get(), &device), -EINVAL);
    EXPECT_TRUE(device.address.id.empty());
}

TEST(VeskUtilsDevices, AddressTooLongIsCutTerminatedAndReported) {
    DeviceAddress device;
    device.deviceType = "AUDIO_DEVICE_OUT_BUS";
    device.address.id = std::string(40, 'b');
    audio_devices_t type = 0;
    auto address = field(AUDIO_DEVICE_ADDRESS_SIZE, 'x');
    // An overflow still delivers a usable result: the type is written, and the field holds the
    // first AUDIO_DEVICE_ADDRESS_SIZE - 1 characters and a terminator. Callers have to look at the
    // status to learn of the cut.
    EXPECT_EQ(VeskUtils::deviceAddressToHal(device, &type, address.get()), -EOVERFLOW);
    EXPECT_EQ(type, AUDIO_DEVICE_OUT_BUS);
    EXPECT_EQ(std::string(address.get()), std::string(AUDIO_DEVICE_ADDRESS_SIZE - 1, 'b'));
}

TEST(VeskUtilsTags, SplitSkipsEmptyPiecesAndReadsAtMostTheField) {
    EXPECT_THAT(VeskUtils::splitAudioTags("VX_ACME_a;;b;"), ElementsAre("VX_ACME_a", "b"));
    EXPECT_TRUE(VeskUtils::splitAudioTags("").empty());
    auto tags = field(AUDIO_TAGS_SIZE, 't');
    tags[100] = ';';
    const auto split = VeskUtils::splitAudioTags(tags.get());
    ASSERT_EQ(split.size(), 2u);
    EXPECT_EQ(split[0], std::string(100, 't'));
    // The separator at index 100 leaves AUDIO_TAGS_SIZE - 101 bytes behind it. The extra NUL is an
    // unambiguous mark, since a NUL inside the field would have ended the text and so can't be
    // part of a tag.
    EXPECT_EQ(split[1], std::string(AUDIO_TAGS_SIZE - 101, 't') + '\0') << "the unterminated tail, marked";
}

TEST(VeskUtilsTags, VendorTagsFollowTheVxRule) {
    // The rejected names show the rule's limits: nothing after the vendor part, an empty vendor
    // part, a lower-case vendor part, and no prefix at all. Digits are accepted, as in "VX_A1_b".
    const std::vector<std::string> tags = {"VX_ACME_loud", "VX_ACME_", "VX__x", "VX_acme_x", "plain", "VX_A1_b"};
    EXPECT_THAT(VeskUtils::filterOutNonVendorTags(tags), ElementsAre("VX_ACME_loud", "VX_A1_b"));
    const vesk_vec<vesk_string> halTags(std::vector<vesk_string>(tags.begin(), tags.end()));
    // vesk_vec has no member types such as value_type, which ElementsAre needs, so the result goes
    // through its conversion to std::vector.
    EXPECT_THAT(std::vector<vesk_string>(VeskUtils::filterOutNonVendorTags(halTags)),
                ElementsAre("VX_ACME_loud", "VX_A1_b"));
}

TEST(VeskUtilsTags, TagsRoundTripThroughTheLegacyText) {
    const std::vector<std::string> tags = {"VX_ACME_night", "ducking", "x"};
    vesk_vec<vesk_string> halTags;
    ASSERT_EQ(VeskUtils::audioTagsFromHal(tags, &halTags), 0);
    auto text = field(AUDIO_TAGS_SIZE, 'z');
    ASSERT_EQ(VeskUtils::audioTagsToHal(halTags, text.get()), 0);
    EXPECT_STREQ(text.get(), "VX_ACME_night;ducking;x");
    EXPECT_EQ(text[AUDIO_TAGS_SIZE - 1], '\0');
    EXPECT_EQ(VeskUtils::splitAudioTags(text.get()), tags);
}

TEST(VeskUtilsTags, InvalidTagsAreReported) {
    vesk_vec<vesk_string> halTags;
    EXPECT_EQ(VeskUtils::audioTagsFromHal({"ok", ""}, &halTags), -EINVAL);
    // The empty tag is reported but not dropped, so the positions of the tags stay the same.
    EXPECT_EQ(halTags.size(), 2u);
    // Written as it is, "a;b" would read back as two tags. It is left out with an error, and the
    // valid "c" is still written.
    const vesk_vec<vesk_string> withSeparator{vesk_string("a;b"), vesk_string("c")};
    char text[AUDIO_TAGS_SIZE];
    EXPECT_EQ(VeskUtils::audioTagsToHal(withSeparator, text), -EINVAL);
    EXPECT_STREQ(text, "c");
}

TEST(VeskUtilsTags, TagsFromAFieldWithoutNulAreKeptAndReported) {
    auto text = field(AUDIO_TAGS_SIZE, 'x');
    vesk_vec<vesk_string> halTags;
    // With neither separator nor NUL, the split gives one piece of AUDIO_TAGS_SIZE characters plus
    // the mark. The conversion removes the mark, hence the size expected below.
    EXPECT_EQ(VeskUtils::audioTagsFromHal(VeskUtils::splitAudioTags(text.get()), &halTags), -EOVERFLOW);
    ASSERT_EQ(halTags.size(), 1u);
    EXPECT_EQ(halTags[0].size(), size_t{AUDIO_TAGS_SIZE});
    // The longest tags that fit: 100 characters, one separator and AUDIO_TAGS_SIZE - 102 more make
    // AUDIO_TAGS_SIZE - 1, which leaves one byte for the terminator.
    const std::vector<std::string> fits = {std::string(100, 'a'), std::string(AUDIO_TAGS_SIZE - 102, 'b')};
    EXPECT_EQ(VeskUtils::audioTagsFromHal(fits, &halTags), 0);
}

// The steps a caller takes from a legacy tag field: split, filter when asked, convert.
status_t tagsFromField(const char* field, bool vendorTagsOnly, vesk_vec<vesk_string>* halTags) {
    std::vector<std::string> tags = VeskUtils::splitAudioTags(field);
    // Filtering has to come before the conversion, which consumes the mark, and the filter must
    // pass a marked tail even if it is no vendor tag, or the overflow would go unreported.
    if (vendorTagsOnly) tags = VeskUtils::filterOutNonVendorTags(tags);
    return VeskUtils::audioTagsFromHal(tags, halTags);
}

// A field of AUDIO_TAGS_SIZE bytes and no NUL: `head`, then `repeated` up to the field's end.
std::unique_ptr<char[]> unterminatedField(const std::string& head, const std::string& repeated) {
    auto bytes = field(AUDIO_TAGS_SIZE, ' ');
    // `repeated` must not be empty, since its size is the divisor. With "plain" and ";", bytes 0
    // to 4 hold the head and all later ones a separator.
    for (size_t i = 0; i < AUDIO_TAGS_SIZE; ++i) {
        bytes[i] = i < head.size() ? head[i] : repeated[(i - head.size()) % repeated.size()];
    }
    return bytes;
}

TEST(VeskUtilsTags, FieldWithoutNulIsReportedWithAndWithoutTheVendorFilter) {
    struct Case {
        const char* name;
        const char* head;
        const char* repeated;
        const char* lastKept;  // the cut tail: kept as the last tag, never reported as converted
    };
    // Both 13-character patterns end nine characters into a copy, which leaves "VX_ACME_l" and,
    // after "plain;", "VX_". These tails follow from AUDIO_TAGS_SIZE, so a change of that size
    // means working them out again.
    const Case cases[] = {
            {"one cut tag", "", "x", nullptr},
            {"a cut tail that reads as a vendor tag", "", "VX_ACME_loud;", "VX_ACME_l"},
            {"a cut tail that is no vendor tag", "", "plain;VX_B_v;", "VX_"},
            {"a separator at the end, so no cut tag", "VX_ACME_whole", ";", nullptr},
    };
    for (const Case& c : cases) {
        for (const bool vendorTagsOnly : {false, true}) {
            SCOPED_TRACE(::testing::Message() << c.name << (vendorTagsOnly ? ", vendor tags only" : ""));
            const auto text = unterminatedField(c.head, c.repeated);
            vesk_vec<vesk_string> halTags;
            EXPECT_EQ(tagsFromField(text.get(), vendorTagsOnly, &halTags), -EOVERFLOW);
            if (c.lastKept != nullptr) {
                ASSERT_FALSE(halTags.empty());
                EXPECT_EQ(halTags[halTags.size() - 1], c.lastKept);
            }
        }
    }
}

// A field without NUL whose last bytes are separators holds no cut tag: its tail is empty,
// so the conversion gives the whole tags before it and no empty tag.
TEST(VeskUtilsTags, FieldWithoutNulEndingInSeparatorsGivesItsWholeTagsAndNoEmptyOne) {
    using Tags = std::vector<std::string>;
    // Built by count, because the literal "\0" would be read as a C string and give an empty one.
    const std::string kEmptyMarkedTail(1, '\0');
    struct Case {
        const char* head;  // then separators to the field's end
        Tags split;
        Tags filtered;
        Tags converted;
        Tags convertedVendorTagsOnly;
    };
    // In the "plain" row the split gives the tag and a bare mark, the filter drops the tag but
    // keeps the mark, and the conversion then yields no tags while still returning -EOVERFLOW.
    const Case cases[] = {
            {"VX_ACME_whole",
             {"VX_ACME_whole", kEmptyMarkedTail},
             {"VX_ACME_whole", kEmptyMarkedTail},
             {"VX_ACME_whole"},
             {"VX_ACME_whole"}},
            {"plain", {"plain", kEmptyMarkedTail}, {kEmptyMarkedTail}, {"plain"}, {}},
            {"plain;VX_ACME_b",
             {"plain", "VX_ACME_b", kEmptyMarkedTail},
             {"VX_ACME_b", kEmptyMarkedTail},
             {"plain", "VX_ACME_b"},
             {"VX_ACME_b"}},
            {"", {kEmptyMarkedTail}, {kEmptyMarkedTail}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << '"' << c.head << "\" then separators");
        const auto text = unterminatedField(c.head, ";");
        const Tags split = VeskUtils::splitAudioTags(text.get());
        EXPECT_EQ(split, c.split);
        EXPECT_EQ(VeskUtils::filterOutNonVendorTags(split), c.filtered);
        for (const bool vendorTagsOnly : {false, true}) {
            SCOPED_TRACE(vendorTagsOnly ? "vendor tags only" : "all tags");
            vesk_vec<vesk_string> halTags;
            EXPECT_EQ(tagsFromField(text.get(), vendorTagsOnly, &halTags), -EOVERFLOW);
            EXPECT_EQ(Tags(halTags.begin(), halTags.end()), vendorTagsOnly ? c.convertedVendorTagsOnly : c.converted);
        }
    }
}

TEST(VeskUtilsTags, TerminatedFieldsAreConvertedAlikeWithAndWithoutTheVendorFilter) {
    auto text = field(AUDIO_TAGS_SIZE, '\0');
    // ";VX_ACME_b" is 10 characters, so the text is AUDIO_TAGS_SIZE - 1 long and the zero fill
    // supplies its only terminator. This is the fullest field that still counts as terminated.
    const std::string tags = std::string(AUDIO_TAGS_SIZE - 11, 'a') + ";VX_ACME_b";
    std::memcpy(text.get(), tags.data(), tags.size());
    for (const bool vendorTagsOnly : {false, true}) {
        SCOPED_TRACE(vendorTagsOnly);
        vesk_vec<vesk_string> halTags;
        EXPECT_EQ(tagsFromField(text.get(), vendorTagsOnly, &halTags), 0);
        ASSERT_FALSE(halTags.empty());
        EXPECT_EQ(halTags[halTags.size() - 1], "VX_ACME_b");
    }
}

TEST(VeskUtilsTags, TagsThatDoNotFitAreCutAtTheFieldEnd) {
    struct Case {
        size_t length;  // of the joined text
        status_t status;
    };
    const Case cases[] = {{AUDIO_TAGS_SIZE - 1, 0}, {AUDIO_TAGS_SIZE, -EOVERFLOW}, {1000, -EOVERFLOW}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const std::string first(c.length / 2, 'a');
        // The 1 is for the separator, so that the joined text is exactly `length`: 1000 gives 500
        // of 'a', one ';' and 499 of 'b'.
        const std::string second(c.length - first.size() - 1, 'b');
        const vesk_vec<vesk_string> tags{vesk_string(first), vesk_string(second)};
        auto text = field(AUDIO_TAGS_SIZE, 'z');
        EXPECT_EQ(VeskUtils::audioTagsToHal(tags, text.get()), c.status);
        const std::string written(text.get());
        // The cut is made by bytes and not at a tag boundary, so the field holds a plain prefix of
        // the joined text, possibly ending inside a tag.
        EXPECT_EQ(written, (first + ";").append(second).substr(0, AUDIO_TAGS_SIZE - 1));
    }
}

}  // namespace
}  // namespace velmora::hardware::audio::common::V7_0::implementation
