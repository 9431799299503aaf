// The client database dialog. It chooses a client: the active clients for
// the session about to start (mode 0) or the candidates a caller hands over
// under its own prompt (mode 4); the chosen client becomes the current
// client. And it brings clients in: archived clients restored (mode 1),
// the clients of an export folder imported with their sessions (mode 2),
// or the sessions of one exported client imported into the current client
// (mode 3). Modes 1 to 3 work for the client and session browser, which
// lends them its folder operations.
#pragma once

#include "mfc/CButton.h"
#include "dialogs/CReviewListDialog.h"
#include "session/ClientList.h"

class CADODatabase;
class CADORecordset;
class CRecClients;
class CRecSessions;
class IClientImportOwner;

class CSelectClient : public CReviewListDialog {
 public:
  enum { IDD = 2006 };
  enum ControlId {
    kPromptId = 8248, kSearchId = 4629, kListId = 1018, kActionId = 1023,
    kDeleteAfterImportId = 4159, kDependencesId = 4502,
  };
  enum Mode { kSelectForSession = 0, kRestoreArchived = 1, kImportClients = 2, kImportSessions = 3, kChooseFromList = 4 };

  CSelectClient(int mode, CWnd* parent);

  int m_nMode;
  CWnd* m_pOwner;
  // Mode 4: the caller's open recordset of candidates and the prompt above
  // them.
  CRecClients* m_pCandidates = nullptr;
  CString m_strPrompt;
  // Modes 2 and 3: the folder the chooser starts in, and afterwards the
  // folder the user chose.
  CString m_strFolder;
  // Mode 1: the list shows the clients of another archive folder.
  bool m_bOtherArchiveFolder = false;

  const std::vector<ClientListEntry>& Entries() const { return m_clients.Entries(); }

  // Opens a record class's table of an import or archive database; a
  // database failure is false, and the caller names the file it could not
  // read.
  static bool OpenSourceTable(CADORecordset& table, bool readOnly);

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnClientSearch();
  afx_msg void OnActionButton();
  afx_msg void OnColumnClick(NMHDR* header, LRESULT* result);
  afx_msg void OnListDoubleClick(NMHDR* header, LRESULT* result);
  afx_msg void OnListItemChanged(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  bool Importing() const { return m_nMode == kImportClients || m_nMode == kImportSessions; }
  bool FillClientList();
  bool ConfirmAction();
  void RunAction();
  void DeleteImportCopy();

  // Importing from an export folder.
  bool OpenImportSource();
  bool OpenSourceDatabase(CADODatabase& database, const CString& path, const TCHAR* shownName);
  void CheckSessionDependences();
  void DeleteSourceClients();
  void ImportSelectedClients();
  bool ImportClient(const CString& sourceId, CRecClients& mainClients, CRecSessions& mainSessions,
                    CADODatabase& source, CRecClients& sourceClients);
  bool TakeSourceId(const CString& sourceId, CRecClients& mainClients, CRecSessions& mainSessions, int& newId);
  void ImportClientSessions();
  bool ConfirmSessionsOfOtherClient(int row);
  void DeleteImportedSource(const CString& sourceId, CADODatabase& source, CRecClients* sourceClients);
  void RemoveClientFromSource(const CString& folder, const CString& sourceId);

  // Restoring archived clients.
  bool ChooseOtherArchiveFolder();
  bool RestoreArchivedClients();
  bool RestoreFromOtherFolder();
  bool RestoreArchivedClient(int row, CRecClients& mainClients, CRecSessions& mainSessions, bool& stop);
  bool RestoreOtherClient(int row, const CString& folder, CRecClients& mainClients, CRecSessions& mainSessions,
                          bool& stop);
  bool AddArchivedClientRow(const CString& id, CADODatabase& archive, CRecClients& mainClients, int& newId,
                            bool& stop);
  bool ReplaceActiveClient(const CString& id, CADODatabase& archive, CRecClients& mainClients,
                           CRecSessions& mainSessions, bool& stop);
  bool ReplaceActiveClientRows(const CString& id, CADODatabase& archive, CRecClients& mainClients,
                               CRecSessions& mainSessions);
  bool AddOtherClient(const CString& id, CADODatabase& archive, CRecClients& mainClients, CRecSessions& mainSessions,
                      bool numberInUse, bool& stop);
  bool OpenArchivedDatabase(CADODatabase& database, const CString& clientFolder, const CString& id,
                            const CString& unopened);
  int FirstSelectedRow() const;
  CString RowText(int row, int column) const;

  IClientImportOwner* m_pImportOwner = nullptr;
  CListCtrl m_list;
  CButton m_btnDeleteAfterImport;
  CButton m_btnInstallDependences;
  CClientList m_clients;
};
