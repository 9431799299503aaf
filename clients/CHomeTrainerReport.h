// The home trainer's clients, each with the favourites prescribed to it and
// the sessions it trained at home, as the trainer's folder on a removable
// drive holds them; the analysed sessions are imported into the client
// database from here and a client report is made of the lists.
#pragma once

#include <vector>

#include "dialogs/CReviewListDialog.h"
#include "mfc/CListCtrl.h"
#include "mfc/COleDateTime.h"
#include "review/SortOrder.h"
#include "db/CADODatabase.h"

class CMainDatabaseDlg;
class CXmlDocument;

class CHomeTrainerReport : public CReviewListDialog {
 public:
  enum { IDD = 3178 };
  enum ControlId {
    kNoteId = 8248, kClientsLabelId = 4534, kClientListId = 1018, kPrescriptionsLabelId = 4533,
    kPrescriptionListId = 1023, kSessionsLabelId = 4532, kSessionListId = 1022, kImportId = 4535, kReportId = 4052,
  };

  explicit CHomeTrainerReport(CMainDatabaseDlg* owner);

  // The trainer's folder "...\QZHomeTrainer", set before DoModal.
  CString m_strTrainerFolder;

  struct PrescriptionItem {
    CString description;
    CString fileName;
    CString sessionsLeft;
    COleDateTime modified;
  };
  struct SessionItem {
    int sessionId = 0;
    bool openDisplay = false;
    COleDateTime dateTime;
    CString favouriteFile;
    CString description;
    float duration = 0;
  };

  // The client report's document (root QZR_REPORT) of the lists as they
  // stand, in their order: what the HTML and PDF reports are rendered from.
  void BuildReportDocument(CXmlDocument& document) const;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnClientClick(NMHDR* header, LRESULT* result);
  afx_msg void OnGenerateReport();
  afx_msg void OnImportSessions();
  afx_msg void OnSessionColumnClick(NMHDR* header, LRESULT* result);
  afx_msg void OnPrescriptionColumnClick(NMHDR* header, LRESULT* result);
  afx_msg void OnClose();
  afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
  DECLARE_MESSAGE_MAP()

 private:
  void SetTexts();
  bool LoadClients();
  bool LoadSessions();
  bool LoadPrescriptions();
  void ConfirmClose();
  void WarnCannotOpen(const CString& what);
  // The client folders: names whose leading number is not 0.
  std::vector<CString> ClientFolders() const;
  void SortSessions(int column);
  void SortPrescriptions(int column);
  static int CALLBACK CompareSessions(LPARAM first, LPARAM second, LPARAM order);
  static int CALLBACK ComparePrescriptions(LPARAM first, LPARAM second, LPARAM order);
  void WriteWordReport();

  CMainDatabaseDlg* m_pOwner;
  CListCtrl m_clientList;
  CListCtrl m_sessionList;
  CListCtrl m_prescriptionList;
  CADODatabase m_trainerDatabase;
  int m_nTrainerClientId = 0;
  bool m_bImported = false;
  std::vector<SessionItem> m_sessionItems;
  std::vector<PrescriptionItem> m_prescriptionItems;
  CListSortState m_sessionSort;
  CListSortState m_prescriptionSort;
};
