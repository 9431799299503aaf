// The hint dialog with a "do not show this again" box, by kind: hidden file
// names (1), the reminder about applying channel-setting changes (3),
// switching to the screen designer in review (4, Yes/No), a question the
// caller words in g_strMessage with an option box (5, Yes/No), the upgrade
// question before older files are modified (6, Yes/No), no blood pressure
// unit (7, Yes/No), an old OpenGL version (8, with the version the caller
// sets) and no Internet connection (9). Any other kind says "unknown". The
// dialog stores nothing: the caller reads the box and the button.
#pragma once

#include "mfc/CDialog.h"

class CShowFileNamesPopup : public CDialog {
 public:
  enum { IDD = 3169 };
  static constexpr int kMessageId = 8248;
  static constexpr int kDontShowAgainId = 4484;
  static constexpr int kCloseId = 4033;
  static constexpr int kindFileNamesHidden = 1;
  static constexpr int kindChannelSettingChanges = 3;
  static constexpr int kindSwitchToDesignerInReview = 4;
  static constexpr int kindCallersQuestion = 5;
  static constexpr int kindModifyOlderFiles = 6;
  static constexpr int kindBloodPressureUnitMissing = 7;
  static constexpr int kindOldOpenGL = 8;
  static constexpr int kindNoInternet = 9;

  CShowFileNamesPopup(CWnd* pParent, int nKind);

  // Whether the box was ticked when the dialog closed by a button; readable
  // after DoModal.
  BOOL m_bDontShowAgain = FALSE;
  // Kind 5: 0 and 1 word the box (1 adds that compressed sessions take no
  // dependencies); any other value hides it.
  int m_nOption = 0;
  // The OpenGL version that kind 8 names.
  int m_nOpenGLMajor = 0;
  int m_nOpenGLMinor = 0;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnClose();
  DECLARE_MESSAGE_MAP()

 private:
  void KeepBoxState();
  CString BoxText() const;

  int m_nKind;
};
