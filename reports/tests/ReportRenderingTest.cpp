// The report factory's HTML and PDF output, probed as files: the HTML page
// parsed back (headings, tables, widths, groups spanning their rows,
// escaped text, pictures by file name), the PDF read back with poppler's
// tools (pages, title, the text of its cells, the heading row repeated on a
// continued page).
#include <gtest/gtest.h>
#include <libxml/HTMLparser.h>
#include <libxml/xpath.h>
#include <fontconfig/fontconfig.h>
#include <fontconfig/fcfreetype.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

#include "reports/CHTMLBuilder.h"
#include "reports/CReportFactory.h"
#include "com/ComError.h"
#include "datafiles/LanguageTexts.h"
#include "reports/CXmlDocument.h"
#include "PdfLayout.h"
#include "RecordingOpener.h"
#include "XvfbServer.h"
#include "gdi/Gdi.h"
#include "reports/CPDFBuilder.h"
#include "reports/PdfFontPairs.h"
#include "reports/ReportFiles.h"
#include "reports/ReportImages.h"
#include "reports/TextCodePages.h"
#include "reports/TrendReportDocument.h"
#include "win32/Responder.h"
#include "win32/Path.h"
#include "win32/Utf.h"

namespace {

namespace fs = std::filesystem;
using Factory = QZRReports::CReportFactory;

// A report with a header, a table of groups (an activity spanning its
// steps), a section of numbered tables and a graph.
std::string ReportText(int extraRows = 0) {
  std::string rows;
  for (int row = 0; row < extraRows; ++row)
    rows += "<DATA><COLUMN1>Row " + std::to_string(row) + "</COLUMN1><COLUMN2>" + std::to_string(row) + ".50</COLUMN2></DATA>";
  return "<QZR_REPORT><TYPE>2</TYPE><HEADER><SESSION><CLIENT>\nAna Pérez\n</CLIENT></SESSION>"
         "<REPORT_TYPE>ESTADÍSTICAS DE LAS ÁREAS</REPORT_TYPE><DATE>17/12/2026 10:00</DATE><TYPE>2</TYPE></HEADER>"
         "<STATISTICS><TABLE_HEADING><COLUMN1 width=\"30\">Actividad</COLUMN1><COLUMN2 width=\"50\">Paso</COLUMN2>"
         "<COLUMN3 width=\"20\">Valor</COLUMN3></TABLE_HEADING>"
         "<DATA><COLUMN1 VALUE=\"Actividad 1: Relax\"><DATA><COLUMN2>Paso 1</COLUMN2><COLUMN3>   12.50</COLUMN3></DATA>"
         "<DATA><COLUMN2>Paso 2 &amp; 3</COLUMN2><COLUMN3>    3.25</COLUMN3></DATA></COLUMN1></DATA>"
         "<DATA><COLUMN1>Sin grupo</COLUMN1><COLUMN2></COLUMN2><COLUMN3>1.00</COLUMN3></DATA></STATISTICS>"
         "<SELECTEDAREASTATS COUNT=\"2\"><TABLE1><TABLE_HEADING><COLUMN1 width=\"40\">Estadística</COLUMN1>"
         "<COLUMN2 width=\"10\">Área 1</COLUMN2></TABLE_HEADING><TABLE_COLUMNS>2</TABLE_COLUMNS>"
         "<DATA><COLUMN1>Media</COLUMN1><COLUMN2>  503.50</COLUMN2></DATA>" + rows + "</TABLE1>"
         "<TABLE2><TABLE_HEADING><COLUMN1 width=\"40\">Estadística</COLUMN1><COLUMN2 width=\"10\">Área 7</COLUMN2>"
         "</TABLE_HEADING><DATA><COLUMN1>Media</COLUMN1><COLUMN2>  900.00</COLUMN2></DATA></TABLE2></SELECTEDAREASTATS>"
         "<GRAPHS><GRAPH><CAPTION>EMG</CAPTION><GSECTION>C:\\data\\temp\\clip1.tmp</GSECTION></GRAPH></GRAPHS>"
         "</QZR_REPORT>";
}

class ReportRendering : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("report_rendering_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  // Renders the report text; the path as the suite writes it.
  // Renders the report text as the kind; whether the file was written.
  bool Render(const std::string& text, int builder, const char* name, int kind = 2) {
    CXmlDocument document;
    EXPECT_TRUE(document.LoadXml(CString(win32::FromUtf8(text).c_str())));
    Factory factory;
    factory.BuildReport(kind, &document, 10, builder, 1, 0, win32::WindowsPath((folder / name).string()));
    return fs::exists(folder / name);
  }

  std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> ReadPage() const {
    return {htmlReadFile((folder / "REPORT.HTML").c_str(), "utf-8", HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING),
            xmlFreeDoc};
  }

  static std::string Run(const std::string& command) {
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe) return out;
    std::array<char, 4096> buffer{};
    while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) out.append(buffer.data(), n);
    return out;
  }

  fs::path folder;
};

// The strings an XPath expression selects in the parsed page (or the
// number it counts).
std::vector<std::string> Select(htmlDocPtr page, const char* expression) {
  std::vector<std::string> found;
  std::unique_ptr<xmlXPathContext, void (*)(xmlXPathContextPtr)> context(xmlXPathNewContext(page),
                                                                         xmlXPathFreeContext);
  std::unique_ptr<xmlXPathObject, void (*)(xmlXPathObjectPtr)> result(
      xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(expression), context.get()), xmlXPathFreeObject);
  if (result && result->type == XPATH_NUMBER) return {std::to_string(static_cast<long long>(result->floatval))};
  if (!result || !result->nodesetval) return found;
  for (int n = 0; n < result->nodesetval->nodeNr; ++n) {
    xmlChar* text = xmlNodeGetContent(result->nodesetval->nodeTab[n]);
    found.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    xmlFree(text);
  }
  return found;
}

TEST_F(ReportRendering, TheHtmlPageShowsHeadingsTablesGroupsAndPictures) {
  ASSERT_TRUE(Render(ReportText(), Factory::kHtml, "REPORT.HTML", 0));
  const auto page = ReadPage();
  ASSERT_TRUE(page);
  using Texts = std::vector<std::string>;
  EXPECT_EQ(Select(page.get(), "//h1"), Texts{"ESTADÍSTICAS DE LAS ÁREAS"});
  EXPECT_EQ(Select(page.get(), "//h2"), Texts{"17/12/2026 10:00"});
  EXPECT_EQ(Select(page.get(), "//h3"), Texts{""}) << "the clinic's heading, empty without a clinic";
  EXPECT_EQ(Select(page.get(), "(//img)[1]/@src"), Texts{"header.jpg"});
  EXPECT_EQ(Select(page.get(), "(//img)[1]/@width"), Texts{"98%"});
  EXPECT_EQ(Select(page.get(), "//table[@class='bordered']").size(), 3u);
  EXPECT_EQ(Select(page.get(), "//table[@class='bordered'][1]//th/@width"), (Texts{"33%", "33%", "33%"}));
  EXPECT_EQ(Select(page.get(), "//table[@class='bordered'][1]//td[@rowspan='2']"), Texts{"Actividad 1: Relax"});
  EXPECT_EQ(Select(page.get(), "//table[@class='bordered'][1]//tr[3]/td"), (Texts{"Paso 2 & 3", "    3.25"}))
      << "the group's second row holds only its own cells";
  EXPECT_EQ(Select(page.get(), "//table[@class='bordered'][1]//tr[4]/td"), (Texts{"Sin grupo", "", "1.00"}));
  EXPECT_EQ(Select(page.get(), "//table[@class='bordered'][3]//th"), (Texts{"Estadística", "Área 7"}));
  EXPECT_EQ(Select(page.get(), "//img[not(@width)]/@src"), Texts{"clip1.tmp"}) << "pictures by file name";
  EXPECT_EQ(Select(page.get(), "//table[not(@class)]//strong"), Texts{"EMG"});
  // A client line without ":" shows an empty label and nothing after it.
  EXPECT_EQ(Select(page.get(), "//table[@class='collapse_border']//td"), Texts{":"});
  EXPECT_TRUE(fs::exists(folder / "header.jpg")) << "the banner beside the page";
  // Every table cell takes the table's left alignment, figures too, and the
  // page has no title of its own.
  EXPECT_EQ(Select(page.get(), "//table[@class='bordered']//td[@class or @align]").size(), 0u);
  const std::vector<std::string> style = Select(page.get(), "//style");
  ASSERT_EQ(style.size(), 1u);
  EXPECT_EQ(style[0].find("text-align:right"), std::string::npos) << style[0];
  EXPECT_EQ(Select(page.get(), "//title").size(), 0u);
}

TEST_F(ReportRendering, ThePdfHoldsTheTitleAndCellsAndRepeatsHeadingsOnContinuedPages) {
  ASSERT_TRUE(Render(ReportText(120), Factory::kPdf, "REPORT.PDF", 0));
  const fs::path pdf = folder / "REPORT.PDF";
  std::ifstream file(pdf, std::ios::binary);
  std::string magic(5, '\0');
  file.read(magic.data(), 5);
  EXPECT_EQ(magic, "%PDF-");
  const std::string info = Run("pdfinfo '" + pdf.string() + "' 2>&1");
  const auto line = [&](const std::string& key) {
    const size_t at = info.find(key);
    if (at == std::string::npos) return std::string();
    const size_t value = info.find_first_not_of(' ', at + key.size());
    return info.substr(value, info.find('\n', value) - value);
  };
  // The document's own information is libharu's: no title of its own, and
  // the streams are written as they are.
  EXPECT_EQ(line("Title:"), "");
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes.find("/FlateDecode"), std::string::npos);
  EXPECT_EQ(line("Page size:").substr(0, 9), "612 x 792") << "Letter, portrait";
  const size_t pagesAt = info.find("Pages:");
  ASSERT_NE(pagesAt, std::string::npos) << info;
  const int pages = std::stoi(info.substr(pagesAt + 6));
  EXPECT_GE(pages, 3);
  const std::string first = Run("pdftotext -f 1 -l 1 -layout '" + pdf.string() + "' - 2>&1");
  for (const char* text : {"ESTADÍSTICAS DE LAS ÁREAS", "Ana Pérez", "Actividad 1: Relax", "Paso 2 & 3", "12.50",
                           "503.50", "Área 1"})
    EXPECT_NE(first.find(text), std::string::npos) << text << " in\n" << first;
  const std::string second = Run("pdftotext -f 2 -l 2 -layout '" + pdf.string() + "' - 2>&1");
  EXPECT_NE(second.find("Estadística"), std::string::npos) << "the heading row again:\n" << second;
  const std::string last = Run("pdftotext -f " + std::to_string(pages) + " -l " + std::to_string(pages) +
                               " -layout '" + pdf.string() + "' - 2>&1");
  EXPECT_NE(last.find("900.00"), std::string::npos) << last;
}

// A column number beyond any table's is no column (its digits would
// overflow the number).
TEST_F(ReportRendering, AColumnNumberTooLargeForAnyTableNamesNoColumn) {
  ASSERT_TRUE(Render("<QZR_REPORT><LABELS><TABLE_HEADING><COLUMN1>a</COLUMN1><COLUMN99999999999>b</COLUMN99999999999>"
                     "</TABLE_HEADING></LABELS></QZR_REPORT>",
                     Factory::kHtml, "REPORT.HTML", 10));
  const auto page = ReadPage();
  ASSERT_TRUE(page);
  EXPECT_EQ(Select(page.get(), "//th"), std::vector<std::string>{"a"});
}

