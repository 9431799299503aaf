// The choice of the virtual channels (and items of array channels) that an
// open-display session shows as statistics: one of the two sets of
// ODStatistics rows (recording and replay, or review) of a settings file is
// rewritten from the marked list rows.
#pragma once

#include <vector>

#include "mfc/CButton.h"
#include "mfc/CListCtrl.h"
#include "dialogs/CReviewListDialog.h"

class CSetODStatistics : public CReviewListDialog {
 public:
  enum { IDD = 3058 };
  static constexpr int kListId = 4171;
  static constexpr int kPromptId = 4173;
  static constexpr int kOptionsGroupId = 4324;
  static constexpr int kShowAllId = 4322;
  static constexpr int kMarkedOnlyId = 4323;
  static constexpr int kArrayItemsId = 4588;
  // Mode 3 writes at most this many statistics.
  static constexpr int kMaxTrendStatistics = 132;

  // Modes: 0 live session, 1 replayed or reviewed session (and the review
  // set), 2 export of the sessions selected in the database dialog, 3 trend
  // report, 4 favourite.
  CSetODStatistics(CWnd* parent, int mode, BOOL review);

  int m_nMode;
  BOOL m_bReview;
  int m_bIncludeArrayItems = 0;
  int m_nListOption = 0;  // 0 show all, 1 marked only
  bool m_bStatisticsWritten = false;
  bool m_bMarkFromRecordingSet = false;
  // Mode 2: the database dialog's selected sessions, in its list's order;
  // the current session when it names none.
  std::vector<int> m_selectedSessions;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnShowAll();
  afx_msg void OnMarkedOnly();
  afx_msg void OnIncludeArrayItems();
  // Repaints the list at once while it scrolls.
  afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
  DECLARE_MESSAGE_MAP()

 private:
  void InitControls();
  bool FillChannelList();
  CString SettingsFileName() const;
  // The rows of the set written on OK, one per selected list row.
  struct TChosenStatistic {
    int channel;
    CString description;
    int algorithm;
    int item;
  };
  std::vector<TChosenStatistic> ChosenStatistics();
  bool WriteSet(const CString& path, const CString& unopenedName, const CString& reportedName,
                const std::vector<TChosenStatistic>& chosen);
  bool WriteSessions(const std::vector<TChosenStatistic>& chosen);
  void StoreListOptions();

  CListCtrl m_list;
  CButton m_checkArrayItems;
};
