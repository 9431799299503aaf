/*
 * Holds up to eight event-average channels, four for each vertical axis, together with their
 * scales, colours and menu. LoadFromDatabase drops missing channels and packs the rest into the
 * first places of their axis, which the chart code relies on to match places with series.
 * CheckChannelSettings takes the common time window from the channels and refuses channels whose
 * windows differ. Live samples enter through the callbacks handed out by GetDataInput and end in
 * OnWaveform. Scale changes go through ApplyScales, which rounds the limits and updates which
 * scale commands are available.
 */
#include "instruments/CSEAInstrument.h"

#include <algorithm>
#include <cmath>

#include "datafiles/ChannelLabels.h"
#include "datafiles/Formatting.h"
#include "datafiles/TVirtChannelSettings.h"
#include "db/ScreenRecords.h"
#include "instruments/CScreen.h"
#include "instruments/InstrumentChart.h"
#include "instruments/InstrumentMenus.h"
#include "instruments/InstrumentRows.h"
#include "instruments/ReviewState.h"
#include "mfc/CMenu.h"

namespace {
constexpr int kEventAverageOutput = 4;
}  // namespace

CSEAInstrument::CSEAInstrument(CScreen* host)
    : CChartInstrument(kTemplateId, kChartId, host, false), ShadowColor(::GetSysColor(COLOR_BTNFACE)) {
  // Runs once, for the first instrument constructed, so the template is there before any Create
  // call.
  static const bool registered =
      (instrument_chart::RegisterTemplate(kTemplateId, kChartId, 162, 78, 0, 162, 71), true);
  (void)registered;
  m_sizeClass = 1;
  // The host must not be null. These colours and widths are defaults that LoadFromDatabase
  // replaces with the row's values.
  m_backgroundColor = host->m_backgroundColor;
  LineColors.fill(ContrastColor(m_backgroundColor));
  LineWidths.fill(1);
}

BOOL CSEAInstrument::OnInitDialog() {
  CChartInstrument::OnInitDialog();
  if (charts::Chart2D* chart = Chart()) {
    // This binding is why group 1 stands for the first axis and group 2 for the second in the rest
    // of the class.
    chart->EditGroup(1).axis = charts::AxisId::Y;
    chart->EditGroup(2).axis = charts::AxisId::Y2;
    // Each series has its own X values, which OnWaveform writes along with the samples. Series can
    // therefore differ in length.
    chart->Data(1).SetLayout(charts::DataLayout::XPerSeries);
    chart->Data(1).SetSeriesCount(1);
    chart->Data(2).SetLayout(charts::DataLayout::XPerSeries);
    chart->Data(2).SetSeriesCount(0);
  }
  m_initialised = true;
  return TRUE;
}

