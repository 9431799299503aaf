#include "reports/ReportOutput.h"

#include "datafiles/Formatting.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/TextNumbers.h"
#include "reports/CReportFactory.h"
#include "reports/CXmlDocument.h"

namespace {

bool HtmlOutput() { return g_AcquisitionConfig.ReportFormat == kOutputHtml; }

}  // namespace

CString CreateReportFolder(const CString& folderPrefix, HWND owner) {
  const int output = g_AcquisitionConfig.ReportFormat;
  if (output == kOutputWord) {
    ShowWarningMessageId(owner, kTextWordFailed);
    return CString();
  }
  if (output != kOutputHtml && output != kOutputPdf) return CString();
  const CString suffix = HtmlOutput() ? _T("_HTML") : _T("_PDF");
  return CreateUniqueFolder(g_strDataRoot + _T("\\temp\\reports"), folderPrefix + suffix);
}

bool RenderReportDocumentInto(int reportType, const CString& folder) {
  if (folder.IsEmpty()) return false;
  const bool html = HtmlOutput();
  QZRReports::CReportFactory* factory = GetReportFactory();
  const CString path = folder + (html ? _T("REPORT.HTML") : _T("REPORT.PDF"));
  const bool built = factory->Build(reportType, CXmlDocument::Document(), 10,
                                    html ? QZRReports::CReportFactory::kHtml : QZRReports::CReportFactory::kPdf, 1, 1,
                                    path);
  if (built) factory->Open(path);
  ReleaseReportFactory();
  return built;
}

bool RenderReportDocument(int reportType, const CString& folderPrefix, HWND owner) {
  return RenderReportDocumentInto(reportType, CreateReportFolder(folderPrefix, owner));
}
