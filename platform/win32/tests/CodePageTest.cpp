/*
 * Checks both directions of code page conversion, first with the helpers that take and return
 * whole strings, then with the buffer-based calls they sit beside. The later tests pin down the
 * length rules, the error codes left by SetLastError and the handling of input that cannot be
 * converted.
 */
#include <gtest/gtest.h>

#include <string>

#include "win32/CodePage.h"
#include "win32/WinError.h"

using win32::FromCodePage;
using win32::ToCodePage;

TEST(CodePage, WholeStringConversionsPerPage) {
  struct Case {
    UINT page;
    std::u16string text;
    std::string bytes;
  };
  // Each row is checked both ways, so its pair must convert without loss. The UTF-16 byte rows
  // give an explicit length of 4 because they hold zero bytes that would otherwise end the string.
  const Case cases[] = {
      {CP_ACP, u"Se\u00f1al \u20ac", "Se\xf1" "al \x80"},
      {1252, u"\u201cx\u201d", "\x93x\x94"},
      {CP_OEMCP, u"\u00f1\u00c7", "\xa4\x80"},
      {CP_UTF8, u"\u00f1\U0001F600", "\xc3\xb1\xf0\x9f\x98\x80"},
      {1200, u"A\u00f1", std::string("A\0\xf1\0", 4)},
      {1201, u"A\u00f1", std::string("\0A\0\xf1", 4)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    EXPECT_EQ(ToCodePage(c.text, c.page), c.bytes);
    EXPECT_EQ(FromCodePage(c.bytes, c.page), c.text);
  }
  // These two bytes have no printable character in 1252 and come back as the control characters of
  // the same value. An unsupported page yields an empty string.
  EXPECT_EQ(FromCodePage("\x81\x8d", 1252), u"\u0081\u008d");
  EXPECT_EQ(ToCodePage(u"x", 437), "");
}

TEST(CodePage, NullTerminatedSourceCountsTheTerminatorAndSizeQuery) {
  // A source length of -1 counts the terminator too: two bytes for ñ, then a, then the zero make
  // three UTF-16 units.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xc3\xb1" "a", -1, nullptr, 0), 3);
  char16_t wide[8];
  ASSERT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xc3\xb1" "a", -1, wide, 8), 3);
  EXPECT_EQ(std::u16string(wide), u"\u00f1a");

  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u00f1a", -1, nullptr, 0, nullptr, nullptr), 4);
  char narrow[8];
  // With an explicit length no terminator is written, so the result is read back by its count of
  // 3.
  ASSERT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u00f1a", 2, narrow, 8, nullptr, nullptr), 3);
  EXPECT_EQ(std::string(narrow, 3), "\xc3\xb1" "a");
}

TEST(CodePage, ShortBufferFailsWithInsufficientBuffer) {
  char16_t wide[2];
  SetLastError(0);
  EXPECT_EQ(MultiByteToWideChar(1252, 0, "abc", -1, wide, 3), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));

  char narrow[3];
  SetLastError(0);
  // Two ñ need four bytes and only three are offered.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u00f1\u00f1", 2, narrow, 3, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

TEST(CodePage, InvalidUtf8IsReplacedOrRejected) {
  const char bad[] = "a\xff" "b";
  char16_t wide[8];
  ASSERT_EQ(MultiByteToWideChar(CP_UTF8, 0, bad, 3, wide, 8), 3);
  EXPECT_EQ(std::u16string(wide, 3), u"a\uFFFDb");

  SetLastError(0);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bad, 3, wide, 8), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));

  const char16_t loneSurrogate[] = {u'a', 0xD800, u'b'};
  char narrow[8];
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, loneSurrogate, 3, narrow, 8, nullptr, nullptr), 0);
  // The lone surrogate becomes the three-byte replacement character, so 1 + 3 + 1 bytes.
  ASSERT_EQ(WideCharToMultiByte(CP_UTF8, 0, loneSurrogate, 3, narrow, 8, nullptr, nullptr), 5);
  EXPECT_EQ(std::string(narrow, 5), "a\xef\xbf\xbd" "b");
}

TEST(CodePage, UnmappableCharactersBecomeTheDefaultCharacter) {
  char narrow[8];
  BOOL used = FALSE;
  ASSERT_EQ(WideCharToMultiByte(1252, 0, u"a\u4e2d\u00f1", 3, narrow, 8, nullptr, &used), 3);
  EXPECT_EQ(std::string(narrow, 3), "a?\xf1");
  EXPECT_TRUE(used);

  ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, u"\u4e2d", 1, narrow, 8, "*", &used), 1);
  EXPECT_EQ(narrow[0], '*');

  // The flag is still TRUE from the call before, so this shows that it is also written when
  // nothing was replaced.
  ASSERT_EQ(WideCharToMultiByte(1252, 0, u"ok", 2, narrow, 8, nullptr, &used), 2);
  EXPECT_FALSE(used);
}

TEST(CodePage, InvalidArgumentsAreRejected) {
  char16_t wide[4];
  BOOL used;
  struct Case {
    const char* name;
    int result;
  };
  // The calls run while the table is built; the loop only compares their answers.
  const Case cases[] = {
      {"empty source", MultiByteToWideChar(CP_UTF8, 0, "a", 0, wide, 4)},
      {"null source", MultiByteToWideChar(CP_UTF8, 0, nullptr, 1, wide, 4)},
      {"unknown page", MultiByteToWideChar(437, 0, "a", 1, wide, 4)},
      {"default char with UTF-8", WideCharToMultiByte(CP_UTF8, 0, u"a", 1, nullptr, 0, nullptr, &used)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.result, 0) << c.name;
  }
}
