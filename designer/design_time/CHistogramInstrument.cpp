/*
 * Carries a trend histogram through its design-time life: menu commands open dialogs, accepted
 * answers go into the slot arrays and settings inherited from the shared class, and the chart is
 * drawn again from them. Signal channels lie in one array, the Y1 group first and the Y2 group
 * after it, with the control channel apart. Outside template work the group counts are numbers of
 * channels; in template work they only say whether a group has a series. Code that changes the
 * slots therefore has to bring the counts up to date before bars, axes and preview are drawn from
 * them.
 */
#include "designer/design_time/CHistogramInstrument.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "datafiles/ChannelLabels.h"
#include "datafiles/ChannelSetQueries.h"
#include "datafiles/Formatting.h"
#include "datafiles/ProgramTexts.h"
#include "db/CADODatabase.h"
#include "designer/CLinegraphColors.h"
#include "designer/PanelsmithTexts.h"
#include "db/ScreenRecords.h"
#include "designer/design_time/DesignTimeInput.h"
#include "designer/design_time/DesignTimeSave.h"
#include "designer/design_time/DesignTimeMenu.h"
#include "designer/design_time/InstrumentBusy.h"
#include "designer/settings/CScaleSettings.h"
#include "instruments/CScreen.h"
#include "instruments/InputChannelChoice.h"
#include "instruments/InstrumentNumbers.h"

namespace design {

namespace {

constexpr int kAxisTitleText = 1425;
constexpr int kControlTitleText = 349;
constexpr int kNoChannelChosenText = 160;
constexpr int kSignalKind = 30;
constexpr int kControlKind = 1;
constexpr int kNewGridColor = 0;
constexpr int kLinesType = 2;
constexpr int kTrendBecomingTemplate = 1;
constexpr int kTrendApplyingTemplate = 2;
// Signal channels from 1 up to this number are converted by their sensor type, higher ones by
// their computation.
constexpr int kTrendLastPhysicalChannel = 100;

}  // namespace

// The class's own commands are taken first, then the shared handlers get their turn, and only what
// both leave goes to the shared class. A zero lParam marks a menu or accelerator command; a
// notification from a child control carries its window handle there and passes on.
LRESULT CHistogramInstrument::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && lParam == 0 && IsDesignMode()) {
    switch (LOWORD(wParam)) {
      case kDesignSettings: EditDesignSettings(); return 0;
      case DesignTimeMenu::kSignalColor: EditColors(); return 0;
      // During template editing the groups hold connections instead of channels, so the same
      // command opens the computation dialogs.
      case DesignTimeMenu::kSetChannels:
        if (DesignTimeMenu::InTemplateEditing(*this))
          EditComputations();
        else
          EditChannels();
        return 0;
      case DesignTimeMenu::kBackgroundColor: EditBackground(); return 0;
      default: break;
    }
  }
  if (DesignTimeCommands::Intercept(*this, Offer(), message, wParam, lParam)) return 0;
  return ::CHistogramInstrument::WindowProc(message, wParam, lParam);
}

// The offer holds pointers to members and a lambda bound to this instrument, so the shared
// handlers change the settings in place. It is built for one message and must not outlive the
// instrument.
DesignOffer CHistogramInstrument::Offer() {
  DesignOffer offer;
  offer.soundless = true;
  offer.autoScaling = &m_autoScaling;
  offer.largeFont = &m_largeFont;
  offer.showFont = [this] { ApplyFontLayout(); };
  offer.computationKind = kSignalKind;
  return offer;
}

