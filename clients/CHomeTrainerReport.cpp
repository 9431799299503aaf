/*
 * Shows the clients of a home trainer's folder with the sessions and prescriptions of the selected
 * one, and imports all of them through the owner dialog. m_strTrainerFolder must be set before
 * DoModal: OnInitDialog has LoadClients open the trainer's database there, list a row per client
 * folder and load the first client's two lists. A click on a client changes m_nTrainerClientId and
 * runs both queries again. Session and prescription rows carry pointers into m_sessionItems and
 * m_prescriptionItems, which the sort callbacks read, so rows and items must be replaced together.
 */
#include "clients/CHomeTrainerReport.h"

#include "clients/CMainDatabaseDlg.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/FileInfoReaders.h"
#include "datafiles/Formatting.h"
#include "datafiles/GlobalOptions.h"
#include "datafiles/HomeTrainerPersonal.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/TextNumbers.h"
#include "db/CADOException.h"
#include "db/ClientRecords.h"
#include "datafiles/ClientLayoutUpgrade.h"
#include "mfc/CDataExchange.h"
#include "win32/DialogTemplate.h"
#include "win32/FileFind.h"

namespace {

// Ids of language texts; the last two fill the third column of the session list.
constexpr int kTextFilesNotFound = 3335;
constexpr int kTextClientUnreadable = 2363;
constexpr int kTextNothingImported = 2368;
constexpr int kTextOpenDisplay = 2140;
constexpr int kTextScript = 167;

void RegisterHomeTrainerReportTemplate() {
  using win32::DialogItemTemplate;
  using Dlg = CHomeTrainerReport;
  constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
  constexpr DWORD kList = WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
  win32::DialogTemplate dialog;
  dialog.cx = 410;
  dialog.cy = 360;
  // LVS_NOSORTHEADER is given to the client list alone: the other two keep clickable headers,
  // whose LVN_COLUMNCLICK starts the sorting.
  dialog.items = {
      DialogItemTemplate{Dlg::kNoteId, u"Static", u"", WS_VISIBLE | SS_CENTER, 0, 7, 7, 396, 24},
      DialogItemTemplate{Dlg::kClientsLabelId, u"Static", u"", kLabel, 0, 7, 35, 200, 8},
      DialogItemTemplate{Dlg::kClientListId, WC_LISTVIEW, u"", kList | LVS_NOSORTHEADER, 0, 7, 45, 396, 43},
      DialogItemTemplate{Dlg::kPrescriptionsLabelId, u"Static", u"", kLabel, 0, 7, 94, 200, 8},
      DialogItemTemplate{Dlg::kPrescriptionListId, WC_LISTVIEW, u"", kList, 0, 7, 104, 396, 90},
      DialogItemTemplate{Dlg::kSessionsLabelId, u"Static", u"", kLabel, 0, 7, 200, 200, 8},
      DialogItemTemplate{Dlg::kSessionListId, WC_LISTVIEW, u"", kList, 0, 7, 210, 396, 110},
      DialogItemTemplate{Dlg::kImportId, u"Button", u"", kButton, 0, 7, 324, 150, 14},
      DialogItemTemplate{Dlg::kReportId, u"Button", u"", kButton, 0, 253, 324, 150, 14},
      DialogItemTemplate{IDOK, u"Button", u"", kButton | BS_DEFPUSHBUTTON, 0, 170, 340, 70, 14},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(Dlg::IDD), std::move(dialog));
}

// Takes the sign of the difference because a cast to int would lose fractions: 12.25 - 12.0 gives
// 1 here, while the cast would give 0 and call the two equal.
int Sign(double difference) { return difference < 0 ? -1 : difference > 0 ? 1 : 0; }

int CompareDates(const COleDateTime& a, const COleDateTime& b) { return CompareListDates(a, b); }

CString DateText(const COleDateTime& date) { return date.Format(); }

// Returns an empty text when the favourite's summary cannot be read, which LoadSessions uses to
// fall back to the file name. The openSession value read along with it is dropped.
CString FavouriteDescription(const CString& file) {
  CString description;
  int openSession = 0;
  return ReadFavouriteSummary(description, openSession, file, nullptr, false) ? description : CString();
}

}  // namespace

