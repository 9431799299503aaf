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

using xml::XmlElement;

XmlElement AddElement(XmlElement parent, const TCHAR* tag, const CString& text) {
  return CXmlNode::AppendTextChild(parent, tag, text);
}

XmlElement AddGroup(XmlElement parent, const TCHAR* tag, const CString& value) {
  return CXmlNode::AppendChild(parent, CXmlNode::SetAttribute(CXmlDocument::CreateElement(tag), _T("VALUE"), value));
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

void AddHeadings(XmlElement heading, bool script) {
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
    CXmlNode::SetAttribute(AddElement(heading, tag, h.text), _T("width"), h.width);
  }
}

void AddScriptRows(XmlElement statistics, CListCtrl& list) {
  int previousActivity = 0;
  int previousStep = 0;
  XmlElement activityColumn;
  XmlElement stepColumn;
  for (int row = 0; row < list.GetItemCount(); ++row) {
    const int activity = _ttoi(list.GetItemText(row, 0).GetString());
    const int step = _ttoi(list.GetItemText(row, 2).GetString());
    const bool newActivity = activity != previousActivity || !activityColumn;
    if (newActivity) {
      XmlElement data = CXmlNode::AppendChild(statistics, CXmlDocument::CreateElement(_T("DATA")));
      activityColumn = AddGroup(data, _T("COLUMN1"),
                                GroupText(294, list.GetItemText(row, 0), list.GetItemText(row, 1)));
    }
    if (newActivity || step != previousStep) {
      XmlElement data = CXmlNode::AppendChild(activityColumn, CXmlDocument::CreateElement(_T("DATA")));
      stepColumn = AddGroup(data, _T("COLUMN2"), GroupText(296, list.GetItemText(row, 2), list.GetItemText(row, 3)));
    }
    previousActivity = activity;
    previousStep = step;
    XmlElement data = CXmlNode::AppendChild(stepColumn, CXmlDocument::CreateElement(_T("DATA")));
    AddElement(data, _T("COLUMN3"), list.GetItemText(row, 4));
    AddElement(data, _T("COLUMN4"), ListValueText(list.GetItemText(row, 5)));
  }
}

void AddOpenDisplayRows(XmlElement statistics, CListCtrl& list) {
  for (int row = 0; row < list.GetItemCount(); ++row) {
    XmlElement data = CXmlNode::AppendChild(statistics, CXmlDocument::CreateElement(_T("DATA")));
    AddElement(data, _T("COLUMN1"), list.GetItemText(row, 4));
    AddElement(data, _T("COLUMN2"), ListValueText(list.GetItemText(row, 5)));
  }
}

}  // namespace

void BuildCurrentStatisticsDocument(CListCtrl& list, bool script) {
  CXmlDocument::LoadXml(_T("<QZR_REPORT></QZR_REPORT>"));
  const CString type = _T("12");
  CXmlDocument::AppendToRoot(CXmlNode::SetText(CXmlDocument::CreateElement(_T("TYPE")), type));
  XmlElement header = CXmlDocument::AppendToRoot(CXmlDocument::CreateElement(_T("HEADER")));
  XmlElement session = CXmlNode::AppendChild(header, CXmlDocument::CreateElement(_T("SESSION")));
  AddElement(session, _T("CLIENT"), _T("\n") + ClientDisplayName() + _T("\n"));
  AddElement(header, _T("SESSION_TYPE"), script ? _T("PROTOCOL") : _T("OPEN"));
  XmlElement statistics = CXmlDocument::AppendToRoot(CXmlDocument::CreateElement(_T("STATISTICS")));
  AddHeadings(CXmlNode::AppendChild(statistics, CXmlDocument::CreateElement(_T("TABLE_HEADING"))), script);
  if (script) AddScriptRows(statistics, list);
  else AddOpenDisplayRows(statistics, list);
  AddElement(header, _T("REPORT_TYPE"), LoadLangString(script ? 798 : 799));
  AddElement(header, _T("DATE"), COleDateTime::GetCurrentTime().Format());
  AddElement(header, _T("TYPE"), type);
}

void WriteCurrentStatisticsReport(CListCtrl& list, bool script, HWND owner) {
  try {
    BuildCurrentStatisticsDocument(list, script);
  } catch (const _com_error&) {
    return;
  }
  RenderReportDocument(kCurrentStatisticsReportType, _T("QZR_CURRENT_STATISTICS"), owner);
}
