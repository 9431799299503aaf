#include "reports/CSelectTrendReport.h"

#include <utility>

#include "datafiles/DataFileCheck.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/TextNumbers.h"
#include "db/CADODatabase.h"
#include "db/CADOException.h"
#include "db/CADORecordset.h"
#include "db/ProgramObjects.h"
#include "db/ScriptRecords.h"
#include "mfc/CDataExchange.h"
#include "reports/CTrendAcrossSessions.h"
#include "reports/CTrendInsideSession.h"
#include "reports/TrendDefinitionStore.h"
#include "win32/DialogTemplate.h"

namespace {

constexpr DWORD kSelectTrendReportHelpContext = 65;
constexpr int kTextDeleteSelected = 169;
constexpr int kTextSelectToDelete = 170;
constexpr int kTextSelectOneReport = 392;

CSelectTrendReport::EditorRunner& Editors() {
  static CSelectTrendReport::EditorRunner runner;
  return runner;
}

CSelectTrendReport::ColourRunner& Colours() {
  static CSelectTrendReport::ColourRunner runner;
  return runner;
}

void RegisterSelectTrendReportTemplate() {
  using win32::DialogItemTemplate;
  constexpr DWORD kList = WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS;
  constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  win32::DialogTemplate dialog;
  dialog.cx = 310;
  dialog.cy = 220;
  dialog.items = {
      DialogItemTemplate{CSelectTrendReport::kListId, WC_LISTVIEW, u"", kList, 0, 7, 7, 230, 206},
      DialogItemTemplate{CSelectTrendReport::kAddId, u"Button", u"", kButton, 0, 243, 7, 60, 14},
      DialogItemTemplate{CSelectTrendReport::kEditId, u"Button", u"", kButton | WS_DISABLED, 0, 243, 25, 60, 14},
      DialogItemTemplate{CSelectTrendReport::kColoursId, u"Button", u"", kButton | WS_DISABLED | BS_MULTILINE, 0, 243,
                         43, 60, 24},
      DialogItemTemplate{CSelectTrendReport::kDeleteId, u"Button", u"", kButton | WS_DISABLED, 0, 243, 71, 60, 14},
      DialogItemTemplate{IDOK, u"Button", u"", kButton | BS_DEFPUSHBUTTON, 0, 243, 181, 60, 14},
      DialogItemTemplate{IDCANCEL, u"Button", u"", kButton, 0, 243, 199, 60, 14},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CSelectTrendReport::IDD), std::move(dialog));
}

}  // namespace

BEGIN_MESSAGE_MAP(CSelectTrendReport, CReviewListDialog)
  ON_BN_CLICKED(CSelectTrendReport::kAddId, &CSelectTrendReport::OnAddReport)
  ON_BN_CLICKED(CSelectTrendReport::kEditId, &CSelectTrendReport::OnEditReport)
  ON_BN_CLICKED(CSelectTrendReport::kColoursId, &CSelectTrendReport::OnEditTrendColors)
  ON_BN_CLICKED(CSelectTrendReport::kDeleteId, &CSelectTrendReport::OnDeleteReport)
  ON_NOTIFY(LVN_ITEMCHANGED, CSelectTrendReport::kListId, &CSelectTrendReport::OnItemChanged)
  ON_NOTIFY(LVN_COLUMNCLICK, CSelectTrendReport::kListId, &CSelectTrendReport::OnColumnClick)
  ON_NOTIFY(NM_DBLCLK, CSelectTrendReport::kListId, &CSelectTrendReport::OnDoubleClick)
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

void CSelectTrendReport::SetEditorRunner(EditorRunner runner) { Editors() = std::move(runner); }
void CSelectTrendReport::SetColourRunner(ColourRunner runner) { Colours() = std::move(runner); }

CSelectTrendReport::CSelectTrendReport(CWnd* parent)
    : CReviewListDialog(IDD, parent, kSelectTrendReportHelpContext) {
  static const bool registered = (RegisterSelectTrendReportTemplate(), true);
  (void)registered;
}

void CSelectTrendReport::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kListId, m_list);
}

BOOL CSelectTrendReport::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LoadLangString(378));
  SetDlgItemText(kAddId, LoadLangString(380));
  SetDlgItemText(kEditId, LoadLangString(2012));
  SetDlgItemText(kColoursId, LoadLangString(406));
  SetDlgItemText(kDeleteId, LoadLangString(537));
  SetDlgItemText(IDOK, LoadLangString(1002));
  SetDlgItemText(IDCANCEL, LoadLangString(1003));
  m_list.InsertColumn(0, LoadLangString(2036), LVCFMT_LEFT, 340);
  PrepareList(m_list);
  LoadReportList();
  return TRUE;
}

