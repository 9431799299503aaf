/*
 * Handles a line graph on the design canvas in two forms, told apart by IsSingle: one trace with
 * its condition, threshold and template lines, or up to four traces on each of two axes. Inputs
 * lie in one array, slots 0 to 3 for group 1 and 4 to 7 for group 2, while the axis counts hold
 * numbers of traces, or mere flags in template work. Choosing inputs fills slots and counts, and
 * axes, trace styles and threshold lines are then applied from them. Settings travel through a
 * LinegraphValues copy that the dialog edits and that is taken over only after OK.
 */
#include "designer/design_time/CLinegraphInstrument.h"

#include <algorithm>
#include <vector>

#include "datafiles/ChannelLabels.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/Formatting.h"
#include "datafiles/ProgramTexts.h"
#include "db/CADODatabase.h"
#include "db/CADORecordset.h"
#include "designer/CLinegraphColors.h"
#include "designer/PanelsmithTextNumbers.h"
#include "designer/PanelsmithTexts.h"
#include "designer/design_time/DesignTimeInput.h"
#include "designer/design_time/DesignTimeMenu.h"
#include "designer/design_time/InstrumentBusy.h"
#include "designer/design_time/ScreenSettingsCanvas.h"
#include "designer/settings/CLinegraphSettings.h"
#include "designer/settings/LinegraphValues.h"
#include "instruments/CScreen.h"
#include "instruments/InputChannelChoice.h"
#include "instruments/InstrumentNumbers.h"

namespace design {

namespace {

constexpr int kLinegraphNoChannelText = 160;
constexpr int kAxisChannelsTitle = 1425;
constexpr int kLinegraphTemplateApplied = 2;
constexpr int kLinegraphBecomingTemplate = 1;
constexpr int kLinegraphSlotsPerAxis = 4;

charts::SeriesState StateOf(bool shown) { return shown ? charts::SeriesState::Shown : charts::SeriesState::Hidden; }

}  // namespace

LRESULT CLinegraphInstrument::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Settings and channels are the class's own design-time operations; the
  // shared handlers leave those commands alone.
  if (message == WM_COMMAND && lParam == 0 && IsDesignMode()) {
    if (LOWORD(wParam) == kDesignSettings) {
      EditDesignSettings();
      return 0;
    }
    if (LOWORD(wParam) == kDesignSetChannels) {
      OnSetChannels();
      return 0;
    }
    // For a single line this command and the next are not taken here; they go on to the shared
    // handlers, which get its colour through the offer.
    if (LOWORD(wParam) == kDesignGraphColor && !IsSingle()) {
      OnTraceColors();
      return 0;
    }
    if (LOWORD(wParam) == kDesignScaleToGuides && !IsSingle()) {
      OnScaleToGuideLines();
      return 0;
    }
  }
  if (DesignTimeCommands::Intercept(*this, Offer(), message, wParam, lParam)) return 0;
  return ::CLinegraphInstrument::WindowProc(message, wParam, lParam);
}

// Hands the shared handlers pointers to this instrument's own settings, so they edit them in
// place. The two forms offer different things: a single line its colour and description, several
// lines the switch for scaling to guides.
DesignOffer CLinegraphInstrument::Offer() {
  DesignOffer offer;
  offer.autoScaling = &m_autoScaling;
  offer.largeFont = &m_largeFont;
  offer.showFont = [this] { ApplyLargeFont(); };
  offer.computationKind = kComputationKind;
  offer.showColors = [this] { ShowStoredColors(); };
  if (IsSingle()) {
    offer.signalColor = &m_inputs[0].color;
    // Only the single line is named after its channel.
    offer.inputDescription = &m_inputs[0].description;
  } else {
    offer.scalesToGuides = &m_scalesToGuides;
    // Only the single line sounds.
    offer.soundless = true;
  }
  return offer;
}

