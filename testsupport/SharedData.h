// Tests that read the shared test recordings beside the repository: on a
// developer's machine without them the test is skipped; under CI (env CI
// set), where they must be there, it fails.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

// Use at the top of a test body or SetUp; returns from it when the data is
// missing.
#define AURELON_REQUIRE_SHARED_DATA(present, what)                          \
  do {                                                                      \
    if (!(present)) {                                                       \
      if (std::getenv("CI") != nullptr) FAIL() << (what) << " is missing"; \
      GTEST_SKIP() << (what) << " is not here";                             \
    }                                                                       \
  } while (false)
