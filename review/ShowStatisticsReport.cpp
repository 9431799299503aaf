/*
 * Turns the rows of a list control into a report document or into one table of a Word copy,
 * working from the cell texts and not from the records behind them. Both ways read the same
 * columns: activity number and description in 0 and 1, step number and description in 2 and 3,
 * statistic in 4, value in 5. Groups are formed from neighbouring rows, so the list's sort order
 * decides how many there are. For Word the order is fixed: copy the template, begin the report,
 * fill it through the section runner, then finish.
 */
#include "review/ShowStatisticsReport.h"

#include "datafiles/ClientSessionTexts.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/ScopedWaitCursor.h"
#include "com/ComError.h"
#include "mfc/COleDateTime.h"
#include "reports/ReportOutput.h"
#include "reports/CXmlDocument.h"
#include "mfc/CWnd.h"
#include "reports/CWordColumn.h"
#include "reports/CWordColumns.h"
#include "reports/ReportTemplateCopy.h"
#include "reports/SessionReportGenerator.h"
#include "reports/SessionReportSections.h"
#include "reports/TCellStruct.h"
#include "reports/WordReportTable.h"

namespace {

// The text goes into an attribute, which leaves the element's content to the nested DATA elements;
// callers keep the returned node to append them.
CXmlNode AddGroup(CXmlDocument& document, CXmlNode parent, const TCHAR* tag, const CString& value) {
  return parent.AppendChild(document.CreateElement(tag)).SetAttribute(_T("VALUE"), value);
}

// "Actividad 3: Relax", the description only when there is one.
CString GroupText(int label, const CString& number, const CString& description) {
  CString text = LoadLangString(label) + _T(" ") + number;
  if (!description.IsEmpty()) text += _T(": ") + description;
  return text;
}

// Parses the shown cell again, so the report has no more precision than the list; "3.5" comes out
// as "3.50" padded on the left to 16 characters.
CString ListValueText(const CString& cell) {
  CString text;
  text.Format(_T("%16.2f"), StringToDouble(cell));
  return text;
}

// The width is only used as an XML attribute. A script's four add up to 100 (27 + 27 + 36 + 10),
// and so do the other two (80 + 20).
struct Heading {
  CString text;
  const TCHAR* width;
};

std::vector<Heading> Headings(bool script) {
  const CString value = _T("  ") + LoadLangString(336);
  return script ? std::vector<Heading>{{LoadLangString(294), _T("27")}, {LoadLangString(296), _T("27")},
                                       {LoadLangString(1025), _T("36")}, {value, _T("10")}}
                : std::vector<Heading>{{LoadLangString(1025), _T("80")}, {value, _T("20")}};
}

// Tags are numbered from 1 in the order of Headings, so that order must match the COLUMN1 to
// COLUMN4 elements which the row writers create.
void AddHeadings(CXmlDocument& document, CXmlNode heading, bool script) {
  const std::vector<Heading> headings = Headings(script);
  int column = 1;
  for (const Heading& h : headings) {
    CString tag;
    tag.Format(_T("COLUMN%d"), column++);
    document.AppendTextChild(heading, tag, h.text).SetAttribute(_T("width"), h.width);
  }
}

// Nests the rows: a DATA per activity holds a DATA per step, which holds a DATA per statistic.
// Activity/step rows 1/1, 1/2, 2/2 give two activity groups and three step groups.
void AddScriptRows(CXmlDocument& document, CXmlNode statistics, CListCtrl& list) {
  int previousActivity = 0;
  int previousStep = 0;
  CXmlNode activityColumn;
  CXmlNode stepColumn;
  for (int row = 0; row < list.GetItemCount(); ++row) {
    const int activity = _ttoi(list.GetItemText(row, 0).GetString());
    const int step = _ttoi(list.GetItemText(row, 2).GetString());
    // The empty-node test opens a group for the first row even when its activity number is 0, the
    // starting value of previousActivity.
    const bool newActivity = activity != previousActivity || activityColumn.IsEmpty();
    if (newActivity) {
      CXmlNode data = statistics.AppendChild(document.CreateElement(_T("DATA")));
      activityColumn = AddGroup(document, data, _T("COLUMN1"),
                                GroupText(294, list.GetItemText(row, 0), list.GetItemText(row, 1)));
    }
    // A new activity starts a new step group even if the step number is the same; otherwise its
    // rows would land under the previous activity.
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

// Used both for copying the template and for opening the copy, so the two steps cannot name
// different files.
CString WordCopyPath() { return g_strDataRoot + _T("\\Temp\\CurrentStatistics.docx"); }

// A script session's rows: an activity or step shown on the first row of
// its group only, and a merge of its cells for every group of more than one
// row (table rows count from the heading, which is row 1).
std::vector<std::vector<CString>> ScriptRows(CListCtrl& list) {
  std::vector<std::vector<CString>> rows;
  int activityStart = -1;
  int stepStart = -1;
  // `row` is the first row after the group. List row n is table row n + 2, so list rows 0 to 2
  // (start 0, row 3) merge table rows 2 to 4; a group of one row adds nothing.
  auto closeGroup = [](int column, int start, int row) {
    if (start >= 0 && row > start + 1) AddReportCellMerge(column, start + 2, row + 1);
  };
  const int count = list.GetItemCount();
  // Runs one step past the last row to close the groups still open. `end` is tested first, so no
  // text is read beyond the list.
  for (int row = 0; row <= count; ++row) {
    const bool end = row == count;
    const bool newActivity = end || activityStart < 0 || list.GetItemText(row, 0) != list.GetItemText(activityStart, 0);
    // On the first row newActivity is already true, so stepStart is not used as a row while it is
    // -1.
    const bool newStep = newActivity || list.GetItemText(row, 2) != list.GetItemText(stepStart, 2);
    if (newStep) {
      closeGroup(2, stepStart, row);
      stepStart = row;
    }
    if (newActivity) {
      closeGroup(1, activityStart, row);
      activityStart = row;
    }
    if (end) break;
    rows.push_back({newActivity ? GroupText(294, list.GetItemText(row, 0), list.GetItemText(row, 1)) : CString(),
                    newStep ? GroupText(296, list.GetItemText(row, 2), list.GetItemText(row, 3)) : CString(),
                    list.GetItemText(row, 4), ListValueText(list.GetItemText(row, 5))});
  }
  return rows;
}

std::vector<std::vector<CString>> OpenDisplayRows(CListCtrl& list) {
  std::vector<std::vector<CString>> rows;
  for (int row = 0; row < list.GetItemCount(); ++row)
    rows.push_back({list.GetItemText(row, 4), ListValueText(list.GetItemText(row, 5))});
  return rows;
}

void WriteWordStatistics(CListCtrl& list, bool script) {
  SessionReportState& state = ReportGenerator();
  OpenWordReportCopy(WordCopyPath());
  InsertAtWordBookmark(_T("Client"), _T("\n") + ClientDisplayName() + _T("\n"));
  std::vector<CString> heading;
  for (const Heading& h : Headings(script)) heading.push_back(h.text);
  // ScriptRows also records the merges while it collects the texts; they are applied further down,
  // once the table exists.
  CWordTable table = WriteWordReportTable(state.wordApplication, state.wordDocument, _T("StatTableCaption"),
                                          _T("StatTable"), heading, script ? ScriptRows(list) : OpenDisplayRows(list));
  // Takes the columns as equally wide at this point, so it must be read before the widths are
  // changed.
  const float total = static_cast<float>(heading.size()) *
                      CWordColumn(CWordColumns(table.GetColumns()).GetFirst()).GetWidth();
  if (script) {
    // The statistic column takes what the fixed ones leave: of a total of 480, 140 + 140 + 120 are
    // fixed and 80 remain. Merging waits until the widths of the plain grid are set.
    SetWordColumnWidths(table, {140, 140, total - 400, 120});
    ApplyReportCellMerges(table);
  } else {
    SetWordColumnWidths(table, {total - 120, 120});
  }
  InsertAtWordBookmark(_T("CurrentType"), LoadLangString(script ? 798 : 799));
  InsertAtWordBookmark(_T("Date"), COleDateTime::GetCurrentTime().Format());
  state.wordBookmarks.ReleaseDispatch();
}

}  // namespace

void BuildCurrentStatisticsDocument(CXmlDocument& document, CListCtrl& list, bool script) {
  document.LoadXml(_T("<QZR_REPORT></QZR_REPORT>"));
  // The number of kCurrentStatisticsReportType as text; it is written below the root and again in
  // the header.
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
  // These go into the header node kept from above, although the statistics have already been
  // appended after it.
  document.AppendTextChild(header, _T("REPORT_TYPE"), LoadLangString(script ? 798 : 799));
  document.AppendTextChild(header, _T("DATE"), COleDateTime::GetCurrentTime().Format());
  document.AppendTextChild(header, _T("TYPE"), type);
}

// The output kind is read as the settings hold it: a kind the program does
// not know makes no report, rather than being taken for HTML.
bool WriteCurrentStatisticsReport(CListCtrl& list, bool script, HWND owner) {
  const int output = g_AcquisitionConfig.ReportFormat;
  if (output == kOutputWord) {
    if (!CopyReportTemplate(owner, _T("CurrentStatisticsTemplate.docx"), WordCopyPath())) return false;
    ScopedWaitCursor wait;
    if (!BeginSessionReport(CWnd::FromHandle(owner))) return false;
    // A run that did not complete returns before the finishing call.
    if (!RunReportSections(owner, [&] { WriteWordStatistics(list, script); })) return false;
    FinishSessionReport(owner);
    return true;
  }
  ScopedWaitCursor wait;
  CXmlDocument document;
  try {
    BuildCurrentStatisticsDocument(document, list, script);
  } catch (const _com_error&) {
    return false;
  }
  // True here means that nothing stopped the report, not that one was rendered.
  if (output != kOutputHtml && output != kOutputPdf) return true;
  RenderReportDocument(kCurrentStatisticsReportType, document, _T("QZR_CURRENT_STATISTICS"), owner);
  return true;
}
