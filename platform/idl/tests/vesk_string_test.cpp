/*
 * Checks the 16-byte layout of vesk_string and its behaviour on construction, copy, move and
 * assignment. Content is compared through the string's own operators, while text addresses show
 * whether an operation copied the text or took it over. An allocation count shows that empty
 * strings need no heap memory.
 */
#include "vesk/vesk_string.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "AllocationCounter.h"
#include "RawSlots.h"

namespace velmora::hardware {
namespace {

using coreutils::testing::addressOf;
using coreutils::testing::AllocationScope;
using coreutils::testing::rawSlots;
using ::testing::ElementsAre;

TEST(VeskStringLayout, FieldsSitAtTheirOffsets) {
    const vesk_string empty;
    const vesk_string text(std::string("speaker"));
    struct Case {
        const vesk_string* string;
        uint32_t size;
        uint8_t owns;
    };
    for (const Case& c : {Case{&empty, 0, 0}, Case{&text, 7, 1}}) {
        SCOPED_TRACE(c.size);
        const coreutils::testing::RawSlots bytes = rawSlots(*c.string);
        // Holds for the empty string too: its buffer is not null but the address of a terminator.
        EXPECT_EQ(bytes.buffer, addressOf(c.string->c_str()));
        EXPECT_EQ(bytes.count, c.size);
        EXPECT_EQ(bytes.ownsBuffer, c.owns);
        EXPECT_THAT(bytes.reserved, ElementsAre(0, 0, 0));
    }
    static_assert(alignof(vesk_string) == 8, "aligned alike on 32- and 64-bit targets");
}

TEST(VeskString, DefaultIsEmptyTerminatedAndAllocatesNothing) {
    // Opened before the string, so that its construction is counted as well.
    AllocationScope scope;
    vesk_string text;
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(text.size(), 0u);
    ASSERT_NE(text.c_str(), nullptr);
    EXPECT_EQ(text.c_str()[0], '\0');
    text = "";
    text = std::string();
    EXPECT_EQ(scope.count(), 0u);
}

TEST(VeskString, CStringTakesTextUpToItsNul) {
    vesk_string text("ab\0cd");
    EXPECT_EQ(text.size(), 2u);
    EXPECT_EQ(text, "ab");
}

TEST(VeskString, StdStringKeepsEmbeddedNulsAndIsTerminated) {
    // The explicit length 5 keeps the NUL; the literal alone would give 2 characters.
    const std::string source("ab\0cd", 5);
    vesk_string text(source);
    EXPECT_EQ(text.size(), 5u);
    EXPECT_EQ(std::string(text), source);
    EXPECT_EQ(text.c_str()[5], '\0');
    // The sizes 5 and 2 differ, though a comparison as C strings would stop at the NUL and find
    // them equal.
    EXPECT_NE(text, "ab");
}

TEST(VeskString, CopyIsDeepAndMoveLeavesTheSourceEmpty) {
    vesk_string original("speaker");
    vesk_string copy(original);
    EXPECT_NE(copy.c_str(), original.c_str());
    EXPECT_EQ(copy, original);

    const char* storage = original.c_str();
    vesk_string moved(std::move(original));
    EXPECT_EQ(moved.c_str(), storage);
    EXPECT_TRUE(original.empty());  // NOLINT(bugprone-use-after-move)

    // Holds text of its own, so the move must also replace an existing array.
    vesk_string target("other");
    target = std::move(moved);
    EXPECT_EQ(target.c_str(), storage);
    const vesk_string& self = target;  // through a reference, as compilers warn on `target = target`
    target = self;                     // self-assignment keeps the text
    EXPECT_EQ(target, "speaker");
}

TEST(VeskString, AssignmentReplacesTheText) {
    vesk_string text("a longer text");
    text = "short";
    EXPECT_EQ(text, "short");
    text = std::string("from std");
    EXPECT_EQ(text, "from std");
    // Null takes the const char* overload and counts as empty text.
    text = nullptr;
    EXPECT_TRUE(text.empty());
}

}  // namespace
}  // namespace velmora::hardware
