// The pacer child (type 36): a second view of a breathing pacer elsewhere
// on the screen. It copies the parent's look and cycle and moves its own
// marker to the parent's position on a 50 ms timer of its own.
#pragma once

#include "charts/CChart2D.h"
#include "instruments/CInstrument.h"

class CMenu;

class CPacerChildInstrument : public CInstrument {
 public:
  static constexpr UINT kTemplateId = 7036;
  static constexpr int kType = 36;
  static constexpr UINT_PTR kTimerId = 1;
  static constexpr UINT kTimerPeriod = 50;
  enum Command : int { kShowConnections = 8055, kHide = 8066 };

  explicit CPacerChildInstrument(CScreen* host);

  BOOL OnInitDialog() override;
  int LoadFromDatabase(int controlId) override;
  void OnScreenTimer() override;
  void StartDisplay() override;
  void StopDisplay() override;
  void PauseDisplay() override;
  void ResumeDisplay() override;
  void ResetDisplay() override;
  void RefreshFromSettings() override { ResetDisplay(); }
  int GetInstrumentType() override { return kType; }
  ScaleInfo GetScaleInfo(ScaleInfo& info) override;

  // A tick of the child's own timer: the parent's look, cycle and position.
  void OnChildTimer();
  HMENU BuildContextMenu(CMenu& loaded);

  CInstrument* ParentPacer = nullptr;
  int ParentID = 0;
  PacerState ParentState;
  PacerState Drawn{0, 0, 0, 0, 0, 0.0, 0.0, 0.0, 0.0};
  UINT_PTR TimerId = 0;
  CChart2D m_chart;
  charts::Chart2D* Chart() const { return m_chart.GetChart(); }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void RestyleChildCurve();
  void RebuildChildCurve();
  void MoveMarker(double x, double y);
};
