/*
 * Handles the design-time work of a graph with two value axes, whose channels, descriptions,
 * colours and widths sit in parallel arrays indexed by slot. The slots are filled by the channel
 * dialogs or, in template work, stand for computations kept as rows of InputConnections. The
 * channel counts per axis follow from the slots or connections and must be right before Refresh,
 * which sizes the chart's series by them and then draws a sample curve. The time window comes from
 * the channels' own settings and has to be the same for all channels that have one.
 */
#include "designer/design_time/CSEAInstrument.h"

#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "datafiles/ChannelSetQueries.h"
#include "datafiles/Formatting.h"
#include "datafiles/ProgramTexts.h"
#include "db/CADODatabase.h"
#include "db/CADOException.h"
#include "db/CADORecordset.h"
#include "db/ChannelSetRecords.h"
#include "designer/CChannelSelect.h"
#include "designer/CLinegraphColors.h"
#include "designer/PanelsmithTextNumbers.h"
#include "designer/PanelsmithTexts.h"
#include "db/ScreenRecords.h"
#include "designer/design_time/DesignTimeInput.h"
#include "designer/design_time/DesignTimeSave.h"
#include "designer/design_time/DesignTimeMenu.h"
#include "designer/design_time/InstrumentBusy.h"
#include "designer/settings/CSEASettings.h"
#include "instruments/CScreen.h"

namespace design {

namespace {

// The two template states, as GetTemplateState returns them, that ConvertSlotsForTemplate and
// ApplyingTemplate tell apart.
constexpr int kAverageBecomingTemplate = 1;
constexpr int kAverageTemplateApplied = 2;
constexpr int kAverageComputationConnection = 1;
constexpr int kAxisPromptText = 1425;
// Slots 0 to 3 belong to the first axis and the next four to the second, so slot 5 is the second
// place of axis 2. Code that walks the arrays by axis relies on this split.
constexpr int kSEASlotsPerAxis = 4;

}  // namespace

LRESULT CSEAInstrument::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // OnDesignCommand stands last in the condition, so it acts only on a menu command in design
  // mode. When it returns false the message goes on to the shared handling.
  if (message == WM_COMMAND && lParam == 0 && IsDesignMode() && OnDesignCommand(LOWORD(wParam))) return 0;
  if (DesignTimeCommands::Intercept(*this, Offer(), message, wParam, lParam)) return 0;
  return ::CSEAInstrument::WindowProc(message, wParam, lParam);
}

bool CSEAInstrument::OnDesignCommand(UINT command) {
  switch (command) {
    case DesignTimeMenu::kSignalColor: EditLineColours(); return true;
    case DesignTimeMenu::kBackgroundColor: EditBackground(); return true;
    case DesignTimeMenu::kSettings: EditDesignSettings(); return true;
    case DesignTimeMenu::kSetChannels: ReselectChannels(); return true;
    default: return false;
  }
}

// No signal colour is offered, because the lines have a colour each and OnDesignCommand opens
// their own dialog.
DesignOffer CSEAInstrument::Offer() {
  DesignOffer offer;
  offer.autoScaling = &AutoScaling;
  offer.largeFont = &LargeFont;
  offer.showFont = [this] { ApplyLayout(); };
  offer.soundless = true;
  offer.computationKind = kComputationKind;
  return offer;
}

CString CSEAInstrument::EventTimingText(int number) const { return PanelsmithText(number); }