void CLinegraphInstrument::OnScaleToGuideLines() {
  InstrumentBusy busy(*this);
  m_scalesToGuides = !m_scalesToGuides;
  // Only switching on rescales the axes; switching off just drops the flag, and nothing here
  // brings back the former range.
  if (m_scalesToGuides) ScaleToGuideLines();
  Invalidate();
  MarkModified();
}

bool CLinegraphInstrument::HasInputsConnected() {
  // Several lines are judged by the counts and not by channels, because in template work the slots
  // can be empty while an axis still has connections.
  return IsSingle() ? m_inputs[0].channel != 0 : m_y1Count + m_y2Count > 0;
}

void CLinegraphInstrument::DeleteOwnRows(CADODatabase& screen) {
  // Each form keeps its row in its own table, so the form decides where the row is deleted.
  DesignTimeInput::DeleteRowsOf(screen, m_controlId, {IsSingle() ? u"Linegraph" : u"MultiLine"});
}

// ---- Loading ----

int CLinegraphInstrument::LoadFromDatabase(int controlId) {
  const int result = ::CLinegraphInstrument::LoadFromDatabase(controlId);
  if (result != kLoaded) return result;
  if (IsSingle()) return DesignTimeInput::ConvertForTemplate(*this, m_inputs[0].channel, m_inputs[0].description);
  const int converted = ConvertMultiLineForTemplate();
  // The conversion may have changed the counts and emptied slots after the shared loader ran, so a
  // graph that already has its window gets its axes and styles again.
  if (converted == kLoaded && m_hWnd) {
    ApplyAxes();
    ApplyTraceStyles();
  }
  return converted;
}

int CLinegraphInstrument::ConvertMultiLineForTemplate() {
  if (ConversionMode != 1) return kLoaded;
  const int state = m_screen->GetTemplateState();
  if (state == kLinegraphBecomingTemplate) return ConvertMultiLineToConnections();
  // In a template the counts only say whether an axis has connections.
  m_y1Count = m_y2Count = 0;
  bool failed = false;
  if (state == kLinegraphTemplateApplied) {
    bool answered[2] = {};
    for (int group = 1; group <= 2; ++group) {
      // Only the first slot of each group, 0 or 4, takes a channel from the connections.
      GraphInput& first = m_inputs[(group - 1) * kLinegraphSlotsPerAxis];
      if (m_screen->ResolveInputConnections(m_controlId, group, first.channel, first.description)) MarkModified();
      answered[group - 1] = HasConnections(group, failed);
    }
    // One axis with connections, whichever it is, gives the counts 1 and 0; both give 1 and 1;
    // none leaves 0 and 0.
    if (answered[0] || answered[1]) m_y1Count = 1;
    if (answered[0] && answered[1]) m_y2Count = 1;
    return kLoaded;
  }
  m_y1Count = 1;
  // While a template is edited Y1 is taken as present and only Y2 is looked up. If that query
  // fails, the count stays 0 and the load is answered as a missing row.
  m_y2Count = HasConnections(2, failed) ? 1 : 0;
  return failed ? kLoadMissingRow : kLoaded;
}

// Writes one connection for each occupied slot, except for repeated computations, and empties the
// slot afterwards. The counts are set only after both axes went through, each to 1 if it got a
// connection.
int CLinegraphInstrument::ConvertMultiLineToConnections() {
  int counts[2] = {};
  try {
    for (int axis = 0; axis < 2; ++axis) {
      // Two traces of one computation on an axis are one connection.
      std::vector<int> computations;
      for (int k = 0; k < kLinegraphSlotsPerAxis; ++k) {
        GraphInput& input = m_inputs[axis * kLinegraphSlotsPerAxis + k];
        if (input.channel == 0) continue;
        const DesignTimeInput::Connection connection = DesignTimeInput::ConnectionOf(*m_screen, input.channel);
        if (connection.algorithm < 1) return kLoadMissingRow;
        const bool computation = connection.option == DesignTimeInput::kComputationOption;
        // Only computations are merged. Two channels with computation 12 on one axis become one
        // connection, while two channels of the same sensor type become two.
        const bool repeated = computation && std::find(computations.begin(), computations.end(),
                                                       connection.algorithm) != computations.end();
        if (!repeated) {
          DesignTimeInput::AddConnection(*m_screen, m_controlId, axis + 1, connection.algorithm, connection.option);
          if (computation) computations.push_back(connection.algorithm);
          counts[axis] = 1;
          MarkModified();
        }
        input.channel = 0;
        input.description.Empty();
      }
    }
  } catch (CADOException* error) {
    // These exceptions are caught by pointer and freed through Delete, so each handler has to
    // release its own.
    error->Delete();
    return kLoadMissingRow;
  }
  m_y1Count = counts[0];
  m_y2Count = counts[1];
  return kLoaded;
}