BEGIN_MESSAGE_MAP(CHomeTrainerReport, CReviewListDialog)
  ON_NOTIFY(NM_CLICK, CHomeTrainerReport::kClientListId, &CHomeTrainerReport::OnClientClick)
  ON_BN_CLICKED(CHomeTrainerReport::kReportId, &CHomeTrainerReport::OnGenerateReport)
  ON_BN_CLICKED(CHomeTrainerReport::kImportId, &CHomeTrainerReport::OnImportSessions)
  ON_NOTIFY(LVN_COLUMNCLICK, CHomeTrainerReport::kSessionListId, &CHomeTrainerReport::OnSessionColumnClick)
  ON_NOTIFY(LVN_COLUMNCLICK, CHomeTrainerReport::kPrescriptionListId, &CHomeTrainerReport::OnPrescriptionColumnClick)
  ON_WM_CLOSE()
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

CHomeTrainerReport::CHomeTrainerReport(CMainDatabaseDlg* owner) : CReviewListDialog(IDD, owner, 0), m_pOwner(owner) {
  // The static makes the registration run once, on the first construction, before a window is
  // created from the template; the comma expression turns the void call into a value.
  static const bool registered = (RegisterHomeTrainerReportTemplate(), true);
  (void)registered;
}

// Attaches the three list members to their controls, so it has to run before OnInitDialog adds
// columns and rows through them.
void CHomeTrainerReport::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kClientListId, m_clientList);
  DDX_Control(pDX, kSessionListId, m_sessionList);
  DDX_Control(pDX, kPrescriptionListId, m_prescriptionList);
}

BOOL CHomeTrainerReport::OnInitDialog() {
  CReviewListDialog::OnInitDialog();
  SetTexts();
  const bool names = GlobalOptions.ShowFileNames != 0;
  PrepareList(m_clientList);
  m_clientList.InsertColumn(0, LoadLangString(107), LVCFMT_LEFT, 571);
  PrepareList(m_sessionList);
  m_sessionList.InsertColumn(0, LoadLangString(549), LVCFMT_LEFT, 133);
  m_sessionList.InsertColumn(1, LoadLangString(2221), LVCFMT_LEFT, 315);
  m_sessionList.InsertColumn(2, LoadLangString(142), LVCFMT_LEFT, 40);
  m_sessionList.InsertColumn(3, LoadLangString(168), LVCFMT_LEFT, 83);
  PrepareList(m_prescriptionList);
  // The file name column is hidden by width 0, not left out, so column numbers stay the same for
  // sorting and for the report. Its width goes to the description: 167 + 167 or 334 + 0, and with
  // 104 + 133 either sum is 571, the width of the client list's column.
  m_prescriptionList.InsertColumn(0, LoadLangString(1025), LVCFMT_LEFT, names ? 167 : 334);
  m_prescriptionList.InsertColumn(1, LoadLangString(186), LVCFMT_LEFT, names ? 167 : 0);
  m_prescriptionList.InsertColumn(2, LoadLangString(2370), LVCFMT_LEFT, 104);
  m_prescriptionList.InsertColumn(3, LoadLangString(2046), LVCFMT_LEFT, 133);
  // A dialog that cannot show its clients closes at once with IDCANCEL, while ConfirmClose ends it
  // with IDOK.
  if (!LoadClients()) EndDialog(IDCANCEL);
  return TRUE;
}

void CHomeTrainerReport::SetTexts() {
  SetWindowText(LoadLangString(2369));
  static const std::pair<int, int> kTexts[] = {{kNoteId, 2367},        {kClientsLabelId, 158}, {kPrescriptionsLabelId, 2366},
                                               {kSessionsLabelId, 159}, {kImportId, 2364},      {kReportId, 2365},
                                               {IDOK, 1004}};
  for (const auto& [control, text] : kTexts) SetDlgItemText(control, LoadLangString(text));
}