TEST_F(ReportRendering, OtherOutputKindsWriteNothing) {
  EXPECT_FALSE(Render(ReportText(), 2, "REPORT.DOC"));
  EXPECT_FALSE(fs::exists(folder / "REPORT.DOC"));
}

// The contract every report writer and layout relies on: the not-found
// flags, what a selection of a non-element gives, attributes present but
// empty, sibling walks that stop at another name, split captions and the
// declaration of the serialised document.
TEST(ReportXml, SelectionsAttributesAndSiblingsSetTheNotFoundFlags) {
  CXmlDocument document;
  ASSERT_TRUE(document.LoadXml(u"<QZR_REPORT><HEADER><REPORT_TYPE k=\"\" v=\"x\">T</REPORT_TYPE></HEADER>"
                               u"<S><DATA>1</DATA><DATA>2</DATA><TABLE_COLUMNS>2</TABLE_COLUMNS></S></QZR_REPORT>"));
  EXPECT_TRUE(document.SelectNode(u"NOWHERE").IsEmpty());
  EXPECT_EQ(document.NothingFound(), 1);
  EXPECT_TRUE(document.SelectNode(u"HEADER/REPORT_TYPE/@v").IsEmpty()) << "an attribute is no element";
  EXPECT_EQ(document.NothingFound(), 0);
  EXPECT_TRUE(document.SelectNode(u"][").IsEmpty()) << "a malformed path finds nothing";
  EXPECT_EQ(document.NothingFound(), 1);

  CXmlNode header = document.SelectNode(u"HEADER");
  CXmlNode title = header.SelectNode(u"REPORT_TYPE");
  EXPECT_EQ(header.NothingFound(), 0);
  EXPECT_EQ(std::u16string(title.GetText()), u"T");
  struct Attribute {
    const char16_t* name;
    const char16_t* value;
    int flag;
  } attributes[] = {{u"v", u"x", 0}, {u"k", u"", 0}, {u"missing", u"", 1}, {u"V", u"", 1}};
  for (const Attribute& a : attributes) {
    EXPECT_EQ(std::u16string(title.GetAttribute(a.name)), a.value) << win32::ToUtf8(a.name);
    EXPECT_EQ(title.NothingFound(), a.flag) << win32::ToUtf8(a.name);
  }

  CXmlNode row = document.SelectNode(u"S/DATA");
  EXPECT_TRUE(row.NextSibling(true));
  EXPECT_EQ(std::u16string(row.GetText()), u"2");
  EXPECT_FALSE(row.NextSibling(true)) << "TABLE_COLUMNS is another name";
  EXPECT_EQ(row.NothingFound(), 1);
  EXPECT_EQ(std::u16string(row.GetText()), u"2") << "the node stays on the last row";
  EXPECT_TRUE(row.NextSibling(false));
  EXPECT_EQ(std::u16string(row.GetText()), u"2" /* TABLE_COLUMNS */);
  EXPECT_FALSE(row.NextSibling(false));

  EXPECT_EQ(std::u16string(SelectText(document.GetRoot(), u"HEADER/MISSING")), u"") << "a missing element reads empty";
  EXPECT_EQ(std::u16string(SelectText(CXmlNode(), u"HEADER")), u"");
  try {
    CXmlNode().GetText();
    ADD_FAILURE() << "an empty node was used";
  } catch (const _com_error& e) {
    EXPECT_EQ(e.Error(), E_POINTER);
  }
  CXmlDocument empty;
  EXPECT_FALSE(empty.LoadXml(u"<a><b></a>"));
  EXPECT_THROW(empty.GetRoot(), _com_error);
}

TEST(ReportXml, SplitCaptionsAndTheSerialisedDocument) {
  CXmlDocument document;
  ASSERT_TRUE(document.LoadXml(u"<QZR_REPORT></QZR_REPORT>"));
  EXPECT_EQ(std::u16string(document.GetXml()).rfind(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
  struct Case {
    const char16_t* text;
    std::vector<std::u16string> captions;
  } cases[] = {{u"a\n\nb", {u"a", u"b"}}, {u"", {}}, {u"\n\tEMG:\n", {u"\tEMG:"}}};
  for (const Case& c : cases) {
    CXmlNode graph = document.AppendToRoot(document.CreateElement(u"GRAPH"));
    document.AppendSplitElements(graph, c.text, u"\n", u"CAPTION");
    std::vector<std::u16string> found;
    for (const xml::XmlElement& caption : graph.Element().Children(u"CAPTION")) found.push_back(caption.Text());
    EXPECT_EQ(found, c.captions) << win32::ToUtf8(c.text);
  }
  // Markup in a text stays text.
  document.AppendTextChild(document.GetRoot(), u"NOTES", u"<b>1 & 2</b>");
  EXPECT_NE(std::u16string(document.GetXml()).find(u"<NOTES>&lt;b&gt;1 &amp; 2&lt;/b&gt;</NOTES>"), std::u16string::npos);
}

TEST(ReportXml, Utf8TextsEndInAZeroByte) {
  int length = -1;
  const auto abc = ToUtf8(u"abc", &length);
  EXPECT_EQ(length, 3);
  EXPECT_EQ(std::string(abc.get(), 4), std::string("abc\0", 4));
  const auto han = ToUtf8(u"\u4e2d", &length);
  EXPECT_EQ(length, 3);
  EXPECT_EQ(std::string(han.get()), "\xe4\xb8\xad");
  EXPECT_EQ(ToUtf8(u"", nullptr)[0], '\0');
}

// Each run of text counts for the first Windows code page that holds it
// whole, in order of first appearance.
TEST(ReportXml, TheCodePagesOfAText) {
  struct Case {
    const char16_t* text;
    std::vector<int> pages;
  } cases[] = {
      {u"", {}},
      {u"Ana P\u00e9rez 12.50", {1252}},
      {u"\u0141\u00f3d\u017a", {1250}},
      {u"\u041f\u0440\u0438\u0432\u0435\u0442", {1251}},
      {u"\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac", {1253}},
      {u"\u011f\u015f\u0131", {1254}},
      {u"abc \u05e9\u05dc\u05d5\u05dd", {1255}},
      {u"\u0645\u0631\u062d\u0628\u0627", {1256}},
      {u"\u0101\u0113\u012b", {1257}},
      {u"\u01a1\u01b0", {1258}},
      {u"\u8fd9\u662f\u4e2d\u6587", {936}},
      {u"\uff71\uff72\uff73", {932}},  // half-width katakana: no other page holds it
      {u"\ud55c\uad6d\uc5b4", {949}},
      {u"\u0e44\u0e17\u0e22", {874}},
      {u"\u0905\u0906", {65001}},
      {u"\U0001F600", {65001}},
      // Runs in order: Western, then a Hebrew run, then Western again.
      {u"\u00e9 \u05e9 \u00e9", {1252, 1255}},
      {u"\u00c1rea \u0416 \u05d0", {1252, 1251, 1255}},
  };
  for (const Case& c : cases) EXPECT_EQ(CollectTextCodePages(c.text), c.pages) << win32::ToUtf8(c.text);
}

// A report's folder: the prefix, the seconds since 1970 and a drawn number;
// a second call in the same second draws the first name again, finds it
// taken and draws on.
TEST_F(ReportRendering, FoldersMadeInOneSecondDiffer) {
  const CString base = CString(win32::WindowsPath((folder / "temp" / "reports").string()).c_str());
  const time_t before = time(nullptr);
  const CString first = CreateUniqueFolder(base, u"OPEN_SESSION");
  const CString second = CreateUniqueFolder(base, u"OPEN_SESSION");
  ASSERT_FALSE(first.IsEmpty());
  ASSERT_FALSE(second.IsEmpty());
  EXPECT_NE(first, second);
  for (const CString& made : {first, second}) {
    EXPECT_EQ(made.Right(1), u"\\");
    const fs::path path = win32::NativePath(made.GetString());
    EXPECT_TRUE(fs::is_directory(path));
    std::smatch parts;
    const CString bare = made.Left(made.GetLength() - 1);
    const std::string name = win32::ToUtf8(bare.Mid(bare.ReverseFind(u'\\') + 1).GetString());
    ASSERT_TRUE(std::regex_match(name, parts, std::regex("OPEN_SESSION([0-9]+)_([0-9]+)"))) << name;
    EXPECT_LE(std::abs(std::stoll(parts[1]) - static_cast<long long>(before)), 1);
    EXPECT_GE(std::stoi(parts[2]), 1);
    EXPECT_LE(std::stoi(parts[2]), 1000);
  }
}

// A base that cannot hold a folder (it lies below a file) gives text 3334
// naming the folder, and no path.
TEST_F(ReportRendering, AFolderThatCannotBeMadeIsToldAndGivesNoPath) {
  std::ofstream(folder / "file") << "x";
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"", IDOK);
  const CString base = CString(win32::WindowsPath((folder / "file" / "reports").string()).c_str());
  EXPECT_TRUE(CreateUniqueFolder(base, u"X").IsEmpty());
  ASSERT_EQ(responder.Requests().size(), 1u);
  const std::u16string told = responder.Requests()[0].text;
  EXPECT_NE(told.find(u"No se puede crear el archivo"), std::u16string::npos) << win32::ToUtf8(told);
  EXPECT_NE(told.find(base.GetString()), std::u16string::npos) << win32::ToUtf8(told);
}

// Only the files of the extension go; one that cannot be deleted (here a
// folder of that name) stays and the others still go.
TEST_F(ReportRendering, PicturesOfAFinishedPdfAreDeleted) {
  for (const char* name : {"grh1.tmp", "grhA.tmp", "REPORT.PDF", "header.jpg"}) std::ofstream(folder / name) << "x";
  fs::create_directories(folder / "stuck.tmp" / "inner");
  DeleteFilesWithExtension(CString(win32::WindowsPath(folder.string()).c_str()) + u"\\", u"tmp");
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(folder)) left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"REPORT.PDF", "header.jpg", "stuck.tmp"}));
  DeleteFilesWithExtension(CString(win32::WindowsPath(folder.string()).c_str()) + u"\\", u"none");
}

TEST(ReportFiles, NumbersAndTimesAsReportTexts) {
  EXPECT_EQ(std::u16string(FormatInteger(-42)), u"-42");
  EXPECT_EQ(std::u16string(FormatInteger(7)), u"7");
  const CTime moment(2026, 12, 17, 15, 4, 5);
  EXPECT_EQ(std::u16string(FormatCTime(moment, "%d/%m/%Y")), u"17/12/2026");
  EXPECT_EQ(std::u16string(FormatCTime(moment, "%H:%M:%S")), u"15:04:05");
  EXPECT_EQ(std::u16string(FormatCTime(moment, "%d/%m/%Y %I:%M:%S %p")).substr(0, 19), u"17/12/2026 03:04:05");
  EXPECT_TRUE(FormatCTime(moment, nullptr).IsEmpty());
  EXPECT_TRUE(FormatCTime(moment, std::string(70, 'x').append("%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y").c_str()).IsEmpty())
      << "longer than 128 characters";
}

