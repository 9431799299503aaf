// The user's side of the bar graph: its commands and the dragging of its
// threshold lines on the chart.
#include <algorithm>
#include <cmath>
#include <vector>

#include "db/ScreenRecords.h"
#include "datafiles/MessageBoxes.h"
#include "instruments/CThresholdSettings.h"
#include "instruments/CDampingSettings.h"
#include "instruments/BarChart.h"
#include "instruments/CBargraphInstrument.h"
#include "instruments/CScreen.h"
#include "instruments/InstrumentMenus.h"
#include "instruments/InstrumentRows.h"
#include "instruments/ReviewState.h"
#include "win32/UserMenu.h"

namespace {

constexpr int kBarLeftButton = 1;
constexpr int kBarDragReach = 4;  // pixels either side of a line

// Both comparisons are strict, so a line at pixel 100 is caught from 97 to 103.
bool Near(int mouse, int line) { return mouse > line - kBarDragReach && mouse < line + kBarDragReach; }

}  // namespace

// Writes just the output side, the feedback switch and the mute to the instrument's row. When the
// row cannot be opened nothing is stored, but the members keep the new setting.
void CBargraphInstrument::SaveOutputSettings() {
  CRecBargraph row(&m_screen->ScreenDatabase());
  if (OpenOwnRowForWriting(row, *this) != kLoaded) return;
  // A mute cannot stand without audio feedback. Toggling it with feedback off therefore ends at 0
  // here, which matches what LoadRow does with such a row.
  if (!m_audioFeedback) m_muted = 0;
  row.OutputAbove = static_cast<short>(m_outputMode);
  row.AudioFeedback = m_audioFeedback;
  row.MuteSound = m_muted;
  row.Update();
}

bool CBargraphInstrument::OnBarCommand(int command) {
  // Choosing the side that is already active returns early and saves the database a write.
  auto setOutputMode = [this](int mode) {
    if (mode == m_outputMode) return;
    m_outputMode = mode;
    SaveOutputSettings();
  };
  // Shared by the three scale commands: the given function changes the limits in place, then
  // ApplyScale(true) counts the steps again so that the menu knows whether doubling and halving
  // are still possible. The scale information is passed on only when this is the current
  // instrument.
  auto rescale = [this](void (*compute)(const CBargraphInstrument&, unsigned, double&, double&, bool)) {
    compute(*this, m_range, m_scaleMinimum, m_scaleMaximum, m_twoPolarity);
    ApplyScale(true);
    if (TheReviewState().currentInstrument == this) SyncScaleInfo();
  };
  switch (command) {
    case kOutputAbove: setOutputMode(1); return true;
    case kOutputBelow: setOutputMode(0); return true;
    case kOutputThird: setOutputMode(2); return true;
    case kMute:
      m_muted = !m_muted;
      SaveOutputSettings();
      return true;
    case kAutoScale: ToggleDisplayOption(); return true;
    case kCentre:
      rescale([](const CBargraphInstrument& bar, unsigned n, double& low, double& high, bool negative) {
        bar.ComputeRangeAroundValue(n, low, high, negative);
      });
      return true;
    case kDoubleScale:
      rescale([](const CBargraphInstrument&, unsigned n, double& low, double& high, bool negative) {
        ComputeWidenedRange(n, low, high, negative);
      });
      return true;
    case kHalveScale:
      rescale([](const CBargraphInstrument&, unsigned n, double& low, double& high, bool) {
        ComputeNarrowedRange(n, low, high);
      });
      return true;
    case kEditVirtualSettings: m_screen->EditVirtChannelSettings(-1); return true;
    case kSettings: EditSettings(); return true;
    case kEditSound:
    case kDesignEditSound:
      // The designer keeps the switch for the save of its screen.
      if (EditSoundFeedback(m_thresholdOn, m_dualThreshold) && !IsDesignMode()) SaveOutputSettings();
      return true;
    case kSelectItem: SelectArrayItem(); return true;
    case kShowConnection:
    case kDesignShowConnection:
      // The algorithm is given as 0 unless the bar shows one item of an array, since only then
      // does the item number mean anything.
      ShowConnectedChannels(ChannelConnectionText(m_channel, m_channelDescription,
                                                  m_itemSelectable ? m_effectiveAlgorithm : 0, m_arrayItem),
                            0);
      return true;
    case kHide:
      HideFromScreen();
      return true;
    default:
      return false;
  }
}

// Gathers the members into a plain state from which the shared menu builder works. A numeric
// member such as m_muted becomes a flag by comparison with zero.
HMENU CBargraphInstrument::BuildContextMenu(CMenu& loaded) {
  ValueMenuState state;
  state.threshold = HasFixedThreshold();
  state.dual = m_dualThreshold;
  state.threeZones = m_threeZones != 0;
  state.outputMode = m_outputMode;
  state.autoScaling = m_autoScaling;
  state.audioFeedback = m_audioFeedback != 0;
  state.muted = m_muted != 0;
  state.mayDouble = m_mayDouble;
  state.mayHalve = m_mayHalve;
  state.editableVirtualChannel = m_editableVirtualChannel;
  state.itemSelectable = m_itemSelectable;
  return BuildValueInstrumentMenu(loaded, state);
}