// False can mean no rows or a query that did not run; failed tells them apart. It is only ever set
// here, not cleared, so a caller starts it at false and may pass it through several calls.
bool CLinegraphInstrument::HasConnections(int group, bool& failed) {
  CString sql;
  sql.Format(u"SELECT * FROM InputConnections WHERE ControlID = %d AND GroupNumber = %d", m_controlId, group);
  CADORecordset rows(&m_screen->ScreenDatabase());
  try {
    if (!rows.Open(CADORecordset::openQuery, sql, true)) {
      failed = true;
      return false;
    }
    return !rows.IsEOF();
  } catch (CADOException* error) {
    error->Delete();
    failed = true;
    return false;
  }
}

// ---- Creation ----

int CLinegraphInstrument::CreateAtDesignTime() {
  m_backgroundColor = m_screen->m_defaultInstrumentColor;
  m_textColor = ContrastColor(m_backgroundColor);
  const int result = IsSingle() ? CreateSingleLine() : CreateMultiLine();
  if (result != kLoaded) return result;
  ApplyTraceStyles();
  UpdateTimeAxis();
  return kLoaded;
}

int CLinegraphInstrument::CreateSingleLine() {
  GraphInput& input = m_inputs[0];
  const int chosen = DesignTimeInput::ChooseNewInput(*this, kComputationKind, [this] { return ChooseInputs(); },
                                                     input.channel, input.description);
  // Leaves with the chooser's own code before a window is made or a setting is touched.
  if (chosen != kLoaded) return chosen;
  if (!Create(kTemplateId, m_screen->ClientWindow())) return kLoadNoWindow;
  m_y1Count = 1;
  m_y2Count = 0;
  m_outputAbove = true;
  m_inhibitDescription.Empty();
  m_inhibitId = 0;
  m_audioFeedback = FALSE;
  m_colorChange = 0;
  m_template = false;
  m_templateName.Empty();
  m_templateWidth = 1;
  m_templateColor = 0;
  m_twoPolarity[0] = false;
  input.highFrequency = false;
  m_y1Min = 0.0;
  m_y1Max = 100.0;
  // Comes after the value limits of 0 to 100 above, so that the axes are set up with them.
  SetUpTimeAndValueAxes();
  if (charts::Chart2D* chart = Chart())
    for (int series : {kConditionTrace, kThreshold1, kTemplate, kTemplateUpper, kThreshold2})
      chart->Data(1).SetState(series, charts::SeriesState::Hidden);
  // On black the trace, its condition colour and the grid stand out.
  const COLORREF color = m_backgroundColor == RGB(0, 0, 0) ? m_textColor : RGB(0, 0, 0);
  input.color = m_conditionColor = color;
  if (m_backgroundColor == RGB(0, 0, 0)) m_gridColor = m_textColor;
  // In the single form the second slot carries the colour of the condition trace, not a further
  // input, so it must follow m_conditionColor.
  m_inputs[1].color = m_conditionColor;
  ConfigureChart(kScreenLook);
  ApplyGrid();
  ApplyThresholdLines();
  ShowNameCaption();
  return kLoaded;
}

