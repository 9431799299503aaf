#include <gtest/gtest.h>

#include "win32/Utf.h"

using win32::FromUtf8;
using win32::ToUtf8;

TEST(Utf, RoundTripsBmpAndAstralText) {
  const std::u16string text = u"Sesión ñ € \U0001F600";
  EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
  EXPECT_EQ(ToUtf8(u"\u00e9"), "\xc3\xa9");
}

TEST(Utf, InvalidInputBecomesReplacementCharacter) {
  EXPECT_EQ(FromUtf8("a\xff" "b"), u"a\uFFFDb");
  EXPECT_EQ(FromUtf8("\xc0\xaf"), u"\uFFFD");  // overlong slash
  EXPECT_EQ(ToUtf8(std::u16string(1, u'\xD800')), "\xef\xbf\xbd");
  EXPECT_EQ(ToUtf8(static_cast<const char16_t*>(nullptr)), "");
}
