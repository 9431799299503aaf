/*
 * Checks the conversion of GUIDs to and from their braced text form and the creation of random
 * ones. Text turns a GUID into a string for the other tests, and kSample is the known value that
 * both directions are compared with.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "com/Guid.h"
#include "com/TaskMem.h"

namespace {

// All sixteen bytes differ, so a swapped byte or field shows up in the text.
DEFINE_GUID(kSample, 0x12345678, 0x9ABC, 0xDEF0, 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF);

std::u16string Text(const GUID& guid) {
  OLECHAR buffer[39];
  // The text has 38 characters, and both the buffer size and the returned count include the
  // terminating null, which makes 39.
  EXPECT_EQ(StringFromGUID2(guid, buffer, 39), 39);
  return buffer;
}

TEST(Guid, WritesTheBracedUpperCaseForm) {
  EXPECT_EQ(Text(kSample), u"{12345678-9ABC-DEF0-0123-456789ABCDEF}");
  EXPECT_EQ(Text(GUID_NULL), u"{00000000-0000-0000-0000-000000000000}");
  // One character short: the call returns 0 instead of cutting the text.
  OLECHAR small[38];
  EXPECT_EQ(StringFromGUID2(kSample, small, 38), 0);
}

TEST(Guid, ParsesAnyCaseAndRoundTripsThroughCoTaskMemText) {
  CLSID parsed{};
  ASSERT_EQ(CLSIDFromString(u"{12345678-9abc-DEF0-0123-456789abcdef}", &parsed), S_OK);
  EXPECT_TRUE(IsEqualCLSID(parsed, kSample));

  LPOLESTR text = nullptr;
  ASSERT_EQ(StringFromCLSID(kSample, &text), S_OK);
  IID iid{};
  ASSERT_EQ(IIDFromString(text, &iid), S_OK);
  EXPECT_TRUE(IsEqualIID(iid, kSample));
  // StringFromCLSID allocates the text with the COM task allocator, so the caller must free it
  // with the matching function.
  CoTaskMemFree(text);
}

TEST(Guid, RejectsMalformedText) {
  const char16_t* bad[] = {
      u"12345678-9ABC-DEF0-0123-456789ABCDEF",    // no braces
      u"{12345678-9ABC-DEF0-0123-456789ABCDE}",   // short
      u"{12345678-9ABC-DEF0-0123-456789ABCDEF0}", // long
      u"{12345678-9ABC-DEF0-0123-456789ABCDEG}",  // not hex
      u"{12345678+9ABC-DEF0-0123-456789ABCDEF}",  // wrong dash
      u"{123456789ABC-DEF0-0123-456789ABCDEF-}",  // dashes moved
      u"",
  };
  for (const char16_t* text : bad) {
    CLSID clsid = kSample;
    EXPECT_EQ(CLSIDFromString(text, &clsid), CO_E_CLASSSTRING);
  }
}

TEST(Guid, CreatesDistinctVersion4Guids) {
  std::set<std::u16string> seen;
  for (int i = 0; i < 100; ++i) {
    GUID guid;
    ASSERT_EQ(CoCreateGuid(&guid), S_OK);
    // The top four bits of Data3 hold the version, 4 for random GUIDs.
    EXPECT_EQ(guid.Data3 >> 12, 4);
    // The top two bits of this byte must be binary 10, the standard variant, so its values run
    // from 0x80 to 0xBF.
    EXPECT_EQ(guid.Data4[0] & 0xC0, 0x80);
    seen.insert(Text(guid));
  }
  // The set drops duplicates, so a repeated GUID would leave fewer than 100 entries.
  EXPECT_EQ(seen.size(), 100u);
}

}  // namespace
