#include "session/CSelectIdenticalSession.h"

#include "datafiles/ClientSessionTexts.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/DataFileQueries.h"
#include "datafiles/Folders.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/RecordLoops.h"
#include "datafiles/SessionFolders.h"
#include "datafiles/SettingsSynchronisation.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "mfc/CDataExchange.h"
#include "win32/DialogTemplate.h"
#include "win32/FileApi.h"

namespace {

constexpr DWORD kIdenticalSessionHelpContext = 0;
constexpr int kTextCaption = 2324;
constexpr int kTextNoIdenticalSessions = 2322;
constexpr int kTextIdenticalCannotCopy = 566;

void RegisterIdenticalSessionTemplate() {
  using win32::DialogItemTemplate;
  constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  win32::DialogTemplate dialog;
  dialog.cx = 410;
  dialog.cy = 220;
  dialog.items = {
      DialogItemTemplate{CSelectIdenticalSession::kListId, WC_LISTVIEW, u"",
                         WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL, 0, 7, 7,
                         396, 170},
      DialogItemTemplate{IDOK, u"Button", u"", kButton | BS_DEFPUSHBUTTON, 0, 100, 199, 50, 14},
      DialogItemTemplate{IDCANCEL, u"Button", u"", kButton, 0, 260, 199, 50, 14},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CSelectIdenticalSession::IDD), std::move(dialog));
}

int IdenticalSessionSign(double difference) { return difference < 0 ? -1 : difference > 0 ? 1 : 0; }

}  // namespace

BEGIN_MESSAGE_MAP(CSelectIdenticalSession, CReviewListDialog)
  ON_NOTIFY(LVN_COLUMNCLICK, CSelectIdenticalSession::kListId, &CSelectIdenticalSession::OnColumnClick)
  ON_NOTIFY(NM_DBLCLK, CSelectIdenticalSession::kListId, &CSelectIdenticalSession::OnDblClk)
END_MESSAGE_MAP()

CSelectIdenticalSession::CSelectIdenticalSession(CWnd* parent) : CReviewListDialog(IDD, parent, kIdenticalSessionHelpContext) {
  static const bool registered = (RegisterIdenticalSessionTemplate(), true);
  (void)registered;
}

void CSelectIdenticalSession::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kListId, m_list);
}

BOOL CSelectIdenticalSession::OnInitDialog() {
  CReviewListDialog::OnInitDialog();
  SetWindowText(LoadLangString(kTextCaption));
  SetDlgItemText(IDOK, LoadLangString(1002));
  SetDlgItemText(IDCANCEL, LoadLangString(1003));
  PrepareList(m_list);
  m_list.InsertColumn(0, LoadLangString(549), LVCFMT_LEFT, 133);
  m_list.InsertColumn(1, LoadLangString(167) + _T(" / ") + LoadLangString(187), LVCFMT_LEFT, 170);
  m_list.InsertColumn(2, LoadLangString(168), LVCFMT_LEFT, 75);
  m_list.InsertColumn(3, LoadLangString(1025), LVCFMT_LEFT, 193);
  if (!FillList()) EndDialog(IDCANCEL);
  return TRUE;
}