int CHistogramInstrument::LoadFromDatabase(int controlId) {
  const int result = ::CHistogramInstrument::LoadFromDatabase(controlId);
  // A session takes the Y2 scale as unipolar until the designer sets it.
  m_twoPolarityY2 = false;
  // A failed load, or one outside conversion mode, goes back just as the shared loader answered.
  // The template steps below need the slots already filled from the row.
  if (result != kLoaded || ConversionMode != 1) return result;
  const int state = m_screen->GetTemplateState();
  if (state == kTrendBecomingTemplate) {
    if (!ConvertForTemplate()) return kLoadMissingRow;
  } else if (state == kTrendApplyingTemplate) {
    ResolveForTemplate();
  } else {
    // A template being edited: its groups are connections, one series each.
    m_groupChannels[0] = 1;
    // Y1 is taken as present without asking, while Y2 counts only when connection rows for it
    // exist.
    m_groupChannels[1] = DesignTimeInput::HasConnections(*m_screen, m_controlId, kY2Group) ? 1 : 0;
  }
  if (m_hWnd) RedrawFromSettings();
  return kLoaded;
}

// Each signal channel and the control channel turn into a connection of
// their group: a physical channel its sensor class, a virtual one its
// computation; a repeat within a group is dropped. False when a channel
// has neither.
bool CHistogramInstrument::ConvertForTemplate() {
  CScreen& canvas = *m_screen;
  // Answers the sensor type or computation of a channel and puts into option which of the two it
  // is. The control channel is looked up as a computation whatever its number: signal channel 12
  // gives a sensor type, control channel 12 a computation.
  auto valueOf = [&](int channel, bool control, int& option) {
    const bool physical = !control && channel >= 1 && channel <= kTrendLastPhysicalChannel;
    option = physical ? DesignTimeInput::kSensorTypeOption : DesignTimeInput::kComputationOption;
    return physical ? canvas.GetSensorTypeOfChannel(channel)
                    : GetVirtChannelAlgorithm(canvas.m_hWnd, canvas.GetChannelSetName(), channel);
  };
  bool present[2] = {};
  for (int group = 0; group < 2; ++group) {
    // Made anew for each group, so repeats are dropped within an axis but not across the two. If
    // channels 3 and 5 on Y1 both give sensor type 7, one connection is added; the same type on Y2
    // adds a second one there.
    std::vector<int> taken;
    for (int k = 0; k < kSlotsPerGroup; ++k) {
      const size_t slot = size_t(group * kSlotsPerGroup + k);
      if (m_channel[slot] == 0) continue;
      int option = 0;
      const int value = valueOf(m_channel[slot], false, option);
      if (value < 1) return false;
      if (std::find(taken.begin(), taken.end(), value) == taken.end()) {
        taken.push_back(value);
        DesignTimeInput::AddConnection(canvas, m_controlId, group + 1, value, option);
        MarkModified();
        present[group] = true;
      }
      // The slot is emptied for a repeat too, since the connection added earlier in the group
      // already stands for it.
      m_channel[slot] = 0;
      m_description[slot].Empty();
    }
  }
  if (m_controlChannel != 0) {
    int option = 0;
    const int value = valueOf(m_controlChannel, true, option);
    if (value < 1) return false;
    DesignTimeInput::AddConnection(canvas, m_controlId, kControlGroup, value, option);
    MarkModified();
    m_controlChannel = 0;
    m_controlDescription.Empty();
  }
  // From here on the counts are flags: three Y1 channels that became two connections still count
  // as 1.
  m_groupChannels[0] = present[0] ? 1 : 0;
  m_groupChannels[1] = present[1] ? 1 : 0;
  return true;
}

// The template's connections give each group its channel.
void CHistogramInstrument::ResolveForTemplate() {
  CScreen& canvas = *m_screen;
  bool changed = false;
  const bool y1 = canvas.ResolveInputConnections(m_controlId, kY1Group, m_channel[0], m_description[0]);
  const bool y2 =
      canvas.ResolveInputConnections(m_controlId, kY2Group, m_channel[kSlotsPerGroup], m_description[kSlotsPerGroup]);
  changed = y1 || y2;
  // The call stands left of the || so that it runs even when Y1 or Y2 has already reported a
  // change. With the operands swapped, the control channel would stay unresolved in that case.
  changed = canvas.ResolveInputConnections(m_controlId, kControlGroup, m_controlChannel, m_controlDescription) ||
            changed;
  if (changed) MarkModified();
  m_groupChannels[0] = 1;
  m_groupChannels[1] = y1 && y2 ? 1 : 0;
  // Two axes rule out outlines and the 3D look; with one axis the bipolar switch of Y2 has nothing
  // to act on and is cleared.
  if (m_groupChannels[1]) m_showOutlines = m_showAs3D = false;
  else m_twoPolarityY2 = false;
}

