// The report factory: renders a filled report document as an HTML page or a
// PDF file by the layout of its kind and opens the result for the user. The
// program holds at most one, made on first use and released after each
// report.
#pragma once

#include <memory>
#include <string>

class CXmlDocument;

namespace QZRReports {

class CPDFBuilder;

class CReportFactory {
 public:
  enum BuilderKind { kHtml = 1, kPdf = 3 };
  virtual ~CReportFactory() = default;
  // Keeps the output path and renders the document of the report kind into
  // it: HTML with builderKind 1, PDF with 3 (in the font size, on A4 (0) or
  // Letter (1) paper, landscape with orientation 1), nothing otherwise. The
  // caller keeps the document.
  virtual void BuildReport(int reportKind, CXmlDocument* document, int fontSize, int builderKind, int paperSize,
                           int orientation, std::u16string outputPath);
  // Opens the kept path with the program the user associates with it; text
  // 6191 when that fails (no file, no such program).
  virtual void OpenReport();

  // The PDF layouts, one per report kind: fixed programs of drawing steps
  // over the builder, reading the document's elements by path (a missing
  // one reads as an empty text). RenderGraphs draws a session's GRAPHS.
  static void RenderOpenSession(CPDFBuilder& pdf, CXmlDocument& document);
  static void RenderSelectedSegment(CPDFBuilder& pdf, CXmlDocument& document);
  static void RenderSelectedArea(CPDFBuilder& pdf, CXmlDocument& document);
  static void RenderMultiSettings(CPDFBuilder& pdf, CXmlDocument& document);
  static void RenderTrendAcrossOpenDisplay(CPDFBuilder& pdf, CXmlDocument& document);
  static void RenderProtocolSession(CPDFBuilder& pdf, CXmlDocument& document);
  static void RenderTrendInsideScript(CPDFBuilder& pdf, CXmlDocument& document);
  static void RenderTrendAcrossScript(CPDFBuilder& pdf, CXmlDocument& document);
  static void RenderImpedanceCheck(CPDFBuilder& pdf, CXmlDocument& document);
  static void RenderFavouriteSummary(CPDFBuilder& pdf, CXmlDocument& document);
  static void RenderPredefinedLabels(CPDFBuilder& pdf, CXmlDocument& document);
  static void RenderHomeTrainer(CPDFBuilder& pdf, CXmlDocument& document);
  static void RenderCurrentStatistics(CPDFBuilder& pdf, CXmlDocument& document);
  static void RenderScreenComponents(CPDFBuilder& pdf, CXmlDocument& document);
  static void RenderLineTemplate(CPDFBuilder& pdf, CXmlDocument& document);
  static void RenderClientList(CPDFBuilder& pdf, CXmlDocument& document);
  static void RenderGraphs(CPDFBuilder& pdf, CXmlDocument& document);
  // The layout of the kind; false for a kind that has none.
  static bool RenderKind(int reportKind, CPDFBuilder& pdf, CXmlDocument& document);

 private:
  std::u16string m_outputPath;
};

}  // namespace QZRReports

QZRReports::CReportFactory* GetReportFactory();
void ReleaseReportFactory();
// Puts a factory in place of the program's (tests record what is built).
void InstallReportFactory(std::unique_ptr<QZRReports::CReportFactory> factory);
