// The main of every GoogleTest program of the project: each test must free every block it
// allocates, so a leaked array or string fails the test that leaked it in any build.
#include <gtest/gtest.h>

#include <string>

#include "AllocationCounter.h"

namespace {

// GoogleTest keeps a stack of SCOPED_TRACE entries whose storage outlives the traces; a
// stack grown once here, before any test, does not grow inside one for nesting this deep.
constexpr int kTraceDepth = 16;

void growTraceStack(int depth) {
    if (depth == 0) return;
    SCOPED_TRACE(depth);
    growTraceStack(depth - 1);
}

// GoogleTest's own convention: a death test's suite name ends in "DeathTest".
bool isDeathTest(const ::testing::TestInfo& test) {
    const std::string suite = test.test_suite_name();
    const std::string suffix = "DeathTest";
    return suite.size() >= suffix.size() && suite.compare(suite.size() - suffix.size(), suffix.size(), suffix) == 0;
}

class LeakCheck : public ::testing::EmptyTestEventListener {
  public:
    void OnTestProgramStart(const ::testing::UnitTest&) override { growTraceStack(kTraceDepth); }

    // Called after the previous listeners' start, so their allocations are not the test's.
    void OnTestStart(const ::testing::TestInfo&) override { coreutils::testing::beginLiveWindow(); }

    // Called before the result is printed. A test that failed already keeps the messages
    // GoogleTest allocated for it, so only a passing test is held to the rule. The statement
    // of a death test runs in a child process; what stays allocated in this one is
    // GoogleTest's.
    void OnTestEnd(const ::testing::TestInfo& test) override {
        const size_t live = coreutils::testing::liveInWindow();
        if (test.result()->Failed() || test.result()->Skipped() || isDeathTest(test) || live == 0) return;
        ADD_FAILURE() << live << " block(s) allocated by this test are still allocated after it";
    }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new LeakCheck);
    return RUN_ALL_TESTS();
}
