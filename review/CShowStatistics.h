// The statistics a session computed, one row per statistic result, grouped
// by activity and step of a script or as a flat list for an open-display
// session; in review with the time each channel was rejected as artifact.
// At the end of a live script activity the user repeats it (IDOK) or goes
// on (IDCANCEL).
#pragma once

#include <vector>

#include "datafiles/StatisticItems.h"
#include "mfc/CListCtrl.h"
#include "review/CStatisticsGridDialog.h"

class CChannelSet;

class CShowStatistics : public CStatisticsGridDialog {
 public:
  enum { IDD = 3095 };
  static constexpr int kListId = 4126;
  static constexpr int kRejectionListId = 4248;
  static constexpr int kTotalTimeId = 4041;
  static constexpr int kRejectionLabelId = 4042;
  static constexpr int kCloseId = 4033;
  static constexpr int kContinueId = 4247;
  static constexpr int kRepeatId = 4035;
  static constexpr int kEditSettingsId = 4136;
  static constexpr int kReportId = 4052;

  // One main-list row: what its cells show and what its column sort reads.
  struct TStatisticRow {
    int16_t activity = 0;
    CString activityDescription;
    int16_t step = 0;
    CString stepDescription;
    CString statisticDescription;
    float value = 0;  // raw, also when it is the no-data value
  };
  struct TRejectionRow {
    int16_t activity = 0;
    CString activityDescription;
    float activityDuration = 0;
    CString channelLabel;
    CString channelDescription;
    float rejected = 0;
    float percentage = 0;
  };

  // activityLists: one list per activity index (script sessions); the
  // array holds kRunStatisticSlotCount slots. activity: the activity just
  // ended (live), -1 in review.
  CShowStatistics(CWnd* parent, CStatisticItemList* statisticList, CStatisticItemList** activityLists, bool isScript,
                  bool isReview, int16_t activity, CChannelSet* channelSet);

  const std::vector<TStatisticRow>& StatisticRows() const { return m_statisticRows; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnCancel() override;
  afx_msg void OnCloseButton();
  afx_msg void OnRepeat();
  afx_msg void OnContinue();
  afx_msg void OnEditSettings();
  afx_msg void OnGenerateReport();
  afx_msg void OnClose();
  afx_msg void OnStatisticsColumnClick(NMHDR* notify, LRESULT* result);
  afx_msg void OnRejectionColumnClick(NMHDR* notify, LRESULT* result);
  // The grid's own handlers, told which of the two lists the user works.
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
  afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
  DECLARE_MESSAGE_MAP()

 private:
  bool Live() const { return !m_bReview; }
  void ArrangeControls();
  // False when the initialisation must end the dialog; result is its answer.
  bool FindActivityRange(INT_PTR& result);
  // Whether the working script copy gives the activity and step
  // descriptions; false after its message.
  bool WorkingScriptReadable();
  bool FillStatisticsList();
  void FillRejectionList();
  void AddRejectionRows(const std::vector<int>& types);
  void AddRejectionRow(const CString& activity, const CString& description, const CString& duration, int type,
                       double rejected, double base);
  CString GetChannelDescription(int channel);
  void SortStatisticsList(int column);
  void SortRejectionList(int column);
  void EndWith(INT_PTR result);
  static LRESULT CALLBACK RejectionListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  CStatisticItemList* m_pStatisticList;
  CStatisticItemList** m_pActivityLists;
  bool m_bScript;
  bool m_bReview;
  int16_t m_nActivity;
  CChannelSet* m_pChannelSet;
  int16_t m_nFirstActivity = -1;
  int16_t m_nLastActivity = -1;
  int16_t m_nActivityCount = 0;
  CStatisticItemList* m_pCurrentList = nullptr;
  CListCtrl m_rejectionList;
  WNDPROC m_oldRejectionProc = nullptr;
  COLORREF m_listTextColour = 0;
  std::vector<TStatisticRow> m_statisticRows;
  std::vector<TRejectionRow> m_rejectionRows;
  int m_nStatisticsSortColumn = -1;
  bool m_bStatisticsAscending = true;
  int m_nRejectionSortColumn = -1;
  bool m_bRejectionAscending = true;
  // The list that last took a press or a scroll: the wheel scrolls it.
  HWND m_hActiveList = nullptr;
};
