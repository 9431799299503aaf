#include "reports/ReportOutput.h"

#include "datafiles/Formatting.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/TextNumbers.h"
#include "reports/CReportFactory.h"
#include "reports/CXmlDocument.h"

bool RenderReportDocument(int reportType, const CString& folderPrefix, HWND owner) {
  const int output = g_AcquisitionConfig.ReportFormat;
  if (output == kOutputWord) {
    ShowWarningMessageId(owner, kTextWordFailed);
    return false;
  }
  if (output != kOutputHtml && output != kOutputPdf) return false;
  const bool html = output == kOutputHtml;
  const CString folder =
      CreateUniqueFolder(g_strDataRoot + _T("\\temp\\reports"), folderPrefix + (html ? _T("_HTML") : _T("_PDF")));
  if (folder.IsEmpty()) return false;
  QZRReports::CReportFactory* factory = GetReportFactory();
  const CString path = folder + (html ? _T("REPORT.HTML") : _T("REPORT.PDF"));
  const bool built = factory->Build(reportType, CXmlDocument::Document(), 10,
                                    html ? QZRReports::CReportFactory::kHtml : QZRReports::CReportFactory::kPdf, 1, 1,
                                    path);
  if (built) factory->Open(path);
  ReleaseReportFactory();
  return built;
}