// Counting stops at the first empty slot, so channels must stand without gaps from the start of
// their group: slots holding 5, 7, 0, 9 count as 2.
void CHistogramInstrument::CountGroups() {
  for (int group = 0; group < 2; ++group) {
    int count = 0;
    for (int slot = group * kSlotsPerGroup; slot < (group + 1) * kSlotsPerGroup && m_channel[slot] != 0; ++slot)
      ++count;
    m_groupChannels[group] = count;
  }
}

// Copies the axis's slots into the choice and writes them back only after the dialog is accepted,
// so a cancelled round changes nothing. Axis 1 is input group 2, and its slots begin at
// kSlotsPerGroup.
bool CHistogramInstrument::ChooseAxis(int axis) {
  const int first = axis * kSlotsPerGroup;
  InputChannelChoice choice = RoundChoice(axis == 0 ? kY1Group : kY2Group, m_channel[size_t(first)]);
  choice.kind = kSignalKind;
  choice.multiple = true;
  choice.prompt.Format(PanelsmithText(kAxisTitleText).GetString(), axis + 1);
  // The Y2 axis is optional.
  choice.allowEmpty = axis == 1;
  choice.arrayItem = m_arrayMode[axis];
  for (int k = 0; k < kSlotsPerGroup; ++k) {
    choice.channels[size_t(k)] = m_channel[size_t(first + k)];
    choice.descriptions[size_t(k)] = m_description[size_t(first + k)];
    choice.items[size_t(k)] = m_arrayItem[size_t(first + k)];
  }
  if (!m_screen->ChooseInputChannel(*this, choice)) return false;
  m_arrayMode[axis] = choice.arrayItem;
  // Outside array mode the algorithm is 0 and the items below are -1, so nothing of an earlier
  // array choice lingers.
  m_algorithm[axis] = m_arrayMode[axis] ? choice.algorithm : 0;
  for (int k = 0; k < kSlotsPerGroup; ++k) {
    const size_t slot = size_t(first + k);
    m_channel[slot] = choice.channels[size_t(k)];
    m_description[slot] = choice.descriptions[size_t(k)];
    m_arrayItem[slot] = m_arrayMode[axis] ? choice.items[size_t(k)] : -1;
    // An array slot without an item shows nothing.
    if (m_arrayMode[axis] && m_arrayItem[slot] < 0) {
      m_channel[slot] = 0;
      m_description[slot].Empty();
    }
  }
  // Must follow the loop above: the items are worked out from the channel now in the axis's first
  // slot, which the loop may have replaced or emptied.
  const DesignTimeInput::ArrayItems items = DesignTimeInput::ItemsOf(*m_screen, m_channel[size_t(first)], m_algorithm[axis]);
  m_inputAlgorithm[axis] = items.effectiveAlgorithm;
  m_itemsPerSample[axis] = m_arrayMode[axis] ? items.count : 0;
  return true;
}

// Works on a copy as ChooseAxis does: the control channel and its description change together, or
// not at all when the user cancels.
bool CHistogramInstrument::ChooseControl() {
  InputChannelChoice choice = RoundChoice(kControlGroup, m_controlChannel);
  choice.kind = kControlKind;
  choice.titleText = kControlTitleText;
  choice.description = m_controlDescription;
  if (!m_screen->ChooseInputChannel(*this, choice)) return false;
  m_controlChannel = choice.channel;
  m_controlDescription = choice.description;
  return true;
}

// While a template is applied, each round offers what its group's input
// connections accept.
InputChannelChoice CHistogramInstrument::RoundChoice(int group, int channel) {
  InputChannelChoice choice = DesignTimeInput::PresetChoice(*this, channel, false, 0, -1);
  // A preset control id of 0 means the choice is not bound to connections, and then the group is
  // left unset.
  if (choice.controlId != 0) choice.group = group;
  return choice;
}

