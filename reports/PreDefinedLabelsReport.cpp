/*
 * Turns label rows into a report, either an XML document rendered into a new folder or a table in
 * a copied Word template. WritePreDefinedLabelsReport reads the output kind, builds the document
 * and then branches; the Word branch writes from the rows themselves and leaves the document
 * unused. Both branches stop with a message when no row has a label. The Word branch works through
 * the generator's shared state, so the template must be copied and the session report begun before
 * WriteWordLabels runs.
 */
#include "reports/PreDefinedLabelsReport.h"

#include <algorithm>

#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/ScopedWaitCursor.h"
#include "datafiles/TextNumbers.h"
#include "mfc/COleDateTime.h"
#include "mfc/CWnd.h"
#include "reports/CWordColumn.h"
#include "reports/CWordColumns.h"
#include "reports/ReportTemplateCopy.h"
#include "reports/SessionReportGenerator.h"
#include "reports/SessionReportSections.h"
#include "reports/WordReportTable.h"
#include "reports/ReportFiles.h"
#include "reports/ReportOutput.h"

namespace {

constexpr int kTextLabelsReportTitle = 357;
constexpr int kTextNoLabels = 2083;

bool HasLabel(const LabelsReportRow& row) { return !row.label.IsEmpty(); }

// The template is copied to this path and later opened from it, so both steps take it from here
// and cannot disagree.
CString WordCopyPath() { return g_strDataRoot + _T("\\Temp\\PreDefinedLabels.docx"); }

// Word: the keys and labels as one table under its heading; the first
// column 100 points wide, the second what keeps the table's width.
void WriteWordLabels(const std::vector<LabelsReportRow>& rows) {
  SessionReportState& state = ReportGenerator();
  OpenWordReportCopy(WordCopyPath());
  std::vector<std::vector<CString>> lines;
  for (const LabelsReportRow& row : rows)
    if (HasLabel(row)) lines.push_back({row.key, row.label});
  CWordTable table = WriteWordReportTable(state.wordApplication, state.wordDocument, _T("TableCaption"), _T("Table"),
                                          {LoadLangString(kTextKey), LoadLangString(kTextLabel)}, lines);
  const float first = CWordColumn(CWordColumns(table.GetColumns()).GetFirst()).GetWidth();
  // The table keeps its width when both columns start equally wide: at 225 points each the total
  // is 450, and the second column becomes 350.
  SetWordColumnWidths(table, {100, 2 * first - 100});
  InsertAtWordBookmark(_T("ReportType"), LoadLangString(kTextLabelsReportTitle));
  InsertAtWordBookmark(_T("Date"), COleDateTime::GetCurrentTime().Format());
  state.wordBookmarks.ReleaseDispatch();
}

void WriteWordLabelsReport(const std::vector<LabelsReportRow>& rows, HWND owner) {
  // The copy comes before the rows are looked at, so a failed copy ends the report without the
  // no-labels message.
  if (!CopyReportTemplate(owner, _T("PreDefinedLabels.docx"), WordCopyPath())) return;
  if (std::none_of(rows.begin(), rows.end(), HasLabel)) {
    ShowInfoMessageId(owner, kTextNoLabels);
    return;
  }
  ScopedWaitCursor wait;
  if (!BeginSessionReport(CWnd::FromHandle(owner))) return;
  // The report is finished only when its sections ran to the end successfully.
  if (RunReportSections(owner, [&] { WriteWordLabels(rows); })) FinishSessionReport(owner);
}

}  // namespace

bool BuildPreDefinedLabelsDocument(CXmlDocument& document, const std::vector<LabelsReportRow>& rows,
                                   const CString& date) {
  if (!document.LoadXml(u"<QZR_REPORT></QZR_REPORT>")) return false;
  const CString type = FormatInteger(kPreDefinedLabelsReportType);
  document.AppendTextChild(document.GetRoot(), u"TYPE", type);
  CXmlNode header = document.AppendToRoot(document.CreateElement(u"HEADER"));
  document.AppendTextChild(header, u"TYPE", type);
  document.AppendTextChild(header, u"REPORT_TYPE", LoadLangString(kTextLabelsReportTitle));
  CXmlNode labels = document.AppendToRoot(document.CreateElement(u"LABELS"));
  CXmlNode heading = labels.AppendChild(document.CreateElement(u"TABLE_HEADING"));
  // ReadReportTable divides each width by their sum, so 30 and 70 become shares of 0.3 and 0.7.
  document.AppendTextChild(heading, u"COLUMN1", LoadLangString(kTextKey)).SetAttribute(u"width", u"30");
  document.AppendTextChild(heading, u"COLUMN2", LoadLangString(kTextLabel)).SetAttribute(u"width", u"70");
  for (const LabelsReportRow& row : rows) {
    if (!HasLabel(row)) continue;
    CXmlNode data = labels.AppendChild(document.CreateElement(u"DATA"));
    document.AppendTextChild(data, u"COLUMN1", row.key);
    document.AppendTextChild(data, u"COLUMN2", row.label);
  }
  // The header node still refers to its element in the tree, so the date lands inside HEADER,
  // after REPORT_TYPE, although LABELS is already built.
  document.AppendTextChild(header, u"DATE", date);
  return true;
}

void WritePreDefinedLabelsReport(const std::vector<LabelsReportRow>& rows, HWND owner) {
  const int output = SessionReportOutput();
  // The document is made in every output kind, so a report that cannot
  // start one stops the same way whether it was to go to Word or not.
  CXmlDocument document;
  if (!BuildPreDefinedLabelsDocument(document, rows, COleDateTime::GetCurrentTime().Format())) {
    ShowAppMessage(owner, u"Cant't create XML document", MB_OK);
    return;
  }
  if (output == kOutputWord) {
    WriteWordLabelsReport(rows, owner);
    return;
  }
  // Tested before the folder is made, so a report without labels leaves no empty folder behind.
  if (std::none_of(rows.begin(), rows.end(), HasLabel)) {
    ShowInfoMessageId(owner, kTextNoLabels);
    return;
  }
  ScopedWaitCursor wait;
  // A folder that cannot be made has been told to the user.
  const CString folder = CreateReportFolder(u"QZR_PREDEFINED_LABELS", owner);
  if (folder.IsEmpty()) return;
  RenderReportDocumentInto(kPreDefinedLabelsReportType, document, folder);
}