// Sets XMin and XMax from the chosen channels' settings. The first window found is the reference
// and each later one must equal it exactly. A channel without a window is passed over, but if none
// has one the result is false without a message. On every false return the axis keeps its old
// limits.
bool CSEAInstrument::ReadEventTiming() {
  CADODatabase set;
  if (!set.Open(g_strDataRoot + u"\\Channels\\" + m_screen->GetChannelSetName())) {
    ::MessageBox(m_hWnd, PanelsmithText(panelsmith::kChannelSetUnreadableText), g_strAppTitle, MB_OK | MB_ICONWARNING);
    return false;
  }
  CString list;
  std::optional<std::pair<double, double>> window;
  for (const int channel : Channels) {
    if (channel == 0) continue;
    CString name;
    // The list for the message shows a channel as its number less 100, so channels 103 and 104
    // read "V 3, V 4". It grows as the loop runs and therefore ends with the first channel that
    // differs.
    name.Format(list.IsEmpty() ? u"V %d" : u", V %d", channel - 100);
    list += name;
    const std::optional<std::pair<double, double>> found = ChannelEventWindow(set, channel);
    if (!found) continue;
    if (!window) {
      window = found;
    } else if (*found != *window) {
      CString text;
      text.Format(PanelsmithText(kDifferentTimingText), list.GetString());
      ::MessageBox(m_hWnd, text, g_strAppTitle, MB_OK | MB_ICONWARNING);
      return false;
    }
  }
  if (!window) return false;
  // The first value is a length before the event and becomes negative on the axis: 0.5 and 1.5
  // give an axis from -0.5 to 1.5.
  XMin = -window->first;
  XMax = window->second;
  return true;
}

// A missing row and a database error both come back as no value, so the caller treats them alike.
// The caught exception must be freed with Delete, since it arrives as a pointer.
std::optional<std::pair<double, double>> CSEAInstrument::ChannelEventWindow(CADODatabase& set, int channel) {
  CRecAlgSettings row(&set);
  CString sql;
  sql.Format(u"SELECT * FROM AlgorithmSettings WHERE VChannelNumber = %d", channel);
  try {
    if (!row.Open(CADORecordset::openQuery, sql, true) || row.IsEOF()) return std::nullopt;
  } catch (CADOException* error) {
    error->Delete();
    return std::nullopt;
  }
  return std::make_pair(static_cast<double>(row.Coefficient1), static_cast<double>(row.Coefficient2));
}

// The shadow is kept for a single channel only. This has to run after each change of the counts or
// slots, or a shadow from an earlier choice would stay in the settings.
void CSEAInstrument::ClearShadowUnlessSingle() {
  if (SingleChannel()) return;
  ShadowMode = 0;
  ShadowColor = 0;
}

int CSEAInstrument::LoadFromDatabase(int controlId) {
  const int result = ::CSEAInstrument::LoadFromDatabase(controlId);
  if (result != kLoaded) return result;
  // Conversion comes before Refresh, because it changes the counts that set the number of series.
  if (ConversionMode == 1) {
    const int converted = ConvertSlotsForTemplate();
    if (converted != kLoaded) return converted;
  }
  if (m_hWnd && IsDesignMode()) Refresh(true);
  return kLoaded;
}

// Brings the slots in line with the template state. A screen becoming a template swaps channels
// for computation connections, an applied template swaps connections for channels, and in the
// remaining state only the counts are worked out. A failed insert or unreadable timing ends the
// load with kLoadMissingRow.
int CSEAInstrument::ConvertSlotsForTemplate() {
  CScreen& canvas = *m_screen;
  const int state = canvas.GetTemplateState();
  if (state == kAverageBecomingTemplate) {
    // One connection per computation and axis; every slot is emptied.
    std::set<int> added[2];
    int counts[2] = {0, 0};
    for (int slot = 0; slot < kPlaces; ++slot) {
      const int axis = slot < kSEASlotsPerAxis ? 0 : 1;
      const int channel = Channels[size_t(slot)];
      const int algorithm = channel > 0 ? GetVirtChannelAlgorithm(canvas.m_hWnd, canvas.GetChannelSetName(), channel) : 0;
      // The insert into the set does the duplicate check; its second member is false when the
      // computation is already there.
      if (algorithm > 0 && added[axis].insert(algorithm).second) {
        CString sql;
        sql.Format(u"INSERT INTO InputConnections (ControlID, GroupNumber, AlgorithmID, ConnectionOption) "
                   u"VALUES (%d, %d, %d, %d)",
                   m_controlId, axis + 1, algorithm, kAverageComputationConnection);
        try {
          canvas.ScreenDatabase().Execute(sql);
        } catch (CADOException* error) {
          error->Delete();
          return kLoadMissingRow;
        }
        MarkModified();
        // The count is set to 1, not raised: in a template an axis shows one line however many
        // computations it has.
        counts[axis] = 1;
      }
      Channels[size_t(slot)] = 0;
      Descriptions[size_t(slot)].Empty();
    }
    YChannelCount = counts[0];
    Y2ChannelCount = counts[1];
  } else if (state == kAverageTemplateApplied) {
    bool converted = false;
    for (int axis = 0; axis < 2; ++axis)
      converted |= canvas.ResolveInputConnections(m_controlId, axis + 1, Channels[size_t(axis * kSEASlotsPerAxis)],
                                                  Descriptions[size_t(axis * kSEASlotsPerAxis)]);
    if (converted) {
      MarkModified();
      YChannelCount = Channels[0] != 0 ? 1 : 0;
      Y2ChannelCount = Channels[kSEASlotsPerAxis] != 0 ? 1 : 0;
      // The channels are new, so the time window has to be read again from their settings.
      if (!ReadEventTiming()) return kLoadMissingRow;
    }
  } else {
    // The first axis is taken as used; only the second is looked up, by its connections in group
    // 2.
    YChannelCount = 1;
    Y2ChannelCount = DesignTimeInput::HasConnections(canvas, m_controlId, 2) ? 1 : 0;
  }
  ClearShadowUnlessSingle();
  return kLoaded;
}

