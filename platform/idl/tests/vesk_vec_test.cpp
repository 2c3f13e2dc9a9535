/*
 * Checks the 16-byte layout of vesk_vec, its resizing, assignment, copying, moving and iteration,
 * and above all who releases which array. raw() exposes the stored address and the ownership flag,
 * so that a case can tell an owned array from a viewed one. Views are made with setToExternal()
 * over arrays the test keeps, over the vector's own array, or over an address that is never read.
 * The table-driven cases run an operation on a vector, then look at its elements, the owner's
 * elements, the allocation count or the number of live elements.
 */
#include "vesk/vesk_vec.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "RawSlots.h"
#include "vesk/vesk_string.h"

namespace velmora::hardware {
namespace {

using coreutils::testing::addressOf;
using coreutils::testing::AllocationScope;
using coreutils::testing::ForbidAllocations;
using coreutils::testing::RawSlots;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

template <typename T>
RawSlots raw(const vesk_vec<T>& vec) {
    return coreutils::testing::rawSlots(vec);
}

TEST(VeskVecLayout, DefaultConstructionIsNullEmptyNotOwningWithZeroReservedBytes) {
    vesk_vec<int> vec;
    const RawSlots bytes = raw(vec);
    EXPECT_EQ(bytes.buffer, 0u);
    EXPECT_EQ(bytes.count, 0u);
    EXPECT_EQ(bytes.ownsBuffer, 0);
    // The reserved bytes are checked too, because another component reads the record as raw bytes
    // and would see whatever the constructor left there.
    EXPECT_THAT(bytes.reserved, ElementsAre(0, 0, 0));
}

TEST(VeskVecLayout, FieldsSitAtTheirOffsets) {
    vesk_vec<int> vec{1, 2, 3};
    const RawSlots bytes = raw(vec);
    EXPECT_EQ(bytes.buffer, addressOf(vec.data()));
    EXPECT_EQ(bytes.count, 3u);
    EXPECT_EQ(bytes.ownsBuffer, 1);
    EXPECT_THAT(bytes.reserved, ElementsAre(0, 0, 0));
    static_assert(sizeof(vesk_vec<std::string>) == 16, "independent of the element type");
    static_assert(alignof(vesk_vec<char>) == 8, "aligned alike on 32- and 64-bit targets");
}

TEST(VeskVecResize, KeepsLeadingElementsAndValueInitialisesTheRest) {
    struct Case {
        size_t size;
        std::vector<int> expected;
    };
    // Starting from {1, 2, 3}, size 2 keeps {1, 2}, size 3 keeps all, and size 5 adds two zeros,
    // since new ints are value-initialised rather than left indeterminate.
    const Case cases[] = {{0, {}}, {2, {1, 2}}, {3, {1, 2, 3}}, {5, {1, 2, 3, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        vesk_vec<int> vec{1, 2, 3};
        vec.resize(c.size);
        EXPECT_EQ(std::vector<int>(vec), c.expected);
        EXPECT_EQ(raw(vec).ownsBuffer, 1);
        EXPECT_NE(vec.data(), nullptr) << "resize always allocates, also for 0";
    }
}

TEST(VeskVecResize, MovesElementsInsteadOfCopying) {
    vesk_vec<vesk_string> vec{vesk_string("first"), vesk_string("second")};
    const char* firstText = vec[0].c_str();
    vec.resize(3);
    // The same text address before and after shows that the string was moved; a copy would have
    // put its text in a new array.
    EXPECT_EQ(vec[0].c_str(), firstText);
    EXPECT_EQ(vec[1], "second");
    EXPECT_TRUE(vec[2].empty());
}

TEST(VeskVecResize, AllocatesOneArrayForAllElements) {
    vesk_vec<int> vec;
    // The scope opens once the vector exists, so it counts resize() alone: one allocation for 1000
    // elements.
    AllocationScope scope;
    vec.resize(1000);
    EXPECT_EQ(scope.count(), 1u);
}

TEST(VeskVecAssign, EmptyStdVectorLeavesNullBuffer) {
    vesk_vec<int> vec{4, 5};
    vec = std::vector<int>{};
    EXPECT_EQ(vec.size(), 0u);
    // Unlike resize(0), which leaves an owned array that is not null, assigning nothing gives the
    // buffer up altogether.
    EXPECT_EQ(vec.data(), nullptr);
}

TEST(VeskVecAssign, CopiesTheStdVectorInOrder) {
    vesk_vec<vesk_string> vec{vesk_string("old")};
    vec = std::vector<vesk_string>{vesk_string("a"), vesk_string("b")};
    EXPECT_THAT(std::vector<vesk_string>(vec), ElementsAre("a", "b"));
    EXPECT_EQ(raw(vec).ownsBuffer, 1);
}

TEST(VeskVecAssign, BracedListReplacesTheContentsWithOwnedCopies) {
    vesk_vec<vesk_string> vec{vesk_string("old")};
    vec = {vesk_string("a"), vesk_string("b")};
    EXPECT_THAT(std::vector<vesk_string>(vec), ElementsAre("a", "b"));
    EXPECT_EQ(raw(vec).ownsBuffer, 1);
    vec = {};
    EXPECT_EQ(vec.size(), 0u);
    EXPECT_EQ(vec.data(), nullptr);
}

TEST(VeskVecCopyAndMove, CopyIsDeepAndMoveTransfersOwnership) {
    vesk_vec<int> original{7, 8, 9};
    vesk_vec<int> copy(original);
    EXPECT_NE(copy.data(), original.data());
    EXPECT_EQ(copy, original);

    const int* storage = original.data();
    vesk_vec<int> moved(std::move(original));
    EXPECT_EQ(moved.data(), storage);
    EXPECT_EQ(raw(moved).ownsBuffer, 1);
    // Just one of the two may own the array, or both destructors would release it, so the source
    // must drop its flag as the target gains it.
    EXPECT_EQ(raw(original).ownsBuffer, 0);  // NOLINT(bugprone-use-after-move): the contract says so

    vesk_vec<int> target{1};
    target = std::move(moved);
    EXPECT_EQ(target.data(), storage);
    EXPECT_THAT(std::vector<int>(target), ElementsAre(7, 8, 9));
}

TEST(VeskVecOwnership, NonOwningVectorNeverReleasesItsBuffer) {
    // Released by its real owner only; a stray delete[] would show under the sanitizers.
    auto storage = std::make_unique<int[]>(3);
    storage[0] = 11;
    {
        // A view can be left alone, resized or assigned to. In each case the vector must let go of
        // the borrowed pointer without delete[], and resize() must build an array of its own.
        vesk_vec<int> view;
        view.setToExternal(storage.get(), 3);
        EXPECT_EQ(raw(view).ownsBuffer, 0);
        EXPECT_EQ(view[0], 11);
        vesk_vec<int> resized;
        resized.setToExternal(storage.get(), 3);
        resized.resize(1);
        EXPECT_NE(resized.data(), storage.get());
        vesk_vec<int> assigned;
        assigned.setToExternal(storage.get(), 3);
        assigned = std::vector<int>{1};
    }
    // Read after the block, once the destructors of all three vectors have run.
    EXPECT_EQ(storage[0], 11);
}

// A 32-bit process whose array lies above 2 GiB must still give its address as the
// unsigned 64-bit value other components read: zero-extended, never sign-extended.
TEST(VeskVecLayout, AddressAbove2GiBTravelsZeroExtended) {
    // The first address lies just below 2 GiB, the other two have bit 31 set. Sign extension would
    // turn 0x80000000 into 0xFFFFFFFF80000000, which the comparison with `address` catches.
    for (const uint64_t address : {uint64_t{0x7FFFFFF0}, uint64_t{0x80000000}, uint64_t{0xFFFFFFF0}}) {
        SCOPED_TRACE(address);
        // Never read through: only the pointer's value is under test.
        int* const elements =
                reinterpret_cast<int*>(static_cast<uintptr_t>(address));  // NOLINT(performance-no-int-to-ptr)
        vesk_vec<int> view;
        view.setToExternal(elements, 1);
        EXPECT_EQ(raw(view).buffer, address);
        EXPECT_EQ(view.data(), elements);
        // The move must carry the 64-bit value over unchanged. Neither vector owns the made-up
        // address, so their destructors have nothing to release.
        const vesk_vec<int> moved(std::move(view));
        EXPECT_EQ(raw(moved).buffer, address);
        EXPECT_EQ(moved.data(), elements);
    }
}

// A vector that views a caller's array of strings, as an output list may.
class VeskVecView : public ::testing::Test {
  protected:
    // The members are initialised before this body runs, so `owner` already holds its strings.
    // Being declared first, it also outlives `view`.
    VeskVecView() { view.setToExternal(owner, std::size(owner)); }

    void expectOwnerUnchanged() const { EXPECT_THAT(owner, ElementsAre("first", "second", "third")); }

    vesk_string owner[3] = {vesk_string("first"), vesk_string("second"), vesk_string("third")};
    vesk_vec<vesk_string> view;
};

TEST_F(VeskVecView, ResizeCopiesAndLeavesTheOwnersElements) {
    for (const size_t size : {size_t{0}, size_t{2}, size_t{3}, size_t{5}}) {
        SCOPED_TRACE(size);
        // The previous round left `view` with an array of its own, so it is pointed back at
        // `owner` each time; otherwise only size 0 would test a view.
        view.setToExternal(owner, std::size(owner));
        view.resize(size);
        expectOwnerUnchanged();
        EXPECT_NE(view.data(), owner);
        EXPECT_EQ(raw(view).ownsBuffer, 1);
        // std::min keeps the range inside `owner`: for size 5 it stops at 3. The three-argument
        // std::equal then compares just these leading elements, not the two added ones.
        const std::vector<vesk_string> expected(owner, owner + std::min(size, std::size(owner)));
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), view.begin()));
    }
}

TEST_F(VeskVecView, AssignmentLeavesTheOwnersElements) {
    const vesk_vec<vesk_string> other{vesk_string("other")};
    const std::vector<vesk_string> fromStd{vesk_string("std")};
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas below capture nothing and get the objects they
        // work on as arguments.
        void (*assign)(vesk_vec<vesk_string>& view, const vesk_vec<vesk_string>& other,
                       const std::vector<vesk_string>& fromStd);
    };
    const Case cases[] = {
            {"copy", [](auto& v, const auto& o, const auto&) { v = o; }},
            {"move", [](auto& v, const auto& o, const auto&) { v = vesk_vec<vesk_string>(o); }},
            {"std::vector", [](auto& v, const auto&, const auto& s) { v = s; }},
            {"braced list", [](auto& v, const auto&, const auto&) { v = {vesk_string("list")}; }},
            {"view of itself", [](auto& v, const auto&, const auto&) { v = vesk_vec<vesk_string>(v); }},
    };
    // The "move" and "view of itself" cases first build a temporary copy, so an owned array is
    // moved in while the borrowed one must stay as it was.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.setToExternal(owner, std::size(owner));
        c.assign(view, other, fromStd);
        expectOwnerUnchanged();
    }
}

