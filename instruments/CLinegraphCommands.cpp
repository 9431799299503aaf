// The line graph's context menus and their commands. Several commands write
// the changed setting into the graph's row at once, so that it survives the
// session even when the screen is not saved.
#include <algorithm>
#include <cmath>

#include "datafiles/ChannelLabels.h"
#include "datafiles/MessageBoxes.h"
#include "db/ScreenRecords.h"
#include "dialogs/CSelectArrayItem.h"
#include "instruments/CThresholdSettings.h"
#include "instruments/CConstantRangeSettings.h"
#include "instruments/CDampingSettings.h"
#include "instruments/CLinegraphInstrument.h"
#include "instruments/CTemplateTestOptions.h"
#include "instruments/CScreen.h"
#include "instruments/InstrumentMenus.h"
#include "instruments/InstrumentNumbers.h"
#include "instruments/InstrumentRows.h"
#include "instruments/LinegraphRows.h"
#include "instruments/ReviewState.h"
#include "datafiles/SessionEventStore.h"

namespace {

// A deletion by command moves the items behind it up one place, so a position found before this
// call may no longer fit after it.
void NameOrRemove(CMenu& menu, UINT id, int text, bool keep) {
  if (keep)
    NameMenuItem(menu, id, text);
  else menu.DeleteMenu(id, MF_BYCOMMAND);
}

}  // namespace

// ---- Menus ----

void CLinegraphInstrument::OnChannelSetChanged(int, int) {
  // Without a lookup at hand the channel number alone decides: from kFirstVirtualChannel on, an
  // input counts as editable. TakeVirtualChannels rebuilds the same entries with the screen's own
  // check.
  BuildVirtualEntries([](int channel) { return channel >= kFirstVirtualChannel; });
}

// A single line leaves its entries as they are, because its menu offers the one command
// kEditVirtualSettings instead of the popup.
bool CLinegraphInstrument::TakeVirtualChannels(const VirtualChannelLookup& lookup) {
  if (IsSingle()) return false;
  BuildVirtualEntries([&](int channel) { return m_screen->MayEditVirtualSignal(channel, lookup); });
  return true;
}

// Each entry has three states the menu tells apart. With command 0 the input is unused and its
// item goes; with a command but channel 0 the item shows greyed; with both set it can be chosen.
// If input 2 shows a channel that is not editable, it gets command kFirstItemSettings + 2 and a
// label, but channel 0. One editable input is enough to set m_editableVirtualChannel.
void CLinegraphInstrument::BuildVirtualEntries(const std::function<bool(int channel)>& editable) {
  m_editableVirtualChannel = false;
  for (int i = 0; i < kInputs; ++i) {
    VirtualEntry& entry = m_virtualEntries[i];
    // Resetting first keeps the label and channel of an input that has since been disconnected
    // from staying in the menu.
    entry = VirtualEntry{};
    const GraphInput& input = m_inputs[i];
    if (input.channel == 0) continue;
    entry.command = kFirstItemSettings + i;
    entry.label = FormatChannelLabel(input.channel) + input.description;
    if (editable(input.channel)) {
      entry.channel = input.channel;
      m_editableVirtualChannel = true;
    }
  }
}

