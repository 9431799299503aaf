// How a recorder card is prepared: its master session file updated (a quick
// rebuild of the existing one) or created anew on an emptied card.
#pragma once

#include "mfc/CDialog.h"

class CCompactFlashRebuild : public CDialog {
 public:
  enum { IDD = 3062 };
  enum : int { kUpdateId = 4189, kCreateId = 4190, kGroupId = 4191 };
  enum : int { kUpdateMode = 0, kCreateMode = 1 };

  explicit CCompactFlashRebuild(CWnd* parent);

  int m_nRebuildMode = kUpdateMode;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};