void CHomeTrainerReport::WarnCannotOpen(const CString& what) {
  ShowAppMessage(m_hWnd, LoadLangString(kTextCannotOpen) + what, MB_OK | MB_ICONWARNING);
}

std::vector<CString> CHomeTrainerReport::ClientFolders() const {
  std::vector<CString> folders;
  WIN32_FIND_DATA found{};
  const HANDLE search = ::FindFirstFile(m_strTrainerFolder + _T("\\*.*"), &found);
  // A folder that cannot be searched gives the same empty result as one without clients.
  if (search == INVALID_HANDLE_VALUE) return folders;
  do {
    const CString name(found.cFileName);
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || name == _T(".") || name == _T("..")) continue;
    // _ttoi reads leading digits and gives 0 when there are none: "12" and "12 old" are kept,
    // "Backup" and "0" are passed over.
    if (_ttoi(name) != 0) folders.push_back(name);
  } while (::FindNextFile(search, &found));
  ::FindClose(search);
  return folders;
}

// Returns false at the first thing that fails, which closes the dialog: one client folder without
// a readable Personal.dat is enough, even if the others are complete.
bool CHomeTrainerReport::LoadClients() {
  const CString database = m_strTrainerFolder + _T("\\Clients.dat");
  // The upgrade runs just on a database that opened, and both must succeed before LoadSessions and
  // LoadPrescriptions query it.
  if (!OpenDataFile(m_trainerDatabase, database) || !UpgradeClientLayout(m_trainerDatabase)) {
    WarnCannotOpen(database);
    return false;
  }
  const std::vector<CString> folders = ClientFolders();
  for (const CString& folder : folders) {
    const CString personalPath = m_strTrainerFolder + _T("\\") + folder + _T("\\Personal.dat");
    if (::GetFileAttributes(personalPath) == INVALID_FILE_ATTRIBUTES) {
      ShowAppMessage(m_hWnd, LoadLangString(kTextFilesNotFound) + personalPath, MB_OK | MB_ICONWARNING);
      return false;
    }
    THomeTrainerPersonal personal;
    if (!ReadHomeTrainerPersonal(personalPath, personal)) {
      ShowWarningMessageId(m_hWnd, kTextClientUnreadable);
      return false;
    }
    CString name;
    name.Format(_T("%ls, %ls"), personal.lastName.GetString(), personal.firstName.GetString());
    const int row = m_clientList.InsertItem(m_clientList.GetItemCount(), name);
    // Links the row to the database: the folder name as a number is the id the queries use, so
    // folder "0012" stands for client 12.
    m_clientList.SetItemData(row, DWORD_PTR(_ttoi(folder)));
  }
  // Has to come before row 0 is selected and read below.
  if (folders.empty()) return false;
  m_clientList.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  m_clientList.EnsureVisible(0, FALSE);
  // Selecting a row from code sends no NM_CLICK, so the id is set and the lists are loaded here,
  // as OnClientClick does for the user.
  m_nTrainerClientId = int(m_clientList.GetItemData(0));
  return LoadSessions() && LoadPrescriptions();
}

