// The report factory: renders the report document as an HTML page or a PDF
// file and opens the result for the user. The program holds one, made on
// first use.
#pragma once

#include <memory>

#include "mfc/CString.h"

namespace xml {
class XmlDocument;
}

namespace QZRReports {

class CReportFactory {
 public:
  enum OutputKind { kHtml = 1, kPdf = 3 };
  virtual ~CReportFactory() = default;
  // Renders the document of the report type into the file (HTML or PDF
  // by the output kind, the PDF in the font size on A4 (0) or Letter (1)
  // paper, landscape when orientation is 1); false when it could not.
  virtual bool Build(int reportType, xml::XmlDocument& document, int fontSize, int outputKind, int paperSize, int orientation,
                     const CString& outputPath);
  // Opens the output with the program the user associates with it; text
  // 6191 when there is none.
  virtual bool Open(const CString& outputPath);
};

}  // namespace QZRReports

QZRReports::CReportFactory* GetReportFactory();
void ReleaseReportFactory();
// Puts a factory in place of the program's (tests record what is built).
void InstallReportFactory(std::unique_ptr<QZRReports::CReportFactory> factory);

// A new folder "<base>\<prefix>_<yyyymmdd_hhmmss>_<n>\" (n from 1 to 1000)
// that did not exist before; empty when none could be made.
CString CreateUniqueFolder(const CString& base, const CString& prefix);