// Lets the user fill the four slots of one axis, numbered 1 or 2. Cancel returns before a slot is
// written; OK replaces all four and counts the filled ones again.
bool CSEAInstrument::ChooseAxis(int axis) {
  CChannelSelect dialog(this, kComputationKind, true);
  dialog.m_prompt.Format(PanelsmithText(kAxisPromptText), axis);
  // While a template is applied an axis takes only what its connections
  // name.
  if (ApplyingTemplate()) {
    dialog.m_connectionControlId = m_controlId;
    dialog.m_connectionGroup = axis;
  }
  // Axis 1 starts at slot 0 and axis 2 at slot 4.
  const int first = (axis - 1) * kSEASlotsPerAxis;
  for (int i = 0; i < kSEASlotsPerAxis; ++i) {
    dialog.m_channelNumber[size_t(i)] = Channels[size_t(first + i)];
    dialog.m_channelText[size_t(i)] = Descriptions[size_t(first + i)];
  }
  if (dialog.DoModal() != IDOK) return false;
  int& count = axis == 1 ? YChannelCount : Y2ChannelCount;
  count = 0;
  for (int i = 0; i < kSEASlotsPerAxis; ++i) {
    const size_t slot = size_t(first + i);
    Channels[slot] = dialog.m_channelNumber[size_t(i)];
    Descriptions[slot] = dialog.m_channelText[size_t(i)];
    if (Channels[slot] != 0) {
      ++count;
    } else {
      // An emptied slot drops its line style too, so a channel put there later does not inherit
      // the old one.
      LineColors[slot] = 0;
      LineWidths[slot] = 1;
    }
  }
  return true;
}

bool CSEAInstrument::ChooseInputs() {
  if (!ChooseAxis(1)) return false;
  // The second axis is optional: cancelling its dialog keeps its slots as they are, and the choice
  // made for axis 1 still counts.
  ChooseAxis(2);
  if (ApplyingTemplate()) StyleLikeTheFirstLines();
  ClearShadowUnlessSingle();
  if (m_initialised) ApplyLayout();
  return true;
}