// Refills the session list for m_nTrainerClientId in two passes, first the items and then the
// rows. A client without sessions gives an empty list and still returns true; false means the
// query failed.
bool CHomeTrainerReport::LoadSessions() {
  CRecSessions sessions(&m_trainerDatabase);
  CString query;
  query.Format(_T("SELECT * FROM Sessions WHERE ClientID = %d"), m_nTrainerClientId);
  try {
    sessions.Open(CADORecordset::openQuery, query, true);
  } catch (CADOException* error) {
    // The exception is caught by pointer, so the handler has to free it.
    error->Delete();
    WarnCannotOpen(_T("\\Clients.dat"));
    return false;
  }
  // The rows go first: they hold pointers into the items that clear() destroys.
  m_sessionList.DeleteAllItems();
  m_sessionItems.clear();
  // The rows point into the items: they are all made before the first row.
  for (; !sessions.IsEOF(); sessions.MoveNext()) {
    SessionItem item;
    item.sessionId = sessions.SessionID;
    item.openDisplay = sessions.OpenSession != FALSE;
    item.dateTime = sessions.DateTime;
    item.favouriteFile = sessions.FavouriteFileName;
    item.description = FavouriteDescription(item.favouriteFile);
    item.duration = sessions.Duration;
    m_sessionItems.push_back(item);
  }
  for (SessionItem& item : m_sessionItems) {
    const int row = m_sessionList.InsertItem(m_sessionList.GetItemCount(), DateText(item.dateTime));
    m_sessionList.SetItemText(row, 1, item.description.IsEmpty() ? item.favouriteFile : item.description);
    m_sessionList.SetItemText(row, 2, LoadLangString(item.openDisplay ? kTextOpenDisplay : kTextScript));
    m_sessionList.SetItemText(row, 3, FormatSecondsHMS(item.duration));
    // item must stay a reference in this loop: the address is that of the vector's element, while
    // a copy would be gone after the pass and leave the sort callback a dangling pointer.
    m_sessionList.SetItemData(row, DWORD_PTR(&item));
  }
  // Forgets the previous client's sort order, then sorts by date through the same path as a click
  // on the first header.
  m_sessionSort.Reset();
  if (!m_sessionItems.empty()) SortSessions(0);
  return true;
}

// Works as LoadSessions does, with the same rule that rows point into finished items.
bool CHomeTrainerReport::LoadPrescriptions() {
  CRecClients prescriptions(&m_trainerDatabase, false);
  CString query;
  // In the trainer's database a row of Clients describes a prescription, and its fields are used
  // for other things than their names say: LastSessionID holds the client's id, ArchivePath the
  // favourite's file and ClinicID the sessions left.
  query.Format(_T("SELECT * FROM Clients WHERE LastSessionID = %d"), m_nTrainerClientId);
  try {
    prescriptions.Open(CADORecordset::openQuery, query, true);
  } catch (CADOException* error) {
    error->Delete();
    WarnCannotOpen(_T("\\Clients.dat"));
    return false;
  }
  m_prescriptionList.DeleteAllItems();
  m_prescriptionItems.clear();
  for (; !prescriptions.IsEOF(); prescriptions.MoveNext()) {
    PrescriptionItem item;
    item.fileName = prescriptions.ArchivePath;
    item.description = FavouriteDescription(item.fileName);
    item.sessionsLeft = prescriptions.ClinicID;
    item.modified = prescriptions.DateModified;
    m_prescriptionItems.push_back(item);
  }
  for (PrescriptionItem& item : m_prescriptionItems) {
    const int row = m_prescriptionList.InsertItem(m_prescriptionList.GetItemCount(), item.description);
    m_prescriptionList.SetItemText(row, 1, item.fileName);
    m_prescriptionList.SetItemText(row, 2, item.sessionsLeft);
    m_prescriptionList.SetItemText(row, 3, DateText(item.modified));
    m_prescriptionList.SetItemData(row, DWORD_PTR(&item));
  }
  m_prescriptionSort.Reset();
  if (!m_prescriptionItems.empty()) SortPrescriptions(0);
  return true;
}

void CHomeTrainerReport::OnClientClick(NMHDR*, LRESULT* result) {
  *result = 0;
  const int row = m_clientList.GetNextItem(-1, LVNI_SELECTED);
  // A click on the empty part of the list can leave no row selected; both lists are then emptied,
  // rows before items as in the loading methods.
  if (row < 0) {
    m_sessionList.DeleteAllItems();
    m_sessionItems.clear();
    m_prescriptionList.DeleteAllItems();
    m_prescriptionItems.clear();
    return;
  }
  m_nTrainerClientId = int(m_clientList.GetItemData(row));
  LoadSessions();
  LoadPrescriptions();
}

void CHomeTrainerReport::OnSessionColumnClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  SortSessions(reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem);
}

void CHomeTrainerReport::OnPrescriptionColumnClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  SortPrescriptions(reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem);
}

// Click records the column in the sort state, and Pack squeezes the order into the single LPARAM
// that SortItems hands to the callback.
void CHomeTrainerReport::SortSessions(int column) {
  m_sessionList.SortItems(&CHomeTrainerReport::CompareSessions, m_sessionSort.Click(column).Pack());
}

