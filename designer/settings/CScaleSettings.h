// The designer's scale dialog. Its opener picks the form and presets the
// values, and reads them back after OK; nothing is stored here, and nothing
// reaches the opener unless OK passes every check. The forms:
// - the 3D spectrum's (mode 0): amplitude, the frequency range and the
//   visible part of it, with the time window while a template is designed;
// - the periodic graph's (mode 1): points, scale, graph type, line width;
// - the trend's (mode 2): points, both axes' scales and bipolar switches,
//   the bar type of the Y1 channels;
// - the line template editor's (mode 3): the end of the time or frequency
//   axis and the amplitude range.
//
// Focusline has a scale dialog of the same name for its trend reports; the
// designer links the suite's dialogs, so this one keeps to its namespace.
#pragma once

#include <cstdint>

#include "datafiles/CNumEdit.h"
#include "mfc/CBrush.h"
#include "mfc/CComboBox.h"
#include "mfc/CDialog.h"
#include "mfc/CSpinButtonCtrl.h"

namespace design {

class CScaleSettings : public CDialog {
 public:
  enum { IDD = 254 };
  enum : int {
    kInstrumentLabelId = 8485,
    kFirstValueId = 1046, kFirstLabelId = 1047,
    kMinimumId = 1040, kMinimumLabelId = 1041,
    kMaximumId = 1042, kMaximumLabelId = 1043,
    kSecondMinimumId = 1510, kSecondMaximumId = 1511, kSecondMinimumLabelId = 1512, kSecondMaximumLabelId = 1513,
    kTimeWindowLabelId = 1132, kTimeWindowId = 1816,
    kBarsId = 1460, kSecondTypeId = 1459, kLinesId = 1576,
    kOptionsGroupId = 1593, kTypesGroupId = 1575,
    kOutlinesId = 1458, k3DId = 1484,
    kGridGroupId = 1059, kGridId = 1056, kGridColorId = 1057, kGridSwatchId = 1058,
    kLineWidthLabelId = 8442, kLineWidthId = 8440, kLineWidthSpinId = 8441,
    kBipolarY1Id = 1451, kBipolarY2Id = 1480,
  };
  enum Mode : uint8_t { k3D = 0, kPeriodic = 1, kTrend = 2, kLineTemplate = 3 };
  // The periodic graph's tachogram and the trend's lines.
  static constexpr int kTimeLine = 2;
  static constexpr int kStackingBars = 1;
  static constexpr double kLargestMagnitude = 100000.0;

  explicit CScaleSettings(CWnd* owner);

  uint8_t Mode = kLineTemplate;
  // The owning instrument's control id, shown in the forms of an
  // instrument (modes 0 to 2).
  int OwnerId = 0;
  double FirstValue = 0;
  double Minimum = 0;
  double Maximum = 0;
  // The 3D spectrum's visible frequencies; the trend's Y2 scale.
  double SecondMinimum = 0;
  double SecondMaximum = 0;
  // Periodic: 0 bars, 1 line over the points, 2 over time. Trend: 0 bars,
  // 1 stacking bars, 2 lines.
  int GraphType = 0;
  bool ShowOutlines = false;
  bool ShowAs3D = false;
  bool Grid = false;
  COLORREF GridColor = 0;
  int LineWidth = 1;
  // The trend's axes: whether Y2 has channels, how many Y1 has.
  bool HasY2 = false;
  int Y1Channels = 1;
  bool BipolarY1 = false;
  bool BipolarY2 = false;
  // The 3D spectrum while a template is designed: 1 s, 2 s or 64 s, which
  // give the frequency limit and step; not while a template is applied.
  uint8_t TimeWindow = 0;
  bool TemplateApplied = false;
  double FrequencyLimit = 512.0;
  double Resolution = 1.0;
  // A spectrogram needs at least three bins in its visible range: the
  // owner's bins per hertz and bin count.
  bool Spectrogram = false;
  double BinsPerHertz = 1.0;
  int BinCount = 0;

  // The frequency limit and step of a time window choice (0 to 2).
  static void WindowFrequencies(int window, double& limit, double& resolution);

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM);
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT kind);
  DECLARE_MESSAGE_MAP()

 private:
  // What OK reads and, when every check passes, gives the opener.
  struct Typed {
    double first = 0, minimum = 0, maximum = 0, secondMinimum = 0, secondMaximum = 0;
    int graphType = 0;
    bool outlines = false, threeD = false, grid = false, bipolarY1 = false, bipolarY2 = false;
    int lineWidth = 1;
    uint8_t timeWindow = 0;
    double limit = 0, resolution = 0;
  };
  bool InTemplateMode() const;
  void ApplyTexts();
  void ShowByMode();
  void ShowValues();
  void LayOutGraphType(bool initial);
  void OnGrid();
  void OnGridColor();
  void PaintSwatch(COLORREF color);
  int CheckedGraphType() const;
  bool Checked(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }
  void Refuse(const CString& text, UINT icon = MB_ICONWARNING);
  // OK's checks of each form; false after the refusal that keeps the
  // dialog open.
  bool CheckPeriodic(Typed& typed);
  bool CheckFirstValue(const Typed& typed);
  bool CheckScale(double minimum, double maximum);
  bool CheckFrequencies(Typed& typed);
  bool CheckTrend(Typed& typed);
  void Take(const Typed& typed);

  CNumEdit m_first;
  CNumEdit m_minimum;
  CNumEdit m_maximum;
  CNumEdit m_secondMinimum;
  CNumEdit m_secondMaximum;
  CComboBox m_timeWindow;
  CSpinButtonCtrl m_lineWidth;
  CBrush m_swatch;
  COLORREF m_gridColor = 0;
  int m_shownGraphType = -1;
};

}  // namespace design
