// The settings of a multi-line graph (dialog 614): the scales, bipolar
// flags and offsets of its two axes, the colours of its three axes, the
// grid, each axis's damping and its four guide lines, each of which opens
// the guide-line dialog. OK checks every value first and writes them back
// only when all of them pass, so a refused OK or Cancel leaves the graph as
// it was.
#pragma once

#include <array>
#include <functional>

#include "datafiles/CNumEdit.h"
#include "designer/settings/LinegraphValues.h"
#include "mfc/CBrush.h"
#include "mfc/CDialog.h"

class SettingsCanvas;

class CLinegraphSettings : public CDialog {
 public:
  enum { IDD = 614 };
  enum : int {
    kInstrumentId = 8485, kHideUserEvents = 1923, kAxisGroup = 1039, kY1Min = 1040, kY1MinLabel = 1041,
    kY1Max = 1042, kY1MaxLabel = 1043, kY2Min = 1044, kY2MinLabel = 1045, kY2Max = 1046, kY2MaxLabel = 1047,
    kY1Custom = 1957, kY2Custom = 1958, kXCustom = 1959, kY1ColorButton = 1068, kY2ColorButton = 1070,
    kXColorButton = 1072, kY1Swatch = 1069, kY2Swatch = 1071, kXSwatch = 1073, kY1Bipolar = 1459,
    kY2Bipolar = 1480, kGuideScaleGroup = 1970, kEqualScales = 1460, kY1Offset = 1049, kY1OffsetLabel = 1055,
    kY2Offset = 1082, kY2OffsetLabel = 1083, kGuidesGroup = 8427, kY1Group = 1060, kY2Group = 1063,
    kGridGroup = 1059, kGrid = 1056, kGridButton = 1057, kGridSwatch = 1058, kDamperGroup = 8416,
    kY1Damping = 8481, kY2Damping = 8482, kY1DampingLabel = 8483, kY2DampingLabel = 8484,
  };
  // Per guide (Y1 guide 1, Y1 guide 2, Y2 guide 1, Y2 guide 2): its
  // threshold check, value edit and label, custom check and button.
  static constexpr std::array<int, 4> kGuideChecks = {1061, 1062, 1064, 1065};
  static constexpr std::array<int, 4> kGuideValues = {1048, 1051, 1053, 1066};
  static constexpr std::array<int, 4> kGuideValueLabels = {1050, 1052, 1054, 1067};
  static constexpr std::array<int, 4> kGuideCustoms = {1074, 1076, 1078, 1080};
  static constexpr std::array<int, 4> kGuideButtons = {1075, 1077, 1079, 1081};
  static constexpr DWORD kHelpContext = 35;

  // The values are written only by a successful OK; the canvas answers the
  // guide lines' parent lists (null: the refusing defaults).
  CLinegraphSettings(CWnd* owner, LinegraphValues& values, SettingsCanvas* canvas);

  // The owner's check of a new colour against its background.
  std::function<bool(COLORREF)> m_confirmColor;

  BOOL OnInitDialog() override;
  // Guide g's button: the guide-line dialog on the working copy.
  void EditGuideLine(int guide);

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT kind);
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void ApplyTexts();
  void ShowY2Values();
  void HideY2Values();
  void ShowGuide(int guide);
  void SetAxisColorState(bool custom, int axis);
  void SetCustomGuideState(bool custom, int guide);
  void OnGuideCheck(int guide);
  void OnGrid();
  void OnEqualScales();
  void PickAxisColor(int axis);
  bool Checked(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }
  double Value(int id) const;
  void SetValue(int id, double value);
  void Refuse(const CString& text, UINT icon);
  // OK's checks, in their order, into `out`; false after the first refusal.
  bool ReadScales(LinegraphValues& out);
  bool ReadAxis(int axis, int minimumId, int maximumId, int bipolarId, LinegraphValues& out);
  bool ReadOffsets(LinegraphValues& out);
  bool ReadGuides(LinegraphValues& out);
  bool ReadDamping(int input, int editId, LinegraphValues& out);

  LinegraphValues& m_values;
  // The working copy: the axis colours and the guide lines change here
  // until OK.
  LinegraphValues m_work;
  SettingsCanvas* m_canvas;
  CBrush m_swatch;
  std::array<CNumEdit, 12> m_edits;
};
