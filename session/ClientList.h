// The client list of the dialogs that choose a client (the start dialog,
// the quick start, the client database dialog): one row per client with its
// name (masked when the database keeps names confidential), number and
// clinic id, sortable by any column, the name always by the real one. The
// list also owns the find box opened over it and adds the clients made
// with the client record dialog while its dialog is open.
#pragma once

#include <optional>
#include <vector>

#include "session/CClientSearch.h"
#include "mfc/CListCtrl.h"
#include "review/SortOrder.h"

class CADODatabase;
class CRecClients;

struct ClientListEntry {
  int clientId = 0;
  CString sortName;  // last name, a comma and a blank, first name; never masked
  CString clinicId;
  CString archivePath;  // the restore form's archive folder of the client
};

class CClientList : public IClientSearchOwner {
 public:
  CClientList() = default;
  ~CClientList() override;
  CClientList(const CClientList&) = delete;
  CClientList& operator=(const CClientList&) = delete;

  // Columns 107, 108 and 109 with the widths given, column 2305 of the
  // archive folders when its width is given, and the list's extended
  // styles.
  void Setup(CListCtrl& list, int nameWidth, int numberWidth, int clinicWidth, int archiveWidth = 0);
  // Lists the clients of the query on the client database, or on another
  // client database given as source, sorted by name, the current client
  // selected; or the rows of a caller's open recordset, none selected.
  // False after the database was reported outdated.
  bool Fill(HWND owner, LPCTSTR query, CRecClients* rows = nullptr, CADODatabase* source = nullptr);
  // Lists the entries as given, in their order, each shown under its sort
  // name.
  void Replace(std::vector<ClientListEntry> entries);
  // A client added while the dialog is open: its row sorts by the name it
  // shows.
  void Add(int clientId, const CString& firstName, const CString& lastName, const CString& clinicId);
  void Sort(int column);
  // The new-client form of the client record dialog; the client it made
  // becomes a selected row (the current client stays as it was). False
  // when it was cancelled.
  bool AddNewClient();

  // The find box over the list, opened for the dialog that owns the list
  // (its kind as the box knows it), or brought forward when it is open. A
  // new box goes to `place` (screen coordinates) when one is given, else it
  // stays where it places itself.
  void OpenSearch(CWnd* dialog, int ownerKind, std::optional<CPoint> place = std::nullopt);
  // While the box is open the dialog's choices wait: text 2696, true.
  bool RefuseWhileSearching(HWND dialog) const;
  bool SearchOpen() const { return m_pSearch != nullptr; }
  CListCtrl& ClientList() override { return *m_pList; }
  void ClientSearchClosed() override { m_pSearch = nullptr; }
  // The client of the one selected row, or 0.
  int SelectedClient() const;
  const std::vector<ClientListEntry>& Entries() const { return m_entries; }

 private:
  void InsertRows();
  void SelectClient(int clientId);
  static int CALLBACK Compare(LPARAM first, LPARAM second, LPARAM sortData);

  CListCtrl* m_pList = nullptr;
  bool m_bArchiveColumn = false;
  std::vector<ClientListEntry> m_entries;
  std::vector<CString> m_shownNames;
  CListSortState m_sort;
  // The open find box; it deletes itself when its window goes.
  CClientSearch* m_pSearch = nullptr;
};
