/*
 * Fills a list control with clients and keeps it sortable, selectable and searchable. Each row's
 * item data points at its entry in m_entries, and the sort and the selection read the client from
 * there instead of from the row's text. A change to m_entries must therefore be followed by
 * InsertRows before the rows are used again, as Fill, Replace and Add do. Setup has to run first,
 * since it gives the list control the other methods work on.
 */
#include "session/ClientList.h"

#include "session/CClientDataDlg.h"
#include "datafiles/ClientSessionTexts.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "db/CADOException.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"

namespace {

// Compares instead of subtracting, which could overflow for ints far apart.
int CompareInts(int a, int b) { return a < b ? -1 : a > b ? 1 : 0; }

// Whether names are kept confidential; false after the report when the
// settings cannot be read.
bool ReadConfidential(bool& confidential) {
  CRecSettings settings(&Program().m_dbClients);
  if (!CADORecordset::OpenTableChecked(&settings, true)) return false;
  confidential = !settings.IsEOF() && settings.Confidential;
  settings.Close();
  return true;
}

}  // namespace

CClientList::~CClientList() {
  // Its window goes first; the box then forgets itself through
  // ClientSearchClosed while this list is still whole.
  if (m_pSearch != nullptr) m_pSearch->DestroyWindow();
}

void CClientList::Setup(CListCtrl& list, int nameWidth, int numberWidth, int clinicWidth, int archiveWidth) {
  m_pList = &list;
  m_bArchiveColumn = archiveWidth > 0;
  list.SetExtendedStyle(LVS_EX_LABELTIP | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  list.InsertColumn(0, LoadLangString(107), LVCFMT_LEFT, nameWidth);
  list.InsertColumn(1, LoadLangString(108), LVCFMT_LEFT, numberWidth);
  list.InsertColumn(2, LoadLangString(109), LVCFMT_LEFT, clinicWidth);
  if (m_bArchiveColumn) list.InsertColumn(3, LoadLangString(2305), LVCFMT_LEFT, archiveWidth);
}

// The old rows go before anything can fail, so a false return leaves the list empty. A caller's
// recordset is rewound, read to its end and left open; the own one is opened here and closed
// again. g_bConfidential is read afresh and later serves Add too.
bool CClientList::Fill(HWND owner, LPCTSTR query, CRecClients* rows, CADODatabase* source) {
  m_entries.clear();
  m_shownNames.clear();
  m_pList->DeleteAllItems();
  if (!ReadConfidential(g_bConfidential)) return false;
  CRecClients own(source != nullptr ? source : &Program().m_dbClients, false);
  CRecClients* clients = rows != nullptr ? rows : &own;
  if (rows != nullptr) {
    rows->MoveFirst();
  } else {
    bool opened = false;
    try {
      opened = own.Open(CADORecordset::openQuery, query, true);
    } catch (CADOException* error) {
      error->Delete();
    }
    if (!opened && source != nullptr) {
      CString text;
      text.Format(LoadLangString(1422), _T("ClSn.emp"));
      ShowAppMessage(owner, text, MB_OK | MB_ICONWARNING);
      return false;
    }
    if (!opened) {
      ReportOutdatedDataFile(owner, _T("csdb.qzr"));
      return false;
    }
  }
  for (; !clients->IsEOF(); clients->MoveNext()) {
    // With first name Ann and last name Smith the sort name is "Smith, Ann", even when the row
    // shows a masked name, kept in m_shownNames at the same index.
    m_entries.push_back({clients->ClientID, clients->LastName + _T(", ") + clients->FirstName, clients->ClinicID,
                         m_bArchiveColumn ? clients->ArchivePath : CString()});
    m_shownNames.push_back(FormatClientName(g_bConfidential, clients->FirstName, clients->LastName));
  }
  if (rows == nullptr) own.Close();
  InsertRows();
  // Sort acts as a click on the column, so the earlier sort state is forgotten first.
  m_sort.Reset();
  Sort(0);
  // A caller's candidates are offered without a choice made for the user.
  if (rows == nullptr) SelectClient(g_nCurrentClientID);
  return true;
}

// The caller's order stays because no Sort follows.
void CClientList::Replace(std::vector<ClientListEntry> entries) {
  m_entries = std::move(entries);
  m_shownNames.clear();
  for (const ClientListEntry& entry : m_entries) m_shownNames.push_back(entry.sortName);
  InsertRows();
  m_sort.Reset();
}

// The rows point at their entries, so the entries are complete first.
void CClientList::InsertRows() {
  m_pList->DeleteAllItems();
  for (size_t i = 0; i < m_entries.size(); ++i) {
    const ClientListEntry& entry = m_entries[i];
    const int row = m_pList->InsertItem(int(i), m_shownNames[i]);
    CString number;
    number.Format(_T("%d"), entry.clientId);
    m_pList->SetItemText(row, 1, number);
    m_pList->SetItemText(row, 2, entry.clinicId);
    if (m_bArchiveColumn) m_pList->SetItemText(row, 3, entry.archivePath);
    // Sorting hands this value to Compare, so it has to be set before Sort runs.
    m_pList->SetItemData(row, reinterpret_cast<DWORD_PTR>(&entry));
  }
}

void CClientList::Add(int clientId, const CString& firstName, const CString& lastName, const CString& clinicId) {
  const CString shown = FormatClientName(g_bConfidential, firstName, lastName);
  m_entries.push_back({clientId, shown, clinicId, CString()});
  m_shownNames.push_back(shown);
  // Rebuilds all rows, not just the new one, since push_back may have moved the entries the old
  // rows point at.
  InsertRows();
  m_sort.Reset();
  Sort(0);
  SelectClient(clientId);
}

bool CClientList::AddNewClient() {
  CClientDataDlg record(true, 0, nullptr);
  if (record.DoModal() != IDOK) return false;
  Add(record.m_nClientID, record.FirstName(), record.LastName(), record.ClinicId());
  return true;
}

void CClientList::OpenSearch(CWnd* dialog, int ownerKind, std::optional<CPoint> place) {
  if (m_pSearch != nullptr) {
    ::SetActiveWindow(m_pSearch->m_hWnd);
    return;
  }
  // Known before its window exists: a window that goes while it is made
  // deletes the box and forgets it here.
  m_pSearch = new CClientSearch(dialog, this, ownerKind);
  if (!m_pSearch->CreateModeless()) {
    // If the box already deleted itself while its window was made, m_pSearch is null and this
    // delete does nothing.
    delete m_pSearch;
    m_pSearch = nullptr;
    return;
  }
  if (place) m_pSearch->SetWindowPos(nullptr, place->x, place->y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  m_pSearch->ShowWindow(SW_SHOW);
}

bool CClientList::RefuseWhileSearching(HWND dialog) const {
  if (m_pSearch == nullptr) return false;
  ShowWarningMessageId(dialog, 2696);
  return true;
}

// Clears no earlier selection; Fill and Add call it on freshly built rows. An id not in the list
// selects nothing, and one listed twice selects both rows.
void CClientList::SelectClient(int clientId) {
  for (int row = 0; row < m_pList->GetItemCount(); ++row) {
    const auto& entry = *reinterpret_cast<const ClientListEntry*>(m_pList->GetItemData(row));
    if (entry.clientId != clientId) continue;
    m_pList->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    m_pList->EnsureVisible(row, FALSE);
  }
}

// No selected row and several selected rows both give 0.
int CClientList::SelectedClient() const {
  if (m_pList->GetSelectedCount() != 1) return 0;
  const int row = m_pList->GetNextItem(-1, LVNI_SELECTED);
  return reinterpret_cast<const ClientListEntry*>(m_pList->GetItemData(row))->clientId;
}

// The list control hands Compare one number besides the two items, so column and direction are
// packed into it.
void CClientList::Sort(int column) { m_pList->SortItems(&CClientList::Compare, m_sort.Click(column).Pack()); }

int CALLBACK CClientList::Compare(LPARAM first, LPARAM second, LPARAM sortData) {
  const auto& a = *reinterpret_cast<const ClientListEntry*>(first);
  const auto& b = *reinterpret_cast<const ClientListEntry*>(second);
  const SortOrder order = SortOrder::Unpack(sortData);
  int result = 0;
  switch (order.column) {
    case 0: result = CompareListTexts(a.sortName, b.sortName); break;
    // Ids compare as numbers: 3 against 12 gives -1 ascending and 1 descending, while as text "12"
    // would come before "3".
    case 1: result = CompareInts(a.clientId, b.clientId); break;
    case 2: result = CompareListTexts(a.clinicId, b.clinicId); break;
    case 3: result = CompareListTexts(a.archivePath, b.archivePath); break;
    default: break;
  }
  return order.ascending ? result : -result;
}
