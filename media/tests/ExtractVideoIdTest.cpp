/*
 * Checks which part of a link ExtractVideoId takes as the id, with a table of links and with texts
 * of about a million characters. The id starts after the last marker, such as "v=" or "/embed/",
 * and stops at characters such as "&", "#", "?" or a comma. The site address must be present in
 * its exact letter case, while the marker may be in either; without both the result is empty.
 */
#include <gtest/gtest.h>

#include "media/ExtractVideoId.h"
#include "win32/Utf.h"

namespace {

TEST(ExtractVideoId, CutsTheIdAfterTheLastMarker) {
  const struct {
    const char16_t* link;
    const char* id;
  } cases[] = {
      {u"https://www.youtube.com/watch?v=dQw4w9WgXcQ&list=PL1&t=42s", "dQw4w9WgXcQ"},
      {u"https://www.youtube.com/watch?feature=share&v=abc123#t=10", "abc123"},
      {u"https://www.youtube.com/embed/EMB_ed-1?autoplay=1", "EMB_ed-1"},
      {u"https://www.youtube.com/shorts/Sh0rt5", "Sh0rt5"},
      {u"https://www.youtube.com/v/OldStyle", "OldStyle"},
      {u"https://www.youtube.com/user/u/x/UserVid", "UserVid"},
      {u"HTTPS://WWW.YOUTUBE.COM/watch?v=upper", ""},  // the address is matched as written
      {u"https://www.youtube.com/WATCH?V=CaseFree", "CaseFree"},
      {u"https://www.youtube.com/watch?v=", ""},
      {u"https://youtu.be/ShortLink", ""},  // no site address in the text
      {u"https://www.youtube.com/watch?v=first, https://youtu.be/second?t=3", "second"},
      {u"https://www.youtube.com/channel/UCxyz", ""},  // the address without a marker
      {u"https://www.youtube.com/watch?v=caf\u00e9\u4e2dx", "caf\u00e9"},  // beyond ANSI ends the id
      {u"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(win32::ToUtf8(ExtractVideoId(CString(c.link)).GetString()), c.id) << win32::ToUtf8(c.link);
}

TEST(ExtractVideoId, LongTextsAreReadInOnePass) {
  CString link(u"https://www.youtube.com/watch?v=");
  link += CString(u'x', 1 << 20);
  EXPECT_EQ(ExtractVideoId(link).GetLength(), 1 << 20);
  // Here the address stands at the very end with no marker after it, so the whole text is searched
  // for nothing.
  EXPECT_EQ(ExtractVideoId(CString(u'a', 1 << 20) + u"https://www.youtube.com"), CString());
}

}  // namespace