// The returned handle is a submenu of `loaded`, so the caller has to keep that object alive until
// tracking ends. Null means no menu is shown: the resource did not load, there is no chart, or in
// review the click missed the plot.
HMENU CLinegraphInstrument::BuildContextMenu(CMenu& loaded, CPoint clientPoint) {
  const ReviewState& state = TheReviewState();
  const bool review = InReviewSession();
  // The session's flags, not the graph's own: a pause that goes on
  // processing leaves the instruments running.
  const bool started = state.running;
  // Running, paused and not frozen gives false here while `started` stays true. In such a pause
  // the settings, range and element items open up, but the sound and output items stay grey.
  const bool running = state.running && (!state.paused || state.frozen);
  const bool single = IsSingle();
  const bool anyArray = m_arrayGroups[0].isArray || m_arrayGroups[1].isArray;
  auto scaleSteps = [&](CMenu& menu) {
    // Automatic scaling, or a single line's constant range, sets the limits itself, so stepping
    // them by hand is locked out.
    const bool locked = m_autoScaling || (single && m_constantRange);
    NameMenuItem(menu, kIncreaseScale, 1065);
    GreyMenuItem(menu, kIncreaseScale, locked || !m_canIncrease);
    NameMenuItem(menu, kDecreaseScale, 1066);
    GreyMenuItem(menu, kDecreaseScale, locked || !m_canDecrease);
  };
  // The VC entries: 8056 alone for one channel, the popup for several.
  auto virtualSettings = [&](CMenu& menu, bool greyAll) {
    const int popup = PositionOfPopup(menu, kFirstItemSettings);
    // The lone command also stands in, greyed, for a graph of several inputs that has nothing
    // editable or is running; the popup is then removed. Only a graph of several inputs with an
    // editable one that is not locked gets past this block.
    if (!m_editableVirtualChannel || greyAll || single) {
      NameMenuItem(menu, kEditVirtualSettings, 1054);
      GreyMenuItem(menu, kEditVirtualSettings, !m_editableVirtualChannel || greyAll);
      if (popup >= 0) menu.DeleteMenu(popup, MF_BYPOSITION);
      return;
    }
    CMenu& entries = *menu.GetSubMenu(popup);
    // A popup has no command id of its own, so it is renamed by position, with its menu handle
    // passed along again.
    menu.ModifyMenu(popup, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(entries.m_hMenu),
                    LoadLangString(1054));
    for (int i = 0; i < kInputs; ++i) {
      const VirtualEntry& entry = m_virtualEntries[i];
      const UINT id = kFirstItemSettings + i;
      if (entry.command == 0) {
        entries.DeleteMenu(id, MF_BYCOMMAND);
        continue;
      }
      entries.ModifyMenu(id, MF_BYCOMMAND | MF_STRING, id, entry.label);
      GreyMenuItem(entries, id, entry.channel == 0);
    }
    // The popup now does the work of the single command. Deleting by command id is independent of
    // the positions used above.
    menu.DeleteMenu(kEditVirtualSettings, MF_BYCOMMAND);
  };

  if (!review || !HasReviewTools()) {
    // The templated line keeps this menu in review, its session items
    // greyed or removed there.
    // In review the templated line greys its instrument settings only: its
    // range, template width and element stay free to change.
    const bool templated = !HasReviewTools();
    const bool locked = running;
    RegisterValueInstrumentMenu();
    if (!loaded.LoadMenu(kLiveMenuId)) return nullptr;
    CMenu& menu = *loaded.GetSubMenu(0);
    NameMenuItem(menu, kShowConnection, 1053);
    virtualSettings(menu, running);
    // The condition has to match the one in OnDampingSettings, which opens the threshold dialog
    // for a single line with a fixed threshold and the damping dialog otherwise. If the two
    // differ, the caption names the wrong dialog.
    NameMenuItem(menu, kSettings, single && HasFixedThreshold() ? 1078 : 1083);
    GreyMenuItem(menu, kSettings, locked || (templated && review));
    NameOrRemove(menu, kEditSound, 1282, single);
    if (single) GreyMenuItem(menu, kEditSound, started || review || TheReviewState().splitterPresent);
    // The position is looked up only now because the deletions above may have shifted it.
    const int output = PositionOfPopup(menu, kOutputAbove);
    if (single && HasFixedThreshold() && !review && output >= 0) {
      CMenu& sub = *menu.GetSubMenu(output);
      menu.ModifyMenu(output, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(sub.m_hMenu), LoadLangString(1121));
      if (started) menu.EnableMenuItem(output, MF_BYPOSITION | MF_GRAYED);
      NameMenuItem(sub, kOutputAbove, HasSecondThreshold() ? 1148 : 1122);
      NameMenuItem(sub, kOutputBelow, HasSecondThreshold() ? 1149 : 1123);
      if (templated) sub.DeleteMenu(kOutputThird, MF_BYCOMMAND);
      // The radio mark goes by position and relies on the above and below items being the first
      // two of the popup: 0 is above, 1 is below.
      sub.CheckMenuRadioItem(0, 1, m_outputAbove ? 0 : 1, MF_BYPOSITION);
    } else if (output >= 0) {
      menu.DeleteMenu(output, MF_BYPOSITION);
    }
    NameMenuItem(menu, kAutoScale, 1040);
    CheckMenuCommand(menu, kAutoScale, m_autoScaling);
    NameMenuItem(menu, kHide, 2307);
    NameOrRemove(menu, kMute, 2212, single && !review);
    if (single && !review) {
      GreyMenuItem(menu, kMute, !m_audioFeedback);
      CheckMenuCommand(menu, kMute, m_muted != 0);
    }
    // One command id has two meanings, as in OnRange: a single line opens the constant-range
    // dialog, while a graph of several inputs flips a switch and therefore shows a check mark.
    NameMenuItem(menu, kRange, single ? 1433 : 6276);
    if (single)
      GreyMenuItem(menu, kRange, locked);
    else CheckMenuCommand(menu, kRange, m_scalesToGuides);
    NameOrRemove(menu, kTemplateWidth, 1159, single);
    // The width belongs to the template's line, so it can't be set without a template or while the
    // template is drawn as two lines.
    if (single) GreyMenuItem(menu, kTemplateWidth, locked || !m_template || m_showAsTwoLines);
    scaleSteps(menu);
    NameMenuItem(menu, kSelectItem, 1098);
    GreyMenuItem(menu, kSelectItem, !anyArray || locked);
    return menu.m_hMenu;
  }

  RegisterLinegraphReviewMenus();
  // A selected area takes precedence over what lies under the pointer: its menu opens wherever the
  // click fell, before the plot is tested.
  if (m_selectionShown) {
    if (!loaded.LoadMenu(kAreaMenuId)) return nullptr;
    CMenu& menu = *loaded.GetSubMenu(0);
    NameMenuItem(menu, kAreaStatistics, 1026);
    NameMenuItem(menu, kAreaReject, 1027);
    GreyMenuItem(menu, kAreaReject, !single);
    NameMenuItem(menu, kAreaZoom, 1045);
    NameMenuItem(menu, kAreaExport, 1075);
    return menu.m_hMenu;
  }
  charts::Chart2D* chart = Chart();
  if (!chart) return nullptr;
  const RECT plot = chart->PlotRect();
  // The edges count as inside. A request from the keyboard arrives as client point (0, 0) and is
  // tested like a click there.
  if (clientPoint.x < plot.left || clientPoint.x > plot.right || clientPoint.y < plot.top ||
      clientPoint.y > plot.bottom)
    return nullptr;
  if (!loaded.LoadMenu(kReviewMenuId)) return nullptr;
  CMenu& menu = *loaded.GetSubMenu(0);
  const LinegraphDragState& drag = TheLinegraphDrag();
  // The drag state is shared by the graphs, so a mark hovered in another graph counts as none (0)
  // here. The mark items below are enabled by this type alone or together with further conditions.
  const int hovered = drag.hoveredMark && drag.owner == this ? drag.hoveredMark->type : 0;
  const bool markOptions = state.multiSettingsSession && !state.areaLock;
  NameMenuItem(menu, kAddEventMark, 1013);
  NameMenuItem(menu, kAreaMark, state.areaOpen && !state.areaLock ? 6080 : 6079);
  GreyMenuItem(menu, kAreaMark, state.areaLock || !state.multiSettingsSession);
  NameMenuItem(menu, kEditLabel, 1014);
  // Types 1, 9 and 11 can be relabelled, but kDeleteMark below accepts just 1 and 9: a mark of
  // type 11 can be renamed and not deleted there.
  GreyMenuItem(menu, kEditLabel, hovered != 1 && hovered != 9 && hovered != 11);
  NameMenuItem(menu, kConvertPair, 6133);
  // Half a pair can't be converted: besides type 7 or 8 the hovered mark needs a partner that
  // FindMarkerPartner can find.
  GreyMenuItem(menu, kConvertPair,
               !((hovered == 7 || hovered == 8) && FindMarkerPartner(drag.hoveredMark) && markOptions));
  NameMenuItem(menu, kConvertAllPairs, 6134);
  GreyMenuItem(menu, kConvertAllPairs, !(CountTemporaryMarkerPairs() >= 1 && markOptions));
  NameMenuItem(menu, kConvertTemporary, 6139);
  // This item and the one for all pairs exclude each other. With two complete pairs only the pair
  // conversion can be enabled; with no pair but a temporary marker left over, only this one.
  GreyMenuItem(menu, kConvertTemporary, !(CountTemporaryMarkerPairs() == 0 && HasTemporaryMarkers()));
  NameMenuItem(menu, kDeleteAreaMarks, 6165);
  GreyMenuItem(menu, kDeleteAreaMarks, CountAreaEntryMarkers() < 1);
  NameMenuItem(menu, kDeleteUserEvents, 6135);
  GreyMenuItem(menu, kDeleteUserEvents, CountUserEventMarkers() < 1);
  NameMenuItem(menu, kDeleteMark, 1015);
  GreyMenuItem(menu, kDeleteMark, hovered != 1 && hovered != 9);
  // As with the hovered mark, a rejection found by another graph is ignored.
  const TSessionSegment* rejection = drag.owner == this ? drag.rejection : nullptr;
  NameMenuItem(menu, kRejectionToChannel, 1442);
  // A negative channel marks a rejection not yet tied to one channel, and only such a rejection
  // can be narrowed to this graph's channel.
  GreyMenuItem(menu, kRejectionToChannel, !(rejection && rejection->channel < 0));
  NameMenuItem(menu, kDeleteRejection, 1016);
  // A graph may delete a rejection with channel -1 or one of its own first input's channel. On a
  // graph whose first input is channel 3, a rejection of channel 5 stays grey.
  GreyMenuItem(menu, kDeleteRejection,
               !(rejection && (rejection->channel == -1 || rejection->channel == m_inputs[0].channel)));
  NameMenuItem(menu, kDeleteChannelRejections, 1449);
  GreyMenuItem(menu, kDeleteChannelRejections, CountChannelSegments(m_inputs[0].channel) < 1);
  NameMenuItem(menu, kDeleteAllRejections, 1017);
  GreyMenuItem(menu, kDeleteAllRejections, GetSessionSegmentCount() < 1);
  NameMenuItem(menu, kMoveCursor, 1029);
  NameMenuItem(menu, kShowConnection, 1053);
  virtualSettings(menu, false);
  NameMenuItem(menu, kAutoScale, 1040);
  CheckMenuCommand(menu, kAutoScale, m_autoScaling);
  NameMenuItem(menu, kHide, 2307);
  NameMenuItem(menu, kHideNonSystemEvents, 6161);
  CheckMenuCommand(menu, kHideNonSystemEvents, m_hideNonSystemEvents);
  // In review the range item exists for a single line only; the guide-line switch of a graph with
  // several inputs is offered in the live menu.
  NameOrRemove(menu, kRange, 1433, single);
  NameOrRemove(menu, kReviewTemplateWidth, 1159, single);
  if (single) GreyMenuItem(menu, kReviewTemplateWidth, !m_template || m_showAsTwoLines);
  scaleSteps(menu);
  NameMenuItem(menu, kSelectItem, 1098);
  GreyMenuItem(menu, kSelectItem, !anyArray);
  return menu.m_hMenu;
}