// What the factory writes for each builder and kind, and what it opens:
// the path of the last build, text 6191 when there is no file to open.
TEST_F(ReportRendering, TheFactoryWritesByBuilderAndKindAndOpensTheLastPath) {
  struct Case {
    int builder;
    int kind;
    const char* name;
    bool written;
  } cases[] = {
      {2, 2, "REPORT.DOC", false},   {Factory::kHtml, 41, "REPORT.HTML", true},
      {Factory::kHtml, 50, "REPORT.HTML", false}, {Factory::kHtml, 10, "REPORT.HTML", true},
      {Factory::kPdf, 99, "REPORT.PDF", true},    {Factory::kPdf, 41, "REPORT.PDF", true},
  };
  for (const Case& c : cases) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    RecordingOpener opener;
    win32::ScriptedResponder responder;
    responder.OnMessageBox(u"", IDOK);
    CXmlDocument document;
    ASSERT_TRUE(document.LoadXml(CString(win32::FromUtf8(ReportText()).c_str())));
    Factory factory;
    const std::u16string path = win32::WindowsPath((folder / c.name).string());
    factory.BuildReport(c.kind, &document, 10, c.builder, 1, 0, path);
    EXPECT_EQ(fs::exists(folder / c.name), c.written) << c.builder << " " << c.kind;
    if (c.builder == Factory::kHtml) {
      EXPECT_EQ(fs::exists(folder / "header.jpg"), c.written) << c.kind;
    }
    factory.OpenReport();
    if (c.written) {
      EXPECT_EQ(opener.Arguments(), (folder / c.name).string() + "\n") << c.builder << " " << c.kind;
      EXPECT_TRUE(responder.Requests().empty());
    } else {
      ASSERT_EQ(responder.Requests().size(), 1u) << c.builder << " " << c.kind;
      EXPECT_EQ(responder.Requests()[0].text.rfind(u"No se puede encontrar una aplicaci", 0), 0u);
    }
  }
  // Two builds, one open: the second path.
  RecordingOpener opener;
  CXmlDocument document;
  ASSERT_TRUE(document.LoadXml(CString(win32::FromUtf8(ReportText()).c_str())));
  Factory factory;
  factory.BuildReport(12, &document, 10, Factory::kHtml, 1, 0, win32::WindowsPath((folder / "A.HTML").string()));
  factory.BuildReport(12, &document, 10, Factory::kPdf, 1, 1, win32::WindowsPath((folder / "B.PDF").string()));
  factory.OpenReport();
  EXPECT_EQ(opener.Arguments(), (folder / "B.PDF").string() + "\n");
}

// Each kind's page shows its own headings and sections, in its order and
// with its widths; what the page does not name is left out.
TEST_F(ReportRendering, EachKindsPageShowsItsOwnSections) {
  using Texts = std::vector<std::string>;
  const std::string header = "<HEADER><REPORT_TYPE>T</REPORT_TYPE><DATE>D</DATE><CLINIC>C</CLINIC>"
                             "<DESCRIPTION>S</DESCRIPTION><CHANNELSET>CS</CHANNELSET>"
                             "<CLIENT>Cliente: Ana</CLIENT></HEADER>";
  const std::string table3 = "<TABLE_HEADING><COLUMN1>a</COLUMN1><COLUMN2>b</COLUMN2><COLUMN3>c</COLUMN3></TABLE_HEADING>"
                             "<DATA><COLUMN1>1</COLUMN1><COLUMN2>2</COLUMN2><COLUMN3>3</COLUMN3></DATA>";
  struct Probe {
    const char* xpath;
    Texts expected;
  };
  struct Case {
    int kind;
    std::string body;
    std::vector<Probe> probes;
  } cases[] = {
      {5, "<STATISTICS>" + table3 + "</STATISTICS><SELECTEDAREASTATS><TABLE1>" + table3 + "</TABLE1></SELECTEDAREASTATS>",
       {{"count(//table[@class='bordered'])", {"1"}}, {"//h1|//h2|//h3", {"T", "D", "C"}}}},
      {3, "<MULTISETTINGS><TABLE_HEADING><COLUMN1>a</COLUMN1><COLUMN2>b</COLUMN2><COLUMN3>c</COLUMN3><COLUMN4>d</COLUMN4>"
          "</TABLE_HEADING></MULTISETTINGS><GRAPHS><GRAPH><GSECTION>x.tmp</GSECTION></GRAPH></GRAPHS>",
       {{"count(//img)", {"0"}}, {"//th/@width", {"35%", "35%", "15%", "15%"}}}},
      {2, "<MULTISETTINGS><TABLE_HEADING><COLUMN1>a</COLUMN1><COLUMN2>b</COLUMN2><COLUMN3>c</COLUMN3><COLUMN4>d</COLUMN4>"
          "</TABLE_HEADING></MULTISETTINGS><GRAPHS><GRAPH><CAPTION>G</CAPTION><GSECTION>C:\\r\\grh1.tmp</GSECTION></GRAPH>"
          "<GRAPH><GSECTION></GSECTION></GRAPH></GRAPHS>",
       {{"//img/@src", {"header.jpg", "grh1.tmp"}}, {"//th/@width", {"15%", "55%", "15%", "15%"}}}},
      {11,
       "<PRESCRIPTIONS><TABLE_HEADING><COLUMN1>a</COLUMN1><COLUMN2>b</COLUMN2><COLUMN3>c</COLUMN3></TABLE_HEADING>"
       "<DATA><COLUMN1>1</COLUMN1><COLUMN2>2</COLUMN2><COLUMN3>3</COLUMN3></DATA></PRESCRIPTIONS><SESSIONS>" + table3 +
           "</SESSIONS>",
       {{"//img/@width", {"75%"}},
        {"//th[@colspan='3']", {"Prescriptions"}},
        {"//th/@width", {"20%", "30%", "30%"}},
        {"//table[@class='collapse_border']//strong", {"Cliente"}},
        {"//table[@class='collapse_border']//td", {"Cliente: Ana"}},
        {"count(//table[@class='bordered'])", {"1"}}}},
      {11,
       "<PRESCRIPTIONS><TABLE_HEADING><COLUMN1>a</COLUMN1><COLUMN2>b</COLUMN2><COLUMN3>c</COLUMN3><COLUMN4>d</COLUMN4>"
       "</TABLE_HEADING><DATA><COLUMN1>1</COLUMN1><COLUMN2>2</COLUMN2><COLUMN3>3</COLUMN3><COLUMN4>4</COLUMN4></DATA>"
       "</PRESCRIPTIONS>",
       {{"//th/@width", {"20%", "30%", "30%", "20%"}}, {"//table[@class='bordered']//td", {"1", "2", "3", "4"}}}},
      {7,
       "<POINTS><TABLE_HEADING><COLUMN1>s</COLUMN1><COLUMN2>p</COLUMN2><COLUMN3>v</COLUMN3></TABLE_HEADING>"
       "<DATA><COLUMN1 VALUE=\"Sesión 1\"><DATA><COLUMN2>a</COLUMN2><COLUMN3>1</COLUMN3></DATA>"
       "<DATA><COLUMN2>b</COLUMN2><COLUMN3>2</COLUMN3></DATA><DATA><COLUMN2>c</COLUMN2><COLUMN3>3</COLUMN3></DATA>"
       "</COLUMN1></DATA></POINTS><NOTES><CAPTION>Notas</CAPTION><VALUE>&lt;i&gt;n&lt;/i&gt;</VALUE></NOTES>"
       "<LEGEND><GSECTION>C:\\t\\legend.tmp</GSECTION></LEGEND>",
       {{"//td[@rowspan='3']", {"Sesión 1"}},
        {"//th/@width", {"10%", "30%", "60%"}},
        {"//td[@class='bottom_border']", {"<i>n</i>"}},
        {"count(//i)", {"0"}},
        {"//img/@src", {"header.jpg", "legend.tmp"}}}},
      {6, "", {{"//h1|//h2|//h3|//h4", {"T", "S", "D", "C"}}, {"count(//table)", {"0"}}}},
      {8,
       "<CHANNELSET>Canales: EEG</CHANNELSET><IMPEDANCES><TABLE_HEADING><COLUMN1/><COLUMN2/><COLUMN3/><COLUMN4/><COLUMN5/>"
       "<COLUMN6/><COLUMN7/><COLUMN8/><COLUMN9/></TABLE_HEADING></IMPEDANCES>",
       {{"//h4", {"Canales: EEG"}},
        {"count(//h4/following-sibling::*[1][self::br])", {"1"}},
        {"//th/@width", {"11%", "11%", "11%", "11%", "11%", "11%", "11%", "11%", "12%"}}}},
      {10,
       "<LABELS><TABLE_HEADING><COLUMN1>k</COLUMN1><COLUMN2>l</COLUMN2></TABLE_HEADING><DATA><COLUMN1>A</COLUMN1>"
       "<COLUMN2>&lt;b&gt;Apnea&lt;/b&gt; &amp;</COLUMN2></DATA></LABELS>",
       {{"//td", {"A", "<b>Apnea</b> &"}}, {"count(//b)", {"0"}}, {"//th/@width", {"30%", "70%"}}}},
      {40,
       "<PICTURES_TABLE><TABLE_HEADING><COLUMN1>P</COLUMN1></TABLE_HEADING></PICTURES_TABLE>"
       "<COMPONENTS_TABLE><TABLE_HEADING><COLUMN1>Comp</COLUMN1></TABLE_HEADING><DATA><COLUMN1>x</COLUMN1></DATA>"
       "</COMPONENTS_TABLE>",
       {{"//h3", {"CS"}}, {"//th", {"Comp"}}, {"count(//table[@border])", {"0"}}}},
      {9,
       "<RECORDING><CHANNELSETS><TABLE_HEADING><COLUMN1>Sets</COLUMN1></TABLE_HEADING><DATA><COLUMN1>a.qcs</COLUMN1>"
       "</DATA></CHANNELSETS></RECORDING><FAV_SCRIPT><SCRIPTS_RECORDING><CAPTION>Guion</CAPTION><SCRIPT>s1</SCRIPT>"
       "</SCRIPTS_RECORDING></FAV_SCRIPT><EXCEL_OPTIONS><CAPTION>Excel</CAPTION></EXCEL_OPTIONS>",
       {{"//th", {"Sets", "Guion", "Excel"}}, {"//table[@class='bordered']//td", {"a.qcs", "s1"}}}},
      {12, "<STATISTICS><TABLE_HEADING><COLUMN1>a</COLUMN1><COLUMN2>b</COLUMN2></TABLE_HEADING></STATISTICS>",
       {{"//th/@width", {"60%", "40%"}}}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Render("<QZR_REPORT><TYPE>1</TYPE>" + header + c.body + "<UNKNOWN><TABLE_HEADING><COLUMN1>u</COLUMN1>"
                       "</TABLE_HEADING></UNKNOWN></QZR_REPORT>",
                       Factory::kHtml, "REPORT.HTML", c.kind))
        << c.kind;
    const auto page = ReadPage();
    ASSERT_TRUE(page);
    for (const Probe& probe : c.probes) EXPECT_EQ(Select(page.get(), probe.xpath), probe.expected) << c.kind << " " << probe.xpath;
    EXPECT_TRUE(Select(page.get(), "//th[.='u']").empty()) << c.kind << ": an element no page names";
  }
}