CString CSelectTrendReport::ScriptPath() const {
  return g_strDataRoot + _T("\\Scripts\\") + Program().m_strCurrentScriptFile;
}

TTrendReportEntry& CSelectTrendReport::EntryOf(int row) const {
  return *reinterpret_cast<TTrendReportEntry*>(m_list.GetItemData(row));
}

void CSelectTrendReport::LoadReportList() {
  m_pEntries.reset();
  m_nEntries = 0;
  m_list.DeleteAllItems();
  CADODatabase database;
  if (!OpenDataFile(database, ScriptPath())) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextCannotOpen) + Program().m_strCurrentScriptFile, MB_OK | MB_ICONWARNING);
    return;
  }
  CRecTrendReports reports(&database, true);
  try {
    reports.Open(CADORecordset::openQuery,
                 CString(_T("SELECT * FROM TrendReports WHERE ReportType = ")) + (m_bInsideSession ? _T("2") : _T("1")),
                 true);
    if (!reports.IsEOF()) {
      reports.MoveLast();
      const long count = reports.GetRecordCount();
      m_pEntries = std::make_unique<TTrendReportEntry[]>(count);
      m_nEntries = static_cast<int>(count);
      reports.MoveFirst();
      for (int row = 0; row < m_nEntries && !reports.IsEOF(); ++row, reports.MoveNext()) {
        m_pEntries[row] = {reports.ReportID, reports.ReportDescription};
        m_list.InsertItem(row, reports.ReportDescription);
        m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(&m_pEntries[row]));
      }
    }
    reports.Close();
  } catch (CADOException* e) {
    e->Delete();
    ReportOutdatedDataFile(m_hWnd, Program().m_strCurrentScriptFile);
    return;
  }
  m_bSortAscending = FALSE;
  SortList();
}

void CSelectTrendReport::SortList() {
  m_bSortAscending = !m_bSortAscending;
  m_list.SortItems(&CSelectTrendReport::CompareEntries, reinterpret_cast<DWORD_PTR>(this));
}

int CALLBACK CSelectTrendReport::CompareEntries(LPARAM first, LPARAM second, LPARAM dialog) {
  return QZRReports::CompareCaptions(reinterpret_cast<const TTrendReportEntry*>(first)->Description,
                                     reinterpret_cast<const TTrendReportEntry*>(second)->Description,
                                     reinterpret_cast<const CSelectTrendReport*>(dialog)->m_bSortAscending);
}

namespace {

template <class Editor>
INT_PTR RunDefinitionEditor(CWnd* owner, TTrendDefinitionEdit& edit) {
  Editor editor(owner);
  editor.m_bEditReport = edit.edit;
  editor.m_nReportID = edit.reportId;
  editor.m_strDescription = edit.description;
  const INT_PTR result = editor.DoModal();
  if (result == IDOK) {
    edit.reportId = editor.m_nReportID;
    edit.description = editor.m_strDescription;
  }
  return result;
}

}  // namespace

INT_PTR CSelectTrendReport::RunEditor(TTrendDefinitionEdit& edit) {
  if (Editors()) return Editors()(this, m_bInsideSession != 0, edit);
  return m_bInsideSession ? RunDefinitionEditor<CTrendInsideSession>(this, edit)
                          : RunDefinitionEditor<CTrendAcrossSessions>(this, edit);
}

void CSelectTrendReport::EditColours(int32_t reportId) {
  if (Colours()) Colours()(reportId);
}

void CSelectTrendReport::EnableEditing(bool edit, bool remove) {
  GetDlgItem(kEditId)->EnableWindow(edit);
  GetDlgItem(kColoursId)->EnableWindow(edit);
  GetDlgItem(kDeleteId)->EnableWindow(remove);
}

void CSelectTrendReport::OnItemChanged(NMHDR* notify, LRESULT* result) {
  *result = 0;
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(notify);
  if (change->uNewState & LVIS_SELECTED) {
    const UINT selected = m_list.GetSelectedCount();
    EnableEditing(selected == 1, selected >= 1);
  } else if (change->uNewState == 0 && change->uOldState != 0) {
    // Losing selection or focus disables all three, even with other rows
    // still selected: the next selection enables them again.
    EnableEditing(false, false);
  }
}