// A vector handed a view of the array it owns keeps the viewed elements, never releasing
// the array under the view (which ASan and valgrind would show as a read of freed memory).
TEST(VeskVecOwnArray, AViewOfItsOwnArrayKeepsTheViewedElements) {
    struct Case {
        const char* name;
        void (*hand)(vesk_vec<vesk_string>& vec);
        std::vector<const char*> expected;
    };
    // For example, data() + 1 with size 2 views "second" and "third", and data() + 2 with size 1
    // just "third". Such a view does not start where the array starts, so its address could not
    // serve to release the array.
    const Case cases[] = {
            {"setToExternal of all of it",
             [](auto& v) { v.setToExternal(v.data(), v.size()); },
             {"first", "second", "third"}},
            {"setToExternal of a part", [](auto& v) { v.setToExternal(v.data() + 1, 2); }, {"second", "third"}},
            {"setToExternal owning", [](auto& v) { v.setToExternal(v.data(), 2, true); }, {"first", "second"}},
            {"move-assign a view of all of it",
             [](auto& v) {
                 vesk_vec<vesk_string> view;
                 view.setToExternal(v.data(), v.size());
                 v = std::move(view);
             },
             {"first", "second", "third"}},
            {"move-assign a view of a part",
             [](auto& v) {
                 vesk_vec<vesk_string> view;
                 view.setToExternal(v.data() + 2, 1);
                 v = std::move(view);
             },
             {"third"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vesk_vec<vesk_string> vec{vesk_string("first"), vesk_string("second"), vesk_string("third")};
        c.hand(vec);
        // The four-argument std::equal compares the lengths as well, so a lost or surplus element
        // fails the check.
        EXPECT_TRUE(std::equal(vec.begin(), vec.end(), c.expected.begin(), c.expected.end()));
        // Required after the non-owning calls too: the array has no other owner, so a vector that
        // merely viewed it would leave it unreleased.
        EXPECT_EQ(raw(vec).ownsBuffer, 1);
    }
}

// What another component reads of a moved-from vector: the array it gave away, its size.
TEST(VeskVecCopyAndMove, MovedFromVectorViewsTheArrayItGaveAway) {
    vesk_vec<int> source{1, 2, 3};
    const int* storage = source.data();
    const vesk_vec<int> taken(std::move(source));
    const RawSlots bytes = raw(source);  // NOLINT(bugprone-use-after-move): the contract says so
    EXPECT_EQ(bytes.buffer, addressOf(storage));
    // The count stays 3. Unlike a moved-from vesk_string, which is empty, the vector keeps its
    // size and address and gives up ownership alone, so the view is good only as long as `taken`
    // keeps the array.
    EXPECT_EQ(bytes.count, 3u);
    EXPECT_EQ(bytes.ownsBuffer, 0);
    EXPECT_EQ(raw(taken).ownsBuffer, 1);
}

// Elements that count themselves: an array that is never released leaves some alive.
struct Tracked {
    static inline int alive = 0;
    Tracked() { ++alive; }
    // Copies count as new elements, and so do moves, which fall back to this constructor because
    // declaring it suppresses the implicit move constructor.
    Tracked(const Tracked& /*other*/) { ++alive; }
    Tracked& operator=(const Tracked&) = default;
    ~Tracked() { --alive; }
};

TEST(VeskVecRelease, ResizeAndAssignmentReleaseEveryArrayTheyReplace) {
    struct Case {
        const char* name;
        size_t allocations;  // by the operation, its argument included
        void (*change)(vesk_vec<Tracked>& vec, Tracked (&external)[2]);
    };
    // Assigning std::vector<Tracked>(4) costs 2 allocations, its own array and the copy in `v`. A
    // braced list costs 1, as its elements don't come from the heap, and a moved copy costs 1, as
    // its array is taken over.
    const Case cases[] = {
            {"resize larger", 1, [](auto& v, auto&) { v.resize(5); }},
            {"resize smaller", 1, [](auto& v, auto&) { v.resize(1); }},
            {"resize to 0", 1, [](auto& v, auto&) { v.resize(0); }},
            {"resize a view", 1, [](auto& v, auto& e) { v.setToExternal(e, 2), v.resize(3); }},
            {"assign a std::vector", 2, [](auto& v, auto&) { v = std::vector<Tracked>(4); }},
            {"assign an empty std::vector", 0, [](auto& v, auto&) { v = std::vector<Tracked>(); }},
            {"assign a std::vector to a view", 2,
             [](auto& v, auto& e) { v.setToExternal(e, 2), v = std::vector<Tracked>(1); }},
            {"assign a braced list", 1,
             [](auto& v, auto&) {
                 v = {Tracked(), Tracked()};
             }},
            {"assign an empty braced list", 0, [](auto& v, auto&) { v = {}; }},
            {"assign a braced list to a view", 1, [](auto& v, auto& e) { v.setToExternal(e, 2), v = {Tracked()}; }},
            {"copy-assign", 1,
             [](auto& v, auto& e) {
                 // A view for the source, so that the optimiser has no array of its own to elide.
                 vesk_vec<Tracked> other;
                 other.setToExternal(e, 2);
                 v = other;
             }},
            {"move-assign a copy", 1, [](auto& v, auto&) { v = vesk_vec<Tracked>(v); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // Declared before `vec`, so that the elements outlive a vector that still views them.
            Tracked external[2];
            vesk_vec<Tracked> vec;
            vec.resize(3);
            AllocationScope scope;
            // The second run replaces what the first one produced, such as an array already
            // resized to 5 or a vector left empty. The expected count is doubled to match: two
            // assignments of a std::vector make 4 allocations.
            c.change(vec, external);
            c.change(vec, external);
            EXPECT_EQ(scope.count(), 2 * c.allocations);
        }
        // Checked outside the block, when `vec` and `external` are gone. An unreleased array of 3
        // elements would leave 3 alive.
        EXPECT_EQ(Tracked::alive, 0) << "an array was not released";
    }
}

TEST(VeskVecIteration, BeginEndCoverTheElements) {
    const vesk_vec<int> vec{1, 2, 3};
    int sum = 0;
    for (int value : vec) sum += value;
    EXPECT_EQ(sum, 6);
    EXPECT_EQ(vec.end() - vec.begin(), 3);
    // A default-constructed vector has a null buffer, yet must still convert to an empty
    // std::vector.
    EXPECT_THAT(std::vector<int>(vesk_vec<int>{}), IsEmpty());
}

using VeskVecDeathTest = ::testing::Test;

TEST_F(VeskVecDeathTest, ResizePastTheLimitAbortsBeforeAllocating) {
    // Added in 64 bits so that the sum can't wrap where size_t has 32; there no argument can
    // exceed the limit, and the test is skipped.
    const uint64_t pastTheLimit = uint64_t{vesk_vec<char>::kMaxSize} + 1;
    if (pastTheLimit > std::numeric_limits<size_t>::max()) GTEST_SKIP() << "no size_t value is past the limit";
    EXPECT_DEATH(
            {
                vesk_vec<char> vec;
                ForbidAllocations forbid;
                vec.resize(static_cast<size_t>(pastTheLimit));
            },
            "vesk_vec can't hold more than 2\\^32 elements\\.");
}

}  // namespace
}  // namespace velmora::hardware