// Works in a fixed order: channels are checked and packed, then the window is created, then the
// settings are copied and applied to the chart. A failure at any step returns its own code and
// skips the rest.
int CSEAInstrument::LoadFromDatabase(int controlId) {
  CRecSEAInstrument row(&m_screen->ScreenDatabase());
  const int found = OpenInstrumentRow(row, controlId);
  if (found != kLoaded) return found;
  const short channels[kPlaces] = {row.ChannelNumber,  row.ChannelNumber2, row.ChannelNumber3, row.ChannelNumber4,
                                   row.ChannelNumber5, row.ChannelNumber6, row.ChannelNumber7, row.ChannelNumber8};
  const CString descriptions[kPlaces] = {row.ChannelDescription,  row.ChannelDescription2, row.ChannelDescription3,
                                         row.ChannelDescription4, row.ChannelDescription5, row.ChannelDescription6,
                                         row.ChannelDescription7, row.ChannelDescription8};
  ShadowColor = static_cast<COLORREF>(row.ShadowColor);
  ShadowMode = row.ShadowMode;
  // The kept channels of each axis move to its first places.
  std::array<int, kPlaces> kept{};
  std::array<CString, kPlaces> keptDescriptions;
  YChannelCount = Y2ChannelCount = 0;
  for (int i = 0; i < kPlaces; ++i) {
    if (channels[i] == 0) continue;
    CString description = descriptions[i];
    if (m_screen->CheckInstrumentChannel(channels[i], kEventAverageOutput, description) == CScreen::kChannelMissing)
      continue;
    // Only the counter of the matching axis advances. Channels 0, 101, 0, 103 and 0, 0, 107, 0 end
    // up with 101 in place 0, 103 in place 1 and 107 in place 4.
    const int place = i < 4 ? YChannelCount++ : 4 + Y2ChannelCount++;
    kept[place] = channels[i];
    keptDescriptions[place] = description;
  }
  Channels = kept;
  Descriptions = keptDescriptions;
  // The designer keeps a screen template's instrument, whose inputs are
  // computations rather than channels; a session cannot show it.
  const bool hasChannels = YChannelCount > 0 || Y2ChannelCount > 0;
  if (!hasChannels && !m_screen->m_designMode) return kLoadMissingRow;
  // Check mode ends here: channels, descriptions and shadow settings are already stored, but there
  // is no window.
  if (m_screen->m_checkMode) return kLoaded;
  if (!Create(kTemplateId, m_screen->ClientWindow())) return kLoadNoWindow;
  YMax = row.YMax;
  YMin = row.YMin;
  Y2Max = row.Y2Max;
  Y2Min = row.Y2Min;
  const int colors[kPlaces] = {row.ForeColor,  row.ForeColor2, row.ForeColor3, row.ForeColor4,
                               row.ForeColor5, row.ForeColor6, row.ForeColor7, row.ForeColor8};
  const BYTE widths[kPlaces] = {row.LineWidth,  row.LineWidth2, row.LineWidth3, row.LineWidth4,
                                row.LineWidth5, row.LineWidth6, row.LineWidth7, row.LineWidth8};
  for (int i = 0; i < kPlaces; ++i) {
    LineColors[i] = static_cast<COLORREF>(colors[i]);
    LineWidths[i] = widths[i];
  }
  m_backgroundColor = static_cast<COLORREF>(row.BackgroundColor);
  Grid = row.Grid;
  GridColor = static_cast<COLORREF>(row.GridColor);
  TwoPolarity = row.TwoPolarity;
  TwoPolarity2 = row.TwoPolarity2;
  AutoScaling = row.AutoScaling != 0;
  LargeFont = row.LargeFont;
  // Needs LargeFont from the row and the channel count of the second axis, both set by now.
  ApplyLayout();
  row.Close();
  // Only a design-mode instrument can get here without channels, and it skips this step.
  if (hasChannels && !LoadEventWindow()) return kLoadMissingRow;
  if (charts::Chart2D* chart = Chart()) {
    chart->Data(1).SetSeriesCount(YChannelCount);
    chart->Data(2).SetSeriesCount(Y2ChannelCount);
  }
  ApplyGrid();
  ApplyColors();
  // The limits read from the row are rounded here too, before they reach the axes.
  ApplyScales(true);
  if (SingleChannel())
    ApplySingleSeriesStyle(1, false);
  else
    ApplySeriesStyles();
  return kLoaded;
}

CString CSEAInstrument::EventTimingText(int number) const { return LoadLangString(number); }

// Fills the fields and leaves opening and updating the row to the caller. The pointer lists tie
// each numbered column to a place and must keep the same order as the lists in LoadFromDatabase.
// Channels are written in their packed places, so one that was dropped on loading is not written
// back.
void CSEAInstrument::WriteRow(CRecSEAInstrument& row) const {
  short* channels[kPlaces] = {&row.ChannelNumber,  &row.ChannelNumber2, &row.ChannelNumber3, &row.ChannelNumber4,
                              &row.ChannelNumber5, &row.ChannelNumber6, &row.ChannelNumber7, &row.ChannelNumber8};
  CString* descriptions[kPlaces] = {&row.ChannelDescription,  &row.ChannelDescription2, &row.ChannelDescription3,
                                    &row.ChannelDescription4, &row.ChannelDescription5, &row.ChannelDescription6,
                                    &row.ChannelDescription7, &row.ChannelDescription8};
  int* colors[kPlaces] = {&row.ForeColor,  &row.ForeColor2, &row.ForeColor3, &row.ForeColor4,
                          &row.ForeColor5, &row.ForeColor6, &row.ForeColor7, &row.ForeColor8};
  BYTE* widths[kPlaces] = {&row.LineWidth,  &row.LineWidth2, &row.LineWidth3, &row.LineWidth4,
                           &row.LineWidth5, &row.LineWidth6, &row.LineWidth7, &row.LineWidth8};
  for (int i = 0; i < kPlaces; ++i) {
    *channels[i] = static_cast<short>(Channels[i]);
    *descriptions[i] = Descriptions[i];
    *colors[i] = static_cast<int>(LineColors[i]);
    *widths[i] = LineWidths[i];
  }
  row.BackgroundColor = static_cast<int>(m_backgroundColor);
  row.ShadowColor = static_cast<int>(ShadowColor);
  row.ShadowMode = ShadowMode;
  row.YMax = YMax;
  row.YMin = YMin;
  row.Y2Max = Y2Max;
  row.Y2Min = Y2Min;
  row.Grid = Grid;
  row.GridColor = static_cast<int>(GridColor);
  row.TwoPolarity = TwoPolarity;
  row.TwoPolarity2 = TwoPolarity2;
  row.AutoScaling = AutoScaling;
  row.LargeFont = LargeFont;
}