int CSEAInstrument::CreateAtDesignTime() {
  if (ConversionMode == 1) {
    // The slots stay empty in template work, where the inputs are connections. The first axis must
    // get a computation, and cancelling it discards this control's connections; the second may be
    // declined.
    Channels.fill(0);
    for (CString& description : Descriptions) description.Empty();
    if (!m_screen->ShowComputations(kComputationKind, m_controlId, 1, false, true, true, -1)) {
      DesignTimeInput::DiscardInputConnections(*this);
      return kCreateCancelled;
    }
    YChannelCount = 1;
    if (m_screen->ShowComputations(kComputationKind, m_controlId, 2, false, false, true, -1)) Y2ChannelCount = 1;
    ClearShadowUnlessSingle();
  } else {
    if (!ChooseInputs()) return kCreateCancelled;
    // At least the first slot of axis 1 must hold a channel; a graph with channels on axis 2 alone
    // is refused.
    if (Channels[0] == 0) {
      m_screen->MessageBox(PanelsmithText(160), g_strAppTitle, MB_OK | MB_ICONWARNING);
      return kCreateCancelled;
    }
    if (!ReadEventTiming()) return kCreateCancelled;
  }
  if (!Create(kTemplateId, m_screen->ClientWindow())) return kLoadNoWindow;
  m_backgroundColor = m_screen->m_defaultInstrumentColor;
  ApplyColors();
  // The contrast depends on the background, so the default background has to be in place before it
  // is worked out.
  const COLORREF contrast = ContrastColor(m_backgroundColor);
  if (ConversionMode != 1 || ApplyingTemplate()) {
    // Only the first line is tested, but a clash recolours every filled slot. With channels in
    // slots 0 and 4, those two get the contrasting colour and the rest get 0.
    if (LineColors[0] == m_backgroundColor)
      for (int slot = 0; slot < kPlaces; ++slot) LineColors[size_t(slot)] = Channels[size_t(slot)] ? contrast : 0;
  } else {
    ContrastTemplateAxes(YChannelCount > 0, Y2ChannelCount > 0);
  }
  Refresh(true);
  return kLoaded;
}

bool CSEAInstrument::ApplyingTemplate() const {
  return ConversionMode == 1 && m_screen->GetTemplateState() == kAverageTemplateApplied;
}

// Gives the further lines of each axis the width of its first line and the contrasting colour, as
// a template styles only the first slot of an axis. Slots 1 to 3 follow slot 0, slots 5 to 7
// follow slot 4, and empty slots are skipped.
void CSEAInstrument::StyleLikeTheFirstLines() {
  const COLORREF contrast = ContrastColor(m_backgroundColor);
  for (int axis = 0; axis < 2; ++axis) {
    const size_t first = size_t(axis * kSEASlotsPerAxis);
    for (size_t slot = first + 1; slot < first + kSEASlotsPerAxis; ++slot) {
      if (Channels[slot] == 0) continue;
      LineWidths[slot] = LineWidths[first];
      LineColors[slot] = contrast;
    }
  }
}

// Changes a line's colour only when its axis is in use and the line would vanish into the
// background; a visible colour chosen earlier is kept.
void CSEAInstrument::ContrastTemplateAxes(bool y1Chosen, bool y2Chosen) {
  const COLORREF contrast = ContrastColor(m_backgroundColor);
  const bool chosen[] = {y1Chosen, y2Chosen};
  for (int axis = 0; axis < 2; ++axis) {
    COLORREF& color = LineColors[size_t(axis * kSEASlotsPerAxis)];
    if (chosen[axis] && color == m_backgroundColor) color = contrast;
  }
}

bool CSEAInstrument::SaveToDatabase() {
  return DesignTimeSave::Rows(*this, [this] { DesignTimeSave::Row<CRecSEAInstrument>(*this, [this](CRecSEAInstrument& row) { WriteRow(row); }); });
}

void CSEAInstrument::DeleteOwnRows(CADODatabase& screen) { DesignTimeInput::DeleteRowsOf(screen, m_controlId, {u"SEAInstr"}); }

// Rebuilds the chart from the members. The series counts go in first, because the preview writes
// points into just that many series, and the preview comes last, when layout, styles and scales
// are settled. Without a chart it does nothing.
void CSEAInstrument::Refresh(bool grid) {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  chart->Data(1).SetSeriesCount(YChannelCount);
  chart->Data(2).SetSeriesCount(Y2ChannelCount);
  ApplyLayout();
  ApplySeriesStyles();
  if (grid) ApplyGrid();
  ApplyScales(false);
  DrawDesignPreview();
}