void CHomeTrainerReport::SortPrescriptions(int column) {
  m_prescriptionList.SortItems(&CHomeTrainerReport::ComparePrescriptions, m_prescriptionSort.Click(column).Pack());
}

// Gets the item data of two rows, here SessionItem pointers, not row numbers. It is static because
// the list control calls it as a plain function, so the sort order has to come in through the
// third argument.
int CALLBACK CHomeTrainerReport::CompareSessions(LPARAM first, LPARAM second, LPARAM order) {
  const auto& a = *reinterpret_cast<const SessionItem*>(first);
  const auto& b = *reinterpret_cast<const SessionItem*>(second);
  const SortOrder sort = SortOrder::Unpack(order);
  int result = 0;
  switch (sort.column) {
    case 0: result = CompareDates(a.dateTime, b.dateTime); break;
    case 1: result = CompareListTexts(a.description, b.description); break;
    // b and a are swapped so that open display comes first when ascending: with a true and b false
    // the result is 0 - 1 = -1, which puts a ahead.
    case 2: result = Sign(int(b.openDisplay) - int(a.openDisplay)); break;
    case 3: result = Sign(a.duration - b.duration); break;
    default: break;
  }
  // One comparison serves both directions: descending turns the sign, and equal items stay 0.
  return sort.ascending ? result : -result;
}

int CALLBACK CHomeTrainerReport::ComparePrescriptions(LPARAM first, LPARAM second, LPARAM order) {
  const auto& a = *reinterpret_cast<const PrescriptionItem*>(first);
  const auto& b = *reinterpret_cast<const PrescriptionItem*>(second);
  const SortOrder sort = SortOrder::Unpack(order);
  int result = 0;
  switch (sort.column) {
    case 0: result = CompareListTexts(a.description, b.description); break;
    case 1: result = CompareListTexts(a.fileName, b.fileName); break;
    case 2: result = CompareListTexts(a.sessionsLeft, b.sessionsLeft); break;
    case 3: result = CompareDates(a.modified, b.modified); break;
    default: break;
  }
  return sort.ascending ? result : -result;
}

// Imports every client folder, not just the selected client, and reads the folders anew. It stops
// at the first one that fails, leaving m_bImported false and the button enabled.
void CHomeTrainerReport::OnImportSessions() {
  for (const CString& folder : ClientFolders()) {
    const CString personalPath = m_strTrainerFolder + _T("\\") + folder + _T("\\Personal.dat");
    if (::GetFileAttributes(personalPath) == INVALID_FILE_ATTRIBUTES) {
      ShowAppMessage(m_hWnd, LoadLangString(kTextFilesNotFound) + personalPath, MB_OK | MB_ICONWARNING);
      return;
    }
    if (!m_pOwner->ImportHomeTrainerClient(m_strTrainerFolder, folder)) return;
  }
  // Reached when no folder failed: closing then asks no question, and the disabled button keeps
  // the same sessions from being imported twice from this dialog.
  m_bImported = true;
  GetDlgItem(kImportId)->EnableWindow(FALSE);
}

// Close, Esc and the window's close box all come here: leaving without
// having imported wipes the drive afterwards, so the user confirms it.
void CHomeTrainerReport::ConfirmClose() {
  // MB_DEFBUTTON2 makes No the default, so a hasty Enter keeps the dialog open.
  if (!m_bImported &&
      ShowAppMessage(m_hWnd, LoadLangString(kTextNothingImported), MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
    return;
  m_trainerDatabase.Close();
  EndDialog(IDOK);
}

// Neither handler calls its base class, which would end the dialog without the question.
void CHomeTrainerReport::OnOK() { ConfirmClose(); }
void CHomeTrainerReport::OnCancel() { ConfirmClose(); }
void CHomeTrainerReport::OnClose() { ConfirmClose(); }

// Only the list that scrolls is drawn anew.
void CHomeTrainerReport::OnVScroll(UINT, UINT, CScrollBar* bar) {
  RepaintScrolledList(bar, {&m_clientList, &m_sessionList}, m_prescriptionList);
}
