// The bar child (type 21): a second bar that mirrors a parent instrument of
// the same screen (normally a bar graph) in its own colours, orientation
// and place, following the parent at every delivered block.
#pragma once

#include <cstdint>

#include "charts/CChart2D.h"
#include "instruments/CInstrument.h"

class CRecBarChild;

class CBarChildInstrument : public CInstrument {
 public:
  static constexpr UINT kTemplateId = 7020;
  static constexpr int kChartId = 8001;
  static constexpr int kType = 21;

  explicit CBarChildInstrument(CScreen* host);

  BOOL OnInitDialog() override;
  void ResetForNewStep() override { ResetDisplay(); }
  int LoadFromDatabase(int controlId) override;
  void OnScreenMoved() override { RefreshFromSettings(); }
  void StopDisplay() override;
  void ResetDisplay() override { RefreshFromSettings(); }
  void RefreshFromSettings() override;
  void RefreshValue() override { RefreshFromSettings(); }
  int GetInstrumentType() override { return kType; }
  bool GetDataInput(int index, InputDescriptor& input) override;

  // The context menu: the connection list, a separator and hide.
  HMENU BuildContextMenu(CMenu& loaded);

  // Takes the parent's threshold block; false when its value is missing.
  bool ReadParentState();
  void RefreshFromParent();

  int m_parentId = 0;
  CInstrument* m_parent = nullptr;
  COLORREF m_color = 0;
  COLORREF m_colorAbove = 0;
  bool m_vertical = true;
  bool m_showScale = true;
  bool m_largeFont = false;
  double m_scaleMinimum = 0.0;
  double m_scaleMaximum = 100.0;
  bool m_parentHasThreshold = false;
  bool m_parentHasSecondThreshold = false;
  std::uint8_t m_colorState = 0;
  bool m_colorStateChanged = false;
  bool m_invert = false;
  bool m_threeZones = false;
  COLORREF m_parentBarColor = 0;
  CChart2D m_chart;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Colours, layout, scale and bar colour from the members: after a load,
  // and after the designer made or set up the child.
  void ApplyLook();
  // The designer's still picture: the bar halfway up the parent's scale,
  // with the parent's threshold marks.
  void ShowDesignValue();
  // The whole row, from the members: what the load reads.
  void WriteRow(CRecBarChild& row) const;

 private:
  static void OnTick(float* samples, ConsumerBlockInfo* info, int count, intptr_t context);
  bool OnChildCommand(int command);
  void UpdateBarColour();
  void DrawThresholds();
  charts::Chart2D* Chart() const { return m_chart.GetChart(); }
};
