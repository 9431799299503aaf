/*
 * Shows one channel's value on a scale control, with up to two thresholds, a title, a colour
 * change and sound feedback. LoadFromDatabase reads the row, creates the window and hands the
 * settings to the control. Live blocks enter at ProcessBlock, which damps them, looks for
 * threshold crossings and passes the last value to ShowValue; in review RefreshValue fetches the
 * value at the review time and uses the same ShowValue. The members hold the state, and the Push
 * methods copy range, value, thresholds and colour to the control, so a changed member shows only
 * after its push.
 */
#include "instruments/CScaleInstrument.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "acquisition/AcquisitionConstants.h"
#include "datafiles/ChannelLabels.h"
#include "datafiles/Formatting.h"
#include "db/ScreenRecords.h"
#include "instruments/CDampingSettings.h"
#include "instruments/CScreen.h"
#include "instruments/CThresholdSettings.h"
#include "instruments/InstrumentMenus.h"
#include "instruments/InstrumentNumbers.h"
#include "instruments/InstrumentRows.h"
#include "instruments/ReviewState.h"
#include "instruments/ScaleRows.h"
#include "instruments/ValueBlocks.h"
#include "mfc/EventSinkMap.h"
#include "win32/DialogTemplate.h"
#include "win32/UserMenu.h"

namespace {

// Label positions of the scale control.
constexpr short kLabelsBeside = 3, kLabelsBelow = 0;
// Broadcast commands the scale takes without acting on them.
constexpr int kIgnoredScaleCommands[] = {6000, 6001, 6002, 6003, 6007, 6019, 6020};

void RegisterScaleTemplate() {
  win32::DialogTemplate dialog;
  dialog.style = WS_CHILD | DS_SETFONT;
  dialog.cx = 60;
  dialog.cy = 120;
  // Created without WS_VISIBLE: the title stays hidden until ApplyLoadedSettings shows it.
  dialog.items.push_back({CScaleInstrument::kTitleId, u"Edit", u"", ES_CENTER | ES_READONLY, 0, 0, 0, 60, 10});
  dialog.items.push_back({CScaleInstrument::kScaleId, CQZScalora::kClassId, u"", WS_VISIBLE, 0, 0, 10, 60, 110});
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CScaleInstrument::kTemplateId), std::move(dialog));
}

// The cast is unchecked. It holds because LoadFromDatabase of this class is what installs the
// function as m_crossingTest.
bool ScaleOutputTest(CInstrument* instrument, float value) {
  return static_cast<CScaleInstrument*>(instrument)->IsOutputOn(value);
}

}  // namespace

BEGIN_EVENTSINK_MAP(CScaleInstrument, CInstrument)
  ON_EVENT(CScaleInstrument, CScaleInstrument::kScaleId, CQZScalora::kChanged, &CScaleInstrument::OnChangedScale,
           VTS_I4)
END_EVENTSINK_MAP()

CScaleInstrument::CScaleInstrument(CScreen* host) : CScaleInstrument(host, kTemplateId, kScaleId, kTitleId) {
  // Registered once, by the first scale built through this constructor. The constructor it
  // delegates to registers nothing, so a class that passes its own template id must register that
  // template itself.
  static const bool registered = (RegisterScaleTemplate(), true);
  (void)registered;
  m_sizeClass = 1;
}

CScaleInstrument::CScaleInstrument(CScreen* host, UINT templateId, int scaleId, int titleId)
    : CInstrument(templateId, host), m_title(false, false), m_scaleId(scaleId), m_titleId(titleId) {}

bool CScaleInstrument::Reviewing() const { return CurrentSessionMode() == kSessionReview; }

