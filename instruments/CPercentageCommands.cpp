// The user's side of the percentage instrument: its context menu and
// commands, and the dragging of its threshold line on the chart.
#include <algorithm>
#include <cmath>

#include "db/ScreenRecords.h"
#include "dialogs/CMAPercentageSettings.h"
#include "instruments/CDampingSettings.h"
#include "instruments/CPercentageInstrument.h"
#include "instruments/CScreen.h"
#include "instruments/InstrumentMenus.h"
#include "instruments/InstrumentRows.h"
#include "instruments/ReviewState.h"
#include "win32/UserMenu.h"

namespace {

constexpr int kPercentageLeftButton = 1;
constexpr int kPercentageDragReach = 4;  // pixels either side of the line
// Broadcast commands the instrument takes without acting on them.
constexpr int kPercentageIgnoredCommands[] = {6000, 6001, 6002, 6003, 6007, 6019, 6020, 8590};

void AppendItem(CMenu& menu, UINT id, int text, UINT state = MF_ENABLED) {
  menu.AppendMenu(MF_STRING | state, id, LoadLangString(text));
}

}  // namespace

// The returned handle still belongs to the caller's CMenu, which must outlive its use. Submenus
// are detached from their local CMenu objects, because a local that kept its handle would destroy
// the submenu on leaving its block; the parent menu destroys them along with itself.
HMENU CPercentageInstrument::BuildContextMenu(CMenu& menu) {
  if (!menu.CreatePopupMenu()) return nullptr;
  const ReviewState& state = TheReviewState();
  const bool review = ReviewMode();
  // A live session runs and shows moving data.
  const bool liveLock = !review && state.running && (!state.paused || state.frozen);
  const UINT rangeGrey = Greyed(m_autoScaling);
  // The row's original type decides whether the calculation is offered at all, while
  // m_calculationType is the present choice. An instrument switched to manual therefore keeps
  // these items and can go back.
  if (!review && m_originalCalculationType != 0) {
    AppendItem(menu, kJump, 1047);
    CMenu jump;
    jump.CreatePopupMenu();
    AppendItem(jump, kAutomatic, 1124);
    AppendItem(jump, kManual, 1073);
    // Positions, not command ids: 0 is automatic and 1 is manual, the reverse of the type's own
    // values.
    jump.CheckMenuRadioItem(0, 1, m_calculationType == 1 ? 0 : 1, MF_BYPOSITION);
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(jump.Detach()), LoadLangString(1048));
    AppendItem(menu, kCalculationSettings, 1078, Greyed(state.running || m_calculationType == 0));
    menu.AppendMenu(MF_SEPARATOR);
  }
  AppendItem(menu, kShowConnection, 1053);
  // Pausing a running session unlocks this item unless state.frozen is set: running, paused and
  // not frozen leaves liveLock false, while running, paused and frozen leaves it true.
  AppendItem(menu, kEditVirtualSettings, 1054, Greyed(!m_editableVirtualChannel || liveLock));
  AppendItem(menu, kDamping, 1083, Greyed(review || liveLock));
  if (!review) {
    AppendItem(menu, kEditSound, 1282, Greyed(state.splitterPresent || state.running));
    CMenu output;
    output.CreatePopupMenu();
    AppendItem(output, kOutputAbove, 1122);
    AppendItem(output, kOutputBelow, 1123);
    output.CheckMenuRadioItem(0, 1, m_outputAbove ? 0 : 1, MF_BYPOSITION);
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(output.Detach()), LoadLangString(1121));
  }
  menu.AppendMenu(MF_SEPARATOR);
  AppendItem(menu, kAutoScale, 1040, m_autoScaling ? MF_CHECKED : MF_UNCHECKED);
  AppendItem(menu, kHide, 2307);
  if (!review)
    AppendItem(menu, kMute, 2212, Greyed(!m_audioFeedback) | (m_muted ? MF_CHECKED : MF_UNCHECKED));
  AppendItem(menu, kCentre, 1041, rangeGrey);
  AppendItem(menu, kDoubleScale, 1065, Greyed(m_autoScaling || !m_mayDouble));
  AppendItem(menu, kHalveScale, 1066, Greyed(m_autoScaling || !m_mayHalve));
  menu.AppendMenu(MF_SEPARATOR);
  AppendItem(menu, kSelectItem, 1098, Greyed(!m_arrayItemMode || liveLock));
  return menu.m_hMenu;
}

