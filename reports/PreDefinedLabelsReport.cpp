#include "reports/PreDefinedLabelsReport.h"

#include <algorithm>

#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/TextNumbers.h"
#include "mfc/COleDateTime.h"
#include "reports/CReportFactory.h"
#include "reports/ReportOutput.h"

namespace {

constexpr int kTextLabelsReportTitle = 357;
constexpr int kTextNoLabels = 2083;

using xml::XmlElement;

XmlElement AddText(XmlElement parent, std::u16string_view tag, const CString& text) {
  XmlElement element = parent.AppendChild(tag);
  element.SetText(text.GetString());
  return element;
}

CString TypeText() {
  CString text;
  text.Format(u"%d", kPreDefinedLabelsReportType);
  return text;
}

bool HasLabel(const LabelsReportRow& row) { return !row.label.IsEmpty(); }

}  // namespace

bool BuildPreDefinedLabelsDocument(xml::XmlDocument& document, const std::vector<LabelsReportRow>& rows,
                                   const CString& date) {
  if (!document.LoadXml(u"<QZR_REPORT></QZR_REPORT>")) return false;
  XmlElement root = document.Root();
  AddText(root, u"TYPE", TypeText());
  XmlElement header = root.AppendChild(u"HEADER");
  AddText(header, u"TYPE", TypeText());
  AddText(header, u"REPORT_TYPE", LoadLangString(kTextLabelsReportTitle));
  XmlElement labels = root.AppendChild(u"LABELS");
  XmlElement heading = labels.AppendChild(u"TABLE_HEADING");
  AddText(heading, u"COLUMN1", LoadLangString(kTextKey)).SetAttribute(u"width", u"30");
  AddText(heading, u"COLUMN2", LoadLangString(kTextLabel)).SetAttribute(u"width", u"70");
  for (const LabelsReportRow& row : rows) {
    if (!HasLabel(row)) continue;
    XmlElement data = labels.AppendChild(u"DATA");
    AddText(data, u"COLUMN1", row.key);
    AddText(data, u"COLUMN2", row.label);
  }
  AddText(header, u"DATE", date);
  return true;
}

void WritePreDefinedLabelsReport(const std::vector<LabelsReportRow>& rows, HWND owner) {
  uint8_t& output = g_AcquisitionConfig.ReportFormat;
  if (output > kOutputWord) output = kOutputHtml;
  xml::XmlDocument document;
  if (!BuildPreDefinedLabelsDocument(document, rows, COleDateTime::GetCurrentTime().Format())) {
    ShowAppMessage(owner, u"Cant't create XML document", MB_OK);
    return;
  }
  if (std::none_of(rows.begin(), rows.end(), HasLabel)) {
    ShowInfoMessageId(owner, kTextNoLabels);
    return;
  }
  // Word documents need Microsoft Word, which this system cannot start.
  if (output == kOutputWord) {
    ShowWarningMessageId(owner, kTextWordFailed);
    return;
  }
  const bool html = output == kOutputHtml;
  const CString folder = CreateUniqueFolder(g_strDataRoot + u"\\temp\\reports",
                                            html ? u"QZR_PREDEFINED_LABELS_HTML" : u"QZR_PREDEFINED_LABELS_PDF");
  const CString path = folder + (html ? u"REPORT.HTML" : u"REPORT.PDF");
  QZRReports::CReportFactory* factory = GetReportFactory();
  if (factory->Build(kPreDefinedLabelsReportType, document, kPreDefinedLabelsReportType,
                     html ? QZRReports::CReportFactory::kHtml : QZRReports::CReportFactory::kPdf, 1, 0, path))
    factory->Open(path);
  ReleaseReportFactory();
}
