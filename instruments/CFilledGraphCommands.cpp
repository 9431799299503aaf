// The filled graph's context menu and its commands. The commands that change
// a setting the row keeps (damping, constant range, template width, output
// side, sound and mute) write it into the row at once.
#include <cmath>

#include "datafiles/ChannelLabels.h"
#include "datafiles/MessageBoxes.h"
#include "db/ScreenRecords.h"
#include "instruments/CConstantRangeSettings.h"
#include "instruments/CDampingSettings.h"
#include "instruments/CFilledGraphInstrument.h"
#include "instruments/CScreen.h"
#include "instruments/CTemplateTestOptions.h"
#include "instruments/InstrumentMenus.h"
#include "instruments/InstrumentRows.h"
#include "instruments/ReviewState.h"

namespace {

// Menu entry that the filled graph has no use for; BuildContextMenu deletes it from the output
// submenu and OnGraphCommand has no case for it.
constexpr UINT kOutputThird = 33263;

// Writes columns of the graph's own row: nothing when the table cannot be
// opened, text 1036 when the row is missing.
template <class Write>
void WriteFilledGraphRow(CFilledGraphInstrument& graph, Write write) {
  CRecFilledGraph row(&graph.m_screen->ScreenDatabase());
  if (OpenOwnRowForWriting(row, graph) != CInstrument::kLoaded) return;
  // Edit has to come before the columns are set and Update after them, as with any recordset.
  // Columns that the callback does not touch keep their stored values.
  row.Edit();
  write(row);
  row.Update();
}

}  // namespace

// The session's flags decide, not the graph's own: a pause that goes on
// processing leaves the instruments running.
bool CFilledGraphInstrument::SettingsLocked() const {
  // Running without a pause locks, and a running session that is paused locks only while frozen is
  // set. In a review session the answer is false whatever the flags say.
  const ReviewState& state = TheReviewState();
  return !InReviewSession() && state.running && (!state.paused || state.frozen);
}

// The returned handle is a submenu of the caller's menu object, so that object must live until the
// popup has been tracked. A menu that cannot be loaded gives null, and the caller then shows
// nothing.
HMENU CFilledGraphInstrument::BuildContextMenu(CMenu& loaded) {
  const bool review = InReviewSession();
  const bool locked = SettingsLocked();
  const ReviewState& session = TheReviewState();
  RegisterValueInstrumentMenu();
  if (!loaded.LoadMenu(kMenuId)) return nullptr;
  CMenu& menu = *loaded.GetSubMenu(0);
  NameMenuItem(menu, kShowConnection, 1053);
  NameMenuItem(menu, kEditVirtualSettings, 1054);
  GreyMenuItem(menu, kEditVirtualSettings, !m_editableVirtualChannel || locked);
  if (const int popup = PositionOfPopup(menu, kFirstVirtualEntry); popup >= 0) menu.DeleteMenu(popup, MF_BYPOSITION);
  NameMenuItem(menu, kDamping, 1083);
  GreyMenuItem(menu, kDamping, review || locked);
  NameMenuItem(menu, kEditSound, 1282);
  GreyMenuItem(menu, kEditSound, session.splitterPresent || review || session.running);
  const int output = PositionOfPopup(menu, kOutputAbove);
  // The output submenu stays only for a fixed threshold outside a review; otherwise the branch
  // below removes the whole popup.
  if (HasFixedThreshold() && !review && output >= 0) {
    CMenu& sub = *menu.GetSubMenu(output);
    // The submenu's own handle is passed again with MF_POPUP, so the entry still opens it while
    // its caption changes.
    menu.ModifyMenu(output, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(sub.m_hMenu), LoadLangString(1121));
    if (session.running) menu.EnableMenuItem(output, MF_BYPOSITION | MF_GRAYED);
    NameMenuItem(sub, kOutputAbove, 1122);
    NameMenuItem(sub, kOutputBelow, 1123);
    sub.DeleteMenu(kOutputThird, MF_BYCOMMAND);
    // The radio mark goes by position, not command id: 0 is above and 1 is below.
    sub.CheckMenuRadioItem(0, 1, m_outputAbove ? 0 : 1, MF_BYPOSITION);
  } else if (output >= 0) {
    menu.DeleteMenu(output, MF_BYPOSITION);
  }
  NameMenuItem(menu, kAutoScale, 1040);
  CheckMenuCommand(menu, kAutoScale, m_autoScaling);
  NameMenuItem(menu, kHide, 2307);
  if (review) {
    menu.DeleteMenu(kMute, MF_BYCOMMAND);
  } else {
    NameMenuItem(menu, kMute, 2212);
    GreyMenuItem(menu, kMute, !m_audioFeedback);
    CheckMenuCommand(menu, kMute, m_muted != 0);
  }
  NameMenuItem(menu, kRange, 1433);
  GreyMenuItem(menu, kRange, locked);
  NameMenuItem(menu, kTemplateWidth, 1159);
  // With two lines the width is the distance between them and not a line thickness, so the entry
  // is open only for a single template line.
  GreyMenuItem(menu, kTemplateWidth, !m_template || m_showAsTwoLines || locked);
  // Automatic scaling and a constant range both set the span themselves, so doubling and halving
  // by hand are greyed. Otherwise the two flags that ApplyScale sets when rounding decide.
  const bool fixedScale = m_autoScaling || m_constantRange;
  NameMenuItem(menu, kDoubleScale, 1065);
  GreyMenuItem(menu, kDoubleScale, fixedScale || !m_mayDouble);
  NameMenuItem(menu, kHalveScale, 1066);
  GreyMenuItem(menu, kHalveScale, fixedScale || !m_mayHalve);
  NameMenuItem(menu, kSelectItem, 1098);
  GreyMenuItem(menu, kSelectItem, !m_arrayItemSelectable || locked);
  return menu.m_hMenu;
}

