// The check that the failing fields and an operation agree: the same status, no field when
// the operation succeeds, and the operation's status on the last field when it fails.
#ifndef COREUTILS_TESTS_FAILING_FIELDS_AGREEMENT_H
#define COREUTILS_TESTS_FAILING_FIELDS_AGREEMENT_H

#include <gtest/gtest.h>

#include "FailingFields.h"

namespace coreutils::testing {

inline void expectAgrees(
        const char* operation, status_t expected, status_t status,
        const velmora::hardware::vesk_vec<velmora::hardware::audio::V7_0::implementation::FailingField>& fields) {
    SCOPED_TRACE(operation);
    EXPECT_EQ(status, expected);
    if (expected == 0) {
        EXPECT_TRUE(fields.empty());
    } else {
        ASSERT_FALSE(fields.empty());
        EXPECT_EQ(fields[fields.size() - 1].status, expected);
    }
}

}  // namespace coreutils::testing

#endif  // COREUTILS_TESTS_FAILING_FIELDS_AGREEMENT_H