// Sessions recorded with the shown session's file; when that file is not
// the current script or channel set, with either name.
bool CSelectIdenticalSession::FillList() {
  const CString other = m_bOpenDisplay ? Program().m_strCurrentChannelSetFile : Program().m_strCurrentScriptFile;
  CString query;
  query.Format(_T("SELECT * FROM Sessions WHERE ClientID = %d AND FullSaving = TRUE AND "), g_nCurrentClientID);
  if (m_strSessionFileName.CompareNoCase(other) == 0)
    query += _T("FileName = ") + QuoteSqlText(m_strSessionFileName);
  else
    query += _T("(FileName = ") + QuoteSqlText(m_strSessionFileName) + _T(" OR FileName = ") + QuoteSqlText(other) +
             _T(")");
  CRecSessions rows(&Program().m_dbClients);
  if (!OpenRecordQuery(rows, query, true)) {
    ReportOutdatedDataFile(m_hWnd, _T("csdb.qzr"));
    return false;
  }
  if (rows.IsEOF()) {
    rows.Close();
    ShowAppMessage(m_hWnd, LoadLangString(kTextNoIdenticalSessions), MB_OK | MB_ICONINFORMATION);
    return false;
  }
  m_rows.clear();
  for (; !rows.IsEOF(); rows.MoveNext()) {
    CString description;
    if (!DescribeFile(rows.OpenSession, rows.FileName, description)) continue;
    m_rows.push_back({rows.SessionID, rows.FileName, rows.DateTime, description, rows.Duration, rows.Description});
  }
  rows.Close();
  m_list.SendMessage(WM_SETREDRAW, FALSE, 0);
  for (size_t i = 0; i < m_rows.size(); ++i) {
    const Row& row = m_rows[i];
    const int item = m_list.InsertItem(int(i), row.dateTime.Format());
    m_list.SetItemText(item, 1, row.fileDescription);
    m_list.SetItemText(item, 2, FormatSecondsHMS(row.length));
    m_list.SetItemText(item, 3, row.description);
    m_list.SetItemData(item, reinterpret_cast<DWORD_PTR>(&row));
  }
  m_sort.Reset();
  Sort(0);
  m_list.SendMessage(WM_SETREDRAW, TRUE, 0);
  for (int item = 0; item < m_list.GetItemCount(); ++item) {
    if (reinterpret_cast<const Row*>(m_list.GetItemData(item))->sessionNumber != g_nCurrentSessionID) continue;
    m_list.SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.EnsureVisible(item, FALSE);
  }
  return true;
}

// A row whose file is gone or unreadable, or whose script names a channel
// set that is gone, is left out.
bool CSelectIdenticalSession::DescribeFile(bool openDisplayRow, const CString& fileName, CString& description) {
  if (openDisplayRow) {
    const int id = GetChannelSetId(fileName);
    if (id == 0 || id == -1) return false;
    GetChannelSetDescription(description, fileName, m_hWnd, true);
    return true;
  }
  const int id = GetScriptId(fileName);
  if (id == 0 || id == -1) return false;
  CString channelSet;
  if (GetScriptChannelSet(channelSet, fileName, m_hWnd, true) &&
      !FileExists(g_strDataRoot + _T("\\Channels\\") + channelSet))
    return false;
  GetScriptDescription(description, fileName, m_hWnd, true);
  return true;
}

void CSelectIdenticalSession::Sort(int column) { m_list.SortItems(&CompareRows, m_sort.Click(column).Pack()); }

int CALLBACK CSelectIdenticalSession::CompareRows(LPARAM first, LPARAM second, LPARAM order) {
  const auto& a = *reinterpret_cast<const Row*>(first);
  const auto& b = *reinterpret_cast<const Row*>(second);
  const SortOrder sort = SortOrder::Unpack(order);
  int result = 0;
  switch (sort.column) {
    case 0: result = CompareListDates(a.dateTime, b.dateTime); break;
    case 1: result = CompareListTexts(a.fileDescription, b.fileDescription); break;
    case 2: result = IdenticalSessionSign(double(a.length) - double(b.length)); break;
    default: result = CompareListTexts(a.description, b.description); break;
  }
  return sort.ascending ? result : -result;
}

void CSelectIdenticalSession::OnColumnClick(NMHDR* header, LRESULT* result) {
  Sort(reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem);
  *result = 0;
}

void CSelectIdenticalSession::OnDblClk(NMHDR*, LRESULT* result) {
  OnOK();
  *result = 0;
}

void CSelectIdenticalSession::OnOK() {
  const std::vector<int> selected = SelectedRows(m_list);
  if (selected.size() != 1) return;
  const Row& row = *reinterpret_cast<const Row*>(m_list.GetItemData(selected[0]));
  if (row.sessionNumber == g_nCurrentSessionID) {
    EndDialog(IDCANCEL);
    return;
  }
  const CString folder = ClientFolderPath(g_nCurrentClientID) + SessionFolderName(row.sessionNumber);
  if (!SyncSettingsWithChannelSet(m_hWnd, folder + _T("\\Settings.dat"))) return;
  if (!m_bOpenDisplay && !CopyFile(folder + _T("\\Protocol.dat"), g_strDataRoot + _T("\\Protocol.dat"), FALSE)) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextIdenticalCannotCopy), MB_OK | MB_ICONWARNING);
    return;
  }
  g_nCurrentSessionID = row.sessionNumber;
  m_fChosenLength = row.length;
  EndDialog(IDOK);
}
