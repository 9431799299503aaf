// The report factory's HTML and PDF output, probed as files: the HTML page
// parsed back (headings, tables, widths, groups spanning their rows,
// escaped text, pictures by file name), the PDF read back with poppler's
// tools (pages, title, the text of its cells, the heading row repeated on a
// continued page).
#include <gtest/gtest.h>
#include <libxml/HTMLparser.h>
#include <libxml/xpath.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "reports/CReportFactory.h"
#include "reports/CXmlDocument.h"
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
  bool Render(const std::string& text, int kind, const char* name) {
    CXmlDocument::LoadXml(CString(win32::FromUtf8(text).c_str()));
    Factory factory;
    const std::u16string path = win32::FromUtf8((folder / name).string());
    return factory.Build(2, CXmlDocument::Document(), 10, kind, 1, 0, CString(path.c_str()));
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

// The strings an XPath expression selects in the parsed page.
std::vector<std::string> Select(htmlDocPtr page, const char* expression) {
  std::vector<std::string> found;
  std::unique_ptr<xmlXPathContext, void (*)(xmlXPathContextPtr)> context(xmlXPathNewContext(page),
                                                                         xmlXPathFreeContext);
  std::unique_ptr<xmlXPathObject, void (*)(xmlXPathObjectPtr)> result(
      xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(expression), context.get()), xmlXPathFreeObject);
  if (!result || !result->nodesetval) return found;
  for (int n = 0; n < result->nodesetval->nodeNr; ++n) {
    xmlChar* text = xmlNodeGetContent(result->nodesetval->nodeTab[n]);
    found.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    xmlFree(text);
  }
  return found;
}

TEST_F(ReportRendering, TheHtmlPageShowsHeadingsTablesGroupsAndPictures) {
  ASSERT_TRUE(Render(ReportText(), Factory::kHtml, "REPORT.HTML"));
  std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> page(
      htmlReadFile((folder / "REPORT.HTML").c_str(), "utf-8", HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING), xmlFreeDoc);
  ASSERT_TRUE(page);
  using Texts = std::vector<std::string>;
  EXPECT_EQ(Select(page.get(), "//h1"), Texts{"ESTADÍSTICAS DE LAS ÁREAS"});
  EXPECT_EQ(Select(page.get(), "//h2"), (Texts{"Ana Pérez", "17/12/2026 10:00"}));
  EXPECT_EQ(Select(page.get(), "//table[@class='bordered']").size(), 3u);
  EXPECT_EQ(Select(page.get(), "//table[1]//th/@width"), (Texts{"30%", "50%", "20%"}));
  EXPECT_EQ(Select(page.get(), "//table[1]//td[@rowspan='2']"), Texts{"Actividad 1: Relax"});
  EXPECT_EQ(Select(page.get(), "//table[1]//tr[3]/td"), (Texts{"Paso 2 & 3", "    3.25"}))
      << "the group's second row holds only its own cells";
  EXPECT_EQ(Select(page.get(), "//table[1]//tr[4]/td"), (Texts{"Sin grupo", "", "1.00"}));
  EXPECT_EQ(Select(page.get(), "//table[3]//th"), (Texts{"Estadística", "Área 7"}));
  EXPECT_EQ(Select(page.get(), "//img/@src"), Texts{"clip1.tmp"}) << "pictures by file name, beside the page";
  EXPECT_EQ(Select(page.get(), "//strong"), Texts{"EMG"});
}

TEST_F(ReportRendering, ThePdfHoldsTheTitleAndCellsAndRepeatsHeadingsOnContinuedPages) {
  ASSERT_TRUE(Render(ReportText(120), Factory::kPdf, "REPORT.PDF"));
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
  EXPECT_EQ(line("Title:"), "ESTADÍSTICAS DE LAS ÁREAS");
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
  ASSERT_TRUE(Render("<QZR_REPORT><S><TABLE_HEADING><COLUMN1>a</COLUMN1><COLUMN99999999999>b</COLUMN99999999999>"
                     "</TABLE_HEADING></S></QZR_REPORT>",
                     Factory::kHtml, "REPORT.HTML"));
  std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> page(
      htmlReadFile((folder / "REPORT.HTML").c_str(), "utf-8", HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING), xmlFreeDoc);
  ASSERT_TRUE(page);
  EXPECT_EQ(Select(page.get(), "//th"), std::vector<std::string>{"a"});
}

TEST_F(ReportRendering, OtherOutputKindsWriteNothing) {
  EXPECT_FALSE(Render(ReportText(), 2, "REPORT.DOC"));
  EXPECT_FALSE(fs::exists(folder / "REPORT.DOC"));
}

}  // namespace
