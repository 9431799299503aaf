// The report factory: renders a filled report document as an HTML page or a
// PDF file by the layout of its kind and opens the result for the user. The
// program holds at most one, made on first use and released after each
// report.
#pragma once

#include <memory>
#include <string>

class CXmlDocument;

namespace QZRReports {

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

 protected:
  const std::u16string& OutputPath() const { return m_outputPath; }

 private:
  std::u16string m_outputPath;
};

// Whether a report kind has an HTML page (kinds 41, 50 and unknown kinds
// have none).
bool HasHtmlPage(int reportKind);
// Whether a report kind has a PDF layout (0 to 12, 40, 41 and 50); another
// kind's PDF is its first page alone.
bool HasPdfLayout(int reportKind);

}  // namespace QZRReports

QZRReports::CReportFactory* GetReportFactory();
void ReleaseReportFactory();
// Puts a factory in place of the program's (tests record what is built).
void InstallReportFactory(std::unique_ptr<QZRReports::CReportFactory> factory);
