// The client list of the dialogs that choose a client (the start dialog,
// the quick start, the client database dialog): one row per client with its
// name (masked when the database keeps names confidential), number and
// clinic id, sortable by any column, the name always by the real one.
#pragma once

#include <vector>

#include "mfc/CListCtrl.h"
#include "review/SortOrder.h"

class CRecClients;

struct ClientListEntry {
  int clientId = 0;
  CString sortName;  // last name, a comma and a blank, first name; never masked
  CString clinicId;
};

class CClientList {
 public:
  // Columns 107, 108 and 109 with the widths given, and the list's
  // extended styles.
  void Setup(CListCtrl& list, int nameWidth, int numberWidth, int clinicWidth);
  // Lists the clients of the query on the client database, sorted by name,
  // the current client selected; or the rows of a caller's open recordset,
  // none selected. False after the client database was reported outdated.
  bool Fill(HWND owner, LPCTSTR query, CRecClients* rows = nullptr);
  // A client added while the dialog is open: its row sorts by the name it
  // shows.
  void Add(int clientId, const CString& firstName, const CString& lastName, const CString& clinicId);
  void Sort(int column);
  // The client of the one selected row, or 0.
  int SelectedClient() const;
  const std::vector<ClientListEntry>& Entries() const { return m_entries; }

 private:
  void InsertRows();
  void SelectClient(int clientId);
  static int CALLBACK Compare(LPARAM first, LPARAM second, LPARAM sortData);

  CListCtrl* m_pList = nullptr;
  std::vector<ClientListEntry> m_entries;
  std::vector<CString> m_shownNames;
  CListSortState m_sort;
};
