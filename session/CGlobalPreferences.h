// The preferences dialog: three pages in a tab control (General,
// Notifications, Advanced). OK takes the pages' values into GlobalOptions
// and stores the [Settings] row and the keys of "Focusline.ini" that it
// owns; the opener saves "QZConfig.dat".
#pragma once

#include "mfc/CTabCtrl.h"
#include "session/COptionsPageAdvanced.h"
#include "session/COptionsPageGeneral.h"
#include "session/COptionsPageNotifications.h"

class CGlobalPreferences : public CDialog {
 public:
  enum { IDD = 608 };
  static constexpr int kTabId = 4589;
  // Switches to the page in wParam as a tab click would.
  static constexpr UINT kSelectPageMessage = WM_USER + 101;
  static constexpr int kMaxPages = 16;
  static constexpr UINT kHelpTopic = 217;

  // First page 0, 1 or 2 opens that page; any other value the page that
  // such openings showed last (Notifications the first time).
  CGlobalPreferences(int firstPage, CWnd* parent);

  // The page on show, and the one the next opening without an explicit
  // page starts at; both live for the whole run.
  static int s_nShownPage;
  static int s_nRememberedPage;

  COptionsPageGeneral m_pageGeneral;
  COptionsPageNotifications m_pageNotifications;
  COptionsPageAdvanced m_pageAdvanced;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  afx_msg void OnTabChanging(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnTabChanged(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg LRESULT OnSelectPage(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnHelpRequest(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  COptionsPage* CurrentPage() const;
  void ShowPage(int index);
  void FitPages();
  void TakePageValues();
  void StoreSettingsRow() const;

  CTabCtrl m_tab;
  COptionsPage* m_pages[kMaxPages] = {};
  int m_nPageCount = 0;
  bool m_bDefaultFirstPage = false;
};
