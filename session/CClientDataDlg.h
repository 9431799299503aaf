// A client's personal record: names, clinic id, sex, birth date, contact,
// referral, diagnosis and insurance, and (through CClientHistory) the
// medical history. A new client gets a row in the client database, a folder
// and its own "ClSn.dat" holding the same row; an existing client's row is
// rewritten in both places, the sessions of its "ClSn.dat" kept.
#pragma once

#include <array>

#include "session/CClientHistory.h"
#include "mfc/CDialog.h"
#include "mfc/COleDateTime.h"

class CRecClients;

class CClientDataDlg : public CDialog {
 public:
  enum { IDD = 2004 };
  enum : int { kHistoryButton = 1087, kMaleRadio = 1039, kFemaleRadio = 1041, kBirthDateEdit = 1043,
               kBirthDateLabel = 1042, kSexLabel = 1037, kPersonalGroup = 1030, kInsuranceGroup = 1057 };
  // The text fields of the record, each with its edit box, label, label text
  // (with ":" appended when colon is set), limit and Clients column.
  struct TextField {
    int edit;
    int label;
    int text;
    bool colon;
    int limit;
    CString CRecClients::*column;
  };
  static const std::array<TextField, 24>& TextFields();
  static constexpr int kClinicIdField = 0, kFirstNameField = 1, kLastNameField = 2;

  CClientDataDlg(bool newClient, int clientId, CWnd* parent);

  const CString& FirstName() const { return m_strFields[kFirstNameField]; }
  const CString& LastName() const { return m_strFields[kLastNameField]; }
  const CString& ClinicId() const { return m_strFields[kClinicIdField]; }

  bool m_bNewClient;
  int m_nClientID;
  int m_nSex = 0;  // 0 male, 1 female
  std::array<CString, 24> m_strFields;
  CString m_strBirthDate;
  std::array<CString, CClientHistory::kFieldCount> m_strHistory;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnHistory();
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void ApplyLanguageTexts();
  void LoadClientRow();
  void WriteRow(CRecClients& row, const COleDateTime& birthDate, const COleDateTime& onset) const;
  // The client's "ClSn.dat" gets the row as written; false (dialog stays
  // open) after a message when it cannot be opened or read.
  bool MirrorIntoClientDatabase(CRecClients& written);
};
