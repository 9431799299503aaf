// The client report of the home-trainer dialog: the selected client's
// prescriptions and trained sessions as the dialog's lists show them, as a
// report document rendered to HTML or PDF, or written into a copy of the
// session report template in the word processor.
#include <vector>

#include "clients/CHomeTrainerReport.h"
#include "datafiles/BusyCursor.h"
#include "datafiles/GlobalOptions.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "mfc/COleDateTime.h"
#include "reports/CWordColumn.h"
#include "reports/CWordColumns.h"
#include "reports/CXmlDocument.h"
#include "reports/ReportOutput.h"
#include "reports/ReportTemplateCopy.h"
#include "reports/SessionReportGenerator.h"
#include "reports/SessionReportSections.h"
#include "reports/WordReportTable.h"

namespace {

// Chooses the report type when rendering; BuildReportDocument writes the same number as the text
// "11", so the two must change together.
constexpr int kHomeTrainerReportType = 11;
constexpr int kTextClientReport = 2371;

using Rows = std::vector<std::vector<CString>>;

// The list's rows in their current order, the columns given.
Rows ListRows(const CListCtrl& list, std::initializer_list<int> columns) {
  Rows rows;
  for (int row = 0; row < list.GetItemCount(); ++row) {
    std::vector<CString> cells;
    // Cells follow the order of the columns asked for, not their list numbers: with {0, 2, 3} the
    // second cell holds list column 2.
    for (int column : columns) cells.push_back(list.GetItemText(row, column));
    rows.push_back(std::move(cells));
  }
  return rows;
}

// Decides whether the prescription table has four columns or three. Heading, rows and widths each
// ask it, and they must agree because AppendTable and the word processor table match them by
// position.
bool FileNamesShown() { return GlobalOptions.ShowFileNames != 0; }

std::vector<CString> PrescriptionHeading() {
  if (FileNamesShown())
    return {LoadLangString(1025), LoadLangString(186), LoadLangString(2370), LoadLangString(2046)};
  return {LoadLangString(1025), LoadLangString(2370), LoadLangString(2046)};
}

Rows PrescriptionRows(const CListCtrl& list) {
  return FileNamesShown() ? ListRows(list, {0, 1, 2, 3}) : ListRows(list, {0, 2, 3});
}

std::vector<CString> SessionHeading() {
  return {LoadLangString(549), LoadLangString(2221), LoadLangString(142), LoadLangString(168)};
}

CString ColumnTag(size_t index) {
  CString tag;
  // Tags count from 1, so index 0 gives COLUMN1. The cast is needed because %d expects an int and
  // size_t can be wider.
  tag.Format(_T("COLUMN%d"), static_cast<int>(index + 1));
  return tag;
}

// A table of the document: its heading with the column widths (percent),
// then a DATA element per row.
void AppendTable(CXmlDocument& document, const CString& name, const std::vector<CString>& heading,
                 const std::vector<const TCHAR*>& widths, const Rows& rows) {
  CXmlNode table = document.AppendToRoot(document.CreateElement(name));
  CXmlNode head = table.AppendChild(document.CreateElement(_T("TABLE_HEADING")));
  // widths is read with the heading's index, so it needs at least as many entries as the heading.
  for (size_t index = 0; index < heading.size(); ++index)
    document.AppendTextChild(head, ColumnTag(index), heading[index]).SetAttribute(_T("width"), widths[index]);
  for (const auto& row : rows) {
    CXmlNode data = table.AppendChild(document.CreateElement(_T("DATA")));
    for (size_t index = 0; index < row.size(); ++index) document.AppendTextChild(data, ColumnTag(index), row[index]);
  }
}

}  // namespace

