// The platform's geometry and 64-bit integer types are read by ordinary code
// everywhere, so they take natural alignment; only what lies in files keeps
// byte packing.
#include <gtest/gtest.h>

#include "win32/WinTypes.h"

namespace {

TEST(WinTypes, GeometryAndLargeIntegersAreNaturallyAligned) {
  EXPECT_EQ(alignof(RECT), alignof(LONG));
  EXPECT_EQ(alignof(POINT), alignof(LONG));
  EXPECT_EQ(alignof(SIZE), alignof(LONG));
  EXPECT_EQ(alignof(LARGE_INTEGER), alignof(LONGLONG));
  EXPECT_EQ(alignof(ULARGE_INTEGER), alignof(ULONGLONG));
  EXPECT_EQ(alignof(SYSTEMTIME), 1u) << "stored byte for byte";
}

}  // namespace