// Two coordinate systems are kept apart: `point` in screen coordinates places the menu, while
// `client`, relative to the chart window, is what the plot test and the mark commands need.
void CLinegraphInstrument::OnContextMenu(CPoint point) {
  CPoint client = point;
  // Windows reports a context menu opened from the keyboard as (-1, -1). The chart's top left
  // corner then serves as the place.
  if (point.x == -1 && point.y == -1) {
    client = CPoint(0, 0);
    point = client;
    if (m_chart.m_hWnd) m_chart.ClientToScreen(&point);
  } else if (m_chart.m_hWnd) {
    m_chart.ScreenToClient(&client);
  }
  // Declared here so that the menu outlives the tracking below; BuildContextMenu hands back only a
  // handle into it.
  CMenu loaded;
  const HMENU popup = BuildContextMenu(loaded, client);
  if (!popup) return;
  m_bMenuShown = true;
  // Without TPM_RETURNCMD the choice reaches this window as a WM_COMMAND message, which carries no
  // click position. The review branch below asks for the command instead, so that it can pass the
  // clicked point on.
  if (!InReviewSession() || !HasReviewTools()) {
    ::TrackPopupMenu(popup, TPM_RIGHTBUTTON, point.x, point.y, 0, m_hWnd, nullptr);
    m_bMenuShown = false;
    return;
  }
  const int command = ::TrackPopupMenu(popup, TPM_RIGHTBUTTON | TPM_RETURNCMD, point.x, point.y, 0, m_hWnd, nullptr);
  m_bMenuShown = false;
  // The command has to run before the clean-up below: zoom and export read the selection that
  // ClearSelection drops. 0 means the menu was dismissed.
  if (command != 0) OnGraphCommand(command, client);
  // A later mouse move finds marks and the cursor afresh.
  HideMarkerTip();
  TheLinegraphDrag().cursorHovered = false;
  ClearSelection();
}

