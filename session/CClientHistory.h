// The medical history block of a client record: six free texts and the date
// of onset. The client record dialog passes the texts in and takes them back
// after OK; nothing here touches the database.
#pragma once

#include <array>

#include "mfc/CDialog.h"

class CClientHistory : public CDialog {
 public:
  enum { IDD = 2005 };
  // The texts in the order of kHistoryFields.
  enum Field { kMedicalHistory, kSurgicalHistory, kMedications, kAllergies, kDateOfOnset, kCourseSinceOnset, kNotes };
  static constexpr int kFieldCount = 7;
  // Edit box, label, label text of each field.
  struct FieldControl {
    int edit;
    int label;
    int text;
  };
  static constexpr std::array<FieldControl, kFieldCount> kHistoryFields = {{
      {1090, 1088, 147}, {1091, 1089, 148}, {1093, 1092, 149}, {1099, 1098, 150},
      {1101, 1100, 151}, {1095, 1094, 152}, {1097, 1096, 377}}};

  explicit CClientHistory(CWnd* parent);

  std::array<CString, kFieldCount> m_strTexts;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};