void CBargraphInstrument::OnContextMenu(CPoint point) { OpenContextMenu(*this, m_chart, point); }

void CBargraphInstrument::OnChartMouseDown(int button, int shift, int x, int y) {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  charts::ChartData& lines = chart->Data(2);
  if (TheReviewState().sessionMode == kSessionReview) {
    // A press in a review hides both threshold lines instead of starting a drag. Batching groups
    // the two changes into one update of the chart.
    chart->SetBatched(true);
    lines.SetState(1, charts::SeriesState::Hidden);
    lines.SetState(2, charts::SeriesState::Hidden);
    chart->SetBatched(false);
    return;
  }
  // A drag needs the plain left button and a threshold that is switched on. Types from kFollowing
  // upwards cannot be dragged.
  if (button != kBarLeftButton || shift != 0 || !m_thresholdOn || m_thresholdType >= kFollowing) return;
  // The line's end point in pixels; a horizontal bar's lines run across x.
  auto near = [&](int series) {
    int px = 0, py = 0;
    // When the point cannot be mapped to a pixel, the line counts as out of reach.
    if (!chart->DataToPixel(2, lines.X(series, 2), lines.Y(series, 2), px, py)) return false;
    return m_horizontal ? Near(x, px) : Near(y, py);
  };
  // Both flags may be set when the two lines lie close together; the drag then moves them as one.
  m_dragging1 = near(1);
  m_dragging2 = m_dualThreshold && near(2);
}

void CBargraphInstrument::OnChartMouseMove(int, int, int x, int y) {
  if (!m_dragging1 && !m_dragging2) return;
  if (TheReviewState().sessionMode == kSessionReview) return;
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  // Only while the cursor is over the instrument.
  CRect window;
  GetWindowRect(&window);
  CPoint cursor(x, y);
  m_chart.ClientToScreen(&cursor);
  if (!window.PtInRect(cursor)) return;
  // The value is read from dataY for both orientations, as the chart's mapping takes account of
  // the layout.
  double dataX = 0.0, dataY = 0.0;
  if (!chart->PixelToData(2, x, y, dataX, dataY)) return;
  // Clamped to the scale first, then cut to one decimal towards zero: 47.38 becomes 47.3, and 130
  // on a scale of 0 to 100 becomes 100.
  const double value = std::trunc(std::clamp(dataY, m_scaleMinimum, m_scaleMaximum) * 10.0) / 10.0;
  if (m_dragging1) m_threshold1 = value;
  if (m_dragging2) m_threshold2 = value;
  DrawThresholds();
}

void CBargraphInstrument::OnChartMouseUp(int, int, int, int) {
  m_dragging1 = m_dragging2 = false;
  // The moved thresholds are passed on once, at release. While dragging only the lines are
  // redrawn.
  SyncScaleInfo();
}

void CBargraphInstrument::EditSettings() {
  // Remembered before the dialog opens, because the same answer must select the dialog and later
  // the columns to store, even if the dialog changes the threshold type.
  const bool fixed = HasFixedThreshold();
  if (fixed) {
    CThresholdSettings dialog(this);
    if (dialog.DoModal() != IDOK) return;
    // Brings the threshold in line with the newly chosen type before the lines are drawn from it.
    UpdateAutoThreshold(0.0);
    DrawThresholds();
    if (m_thresholdType > kFollowing) m_damper.m_period = static_cast<float>(m_period);
  } else {
    CDampingSettings dialog(this);
    if (dialog.DoModal() != IDOK) return;
  }
  CRecBargraph row(&m_screen->ScreenDatabase());
  if (OpenOwnRowForWriting(row, *this) != kLoaded) return;
  // A period of 0 stands for damping switched off; LoadRow enables damping only for a period above
  // 0.
  row.TimePeriod = m_dampingOn[0] && m_dampingPeriod[0] > 0 ? static_cast<float>(m_dampingPeriod[0]) : 0.0f;
  if (fixed) {
    row.LagValue = m_lagValue;
    row.Period = m_period;
    row.DualThreshold = m_dualThreshold;
    row.ThresholdType = static_cast<short>(m_thresholdType);
    // For the other types the row keeps its stored first threshold.
    if (m_thresholdType == kFixed || m_thresholdType == kFollowing) row.ThresholdValue = m_threshold1;
    if (m_dualThreshold) row.Threshold2Value = m_threshold2;
  }
  row.Update();
}

void CBargraphInstrument::SelectArrayItem() {
  if (!ChooseArrayItem(m_algorithm, m_channel, m_effectiveAlgorithm, m_arrayItem)) return;
  // Outside a review the next block brings the new item's value. A review has no such block, so
  // the value is fetched at once.
  if (TheReviewState().sessionMode == kSessionReview) RefreshValue();
}