// An unchanged type returns early, so repeated commands write no row. The member is set first
// because the later steps depend on it: LayoutControls empties the level text unless the type is
// 1, GetScaleInfo offers the threshold only for type 0, and SaveCalculationType stores it.
void CPercentageInstrument::SetCalculationType(std::int16_t type) {
  if (m_calculationType == type) return;
  m_calculationType = type;
  LayoutControls();
  SyncScaleInfo();
  SaveCalculationType();
}

// True means the command was taken, even if it changed nothing, as with an output side already in
// force or an id from the ignored list. Other ids return false.
bool CPercentageInstrument::OnCommand(int command) {
  switch (command) {
    case kJump:
      SetCalculationType(1);
      // Before any level was computed the threshold stays where it is.
      if (m_windowFull) m_threshold1 = JumpLevel();
      return true;
    case kAutomatic: SetCalculationType(1); return true;
    case kManual: SetCalculationType(0); return true;
    case kCalculationSettings: EditCalculationSettings(); return true;
    case kDamping: EditDamping(); return true;
    case kShowConnection:
    case kDesignShowConnection:
      ShowConnectedChannels(
          ChannelConnectionText(m_channel, m_channelDescription, m_arrayItemMode ? m_effectiveAlgorithm : 0, m_arrayItem),
          0);
      return true;
    case kEditVirtualSettings: m_screen->EditVirtChannelSettings(-1); return true;
    case kEditSound:
    case kDesignEditSound: EditSound(); return true;
    case kOutputAbove:
    case kOutputBelow: {
      const bool above = command == kOutputAbove;
      if (above == m_outputAbove) return true;
      m_outputAbove = above;
      SaveFeedbackFlags();
      return true;
    }
    case kAutoScale: ToggleDisplayOption(); return true;
    case kHide: HideFromScreen(); return true;
    case kMute:
      m_muted = !m_muted;
      SaveFeedbackFlags();
      return true;
    case kCentre:
    case kDoubleScale:
    case kHalveScale: Rescale(command); return true;
    case kSelectItem: SelectArrayItem(); return true;
    default: return std::find(std::begin(kPercentageIgnoredCommands), std::end(kPercentageIgnoredCommands), command) !=
                    std::end(kPercentageIgnoredCommands);
  }
}

// Any command but centre and double narrows the range. ApplyScaleRange must follow the new limits:
// it recounts m_steps, which the next rescale is given, and the flags that grey the double and
// halve items.
void CPercentageInstrument::Rescale(int command) {
  if (command == kCentre)
    ComputeRangeAroundValue(m_steps, m_minimum, m_maximum, m_twoPolarity);
  else if (command == kDoubleScale)
    ComputeWidenedRange(m_steps, m_minimum, m_maximum, m_twoPolarity);
  else
    ComputeNarrowedRange(m_steps, m_minimum, m_maximum);
  m_rangeChanged = true;
  ApplyScaleRange();
  if (TheReviewState().currentInstrument == this) SyncScaleInfo();
}

// Cancel leaves members and row alone. After OK the members change first, so the new target
// applies even if the row cannot be opened. The period is taken over only when m_thresholdMovement
// is 1; otherwise member and stored value both stay.
void CPercentageInstrument::EditCalculationSettings() {
  CMAPercentageSettings dialog(this, m_controlId);
  dialog.TargetValue = m_targetValue;
  dialog.Period = m_movePeriod;
  dialog.AutomaticStep = m_thresholdMovement;
  if (dialog.DoModal() != IDOK) return;
  m_targetValue = dialog.TargetValue;
  if (m_thresholdMovement == 1) m_movePeriod = dialog.Period;
  CRecPercentage row(&m_screen->ScreenDatabase());
  if (OpenOwnRowForWriting(row, *this) != kLoaded) return;
  row.TargetValue = m_targetValue;
  if (m_thresholdMovement == 1) row.Period = m_movePeriod;
  row.Update();
}

