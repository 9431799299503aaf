// The editor of a trend report inside one script session (type 2): the
// user chooses statistics of the current script, each one trend graph, and
// at least two of the steps that every chosen statistic has, the points of
// the graphs.
#pragma once

#include <cstdint>
#include <memory>

#include "mfc/CListCtrl.h"
#include "mfc/CString.h"
#include "reports/CTrendDefinitionEditor.h"
#include "reports/TrendDefinitionStore.h"

struct TScriptStatistic {
  int16_t channel = 0;
  int32_t kind = 0;  // 0: step statistic, 1: inter-step statistic
  int32_t fromPreviousCycle = 0;
  float threshold = 0;
  int16_t algorithm = 0;
  int16_t baseChannel = 0;
  int32_t item = 0;
};

class CTrendInsideSession : public CTrendDefinitionEditor {
 public:
  enum { IDD = 3023 };
  static constexpr int kStepListId = 1142;
  static constexpr int kStatisticListId = 1141;
  static constexpr int kDescriptionId = 4063;

  explicit CTrendInsideSession(CWnd* parent);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnItemChangedStatistics(NMHDR* notify, LRESULT* result);
  afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
  DECLARE_MESSAGE_MAP()

 private:
  void SetDialogTexts();
  void FillStatisticList();
  int16_t GetBaseStatisticChannel(int statisticId);
  void FillActivityStepList();
  void GetActivityStepText(int activity, int step, CString& activityText, CString& stepText);
  void LoadReport();
  bool SelectReportTrends(const CString& criterion);
  void SelectReportPoints(const CString& criterion);
  const TScriptStatistic& StatisticOf(int row) const;
  bool MatchesTrend(int row, const CRecTrends& trend) const;
  void WriteRows(QZRReports::TrendRowWriter& writer, int32_t reportId);

  std::unique_ptr<TScriptStatistic[]> m_pStatistics;
  CListCtrl m_steps;
  CListCtrl m_statistics;
};