BOOL CScaleInstrument::OnInitDialog() {
  // Create in LoadRow brings the code here before the row's settings are read, so only properties
  // that do not depend on the row are set in this method.
  CInstrument::OnInitDialog();
  m_scale.SubclassDlgItem(m_scaleId, this);
  m_title.SubclassDlgItem(m_titleId, this);
  if (m_scale.GetControlSite()) {
    m_scale.SetBorderVisible(false);
    m_scale.SetShowSignal(true);
    m_scale.SetLabelPos(kLabelsBeside);
    m_scale.SetMargin(0);
    m_scale.SetThumbColor(kThumbColor);
    m_scale.SetThumb2Color(kThumb2Color);
  }
  m_title.SetTransparent(false);
  if (!Reviewing()) m_scale.keyTarget = this;
  // Layout does nothing until this is set, so a WM_SIZE that arrives during creation does not move
  // controls that are not attached yet.
  m_initialised = true;
  return TRUE;
}

int CScaleInstrument::LoadFromDatabase(int controlId) {
  const int result = LoadRow(controlId);
  // A check-mode load returns kLoaded without having made a window, so the result alone does not
  // prove that there is a control to set up.
  if (result != kLoaded || !m_hWnd || !m_scale.GetControlSite()) return result;
  ApplyLoadedSettings();
  if (m_thresholdOn) {
    // The sources are pointers to the members, not copies, so the crossing search follows a
    // threshold that is dragged or edited later.
    m_crossingTest = &ScaleOutputTest;
    m_threshold1Source = &m_threshold1;
    m_threshold2Source = &m_threshold2;
  }
  if (!IsDesignMode()) {
    UpdateAutoThreshold(0.0);
    PushValue(0.0f);
    if (!Reviewing()) UpdateThresholdDisplay();
  }
  m_scale.SetThumbEnabled(m_thresholdOn && m_thresholdType < kFollowing);
  m_scale.SetThumb2Enabled(m_dualThreshold);
  // A review's crossings start from no state, whatever ran before.
  if (Reviewing()) m_lastState = 2;
  // Whether the title takes room is known only now that the row is read, so the sizes set during
  // creation are worked out again.
  Layout();
  return kLoaded;
}

void CScaleInstrument::ApplyLoadedSettings() {
  m_scale.SetBackColor(m_backgroundColor);
  m_scale.SetLabelPos(m_horizontal ? kLabelsBeside : kLabelsBelow);
  m_scale.SetFillColor(ContrastColor(m_backgroundColor));
  m_scale.SetForeColor(ContrastColor(m_backgroundColor));
  ApplyRange();
  m_scale.SetSignalColor(m_color);
  if (IsDesignMode() || m_showTitle) {
    m_title.SetWindowText(m_name);
    m_title.SetBkColor(m_backgroundColor);
    m_title.SetTextColor(ContrastColor(m_backgroundColor));
    m_title.ShowWindow(SW_SHOW);
  }
}

int CScaleInstrument::LoadRow(int controlId) {
  CRecScale row(&m_screen->ScreenDatabase());
  const int found = OpenInstrumentRow(row, controlId, false);
  if (found != kLoaded) return found;
  const int checked = scale_rows::ReadChannel(*this, row);
  // In check mode the channel check is the whole answer: no window is created and no settings are
  // read.
  if (checked != kLoaded || m_screen->m_checkMode) return checked;
  if (!Create(kTemplateId, m_screen->ClientWindow())) return kLoadNoWindow;
  m_maximum = row.Max;
  m_minimum = row.Min;
  m_colorAbove = static_cast<COLORREF>(row.ColorAbove);
  m_horizontal = row.Horizontal != 0;
  scale_rows::ReadSettings(*this, row);
  return kLoaded;
}

void CScaleInstrument::WriteRow(CRecScale& row) const {
  scale_rows::WriteCommonColumns(*this, row);
  row.Max = m_maximum;
  row.Min = m_minimum;
  row.ColorAbove = static_cast<int>(m_colorAbove);
  row.Horizontal = m_horizontal;
}

void CScaleInstrument::Layout() {
  if (!m_initialised || !m_scale.m_hWnd) return;
  CRect client;
  GetClientRect(&client);
  int top = 0;
  // The designer shows the title even when it is switched off, but the scale moves down only for a
  // title that is switched on. With a title 20 high in a client of 200, the scale gets top 20 and
  // height 180; with the title off it gets all 200.
  if ((IsDesignMode() || m_showTitle) && m_title.m_hWnd) {
    CRect title;
    m_title.GetWindowRect(&title);
    m_title.MoveWindow(0, 0, client.Width(), title.Height(), TRUE);
    if (m_showTitle) top = title.Height();
  }
  m_scale.MoveWindow(0, top, client.Width(), client.Height() - top, TRUE);
}

