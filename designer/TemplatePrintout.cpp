#include "designer/TemplatePrintout.h"

#include "datafiles/ProgramTexts.h"
#include "designer/PanelsmithTexts.h"
#include "reports/CReportFactory.h"
#include "reports/CXmlDocument.h"
#include "reports/CXmlNode.h"
#include "reports/ReportFiles.h"
#include "reports/ReportImages.h"
#include "win32/Dialog.h"

namespace {

constexpr int kLineTemplateReportKind = 41;
constexpr int kPrintoutTitleText = 265;
constexpr int kTemplateFilesText = 266;
constexpr int kNothingToPrintText = 385;
constexpr int kPrintoutFontSize = 10;
constexpr int kLetterPaper = 1;
constexpr int kLandscape = 1;

CString ReportTemp() { return g_strDataRoot + u"\\temp"; }

CString Decimal(int value) {
  CString text;
  text.Format(u"%d", value);
  return text;
}

}  // namespace

void BuildTemplatePrintoutDocument(CXmlDocument& document, const CString& templateName, const CString& picture,
                                   int width, int height, const CTime& now) {
  document.LoadXml(u"<QZR_REPORT></QZR_REPORT>");
  const CString kind = Decimal(kLineTemplateReportKind);
  document.AppendTextChild(document.GetRoot(), u"TYPE", kind);
  CXmlNode header = document.AppendTextChild(document.GetRoot(), u"HEADER", u"");
  document.AppendTextChild(header, u"TYPE", kind);
  document.AppendTextChild(header, u"PAPER_SIZE", u"Letter");
  document.AppendTextChild(header, u"PAPER_ORIENTATION", u"Landscape");
  document.AppendTextChild(header, u"DATE", now.Format(u"%d/%m/%Y %I:%M:%S %p"));
  document.AppendTextChild(header, u"REPORT_TYPE", PanelsmithText(kPrintoutTitleText));
  document.AppendTextChild(header, u"FILE", PanelsmithText(kTemplateFilesText) + u" '" + templateName + u"'.");
  CXmlNode graph = document.AppendTextChild(document.GetRoot(), u"GRAPH", picture);
  if (width != 0 && height != 0) {
    graph.SetAttribute(u"WIDTH", Decimal(width));
    graph.SetAttribute(u"HEIGHT", Decimal(height));
  }
}

CString PrintTemplate(HWND owner, bool hasPoints, const CString& templateName, const std::function<bool()>& copyChart) {
  const CString pictures = CreateUniqueFolder(ReportTemp(), u"PANELSMITH_LINE_TEMPLATE");
  if (!hasPoints) {
    ::MessageBox(owner, PanelsmithText(kNothingToPrintText), g_strAppTitle, MB_OK | MB_ICONWARNING);
    return CString();
  }
  // A clipboard another program keeps for five seconds gives a page
  // without the picture rather than no page, and rather than a page with
  // whatever picture that program left there.
  const bool copied = copyChart();
  int width = 0;
  int height = 0;
  const CString picture =
      pictures.IsEmpty() || !copied ? CString() : SaveClipboardImage(pictures, u"", true, &width, &height, u"");
  CXmlDocument document;
  BuildTemplatePrintoutDocument(document, templateName, picture, width, height, CTime::GetCurrentTime());
  const CString output = CreateUniqueFolder(ReportTemp(), u"QZR_PANELSMITH_LINE_TEMPLATE_HTML");
  if (output.IsEmpty()) return CString();
  QZRReports::CReportFactory* factory = GetReportFactory();
  factory->BuildReport(kLineTemplateReportKind, &document, kPrintoutFontSize, QZRReports::CReportFactory::kHtml,
                       kLetterPaper, kLandscape, std::u16string((output + u"REPORT.HTML").GetString()));
  factory->OpenReport();
  ReleaseReportFactory();
  return output;
}
