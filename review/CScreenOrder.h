// Which screen stands behind each of a session's five screen buttons: the
// user empties the order list and places the screens again one by one.
// The creator gives the five names (the used ones first) and reads them
// back after IDOK; unless told not to, the dialog stores the order where the
// mode keeps its screens: mode 0 the open-display columns of the client
// database's Settings row, mode 1 those of the session's settings file,
// mode 2 the review columns of both, any other mode those of the session.
#pragma once

#include "dialogs/CReviewListDialog.h"
#include "review/ScreenChoiceColumns.h"

class CScreenOrder : public CReviewListDialog {
 public:
  enum { IDD = 2014 };
  static constexpr int kScreensId = 1107;
  static constexpr int kOrderId = 1155;
  static constexpr int kCleanId = 1154;
  static constexpr int kAddId = 8360;
  static constexpr int kHintId = 1132;

  CScreenOrder(int mode, CWnd* parent);

  int m_nMode;
  int m_nScreenCount = 0;
  TScreenNames m_strScreens;
  bool m_bDoNotStore = false;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnAddScreen();
  afx_msg void OnClean();
  afx_msg void OnScreensDoubleClick(NMHDR* notify, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  void SetTexts();
  void AppendToOrder(const CString& description, const CString& fileName);
  // The Settings row of the client database; false when it cannot be opened.
  bool StoreInSettingsRow();
  // The session's settings file, rewritten only when it holds the same
  // screens; false (dialog stays open) when it cannot be read.
  bool StoreInSessionSettings();

  CListCtrl m_screens;
  CListCtrl m_order;
  int m_nOrderCount = 0;
  TScreenNames m_strDescriptions;  // of the names as given
};