// Reads the rows from the list controls, not from the database, so the report keeps the order the
// user sorted them into.
void CHomeTrainerReport::BuildReportDocument(CXmlDocument& document) const {
  document.LoadXml(_T("<QZR_REPORT></QZR_REPORT>"));
  document.AppendToRoot(document.CreateElement(_T("TYPE"))).SetText(_T("11"));
  CXmlNode header = document.AppendToRoot(document.CreateElement(_T("HEADER")));
  document.AppendTextChild(header, _T("TYPE"), _T("11"));
  document.AppendTextChild(header, _T("REPORT_TYPE"), LoadLangString(kTextClientReport));
  document.AppendTextChild(header, _T("DATE"), COleDateTime::GetCurrentTime().Format());
  const int client = m_clientList.GetNextItem(-1, LVNI_SELECTED);
  // Without a selected client the name is empty; the line break is added in both cases.
  document.AppendTextChild(header, _T("CLIENT"), (client >= 0 ? m_clientList.GetItemText(client, 0) : CString()) + _T("\n"));
  // Percentages that add up to 100 either way: 40 + 20 + 20 + 20 with file names, 40 + 30 + 30
  // without.
  const std::vector<const TCHAR*> prescriptionWidths =
      FileNamesShown() ? std::vector<const TCHAR*>{_T("40"), _T("20"), _T("20"), _T("20")}
                       : std::vector<const TCHAR*>{_T("40"), _T("30"), _T("30")};
  AppendTable(document, _T("PRESCRIPTIONS"), PrescriptionHeading(), prescriptionWidths,
              PrescriptionRows(m_prescriptionList));
  // The trained sessions go under the element name MARKERS, as they go to the MarkersTable
  // bookmark in WriteWordReport.
  AppendTable(document, _T("MARKERS"), SessionHeading(), {_T("25"), _T("25"), _T("25"), _T("25")},
              ListRows(m_sessionList, {0, 1, 2, 3}));
}

void CHomeTrainerReport::OnGenerateReport() {
  CXmlDocument document;
  BuildReportDocument(document);
  // The word processor report is filled straight from the lists; the other outputs are rendered
  // from the document.
  if (SessionReportOutput() == kOutputWord) {
    WriteWordReport();
    return;
  }
  const CBusyCursor busy;
  RenderReportDocument(kHomeTrainerReportType, document, _T("QZR_HOME_TRAINER"), m_hWnd);
}

// Fills the bookmarks of a template copy with what BuildReportDocument puts into the document, so
// a change to one usually belongs in the other too. A failed copy or start ends it before anything
// is written.
void CHomeTrainerReport::WriteWordReport() {
  // The name is fixed, so each report is written to the same path.
  const CString copy = g_strDataRoot + _T("\\Temp\\ClientReport.docx");
  if (!CopyReportTemplate(m_hWnd, _T("SessionReportTemplate.docx"), copy)) return;
  const CBusyCursor busy;
  if (!BeginSessionReport(this)) return;
  // The sections run inside the lambda, and its success is returned as a bool, so that
  // FinishSessionReport is called just for a report that was written.
  const bool written = RunReportSections(m_hWnd, [&] {
    SessionReportState& word = ReportGenerator();
    OpenWordReportCopy(copy);
    InsertAtWordBookmark(_T("ReportType"), LoadLangString(kTextClientReport));
    InsertAtWordBookmark(_T("Date"), COleDateTime::GetCurrentTime().Format());
    const int client = m_clientList.GetNextItem(-1, LVNI_SELECTED);
    InsertAtWordBookmark(_T("Client"), (client >= 0 ? m_clientList.GetItemText(client, 0) : CString()) + _T("\n"));
    CWordTable prescriptions = WriteWordReportTable(word.wordApplication, word.wordDocument, _T("TableCaption"),
                                                    _T("Table"), PrescriptionHeading(),
                                                    PrescriptionRows(m_prescriptionList));
    // Without the file-name column the description takes half the width.
    if (!FileNamesShown()) {
      // Three times the first width is the table's total only while its three columns are equally
      // wide, so it is measured before they change. With columns of 100 the total is 300, and the
      // new widths are 150, 75 and 75.
      const float total = CWordColumn(CWordColumns(prescriptions.GetColumns()).GetFirst()).GetWidth() * 3;
      SetWordColumnWidths(prescriptions, {total / 2, total / 4, total / 4});
    }
    CWordTable sessions = WriteWordReportTable(word.wordApplication, word.wordDocument, _T("MarkersTableCaption"),
                                               _T("MarkersTable"), SessionHeading(),
                                               ListRows(m_sessionList, {0, 1, 2, 3}));
    const float first = CWordColumn(CWordColumns(sessions.GetColumns()).GetFirst()).GetWidth();
    // Moves two thirds of the third column to the second and keeps the sum of the three: with 120
    // each they become 120, 200 and 40. No width is given for the fourth column.
    SetWordColumnWidths(sessions, {first, first + 2 * first / 3, first / 3});
  });
  if (written) FinishSessionReport(m_hWnd);
}