void CSEAInstrument::DrawDesignPreview() {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  const double span = XMax - XMin;
  const double range = YMax - YMin;
  // The chart is batched while the points go in and released after the last one, so each path has
  // to reach the closing call.
  chart->SetBatched(true);
  charts::ChartData& y1 = chart->Data(1);
  charts::ChartData& y2 = chart->Data(2);
  auto line = [](charts::ChartData& data, int series, std::initializer_list<std::pair<double, double>> points) {
    data.SetPoints(series, static_cast<int>(points.size()));
    // Chart points are numbered from 1, as the series are.
    int k = 1;
    for (const auto& [x, y] : points) {
      data.SetX(series, k, x);
      data.SetY(series, k++, y);
    }
  };
  if (SingleChannel()) {
    // A single channel gets a zigzag of four points over the whole window. With x from -1 to 2 and
    // y from 0 to 100 they are (-1, 40), (0, 60), (1, 20) and (2, 80).
    line(y1, 1, {{XMin, YMin + range * 2 / 5}, {XMin + span / 3, YMin + range * 3 / 5},
                 {XMin + 2 * span / 3, YMin + range / 5}, {XMax, YMax - range / 5}});
  } else {
    // Several channels share the range as steps, so that no two lines of an axis overlap. With two
    // channels and y from 0 to 100 the lines rise from 0 to 50 and from 50 to 100, in the first
    // third of the window. The test guards against dividing by a count of zero.
    const double step = YChannelCount > 0 ? range / YChannelCount : 0.0;
    for (int k = 1; k <= YChannelCount; ++k)
      line(y1, k, {{XMin, YMin + (k - 1) * step}, {XMin + span / 3, YMin + k * step}});
    const double step2 = Y2ChannelCount > 0 ? (Y2Max - Y2Min) / Y2ChannelCount : 0.0;
    // The second axis falls from its maximum in the last third, apart from the lines of the first
    // axis.
    for (int k = 1; k <= Y2ChannelCount; ++k)
      line(y2, k, {{XMin + 2 * span / 3, Y2Max - (k - 1) * step2}, {XMax, Y2Max - k * step2}});
  }
  chart->SetBatched(false);
}

// Returns the slots whose lines can be coloured, in slot order. No value means the connections
// could not be determined, while an empty list means there is no line; EditLineColours gives up on
// both.
std::optional<std::vector<int>> CSEAInstrument::ColouredSlots() {
  if (DesignTimeMenu::InTemplateEditing(*this)) {
    const std::optional<bool> y2 = DesignTimeInput::ConnectionsForCommand(*this, 2);
    if (!y2) return std::nullopt;
    // In template editing each axis has one line, kept in its first slot.
    return *y2 ? std::vector<int>{0, kSEASlotsPerAxis} : std::vector<int>{0};
  }
  std::vector<int> slots;
  for (int slot = 0; slot < kPlaces; ++slot)
    if (Channels[size_t(slot)] != 0) slots.push_back(slot);
  return slots;
}

bool CSEAInstrument::EditLineColours() {
  InstrumentBusy busy(*this);
  CLinegraphColors dialog(this);
  const std::optional<std::vector<int>> offered = ColouredSlots();
  if (!offered || offered->empty()) return false;
  const std::vector<int>& slots = *offered;
  dialog.RowCount = static_cast<uint8_t>(slots.size());
  // Dialog rows are packed while slots may have gaps, so slots maps one to the other: with
  // channels in slots 0 and 4, row 1 edits slot 4. The loop after OK uses the same mapping back.
  for (size_t row = 0; row < slots.size(); ++row) {
    dialog.Colors[row] = LineColors[size_t(slots[row])];
    // The dialog may hold fewer widths than rows; a row beyond them shows no width and keeps its
    // own.
    if (row < dialog.Widths.size()) dialog.Widths[row] = LineWidths[size_t(slots[row])];
    dialog.Labels[row].Format(u"%d: %s", int(row + 1), Descriptions[size_t(slots[row])].GetString());
  }
  // The dialog's OK has asked about a line in the background colour.
  if (dialog.DoModal() != IDOK) return false;
  for (size_t row = 0; row < slots.size(); ++row) {
    LineColors[size_t(slots[row])] = dialog.Colors[row];
    if (row < dialog.Widths.size()) LineWidths[size_t(slots[row])] = dialog.Widths[row];
  }
  ApplySeriesStyles();
  MarkModified();
  return true;
}