int CLinegraphInstrument::CreateMultiLine() {
  if (ConversionMode == 1) {
    const int chosen = ChooseNewComputations();
    if (chosen != kLoaded) return chosen;
  } else {
    if (!ChooseInputs()) return kCreateCancelled;
    // The dialog can be accepted with no channel in the first slot, and such a graph is refused
    // with a message before any window is made.
    if (m_inputs[0].channel == 0) {
      m_screen->MessageBox(PanelsmithText(kLinegraphNoChannelText), g_strAppTitle, MB_OK | MB_ICONWARNING);
      return kCreateCancelled;
    }
  }
  if (!Create(kTemplateId, m_screen->ClientWindow())) return kLoadNoWindow;
  for (COLORREF& axis : m_axisColor) axis = m_textColor;
  for (int g = 0; g < LinegraphValues::kGuides; ++g) m_guides[g].color = LinegraphValues::DefaultGuideColor(g);
  ApplyChartColors();
  m_twoPolarity[0] = m_twoPolarity[1] = false;
  // A trace in the background's colour could not be seen.
  const bool hidden = m_inputs[0].color == m_backgroundColor;
  for (GraphInput& input : m_inputs) {
    input.highFrequency = false;
    if (hidden) input.color = m_textColor;
  }
  SetUpTimeAndValueAxes();
  ApplyAxes();
  ApplyTraceStyles();
  ApplyGrid();
  ApplyThresholdLines();
  return kLoaded;
}

// Empties each group's slots and asks for its computations, with only group 1 required. The counts
// are set at the end as flags: 1 and 1 when both groups were accepted, 1 and 0 when Y2 was
// declined.
int CLinegraphInstrument::ChooseNewComputations() {
  bool accepted[2] = {};
  for (int group = 1; group <= 2; ++group) {
    for (int k = 0; k < kLinegraphSlotsPerAxis; ++k) {
      GraphInput& input = m_inputs[(group - 1) * kLinegraphSlotsPerAxis + k];
      input.channel = 0;
      input.description.Empty();
    }
    accepted[group - 1] = m_screen->ShowComputations(kComputationKind, m_controlId, group, true, group == 1, true, -1);
    // In the second round this holds whatever the user answered, so a declined Y2 does not cancel
    // the creation; only a declined Y1 gets past this line.
    if (accepted[0]) continue;
    // The dialog may have written connections before it was declined.
    DesignTimeInput::DiscardInputConnections(*this);
    return kCreateCancelled;
  }
  m_y1Count = 1;
  m_y2Count = accepted[1] ? 1 : 0;
  return kLoaded;
}

// ---- Inputs ----

bool CLinegraphInstrument::ChooseInputs() {
  // Noted first, because TakeGroupChoice rewrites the counts and the time axis is updated only
  // when one of them changed.
  const int countsBefore[2] = {m_y1Count, m_y2Count};
  const int groups = IsSingle() ? 1 : 2;
  bool accepted = false;
  for (int group = 1; group <= groups; ++group) {
    if (!ChooseGroup(group)) break;
    if (group == 1) accepted = true;
  }
  if (m_hWnd && (countsBefore[0] != m_y1Count || countsBefore[1] != m_y2Count)) UpdateTimeAxis();
  if (IsSingle()) m_thresholdEnabled = m_guides[0].on;
  if (m_hWnd) LayoutChart();
  return accepted;
}