// ---- Commands ----

bool CLinegraphInstrument::OnGraphCommand(int command, CPoint clientPoint) {
  // The id encodes the input, so kFirstItemSettings + 3 opens the channel stored in entry 3. The
  // menu offers these ids only where BuildVirtualEntries stored an editable channel.
  if (command >= kFirstItemSettings && command <= kLastItemSettings) {
    m_screen->EditVirtChannelSettings(m_virtualEntries[command - kFirstItemSettings].channel);
    return true;
  }
  switch (command) {
    case kShowConnection:
    case kDesignShowConnection: OnShowConnectedChannels(); return true;
    case kEditVirtualSettings: m_screen->EditVirtChannelSettings(-1); return true;
    case kSettings: OnDampingSettings(); return true;
    case kEditSound:
    case kDesignEditSound:
      // The designer keeps the switch for the save of its screen.
      if (IsSingle() && EditSoundFeedback(m_guides[0].on, m_guides[1].on) && !IsDesignMode()) SaveFeedbackSettings();
      return true;
    case kOutputAbove: OnOutput(true); return true;
    case kOutputBelow: OnOutput(false); return true;
    case kMute: OnMuteSound(); return true;
    case kAutoScale: ToggleDisplayOption(); return true;
    case kHide: HideFromScreen(); return true;
    case kHideNonSystemEvents: OnHideNonSystemEvents(); return true;
    case kRange: OnRange(); return true;
    case kTemplateWidth:
    case kReviewTemplateWidth: OnTemplateWidth(); return true;
    case kIncreaseScale: OnChangeScale(true); return true;
    case kDecreaseScale: OnChangeScale(false); return true;
    case kSelectItem: OnSelectItem(); return true;
    case kAxisLayout:
      // The templated line's right axis carries its curve: there is no
      // second channel axis to lay out.
      if (HasReviewTools()) OnAxisLayoutChanged();
      return true;
    case kAddEventMark: AddUserEventMark(clientPoint.x); return true;
    case kAreaMark: SetEventMarkAt(clientPoint.x); return true;
    case kMoveCursor: MoveReplayCursor(clientPoint.x); return true;
    case kEditLabel: EditEventLabel(); return true;
    case kDeleteMark: DeleteEventMark(); return true;
    case kDeleteUserEvents: DeleteEventsOfKinds({1}, 6138); return true;
    case kDeleteAreaMarks: DeleteEventsOfKinds({9, 10}, 6184); return true;
    case kConvertTemporary: ConvertTemporaryMarks(); return true;
    case kConvertPair: ConvertOnOffPairs(false); return true;
    case kConvertAllPairs: ConvertOnOffPairs(true); return true;
    case kRejectionToChannel:
      if (TSessionSegment* rejection = TheLinegraphDrag().rejection) {
        // The segment is changed in place through the pointer, so the session has to be flagged as
        // changed by hand before the others are told.
        rejection->channel = m_inputs[0].channel;
        TheReviewState().reviewChanged = true;
        m_screen->BroadcastSelectSegment();
      }
      return true;
    case kDeleteRejection:
      if (const TSessionSegment* rejection = TheLinegraphDrag().rejection) {
        RemoveSessionSegment(rejection->start, rejection->end, rejection->channel);
        // The pointer refers to the segment just removed, so it is cleared before the broadcast
        // makes the instruments refresh.
        TheLinegraphDrag().rejection = nullptr;
        m_screen->BroadcastRefreshSegments(-1);
      }
      return true;
    case kDeleteChannelRejections:
      // A refusal still returns true: the command was handled, it just changed nothing.
      if (!ConfirmBulkChange(1450)) return true;
      RemoveChannelSegments(m_inputs[0].channel);
      m_screen->BroadcastRefreshSegments(m_inputs[0].channel);
      return true;
    case kDeleteAllRejections:
      if (!ConfirmBulkChange(1028)) return true;
      ClearSessionSegmentList();
      m_screen->BroadcastRefreshSegments(-1);
      return true;
    case kAreaStatistics: ShowSegmentStatistics(); return true;
    case kAreaReject: SetRejectedArea(); return true;
    case kAreaZoom: m_screen->SetInstrumentsTimeRange(m_selectionStart, m_selectionEnd); return true;
    case kAreaExport: m_screen->ExportDataRange(m_selectionStart, m_selectionEnd); return true;
    case 6000:
    case 6001:
    case 6002:
    case 6005:
    case 6007:
    case 6019:
    case 6020:
    case 8590: return true;
    default: return false;
  }
}

