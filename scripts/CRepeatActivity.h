// The question at the end of an activity that asks whether to repeat it:
// "Repetir actividad" ends with IDOK, "Continuar" (the default, also
// Escape) with IDCANCEL; a third button opens the virtual channel settings
// editor first.
#pragma once

#include "mfc/CDialog.h"

class IScriptWindow;

class CRepeatActivity : public CDialog {
 public:
  enum { IDD = 3055 };
  static constexpr int kEditSettingsId = 4136;

  // The window, the caller's, runs the settings editor on the session's
  // channel set.
  CRepeatActivity(CWnd* parent, IScriptWindow* window);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnEditSettings();
  DECLARE_MESSAGE_MAP()

 private:
  IScriptWindow* window_;
};
