// The channel set and up to five screens of an open-display session (mode
// 0, from the launcher) or of a favourite (mode 1). Channel sets are offered
// by suite and category, the chosen set's screens by screen category. After
// IDOK the program-wide current channel set is the chosen one, the device
// configuration follows it, and the caller reads the screens and their
// needs; in mode 0 the choice is also in the client database's Settings
// row. After IDCANCEL the Back flag tells Back from Cancel.
#pragma once

#include <vector>

#include "mfc/CComboBox.h"
#include "dialogs/CReviewListDialog.h"
#include "review/CScreenPreviewList.h"
#include "review/SortOrder.h"
#include "review/ScreenChoiceColumns.h"

class CSelectScreens : public CReviewListDialog {
 public:
  enum { IDD = 2008 };
  static constexpr int kHeaderId = 8248;
  static constexpr int kSuiteLabelId = 4647;
  static constexpr int kSuiteId = 4648;
  static constexpr int kSetCategoryLabelId = 5025;
  static constexpr int kSetCategoryId = 5020;
  static constexpr int kSetListLabelId = 1105;
  static constexpr int kSetListId = 1108;
  static constexpr int kScreenCategoryLabelId = 8396;
  static constexpr int kScreenListLabelId = 1106;
  static constexpr int kPhysicalConfigurationId = 4195;
  static constexpr int kBackId = 3;
  static constexpr UINT_PTR kApplyTimer = 1;

  // The OpenGL check of a screen with a video instrument: false when no
  // context could be made.
  using OpenGLProbe = bool (*)(int& major, int& minor, bool& swapControl, HWND window);
  static OpenGLProbe s_probeOpenGL;
  // Warns of an OpenGL driver too old for video instruments, until the user
  // turns the hint off.
  static void CheckOpenGL(CWnd* owner);

  CSelectScreens(CWnd* parent, int mode);
  ~CSelectScreens() override;

  int m_nMode;
  CString m_strChannelSet;  // saved on entry, chosen after OK
  int m_nScreenCount = 0;
  TScreenNames m_strScreens;
  bool m_bBack = false;
  TScreenNeeds m_needs;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnBack();
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnSuiteChange();
  afx_msg void OnChannelSetCategoryChange();
  afx_msg void OnScreenCategoryChange();
  afx_msg void OnChannelSetColumnClick(NMHDR* notify, LRESULT* result);
  afx_msg void OnChannelSetItemChanged(NMHDR* notify, LRESULT* result);
  afx_msg void OnScreenColumnClick(NMHDR* notify, LRESULT* result);
  afx_msg void OnScreenItemChanged(NMHDR* notify, LRESULT* result);
  afx_msg void OnPictureList();
  afx_msg void OnScreenInformation();
  afx_msg void OnPhysicalConfiguration();
  // Repaints the list that scrolls: its thumbnails or rows are drawn anew at once.
  afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
  DECLARE_MESSAGE_MAP()

 private:
  struct TChannelSetListEntry {
    CString description;
    CString fileName;
    CString protocol;
    COleDateTime dateModified;
  };

  void SetTexts();
  bool LoadSavedChoice();
  void LoadPreselection();
  bool FillSuiteCombo();
  void FillChannelSetCategoryCombo();
  void FillChannelSetList();
  bool ApplyChannelSet();
  void ClearScreens();
  void SortChannelSets(int column);
  static int CALLBACK CompareChannelSetEntries(LPARAM first, LPARAM second, LPARAM sortData);
  bool StoreInSettingsRow();

  CComboBox m_suites;
  CComboBox m_setCategories;
  CComboBox m_screenCategories;
  CListCtrl m_sets;
  CListCtrl m_screenList;
  CScreenPreviewList m_screens;
  std::vector<TChannelSetListEntry> m_setEntries;
  CListSortState m_setSort;
  CString m_strSuite;        // the suite to preselect, then the one chosen
  CString m_strSetCategory;  // likewise the channel-set category
  int m_nCurrentRow = -1;
  bool m_bInitialised = false;
};
