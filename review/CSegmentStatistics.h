// The statistics of a segment that the user marked in a line graph of a
// recorded session: one row per channel (and array item) that the line
// graphs of the shown screen draw, with its minimum, maximum, range, mean,
// standard deviation, variability, area and rejected time over the
// segment. The cells can be marked and copied; Generate Report writes them
// as the segment report.
#pragma once

#include <vector>

#include "mfc/CString.h"
#include "review/CStatisticsGridDialog.h"

class CScreen;
class ILinegraphView;

class CSegmentStatistics : public CStatisticsGridDialog {
 public:
  enum { IDD = 7038 };
  static constexpr int kListId = 8032;
  static constexpr int kDurationId = 8034;
  static constexpr int kStartId = 8035;
  static constexpr int kEndId = 8036;
  static constexpr int kReportId = 4052;

  // One row: a channel of the screen's line graphs, with the array item it
  // shows (-1: none).
  struct TSegmentRow {
    int channel = 0;
    int item = -1;
    int stride = 0;  // values per frame of an array item's channel
    CString description;
  };

  // The screen is the session window that shows the graph; the dialog is
  // its child.
  CSegmentStatistics(CScreen& screen, ILinegraphView& graph);

  double SegmentStart() const { return m_segmentStart; }
  double SegmentEnd() const { return m_segmentEnd; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnGenerateReport();
  DECLARE_MESSAGE_MAP()

 private:
  void SetSegmentTexts();
  void FillSegmentRows();
  void ComputeSegmentStatistics();
  void ComputeRowValues(int row, const TSegmentRow& segmentRow);
  // The screen file the session window shows, as a full path.
  CString ScreenFilePath() const;

  CScreen& m_screen;
  ILinegraphView& m_graph;
  double m_segmentStart = 0;
  double m_segmentEnd = 0;
  std::vector<TSegmentRow> m_rows;
};