// From the keyboard the menu opens at the chart's top-left corner.
void CFilledGraphInstrument::OnContextMenu(CPoint point) {
  CMenu loaded;
  if (const HMENU popup = BuildContextMenu(loaded)) TrackMenuAtClientCorner(*this, &m_chart, popup, point);
}

// True tells WindowProc that the command is finished; false passes it on to the base class.
bool CFilledGraphInstrument::OnGraphCommand(int command) {
  switch (command) {
    case kShowConnection:
    case kDesignShowConnection: OnShowConnectedChannels(); return true;
    case kEditVirtualSettings: m_screen->EditVirtChannelSettings(-1); return true;
    case kDamping: OnDampingSettings(); return true;
    case kEditSound:
    case kDesignEditSound: OnSoundSettings(); return true;
    case kOutputAbove: OnOutput(true); return true;
    case kOutputBelow: OnOutput(false); return true;
    case kAutoScale: ToggleDisplayOption(); return true;
    case kHide: HideFromScreen(); return true;
    case kMute: OnMuteSound(); return true;
    case kRange: OnConstantRangeSettings(); return true;
    case kTemplateWidth: OnTemplateWidth(); return true;
    case kDoubleScale: OnChangeScale(true); return true;
    case kHalveScale: OnChangeScale(false); return true;
    case kSelectItem: OnSelectArrayItem(); return true;
    // These commands are swallowed without any effect, so the base class does not get them from
    // here.
    case 6000:
    case 6001:
    case 6002:
    case 6003:
    case 6007:
    case 6019:
    case 6020:
    case 8590: return true;
    default: return false;
  }
}

void CFilledGraphInstrument::OnShowConnectedChannels() {
  ShowConnectedChannels(ChannelConnectionText(m_channel, m_channelDescription,
                                              m_arrayItemSelectable ? m_arrayAlgorithm : 0, m_arrayItem),
                        0);
}

void CFilledGraphInstrument::OnDampingSettings() {
  CDampingSettings dialog(this);
  if (dialog.DoModal() != IDOK) return;
  WriteFilledGraphRow(*this, [this](CRecFilledGraph& row) {
    // Zero in the row means no damping, which is how LoadFromDatabase reads it. A period of 5 that
    // is switched off is stored as 0, so the 5 is gone after the next load.
    row.TimePeriod = m_dampingOn[0] && m_dampingPeriod[0] > 0 ? static_cast<float>(m_dampingPeriod[0]) : 0.0f;
  });
}

