// The periodic instrument in review and its commands: the replay cursor on
// the cycle axis, the cycles of the review window, cycle groups through the
// step control, the visible point range and the context menu.
#include <algorithm>

#include "datafiles/LanguageTexts.h"
#include "db/ScreenRecords.h"
#include "dialogs/CVisibleScaleSettings.h"
#include "instruments/CPeriodicInstrument.h"
#include "instruments/CScreen.h"
#include "instruments/InstrumentRows.h"
#include "instruments/ReviewState.h"
#include "instruments/SpectrumMenu.h"
#include "instruments/StepAxis.h"

// A window start other than 0 moves the X axis over the points already in the series and, with
// auto scaling, refits Y. A window start of 0 empties the series instead: RefreshFromSettings then
// sets m_windowReset, without which ProcessSamples turns a review block away. The time passed in
// is not used.
void CPeriodicInstrument::FollowReviewWindow(double) {
  if (!Reviewing()) return;
  m_windowStart = m_screen->m_reviewWindowStart;
  if (charts::Chart2D* chart = Chart()) {
    chart->SetBatched(true);
    charts::ChartAxis& x = chart->EditAxis(charts::AxisId::X);
    x.minimum = m_windowStart;
    x.maximum = m_windowStart + TheReviewState().timeWindow;
    chart->SetBatched(false);
  }
  if (m_windowStart == 0.0)
    RefreshFromSettings();
  else if (m_autoScaling)
    FitYToTimeWindow();
}

// The cycle axis counts cycles, not seconds, so the review time becomes a position through
// m_cycleTimes. While there are no cycle times the marker stays where it is.
void CPeriodicInstrument::RefreshValue() {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  const double time = TheReviewState().reviewTime;
  if (IsTimeLine()) {
    chart->EditMarker().position = time;
    return;
  }
  if (m_cycleTimes.empty()) return;
  chart->EditMarker().position = StepAxisPosition(m_cycleTimes, time);
}

// Needs m_cycleTimes filled, as the ends of the review window become cycle numbers by counting
// times. The full range comes back on the change from on to off; if the option was off before as
// well, the visible range stays as it is.
void CPeriodicInstrument::SetReviewOption() {
  if (IsTimeLine()) return;
  const bool option = TheReviewState().reviewOption != 0;
  if (option) {
    const double start = m_screen->m_reviewWindowStart;
    const double end = start + TheReviewState().timeWindow;
    m_firstVisible = CountTimesUpTo(m_cycleTimes, start);
    m_lastVisible = std::min(CountTimesUpTo(m_cycleTimes, end), m_pointCount);
  } else if (m_reviewOption) {
    m_firstVisible = 0;
    m_lastVisible = m_pointCount;
  }
  m_group = 0;
  m_reviewOption = option;
  ApplyVisibleRange();
}

// Cycles lie at whole numbers, so the extra 0.5 leaves room for the right half of the last bar: a
// range up to 10 ends the axis at 10.5.
void CPeriodicInstrument::ApplyVisibleRange() {
  if (charts::Chart2D* chart = Chart()) {
    charts::ChartAxis& x = chart->EditAxis(charts::AxisId::X);
    x.minimum = m_firstVisible;
    x.maximum = m_lastVisible + 0.5;
  }
  FitYToVisibleCycles();
}

// Groups count from 1, and 0 stands for all points. With 10 visible points, group 3 gives first 20
// and last 30, an axis from 20 to 30.5.
void CPeriodicInstrument::ShowStep(int group) {
  m_group = group;
  if (group == 0) {
    m_firstVisible = 0;
    m_lastVisible = m_pointCount;
  } else {
    m_lastVisible = group * m_visibleRange;
    m_firstVisible = m_lastVisible - m_visibleRange;
  }
  ApplyVisibleRange();
}

void CPeriodicInstrument::EditVisiblePoints() {
  CVisibleScaleSettings dialog(m_screen, m_controlId, CVisibleScaleSettings::kPoints);
  // m_minimum carries the number of visible points into the dialog and back out. Cancelling leaves
  // the members and the row alone.
  dialog.m_minimum = m_visibleRange;
  dialog.m_totalMaximum = m_xMax;
  if (dialog.DoModal() != IDOK) return;
  m_visibleRange = static_cast<int>(dialog.m_minimum);
  CRecPeriodicInstrument row(&m_screen->ScreenDatabase());
  if (OpenInstrumentRow(row, m_controlId, false) == kLoaded) {
    row.Edit();
    row.XMax = m_visibleRange;
    row.Update();
  }
  // The same state as ShowStep(1) leaves, so the step control, which is opened with m_group,
  // agrees with the range on view.
  m_group = 1;
  m_firstVisible = 0;
  m_lastVisible = m_visibleRange;
  ApplyVisibleRange();
}

HMENU CPeriodicInstrument::BuildContextMenu(CMenu& loaded) {
  if (!LoadSpectrumMenu(loaded)) return nullptr;
  CMenu& menu = *loaded.GetSubMenu(0);
  const ReviewState& state = TheReviewState();
  const bool review = Reviewing();
  // Live and running, editing is open during a pause unless the display is frozen as well.
  const bool locked = !review && state.running && (!state.paused || state.frozen);
  menu.DeleteMenu(0, MF_BYPOSITION);
  menu.DeleteMenu(0, MF_BYPOSITION);
  // Positions shift with each removal: after the two deletions at 0, position 2 is what was
  // position 4 in the loaded menu.
  menu.DeleteMenu(2, MF_BYPOSITION);  // the multiple-settings submenu
  menu.DeleteMenu(8083, MF_BYCOMMAND);
  menu.DeleteMenu(menu.GetMenuItemCount() - 1, MF_BYPOSITION);  // its separator
  auto name = [&menu](UINT id, int text, UINT state) {
    menu.ModifyMenu(id, MF_BYCOMMAND | MF_STRING | state, id, LoadLangString(text));
  };
  name(kShowConnection, 1053, MF_ENABLED);
  name(kEditVirtualSettings, 1054, !m_editableVirtualChannel || locked ? MF_GRAYED : MF_ENABLED);
  name(kVisiblePoints, 1068, review && !IsTimeLine() ? MF_ENABLED : MF_GRAYED);
  name(kAutoScale, 1040, m_autoScaling ? MF_CHECKED : MF_UNCHECKED);
  name(kHide, 2307, MF_ENABLED);
  if (review && !IsTimeLine())
    name(kStepControl, 1079, MF_ENABLED);
  else
    menu.DeleteMenu(kStepControl, MF_BYCOMMAND);
  // The submenu belongs to the loaded menu and is destroyed with it, so the caller must keep that
  // object alive while it uses the handle.
  return menu.m_hMenu;
}

bool CPeriodicInstrument::OnCommand(int command) {
  switch (command) {
    case kShowConnection:
    case kDesignShowConnection: ShowConnectedChannels(ChannelConnectionText(m_channel, m_description, 0, -1), 0); return true;
    case kEditVirtualSettings: m_screen->EditVirtChannelSettings(-1); return true;
    case kVisiblePoints: EditVisiblePoints(); return true;
    case kAutoScale: ToggleDisplayOption(); return true;
    case kHide: HideFromScreen(); return true;
    case kStepControl: OpenStepControl(this, m_group, m_pointCount, m_visibleRange); return true;
    // These commands count as handled although nothing is done for them.
    case 6000: case 6001: case 6002: case 6003: case 6007: case 6019: case 6020: case 8590: return true;
    default: return false;
  }
}