// The line template's printout: its title and date, the file line split at
// its colon, and the chart's picture by file name.
TEST_F(ReportRendering, TheLineTemplatePageShowsTheFileLineAndTheChart) {
  ASSERT_TRUE(Render("<QZR_REPORT><TYPE>41</TYPE><HEADER><TYPE>41</TYPE><PAPER_SIZE>Letter</PAPER_SIZE>"
                     "<DATE>29/12/2026 06:00:00 AM</DATE><REPORT_TYPE>LINE TEMPLATE PRINTOUT</REPORT_TYPE>"
                     "<FILE>Line Template file(s): 'Alpha.tlt'.</FILE></HEADER>"
                     "<GRAPH WIDTH=\"640\" HEIGHT=\"480\">C:\\d\\temp\\P\\grh1A.tmp</GRAPH></QZR_REPORT>",
                     Factory::kHtml, "REPORT.HTML", 41));
  const auto page = ReadPage();
  ASSERT_TRUE(page);
  EXPECT_EQ(Select(page.get(), "//h1|//h2"), (std::vector<std::string>{"LINE TEMPLATE PRINTOUT", "29/12/2026 06:00:00 AM"}));
  EXPECT_EQ(Select(page.get(), "//table[@class='collapse_border']//strong"), std::vector<std::string>{"Line Template file(s)"});
  EXPECT_EQ(Select(page.get(), "//table[@class='collapse_border']//td"),
            std::vector<std::string>{"Line Template file(s): 'Alpha.tlt'."});
  EXPECT_EQ(Select(page.get(), "//img/@src"), (std::vector<std::string>{"header.jpg", "grh1A.tmp"}));
  EXPECT_TRUE(QZRReports::CHTMLBuilder::HasPage(41));
}

