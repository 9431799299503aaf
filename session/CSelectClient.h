// The client database dialog in its choosing forms: the active clients for
// the session about to start (mode 0) or the candidates a caller hands over
// under its own prompt (mode 4). The chosen client becomes the current
// client. The import and restore forms (modes 1 to 3) belong to the
// bringing in of clients and sessions.
#pragma once

#include "review/CReviewListDialog.h"
#include "session/ClientList.h"

class CRecClients;

class CSelectClient : public CReviewListDialog {
 public:
  enum { IDD = 2006 };
  enum ControlId { kPromptId = 8248, kSearchId = 4629, kListId = 1018, kActionId = 1023 };
  enum Mode { kSelectForSession = 0, kChooseFromList = 4 };

  CSelectClient(int mode, CWnd* parent);

  int m_nMode;
  CWnd* m_pOwner;
  // Mode 4: the caller's open recordset of candidates and the prompt above
  // them.
  CRecClients* m_pCandidates = nullptr;
  CString m_strPrompt;

  const std::vector<ClientListEntry>& Entries() const { return m_clients.Entries(); }

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnClientSearch();
  afx_msg void OnActionButton();
  afx_msg void OnColumnClick(NMHDR* header, LRESULT* result);
  afx_msg void OnListDoubleClick(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  CListCtrl m_list;
  CClientList m_clients;
};