// Succeeds only if at least one channel is in use and all of them share the same two coefficients;
// only then do XMin and XMax change. With quiet set the message about differing channels is left
// out, but a failed settings lookup is still reported.
bool CSEAInstrument::CheckChannelSettings(bool quiet) {
  CString list;
  bool first = true;
  double before = 0, after = 0;
  for (int i = 0; i < kPlaces; ++i) {
    if (Channels[i] == 0) continue;
    CString name;
    // Virtual channels are named by their number less 100: channels 101 and 103 give "V 1, V 3".
    name.Format(first ? u"V %d" : u", V %d", Channels[i] - 100);
    list += name;
    TVirtChannelSettings block = NewVirtChannelSettings();
    block.Coefficient1 = block.Coefficient2 = 1.0f;
    int algorithm = 0;
    float value = 0.0f;
    if (!m_screen->GetVirtChannelSettings(Channels[i], &block, algorithm, false, value)) {
      ::MessageBox(m_hWnd, EventTimingText(6125), g_strAppTitle, MB_OK | MB_ICONWARNING);
      return false;
    }
    // The first channel in use sets the reference for the others. Floats convert to double
    // exactly, so equal settings compare as equal.
    if (first) {
      before = block.Coefficient1;
      after = block.Coefficient2;
      first = false;
    } else if (block.Coefficient1 != before || block.Coefficient2 != after) {
      if (!quiet) {
        CString text;
        // At this point the list names the channels up to and including the first one that
        // differs.
        text.Format(EventTimingText(kDifferentTimingText), list.GetString());
        ::MessageBox(m_hWnd, text, g_strAppTitle, MB_OK | MB_ICONWARNING);
      }
      return false;
    }
  }
  if (first) return false;
  // The first coefficient is the length before zero, the second the length after it: 0.1 and 0.4
  // give an axis from -0.1 to 0.4.
  XMin = -before;
  XMax = after;
  return true;
}

// Repeats the channel check without the message about differing timing and moves only the time
// axis. Value scales and drawn curves stay as they are.
bool CSEAInstrument::CheckOutput() {
  if (!CheckChannelSettings(true)) return false;
  if (charts::Chart2D* chart = Chart()) {
    charts::ChartAxis& x = chart->EditAxis(charts::AxisId::X);
    x.minimum = XMin;
    x.maximum = XMax;
    x.origin = charts::OriginPlacement::Minimum;
  }
  return true;
}

// Stores the scale settings alone; the other columns are not assigned. The fields must be set
// between Edit and Update to be written.
bool CSEAInstrument::SaveToDatabase() {
  CRecSEAInstrument row(&m_screen->ScreenDatabase());
  if (OpenOwnRowForWriting(row, *this) != kLoaded) return false;
  row.Edit();
  row.YMax = YMax;
  row.YMin = YMin;
  row.Y2Max = Y2Max;
  row.Y2Min = Y2Min;
  row.AutoScaling = AutoScaling;
  row.Update();
  return true;
}

// Index 0 is the first axis and index 1 the second. The result is put into the argument, whose old
// contents are cleared, and returned as a copy as well.
ScaleInfo CSEAInstrument::GetScaleInfo(ScaleInfo& info) {
  info = ScaleInfo{};
  info.inputs = Y2ChannelCount > 0 ? 2 : 1;
  info.minimum[0] = static_cast<float>(YMin);
  info.maximum[0] = static_cast<float>(YMax);
  info.minimum[1] = static_cast<float>(Y2Min);
  info.maximum[1] = static_cast<float>(Y2Max);
  info.instrumentWords[0] = TwoPolarity;
  info.instrumentWords[1] = TwoPolarity2;
  info.scaleLocked = AutoScaling != 0;
  return info;
}

bool CSEAInstrument::SetScaleInfo(ScaleInfo info) {
  // Zero selects the first axis, any other value the second; the limits of the axis not selected
  // are ignored.
  if (info.reserved == 0) {
    YMin = info.minimum[0];
    YMax = info.maximum[0];
  } else {
    Y2Min = info.minimum[1];
    Y2Max = info.maximum[1];
  }
  // Rounds the new limits, so they can end up slightly above the values passed in.
  ApplyScales(true);
  MarkModified();
  return true;
}