bool CSEAInstrument::EditBackground() {
  const COLORREF grid = GridColor;
  if (!DesignTimeCommands::EditColorAgainst(*this, m_backgroundColor, &LineColors[0], 1)) return false;
  ApplyColors();
  // The former grid colour comes back without a question when it differs from the new background.
  // Only when the two are equal is the user asked, and a refusal keeps the colour that ApplyColors
  // left.
  if (grid != m_backgroundColor || DesignTimeCommands::ConfirmColor(*this, m_backgroundColor, grid)) GridColor = grid;
  ApplyGrid();
  return true;
}

void CSEAInstrument::TakeValues(SEAValues& v) const {
  v.controlId = m_controlId;
  v.background = m_backgroundColor;
  v.yMax = YMax;
  v.yMin = YMin;
  v.twoPolarity = TwoPolarity != FALSE;
  v.y2Shown = Y2ChannelCount > 0;
  v.y2Max = Y2Max;
  v.y2Min = Y2Min;
  v.twoPolarity2 = TwoPolarity2 != FALSE;
  v.shadowShown = SingleChannel();
  v.shadowMode = ShadowMode;
  v.shadowColor = ShadowColor;
  v.grid = Grid != FALSE;
  v.gridColor = GridColor;
}

void CSEAInstrument::ApplyValues(const SEAValues& v) {
  YMax = v.yMax;
  YMin = v.yMin;
  TwoPolarity = v.twoPolarity;
  // When the dialog did not show the second axis, its limits stay as they were, ready for a
  // channel connected later.
  if (v.y2Shown) {
    Y2Max = v.y2Max;
    Y2Min = v.y2Min;
    TwoPolarity2 = v.twoPolarity2;
  }
  // A shadow that was not offered is cleared, which keeps the rule of ClearShadowUnlessSingle.
  ShadowMode = static_cast<std::int16_t>(v.shadowShown ? v.shadowMode : 0);
  ShadowColor = v.shadowShown ? v.shadowColor : 0;
  Grid = v.grid;
  GridColor = v.gridColor;
}

bool CSEAInstrument::EditDesignSettings() {
  InstrumentBusy busy(*this);
  SEAValues values;
  TakeValues(values);
  CSEASettings dialog(GetDialogOwner(), values);
  // The dialog edits only the copied values, so its colour question is answered through the
  // instrument, which knows the current background.
  dialog.m_confirmColor = [this](COLORREF chosen) {
    return DesignTimeCommands::ConfirmColor(*this, m_backgroundColor, chosen);
  };
  if (dialog.DoModal() != IDOK) return false;
  ApplyValues(values);
  ApplyGrid();
  ApplyScales(false);
  DrawDesignPreview();
  MarkModified();
  return true;
}

bool CSEAInstrument::ReselectChannels() {
  InstrumentBusy busy(*this);
  bool changed = false;
  if (DesignTimeMenu::InTemplateEditing(*this)) {
    for (int axis = 1; axis <= 2; ++axis)
      changed |= m_screen->ShowComputations(kComputationKind, m_controlId, axis, false, axis == 1, true, -1);
    const std::optional<bool> first = DesignTimeInput::ConnectionsForCommand(*this, 1);
    const std::optional<bool> second = first ? DesignTimeInput::ConnectionsForCommand(*this, 2) : std::nullopt;
    // The second query runs only if the first one answered, so this single test covers a failure
    // of either. The counts then stay as they are.
    if (!second) return changed;
    YChannelCount = *first || *second ? 1 : 0;
    Y2ChannelCount = *second ? 1 : 0;
    ClearShadowUnlessSingle();
    if (changed) MarkModified();
    ContrastTemplateAxes(*first, *second);
  } else if (ChooseInputs()) {
    changed = true;
    MarkModified();
    ReadEventTiming();
  }
  // The background has not changed, so the grid is left alone while the series, scales and preview
  // follow the new counts.
  Refresh(false);
  return changed;
}

}  // namespace design