// The pixels of a page turned into PNG.
class PagePixels {
 public:
  explicit PagePixels(const std::string& path)
      : bitmap_(static_cast<HBITMAP>(
            LoadImage(nullptr, win32::WindowsPath(path).c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE))) {
    if (!bitmap_) return;
    BITMAP info{};
    GetObject(bitmap_, sizeof info, &info);
    width_ = info.bmWidth;
    height_ = info.bmHeight;
    dc_ = CreateCompatibleDC(nullptr);
    old_ = SelectObject(dc_, bitmap_);
  }
  ~PagePixels() {
    if (!bitmap_) return;
    SelectObject(dc_, old_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  bool Valid() const { return bitmap_ != nullptr; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // As 0xRRGGBB.
  int At(int x, int y) const {
    const COLORREF c = GetPixel(dc_, x, y);
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
  }
  bool Near(int x, int y, int rgb, int tolerance) const { return Close(At(x, y), rgb, tolerance); }
  bool Bluish(int x, int y) const {
    const int c = At(x, y);
    return (c & 0xFF) > ((c >> 16) & 0xFF) + 40;
  }
  int Count(int rgb, int tolerance) const {
    int count = 0;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) count += Close(At(x, y), rgb, tolerance);
    return count;
  }

 private:
  static bool Close(int a, int b, int tolerance) {
    for (int shift : {0, 8, 16})
      if (std::abs(((a >> shift) & 0xFF) - ((b >> shift) & 0xFF)) > tolerance) return false;
    return true;
  }
  HBITMAP bitmap_;
  HDC dc_ = nullptr;
  HGDIOBJ old_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

// A report of every kind, drawn with the real libraries and fonts, kept as
// PDF and as PNG pages in the render folder for a person to look at.
std::string EveryKindText(const std::string& picture) {
  const std::string table = "<TABLE_HEADING><COLUMN1 width=\"30\">Nombre</COLUMN1><COLUMN2 width=\"70\">Valor</COLUMN2>"
                            "</TABLE_HEADING><DATA><COLUMN1>Ελληνικά</COLUMN1><COLUMN2>שלום עולם</COLUMN2></DATA>"
                            "<DATA><COLUMN1>中文报告</COLUMN1><COLUMN2>Año 2026, señal Ω</COLUMN2></DATA>";
  const std::string graph = "<GSECTION WIDTH=\"691\" HEIGHT=\"85\">" + picture + "</GSECTION>";
  return "<QZR_REPORT><TYPE>0</TYPE><HEADER><REPORT_TYPE>INFORME Ελληνικά שלום 中文</REPORT_TYPE><DATE>17/12/2026</DATE>"
         "<CLINIC>Clínica Norte</CLINIC><DESCRIPTION>Descripción: prueba</DESCRIPTION><CLIENT>Cliente: Ana Pérez</CLIENT>"
         "<FILE>Archivo: a.fav</FILE><NSESSIONS>Sesiones: 3</NSESSIONS><SESSION_COUNT>Sesiones: 3</SESSION_COUNT>"
         "<SESSION><CLIENT>Cliente: Ana Pérez</CLIENT><DATE>Fecha: 17/12/2026</DATE><DESCRIPTION>Descripción: relajación"
         "</DESCRIPTION><TIME>Hora: 10:00</TIME><DURATION>Duración: 00:10:00</DURATION><TRAININGCODE>Código: 7</TRAININGCODE>"
         "<NOTES>Notas</NOTES><NOTES_VALUE>Primera línea\nSegunda línea</NOTES_VALUE></SESSION></HEADER>"
         "<CHANNELSET>Canales: EEG</CHANNELSET>"
         "<STATISTICS>" + table + "</STATISTICS><MARKERS>" + table + "</MARKERS><SESSIONS>" + table + "</SESSIONS>"
         "<SCRIPTS>" + table + "</SCRIPTS><LABELS>" + table + "</LABELS><IMPEDANCES>" + table + "</IMPEDANCES>"
         "<PRESCRIPTIONS>" + table + "</PRESCRIPTIONS><CLIENTS>" + table + "</CLIENTS>"
         "<MULTISETTINGS>" + table + "</MULTISETTINGS><SELECTEDAREASTATS COUNT=\"1\"><TABLE1>" + table +
         "</TABLE1></SELECTEDAREASTATS><POINTS><TABLE_HEADING><COLUMN1 width=\"20\">Sesión</COLUMN1><COLUMN2 width=\"40\">"
         "Paso</COLUMN2><COLUMN3 width=\"40\">Valor</COLUMN3></TABLE_HEADING><DATA><COLUMN1 VALUE=\"Sesión 1\"><DATA>"
         "<COLUMN2>a</COLUMN2><COLUMN3>1</COLUMN3></DATA><DATA><COLUMN2>b</COLUMN2><COLUMN3>2</COLUMN3></DATA></COLUMN1>"
         "</DATA></POINTS><NOTES><CAPTION>Notas</CAPTION><VALUE>Texto de la nota</VALUE></NOTES>"
         "<LEGEND WIDTH=\"691\" HEIGHT=\"85\">" + picture + "</LEGEND>"
         "<GRAPHS><GRAPH><CAPTION>\tEMG</CAPTION>" + graph + "</GRAPH><GRAPH><CAPTION>Sin imagen</CAPTION>"
         "<GSECTION>C:\\no\\such.tmp</GSECTION></GRAPH></GRAPHS>"
         "<GRAPH WIDTH=\"691\" HEIGHT=\"85\">" + picture + "</GRAPH>"
         "<RECORDING><CHANNELSETS><TABLE_HEADING><COLUMN1 width=\"100\">Sets</COLUMN1></TABLE_HEADING><DATA><COLUMN1>a.qcs"
         "</COLUMN1></DATA></CHANNELSETS></RECORDING><EXCEL_OPTIONS><CAPTION>Excel</CAPTION></EXCEL_OPTIONS>"
         "<COMPONENTS_TABLE><BMP><TABLE_HEADING><COLUMN1 width=\"100\">BMP</COLUMN1></TABLE_HEADING><DATA><COLUMN1>x.bmp"
         "</COLUMN1></DATA></BMP></COMPONENTS_TABLE></QZR_REPORT>";
}

// pdffonts' list: every face embedded but the Chinese composite fonts, which
// the viewer takes from its own Chinese face.
bool TrueTypeFacesEmbedded(const std::string& fonts) {
  std::istringstream lines(fonts);
  std::string line;
  while (std::getline(lines, line))
    if (line.find(" no  ") != std::string::npos && line.find("CID Type 0") == std::string::npos) return false;
  return true;
}

TEST_F(ReportRendering, EveryKindIsDrawnAsAPdfWithEmbeddedTrueTypeFaces) {
  const fs::path renders = fs::path(AURELON_RENDER_DIR) / "reports";
  fs::create_directories(renders);
  // A 691 x 85 picture of a graph: red, as a chart's trace.
  const fs::path picture = folder / "graph.jpg";
  {
    const std::vector<uint32_t> red(691 * 85, 0x00DC0000);
    HBITMAP bitmap = CreateBitmap(691, 85, 1, 32, red.data());
    ASSERT_TRUE(SaveBitmapAsJpeg(bitmap, CString(win32::WindowsPath(picture.string()).c_str())));
    DeleteObject(bitmap);
  }
  const std::string text = EveryKindText(win32::ToUtf8(win32::WindowsPath(picture.string())));
  // What each kind's layout draws of the same document, and what it leaves.
  struct Drawn {
    std::vector<const char*> shown;
    std::vector<const char*> left;
  };
  const std::map<int, Drawn> drawn = {
      {0, {{"Clínica Norte", "Cliente: Ana Pérez", "Fecha: 17/12/2026", "Duración: 00:10:00", "Notas", "Segunda línea",
            "Nombre", "EMG", "Sin imagen"},
           {"\tEMG", "Sets"}}},
      {1, {{"Clínica Norte", "Notas", "Nombre", "EMG"}, {"Sets"}}},
      {2, {{"Clínica Norte", "Hora: 10:00", "Nombre", "EMG"}, {"Notas", "Duración"}}},
      {3, {{"Clínica Norte", "Duración: 00:10:00", "Nombre"}, {"EMG", "Notas"}}},
      {4, {{"Descripción: prueba", "Sesiones: 3", "Texto de la nota", "Sesión 1"}, {"Hora: 10:00"}}},
      {5, {{"Notas", "Nombre", "EMG"}, {}}},
      {6, {{"Descripción: prueba", "Hora: 10:00", "Código: 7", "Texto de la nota"}, {}}},
      {7, {{"Sesiones: 3", "Texto de la nota", "Sesión 1"}, {"Hora: 10:00"}}},
      {8, {{"Canales: EEG", "Nombre"}, {"Clínica Norte", "EMG"}}},
      {9, {{"Archivo: a.fav", "Sets", "a.qcs", "Excel"}, {"Nombre"}}},
      {10, {{"Nombre", "Año 2026"}, {"Cliente", "Clínica Norte"}}},
      {11, {{"Cliente: Ana Pérez", "Nombre"}, {"Clínica Norte"}}},
      {12, {{"Cliente: Ana Pérez", "Nombre"}, {"Clínica Norte"}}},
      {40, {{"Descripción: prueba", "BMP", "x.bmp"}, {"Nombre"}}},
      {41, {{"Archivo: a.fav"}, {"Nombre"}}},
      {50, {{"Cliente: Ana Pérez", "Clínica Norte", "Nombre"}, {}}},
  };
  for (const int kind : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 40, 41, 50}) {
    const int orientation = kind % 2;
    CXmlDocument document;
    ASSERT_TRUE(document.LoadXml(CString(win32::FromUtf8(text).c_str())));
    const fs::path pdf = renders / ("kind" + std::to_string(kind) + ".pdf");
    Factory factory;
    factory.BuildReport(kind, &document, 10, Factory::kPdf, 1, orientation, win32::WindowsPath(pdf.string()));
    ASSERT_TRUE(fs::exists(pdf)) << kind;
    const std::string info = Run("pdfinfo '" + pdf.string() + "' 2>/dev/null");
    EXPECT_NE(info.find(orientation ? "792 x 612" : "612 x 792"), std::string::npos) << kind << info;
    const std::string fonts = Run("pdffonts '" + pdf.string() + "' 2>/dev/null");
    EXPECT_NE(fonts.find("CID TrueType"), std::string::npos) << kind << fonts;
    EXPECT_TRUE(TrueTypeFacesEmbedded(fonts)) << kind << ": every TrueType face embedded\n" << fonts;
    const std::string all = Run("pdftotext -layout '" + pdf.string() + "' - 2>/dev/null");
    for (const char* shown : drawn.at(kind).shown) EXPECT_NE(all.find(shown), std::string::npos) << kind << ": " << shown;
    for (const char* left : drawn.at(kind).left) EXPECT_EQ(all.find(left), std::string::npos) << kind << ": " << left;
    EXPECT_NE(all.find("Página : 1"), std::string::npos) << kind << ": the footer";
    const fs::path png = renders / ("kind" + std::to_string(kind));
    Run("pdftoppm -r 72 -png -singlefile -f 1 -l 1 '" + pdf.string() + "' '" + png.string() + "' 2>/dev/null");
    const PagePixels page(png.string() + ".png");
    ASSERT_TRUE(page.Valid()) << kind;
    // The banner at the top, in the blues it is drawn in.
    EXPECT_TRUE(page.Bluish(60, 30)) << kind << " " << std::hex << page.At(60, 30);
    // The dark blue rule above the footer, 24 points above the bottom edge.
    EXPECT_TRUE(page.Near(page.Width() / 2, page.Height() - 24, 0x1F4A7E, 40)) << kind << " " << std::hex
                                                                               << page.At(page.Width() / 2, page.Height() - 24);
    if (kind == 10 || kind == 8 || kind == 12)
      EXPECT_TRUE(page.Count(0x4F81BD, 12) > 200) << kind << ": a table heading band";
    if (kind == 0 || kind == 41)
      EXPECT_GT(page.Count(0xDC0000, 40), 691 * 85 / 2) << kind << ": the 691 x 85 picture";
  }
}

// A graph captured at its size on the screen keeps its proportions on the
// page, whatever size the document names for it: a 2:1 picture asked for at
// 691 x 85 is drawn 2:1, its width the one asked (within the page).
TEST_F(ReportRendering, APdfGraphKeepsItsProportions) {
  struct Case {
    int width, height;
  };
  for (const Case picture : {Case{400, 200}, Case{300, 300}, Case{691, 85}}) {
    SCOPED_TRACE(std::to_string(picture.width) + " x " + std::to_string(picture.height));
    const fs::path jpeg = folder / "graph.jpg";
    const std::vector<uint32_t> red(size_t(picture.width * picture.height), 0x00DC0000);
    HBITMAP bitmap = CreateBitmap(picture.width, picture.height, 1, 32, red.data());
    ASSERT_TRUE(SaveBitmapAsJpeg(bitmap, CString(win32::WindowsPath(jpeg.string()).c_str())));
    DeleteObject(bitmap);
    const std::string text = "<QZR_REPORT><TYPE>1</TYPE><HEADER><REPORT_TYPE>Informe</REPORT_TYPE></HEADER><GRAPHS><GRAPH>"
                             "<CAPTION>EMG</CAPTION><GSECTION WIDTH=\"400\" HEIGHT=\"85\">" +
                             win32::ToUtf8(win32::WindowsPath(jpeg.string())) + "</GSECTION></GRAPH></GRAPHS></QZR_REPORT>";
    ASSERT_TRUE(Render(text, Factory::kPdf, "REPORT.PDF", 1));
    const fs::path png = folder / "page";
    Run("pdftoppm -r 72 -png -singlefile -f 1 -l 1 '" + (folder / "REPORT.PDF").string() + "' '" + png.string() + "'");
    const PagePixels page(png.string() + ".png");
    ASSERT_TRUE(page.Valid());
    int left = page.Width(), right = -1, top = page.Height(), bottom = -1;
    for (int y = 0; y < page.Height(); ++y)
      for (int x = 0; x < page.Width(); ++x)
        if (page.Near(x, y, 0xDC0000, 40)) {
          left = std::min(left, x), right = std::max(right, x);
          top = std::min(top, y), bottom = std::max(bottom, y);
        }
    ASSERT_GT(right, left);
    const double drawnWidth = right - left + 1, drawnHeight = bottom - top + 1;
    EXPECT_NEAR(drawnWidth, 400, 3) << "the width asked";
    // To a pixel of the drawn height.
    EXPECT_NEAR((drawnWidth / drawnHeight) / (double(picture.width) / picture.height), 1.0, 0.04) << "its own proportions";
  }
}

// A builder that draws nothing and records what a layout asks of it, a
// step a line: texts with their alignment and style, tables by element
// (drawn or not there), framed and wrapped texts, pictures by size, rules.
// Line feeds and colours are left out, but for the text colour, which is
// noted when a step writes in another one.
class RecordingPdfBuilder : public QZRReports::CPDFBuilder {
 public:
  std::vector<std::string> steps;

  void NewLine() override {}
  void SkipLines(int) override {}
  void NewPage() override { steps.push_back("page"); }
  float GetLeftX() const override { return 20; }
  float GetContentWidth() const override { return 572; }
  void WriteText(const CString& text, TCHAR separator, bool labelBold, bool, bool valueBold, bool,
                 bool advance) override {
    Step(std::string("text ") + Align() + (labelBold ? "B" : "-") + (valueBold ? "B" : "-") + (advance ? "" : " >") +
         " [" + U8(text) + "]" + (separator == u':' ? "" : " sep"));
  }
  void WriteIndentedText(const CString& text, bool, int indent) override {
    Step(std::string("indented ") + Align() + std::to_string(indent) + " [" + U8(text) + "]");
  }
  void WriteWrappedText(const CString& text, int x, int width, bool, bool) override {
    Step("wrapped " + std::to_string(x) + "+" + std::to_string(width) + " [" + U8(text) + "]");
  }
  void WriteFramedText(const CString& text, int, int width, bool, int minLines, bool boldFirstLine) override {
    Step("framed " + std::to_string(width) + " " + std::to_string(minLines) + (boldFirstLine ? "B" : "-") + " [" +
         U8(text) + "]");
  }
  bool WriteTable(CXmlNode* parent, const CString& element, int x, int width) override {
    QZRReports::TPdfTable table(static_cast<float>(x), static_cast<float>(width));
    const CXmlNode node = parent->SelectNode(element);
    const bool drawn = !node.IsEmpty() && ReadTable(node, table);
    steps.push_back((drawn ? "table " : "no table ") + U8(element) + (drawn ? " " + Size(table) : ""));
    return drawn;
  }
  void DrawTable(QZRReports::TPdfTable& table) override {
    steps.push_back("drawn table [" + U8(table.Heading().at(0).text) + "] " + Size(table));
  }
  void DrawImageFile(const CString&, int width, int height, bool) override {
    steps.push_back("picture " + std::to_string(width) + "x" + std::to_string(height));
  }
  void DrawRule() override { steps.push_back("rule"); }
  void SetAlignment(BYTE alignment) override { alignment_ = alignment; }
  void SetFontStyle(int bold, int) override { bold_ = bold != 0; }
  void SetTextColor(float r, float g, float b) override { textColour_ = {r, g, b}; }

 private:
  static std::string U8(const CString& text) { return win32::ToUtf8(std::u16string_view(text.GetString(), text.GetLength())); }
  static std::string Size(const QZRReports::TPdfTable& table) {
    return std::to_string(table.Heading().size()) + "x" + std::to_string(table.Rows().size());
  }
  char Align() const { return "LCR"[alignment_ > 2 ? 0 : alignment_]; }
  // The step, after the text colour when that changed since the last one.
  void Step(std::string step) {
    if (textColour_ != writtenColour_) {
      char colour[32];
      std::snprintf(colour, sizeof colour, "colour %.2f %.2f %.2f", textColour_[0], textColour_[1], textColour_[2]);
      steps.push_back(colour);
      writtenColour_ = textColour_;
    }
    if (bold_) step += " bold";
    steps.push_back(step);
  }
  BYTE alignment_ = 0;
  bool bold_ = false;
  std::array<float, 3> textColour_{0, 0, 0};
  std::array<float, 3> writtenColour_{0, 0, 0};
};

// Each kind's layout over the document of every section, as the recording
// builder saw it: which texts in which alignment and style, which tables in
// which order, what is framed, wrapped and pictured.
TEST(ReportLayouts, EachKindDrawsItsStepsInOrder) {
  const std::string text = EveryKindText("C:\\reports\\graph.jpg");
  const std::map<int, std::vector<std::string>> expected = {
      {0,
       {"colour 0.29 0.29 0.29", "indented C0 [Clínica Norte]", "text LB- > [Cliente: Ana Pérez]",
        "text RB- [Fecha: 17/12/2026]", "text LB- > [Descripción: relajación]", "text RB- [Hora: 10:00]",
        "text RB- [Duración: 00:10:00]", "text RB- [Código: 7]",
        "framed 572 7B [Notas\nPrimera línea\nSegunda línea]", "table MARKERS 2x2", "no table FILTERS",
        "table STATISTICS 2x2", "no table SENSOR_LOCATION_TABLE", "table MULTISETTINGS 2x2",
        "table SELECTEDAREASTATS/TABLE1 2x2", "wrapped 22+568 [EMG] bold", "rule", "picture 691x85",
        "wrapped 22+568 [Sin imagen] bold", "rule", "picture 0x0"}},
      {1,
       {"colour 0.29 0.29 0.29", "indented C0 [Clínica Norte]", "text LB- > [Cliente: Ana Pérez]",
        "text RB- [Fecha: 17/12/2026]", "text LB- > [Descripción: relajación]", "text RB- [Hora: 10:00]",
        "text RB- [Duración: 00:10:00]", "text RB- [Código: 7]", "text RB- []", "text RB- []", "text RB- []",
        "framed 572 7B [Notas\nPrimera línea\nSegunda línea]", "table STATISTICS 2x2",
        "wrapped 22+568 [EMG] bold", "rule", "picture 691x85", "wrapped 22+568 [Sin imagen] bold", "rule",
        "picture 0x0"}},
      {2,
       {"colour 0.29 0.29 0.29", "indented C0 [Clínica Norte]", "text LB- > [Cliente: Ana Pérez]",
        "text RB- [Fecha: 17/12/2026]", "text LB- > [Descripción: relajación]", "text RB- [Hora: 10:00]",
        "text RB- [Código: 7]", "table MULTISETTINGS 2x2", "table SELECTEDAREASTATS/TABLE1 2x2",
        "wrapped 22+568 [EMG]", "rule", "picture 691x85", "wrapped 22+568 [Sin imagen]", "rule", "picture 0x0"}},
      {3,
       {"colour 0.29 0.29 0.29", "indented C0 [Clínica Norte]", "text LB- > [Cliente: Ana Pérez]",
        "text RB- [Fecha: 17/12/2026]", "text LB- > [Descripción: relajación]", "text RB- [Hora: 10:00]",
        "text RB- [Duración: 00:10:00]", "text RB- [Código: 7]", "table MULTISETTINGS 2x2",
        "table SELECTEDAREASTATS/TABLE1 2x2"}},
      {4,
       {"colour 0.29 0.29 0.29", "indented C0 [Clínica Norte]", "text LB- [Descripción: prueba]",
        "text LB- [Cliente: Ana Pérez]", "text LB- [Sesiones: 3]", "table SESSIONS 2x2",
        "framed 572 7B [Notas\nTexto de la nota]", "picture 691x85", "table STATISTICS 2x2",
        "table POINTS 3x2"}},
      {5,
       {"colour 0.29 0.29 0.29", "indented C0 [Clínica Norte]", "text LB- > [Cliente: Ana Pérez]",
        "text RB- [Fecha: 17/12/2026]", "text LB- > [Descripción: relajación]", "text RB- [Hora: 10:00]",
        "text RB- [Duración: 00:10:00]", "text RB- [Código: 7]",
        "framed 572 7B [Notas\nPrimera línea\nSegunda línea]", "table MARKERS 2x2", "no table FILTERS",
        "table STATISTICS 2x2", "no table SENSOR_LOCATION_TABLE", "wrapped 22+568 [EMG] bold", "rule",
        "picture 691x85", "wrapped 22+568 [Sin imagen] bold", "rule", "picture 0x0"}},
      {6,
       {"colour 0.29 0.29 0.29", "indented C0 [Clínica Norte]", "text LB- > [Descripción: prueba]",
        "text RB- [Fecha: 17/12/2026]", "text LB- > [Cliente: Ana Pérez]", "text RB- [Hora: 10:00]",
        "text LB- > [Descripción: relajación]", "text RB- [Duración: 00:10:00]", "text RB- [Código: 7]",
        "table SCRIPTS 2x2", "framed 572 7B [Notas\nTexto de la nota]", "picture 691x85",
        "table STATISTICS 2x2", "table POINTS 3x2"}},
      {7,
       {"colour 0.29 0.29 0.29", "indented C0 [Clínica Norte]", "text LB- [Descripción: prueba]",
        "text LB- [Cliente: Ana Pérez]", "text LB- [Sesiones: 3]", "table SESSIONS 2x2", "table SCRIPTS 2x2",
        "framed 572 7B [Notas\nTexto de la nota]", "picture 691x85", "table STATISTICS 2x2",
        "table POINTS 3x2"}},
      {8,
       {"colour 0.29 0.29 0.29", "text LB- [Canales: EEG]", "table IMPEDANCES 2x2"}},
      {9,
       {"colour 0.29 0.29 0.29", "text LB- [Archivo: a.fav]", "text LB- [Descripción: prueba]", "text LB- []",
        "table RECORDING/CHANNELSETS 1x1", "no table RECORDING/SCREENS", "no table RECORDING/STATISTICS",
        "no table REVIEWING/CHANNELSETS", "no table REVIEWING/SCREENS", "no table REVIEWING/STATISTICS",
        "drawn table [Excel] 1x0"}},
      {10,
       {"table LABELS 2x2"}},
      {11,
       {"colour 0.29 0.29 0.29", "text LB- [Cliente: Ana Pérez]", "table PRESCRIPTIONS 2x2",
        "table MARKERS 2x2"}},
      {12,
       {"colour 0.29 0.29 0.29", "text LB- [Cliente: Ana Pérez]", "table STATISTICS 2x2"}},
      {40,
       {"colour 0.29 0.29 0.29", "wrapped 20+572 [Descripción: prueba]", "table BMP 1x1", "no table AVI",
        "no table MID", "no table MP3", "no table WAV", "no table TLT", "no table SWF", "no table PAL",
        "no table XML", "no table HTML5"}},
      {41,
       {"colour 0.29 0.29 0.29", "text LB- [Archivo: a.fav]", "picture 691x85"}},
      {50,
       {"colour 0.29 0.29 0.29", "text LB- [Cliente: Ana Pérez]", "text LB- [Clínica Norte]",
        "table CLIENTS 2x2", "table MARKERS 2x2"}},
  };
  for (const auto& [kind, steps] : expected) {
    CXmlDocument document;
    ASSERT_TRUE(document.LoadXml(CString(win32::FromUtf8(text).c_str())));
    RecordingPdfBuilder recorder;
    ASSERT_TRUE(QZRReports::CReportFactory::RenderKind(kind, recorder, document));
    EXPECT_EQ(recorder.steps, steps) << kind;
  }
}

// A document holding none of the elements a layout reads: every kind draws
// its texts empty and no table, and nothing escapes; an unknown kind has no
// layout.
TEST(ReportLayouts, ADocumentWithoutItsElementsDrawsEmptyTextsAndNoTable) {
  for (const int kind : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 40, 41, 50}) {
    CXmlDocument document;
    ASSERT_TRUE(document.LoadXml(u"<QZR_REPORT/>"));
    RecordingPdfBuilder recorder;
    ASSERT_NO_THROW(ASSERT_TRUE(QZRReports::CReportFactory::RenderKind(kind, recorder, document))) << kind;
    for (const std::string& step : recorder.steps) {
      for (const char* drawn : {"table ", "drawn table", "picture"})
        EXPECT_NE(step.rfind(drawn, 0), 0u) << kind << ": " << step;
    }
  }
  CXmlDocument document;
  ASSERT_TRUE(document.LoadXml(u"<QZR_REPORT/>"));
  RecordingPdfBuilder recorder;
  EXPECT_FALSE(QZRReports::CReportFactory::RenderKind(13, recorder, document));
  EXPECT_TRUE(recorder.steps.empty());
}

// The pair a report is set in, over a made-up list of installed faces: the
// first that serves every code page, else the first that is installed.
TEST(ReportFonts, ThePairServingTheTextsCodePagesIsChosen) {
  using QZRReports::FontFace;
  struct Case {
    std::vector<std::string> installed;  // "family/bold" entries
    std::vector<int> pages;
    const char* chosen;  // null: none
  } cases[] = {
      {{"WenQuanYi Micro Hei/0", "WenQuanYi Micro Hei/1", "FreeSerif/0", "FreeSerif/1"}, {1252}, "msyh"},
      {{"WenQuanYi Micro Hei/0", "FreeSerif/0", "FreeSerif/1"}, {1252, 936}, "msyh"},
      {{"WenQuanYi Micro Hei/0", "FreeSerif/0", "FreeSerif/1"}, {1252, 1255}, "times"},
      {{"WenQuanYi Micro Hei/0", "FreeSerif/0"}, {1256}, "times"},
      {{"FreeSerif/0", "FreeSerif/1"}, {1252}, "times"},
      {{"WenQuanYi Micro Hei/0", "FreeSerif/0"}, {936, 1255}, "msyh"},  // none serves both: the first installed
      {{"FreeSerif/0"}, {936}, "times"},
      {{}, {1252}, nullptr},
  };
  for (const Case& c : cases) {
    const auto locate = [&](const std::string& family, bool bold) -> std::optional<FontFace> {
      const std::string entry = family + (bold ? "/1" : "/0");
      if (std::find(c.installed.begin(), c.installed.end(), entry) == c.installed.end()) return std::nullopt;
      return FontFace{"/fonts/" + entry, 0, false};
    };
    const std::optional<QZRReports::FontPair> pair = QZRReports::ChooseFontPair(c.pages, locate);
    ASSERT_EQ(pair.has_value(), c.chosen != nullptr) << c.pages[0];
    if (!pair) continue;
    EXPECT_STREQ(pair->name, c.chosen) << c.pages[0];
    EXPECT_FALSE(pair->bold.file.empty()) << "a family without bold sets bold in its regular face";
  }
}

// The faces on this system hold the letters of every code page their pair
// claims: a sample text of each, checked against the face's own character
// map.
TEST(ReportFonts, TheSystemsFacesHoldEveryCodePageTheirPairServes) {
  const std::map<int, std::u16string> samples = {
      {1252, u"A\u00f1o se\u00f1al \u00e7\u00e0"}, {1250, u"\u0141\u00f3d\u017a \u0159\u0161"},
      {1251, u"\u041f\u0440\u0438\u0432\u0435\u0442"}, {1253, u"\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac"},
      {1254, u"\u011f\u015f\u0131\u0130"}, {1255, u"\u05e9\u05dc\u05d5\u05dd"},
      {1256, u"\u0645\u0631\u062d\u0628\u0627"}, {1257, u"\u0101\u0113\u012b\u0173"},
      {1258, u"\u01a1\u01b0\u0111"}, {936, u"\u4e2d\u6587\u62a5\u544a\u8fd9"},
  };
  for (const QZRReports::FontPairDef& def : QZRReports::FontPairDefs()) {
    for (const bool bold : {false, true}) {
      const std::optional<QZRReports::FontFace> face = QZRReports::LocateSystemFont(def.family, bold);
      if (!face && bold) continue;  // bold is then set in the regular face
      ASSERT_TRUE(face) << def.family << ": install it with scripts/install-deps";
      int count = 0;
      std::unique_ptr<FcPattern, void (*)(FcPattern*)> pattern(
          FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(face->file.c_str()), face->index, nullptr, &count),
          FcPatternDestroy);
      ASSERT_TRUE(pattern) << face->file;
      FcCharSet* charset = nullptr;
      ASSERT_EQ(FcPatternGetCharSet(pattern.get(), FC_CHARSET, 0, &charset), FcResultMatch);
      for (const int page : def.codePages) {
        const auto sample = samples.find(page);
        if (sample == samples.end()) continue;
        for (const char16_t c : sample->second)
          EXPECT_TRUE(c == u' ' || FcCharSetHasChar(charset, c))
              << def.name << " " << face->file << " lacks U+" << std::hex << static_cast<int>(c) << " of " << std::dec
              << page;
      }
    }
  }
}

