// The progress box shown while a recording is replayed through the
// processing ("Procesando los datos de la sesión..."): created at once,
// moved by Show, closed when the object goes.
#pragma once

#include "datafiles/CProgressDialog.h"
#include "datafiles/LanguageTexts.h"
#include "win32/Ctl.h"

class ReplayProgress {
 public:
  static constexpr int kTextProcessing = 785;

  explicit ReplayProgress(int range, CWnd* parent = nullptr)
      : m_dialog(range, LoadLangString(kTextProcessing), parent) {
    m_dialog.Create();
  }
  ~ReplayProgress() {
    if (m_dialog.m_hWnd) m_dialog.DestroyWindow();
  }
  ReplayProgress(const ReplayProgress&) = delete;
  ReplayProgress& operator=(const ReplayProgress&) = delete;

  void Show(int done) {
    if (m_dialog.m_hWnd) m_dialog.SendDlgItemMessage(CProgressDialog::kBarId, PBM_SETPOS, WPARAM(done), 0);
  }

 private:
  CProgressDialog m_dialog;
};