void CSEAInstrument::ToggleDisplayOption() { ToggleAutoScaling(AutoScaling); }

bool CSEAInstrument::GetDataInput(int index, InputDescriptor& input) {
  // The index counts from 0 and the template argument from 1: index 4 gets OnInput<5>, which feeds
  // the first series of the second axis.
  static constexpr InputCallback kCallbacks[kPlaces] = {&OnInput<1>, &OnInput<2>, &OnInput<3>, &OnInput<4>,
                                                        &OnInput<5>, &OnInput<6>, &OnInput<7>, &OnInput<8>};
  if (index < 0 || index >= kPlaces) return false;
  input.channel = Channels[index];
  // An unused place still returns true, but with channel 0 and no callback.
  input.callback = Channels[index] != 0 ? kCallbacks[index] : nullptr;
  // OnInput casts this back to the instrument, so the object has to live for as long as the
  // callback can be called.
  input.context = reinterpret_cast<intptr_t>(this);
  return true;
}

// Each place has its own instantiation, which is how the input number reaches OnWaveform without
// being part of the callback's arguments. Blocks are dropped while the instrument is stopped or
// paused; RefreshValue calls OnWaveform directly and does not pass this test.
template <int Input>
void CSEAInstrument::OnInput(float* samples, ConsumerBlockInfo* info, int count, intptr_t context) {
  auto* self = reinterpret_cast<CSEAInstrument*>(context);
  if (!self->m_running || self->m_paused) return;
  self->OnWaveform(Input, samples, count, info);
}

void CSEAInstrument::UpdateScaleCommands() {
  // Both start as allowed and each axis can only take permission away, so one axis at its limit
  // blocks the command for both.
  CanDoubleScale = CanHalveScale = true;
  // Rounds up to a multiple of 0.0001: 1.23456 becomes 1.2346. The cast cuts towards zero, which
  // is already upwards for negative values, so -1.23456 becomes -1.2345.
  const auto roundUp = [](double& v) {
    auto k = static_cast<long long>(v * 10000);
    if (v > k * 0.0001) ++k;
    v = k * 0.0001;
  };
  const auto limit = [this](double low, double high, BOOL twoPolarity) {
    const double span = std::fabs(high - low);
    // A range of about 0.001 or less can't be halved. Doubling stops at a span of 20000, or 40000
    // for an axis with both polarities.
    if (static_cast<unsigned>(span * 10000) <= 10)
      CanHalveScale = false;
    else if (span >= (twoPolarity ? 40000.0 : 20000.0))
      CanDoubleScale = false;
  };
  roundUp(YMin);
  roundUp(YMax);
  limit(YMin, YMax, TwoPolarity);
  if (Y2ChannelCount == 0) return;
  roundUp(Y2Min);
  roundUp(Y2Max);
  limit(Y2Min, Y2Max, TwoPolarity2);
}

// Widens or narrows the axes in use with one command, each from its own current range.
void CSEAInstrument::ScaleCommand(bool widen) {
  const double oldMin = YMin, oldMax = YMax;
  const auto change = [widen](double& low, double& high, BOOL twoPolarity) {
    // The span in steps of 0.0001: a range from 0 to 2.5 gives 25000.
    const auto n = static_cast<unsigned>(std::fabs(high - low) * 10000);
    if (widen)
      ComputeWidenedRange(n, low, high, twoPolarity != 0);
    else
      ComputeNarrowedRange(n, low, high);
  };
  change(YMin, YMax, TwoPolarity);
  if (Y2ChannelCount > 0) change(Y2Min, Y2Max, TwoPolarity2);
  if (YMin != oldMin || YMax != oldMax) ApplyScales(true);
  UpdateScaleCommands();
  if (TheReviewState().currentInstrument == this) SyncScaleInfo();
}

CString CSEAInstrument::ConnectionsText() const {
  if (YChannelCount == 0 && Y2ChannelCount == 0) return LoadLangString(1160) + u"\n";
  CString text = LoadLangString(1055);
  for (int i = 0; i < kPlaces; ++i) {
    // Places 0 and 4 are the first of each axis, so the axis heading goes in front of them,
    // provided that axis has channels.
    if ((i == 0 && YChannelCount > 0) || (i == 4 && Y2ChannelCount > 0)) {
      CString head;
      head.Format(LoadLangString(1059), i == 0 ? 1 : 2);
      text += (i == 4 ? u"\n" : u"") + head + u":\n";
    }
    if (Channels[i] != 0) text += FormatChannelLabel(Channels[i]) + Descriptions[i] + u"\n";
  }
  return text;
}

