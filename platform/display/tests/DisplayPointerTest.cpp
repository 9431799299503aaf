// With the display host, GetCursorPos answers where the real pointer is.
#include "DisplayTestSupport.h"
#include "win32/UserCursor.h"

namespace {

TEST(DisplayPointer, GetCursorPosAnswersTheRealPointer) {
  ASSERT_TRUE(testx::Xdo("mousemove 321 234"));
  POINT at{};
  ASSERT_TRUE(GetCursorPos(&at));
  EXPECT_EQ(at.x, 321);
  EXPECT_EQ(at.y, 234);
  // Confinement holds it for the windows even where the display cannot.
  const RECT box{0, 0, 300, 200};
  ClipCursor(&box);
  ASSERT_TRUE(GetCursorPos(&at));
  ClipCursor(nullptr);
  EXPECT_EQ(at.x, 299);
  EXPECT_EQ(at.y, 199);
}

}  // namespace
