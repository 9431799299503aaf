#include <gtest/gtest.h>

#include <cstring>
#include <string_view>

#include "com/Bstr.h"

namespace {

uint32_t PrefixOf(BSTR bstr) {
  uint32_t bytes;
  std::memcpy(&bytes, reinterpret_cast<const char*>(bstr) - 4, 4);
  return bytes;
}

TEST(Bstr, CarriesItsByteLengthBeforeAndANullAfter) {
  BSTR text = SysAllocString(u"Sesión");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(PrefixOf(text), 12u);
  EXPECT_EQ(SysStringLen(text), 6u);
  EXPECT_EQ(SysStringByteLen(text), 12u);
  EXPECT_EQ(text[6], u'\0');
  SysFreeString(text);
}

TEST(Bstr, KeepsEmbeddedNullsAndOddByteCounts) {
  BSTR text = SysAllocStringLen(u"a\0b", 3);
  EXPECT_EQ(SysStringLen(text), 3u);
  EXPECT_EQ(std::u16string_view(text, SysStringLen(text)), std::u16string_view(u"a\0b", 3));

  BSTR bytes = SysAllocStringByteLen("xyz", 3);
  EXPECT_EQ(SysStringByteLen(bytes), 3u);
  EXPECT_EQ(SysStringLen(bytes), 1u);
  EXPECT_EQ(std::memcmp(bytes, "xyz\0\0", 5), 0);

  SysFreeString(text);
  SysFreeString(bytes);
}

TEST(Bstr, NullMeansEmptyAndANullSourceReservesRoom) {
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  EXPECT_EQ(SysStringByteLen(nullptr), 0u);
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  SysFreeString(nullptr);

  BSTR zeroed = SysAllocStringLen(nullptr, 4);
  EXPECT_EQ(SysStringLen(zeroed), 4u);
  EXPECT_EQ(zeroed[4], u'\0');
  SysFreeString(zeroed);
}

TEST(Bstr, ReAllocReplacesEvenFromItsOwnText) {
  BSTR text = SysAllocString(u"abcdef");
  ASSERT_TRUE(SysReAllocString(&text, text + 2));
  EXPECT_EQ(std::u16string_view(text), u"cdef");
  ASSERT_TRUE(SysReAllocStringLen(&text, u"xyz", 2));
  EXPECT_EQ(std::u16string_view(text), u"xy");
  EXPECT_EQ(SysStringLen(text), 2u);
  SysFreeString(text);
}

}  // namespace
