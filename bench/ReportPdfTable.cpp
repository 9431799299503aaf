// The PDF of a trend report whose POINTS table holds 13,200 rows (a year of
// daily sessions with a dozen points each... and more), drawn by the report
// factory's layout through the cursor builder, against the same report
// made bare: its text made UTF-8 by iconv and parsed by libxml2, and a
// libharu loop writing the table's heading on each page and its cells in
// the same face; and the code pages of 5 MB of
// report text against one bare iconv pass over it. Peak memory of each PDF
// run is measured in a child process of its own; "PointsTablePdfSideBySide"
// times the two PDFs in turns.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <hpdf.h>
#include <iconv.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "SideBySide.h"
#include "reports/CReportFactory.h"
#include "reports/CXmlDocument.h"
#include "reports/PdfFontPairs.h"
#include "reports/TextCodePages.h"
#include "win32/Path.h"
#include "win32/Utf.h"

namespace {

constexpr int kRows = 13200;

std::filesystem::path Scratch(const char* name) {
  return std::filesystem::temp_directory_path() / (std::string("bench_report_") + std::to_string(::getpid()) + name);
}

std::u16string PointsReport() {
  std::string text =
      "<QZR_REPORT><HEADER><REPORT_TYPE>TENDENCIA</REPORT_TYPE><DESCRIPTION>Descripción: año</DESCRIPTION></HEADER>"
      "<POINTS><TABLE_HEADING><COLUMN1 width=\"20\">Sesión</COLUMN1><COLUMN2 width=\"40\">Estadística</COLUMN2>"
      "<COLUMN3 width=\"40\">Valor</COLUMN3></TABLE_HEADING>";
  for (int row = 0; row < kRows; ++row)
    text += "<DATA><COLUMN1>" + std::to_string(row / 12 + 1) + "</COLUMN1><COLUMN2>Media EMG " +
            std::to_string(row % 12) + "</COLUMN2><COLUMN3>" + std::to_string(row * 0.25) + "</COLUMN3></DATA>";
  return win32::FromUtf8(text + "</POINTS></QZR_REPORT>");
}

void FactoryPdf() {
  static const std::u16string text = PointsReport();
  CXmlDocument document;
  document.LoadXml(CString(text.c_str(), static_cast<int>(text.size())));
  QZRReports::CReportFactory factory;
  factory.BuildReport(7, &document, 10, QZRReports::CReportFactory::kPdf, 1, 0,
                      win32::WindowsPath(Scratch("factory.pdf").string()));
}

// The report's text made UTF-8 by iconv, as libxml2 reads it.
std::string BareUtf8(const std::u16string& text) {
  std::string out(text.size() * 4, '\0');
  iconv_t convert = iconv_open("UTF-8", "UTF-16LE");
  char* in = reinterpret_cast<char*>(const_cast<char16_t*>(text.data()));
  size_t inLeft = text.size() * 2;
  char* at = out.data();
  size_t outLeft = out.size();
  iconv(convert, &in, &inLeft, &at, &outLeft);
  iconv_close(convert);
  out.resize(out.size() - outLeft);
  return out;
}

// The texts of an element's children, in order.
std::vector<std::string> ChildTexts(xmlNodePtr parent) {
  std::vector<std::string> texts;
  for (xmlNodePtr child = parent->children; child; child = child->next) {
    if (child->type != XML_ELEMENT_NODE) continue;
    xmlChar* content = xmlNodeGetContent(child);
    texts.emplace_back(content ? reinterpret_cast<const char*>(content) : "");
    xmlFree(content);
  }
  return texts;
}

// The same report bare: its text parsed by libxml2, the table's heading
// and rows taken from it, and each page given the heading and its rows, one
// text call a cell, in the face the builder chooses.
void BarePdf() {
  static const std::u16string text = PointsReport();
  const std::string utf8 = BareUtf8(text);
  xmlDocPtr document = xmlReadMemory(utf8.data(), int(utf8.size()), nullptr, "UTF-8", XML_PARSE_NONET);
  xmlNodePtr points = nullptr;
  for (xmlNodePtr node = xmlDocGetRootElement(document)->children; node && !points; node = node->next)
    if (node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, BAD_CAST "POINTS") == 0) points = node;
  std::vector<std::string> heading;
  std::vector<std::vector<std::string>> rows;
  for (xmlNodePtr node = points ? points->children : nullptr; node; node = node->next) {
    if (node->type != XML_ELEMENT_NODE) continue;
    if (xmlStrcmp(node->name, BAD_CAST "TABLE_HEADING") == 0)
      heading = ChildTexts(node);
    else
      rows.push_back(ChildTexts(node));
  }
  xmlFreeDoc(document);
  const auto pair = QZRReports::ChooseFontPair({1252}, QZRReports::LocateSystemFont);
  HPDF_Doc pdf = HPDF_New(nullptr, nullptr);
  HPDF_UseUTFEncodings(pdf);
  HPDF_SetCompressionMode(pdf, HPDF_COMP_ALL);
  const char* name = HPDF_LoadTTFontFromFile2(pdf, pair->regular.file.c_str(), pair->regular.index, HPDF_TRUE);
  HPDF_Font font = HPDF_GetFont(pdf, name, "UTF-8");
  HPDF_Page page = nullptr;
  float y = 0;
  auto line = [&](const std::vector<std::string>& cells) {
    float x = 22;
    HPDF_Page_BeginText(page);
    for (const std::string& cell : cells) {
      HPDF_Page_TextOut(page, x, y, cell.c_str());
      x += 190;
    }
    HPDF_Page_EndText(page);
    y -= 12;
  };
  for (const std::vector<std::string>& row : rows) {
    if (!page || y < 40) {
      page = HPDF_AddPage(pdf);
      HPDF_Page_SetSize(page, HPDF_PAGE_SIZE_LETTER, HPDF_PAGE_PORTRAIT);
      HPDF_Page_SetFontAndSize(page, font, 10);
      y = HPDF_Page_GetHeight(page) - 40;
      line(heading);
    }
    line(row);
  }
  HPDF_SaveToFile(pdf, Scratch("bare.pdf").c_str());
  HPDF_Free(pdf);
}