LRESULT CScaleInstrument::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
      if (const auto brush = CTextControl::AnswerCtlColor({&m_title}, wParam, lParam)) return *brush;
      break;
    case WM_COMMAND:
      // A high word of 0 marks a menu command; control notifications such as EN_CHANGE carry a
      // nonzero code and go to the base class, as do commands that OnCommand does not know.
      if (HIWORD(wParam) == 0 && OnCommand(LOWORD(wParam))) return 0;
      break;
    default: break;
  }
  const LRESULT result = CInstrument::WindowProc(message, wParam, lParam);
  if (message == WM_CONTEXTMENU) OnContextMenu(m_contextMenuPoint);
  if (message == WM_SIZE) Layout();
  return result;
}

void CScaleInstrument::StartDisplay() {
  // The inhibit instrument is looked up only on the change from stopped to running, so a repeated
  // start does not search the screen again.
  if (!m_running) m_inhibit.FindInstrument(*m_screen);
  m_running = true;
}

void CScaleInstrument::ResetDisplay() {
  // Stays set until ProcessBlock has worked through a block with usable values.
  m_restart = true;
  PushValue(0.0f);
  m_outputActive = false;
  m_displayedValue = acq::kNoData;
}

void CScaleInstrument::ToggleDisplayOption() { ToggleAutoScaling(m_autoScaling); }

bool CScaleInstrument::IsInhibited() { return m_inhibit.Active(); }

bool CScaleInstrument::GetDataInput(int index, InputDescriptor& input) {
  return DescribeValueAndInhibitInputs(*this, index, input);
}

void CScaleInstrument::ProcessBlock(const float* samples, const ConsumerBlockInfo& info, int count) {
  if (count <= 0) return;
  if (BlockPrecedesData(info)) m_displayedValue = acq::kNoData;
  std::vector<float>& values = TakeBlockValues(samples, count, {m_arrayItemMode, m_itemStride, m_arrayItem},
                                              m_displayedValue, m_validSampleReceived, m_blockValues);
  // Leaves before m_restart is cleared, so a block without usable values does not use up the
  // restart.
  if (!m_validSampleReceived || values.empty()) return;
  const int m = static_cast<int>(values.size());
  // Damping comes first because the crossing search, the display and the forwarded output all read
  // this same buffer.
  if (m_dampingPeriod[0] > 0) SmoothBlock(values.data(), info.effectiveRate, m, 1);
  if (m_thresholdOn) FindThresholdCrossings(values.data(), m, info);
  // A pause stops the display and the forwarded output but not the crossing search above. Only the
  // block's last value is shown, while the whole block is forwarded.
  if (!m_paused) {
    ShowValue(values.back());
    if (m_thresholdEnabled) ForwardOutputBlock(values.data(), info, m);
  }
  m_restart = false;
}

bool CScaleInstrument::IsOutputOn(float value) const {
  const double v = value;
  // The comparisons are strict, so a value exactly on the threshold is off for either side: with a
  // threshold of 10 and output above, 10 is off and 10.1 is on.
  if (!m_dualThreshold) return m_outputAbove ? v > m_threshold1 : v < m_threshold1;
  // The two thresholds may stand in either order. With 10 and 5, output above means inside the
  // band, so 7 is on; otherwise outside it, so 4 and 11 are on. 5 and 10 themselves are off both
  // ways.
  const double low = std::min(m_threshold1, m_threshold2);
  const double high = std::max(m_threshold1, m_threshold2);
  return m_outputAbove ? low < v && v < high : v < low || v > high;
}