// Wrapping with a metric of ten points a character: words kept whole while
// they fit, cut where they stop fitting, and a word wider than twice the
// width cut again and again, never wider than the width.
TEST(ReportFonts, WrappedLinesWithAFixedWidthMetric) {
  const auto tenEach = [](const CString& text) { return text.GetLength() * 10; };
  struct Case {
    const char16_t* text;
    int width;
    std::vector<std::u16string> lines;
  } cases[] = {
      {u"aa bb", 60, {u"aa bb "}},
      {u"aa bb", 50, {u"aa b", u"b "}},
      {u"abcdefghijkl", 50, {u"abcd", u"efgh", u"ijkl "}},
      {u"a\n\nb", 100, {u"a ", u"", u"b "}},
      {u"  a\r\nb  ", 100, {u"a ", u"b "}},
      {u"", 100, {}},
      {u"\U0001F600\U0001F600\U0001F600", 30, {u"\U0001F600", u"\U0001F600", u"\U0001F600 "}},
  };
  for (const Case& c : cases) {
    std::vector<std::u16string> lines;
    for (const CString& line : QZRReports::WrapLines(c.text, c.width, tenEach)) {
      lines.emplace_back(line.GetString());
      EXPECT_LE(line.GetLength() * 10, c.width + 10) << win32::ToUtf8(c.text);
    }
    EXPECT_EQ(lines, c.lines) << win32::ToUtf8(c.text) << " in " << c.width;
  }
}