// The peak resident memory (KB) of the work run in a child process.
long ChildPeakKb(const std::function<void()>& work) {
  const pid_t child = ::fork();
  if (child == 0) {
    work();
    std::_Exit(0);
  }
  int status = 0;
  rusage usage{};
  ::wait4(child, &status, 0, &usage);
  return usage.ru_maxrss;
}

void BM_PointsTablePdf_Factory(benchmark::State& state) {
  for (auto _ : state) FactoryPdf();
  state.counters["peak_kb"] = static_cast<double>(ChildPeakKb(FactoryPdf));
  std::filesystem::remove(Scratch("factory.pdf"));
}
BENCHMARK(BM_PointsTablePdf_Factory)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PointsTablePdf_BareLibharu(benchmark::State& state) {
  for (auto _ : state) BarePdf();
  state.counters["peak_kb"] = static_cast<double>(ChildPeakKb(BarePdf));
  std::filesystem::remove(Scratch("bare.pdf"));
}
BENCHMARK(BM_PointsTablePdf_BareLibharu)->Unit(benchmark::kMillisecond)->Iterations(3);

// The two in turns, so that a shared machine's load falls on both alike.
void BM_PointsTablePdfSideBySide(benchmark::State& state) {
  side_by_side::Compare(state, [] {}, FactoryPdf, BarePdf);
  std::filesystem::remove(Scratch("factory.pdf"));
  std::filesystem::remove(Scratch("bare.pdf"));
}
BENCHMARK(BM_PointsTablePdfSideBySide)->Unit(benchmark::kMillisecond)->Iterations(5);

// 5 MB of report text: Spanish with Greek, Hebrew and Chinese runs.
const CString& FiveMegabytes() {
  static const CString text = [] {
    const std::u16string piece =
        u"<DATA><COLUMN1>Sesión de relajación</COLUMN1><COLUMN2>\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac "
        u"\u05e9\u05dc\u05d5\u05dd \u4e2d\u6587\u62a5\u544a</COLUMN2><COLUMN3>   12.50</COLUMN3></DATA>";
    std::u16string all;
    while (all.size() * 2 < 5u * 1024 * 1024) all += piece;
    return CString(all.c_str(), static_cast<int>(all.size()));
  }();
  return text;
}

void BM_CollectTextCodePages(benchmark::State& state) {
  const CString& text = FiveMegabytes();
  CollectTextCodePages(u"warm");  // the code page table is made once per process
  for (auto _ : state) benchmark::DoNotOptimize(CollectTextCodePages(text));
  state.SetBytesProcessed(state.iterations() * text.GetLength() * 2);
}
BENCHMARK(BM_CollectTextCodePages)->Unit(benchmark::kMillisecond);

void BM_BareIconvPass(benchmark::State& state) {
  const CString& text = FiveMegabytes();
  std::string out(static_cast<size_t>(text.GetLength()) * 4, '\0');
  for (auto _ : state) {
    iconv_t convert = iconv_open("UTF-8", "UTF-16LE");
    char* in = reinterpret_cast<char*>(const_cast<TCHAR*>(text.GetString()));
    size_t inLeft = static_cast<size_t>(text.GetLength()) * 2;
    char* at = out.data();
    size_t outLeft = out.size();
    iconv(convert, &in, &inLeft, &at, &outLeft);
    iconv_close(convert);
    benchmark::DoNotOptimize(at);
  }
  state.SetBytesProcessed(state.iterations() * text.GetLength() * 2);
}
BENCHMARK(BM_BareIconvPass)->Unit(benchmark::kMillisecond);

}  // namespace
