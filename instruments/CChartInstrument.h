// What the instruments drawn on one 2-D chart control share: the chart
// bound from their template, the commands and context menu their window
// answers, the chart fitted to the window, the replay cursor of review and
// the step control that pages through recorded points.
#pragma once

#include "charts/CChart2D.h"
#include "dialogs/CVCRControl.h"
#include "instruments/CInstrument.h"
#include "mfc/CMenu.h"

class CChartInstrument : public CInstrument {
 public:
  // reviewCursor: the chart marks the replay time in review.
  CChartInstrument(UINT templateId, int chartId, CScreen* host, bool reviewCursor);
  ~CChartInstrument() override;

  // Binds the chart; in review the chart may show the replay cursor, live
  // it passes keys on to the screen.
  BOOL OnInitDialog() override;

  // The context menu, its items named and greyed for the state; the caller
  // owns the returned popup's menu.
  virtual HMENU BuildContextMenu(CMenu& menu) = 0;
  // False for a command the instrument does not handle.
  virtual bool OnCommand(int command) = 0;

  // The step control: opened once (later requests bring it forward) with
  // the main controls of the session window disabled until it closes.
  void OpenStepControl(StepControlled* owner, int group, int points, int visibleRange);
  void ForgetStepControl();
  void CloseStepControl();
  CVCRControl* m_stepControl = nullptr;

  CChart2D m_chart;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // After the chart was fitted to a new client size.
  virtual void OnChartSized() {}
  // Whether presses on the chart are told to the instrument and on to the
  // windows holding it, as for a control made without a template.
  virtual bool ChartTellsOfPresses() const { return true; }
  // Blocks are taken in review, or live while running and not paused.
  bool TakesBlocks() const;
  static bool Reviewing();
  charts::Chart2D* Chart() const { return m_chart.GetChart(); }

 private:
  int m_chartId;
  bool m_reviewCursor;
};