// Works out which channels may have their settings edited and prepares the submenu entries. The
// answer is true either way; the outcome is in m_editableVirtualChannel.
bool CSEAInstrument::TakeVirtualChannels(const VirtualChannelLookup& lookup) {
  m_editableVirtualChannel = false;
  std::array<bool, kPlaces> editable{};
  for (int i = 0; i < kPlaces; ++i)
    editable[i] = Channels[i] != 0 && m_screen->MayEditVirtualSignal(Channels[i], lookup);
  // The old menu entries are left alone here, since BuildContextMenu doesn't read them while the
  // flag is false.
  if (std::none_of(editable.begin(), editable.end(), [](bool e) { return e; })) return true;
  m_editableVirtualChannel = true;
  VCMenuItems = {};
  for (int i = 0; i < kPlaces; ++i)
    if (Channels[i] != 0) VCMenuItems[i] = {kFirstChannelSettings + i, editable[i] ? Channels[i] : 0, Descriptions[i]};
  return true;
}

HMENU CSEAInstrument::BuildContextMenu(CMenu& loaded) {
  if (!loaded.CreatePopupMenu()) return nullptr;
  loaded.AppendMenu(MF_STRING, kShowConnections, LoadLangString(1053));
  const ReviewState& state = TheReviewState();
  // While a session runs, settings can be edited only when it is paused and not frozen.
  const bool settled = !state.running || (state.paused && !state.frozen);
  if (m_editableVirtualChannel && settled) {
    CMenu channels;
    channels.CreatePopupMenu();
    for (const VCMenuItem& item : VCMenuItems)
      if (item.command != 0) channels.AppendMenu(MF_STRING | Greyed(item.channel == 0), item.command, item.name);
    // The parent menu destroys its submenus, so the handle is detached; otherwise the local object
    // would destroy it at the end of this block.
    loaded.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(channels.Detach()), LoadLangString(1054));
  } else {
    loaded.AppendMenu(MF_STRING | MF_GRAYED, kEditVirtualSettings, LoadLangString(1054));
  }
  loaded.AppendMenu(MF_SEPARATOR, 0, u"");
  loaded.AppendMenu(MF_STRING | (AutoScaling ? MF_CHECKED : 0), kAutoScale, LoadLangString(1040));
  loaded.AppendMenu(MF_STRING, kHide, LoadLangString(2307));
  // The manual scale commands are greyed during automatic scaling, which would replace their
  // result with the next waveform's range.
  loaded.AppendMenu(MF_STRING | Greyed(AutoScaling || !CanDoubleScale), kDoubleScale, LoadLangString(1065));
  loaded.AppendMenu(MF_STRING | Greyed(AutoScaling || !CanHalveScale), kHalveScale, LoadLangString(1066));
  // The handle still belongs to the caller's menu object and is valid only as long as that object
  // keeps it.
  return loaded.m_hMenu;
}

// Returns true for each command it recognises, including those it takes without acting, and false
// for the rest.
bool CSEAInstrument::OnCommand(int command) {
  switch (command) {
    case kShowConnections:
    case 6004:
      ShowConnectedChannels(ConnectionsText(), 0);
      return true;
    case kEditVirtualSettings:
      m_screen->EditVirtChannelSettings(-1);
      return true;
    case kFirstChannelSettings:
    case kFirstChannelSettings + 1:
    case kFirstChannelSettings + 2:
    case kFirstChannelSettings + 3:
    case kFirstChannelSettings + 4:
    case kFirstChannelSettings + 5:
    case kFirstChannelSettings + 6:
    case kFirstChannelSettings + 7:
      // The commands are consecutive, so the offset is the place: kFirstChannelSettings + 5 opens
      // the settings of the second channel on the second axis.
      m_screen->EditVirtChannelSettings(VCMenuItems[command - kFirstChannelSettings].channel);
      return true;
    case kAutoScale:
      ToggleDisplayOption();
      return true;
    case kHide:
      HideFromScreen();
      return true;
    case kDoubleScale:
      ScaleCommand(true);
      return true;
    case kHalveScale:
      ScaleCommand(false);
      return true;
    // These codes are answered as handled although nothing is done for them.
    case 6000:
    case 6001:
    case 6002:
    case 6003:
    case 6007:
    case 6019:
    case 6020:
    case 8590:
      return true;
    default:
      return false;
  }
}