// A group's rows follow its first as continuation rows; a table without a
// heading is no table.
TEST(ReportFonts, GroupedRowsBecomeContinuationCells) {
  CXmlDocument document;
  ASSERT_TRUE(document.LoadXml(
      u"<QZR_REPORT><POINTS><TABLE_HEADING><COLUMN1 width=\"20\">S</COLUMN1><COLUMN2 width=\"40\">P</COLUMN2>"
      u"<COLUMN3 width=\"40\">V</COLUMN3></TABLE_HEADING>"
      u"<DATA><COLUMN1 VALUE=\"S1\"><DATA><COLUMN2>a</COLUMN2><COLUMN3>1</COLUMN3></DATA>"
      u"<DATA><COLUMN2>b</COLUMN2><COLUMN3>2</COLUMN3></DATA></COLUMN1></DATA>"
      u"<DATA><COLUMN1>S2</COLUMN1><COLUMN2>c</COLUMN2><COLUMN3>3</COLUMN3></DATA></POINTS>"
      u"<EMPTY><DATA><COLUMN1>x</COLUMN1></DATA></EMPTY></QZR_REPORT>"));
  QZRReports::TPdfTable table(20, 500);
  ASSERT_TRUE(QZRReports::CPDFBuilder::ReadTable(document.SelectNode(u"POINTS"), table));
  ASSERT_EQ(table.RowCount(), 3);
  std::vector<std::u16string> cells;
  std::vector<int> continuations;
  for (const auto& row : table.Rows())
    for (const QZRReports::TPdfCell& cell : row) {
      cells.emplace_back(cell.text.GetString());
      continuations.push_back(cell.continuation);
    }
  EXPECT_EQ(cells, (std::vector<std::u16string>{u"S1", u"a", u"1", u"", u"b", u"2", u"S2", u"c", u"3"}));
  EXPECT_EQ(continuations, (std::vector<int>{0, 0, 0, 1, 0, 0, 0, 0, 0}));
  EXPECT_FLOAT_EQ(table.Heading()[1].x, 120.0f);
  EXPECT_FLOAT_EQ(table.SumOfWidths(), 500.0f);
  QZRReports::TPdfTable none(20, 500);
  EXPECT_FALSE(QZRReports::CPDFBuilder::ReadTable(document.SelectNode(u"EMPTY"), none));
}

// The page of an open session as WebKitGTK shows it: the banner across the
// top, the tables' heading bands and the graph's picture beside the page.
TEST_F(ReportRendering, TheHtmlPageAsTheWebEngineShowsIt) {
  const std::vector<uint32_t> red(691 * 85, 0x00DC0000);
  HBITMAP bitmap = CreateBitmap(691, 85, 1, 32, red.data());
  ASSERT_TRUE(SaveBitmapAsJpeg(bitmap, CString(win32::WindowsPath((folder / "grh1.tmp").string()).c_str())));
  DeleteObject(bitmap);
  ASSERT_TRUE(Render(EveryKindText("C:\\data\\temp\\grh1.tmp"), Factory::kHtml, "REPORT.HTML", 0));
  const fs::path renders = fs::path(AURELON_RENDER_DIR) / "reports";
  fs::create_directories(renders);
  const fs::path shot = renders / "html_kind0.png";
  fs::remove(shot);
  testx::XvfbServer display;
  const std::string command = "WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1 WEBKIT_DISABLE_COMPOSITING_MODE=1 LIBGL_ALWAYS_SOFTWARE=1 '" +
                              std::string(AURELON_HTML_SNAPSHOT) + "' '" + (folder / "REPORT.HTML").string() + "' '" +
                              shot.string() + "' 2>&1";
  const std::string said = Run(command);
  const PagePixels page(shot.string());
  ASSERT_TRUE(page.Valid()) << said;
  EXPECT_TRUE(page.Bluish(page.Width() / 2, 20)) << std::hex << page.At(page.Width() / 2, 20);
  EXPECT_GT(page.Count(0x4F81BD, 16), 500) << "the heading bands";
  EXPECT_GT(page.Count(0xDC0000, 40), 691 * 85 / 2) << "the graph's picture";
}

// The cell texts of a trend report: statistics in eight characters with two
// decimals (not a number reads as 0), point values in nine with three (a
// point without a value empty), point numbers in five, and the channel of
// the item data's low half, signed, less 100.
TEST(TrendReportDocument, CellTexts) {
  using Doc = QZRReports::TrendReportDocument;
  const std::vector<std::pair<CString, CString>> statistics = {
      {u"22.5", u"   22.50"}, {u"-3", u"   -3.00"}, {u"1234.5678", u" 1234.57"}, {u"abc", u"    0.00"},
      {u"123456789", u"123456789.00"}};
  for (const auto& [listed, written] : statistics) EXPECT_EQ(Doc::StatisticText(listed), written) << listed;
  EXPECT_EQ(Doc::PointValueText(3.14159), u"    3.142");
  EXPECT_EQ(Doc::PointValueText(std::nullopt), u"");
  EXPECT_EQ(Doc::PointNumberText(11), u"   12");
  const std::vector<std::pair<DWORD, CString>> channels = {
      {105, u"V 5"}, {0x00070000 | 105, u"V 5"}, {99, u"V -1"}, {65535, u"V -101"}};
  for (const auto& [itemData, text] : channels) EXPECT_EQ(Doc::ChannelText(itemData), text) << itemData;
}

// The window's document of an across-sessions report over two trends, as
// the factory receives it: the frame's elements in their order, the
// statistics and the nested points; with no trend the two tables hold
// their headings alone.
TEST(TrendReportDocument, TheFrameOfTheDocument) {
  QZRReports::TrendReportDocument document(4, CTime(2026, 12, 17, 15, 4, 5));
  document.AddHeaderText(u"CLINIC", u"Clínica <Norte>");
  document.AddHeaderText(u"DESCRIPTION", u"Tendencia");
  CXmlNode sessions = document.AddTable(u"SESSIONS", {{u"N", 10}, {u"Fecha", 30}, {u"Descripción", 60}});
  document.AddRow(sessions, {u"1", u"17/12/2026", u"Primera"});
  document.AddNotes(u"Nota\n");
  document.AddLegend(u"C:\\r\\grh1.tmp");
  document.AddGraph(u"C:\\r\\grh2.tmp");
  const std::vector<QZRReports::TrendRow> rows = {
      {u"EEG Alfa", {u"1", u"9", u"5", u"2.138", u"0.43"}, 105, {2.0, std::nullopt}},
      {u"EMG", {u"x", u"", u"-3", u"22.5", u"1234.5678"}, 99, {7.25}}};
  document.AddStatistics(rows, 35, 13);
  document.AddPoints(rows);
  document.AddTitle(u"Informe");
  const std::string xml = win32::ToUtf8(document.Document().GetXml().GetString());
  const std::string expected =
      "<QZR_REPORT><TYPE>4</TYPE><HEADER><TYPE>4</TYPE><PAPER_SIZE>Letter</PAPER_SIZE>"
      "<PAPER_ORIENTATION>Portrait</PAPER_ORIENTATION><DATE>17/12/2026 03:04:05 PM</DATE>"
      "<CLINIC>Clínica &lt;Norte&gt;</CLINIC><DESCRIPTION>Tendencia</DESCRIPTION><REPORT_TYPE>Informe</REPORT_TYPE>"
      "</HEADER><SESSIONS><TABLE_HEADING><COLUMN1 width=\"10\">N</COLUMN1><COLUMN2 width=\"30\">Fecha</COLUMN2>"
      "<COLUMN3 width=\"60\">Descripción</COLUMN3></TABLE_HEADING><DATA><COLUMN1>1</COLUMN1>"
      "<COLUMN2>17/12/2026</COLUMN2><COLUMN3>Primera</COLUMN3></DATA></SESSIONS>"
      "<NOTES><CAPTION>" + win32::ToUtf8(LoadLangString(377).GetString()) + ":</CAPTION><VALUE>Nota\n</VALUE></NOTES>"
      "<LEGEND>C:\\r\\grh1.tmp</LEGEND><GRAPH4 WIDTH=\"660\" HEIGHT=\"250\">C:\\r\\grh2.tmp</GRAPH4>"
      "<STATISTICS><TABLE_HEADING>";
  ASSERT_EQ(xml.find("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"), 0u) << xml;
  EXPECT_NE(xml.find(expected), std::string::npos) << xml;
  for (const char* part :
       {"<COLUMN1 width=\"35\"", "<COLUMN6 width=\"13\">",
        "<DATA><COLUMN1>EEG Alfa</COLUMN1><COLUMN2>    1.00</COLUMN2><COLUMN3>    9.00</COLUMN3><COLUMN4>    5.00"
        "</COLUMN4><COLUMN5>    2.14</COLUMN5><COLUMN6>    0.43</COLUMN6></DATA>",
        "<COLUMN2>    0.00</COLUMN2><COLUMN3>    0.00</COLUMN3><COLUMN4>   -3.00</COLUMN4><COLUMN5>   22.50</COLUMN5>"
        "<COLUMN6> 1234.57</COLUMN6>",
        "<DATA><COLUMN1>V 5</COLUMN1><COLUMN2 VALUE=\"EEG Alfa\"><DATA><COLUMN3>    1</COLUMN3><COLUMN4>    2.000"
        "</COLUMN4></DATA><DATA><COLUMN3>    2</COLUMN3><COLUMN4/></DATA></COLUMN2></DATA>",
        "<DATA><COLUMN1>V -1</COLUMN1><COLUMN2 VALUE=\"EMG\"><DATA><COLUMN3>    1</COLUMN3><COLUMN4>    7.250"
        "</COLUMN4></DATA></COLUMN2></DATA></POINTS></QZR_REPORT>"})
    EXPECT_NE(xml.find(part), std::string::npos) << part << "\n" << xml;

  QZRReports::TrendReportDocument empty(7, CTime(2026, 12, 17, 9, 0, 0));
  empty.AddStatistics({}, 25, 15);
  empty.AddPoints({});
  CXmlNode root = empty.Document().GetRoot();
  // Day first and a 12-hour clock, whatever the user's locale.
  EXPECT_EQ(SelectText(root, u"HEADER/DATE"), u"17/12/2026 09:00:00 AM");
  for (const CString table : {u"STATISTICS", u"POINTS"}) {
    EXPECT_FALSE(root.SelectNode(table + u"/TABLE_HEADING").IsEmpty()) << win32::ToUtf8(table.GetString());
    EXPECT_TRUE(root.SelectNode(table + u"/DATA").IsEmpty()) << win32::ToUtf8(table.GetString());
  }
}

// The window's documents of the three trend kinds rendered by the factory:
// the PDF shows the statistics and the points of each trend; the HTML page
// spans each trend's channel and description over its points.
TEST_F(ReportRendering, TrendDocumentsAreRenderedByTheFactory) {
  const std::vector<QZRReports::TrendRow> rows = {
      {u"EEG Alfa", {u"1", u"9", u"5", u"2.138", u"0.43"}, 105, {2.0, 9.0, 4.0}},
      {u"EMG", {u"0", u"1", u"0.5", u"0.1", u"0.2"}, 99, {0.5}}};
  for (const int kind : {4, 6, 7}) {
    QZRReports::TrendReportDocument trend(kind, CTime(2026, 12, 17, 15, 4, 5));
    trend.AddHeaderText(u"CLINIC", u"Clínica Norte");
    trend.AddHeaderText(u"DESCRIPTION", u"Descripción: tendencia");
    trend.AddNotes(u"Nota");
    trend.AddStatistics(rows, 35, 13);
    trend.AddPoints(rows);
    trend.AddTitle(u"Informe de tendencia");
    for (const int builder : {Factory::kPdf, Factory::kHtml}) {
      const std::string name = builder == Factory::kPdf ? "REPORT.PDF" : "REPORT.HTML";
      Factory factory;
      factory.BuildReport(kind, &trend.Document(), 10, builder, 1, 0, win32::WindowsPath((folder / name).string()));
      ASSERT_TRUE(fs::exists(folder / name)) << kind << " " << name;
    }
    // Kept beside the other renders for a person to look at.
    fs::create_directories(fs::path(AURELON_RENDER_DIR) / "reports");
    fs::copy_file(folder / "REPORT.PDF", fs::path(AURELON_RENDER_DIR) / "reports" / ("trend" + std::to_string(kind) + ".pdf"),
                  fs::copy_options::overwrite_existing);
    const std::string text = Run("pdftotext -layout '" + (folder / "REPORT.PDF").string() + "' - 2>/dev/null");
    for (const char* shown : {"Informe de tendencia", "Clínica Norte", "EEG Alfa", "2.14", "EMG", "9.000", "0.500"})
      EXPECT_NE(text.find(shown), std::string::npos) << kind << ": " << shown << "\n" << text;
    const auto page = ReadPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(Select(page.get(), "//td[.='EEG Alfa']/@rowspan"), std::vector<std::string>{"3"}) << kind;
    EXPECT_EQ(Select(page.get(), "count(//td[.='V -1'][not(@rowspan)])"), std::vector<std::string>{"1"}) << kind;
  }
}