void CScaleInstrument::ShowValue(float value) {
  // An invalid value leaves the last display, colour and feedback as they are.
  if (!acq::IsValid(value)) return;
  m_lastShown = value;
  PushValue(value);
  if (m_autoScaling) AutoScale();
  if (m_thresholdOn) {
    // The threshold is updated before the output is judged, so the value is compared with the
    // threshold that is then displayed.
    UpdateAutoThreshold(value);
    m_outputActive = IsOutputOn(value);
    DetectThresholdChange();
    UpdateThresholdDisplay();
  }
  // In review, or with a colour change of 0, the normal colour stays. Setting 2 follows the output
  // and any other setting follows the inhibit. The control is touched only when the state flips.
  const bool state = Reviewing() || m_colorChange == 0 ? false : m_colorChange == 2 ? m_outputActive : IsInhibited();
  if (state != m_colorState) {
    m_colorState = state;
    UpdateSignalColor();
  }
  const auto& sides = m_feedback.sides;
  if (TheProgramFeedback().soundOn && (sides[0].kind != kNoFeedback || sides[1].kind != kNoFeedback))
    UpdateFeedback(value);
}

void CScaleInstrument::DetectThresholdChange() {
  // True for one call per change: after a move from 10 to 12 the first call reports it and stores
  // 12, and the next finds no difference. The second threshold counts only in dual mode.
  m_thresholdsMoved = m_threshold1 != m_lastThreshold1 || (m_dualThreshold && m_threshold2 != m_lastThreshold2);
  if (!m_thresholdsMoved) return;
  m_lastThreshold1 = m_threshold1;
  m_lastThreshold2 = m_threshold2;
}

void CScaleInstrument::UpdateSignalColor() {
  if (!m_scale.GetControlSite()) return;
  try {
    PushValueColor(m_colorState ? m_colorAbove : m_color);
  } catch (...) {
    // A colour the control refuses leaves the bar as it is.
  }
}

void CScaleInstrument::PushValue(float value) {
  if (m_scale.GetControlSite()) m_scale.SetValue(value);
}

void CScaleInstrument::PushRange() { m_scale.SetMinMax(m_minimum, m_maximum); }

void CScaleInstrument::PushThresholdMarks(bool first, bool second) {
  m_scale.SetShowThumb(first);
  m_scale.SetShowThumb2(second);
}

void CScaleInstrument::PushThresholds() {
  m_scale.SetThreshold(m_threshold1);
  if (m_dualThreshold) m_scale.SetThreshold2(m_threshold2);
}

void CScaleInstrument::PushValueColor(COLORREF color) { m_scale.SetSignalColor(color); }

void CScaleInstrument::UpdateThresholdDisplay() {
  if (!m_scale.GetControlSite()) return;
  const bool shown = m_thresholdOn && !Reviewing();
  // Positions go first, so a mark does not appear at an old threshold.
  if (shown) PushThresholds();
  PushThresholdMarks(shown, shown && m_dualThreshold);
}

void CScaleInstrument::EnableThresholdThumbs() {
  const bool review = Reviewing();
  m_scale.SetThumbEnabled(!review && m_thresholdOn && m_thresholdType < kFollowing);
  m_scale.SetThumb2Enabled(!review && m_dualThreshold);
}

void CScaleInstrument::OnChangedScale(LONG) {
  // Here the control is the source: a moved thumb is read back into the members before anything
  // else uses them. Without the dual threshold the control's second value is ignored.
  m_threshold1 = m_scale.GetThreshold();
  if (m_dualThreshold) m_threshold2 = m_scale.GetThreshold2();
  PushThresholds();
  SyncScaleInfo();
  UpdateSignalColor();
}

void CScaleInstrument::UpdateScaleSteps() {
  const ScaleSteps counted = CountScaleSteps(m_minimum, m_maximum, m_twoPolarity);
  m_steps = counted.steps;
  m_mayDouble = counted.mayDouble;
  m_mayHalve = counted.mayHalve;
}

void CScaleInstrument::ApplyRange() {
  // The steps are counted even without a control, because the scaling commands and the menu depend
  // on them. Code that changes the range must therefore come through here.
  UpdateScaleSteps();
  if (m_scale.GetControlSite()) PushRange();
}