bool CLinegraphInstrument::ChooseGroup(int group) {
  // Groups count from 1 and slots from 0: group 1 starts at slot 0, group 2 at slot 4.
  const int first = (group - 1) * kLinegraphSlotsPerAxis;
  const ArrayGroup& array = m_arrayGroups[group - 1];
  InputChannelChoice choice = DesignTimeInput::PresetChoice(*this, m_inputs[first].channel, array.isArray,
                                                            array.algorithm, m_inputs[first].arrayItem);
  choice.kind = kComputationKind;
  choice.description = m_inputs[first].description;
  if (choice.controlId != 0) choice.group = group;
  if (!IsSingle()) {
    choice.multiple = true;
    choice.prompt.Format(PanelsmithText(kAxisChannelsTitle).GetString(), group);
    // The Y2 axis may be left without traces.
    choice.allowEmpty = group == 2;
    for (int k = 0; k < kLinegraphSlotsPerAxis; ++k) {
      choice.channels[k] = m_inputs[first + k].channel;
      choice.descriptions[k] = m_inputs[first + k].description;
      choice.items[k] = m_inputs[first + k].arrayItem;
    }
  } else {
    choice.titleText = panelsmith::kOneChannelTitleText;
  }
  if (!m_screen->ChooseInputChannel(*this, choice)) return false;
  // Reached only after the dialog was accepted; until then everything was done on the copy in
  // choice.
  TakeGroupChoice(group, choice);
  return true;
}

// Carries an accepted choice into the group's slots, count and array state, then brings the chart
// in line if there is one. Before the window exists only the stored state changes, and the
// creation draws it later.
void CLinegraphInstrument::TakeGroupChoice(int group, const InputChannelChoice& choice) {
  const int first = (group - 1) * kLinegraphSlotsPerAxis;
  const int slots = IsSingle() ? 1 : kLinegraphSlotsPerAxis;
  ArrayGroup& array = m_arrayGroups[group - 1];
  array.isArray = choice.arrayItem;
  array.algorithm = choice.arrayItem ? choice.algorithm : 0;
  charts::Chart2D* chart = m_hWnd ? Chart() : nullptr;
  int count = 0;
  for (int k = 0; k < slots; ++k) {
    GraphInput& input = m_inputs[first + k];
    const int item = IsSingle() ? choice.item : choice.items[k];
    const int channel = IsSingle() ? choice.channel : choice.channels[k];
    const CString& description = IsSingle() ? choice.description : choice.descriptions[k];
    if (array.isArray) {
      // One array channel: each slot shows one of its items.
      input.arrayItem = item;
      // Item -1 means the slot is unused. With channel 40 and items 2, 5, -1, -1, the first two
      // slots both hold channel 40 with items 2 and 5, and the other two hold channel 0.
      input.channel = item == -1 ? 0 : (IsSingle() ? choice.channel : choice.channels[0]);
      input.description = item == -1 ? CString() : (IsSingle() ? choice.description : choice.descriptions[0]);
    } else {
      input.channel = channel;
      input.description = description;
      input.arrayItem = -1;
    }
    const bool used = input.channel != 0;
    if (used) ++count;
    // A single line that already has its window keeps its colour when its channel is taken away;
    // other unused slots are reset.
    if (!used && !(IsSingle() && m_hWnd)) {
      input.color = 0;
      input.description.Empty();
    }
    // Series are numbered from 1 within their axis, so slot 4 is series 1 of group 2.
    if (chart) chart->Data(group).SetState(k + 1, StateOf(used));
  }
  (group == 1 ? m_y1Count : m_y2Count) = count;
  // Must run after the loop, when the group's slots and array algorithm hold the new choice.
  WorkOutArrayGroup(group);
  if (group == 1) {
    if (!m_hWnd) {
      // Several traces share no feedback threshold.
      if (count > 1) m_guides[0] = m_guides[1] = Guide{};
      return;
    }
    if (IsSingle()) ShowSingleLineSeries();
    ApplyTraceStyles();
    return;
  }
  if (!m_hWnd) return;
  if (HasY2()) {
    ApplyY2Range();
    ApplyChartColors();
  }
  ApplyThresholdLines();
  ApplyTraceStyles();
}

