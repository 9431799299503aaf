/*
 * Exercises XML parsing, element search, editing, saving and error reporting, together with the
 * reader that turns file bytes into UTF-16 text. Tests that need files share a fixture: it gives
 * each test a temporary folder, writes the given bytes there and returns the path in the Windows
 * form that Load, Save and ReadTextFile take. The remaining tests feed UTF-16 literals to LoadXml.
 * Elements are used while their document is still in scope, and a missing element is tested as
 * false.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "win32/Path.h"

#include "win32/Utf.h"
#include "xml/TextFile.h"
#include "xml/XmlDocument.h"

namespace {

TEST(XmlDocument, AnswersWhetherTheTextIsWellFormed) {
  // Well-formed text has exactly one root element, so a lone comment, two roots, bare text and the
  // empty string all fail.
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
    // The reason must agree with the result: empty after a successful load, filled after a failed
    // one.
    EXPECT_EQ(document.ParseErrorReason().empty(), c.wellFormed) << win32::ToUtf8(c.text);
  }
}

TEST(XmlDocument, AFailedLoadDropsTheEarlierDocument) {
  xml::XmlDocument document;
  // Were this load to fail, the empty root name at the end would prove nothing, so the test stops
  // here.
  ASSERT_TRUE(document.LoadXml(u"<Screens/>"));
  EXPECT_EQ(document.RootName(), u"Screens");
  EXPECT_FALSE(document.LoadXml(u"<Screens>"));
  EXPECT_EQ(document.RootName(), u"");
}

}  // namespace

namespace {

// The process id and the test's name make up the folder's name, so tests run in parallel processes
// do not meet each other's files.
class XmlFile : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("xmlfile_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  // Runs after a failed assertion too, so a broken test leaves no folder behind.
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // The temporary stream closes at the end of its statement, so the file is complete before its
  // path is returned. Binary mode keeps the bytes as given, and writing the same name again
  // replaces the content.
  std::u16string Write(const std::string& name, const std::string& text) {
    std::ofstream(folder_ / name, std::ios::binary) << text;
    return win32::WindowsPath((folder_ / name).string());
  }
  std::string Read(const std::string& name) {
    std::ifstream file(folder_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }

  std::filesystem::path folder_;
};

TEST_F(XmlFile, FindsElementsByNameAndReadsAttributesAndText) {
  xml::XmlDocument document;
  ASSERT_TRUE(document.Load(Write("a.xml", "<r><s t=\"4\"><m>one</m><x><m>two</m></x></s><m>three</m></r>")));
  const xml::XmlElement root = document.Root();
  // Descendants looks at all depths and answers in document order: one, two, three, so index 1 is
  // the element nested in x. Children sees only the direct child, three.
  ASSERT_EQ(root.Descendants(u"m").size(), 3u);
  EXPECT_EQ(root.Descendants(u"m")[1].Text(), u"two");
  EXPECT_EQ(root.Children(u"m").size(), 1u);
  const xml::XmlElement scheme = root.FirstDescendant(u"s");
  EXPECT_EQ(scheme.Attribute(u"t"), u"4");
  // An absent attribute has no value at all, which differs from an attribute that is present but
  // empty.
  EXPECT_FALSE(scheme.Attribute(u"u").has_value());
  EXPECT_FALSE(root.FirstDescendant(u"none"));
}

TEST_F(XmlFile, AppendsAndSavesKeepingWhatItDoesNotKnow) {
  xml::XmlDocument document;
  const std::u16string path = Write("b.xml", "<r><!-- note --><keep a=\"1\"/></r>");
  ASSERT_TRUE(document.Load(path));
  xml::XmlElement added = document.Root().AppendChild(u"new");
  // The text is given unescaped. Saving escapes the less-than sign and the ampersand, and loading
  // the file again gives back the same characters.
  added.SetText(u"a<b & c");
  ASSERT_TRUE(document.Save(path));
  const std::string saved = Read("b.xml");
  // Searching for a part leaves the declaration and line ends open, but fixes that the comment,
  // the kept element and the new one follow each other with nothing between.
  EXPECT_NE(saved.find("<!-- note --><keep a=\"1\"/><new>a&lt;b &amp; c</new>"), std::string::npos) << saved;
  xml::XmlDocument again;
  ASSERT_TRUE(again.Load(path));
  EXPECT_EQ(again.Root().FirstDescendant(u"new").Text(), u"a<b & c");
}

TEST_F(XmlFile, AFailedLoadGivesTheParserCodeAndReason) {
  struct Case {
    std::u16string path;
    int32_t code;
  } cases[] = {
      {u"", xml::XmlDocument::kFileNotFound},
      {win32::WindowsPath((folder_ / "missing.xml").string()), xml::XmlDocument::kFileNotFound},
      {Write("bad.xml", "<r><a></r>"), xml::XmlDocument::kNotWellFormedBase},
  };
  for (const Case& c : cases) {
    xml::XmlDocument document;
    EXPECT_FALSE(document.Load(c.path));
    // A syntax error adds the parser's own number to the base.
    if (c.code == xml::XmlDocument::kNotWellFormedBase)
      EXPECT_GT(document.ParseErrorCode(), c.code);
    else
      EXPECT_EQ(document.ParseErrorCode(), c.code) << win32::ToUtf8(c.path);
    EXPECT_FALSE(document.ParseErrorReason().empty());
    EXPECT_FALSE(document.Root());
    // A document without a root refuses to save, so the bad file is not overwritten with an empty
    // one.
    EXPECT_FALSE(document.Save(c.path));
  }
}

TEST_F(XmlFile, ATextFileIsReadInEitherOfTheSuitesTextForms) {
  // "Café" with its e-acute as UTF-16 after the byte-order mark, and as
  // the one byte of the 8-bit code page.
  std::string unicode = "\xFF\xFE";
  for (char16_t c : std::u16string(u"<r><d>Caf\u00e9</d></r>")) {
    // Low byte first, as the mark FF FE announces: U+00E9 becomes E9 00.
    unicode.push_back(static_cast<char>(c & 0xFF));
    unicode.push_back(static_cast<char>(c >> 8));
  }
  const std::string forms[] = {unicode, "<r><d>Caf\xE9</d></r>"};
  for (const std::string& bytes : forms) {
    std::u16string text;
    ASSERT_TRUE(xml::ReadTextFile(Write("t.xml", bytes), text));
    xml::XmlDocument document;
    ASSERT_TRUE(document.LoadXml(text));
    EXPECT_EQ(document.Root().FirstDescendant(u"d").Text(), u"Caf\u00e9");
  }
  std::u16string none;
  EXPECT_FALSE(xml::ReadTextFile(win32::WindowsPath((folder_ / "none.xml").string()), none));
}

TEST_F(XmlFile, ReadsNoExternalEntityOrDtd) {
  // The file really exists, so the missing text below cannot be put down to a path that leads
  // nowhere.
  const std::u16string secret = Write("secret.txt", "hidden");
  (void)secret;
  xml::XmlDocument document;
  const std::string text = "<!DOCTYPE r [<!ENTITY e SYSTEM \"" + (folder_ / "secret.txt").string() + "\">]><r>&e;</r>";
  // Two outcomes pass: the parser refuses the document, or it loads it without the file's content
  // in the root's text.
  if (document.Load(Write("x.xml", text))) EXPECT_EQ(document.Root().Text().find(u"hidden"), std::u16string::npos);
  std::u16string asText;
  // The same document goes through LoadXml as well, since text that is already in memory enters by
  // a different call.
  ASSERT_TRUE(xml::ReadTextFile(Write("x.xml", text), asText));
  xml::XmlDocument fromText;
  if (fromText.LoadXml(asText)) EXPECT_EQ(fromText.Root().Text().find(u"hidden"), std::u16string::npos);
}

}  // namespace

namespace {

TEST(XmlBuild, ElementsMadeApartAreAppendedWithTheirAttributes) {
  xml::XmlDocument document;
  ASSERT_TRUE(document.LoadXml(u"<QZR_REPORT></QZR_REPORT>"));
  xml::XmlElement heading = document.CreateElement(u"COLUMN1");
  heading.SetText(u"Actividad");
  heading.SetAttribute(u"width", u"27");
  // An element made but never appended is freed with the document.
  document.CreateElement(u"LOST");
  // AppendChild with a name creates the child and returns it, so calls can be chained; with an
  // element it attaches one made earlier, along with the text and attributes set before.
  document.Root().AppendChild(u"STATISTICS").AppendChild(heading);
  EXPECT_EQ(document.ToText(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<QZR_REPORT><STATISTICS><COLUMN1 width=\"27\">Actividad</COLUMN1></STATISTICS></QZR_REPORT>\n");
}

}  // namespace

namespace {

// Single-node selection relative to an element: a plain child name (walked
// directly) and real XPath agree; what is found may be no element.
TEST(XmlSelect, TheFirstNodeAPathSelectsRelativeToAnElement) {
  xml::XmlDocument document;
  // The prefixed n:b stands before the first plain b, so finding 2 for the path b shows that a
  // plain name does not match an element in a namespace.
  ASSERT_TRUE(document.LoadXml(u"<r xmlns:n=\"urn:x\"><a>1</a><n:b>ns</n:b><b k=\"v\">2</b><b>3</b>\n  <c/></r>"));
  struct Case {
    const char16_t* path;
    // Kept apart from the element because an attribute or text node is found without being one. A
    // path that is malformed, or that yields a number as count(b) does, counts as not found.
    bool found;
    const char16_t* text;  // null: no element
  } cases[] = {
      {u"a", true, u"1"},      {u"b", true, u"2"},        {u"b[2]", true, u"3"}, {u"b/@k", true, nullptr},
      {u"a/text()", true, nullptr}, {u"missing", false, nullptr}, {u"][", false, nullptr}, {u"count(b)", false, nullptr},
      {u"B", false, nullptr},
  };
  for (const Case& c : cases) {
    const xml::NodeMatch match = document.Root().SelectFirst(c.path);
    EXPECT_EQ(match.found, c.found) << win32::ToUtf8(c.path);
    EXPECT_EQ(static_cast<bool>(match.element), c.text != nullptr) << win32::ToUtf8(c.path);
    if (c.text) {
      EXPECT_EQ(match.element.Text(), c.text) << win32::ToUtf8(c.path);
    }
  }
  // The sibling after a name passes over the white space between elements.
  xml::NodeMatch next = document.Root().SelectFirst(u"b[2]").element.NextSibling();
  ASSERT_TRUE(next.found);
  EXPECT_EQ(next.element.Name(), u"c");
  // c is the last child, and the end of the siblings is reported as nothing found.
  EXPECT_FALSE(next.element.NextSibling().found);
}

}  // namespace
