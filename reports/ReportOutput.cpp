/*
 * Renders a report document as HTML or PDF into a folder of its own and opens the result. The
 * ReportFormat setting is read when the folder is made and again when the document is rendered, so
 * it must not change between the two halves. A folder that could not be made travels on as an
 * empty path, which the rendering half turns into false.
 */
#include "reports/ReportOutput.h"

#include "datafiles/Formatting.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/TextNumbers.h"
#include "reports/CReportFactory.h"
#include "reports/CXmlDocument.h"
#include "reports/IDocBuilder.h"
#include "reports/ReportFiles.h"

namespace {

constexpr int kFontSize = 10;

bool HtmlOutput() { return g_AcquisitionConfig.ReportFormat == kOutputHtml; }

constexpr int kImpedanceReportType = 8;

// Landscape (1) or portrait (0) by the report's kind; the impedance table
// is landscape on paper only.
int Orientation(int reportType, bool html) {
  switch (reportType) {
    case 0: case 2: case 3: case 5: case 12: return 1;
    case kImpedanceReportType: return html ? 0 : 1;
    default: return 0;
  }
}

}  // namespace

CString CreateReportFolder(const CString& folderPrefix, HWND owner) {
  const int output = g_AcquisitionConfig.ReportFormat;
  if (output == kOutputWord) {
    ShowWarningMessageId(owner, kTextWordFailed);
    return CString();
  }
  // A setting outside the three known kinds gives no folder and no message.
  if (output != kOutputHtml && output != kOutputPdf) return CString();
  const CString suffix = HtmlOutput() ? _T("_HTML") : _T("_PDF");
  // Prefix Trend with PDF output gives a folder such as ...\temp\reports\Trend_PDF1700000000_57\.
  return CreateUniqueFolder(g_strDataRoot + _T("\\temp\\reports"), folderPrefix + suffix);
}

bool RenderReportDocumentInto(int reportType, CXmlDocument& document, const CString& folder) {
  if (folder.IsEmpty()) return false;
  const bool html = HtmlOutput();
  QZRReports::CReportFactory* factory = GetReportFactory();
  // The file name is appended directly, so folder must end in a backslash, as the paths from
  // CreateUniqueFolder do.
  const CString path = folder + (html ? _T("REPORT.HTML") : _T("REPORT.PDF"));
  factory->BuildReport(reportType, &document, kFontSize,
                       html ? QZRReports::CReportFactory::kHtml : QZRReports::CReportFactory::kPdf,
                       QZRReports::IDocBuilder::kLetter,
                       Orientation(reportType, html), std::u16string(path.GetString()));
  // This has to follow BuildReport, which still needs the picture files. An HTML page goes on
  // showing them from the folder, so there they stay.
  if (!html) DeleteFilesWithExtension(folder, _T("tmp"));
  factory->OpenReport();
  ReleaseReportFactory();
  return true;
}

bool RenderReportDocument(int reportType, CXmlDocument& document, const CString& folderPrefix, HWND owner) {
  return RenderReportDocumentInto(reportType, document, CreateReportFolder(folderPrefix, owner));
}
