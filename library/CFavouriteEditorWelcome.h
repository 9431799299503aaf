// The first step of adding a favourite: the kind of session it starts, an
// open-display session or a script session.
#pragma once

#include "mfc/CDialog.h"

class CFavouriteEditorWelcome : public CDialog {
 public:
  enum { IDD = 3154 };
  enum : int { kNote = 8248, kKindGroup = 4138, kOpenDisplayRadio = 4399, kScriptRadio = 4342 };
  enum Choice : int { kOpenDisplay = 0, kScript = 1 };

  explicit CFavouriteEditorWelcome(CWnd* parent);

  int m_nChoice = kOpenDisplay;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg LRESULT OnHelpRequest(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};
