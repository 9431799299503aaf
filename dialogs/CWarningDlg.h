// The wait box: a message beside a turning hourglass, shown modally while a
// worker thread (or the owner) does something long. It has no buttons, and
// neither Enter, Escape nor the user's close request ends it: only Finish,
// the worker's "done", does. That matters because the caller joins the
// worker once the box has gone, and a worker may itself be waiting for the
// user-interface thread to answer a box it routed there.
#pragma once

#include <atomic>

#include "mfc/CDialog.h"
#include "mfc/CStatic.h"

class CWarningDlg : public CDialog {
 public:
  enum { IDD = 7033 };
  enum : int { kMessageId = 8104, kIconId = 0xFFFF };
  static constexpr int kFirstFrameIcon = 3077;
  static constexpr int kFrames = 8;
  static constexpr UINT kFrameMilliseconds = 250;

  // Shows language text textNumber.
  CWarningDlg(int textNumber, CWnd* parent);
  // Shows the text unchanged, even when empty; the caller keeps it alive
  // while the box runs.
  CWarningDlg(const TCHAR* text, CWnd* parent);

  // The completion, from any thread: posts IDOK to the box, or, when its
  // window does not exist yet, leaves word that it ends as soon as it does.
  void Finish();

  int FrameIndex() const { return m_nFrame; }
  UINT_PTR TimerId() const { return m_nTimer; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override {}
  afx_msg void OnClose() {}
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  int m_nTextNumber = 0;
  UINT_PTR m_nTimer = 0;
  const TCHAR* m_pszText = nullptr;
  BOOL m_bUseText = FALSE;
  CStatic m_icon;
  int m_nFrame = 0;
  HICON m_frames[kFrames] = {};
  std::atomic<bool> m_bDone{false};
  std::atomic<HWND> m_window{nullptr};
};
