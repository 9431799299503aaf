// The program's modeless progress box: a description over a bar that runs
// from 0 to the range given, a stage line, a percentage and a counter line.
// The owner creates it with Create, moves the bar by sending PBM_SETPOS or
// PBM_STEPIT to the bar (kBarId), or sends WM_PROGRESS_UPDATE, and closes it
// with DestroyWindow.
#pragma once

#include "mfc/CDialog.h"
#include "mfc/CProgressCtrl.h"
#include "mfc/CString.h"

// Sent (never posted) on the box's own thread; lParam is the kind.
constexpr UINT WM_PROGRESS_UPDATE = WM_APP + 27;

class CProgressDialog : public CDialog {
 public:
  enum { IDD = 3033 };
  enum : int { kBarId = 4121, kDescriptionId = 8248, kStageId = 4025, kPercentId = 4293, kCounterId = 1022 };
  // Kinds of WM_PROGRESS_UPDATE: the archive's stage begins (files, a
  // folder), or its position moves (per file placed, per bytes written);
  // both positions are the low 16 bits of wParam.
  enum : LPARAM { kFilesStage = 1, kFolderStage = 2, kFilePosition = 3, kBytesPosition = 4 };

  CProgressDialog(int range, const CString& text, CWnd* pParent = nullptr);

  BOOL Create();
  void SetCounterText(CString text);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg LRESULT OnProgressUpdate(WPARAM wParam, LPARAM kind);
  DECLARE_MESSAGE_MAP()

 private:
  void ShowStage(int textNumber);
  void ShowPosition(WPARAM wParam);

  int range_;
  CProgressCtrl bar_;
  CString stage_;
  CString text_;
  CWnd* parent_;
};