// Choosing the side already in force writes nothing to the database.
void CLinegraphInstrument::OnOutput(bool above) {
  if (m_outputAbove == above) return;
  m_outputAbove = above;
  SaveFeedbackSettings();
}

void CLinegraphInstrument::OnMuteSound() {
  if (!IsSingle()) return;
  m_muted = !m_muted;
  SaveFeedbackSettings();
}

void CLinegraphInstrument::OnHideNonSystemEvents() {
  m_hideNonSystemEvents = !m_hideNonSystemEvents;
  // This switch is not written to the graph's row here; it only redraws the marks and flags the
  // instrument as modified.
  RedrawEventMarks();
  MarkModified();
}

void CLinegraphInstrument::OnRange() {
  // Scaling to the guide lines and automatic scaling can't both set the limits, so switching the
  // first on turns the second off. Switching it off again does not bring automatic scaling back.
  if (!IsSingle()) {
    m_scalesToGuides = !m_scalesToGuides;
    if (m_scalesToGuides) {
      m_autoScaling = false;
      ScaleToGuideLines();
    }
    if (TheReviewState().currentInstrument == this) SyncScaleInfo();
    MarkModified();
    return;
  }
  CConstantRangeSettings dialog(this);
  dialog.ConstantRange = m_constantRange;
  dialog.Range = m_range;
  dialog.Offset = m_rangeIncrement;
  if (dialog.DoModal() != IDOK) return;
  m_constantRange = dialog.ConstantRange == 1;
  m_range = dialog.Range;
  m_rangeIncrement = dialog.Offset;
  // The increment is a percentage of the range: a range of 50 with an increment of 10 gives steps
  // of 5.
  m_rangeStep = m_range * m_rangeIncrement / 100.0;
  // With the constant range switched off, the new numbers are still kept and written below, but
  // the current scale stays as it is.
  if (m_constantRange) ApplyScaleRange();
  WriteOwnRow([this](auto& row) {
    row.ConstantRange = m_constantRange;
    row.Range = m_range;
    row.RangeIncrement = m_rangeIncrement;
  });
  if (TheReviewState().currentInstrument == this) SyncScaleInfo();
}