void CScaleInstrument::AutoScale() {
  if (!acq::IsValid(m_displayedValue)) return;
  // A value on a limit counts as outside: with a range of 0 to 100, 99 keeps the range, while 100
  // or 0 moves it.
  if (m_displayedValue > m_minimum && m_displayedValue < m_maximum) return;
  ComputeBandAroundValue(m_steps, m_minimum, m_maximum, m_twoPolarity);
  ApplyRange();
  m_rangeChanged = true;
  // Only the instrument that the review state names as current passes its new scale on.
  if (TheReviewState().currentInstrument == this) SyncScaleInfo();
}

// A bar child follows this scale: it mirrors the value last shown on its
// range and takes the colour state (state[1]; state[0], the invert flag of a
// bar graph, stays as the caller gave it).
void CScaleInstrument::GetThresholdBlock(ThresholdInfo& info) {
  info.threshold1 = m_threshold1;
  info.threshold2 = m_threshold2;
  info.scaleMinimum = m_minimum;
  info.scaleMaximum = m_maximum;
  // The float's bits are copied, not its number converted, so a reader of valueWord has to take it
  // as a float again.
  std::memcpy(&info.valueWord, &m_lastShown, sizeof info.valueWord);
  info.state[1] = m_colorState ? 1 : 0;
}

ScaleInfo CScaleInstrument::GetScaleInfo(ScaleInfo& info) {
  info.inputs = 1;
  // Limits and thresholds travel as floats here and in SetScaleInfo, so a value with more digits
  // comes back rounded.
  info.minimum[0] = static_cast<float>(m_minimum);
  info.maximum[0] = static_cast<float>(m_maximum);
  info.instrumentWords[0] = m_twoPolarity;
  info.scaleLocked = m_autoScaling;
  info.thresholdPresent[0][0] = m_thresholdOn;
  info.thresholdPresent[0][1] = m_dualThreshold;
  if (m_thresholdOn) {
    info.thresholds[0][0] = static_cast<float>(m_threshold1);
    if (m_dualThreshold) info.thresholds[0][1] = static_cast<float>(m_threshold2);
  }
  return info;
}

bool CScaleInstrument::SetScaleInfo(ScaleInfo info) {
  m_minimum = info.minimum[0];
  m_maximum = info.maximum[0];
  // AutoScale and Rescale set this flag for a range changed here; a range handed in from outside
  // clears it.
  m_rangeChanged = false;
  ApplyRange();
  if (m_thresholdOn) {
    m_threshold1 = info.thresholds[0][0];
    if (m_dualThreshold) m_threshold2 = info.thresholds[0][1];
    if (m_scale.GetControlSite()) PushThresholds();
  }
  MarkModified();
  return true;
}

void CScaleInstrument::RefreshValue() {
  const double time = TheReviewState().reviewTime;
  const std::optional<float> shown = ReviewTimeValue(*m_screen, m_channel, m_arrayItemMode, m_arrayItem, time);
  // With no value at the review time the scale keeps what it showed before.
  if (!shown) return;
  const float value = *shown;
  ShowValue(value);
  m_displayedValue = value;
  // AutoScale tests m_displayedValue, which receives the new value only after ShowValue has
  // returned, so this call is the one that fits the range to it.
  if (m_autoScaling) AutoScale();
}

bool CScaleInstrument::SaveToDatabase() {
  CRecScale row(&m_screen->ScreenDatabase());
  if (OpenOwnRowForWriting(row, *this) != kLoaded) return false;
  // Only the range, auto scaling and the thresholds are written; WriteRow covers the wider set of
  // columns. Without the dual threshold the stored second one is left alone.
  row.Max = m_maximum;
  row.Min = m_minimum;
  row.AutoScaling = m_autoScaling;
  row.ThresholdValue = m_threshold1;
  if (m_dualThreshold) row.Threshold2Value = m_threshold2;
  return row.Update();
}

