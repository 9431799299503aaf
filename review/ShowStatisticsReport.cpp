#include "review/ShowStatisticsReport.h"

#include "datafiles/ClientSessionTexts.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "com/ComError.h"
#include "mfc/COleDateTime.h"
#include "reports/ReportOutput.h"
#include "reports/CXmlDocument.h"

namespace {

CXmlNode AddGroup(CXmlDocument& document, CXmlNode parent, const TCHAR* tag, const CString& value) {
  return parent.AppendChild(document.CreateElement(tag)).SetAttribute(_T("VALUE"), value);
}

// "Actividad 3: Relax", the description only when there is one.
CString GroupText(int label, const CString& number, const CString& description) {
  CString text = LoadLangString(label) + _T(" ") + number;
  if (!description.IsEmpty()) text += _T(": ") + description;
  return text;
}

CString ListValueText(const CString& cell) {
  CString text;
  text.Format(_T("%16.2f"), StringToDouble(cell));
  return text;
}

void AddHeadings(CXmlDocument& document, CXmlNode heading, bool script) {
  struct Heading {
    CString text;
    const TCHAR* width;
  };
  const CString value = _T("  ") + LoadLangString(336);
  const std::vector<Heading> headings =
      script ? std::vector<Heading>{{LoadLangString(294), _T("27")}, {LoadLangString(296), _T("27")},
                                    {LoadLangString(1025), _T("36")}, {value, _T("10")}}
             : std::vector<Heading>{{LoadLangString(1025), _T("80")}, {value, _T("20")}};
  int column = 1;
  for (const Heading& h : headings) {
    CString tag;
    tag.Format(_T("COLUMN%d"), column++);
    document.AppendTextChild(heading, tag, h.text).SetAttribute(_T("width"), h.width);
  }
}

void AddScriptRows(CXmlDocument& document, CXmlNode statistics, CListCtrl& list) {
  int previousActivity = 0;
  int previousStep = 0;
  CXmlNode activityColumn;
  CXmlNode stepColumn;
  for (int row = 0; row < list.GetItemCount(); ++row) {
    const int activity = _ttoi(list.GetItemText(row, 0).GetString());
    const int step = _ttoi(list.GetItemText(row, 2).GetString());
    const bool newActivity = activity != previousActivity || activityColumn.IsEmpty();
    if (newActivity) {
      CXmlNode data = statistics.AppendChild(document.CreateElement(_T("DATA")));
      activityColumn = AddGroup(document, data, _T("COLUMN1"),
                                GroupText(294, list.GetItemText(row, 0), list.GetItemText(row, 1)));
    }
    if (newActivity || step != previousStep) {
      CXmlNode data = activityColumn.AppendChild(document.CreateElement(_T("DATA")));
      stepColumn = AddGroup(document, data, _T("COLUMN2"),
                            GroupText(296, list.GetItemText(row, 2), list.GetItemText(row, 3)));
    }
    previousActivity = activity;
    previousStep = step;
    CXmlNode data = stepColumn.AppendChild(document.CreateElement(_T("DATA")));
    document.AppendTextChild(data, _T("COLUMN3"), list.GetItemText(row, 4));
    document.AppendTextChild(data, _T("COLUMN4"), ListValueText(list.GetItemText(row, 5)));
  }
}

void AddOpenDisplayRows(CXmlDocument& document, CXmlNode statistics, CListCtrl& list) {
  for (int row = 0; row < list.GetItemCount(); ++row) {
    CXmlNode data = statistics.AppendChild(document.CreateElement(_T("DATA")));
    document.AppendTextChild(data, _T("COLUMN1"), list.GetItemText(row, 4));
    document.AppendTextChild(data, _T("COLUMN2"), ListValueText(list.GetItemText(row, 5)));
  }
}

}  // namespace

void BuildCurrentStatisticsDocument(CXmlDocument& document, CListCtrl& list, bool script) {
  document.LoadXml(_T("<QZR_REPORT></QZR_REPORT>"));
  const CString type = _T("12");
  document.AppendTextChild(document.GetRoot(), _T("TYPE"), type);
  CXmlNode header = document.AppendToRoot(document.CreateElement(_T("HEADER")));
  CXmlNode session = header.AppendChild(document.CreateElement(_T("SESSION")));
  document.AppendTextChild(session, _T("CLIENT"), _T("\n") + ClientDisplayName() + _T("\n"));
  document.AppendTextChild(header, _T("SESSION_TYPE"), script ? _T("PROTOCOL") : _T("OPEN"));
  CXmlNode statistics = document.AppendToRoot(document.CreateElement(_T("STATISTICS")));
  AddHeadings(document, statistics.AppendChild(document.CreateElement(_T("TABLE_HEADING"))), script);
  if (script) AddScriptRows(document, statistics, list);
  else AddOpenDisplayRows(document, statistics, list);
  document.AppendTextChild(header, _T("REPORT_TYPE"), LoadLangString(script ? 798 : 799));
  document.AppendTextChild(header, _T("DATE"), COleDateTime::GetCurrentTime().Format());
  document.AppendTextChild(header, _T("TYPE"), type);
}

void WriteCurrentStatisticsReport(CListCtrl& list, bool script, HWND owner) {
  CXmlDocument document;
  try {
    BuildCurrentStatisticsDocument(document, list, script);
  } catch (const _com_error&) {
    return;
  }
  RenderReportDocument(kCurrentStatisticsReportType, document, _T("QZR_CURRENT_STATISTICS"), owner);
}
