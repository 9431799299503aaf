// The trend report window: one trend report over the client's chosen
// sessions. For every trend it collects one value per point (a session, or
// a step of one session) from the sessions' "Statistics.dat", and shows the
// curves, a list of the trends with their statistics, the trend names with
// a line sample of the selected one, and the notes of the printed report.
#pragma once

#include <cstdint>
#include <vector>

#include "charts/CChart2D.h"
#include "charts/ChartListener.h"
#include "datafiles/StatisticItems.h"
#include "db/CADODatabase.h"
#include "dialogs/CReviewListDialog.h"
#include "mfc/CEdit.h"
#include "mfc/CListBox.h"
#include "mfc/CListCtrl.h"
#include "mfc/CString.h"
#include "reports/TrendReportDocument.h"
#include "reports/TrendValueTable.h"

// What the browser hands the window: the chosen sessions of the current
// client in the order its session choice offered them (at most 100), and
// for script sessions the chosen trend report definition.
struct TTrendSessionChoice {
  std::vector<int> sessions;
  int32_t reportId = 0;
  CString clinicLabel;  // the browser's clinic label, for the printed report
};

// One trend as the window reads it from its definition: a Trends row of
// the script, or an open-display statistic under review.
struct TTrendSource {
  int32_t trendId = 0;
  int16_t channel = 0;  // virtual channel, or StatisticNumber of an inter-step statistic
  int16_t itemIndex = 0;
  bool interStep = false;
  COLORREF colour = 0;
  CString description;
};

// A point of a script trend report: where its statistic is taken.
struct TTrendPoint {
  int32_t trendId = 0;
  int16_t activity = 0;
  int16_t step = 0;
};

class CTrendReport : public CReviewListDialog, private charts::ChartListener {
 public:
  enum { IDD = 3019 };
  static constexpr int kChartId = 4049;
  static constexpr int kStatisticsId = 4086;
  static constexpr int kNamesId = 4615;
  static constexpr int kSampleId = 4614;
  static constexpr int kNotesLabelId = 1096;
  static constexpr int kNotesId = 1097;
  static constexpr int kLegendId = 4245;
  static constexpr int kGenerateId = 4052;
  static constexpr int kEditSettingsId = 1109;
  static constexpr UINT kContextMenuId = 3198;
  static constexpr UINT kScaleCommand = 33235;

  // kind 1: open-display sessions; anything else: script sessions.
  CTrendReport(CWnd* browser, int kind, TTrendSessionChoice choice);

  // Handed in by the browser before the window runs, handed back by Edit
  // Virtual Channel Settings.
  CString m_strNotes;

  BYTE m_bOpenDisplay = 0;
  BYTE m_bInsideSession = 0;
  BYTE m_bAutoScale = 1;
  int m_nActivityCount = 0;
  CString m_strScriptDescription;
  CString m_strTitle;
  int m_nTrendCount = 0;
  int m_nPointCount = 0;
  QZRReports::TrendValueTable m_values;
  double m_dDataMin = 0;
  double m_dDataMax = 0;
  std::vector<TTrendSource> m_trends;
  std::vector<TTrendPoint> m_points;
  const TTrendSessionChoice& Choice() const { return m_choice; }

  // The legend chart's legend in its fixed look again.
  void ResetLegendChart();
  // The value axis's range, and where the X axis crosses it.
  void SetValueAxisRange(double minimum, double maximum);

  // The report generators of the three kinds, in the report output kind
  // of the program's settings. The document path is the Word document's
  // (the template copy Generate Report made, with the word processor
  // started), not used by the other outputs. The across-sessions generator
  // answers false when the channel set cannot be read: no report is made.
  void GenerateAcrossODReport(CString documentPath);
  void GenerateTrendScriptInsideReport(CString documentPath);
  bool GenerateTrendAcrossReport(CString documentPath);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnCancel() override;
  afx_msg void OnGenerateReport();
  afx_msg void OnEditVirtualChannelSettings();
  afx_msg void OnTrendSelChange();
  afx_msg void OnStatisticsItemChanged(NMHDR* notify, LRESULT* result);
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
  DECLARE_MESSAGE_MAP()

 private:
  void OnChartMouseUp(int button, int shift, int x, int y) override;
  void SetDialogTexts();
  void SetUpCharts();
  bool LoadOpenDisplayTrends();
  bool LoadScriptTrends();
  bool ReadScriptDefinition();
  bool ComputeAcrossSessions();
  void ComputeInsideSession();
  void ComputeOpenDisplay();
  void FinishComputation();
  void ShowTrends(int count);
  void FillCharts();
  void FillStatisticsList();
  void SetScale();
  void ShowContextMenu(CPoint screenPoint);
  CString SessionStatisticsPath(int session) const;
  // What the generators share.
  bool RunGenerator(const CString& documentPath);
  CString ReportFolder(const CString& prefix);
  bool FinishReport(QZRReports::TrendReportDocument& report, const CString& folder);
  static void DropWordFolder(const CString& folder);
  std::vector<QZRReports::TrendRow> ReportRows() const;
  void BeginReport(QZRReports::TrendReportDocument& report, const CString& documentPath, const CString& description);
  void AddClientAndCount(QZRReports::TrendReportDocument& report, LPCTSTR countTag);
  void AddSessionsTable(QZRReports::TrendReportDocument& report, int numberWidth, int otherWidth);
  // The typed notes (with the ending the report's layout wants), then the
  // charts' pictures.
  void AddNotesAndPictures(QZRReports::TrendReportDocument& report, const CString& folder,
                           const CString& notesEnding = CString());
  void AddPictures(QZRReports::TrendReportDocument& report, const CString& folder);
  CString PictureOf(CChart2D& chart, QZRReports::TrendReportDocument& report, LPCTSTR bookmark, bool graphSize,
                    const CString& folder);
  CString ScriptDescription() const;
  // Whether the script's activity and step tables open; a script whose
  // tables do not is told as outdated, and no report is made from it.
  bool ScriptTablesReadable();
  void AddScriptPointsTable(QZRReports::TrendReportDocument& report);
  // False when the channel set's or the script's table cannot be read (told
  // under that file's name).
  bool AddTrendPointsTable(QZRReports::TrendReportDocument& report, CADODatabase& channelSet);
  charts::Chart2D& MainChart() const { return *m_chartTrends.GetChart(); }

  TTrendSessionChoice m_choice;
  CString m_strClientFolder;
  CListCtrl m_listStatistics;
  CEdit m_editNotes;
  CChart2D m_chartTrends;
  CChart2D m_chartLegend;
  CChart2D m_chartSample;
  CListBox m_listTrends;
  int m_nSelectionSync = 0;
};
