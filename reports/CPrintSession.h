// The report options dialog: what a session report contains (notes,
// statistics, markers, filters, sensor locations and the graph families with
// their time options and picture sizes). Only what the screen and session
// can deliver is offered. For Word output, OK also lays a fresh copy of the
// session report template where the report will be written.
#pragma once

#include "mfc/CButton.h"
#include "mfc/CDialog.h"

class CPrintSession : public CDialog {
 public:
  enum { IDD = 3017 };
  // The option bits: availability mask, chosen and saved options alike.
  enum : int {
    kNotes = 0x001,
    kGraphs = 0x002,
    kStatistics = 0x004,
    kMarkers = 0x008,
    kHistograms = 0x010,
    kFilters = 0x020,
    kSea = 0x040,
    kLissajous = 0x080,
    kSensorLocations = 0x100,
  };
  static constexpr int kIntroId = 8248;
  static constexpr int kNotesId = 1035;
  static constexpr int kGraphsId = 4170;
  static constexpr int kStatisticsId = 4171;
  static constexpr int kHistogramsId = 4172;
  static constexpr int kSeaId = 4173;
  static constexpr int kLissajousId = 4174;
  static constexpr int kMarkersId = 4253;
  static constexpr int kFiltersId = 4260;
  static constexpr int kSensorLocationsId = 4268;
  static constexpr int kGraphOptionsGroupId = 4489;
  static constexpr int kGraphsGroupId = 4256;
  static constexpr int kGraphWholeId = 4254;
  static constexpr int kGraphSecondId = 4255;
  static constexpr int kGraphSizeId = 4261;
  static constexpr int kUnusedSizeId = 4262;
  static constexpr int kHistogramsGroupId = 4257;
  static constexpr int kHistogramWholeId = 4258;
  static constexpr int kHistogramSecondId = 4259;
  static constexpr int kHistogramSizeId = 4263;
  static constexpr int kSeaGroupId = 4265;
  static constexpr int kSeaWholeId = 4266;
  static constexpr int kSeaSecondId = 4267;
  static constexpr int kSeaSizeId = 4264;

  CPrintSession(CWnd* parent, WORD availability, bool openDisplaySession);

  // Output: the chosen option bits, written whenever the dialog ends.
  int m_nOptions = 0;
  // Input: the options to preset from the saved report settings.
  int m_nSavedOptions = 0;
  // The three "Original size" boxes (0/1): preset, and read back.
  int m_nGraphOriginalSize = 0;
  int m_nHistogramOriginalSize = 0;
  int m_nSeaLissajousOriginalSize = 0;
  // The time options, 0 for the whole session: preset, and read back on OK.
  int m_nGraphMode = 0;
  int m_nHistogramMode = 0;
  int m_nSeaLissajousMode = 0;
  // Set by the segment statistics dialog: no markers and no time options.
  bool m_bSegmentMode = false;
  // The session under review has recorded settings changes: its filters
  // are not reported.
  bool m_bMultiSettingsReview = false;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnGraphsClicked();
  afx_msg void OnHistogramsClicked();
  afx_msg void OnSeaOrLissajousClicked();
  afx_msg LRESULT OnHelpRequest(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void InitControls();
  void InitGraphFamilies();
  void InitSeaLissajous();
  void CollectOptions();
  bool SeaRadiosUsed() const { return !m_bOpenDisplaySession && !m_bSegmentMode; }

  bool m_bGraphsAvailable;
  bool m_bStatisticsAvailable;
  bool m_bMarkersAvailable;
  bool m_bHistogramsAvailable;
  bool m_bFiltersAvailable;
  bool m_bSeaAvailable;
  bool m_bLissajousAvailable;
  bool m_bSensorLocationsAvailable;
  bool m_bOpenDisplaySession;

  CButton m_btnNotes, m_btnGraphs, m_btnStatistics, m_btnHistograms, m_btnSea, m_btnLissajous, m_btnMarkers,
      m_btnFilters, m_btnSensorLocations, m_btnGraphSize, m_btnUnusedSize, m_btnHistogramSize, m_btnSeaSize;
};
