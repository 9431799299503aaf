// The hover tip of a chart in review: a tooltip control whose one tool
// (number 1) is a rectangle of the chart window. The instrument moves that
// rectangle to the event under the mouse, gives it the event's label and
// activates the tip; outside any event it deactivates it. Until a label is
// given the text is asked of the chart on demand, which answers none, so
// no tip shows.
#pragma once

#include "mfc/CToolTipCtrl.h"

namespace charts {

class ChartToolTip {
 public:
  static constexpr UINT_PTR kToolId = 1;

  // Creates the tooltip owned by `owner` with the chart's client area as
  // its tool; false when the chart is not a window or creation fails.
  bool Create(CWnd* owner, HWND chart);
  bool IsCreated() const { return tip_.GetSafeHwnd() != nullptr; }

  // The tool becomes `area` (chart client pixels) with `text`, and the tip
  // is active.
  void ShowAt(const RECT& area, LPCTSTR text);
  // The tool becomes the column of an event mark at pixel x, 3 pixels either
  // side, over the plot's height.
  void ShowOverColumn(int x, const RECT& plot, LPCTSTR text);
  // The tip is deactivated (hidden at once when shown).
  void Hide();
  // Mouse messages of the chart go through here so the tip follows the
  // mouse.
  void Relay(MSG* message);
  // A mouse move over the chart at client pixel (x, y), relayed.
  void RelayMouseMove(int x, int y);

  HWND Window() const { return tip_.GetSafeHwnd(); }

 private:
  TTTOOLINFO Tool() const;

  CToolTipCtrl tip_;
  HWND chart_ = nullptr;
};

}  // namespace charts