// A new trend ends with a cancelled Y1 or control round; an existing one
// keeps what that round would have changed.
bool CHistogramInstrument::ChooseInputs() {
  // Noted before the Y1 round, because that round overwrites the slot that tells a new trend from
  // an existing one.
  const bool fresh = m_channel[0] == 0;
  if (!ChooseAxis(0) && fresh) return false;
  // The answer is ignored on purpose: a trend needs no Y2 axis, and cancelling leaves its slots as
  // they were, so the control round follows either way.
  ChooseAxis(1);
  const bool controlFresh = m_controlChannel == 0;
  const bool chosen = ChooseControl();
  if (!chosen && controlFresh) return false;
  if (ConversionMode == 1 && m_screen->GetTemplateState() == kTrendApplyingTemplate) TakeResolvedChannels();
  if (m_hWnd) ApplyFontLayout();
  return chosen;
}

// Channels taken from an applied template's connections: the Y2 lines all
// as wide as the first, the further channels of each axis in the colour
// that stands out from the background, the slots after them empty.
void CHistogramInstrument::TakeResolvedChannels() {
  // The loop below empties each slot beyond its group's count, so the counts have to be taken from
  // the slots first. With a count of 2, the first two slots stay, the second of them in the
  // contrasting colour, and the rest are cleared.
  CountGroups();
  const COLORREF contrast = ContrastColor(m_backgroundColor);
  for (int group = 0; group < 2; ++group) {
    for (int k = 0; k < kSlotsPerGroup; ++k) {
      const size_t slot = size_t(group * kSlotsPerGroup + k);
      if (k >= m_groupChannels[group]) {
        m_channel[slot] = 0;
        m_description[slot].Empty();
        continue;
      }
      if (group == 1) m_lineWidth[slot] = m_lineWidth[kSlotsPerGroup];
      if (k > 0) m_color[slot] = contrast;
    }
  }
  DrawPreview();
  ApplySeriesStyles();
}

// Clears the channels and then asks for computations in up to three dialogs. Declining Y1 ends the
// series at once, since both later calls depend on it; declining Y2 only leaves the trend with one
// axis; declining the control ends the creation.
int CHistogramInstrument::CreateForTemplate() {
  m_channel.fill(0);
  for (CString& description : m_description) description.Empty();
  m_controlChannel = 0;
  m_controlDescription.Empty();
  CScreen& canvas = *m_screen;
  const bool y1 = canvas.ShowComputations(kSignalKind, m_controlId, kY1Group, true, true, true, 16);
  const bool y2 = y1 && canvas.ShowComputations(kSignalKind, m_controlId, kY2Group, true, false, true, 16);
  const bool control = y1 && canvas.ShowComputations(kControlKind, m_controlId, kControlGroup, false, true, false, 16);
  if (!y1 || !control) {
    // A dialog accepted earlier may already have stored connections for this control, and they
    // must not remain when the instrument is not made.
    DesignTimeInput::DiscardInputConnections(*this);
    return kCreateCancelled;
  }
  m_groupChannels[0] = 1;
  m_groupChannels[1] = y2 ? 1 : 0;
  if (y2) m_showOutlines = m_showAs3D = false;
  return kLoaded;
}