// Sets the extra series of the single line from the stored settings, because a channel choice
// touches only the state of the trace itself. The upper template line needs both switches, the
// template and its display as two lines.
void CLinegraphInstrument::ShowSingleLineSeries() {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  charts::ChartData& data = chart->Data(1);
  data.SetState(kConditionTrace, StateOf(m_colorChange != 0));
  data.SetState(kTemplate, StateOf(m_template));
  data.SetState(kTemplateUpper, StateOf(m_template && m_showAsTwoLines));
  data.SetState(kThreshold1, StateOf(m_guides[0].on));
  data.SetState(kThreshold2, StateOf(m_guides[1].on));
  ApplyThresholdLines();
}

void CLinegraphInstrument::OnSetChannels() {
  if (DesignTimeMenu::InTemplateEditing(*this)) {
    // False means the connections could not be read; the guides and axes are then left alone.
    if (!SetChannelsInTemplateEditing()) return;
  } else {
    DesignTimeCommands::SetChannels(*this, Offer());
  }
  if (!HasY2()) {
    // The hidden axis keeps no guide lines.
    m_guides[2].on = m_guides[3].on = false;
    m_guides[2].value = m_guides[3].value = 0.0;
    if (charts::Chart2D* chart = Chart()) {
      chart->Data(2).SetState(kGuide1, charts::SeriesState::Hidden);
      chart->Data(2).SetState(kGuide2, charts::SeriesState::Hidden);
    }
  }
  ApplyAxes();
  ApplyChartColors();
}

bool CLinegraphInstrument::SetChannelsInTemplateEditing() {
  InstrumentBusy busy(*this);
  const int groups = IsSingle() ? 1 : 2;
  // The counts are built anew from the connection rows below, not carried over from before.
  m_y1Count = m_y2Count = 0;
  bool answered = false;
  int withRows = 0;
  for (int group = 1; group <= groups; ++group) {
    // The |= evaluates its right side each time, so the second dialog appears even if the first
    // was accepted, and also if it was declined.
    answered |= m_screen->ShowComputations(kComputationKind, m_controlId, group, true, group == 1, groups == 2, -1);
    bool failed = false;
    // Asked whatever the dialog answered, because connections from an earlier session still count
    // when the user declines.
    const bool rows = HasConnections(group, failed);
    if (failed) {
      ReportOutdatedDataFile(m_hWnd, g_strDataRoot + u"\\ScrTemp.stl");
      return false;
    }
    if (rows) ++withRows;
  }
  m_y1Count = withRows > 0 ? 1 : 0;
  // Rows in both groups give 1 and 1, rows in either one alone give 1 and 0.
  m_y2Count = withRows == 2 ? 1 : 0;
  // With nothing accepted the graph is not marked as modified, yet the answer is true: false is
  // kept for rows that could not be read.
  if (!answered) return true;
  MarkModified();
  ApplyTraceStyles();
  UpdateTimeAxis();
  return true;
}

// ---- Trace colours ----

std::vector<int> CLinegraphInstrument::ColouredSlots() {
  std::vector<int> slots;
  if (DesignTimeMenu::InTemplateEditing(*this)) {
    // One entry per axis with connections: the traces follow them later.
    slots.push_back(0);
    m_y1Count = 1;
    bool failed = false;
    if (HasConnections(2, failed)) {
      slots.push_back(kLinegraphSlotsPerAxis);
      m_y2Count = 1;
    }
    return slots;
  }
  m_y1Count = m_y2Count = 0;
  for (int k = 0; k < kInputs; ++k) {
    if (m_inputs[k].channel <= 0) continue;
    slots.push_back(k);
    ++(k < kLinegraphSlotsPerAxis ? m_y1Count : m_y2Count);
  }
  return slots;
}