// Chinese characters are set in libharu's Chinese composite font (its
// embedded TrueType subsets drop the parts of glyphs built of other glyphs,
// drawing them with gaps), in line with the Latin and Greek text around
// them; a document without Chinese text carries no such font.
TEST_F(ReportRendering, ChineseTextIsSetInTheCompositeFontBesideTheTrueTypeFace) {
  const fs::path renders = fs::path(AURELON_RENDER_DIR) / "reports";
  fs::create_directories(renders);
  const auto write = [&](const CString& line, const fs::path& pdf) {
    QZRReports::CPDFBuilder builder;
    builder.BeginDocument(u"Chinese", 24, 1, 0, CollectTextCodePages(line));
    builder.WriteText(line, u':', true, false, false, false, true);
    builder.SetAlignment(2);
    builder.WriteText(line, u':', false, false, true, false, true);
    EXPECT_TRUE(builder.SaveToFile(CString(win32::WindowsPath(pdf.string()).c_str())));
  };
  const CString line = u"\u62a5\u544a: A\u00f1o \u4e2d\u6587\u7edf\u8ba1 \u03a9!";
  const fs::path pdf = renders / "chinese.pdf";
  write(line, pdf);
  const std::string fonts = Run("pdffonts '" + pdf.string() + "' 2>/dev/null");
  EXPECT_NE(fonts.find("SimHei "), std::string::npos) << fonts;
  EXPECT_NE(fonts.find("GBK-EUC-H"), std::string::npos) << fonts;
  EXPECT_TRUE(TrueTypeFacesEmbedded(fonts)) << fonts;
  // Read back in order (poppler's Chinese maps come with poppler-data).
  const std::string text = Run("pdftotext -layout '" + pdf.string() + "' - 2>/dev/null");
  EXPECT_NE(text.find("报告: Año 中文统计 Ω!"), std::string::npos) << text;
  // The right-aligned copy ends at the right margin: the runs are measured
  // in the fonts they are drawn in.
  const std::string boxes = Run("pdftotext -bbox '" + pdf.string() + "' - 2>/dev/null");
  std::smatch last;
  std::string rest = boxes;
  double xMax = 0;
  for (std::regex word(R"re(xMax="([0-9.]+)"[^>]*>Ω!<)re"); std::regex_search(rest, last, word); rest = last.suffix())
    xMax = std::max(xMax, std::stod(last[1]));
  EXPECT_NEAR(xMax, 612 - 20, 3) << boxes;
  // The first copy starts at the left margin: the page's right-aligned
  // title leaves the alignment as it found it.
  std::smatch first;
  ASSERT_TRUE(std::regex_search(boxes, first, std::regex(R"re(xMin="([0-9.]+)"[^>]*>报告:<)re"))) << boxes;
  EXPECT_NEAR(std::stod(first[1]), 20, 3) << boxes;
  // Drawn: ink where the Chinese characters stand, looked at in the render.
  const fs::path png = renders / "chinese";
  Run("pdftoppm -r 72 -png -singlefile '" + pdf.string() + "' '" + png.string() + "' 2>/dev/null");
  const PagePixels page(png.string() + ".png");
  ASSERT_TRUE(page.Valid());
  EXPECT_GT(page.Count(0x4C4C4C, 60), 1500) << "the first line's text";
  const CString latin = u"A\u00f1o \u03a9";
  write(latin, folder / "latin.pdf");
  EXPECT_EQ(Run("pdffonts '" + (folder / "latin.pdf").string() + "' 2>/dev/null").find("SimHei"), std::string::npos);
}

// A heading never ends a page: where the page has room for the heading but
// not for what must stand under it, both go to the next page, be it a
// table's heading (with its caption) and its first row or the notes'
// caption and their first line.
TEST_F(ReportRendering, AHeadingNeverEndsAPage) {
  CXmlDocument document;
  ASSERT_TRUE(document.LoadXml(u"<QZR_REPORT><PLAIN><TABLE_HEADING><COLUMN1 width=\"100\">Valor</COLUMN1>"
                               u"</TABLE_HEADING><DATA><COLUMN1>Media</COLUMN1></DATA></PLAIN><TITLED><CAPTION>Tabla"
                               u"</CAPTION><TABLE_HEADING><COLUMN1 width=\"100\">Valor</COLUMN1></TABLE_HEADING>"
                               u"<DATA><COLUMN1>Media</COLUMN1></DATA></TITLED></QZR_REPORT>"));
  struct Case {
    const char* name;
    int headingLines;  // room left for it alone
    std::function<void(QZRReports::CPDFBuilder&)> draw;
    const char* heading;
    const char* under;
  };
  CXmlNode root = document.GetRoot();
  const Case cases[] = {
      {"a table's heading", 1, [&](auto& pdf) { pdf.WriteTable(&root, u"PLAIN", 20, 572); }, "Valor", "Media"},
      {"a table's caption", 2, [&](auto& pdf) { pdf.WriteTable(&root, u"TITLED", 20, 572); }, "Tabla", "Media"},
      {"the notes' caption", 2, [](auto& pdf) { pdf.WriteFramedText(u"Notas:\nPrimera", 20, 572, true, 3, true); },
       "Notas:", "Primera"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QZRReports::CPDFBuilder pdf;
    pdf.BeginDocument(u"Informe", 10, 1, 0, {1252});
    // Lines down to where the page (Letter, its body ending 20 points above
    // the bottom edge) has room for the heading and no more.
    constexpr int kBodyEnd = 792 - 2 * 20;
    const int line = pdf.GetLineHeight();
    while (pdf.GetY() + (c.headingLines + 1) * line <= kBodyEnd)
      pdf.WriteText(u"Relleno", u':', false, false, false, false, true);
    ASSERT_EQ(pdf.GetPageNumber(), 1);
    c.draw(pdf);
    const fs::path file = folder / "headings.pdf";
    ASSERT_TRUE(pdf.SaveToFile(CString(win32::WindowsPath(file.string()).c_str())));
    pdf.CloseDocument();
    // Where each first stands (a table's heading stands again over its
    // rows continued on a page).
    int headingPage = 0, underPage = 0;
    for (const pdflayout::Item& item : pdflayout::ReadLayout(file).items) {
      if (item.text == c.heading && !headingPage) headingPage = item.page;
      if (item.text == c.under && !underPage) underPage = item.page;
    }
    EXPECT_EQ(headingPage, 2) << "moved to the next page";
    EXPECT_EQ(underPage, headingPage);
  }
}

// A notes box goes on to the next page at the first line whose top is past
// the body's end: a line whose top is still within it stays on its page.
// There its sides begin half a line below the page's head, as they began
// half a line below the box's start on the first page.
TEST_F(ReportRendering, ANotesBoxBreaksAtTheFirstLineBeginningBelowTheBody) {
  QZRReports::CPDFBuilder pdf;
  pdf.BeginDocument(u"Informe", 10, 1, 0, {1252});
  constexpr int kBodyEnd = 792 - 2 * 20;  // Letter
  const int line = pdf.GetLineHeight();
  // The box's first line then begins within the last line height of the body.
  while (pdf.GetY() + 2 * line <= kBodyEnd) pdf.WriteText(u"Relleno", u':', false, false, false, false, true);
  ASSERT_EQ(pdf.GetPageNumber(), 1);
  pdf.WriteFramedText(u"Primera\nSegunda", 20, 572, true, 2, false);
  const fs::path file = folder / "notes.pdf";
  ASSERT_TRUE(pdf.SaveToFile(CString(win32::WindowsPath(file.string()).c_str())));
  pdf.CloseDocument();
  int first = 0, second = 0;
  for (const pdflayout::Item& item : pdflayout::ReadLayout(file).items) {
    if (item.text == "Primera") first = item.page;
    if (item.text == "Segunda") second = item.page;
  }
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  // The page's head ends two lines above where the box leaves the cursor
  // (its one line there and the line after the box).
  const int head = pdf.GetY() - 2 * line;
  constexpr int kScale = 4;  // pixels per point
  const fs::path png = folder / "notes-page2";
  Run("pdftoppm -r " + std::to_string(72 * kScale) + " -png -singlefile -f 2 -l 2 '" + file.string() + "' '" +
      png.string() + "' 2>/dev/null");
  const PagePixels page(png.string() + ".png");
  ASSERT_TRUE(page.Valid());
  // The left side's first ink below the banner, which ends a line above the
  // head; the side is drawn at x = 20 points.
  int sideTop = -1;
  for (int y = (head - line / 2) * kScale; y < (head + line) * kScale && sideTop < 0; ++y)
    for (int x = 20 * kScale - 2; x <= 20 * kScale + 2; ++x)
      if (!page.Near(x, y, 0xFFFFFF, 24)) sideTop = y;
  EXPECT_NEAR(sideTop, (head + line / 2) * kScale, kScale) << "head at " << head << " pt, line " << line << " pt";
}

// libharu keeps an error until it is reset, so every later call would
// fail again: the user hears of a document's trouble once, and the document
// is still written.
TEST_F(ReportRendering, LibharuErrorsAreShownOncePerDocument) {
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"", IDOK);
  std::ofstream(folder / "bad.jpg") << "no picture";
  QZRReports::CPDFBuilder pdf;
  const auto missing = [](const std::string&, bool) -> std::optional<QZRReports::FontFace> {
    return QZRReports::FontFace{"/nonexistent/face.ttf", 0, false};
  };
  EXPECT_TRUE(pdf.BeginDocument(u"Title", 10, 1, 0, {1252}, missing));
  pdf.DrawImageFile(CString(win32::WindowsPath((folder / "bad.jpg").string()).c_str()), 0, 0, false);
  pdf.WriteText(u"Label: value", u':', true, false, false, false, true);
  EXPECT_TRUE(pdf.SaveToFile(CString(win32::WindowsPath((folder / "REPORT.PDF").string()).c_str())));
  pdf.CloseDocument();
  ASSERT_EQ(responder.Requests().size(), 1u);
  EXPECT_EQ(responder.Requests()[0].text, u"An unknown error ocurred");
  EXPECT_NE(Run("pdftotext '" + (folder / "REPORT.PDF").string() + "' - 2>/dev/null").find("Label: value"),
            std::string::npos);
}

}  // namespace