// The inputs are chosen before the window is made, so a cancelled choice leaves no window behind.
// The starting scales and colours are set after Create, and the calls at the end bring them onto
// the chart.
int CHistogramInstrument::CreateAtDesignTime() {
  if (ConversionMode == 1) {
    if (CreateForTemplate() != kLoaded) return kCreateCancelled;
  } else {
    if (!ChooseInputs()) return kCreateCancelled;
    // An accepted dialog can still leave the first slot or the control channel empty, and a trend
    // cannot be made without both.
    if (m_channel[0] == 0 || m_controlChannel == 0) {
      m_screen->MessageBox(PanelsmithText(kNoChannelChosenText), g_strAppTitle, MB_OK | MB_ICONWARNING);
      return kCreateCancelled;
    }
    CountGroups();
    m_color.fill(kNewGridColor);
  }
  if (!Create(kTemplateId, m_screen->ClientWindow())) return kLoadNoWindow;
  m_showOutlines = false;
  m_yMin = m_yMin2 = 0.0;
  m_yMax = m_yMax2 = 20.0;
  m_xMax = 20.0;
  m_viewLength = 20;
  m_twoPolarity = m_twoPolarityY2 = false;
  m_backgroundColor = m_screen->m_defaultInstrumentColor;
  const COLORREF contrast = ContrastColor(m_backgroundColor);
  if (ConversionMode == 1) {
    // Only the first slot of each group carries a series in template work, so only these two are
    // checked against the background, each for itself.
    for (int slot : {0, kSlotsPerGroup})
      if (m_groupChannels[slot / kSlotsPerGroup] > 0 && m_color[size_t(slot)] == m_backgroundColor)
        m_color[size_t(slot)] = contrast;
  } else if (m_color[0] == m_backgroundColor) {
    for (int slot = 0; slot < kSlots; ++slot) m_color[size_t(slot)] = m_channel[size_t(slot)] != 0 ? contrast : 0;
  }
  ApplyAxisColours();
  ApplyBarStyle();
  DrawPreview();
  ApplySeriesStyles();
  ApplyScales();
  ApplyGrid();
  return kLoaded;
}

void CHistogramInstrument::DeleteOwnRows(CADODatabase& screen) {
  DesignTimeInput::DeleteRowsOf(screen, m_controlId, {u"Histogram"});
}

bool CHistogramInstrument::SaveToDatabase() {
  return DesignTimeSave::Rows(*this, [this] {
    DesignTimeSave::Row<CRecHistogram>(*this, [this](CRecHistogram& row) {
      WriteRow(row);
      // The inherited WriteRow fills the row first; this switch is a member of the designer's
      // class alone and is added here.
      row.TwoPolarityY2 = m_twoPolarityY2;
    });
  });
}

void CHistogramInstrument::ApplyScales() {
  // Graph type 1 may not start above zero: a Y1 scale of 5 to 20 becomes 0 to 20, and the setting
  // itself changes, so the settings dialog shows 0 next time. A negative minimum is kept.
  if (m_graphType == 1 && m_yMin > 0) m_yMin = 0;
  // The working limits start over from the designed ones before the axes are reset.
  m_workMin = m_yMin, m_workMax = m_yMax, m_workMin2 = m_yMin2, m_workMax2 = m_yMax2;
  ResetAxes();
}

void CHistogramInstrument::TakeValues(CScaleSettings& dialog) const {
  dialog.Mode = CScaleSettings::kTrend;
  dialog.OwnerId = m_controlId;
  dialog.FirstValue = m_xMax;
  dialog.Minimum = m_yMin;
  dialog.Maximum = m_yMax;
  dialog.SecondMinimum = m_yMin2;
  dialog.SecondMaximum = m_yMax2;
  dialog.ShowOutlines = m_showOutlines;
  dialog.ShowAs3D = m_showAs3D;
  dialog.GraphType = m_graphType;
  dialog.Grid = m_grid;
  dialog.GridColor = m_gridColor;
  dialog.BipolarY1 = m_twoPolarity;
  dialog.BipolarY2 = m_twoPolarityY2;
  dialog.Y1Channels = m_groupChannels[0];
  dialog.HasY2 = m_groupChannels[1] > 0;
}

void CHistogramInstrument::ApplyValues(const CScaleSettings& dialog) {
  m_xMax = dialog.FirstValue;
  // The view length is the whole part of the time maximum but at least 1: 12.7 gives 12, and 0.4
  // gives 1 instead of 0.
  m_viewLength = std::max(1, static_cast<int>(m_xMax));
  m_yMin = dialog.Minimum;
  m_yMax = dialog.Maximum;
  m_showAs3D = dialog.ShowAs3D;
  m_showOutlines = dialog.ShowOutlines;
  m_graphType = dialog.GraphType;
  m_grid = dialog.Grid;
  m_gridColor = dialog.GridColor;
  m_twoPolarity = dialog.BipolarY1;
  // Without a Y2 group the dialog's Y2 fields are not taken over, and the stored Y2 settings stay
  // as they are.
  if (m_groupChannels[1] == 0) return;
  m_yMin2 = dialog.SecondMinimum;
  m_yMax2 = dialog.SecondMaximum;
  m_twoPolarityY2 = dialog.BipolarY2;
}

