// The editor of a trend report across sessions (type 1): each trend is one
// statistic of the current script taken at one activity and step, with a
// caption of its own. The user picks an activity, a step and one of its
// statistics (a step statistic "V n" or an inter-step statistic "S n" that
// starts at the step), edits the proposed caption and adds the trend.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "mfc/CButton.h"
#include "mfc/CEdit.h"
#include "mfc/CListCtrl.h"
#include "mfc/CString.h"
#include "reports/CTrendDefinitionEditor.h"
#include "reports/TrendDefinitionStore.h"

struct TTrendEntry {
  CString caption;
  int16_t number = 0;  // virtual channel (step statistic) or StatisticNumber
  int16_t activity = 0;
  int16_t step = 0;
  int32_t kind = 0;  // 0: step statistic, 1: inter-step statistic
  int16_t algorithm = 0;
  int16_t item = 0;
};

class CTrendAcrossSessions : public CTrendDefinitionEditor {
 public:
  enum { IDD = 3022 };
  static constexpr int kTrendListId = 4058;
  static constexpr int kActivityListId = 1139;
  static constexpr int kStepListId = 1140;
  static constexpr int kStatisticListId = 1141;
  static constexpr int kCaptionId = 8333;
  static constexpr int kAddId = 8360;
  static constexpr int kDeleteId = 4004;
  static constexpr int kDescriptionId = 4063;

  explicit CTrendAcrossSessions(CWnd* parent);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnAdd();
  afx_msg void OnDelete();
  afx_msg void OnItemChangedActivities(NMHDR* notify, LRESULT* result);
  afx_msg void OnItemChangedSteps(NMHDR* notify, LRESULT* result);
  afx_msg void OnItemChangedStatistics(NMHDR* notify, LRESULT* result);
  afx_msg void OnItemChangedTrends(NMHDR* notify, LRESULT* result);
  afx_msg void OnColumnClickTrends(NMHDR* notify, LRESULT* result);
  afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
  DECLARE_MESSAGE_MAP()

 private:
  struct Selection {
    int32_t step = 0;
    int32_t activity = 0;
    int32_t channel = 0;
    int32_t statisticNumber = 0;
    int32_t algorithm = 0;
    int32_t item = 0;
    int32_t kind = 0;
    CString text;
  };

  void SetDialogTexts();
  bool FillActivityList();
  void FillStepList();
  void FillStatisticList();
  bool LoadReport();
  void SortTrendList();
  static int CALLBACK CompareTrendCaptions(LPARAM first, LPARAM second, LPARAM direction);
  void EnableCaption(bool enable, const CString& text = CString());
  TTrendEntry& EntryOf(int row) const;
  bool Matches(int statisticRow, const TTrendEntry& entry) const;
  static void SelectWhere(CListCtrl& list, const std::function<bool(int row)>& match);
  void WriteTrends(QZRReports::TrendRowWriter& writer, int32_t reportId);
  static bool IsNewlySelected(const NMLISTVIEW& change) { return (change.uNewState & LVIS_SELECTED) != 0; }
  static bool IsCleared(const NMLISTVIEW& change) { return change.uNewState == 0 && change.uOldState != 0; }

  std::vector<std::unique_ptr<TTrendEntry>> m_entries;
  CListCtrl m_trends;
  CListCtrl m_steps;
  CListCtrl m_statistics;
  CEdit m_captionEdit;
  CButton m_delete;
  CButton m_add;
  CListCtrl m_activities;
  CString m_strCaption;
  bool m_bSortAscending = false;
  Selection m_selected;
};