// The entry is the row number shown to the user, counted from 1, while the slot finds the input
// and, divided by four, its axis: slot 5 belongs to array group 1, the second one.
CString CLinegraphInstrument::TraceLabel(int entry, int slot) const {
  const GraphInput& input = m_inputs[slot];
  CString label;
  label.Format(u"%d: %s", entry, input.description.GetString());
  const ArrayGroup& array = m_arrayGroups[slot / kLinegraphSlotsPerAxis];
  if (!array.isArray) return label;
  // A selector has no item names of its own here, so they are looked up by the algorithm of its
  // input.
  const int algorithm = array.algorithm == kSelectorAlgorithm ? array.inputAlgorithm : array.algorithm;
  return label + u", " + GetArrayItemName(static_cast<uint8_t>(algorithm), input.arrayItem, false);
}

void CLinegraphInstrument::OnTraceColors() {
  InstrumentBusy busy(*this);
  // The same list serves before and after the dialog, which keeps row i tied to slots[i] when the
  // colours come back.
  const std::vector<int> slots = ColouredSlots();
  CLinegraphColors dialog(this);
  dialog.RowCount = static_cast<uint8_t>(slots.size());
  for (size_t i = 0; i < slots.size(); ++i) {
    const GraphInput& input = m_inputs[slots[i]];
    dialog.Labels[i] = TraceLabel(int(i) + 1, slots[i]);
    dialog.Colors[i] = input.color;
    dialog.Widths[i] = input.width;
    dialog.HighFrequency[i] = input.highFrequency ? 1 : 0;
  }
  // The rows are copies, so leaving without OK keeps colours, widths and high-frequency flags as
  // they were.
  if (dialog.DoModal() != IDOK) return;
  for (size_t i = 0; i < slots.size(); ++i) {
    GraphInput& input = m_inputs[slots[i]];
    input.color = dialog.Colors[i];
    input.width = dialog.Widths[i];
    input.highFrequency = dialog.HighFrequency[i] != 0;
  }
  ApplyTraceStyles();
  Invalidate();
  MarkModified();
}

// ---- Settings ----

bool CLinegraphInstrument::EditDesignSettings() {
  InstrumentBusy busy(*this);
  if (!(IsSingle() ? EditSingleLineSettings() : EditMultiLineSettings())) return false;
  Invalidate();
  MarkModified();
  return true;
}

bool CLinegraphInstrument::EditMultiLineSettings() {
  LinegraphValues values;
  TakeValues(values);
  ScreenSettingsCanvas canvas(*m_screen);
  // The dialog works directly on values and uses the canvas, so both are declared before it and
  // live longer than it does.
  CLinegraphSettings dialog(GetDialogOwner(), values, &canvas);
  dialog.m_confirmColor = [this](COLORREF chosen) {
    return DesignTimeCommands::ConfirmColor(*this, m_backgroundColor, chosen);
  };
  if (dialog.DoModal() != IDOK) return false;
  ApplySettings(values);
  return true;
}

void CLinegraphInstrument::ApplySettings(const LinegraphValues& values) {
  // Read before ApplyValues overwrites the limits; RedrawFromSettings compares against them to see
  // whether the Y1 range changed.
  const double y1Before[2] = {m_y1Min, m_y1Max};
  ApplyValues(values);
  ApplyChartColors();
  // A guide that follows another instrument's threshold is drawn where
  // that threshold stands now, as the session will draw it.
  UpdateLinkedGuideLines();
  RedrawFromSettings(y1Before[0], y1Before[1]);
}

void CLinegraphInstrument::RedrawFromSettings(double y1MinBefore, double y1MaxBefore) {
  // The increment is a percentage of the range: a range of 200 with an increment of 10 gives steps
  // of 20.
  m_rangeStep = m_range * m_rangeIncrement / 100.0;
  // With a constant range the maximum follows from the minimum: 50 with a range of 200 gives 250.
  // This has to come before the comparison below, or a maximum changed here would not reach the
  // axis.
  if (IsSingle() && m_constantRange) m_y1Max = m_range + m_y1Min;
  if (m_y1Min != y1MinBefore || m_y1Max != y1MaxBefore) ApplyY1Range();
  if (HasY2()) ApplyY2Range();
  ApplyTraceStyles();
  UpdateTimeAxis();
  ApplyGrid();
  ApplyThresholdLines();
}