// The dialog works on copied values, so leaving it without OK changes nothing. The busy guard
// lasts until the method returns and so covers the redrawing too.
bool CHistogramInstrument::EditDesignSettings() {
  InstrumentBusy busy(*this);
  CScaleSettings dialog(GetDialogOwner());
  TakeValues(dialog);
  if (dialog.DoModal() != IDOK) return false;
  ApplyValues(dialog);
  RedrawFromSettings();
  MarkModified();
  return true;
}

void CHistogramInstrument::RedrawFromSettings() {
  ApplyBarStyle();
  ApplyScales();
  ApplyGrid();
  // The preview follows the scale and the graph type whatever changed: it
  // is never stored, so drawing it again costs nothing but the drawing.
  DrawPreview();
  ApplySeriesStyles();
  Invalidate();
}

bool CHistogramInstrument::EditChannels() {
  InstrumentBusy busy(*this);
  const bool hadY2 = m_groupChannels[1] > 0;
  if (!ChooseInputs()) return false;
  MarkModified();
  CountGroups();
  // Only gaining a Y2 axis switches outlines and the 3D look off. The state before the choice was
  // noted above because ChooseInputs changes the slots behind the counts.
  if (!hadY2 && m_groupChannels[1] > 0) m_showOutlines = m_showAs3D = false;
  if (m_groupChannels[1] == 0) m_twoPolarityY2 = false;
  ApplyBarStyle();
  ApplyY2Axis();
  DrawPreview();
  ApplySeriesStyles();
  Invalidate();
  return true;
}

// Each channel's colour is checked against the new background; the first
// refusal keeps the old one. The grid takes the contrasting colour, and its
// own comes back when the user keeps it against the new background.
bool CHistogramInstrument::EditBackground() {
  InstrumentBusy busy(*this);
  COLORREF chosen = m_backgroundColor;
  if (!DesignTimeCommands::PickColor(*this, chosen)) return false;
  for (int slot = 0; slot < kSlots; ++slot)
    if (m_channel[size_t(slot)] != 0 && !DesignTimeCommands::ConfirmColor(*this, m_color[size_t(slot)], chosen))
      return false;
  // Kept aside because ApplyAxisColours replaces the grid colour. The check after it already runs
  // against the new background.
  const COLORREF grid = m_gridColor;
  m_backgroundColor = chosen;
  ApplyAxisColours();
  if (DesignTimeCommands::ConfirmColor(*this, m_backgroundColor, grid)) m_gridColor = grid;
  ApplyGrid();
  ApplySeriesStyles();
  Invalidate();
  MarkModified();
  return true;
}