void CLinegraphInstrument::OnTemplateWidth() {
  if (!IsSingle()) return;
  CTemplateTestOptions dialog(this, CTemplateTestOptions::kTemplateWidth);
  dialog.Width = m_templateWidth;
  dialog.TwoLines = m_showAsTwoLines ? 1 : 0;
  if (dialog.DoModal() != IDOK) return;
  m_templateWidth = static_cast<std::uint8_t>(dialog.Width);
  // While the template shows as two lines, the chart is left alone, but the width is still
  // remembered and written.
  if (!m_showAsTwoLines)
    if (charts::Chart2D* chart = Chart())
      chart->EditStyle(m_layout.templateGroup, m_layout.templateSeries).lineWidth = m_templateWidth;
  WriteOwnRow([this](auto& row) { row.TemplateWidth = m_templateWidth; });
}

void CLinegraphInstrument::OnChangeScale(bool increase) {
  auto change = [increase](double& minimum, double& maximum, bool twoPolarity) {
    // The resolution counts units of 0.0001, so limits 0 and 2.5 give 25000. The absolute value
    // lets reversed limits yield the same number.
    const unsigned n = static_cast<unsigned>(std::fabs(maximum - minimum) * 10000.0);
    if (increase) ComputeWidenedRange(n, minimum, maximum, twoPolarity);
    else ComputeNarrowedRange(n, minimum, maximum);
  };
  const double oldMin = m_y1Min, oldMax = m_y1Max;
  change(m_y1Min, m_y1Max, m_twoPolarity[0]);
  if (!IsSingle() && HasY2()) change(m_y2Min, m_y2Max, m_twoPolarity[1]);
  // Only Y1 is compared with its old limits. A graph of several inputs therefore applies its
  // ranges regardless, or a change in Y2 alone would be missed.
  if (m_y1Min != oldMin || m_y1Max != oldMax || !IsSingle()) ApplyScaleRange();
  NormalizeRanges();
  if (TheReviewState().currentInstrument == this) SyncScaleInfo();
}