void CPercentageInstrument::EditDamping() {
  CDampingSettings dialog(this);
  if (dialog.DoModal() != IDOK) return;
  CRecPercentage row(&m_screen->ScreenDatabase());
  if (OpenOwnRowForWriting(row, *this) != kLoaded) return;
  // The row has one number for both switch and period: 0 means off, and LoadRow reads it that way.
  // A period of 5 with damping off is stored as 0, so the 5 is gone after a reload.
  row.TimePeriod = m_dampingOn[0] && m_dampingPeriod[0] > 0 ? static_cast<float>(m_dampingPeriod[0]) : 0.0f;
  row.Update();
}

void CPercentageInstrument::EditSound() {
  // The designer keeps the switch for the save of its screen.
  if (EditSoundFeedback(1, 0) && !IsDesignMode()) SaveFeedbackFlags();
}

void CPercentageInstrument::SelectArrayItem() {
  // ChooseArrayItem can write into m_arrayItem, so the old item is kept for comparison. A real
  // change empties the window, whose samples came from the other item.
  const int before = m_arrayItem;
  if (!ChooseArrayItem(m_algorithm, m_channel, m_effectiveAlgorithm, m_arrayItem) || m_arrayItem == before) return;
  ResetDisplay();
  if (ReviewMode()) RefreshValue();
}

void CPercentageInstrument::OnChartMouseDown(int button, int shift, int x, int y) {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  charts::ChartData& line = chart->Data(2);
  if (ReviewMode()) {
    chart->SetBatched(true);
    line.SetState(1, charts::SeriesState::Hidden);
    chart->SetBatched(false);
    return;
  }
  if (button != kPercentageLeftButton || shift != 0 || m_calculationType != 0) return;
  int px = 0, py = 0;
  if (!chart->DataToPixel(2, line.X(1, 2), line.Y(1, 2), px, py)) return;
  const int mouse = m_horizontal ? x : y;
  const int end = m_horizontal ? px : py;
  // Both bounds are exclusive: with the line at pixel 100, presses from 97 to 103 start a drag and
  // 96 or 104 do not.
  m_dragging = mouse > end - kPercentageDragReach && mouse < end + kPercentageDragReach;
}

void CPercentageInstrument::OnChartMouseMove(int, int, int x, int y) {
  if (!m_dragging || ReviewMode()) return;
  CRect window;
  m_chart.GetWindowRect(&window);
  CPoint cursor(x, y);
  m_chart.ClientToScreen(&cursor);
  if (!window.PtInRect(cursor)) return;
  DragThresholdTo(x, y);
}

void CPercentageInstrument::DragThresholdTo(int x, int y) {
  charts::Chart2D* chart = Chart();
  double dataX = 0.0, dataY = 0.0;
  if (!chart || !chart->PixelToData(2, x, y, dataX, dataY)) return;
  // Y is the value in both orientations; only the pixel test in OnChartMouseDown depends on
  // m_horizontal. The cut goes toward zero: 12.37 becomes 12.3 and -12.37 becomes -12.3.
  const double value = dataY;
  // Cut to one decimal in double precision: a 32-bit product would wrap
  // for values beyond about 214 million.
  m_threshold1 = std::trunc(std::clamp(value, m_minimum, m_maximum) * 10.0) / 10.0;
  DrawThresholdLine();
}

// Dragging only moves the member and redraws the line; the scale info follows once, here, after a
// release without a drag too. The row gets the threshold in SaveToDatabase.
void CPercentageInstrument::OnChartMouseUp(int, int, int, int) {
  m_dragging = false;
  SyncScaleInfo();
}