// In template work the groups are chosen as computations, one series each.
bool CHistogramInstrument::EditComputations() {
  CScreen& canvas = *m_screen;
  m_groupChannels[0] = m_groupChannels[1] = 0;
  struct Round {
    int kind, group;
    bool sensors, required, header;
  } rounds[] = {{kSignalKind, kY1Group, true, true, true},
                {kSignalKind, kY2Group, true, false, true},
                {kControlKind, kControlGroup, false, true, false}};
  bool accepted = false;
  for (const Round& round : rounds)
    accepted = canvas.ShowComputations(round.kind, m_controlId, round.group, round.sensors, round.required,
                                       round.header, -1) ||
               accepted;
  if (accepted) MarkModified();
  const std::optional<bool> y1Rows = DesignTimeInput::ConnectionsForCommand(*this, kY1Group);
  // An empty optional means the rows could not be read; Y2 is then not asked for, and the method
  // ends without restyling anything.
  const std::optional<bool> y2Rows = y1Rows ? DesignTimeInput::ConnectionsForCommand(*this, kY2Group) : std::nullopt;
  if (!y2Rows) return accepted;
  const bool y1 = *y1Rows, y2 = *y2Rows;
  if (y1 || y2) {
    m_groupChannels[0] = 1;
    // Y2 counts only beside Y1. Connections in the Y2 group alone give the counts 1 and 0, a trend
    // with a single series.
    m_groupChannels[1] = y1 && y2 ? 1 : 0;
    if (y1 && y2) m_showOutlines = m_showAs3D = false;
    else m_twoPolarityY2 = false;
  }
  const COLORREF contrast = ContrastColor(m_backgroundColor);
  for (int group = 0; group < 2; ++group) {
    COLORREF& color = m_color[size_t(group * kSlotsPerGroup)];
    if (m_groupChannels[group] > 0 && color == m_backgroundColor) color = contrast;
  }
  ApplyBarStyle();
  ApplySeriesStyles();
  ApplyY2Axis();
  DrawPreview();
  Invalidate();
  return accepted;
}

bool CHistogramInstrument::EditColors() {
  InstrumentBusy busy(*this);
  CLinegraphColors dialog(this);
  // Maps each dialog row to its slot, because rows have no gaps while slots may: with four slots
  // to a group, two Y1 channels and one Y2 channel give rows 0, 1, 2 for slots 0, 1, 4.
  int slots[kSlots] = {};
  int entries = 0;
  // In template work a group is one entry, its first slot's.
  if (DesignTimeMenu::InTemplateEditing(*this)) {
    const std::optional<bool> y2Rows = DesignTimeInput::ConnectionsForCommand(*this, kY2Group);
    if (!y2Rows) return false;
    const bool y2 = *y2Rows;
    if (!y2) m_twoPolarityY2 = false;
    for (int group = 0; group < (y2 ? 2 : 1); ++group) {
      const size_t slot = size_t(group * kSlotsPerGroup);
      dialog.Labels[size_t(entries)].Format(u"%d: Y%d", entries + 1, group + 1);
      dialog.Colors[size_t(entries)] = m_color[slot];
      dialog.Widths[size_t(entries)] = static_cast<uint8_t>(m_lineWidth[slot]);
      slots[entries++] = int(slot);
    }
  }
  for (int slot = 0; slot < kSlots && !DesignTimeMenu::InTemplateEditing(*this); ++slot) {
    if (m_channel[size_t(slot)] == 0) continue;
    const int group = slot / kSlotsPerGroup;
    CString description = m_description[size_t(slot)];
    if (m_arrayMode[group])
      description += u", " + GetArrayItemName(static_cast<uint8_t>(m_algorithm[group]), m_arrayItem[size_t(slot)], false);
    dialog.Labels[size_t(entries)].Format(u"%d: %s", entries + 1, description.GetString());
    dialog.Colors[size_t(entries)] = m_color[size_t(slot)];
    dialog.Widths[size_t(entries)] = static_cast<uint8_t>(m_lineWidth[size_t(slot)]);
    slots[entries++] = slot;
  }
  dialog.RowCount = static_cast<uint8_t>(entries);
  // Y1 rows come first in the list, so their number says how many leading rows have no width to
  // choose. With three Y1 channels it is 3, or 0 when the graph type draws lines.
  dialog.LeadingRowsWithoutWidth = m_graphType == kLinesType ? 0 : m_groupChannels[0];
  if (entries == 0 || dialog.DoModal() != IDOK) return false;
  for (int entry = 0; entry < entries; ++entry) {
    const COLORREF chosen = dialog.Colors[size_t(entry)];
    // The first colour refused stops the taking; those before it stay.
    if (!DesignTimeCommands::ConfirmColor(*this, m_backgroundColor, chosen)) return false;
    m_color[size_t(slots[entry])] = chosen;
    m_lineWidth[size_t(slots[entry])] = dialog.Widths[size_t(entry)];
  }
  ApplySeriesStyles();
  Invalidate();
  MarkModified();
  return true;
}

}  // namespace design