// Guides 2 and 3 belong to the Y2 axis. Dropping that axis resets their values as well as their
// switches, so a later return to two axes finds them off and at 0.
void CLinegraphInstrument::OnAxisLayoutChanged() {
  if (!HasY2()) {
    m_guides[2].value = m_guides[3].value = 0.0;
    m_guides[2].on = m_guides[3].on = false;
    if (charts::Chart2D* chart = Chart(); chart && !IsSingle()) {
      chart->Data(2).SetState(kGuide1, charts::SeriesState::Hidden);
      chart->Data(2).SetState(kGuide2, charts::SeriesState::Hidden);
    }
  }
  ApplyAxes();
  ApplyChartColors();
}

void CLinegraphInstrument::OnDampingSettings() {
  // The row stores switch and length in one number, with 0 for no damping. A period of 2.5 seconds
  // is written as 2.5 while damping is on and as 0 while it is off.
  auto period = [this](int input) {
    const int i = input == 1 ? 0 : 1;
    return m_dampingOn[i] && m_dampingPeriod[i] > 0 ? static_cast<float>(m_dampingPeriod[i]) : 0.0f;
  };
  if (IsSingle() && HasFixedThreshold()) {
    // The dialog works on the instrument's threshold fields while the graph keeps its thresholds
    // as guide lines. They are copied in before and back only after OK, so a cancelled dialog
    // leaves the guides untouched.
    m_threshold1 = m_guides[0].value;
    m_threshold2 = m_guides[1].value;
    m_dualThreshold = m_guides[1].on;
    CThresholdSettings dialog(this);
    if (dialog.DoModal() != IDOK) return;
    m_guides[0].value = m_threshold1;
    m_guides[1].value = m_threshold2;
    m_guides[1].on = m_dualThreshold;
    ApplyThresholdLines();
    if (TheReviewState().currentInstrument == this) SyncScaleInfo();
    WriteOwnRow([&](auto& row) {
      row.TimePeriod = period(1);
      row.ThresholdValue = m_guides[0].value;
      row.DualThreshold = m_guides[1].on;
      // With the second threshold off, its column is left unwritten and the row keeps the value
      // stored there before.
      if (m_guides[1].on) row.Threshold2Value = m_guides[1].value;
    });
    return;
  }
  CDampingSettings dialog(this);
  if (dialog.DoModal() != IDOK) return;
  if (IsSingle()) {
    WriteOwnRow([&](auto& row) { row.TimePeriod = period(1); });
    return;
  }
  // A graph of several inputs keeps a period for each axis in its own kind of row. If that row
  // can't be opened, the command ends without writing.
  CRecMultiLine row(&m_screen->ScreenDatabase());
  if (OpenOwnRowForWriting(row, *this) != kLoaded) return;
  row.TimePeriod1 = period(1);
  row.TimePeriod2 = period(2);
  row.Update();
}