void CScaleInstrument::SaveFeedbackFlags() { scale_rows::SaveFeedbackFlags<CRecScale>(*this); }

void CScaleInstrument::SaveSettings() { scale_rows::SaveSettings<CRecScale>(*this); }

HMENU CScaleInstrument::BuildContextMenu(CMenu& loaded) {
  ValueMenuState state;
  state.threshold = m_thresholdOn;
  state.dual = m_dualThreshold;
  state.outputMode = m_outputAbove ? 1 : 0;
  state.autoScaling = m_autoScaling;
  state.audioFeedback = m_audioFeedback != 0;
  state.muted = m_muted != 0;
  // These two come from the last step count in UpdateScaleSteps, so they match the range as long
  // as it was changed through ApplyRange.
  state.mayDouble = m_mayDouble;
  state.mayHalve = m_mayHalve;
  state.editableVirtualChannel = m_editableVirtualChannel;
  state.itemSelectable = m_arrayItemMode;
  return BuildValueInstrumentMenu(loaded, state);
}

void CScaleInstrument::OnContextMenu(CPoint point) { OpenContextMenu(*this, MenuAnchor(), point); }

bool CScaleInstrument::OnCommand(int command) {
  switch (command) {
    case kShowConnection:
    case kDesignShowConnection:
      ShowConnectedChannels(
          ChannelConnectionText(m_channel, m_channelDescription, m_arrayItemMode ? m_effectiveAlgorithm : 0, m_arrayItem),
          0);
      return true;
    case kEditVirtualSettings: m_screen->EditVirtChannelSettings(-1); return true;
    case kSettings: EditSettings(); return true;
    case kEditSound:
    case kDesignEditSound:
      // The designer keeps the switch for the save of its screen.
      if (EditSoundFeedback(m_thresholdOn, m_dualThreshold) && !IsDesignMode()) SaveFeedbackFlags();
      return true;
    case kOutputAbove:
    case kOutputBelow: {
      const bool above = command == kOutputAbove;
      // Choosing the side already in force writes nothing to the database. A new side takes effect
      // with the next value that IsOutputOn judges.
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
    default:
      // The listed commands are reported as handled, which keeps WindowProc from passing them to
      // the base class; any other unknown command returns false and goes there.
      return std::find(std::begin(kIgnoredScaleCommands), std::end(kIgnoredScaleCommands), command) !=
             std::end(kIgnoredScaleCommands);
  }
}

void CScaleInstrument::Rescale(int command) {
  if (command == kCentre)
    ComputeRangeAroundValue(m_steps, m_minimum, m_maximum, m_twoPolarity);
  else if (command == kDoubleScale)
    ComputeWidenedRange(m_steps, m_minimum, m_maximum, m_twoPolarity);
  else
    ComputeNarrowedRange(m_steps, m_minimum, m_maximum);
  // Recounts the steps for the new range, so the next menu offers doubling and halving according
  // to it.
  ApplyRange();
  m_rangeChanged = true;
  if (TheReviewState().currentInstrument == this) SyncScaleInfo();
}

void CScaleInstrument::EditSettings() {
  if (m_thresholdOn) {
    CThresholdSettings dialog(this);
    // Cancel leaves before anything is refreshed or saved.
    if (dialog.DoModal() != IDOK) return;
    EnableThresholdThumbs();
    // An edited threshold type can change both the thumbs and the threshold itself, so the thumbs
    // are set, the threshold updated and the marks redrawn, in that order.
    UpdateAutoThreshold(0.0);
    UpdateThresholdDisplay();
    if (m_thresholdType > kFollowing) m_damper.m_period = static_cast<float>(m_period);
  } else {
    CDampingSettings dialog(this);
    if (dialog.DoModal() != IDOK) return;
  }
  SaveSettings();
}

void CScaleInstrument::SelectArrayItem() {
  if (!ChooseArrayItem(m_algorithm, m_channel, m_effectiveAlgorithm, m_arrayItem)) return;
  // A live scale gets the new item's value with its next block; in review it has to be fetched at
  // once.
  if (Reviewing()) RefreshValue();
}