// The counterpart of ApplyValues; a setting added to one belongs in the other as well. The control
// id, the background and the presence of Y2 only inform the dialog and are not read back.
void CLinegraphInstrument::TakeValues(LinegraphValues& v) {
  v.controlId = m_controlId;
  v.background = m_backgroundColor;
  v.hasY2 = HasY2();
  v.hideNonSystemEvents = m_hideNonSystemEvents;
  v.yMin[0] = m_y1Min;
  v.yMax[0] = m_y1Max;
  v.yMin[1] = m_y2Min;
  v.yMax[1] = m_y2Max;
  for (int axis = 0; axis < 2; ++axis) {
    v.twoPolarity[axis] = m_twoPolarity[axis];
    v.offset[axis] = m_offset[axis];
    v.dampingOn[axis] = m_dampingOn[axis] != 0;
    v.dampingPeriod[axis] = m_dampingPeriod[axis];
  }
  v.equalScales = m_equalScales;
  for (int axis = 0; axis < 3; ++axis) {
    v.customAxisColor[axis] = m_customAxisColor[axis];
    v.axisColor[axis] = m_axisColor[axis];
  }
  v.grid = m_grid;
  v.gridColor = m_gridColor;
  for (int g = 0; g < LinegraphValues::kGuides; ++g) {
    const Guide& guide = m_guides[g];
    GuideLineValues& out = v.guides[g];
    out.on = guide.on;
    out.value = guide.value;
    out.custom = guide.custom;
    out.type = guide.type;
    out.parentId = guide.parentId;
    out.parentName = guide.parentName;
    // The flag becomes a choice number, 1 for the second threshold and 0 for the first, and
    // ApplyValues turns it back by testing for 1.
    out.thresholdChoice = guide.followsSecond ? 1 : 0;
    out.showInReview = guide.showInReview;
    out.customColor = guide.customColor;
    out.color = guide.color;
  }
}

void CLinegraphInstrument::ApplyValues(const LinegraphValues& v) {
  m_hideNonSystemEvents = v.hideNonSystemEvents;
  m_y1Min = v.yMin[0];
  m_y1Max = v.yMax[0];
  m_y2Min = v.yMin[1];
  m_y2Max = v.yMax[1];
  for (int axis = 0; axis < 2; ++axis) {
    m_twoPolarity[axis] = v.twoPolarity[axis];
    m_offset[axis] = v.offset[axis];
    // Damping is addressed by axis number from 1, the arrays from 0. When it is switched off the
    // period is passed as 0, so the dialog's period is not kept for later.
    SetDampingPeriod(axis + 1, v.dampingOn[axis] ? v.dampingPeriod[axis] : 0.0);
    SetDampingEnabled(axis + 1, v.dampingOn[axis]);
  }
  m_equalScales = v.equalScales;
  for (int axis = 0; axis < 3; ++axis) {
    m_customAxisColor[axis] = v.customAxisColor[axis];
    m_axisColor[axis] = v.axisColor[axis];
  }
  m_grid = v.grid;
  m_gridColor = v.gridColor;
  for (int g = 0; g < LinegraphValues::kGuides; ++g) {
    const GuideLineValues& in = v.guides[g];
    Guide& guide = m_guides[g];
    guide.on = in.on;
    guide.value = in.value;
    guide.custom = in.custom;
    guide.type = in.type;
    guide.parentId = in.parentId;
    guide.parentName = in.parentName;
    guide.followsSecond = in.thresholdChoice == 1;
    guide.showInReview = in.showInReview;
    guide.customColor = in.customColor;
    guide.color = in.color;
  }
  // The first two guides double as the thresholds, whose values are held a second time in these
  // members and have to change with them.
  m_threshold1 = m_guides[0].value;
  m_threshold2 = m_guides[1].value;
}

}  // namespace design
