/*
 * Keeps a single tooltip tool on the chart window and re-aims it for each thing pointed at:
 * rectangle first, then text, then activation. Until creation succeeds, showing, hiding and
 * relaying do nothing.
 */
#include "charts/ChartToolTip.h"

namespace charts {

bool ChartToolTip::Create(CWnd* owner, HWND chart) {
  // A repeated call answers false and leaves the existing tip as it is.
  if (IsCreated() || !IsWindow(chart)) return false;
  if (!tip_.Create(owner)) return false;
  chart_ = chart;
  RECT client{};
  GetClientRect(chart, &client);
  return tip_.AddTool(CWnd::FromHandle(chart), LPSTR_TEXTCALLBACK, &client, kToolId) != FALSE;
}

// Window and id together identify the tool, so both must match what Create registered.
TTTOOLINFO ChartToolTip::Tool() const {
  TTTOOLINFO tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = chart_;
  tool.uId = kToolId;
  return tool;
}

void ChartToolTip::ShowAt(const RECT& area, LPCTSTR text) {
  if (!IsCreated()) return;
  TTTOOLINFO tool = Tool();
  tool.rect = area;
  tip_.SendMessage(TTM_NEWTOOLRECT, 0, reinterpret_cast<LPARAM>(&tool));
  tip_.UpdateTipText(text, CWnd::FromHandle(chart_), kToolId);
  tip_.Activate(TRUE);
}

void ChartToolTip::ShowOverColumn(int x, const RECT& plot, LPCTSTR text) {
  ShowAt(RECT{x - 3, plot.top, x + 3, plot.bottom}, text);
}

void ChartToolTip::Hide() {
  if (IsCreated()) tip_.Activate(FALSE);
}

void ChartToolTip::Relay(MSG* message) {
  if (IsCreated()) tip_.RelayEvent(message);
}

void ChartToolTip::RelayMouseMove(int x, int y) {
  // Builds the message the tooltip would otherwise get from the queue; the position is in client
  // pixels, like the tool's rectangle.
  MSG move{chart_, WM_MOUSEMOVE, 0, MAKELPARAM(x, y), 0, {}};
  Relay(&move);
}

}  // namespace charts