void CSelectTrendReport::OnColumnClick(NMHDR*, LRESULT* result) {
  *result = 0;
  SortList();
}

void CSelectTrendReport::OnDoubleClick(NMHDR*, LRESULT* result) {
  *result = 0;
  OnOK();
}

void CSelectTrendReport::OnVScroll(UINT, UINT, CScrollBar*) { RepaintList(m_list); }

void CSelectTrendReport::OnAddReport() {
  TTrendDefinitionEdit edit;
  if (RunEditor(edit) != IDOK) return;
  m_nReportID = edit.reportId;
  if (POSITION pos = m_list.GetFirstSelectedItemPosition())
    m_list.SetItemState(m_list.GetNextSelectedItem(pos), 0, LVIS_SELECTED);
  // The rows point into the array: the new one is built in list order and
  // the rows are pointed at their new entries before the old one goes.
  const int rows = m_list.GetItemCount();
  auto entries = std::make_unique<TTrendReportEntry[]>(rows + 1);
  for (int row = 0; row < rows; ++row) {
    entries[row] = EntryOf(row);
    m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(&entries[row]));
  }
  entries[rows] = {edit.reportId, edit.description};
  m_pEntries = std::move(entries);
  m_nEntries = rows + 1;
  const int row = m_list.InsertItem(rows, edit.description);
  m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(&m_pEntries[rows]));
  m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  m_list.EnsureVisible(row, FALSE);
  EditColours(edit.reportId);
}

void CSelectTrendReport::OnEditReport() {
  POSITION pos = m_list.GetFirstSelectedItemPosition();
  if (pos == nullptr) return;
  const int row = m_list.GetNextSelectedItem(pos);
  m_nReportID = EntryOf(row).ReportID;
  TTrendDefinitionEdit edit{true, m_nReportID, m_list.GetItemText(row, 0)};
  if (RunEditor(edit) != IDOK) return;
  m_list.SetItemText(row, 0, edit.description);
  EntryOf(row).Description = edit.description;
  EditColours(m_nReportID);
}

void CSelectTrendReport::OnEditTrendColors() {
  POSITION pos = m_list.GetFirstSelectedItemPosition();
  if (pos == nullptr) return;
  m_nReportID = EntryOf(m_list.GetNextSelectedItem(pos)).ReportID;
  EditColours(m_nReportID);
}

void CSelectTrendReport::OnDeleteReport() {
  const std::vector<int> rows = SelectedRows(m_list);
  if (rows.empty()) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextSelectToDelete), MB_OK | MB_ICONWARNING);
    return;
  }
  CString question;
  question.Format(LoadLangString(kTextDeleteSelected).GetString(), static_cast<int>(rows.size()));
  if (ShowAppMessage(m_hWnd, question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return;
  if (!DeleteDefinitions(rows)) return;
  // Last to first, so that the rows still to go keep their numbers.
  for (auto row = rows.rbegin(); row != rows.rend(); ++row) m_list.DeleteItem(*row);
}

// The definitions and their Trends and TrendPoints rows go in one
// transaction: the database does not cascade, and a failure half-way must
// not leave a definition's trends behind without it, nor take some of them.
bool CSelectTrendReport::DeleteDefinitions(const std::vector<int>& rows) {
  CADODatabase database;
  if (!OpenDataFile(database, ScriptPath())) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextCannotOpen) + Program().m_strCurrentScriptFile, MB_OK | MB_ICONWARNING);
    return false;
  }
  try {
    database.BeginTrans();
    for (int row : rows) {
      m_nReportID = EntryOf(row).ReportID;
      CString criterion;
      criterion.Format(_T(" WHERE ReportID = %d"), m_nReportID);
      for (const TCHAR* table : {_T("TrendReports"), _T("Trends"), _T("TrendPoints")})
        if (!database.Execute(CString(_T("DELETE FROM ")) + table + criterion)) throw new CADOException();
    }
    database.CommitTrans();
  } catch (CADOException* e) {
    e->Delete();
    database.RollbackTrans();
    ReportOutdatedDataFile(m_hWnd, Program().m_strCurrentScriptFile);
    return false;
  }
  return true;
}

void CSelectTrendReport::OnOK() {
  if (m_list.GetSelectedCount() != 1) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextSelectOneReport), MB_OK | MB_ICONWARNING);
    return;
  }
  POSITION pos = m_list.GetFirstSelectedItemPosition();
  m_nReportID = EntryOf(m_list.GetNextSelectedItem(pos)).ReportID;
  CDialog::OnOK();
}
