// The statistics of chosen spans ("areas") of a session, one row per area:
// mode 1 takes the spans between area-entry and area-exit markers of the
// same label, mode 2 cuts the session at its setting changes. Each area's
// recorded data are replayed through the channel set and every statistic
// chosen for the session (ODStatistics) is read at the area's end. A
// reviewed session also lists the rejected time per channel over the whole
// session. Generate Report writes the areas and their statistics.
#pragma once

#include <vector>

#include "datafiles/StatisticItems.h"
#include "mfc/CButton.h"
#include "mfc/CListCtrl.h"
#include "mfc/CString.h"
#include "dialogs/CReviewListDialog.h"

class CDBChannelSet;

class CSelectedAreaStatistics : public CReviewListDialog {
 public:
  enum { IDD = 3181 };
  enum Mode { kSelectedAreas = 1, kSettingChanges = 2 };
  static constexpr int kAreaListId = 4126;
  static constexpr int kTotalTimeId = 4041;
  static constexpr int kRejectionLabelId = 4042;
  static constexpr int kRejectionListId = 4248;
  static constexpr int kSelectAllId = 4470;
  static constexpr int kAverageId = 4297;
  static constexpr int kLineGraphsId = 4170;
  static constexpr int kGraphGroupId = 4489;
  static constexpr int kTimeGroupId = 4256;
  static constexpr int kKeepRatioId = 4261;
  static constexpr int kFitSessionId = 4254;
  static constexpr int kScreenTimeId = 4255;
  static constexpr int kReportId = 4296;
  static constexpr int kFixedColumns = 3;

  // A statistics column: the virtual channel and the array item it shows
  // (-1: any item of the channel).
  struct TColumnBinding {
    int32_t channel = 0;
    int32_t item = -1;
  };
  // A row of the rejection list and what its sort compares.
  struct TRejectionSortItem {
    CString channelLabel;
    CString channelDescription;
    float seconds = 0;
    float percentage = 0;
  };

  CSelectedAreaStatistics(CWnd* parent, CStatisticItemList* statisticItems, int mode, CDBChannelSet& channelSet);

  // Set by the opener before DoModal.
  bool m_bHasLineGraphs = false;
  bool m_bOpenDisplay = false;
  // Report options: set by the opener, read back after DoModal.
  int m_nGraphTimeFrame = 0;
  int m_nKeepRatio = 0;
  bool m_bLineGraphs = false;

  CListCtrl m_listAreas;
  CListCtrl m_listRejection;
  int AreaCount() const { return m_nAreaCount; }
  int StatisticColumns() const { return m_nStatisticColumns; }
  bool AverageRowShown() const { return m_bAverageRowShown; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnClose();
  // Repaints the area list at once, whichever list scrolls.
  afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
  afx_msg void OnSelectAll();
  afx_msg void OnCalculateAverage();
  afx_msg void OnLineGraphsClicked();
  afx_msg void OnGenerateReport();
  afx_msg void OnAreaItemChanged(NMHDR* notify, LRESULT* result);
  afx_msg void OnRejectionColumnClick(NMHDR* notify, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  bool Reviewed() const;
  void SetControlTexts();
  void AddAreaColumns();
  void PrepareRejectionList();
  // False (no message) when the session has no statistics to show.
  bool ReadStatisticColumns();
  void FillAreaList();
  void FillSelectedAreas();
  void FillSettingChangeAreas();
  void AddArea(const CString& label, double start, double end);
  // An entry marker without exit marker: listed without values.
  void AddOpenArea(const CString& label, double start);
  void ShowAreaStatistics(int row, double start, double end);
  void FillRejectionList();
  void SortRejectionList(int column);
  void RemoveAverageRow();
  void ShowReportOptions();
  void ReadReportOptions();
  void CutOffReportOptions();

  CButton m_checkLineGraphs;
  CButton m_checkKeepRatio;
  CStatisticItemList* m_pStatisticItems;
  int m_nMode;
  CDBChannelSet& m_channelSet;
  int m_nStatisticColumns = 0;
  int m_nAreaCount = 0;
  bool m_bAverageRowShown = false;
  std::vector<TColumnBinding> m_columnBindings;
  std::vector<TRejectionSortItem> m_rejectionSortItems;
  int m_nRejectionSortColumn = -1;
  bool m_bRejectionSortAscending = true;
};