void CFilledGraphInstrument::OnSoundSettings() {
  // The designer keeps the switch for the save of its screen.
  if (!EditSoundFeedback(m_thresholdOn, 0) || IsDesignMode()) return;
  // This also clears the mute when the sound was switched off, and it comes before the feedback is
  // loaded again.
  SaveOutputSettings();
  if (CInstrument* self = m_screen->FindInstrument(-1, m_controlId, true)) m_screen->LoadInstrumentFeedback(self);
}

void CFilledGraphInstrument::OnOutput(bool above) {
  if (m_outputAbove == above) return;
  m_outputAbove = above;
  // The two areas swap colours with the output side, so this has to follow the change of
  // m_outputAbove.
  ApplyFillColors();
  SaveOutputSettings();
}

void CFilledGraphInstrument::OnMuteSound() {
  m_muted = !m_muted;
  SaveOutputSettings();
}

void CFilledGraphInstrument::OnConstantRangeSettings() {
  CConstantRangeSettings dialog(this);
  dialog.ConstantRange = m_constantRange;
  dialog.Range = m_range;
  dialog.Offset = m_rangeIncrement;
  if (dialog.DoModal() != IDOK) return;
  m_constantRange = dialog.ConstantRange == 1;
  m_range = dialog.Range;
  m_rangeIncrement = dialog.Offset;
  // The increment is a percentage of the range: a range of 200 with an increment of 10 gives a
  // step of 20, the unit by which CandidateScale moves the scale.
  m_rangeStep = m_range * m_rangeIncrement / 100.0;
  // Keeps the minimum and derives the maximum from the new range, without rounding. Switching the
  // constant range off leaves the scale as it stands.
  if (m_constantRange) ApplyScale(false);
  WriteFilledGraphRow(*this, [this](CRecFilledGraph& row) {
    row.ConstantRange = m_constantRange;
    row.Range = m_range;
    row.RangeIncrement = m_rangeIncrement;
  });
  if (TheReviewState().currentInstrument == this) SyncScaleInfo();
}

void CFilledGraphInstrument::OnTemplateWidth() {
  CTemplateTestOptions dialog(this, CTemplateTestOptions::kTemplateWidth);
  dialog.Width = m_templateWidth;
  dialog.TwoLines = m_showAsTwoLines ? 1 : 0;
  if (dialog.DoModal() != IDOK) return;
  m_templateWidth = static_cast<std::uint8_t>(dialog.Width);
  // A single line takes its new thickness at once. For two lines DrawTemplate turns the width into
  // their distance when it next draws.
  if (!m_showAsTwoLines)
    if (charts::Chart2D* chart = Chart()) chart->EditStyle(2, kTemplateLine).lineWidth = m_templateWidth;
  WriteFilledGraphRow(*this, [this](CRecFilledGraph& row) { row.TemplateWidth = m_templateWidth; });
}

void CFilledGraphInstrument::OnChangeScale(bool widen) {
  const double minimum = m_scaleMin, maximum = m_scaleMax;
  // The span in units of 0.0001, so a scale from 0 to 2.5 gives 25000.
  const auto n = static_cast<unsigned>(std::fabs(m_scaleMax - m_scaleMin) * 10000.0);
  if (widen)
    ComputeWidenedRange(n, m_scaleMin, m_scaleMax, false);
  else
    ComputeNarrowedRange(n, m_scaleMin, m_scaleMax);
  // Bounds that did not move cost no redraw. A real change is rounded, which also renews the
  // limits for the next doubling or halving.
  if (m_scaleMin != minimum || m_scaleMax != maximum) ApplyScale(true);
  if (TheReviewState().currentInstrument == this) SyncScaleInfo();
}

void CFilledGraphInstrument::OnSelectArrayItem() {
  if (!ChooseArrayItem(m_algorithm, m_channel, m_arrayAlgorithm, m_arrayItem)) return;
  // A review has its data at hand and shows the newly chosen item at once; outside a review this
  // method redraws nothing.
  if (InReviewSession()) m_screen->RefreshAtCurrentTime();
}
