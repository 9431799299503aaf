// The plot window of one channel slot: the samples on a time graph, their
// power spectrum, statistics of the last buffering window before and after
// the band and notch filters, the largest spectral peak and the time of the
// last data error. Fed block by block by the main dialog's live timer.
#pragma once

#include <memory>
#include <vector>

#include "ChannelFilters.h"
#include "charts/CChart2D.h"
#include "charts/CSlide.h"
#include "charts/Graph.h"
#include "mfc/CDialog.h"
#include "mfc/CString.h"

// Closing the window only hides it, so graphs, filters and statistics live on until it is
// destroyed. Both filters carry their state from block to block, so blocks have to arrive in order
// for the filtered curve to be continuous.
class CPlotChanDlg : public CDialog {
 public:
  // Must equal the number under which RegisterPlotDialog registers its template;
  // RegisterGlancerTemplates has to run before a window can be made from it.
  enum { IDD = 130 };
  // These mirror the item ids in RegisterPlotDialog. The five figures before filtering and the
  // five after must stay consecutive, since the template numbers them 1064 + r and 1086 + r: r = 3
  // gives 1067 and 1089, both Max RMS. The main dialog uses some of the same numbers for other
  // controls, which works because ids are looked up per window.
  enum : int {
    kTimeGraph = 1057, kTimeYHalf = 1060, kTimeXWidth = 1084, kTimeAutoX = 1058, kTimeAutoY = 1081,
    kTimeLock = 1059, kTimeShow = 1070, kTimeCursorX = 1062, kTimeCursorY = 1063, kStopData = 1073,
    kStripChart = 1092, kAutoCenter = 1144, kYOffset = 1145,
    kSpectrum = 1074, kSpecXWidth = 1082, kSpecXStart = 1083, kSpecYHeight = 1076, kSpecYStart = 1077,
    kSpecAutoX = 1075, kSpecAutoY = 1085, kSpecLock = 1080, kSpecShow = 1071, kSpecCursorX = 1078,
    kSpecCursorY = 1079,
    kBeforeMean = 1064, kBeforeRms = 1065, kBeforeP2P = 1066, kBeforeMaxRms = 1067, kBeforeMaxP2P = 1068,
    kUnit = 1069, kAfterMean = 1086, kAfterRms = 1087, kAfterP2P = 1088, kAfterMaxRms = 1089, kAfterMaxP2P = 1090,
    kFreqPeak = 1091, kResetStatistics = 1072,
    kFilter = 1131, kFilterModel = 1132, kFilterType = 1134, kFilterOrder = 1133, kFilterLower = 1135,
    kFilterHigher = 1136, kFilterRipple = 1137, kNotch = 1130, kNotchFreq = 1128, kNotchQ = 1129,
    kLastError = 1150,
  };
  // Timer ids belong to one window, so every plot window can use 1.
  static constexpr UINT_PTR kRescaleTimer = 1;

  CPlotChanDlg();
  ~CPlotChanDlg() override;

  BOOL Create(CWnd* parent);
  void AddData(const float* samples, float rate, int count);
  void SetBufferSize(int samples);
  void ResetPlotStatistics();
  void ShowLastError(UINT code);
  void SetUnitText(const CString& unit) { unitText_ = unit; }
  // The time graph's clear method and the received count, at connection.
  void ClearTimeGraph();

  int slot = 0;
  int activationStamp = 0;
  // The program-wide counter of activations that stamps the windows.
  static int activationCounter;
  // Agrees with the template, whose style lacks WS_VISIBLE.
  bool hidden = true;
  UINT sizeType = 0;
  UINT showStatus = 0;

  // For the main dialog and tests.
  charts::Graph& TimeGraph() { return *timeGraph_; }
  // Dereferences without a check, as TimeGraph does: call either only once the graphs exist, for
  // both pointers start out null.
  charts::Graph& SpectrumGraph() { return *spectrumGraph_; }
  long Received() const { return received_; }
  double PeakFrequency() const { return peakFrequency_; }

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  // Empty because Enter sends IDOK even without an OK button, and CDialog's own handler would then
  // end the dialog.
  void OnOK() override {}
  void OnCancel() override { ShowWindow(SW_HIDE); }
  afx_msg void OnDestroy();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
  // Horizontal trackbars report through WM_HSCROLL and vertical ones through WM_VSCROLL, so the
  // template's TBS_VERT decides which of the two handlers a slider reaches.
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnAutoScale();
  afx_msg void OnCursorChecks();
  afx_msg void OnStopData();
  afx_msg void OnStripChart();
  afx_msg void OnAutoCenter();
  afx_msg void OnYOffsetChange();
  afx_msg void OnResetStatistics();
  afx_msg void OnFilterCheck();
  afx_msg void OnFilterModel();
  afx_msg void OnFilterType();
  afx_msg void OnFilterSettingsChanged();
  afx_msg void OnNotchCheck();
  afx_msg void OnNotchSettingsChanged();
  DECLARE_MESSAGE_MAP()

 private:
  void ApplyRanges();
  void ShowCursorTexts();
  void UpdateBandFilter();
  void ApplyFilterTypeRules();
  void ShowStatistics();
  void ShowSpectrum();
  void SetNumber(int id, double value);
  double NumberOf(int id) const;
  bool Checked(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }

  CChart2D timeChart_, spectrumChart_;
  std::unique_ptr<charts::Graph> timeGraph_, spectrumGraph_;
  CSlide timeYHalf_, timeXWidth_, specXWidth_, specXStart_, specYHeight_, specYStart_;

  float rate_ = 1.0f;
  long received_ = 0;
  CString unitText_;
  double rawRms_ = 0, processedRms_ = 0, previousRms_ = 0;
  double maxRmsBefore_ = 0, maxP2PBefore_ = 0, maxRmsAfter_ = 0, maxP2PAfter_ = 0;
  // Doubles, because both filters work in place on double arrays while AddData receives floats.
  std::vector<double> before_, after_, block_, raw_, spectrum_;
  int position_ = 0;
  bool running_ = true;
  double offset_ = 0;
  double peakFrequency_ = 0;

  // A design holds only for the rate it was made with, so a new rate calls for a new design just
  // as new settings do.
  glancer::BandFilter band_;
  bool bandEnabled_ = false, bandChanged_ = true, bandValid_ = false;
  glancer::NotchFilter notch_;
  bool notchEnabled_ = false, notchChanged_ = true;
  bool rescalePending_ = false;
};
