// Up to five screens of the current channel set, or one: the screens of a
// new open-display session (mode 0, Back), the screen of a script step
// (mode 0, one screen), the review screens of a stored session (modes 1 and
// 4, where a recorded stimulus screen must be kept; mode 1 and 2 save the
// choice into the session at once), the review and report screens (mode 2),
// and those of a favourite (the favourite flag). The caller sets the names
// before DoModal and reads them, and in modes 0 and 2 the needs, after
// IDOK.
#pragma once

#include "dialogs/CReviewListDialog.h"
#include "review/CScreenPreviewList.h"
#include "review/ScreenChoiceColumns.h"

class CSelectReviewScreens : public CReviewListDialog {
 public:
  enum { IDD = 2013 };
  static constexpr int kHeaderId = 1152;
  static constexpr int kCategoryLabelId = 8396;
  static constexpr int kBackId = 3;

  CSelectReviewScreens(CWnd* parent, bool multiScreen, int mode, bool openDisplay);
  ~CSelectReviewScreens() override;

  bool m_bMultiScreen;
  int m_nMode;
  bool m_bOpenDisplay;
  int m_nScreenCount = 0;
  TScreenNames m_strScreens;
  bool m_bFavourite = false;
  CString m_strSessionStimulusScreen;
  bool m_bChanged = false;
  bool m_bBack = false;
  TScreenNeeds m_needs;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnBack();
  afx_msg void OnScreenColumnClick(NMHDR* notify, LRESULT* result);
  afx_msg void OnScreenItemChanged(NMHDR* notify, LRESULT* result);
  afx_msg void OnCategoryChange();
  afx_msg void OnPictureList();
  afx_msg void OnScreenInformation();
  // Repaints the screen list, the only one that scrolls, with its thumbnails.
  afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
  DECLARE_MESSAGE_MAP()

 private:
  void SetTexts();
  // The first kind of OK: the screens are checked and taken; false keeps
  // the dialog open.
  bool TakeCheckedScreens();
  // The second kind: the needs are gathered and, in mode 0, the choice is
  // stored in the working copy and the Settings row.
  bool TakeScreensWithNeeds();
  bool StoreInWorkingCopy(int selected);
  void SaveIntoSession();
  void WarnStimulus(int textNumber);

  CComboBox m_combo;
  CListCtrl m_list;
  CScreenPreviewList m_screens;
};
