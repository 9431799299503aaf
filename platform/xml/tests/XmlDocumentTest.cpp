#include <gtest/gtest.h>

#include "win32/Utf.h"
#include "xml/XmlDocument.h"

namespace {

TEST(XmlDocument, AnswersWhetherTheTextIsWellFormed) {
  struct Case {
    const char16_t* text;
    bool wellFormed;
  } cases[] = {
      {u"<root/>", true},
      {u"<?xml version=\"1.0\"?><a><b x=\"1\">t\u00e9xt</b></a>", true},
      {u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><a>\u4e2d</a>", true},  // the declared encoding is not applied
      {u"<!-- only a comment -->", false},
      {u"<a><b></a>", false},
      {u"<a x=1/>", false},
      {u"<a>&unknown;</a>", false},
      {u"<a/><b/>", false},
      {u"plain text", false},
      {u"", false},
  };
  for (const Case& c : cases) {
    xml::XmlDocument document;
    EXPECT_EQ(document.LoadXml(c.text), c.wellFormed) << win32::ToUtf8(c.text);
    EXPECT_EQ(document.ParseErrorReason().empty(), c.wellFormed) << win32::ToUtf8(c.text);
  }
}

TEST(XmlDocument, AFailedLoadDropsTheEarlierDocument) {
  xml::XmlDocument document;
  ASSERT_TRUE(document.LoadXml(u"<Screens/>"));
  EXPECT_EQ(document.RootName(), u"Screens");
  EXPECT_FALSE(document.LoadXml(u"<Screens>"));
  EXPECT_EQ(document.RootName(), u"");
}

}  // namespace
