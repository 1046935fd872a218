// BatchAllowance.h: what a running test tells the batch runner
// (tests/support/gtest-batch.py), which stops a test after 120 s.
#pragma once

#include "native/gtest.h"

#include <cstdio>

// Tells the batch runner that the running test may take this long.
inline void MayTake(int seconds) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::printf("gtest-batch: %s.%s may take %d s\n", test->test_suite_name(), test->name(),
                seconds);
    std::fflush(stdout);
}