void CLinegraphInstrument::OnSelectItem() {
  // The templated line has one element to choose, refused alone.
  if (IsSingle() && !HasReviewTools()) {
    const ArrayGroup& array = m_arrayGroups[0];
    if (ChooseArrayItem(array.algorithm, m_inputs[0].channel, array.inputAlgorithm, m_inputs[0].arrayItem) &&
        InReviewSession())
      m_screen->RefreshAtCurrentTime();
    return;
  }
  // Two passes are needed only when both axes show array channels; each then gets its own choice.
  const int groups = IsSingle() ? 1 : (m_arrayGroups[0].isArray && m_arrayGroups[1].isArray ? 2 : 1);
  for (int pass = 1; pass <= groups; ++pass) {
    // With only Y2 on an array channel, the single pass goes to group 2. With both, pass 1 takes
    // group 1 and pass 2 takes group 2.
    const int group = IsSingle() || (pass == 1 && m_arrayGroups[0].isArray) ? 1 : 2;
    const ArrayGroup& array = m_arrayGroups[group - 1];
    // Group 1 covers inputs 0 to 3, group 2 inputs 4 to 7.
    GraphInput* inputs = &m_inputs[(group - 1) * 4];
    std::array<int, 4> items{};
    // A negative element marks an empty slot. A single line has one input, so the other three are
    // passed as -1.
    for (int i = 0; i < 4; ++i) items[i] = IsSingle() && i > 0 ? -1 : inputs[i].arrayItem;
    const ItemChoice choice =
        ChooseArrayItemGroup(array.algorithm, inputs[0].channel, array.inputAlgorithm, IsSingle() ? 0 : 1, items);
    // Leaving at the second group does not undo the first, whose elements were already stored in
    // the earlier pass.
    if (choice == ItemChoice::kCancelled || choice == ItemChoice::kRefused) return;
    if (choice == ItemChoice::kUnchanged) continue;
    for (int i = 0; i < (IsSingle() ? 1 : 4); ++i) inputs[i].arrayItem = items[i];
    if (InReviewSession()) m_screen->RefreshAtCurrentTime();
  }
}

void CLinegraphInstrument::OnShowConnectedChannels() {
  if (IsSingle()) {
    const ArrayGroup& array = m_arrayGroups[0];
    ShowConnectedChannels(ChannelConnectionText(m_inputs[0].channel, m_inputs[0].description,
                                                array.isArray ? array.algorithm : 0, m_inputs[0].arrayItem),
                          0);
    return;
  }
  // With no input on either axis the window shows a text of its own instead of a heading with
  // nothing beneath it.
  if (m_y1Count == 0 && m_y2Count == 0) {
    ShowConnectedChannels(LoadLangString(1160) + u"\n", 0);
    return;
  }
  CString text = LoadLangString(1055);
  for (int axis = 0; axis < 2; ++axis) {
    if ((axis == 0 ? m_y1Count : m_y2Count) == 0) continue;
    CString heading;
    heading.Format(LoadLangString(1059), axis + 1);
    text += heading + u":\n";
    const ArrayGroup& array = m_arrayGroups[axis];
    const GraphInput* inputs = &m_inputs[axis * 4];
    // The inputs of an array axis share one channel, so the channel is named once, from the first
    // input, with the chosen elements indented below; slots with a negative element are left out.
    if (array.isArray) {
      text += FormatChannelLabel(inputs[0].channel) + inputs[0].description + u":\n";
      for (int i = 0; i < 4; ++i)
        if (inputs[i].arrayItem >= 0)
          text += u"\t" + GetArrayItemName(static_cast<std::uint8_t>(array.algorithm), inputs[i].arrayItem, false,
                                           inputs[0].channel, m_screen->GetChannelSetName()) +
                  u"\n";
      continue;
    }
    for (int i = 0; i < 4; ++i)
      if (inputs[i].channel != 0) text += FormatChannelLabel(inputs[i].channel) + inputs[i].description + u"\n";
  }
  ShowConnectedChannels(text, 0);
}
