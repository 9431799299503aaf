/*
 * Shows one or two multi-band channels as bars on the design canvas, with their subsets, colours
 * and scale editable and random values in place of data. Creation, settings and most input changes
 * set the members first and then call Relayout, which carries them to the chart and ends with
 * DrawPreview. The lower end of the scale is derived: m_yMin is minus m_yMax with two channels and
 * zero with one, so code that changes either source sets it again. During a load the base class
 * calls back into CheckChannelsAtLoad, which leaves its outcome in two flags for LoadFromDatabase
 * to read.
 */
#include "designer/design_time/CMultiBandInstrument.h"

#include <algorithm>
#include <utility>

#include "datafiles/Formatting.h"
#include "datafiles/ProgramTexts.h"
#include "designer/PanelsmithTexts.h"
#include "db/ScreenRecords.h"
#include "designer/design_time/DesignTimeInput.h"
#include "designer/design_time/DesignTimeSave.h"
#include "designer/design_time/DesignTimeMenu.h"
#include "designer/design_time/InstrumentBusy.h"
#include "designer/design_time/PreviewRandom.h"
#include "designer/design_time/SpectralInputs.h"
#include "designer/settings/CMultiBandInstrSettings.h"
#include "instruments/CScreen.h"
#include "instruments/InputChannelChoice.h"
#include "vcl/TPrivateData4.h"

namespace design {

namespace {

constexpr int kBandsTemplateApplied = 2;
// The preview's bands fall off from the first; a value under one is
// lifted so that every band shows.
constexpr int kBandPreviewFalloff = 3;
// The lift goes to 10, not to the floor: a drawn 0.4 becomes 10.0 while a drawn 1.5 stays 1.5, so
// a lifted bar can stand above its neighbour.
constexpr double kBandPreviewFloor = 1.0;
constexpr double kBandPreviewLifted = 10.0;

}  // namespace

// A menu or accelerator command has a zero lParam, while a control's notification carries its
// window handle there, so the test keeps a child control with the same id from starting a command.
// The instrument's own commands come before Intercept, which would otherwise see them first.
LRESULT CMultiBandInstrument::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && lParam == 0 && IsDesignMode() && OnDesignCommand(LOWORD(wParam))) return 0;
  if (DesignTimeCommands::Intercept(*this, Offer(), message, wParam, lParam)) return 0;
  return ::CMultiBandInstrument::WindowProc(message, wParam, lParam);
}

// True means the command was taken, not that something changed: a cancelled dialog still returns
// true, so the message goes no further.
bool CMultiBandInstrument::OnDesignCommand(UINT command) {
  switch (command) {
    case DesignTimeMenu::kBackgroundColor: EditBackground(); return true;
    case DesignTimeMenu::kSettings: EditDesignSettings(); return true;
    case DesignTimeMenu::kSetChannels: ReselectChannels(); return true;
    default: return false;
  }
}

// The offer holds addresses of members and a lambda bound to this instrument, so it must not
// outlive it. WindowProc builds a fresh one for the messages that reach Intercept.
DesignOffer CMultiBandInstrument::Offer() {
  DesignOffer offer;
  offer.autoScaling = &m_autoScaling;
  offer.largeFont = &m_largeFont;
  offer.showFont = [this] { ApplyFontSize(); };
  // The bands' colours are the subsets' own.
  offer.signalColorGreyed = true;
  offer.soundless = true;
  offer.computationKind = kBandKind;
  return offer;
}

// Both flags are cleared before the base load, since CheckChannelsAtLoad sets them from within it
// and a result of an earlier load would be taken for this one.
int CMultiBandInstrument::LoadFromDatabase(int controlId) {
  m_convertedAtLoad = false;
  m_conversionFailed = false;
  const int result = ::CMultiBandInstrument::LoadFromDatabase(controlId);
  if (result != kLoaded) return result;
  // The base load can report success although the template conversion failed, because the channel
  // check returns just a bool. The failure is turned into a load error here.
  if (m_conversionFailed) return kLoadMissingRow;
  if (m_convertedAtLoad) {
    // Conversion may have changed the number of channels after the scale was read: with m_yMax at
    // 50 the range becomes -50 to 50 for two channels and 0 to 50 for one.
    m_yMin = m_twoChannels ? -m_yMax : 0.0;
    Relayout();
  }
  if (m_hWnd && IsDesignMode()) DrawPreview();
  return kLoaded;
}

// Outside template work the base class's answer stands. In template work it is replaced by a look
// at the channels after the conversion, where one non-zero channel is enough.
bool CMultiBandInstrument::CheckChannelsAtLoad(int kind) {
  const bool present = ::CMultiBandInstrument::CheckChannelsAtLoad(kind);
  if (ConversionMode != 1) return present;
  // The template work comes before the bands are laid out: a template
  // applied shows as many bands as the channel it finds has.
  bool converted = false;
  m_conversionFailed = SpectralInputs::ConvertForTemplate(*this, m_channel, m_description, converted) != kLoaded;
  if (!m_conversionFailed && converted) {
    m_convertedAtLoad = true;
    m_twoChannels = m_channel[1] != 0;
    const int bands = SpectralInputs::GridOf(*m_screen, m_channel[0]).bands;
    // The count is capped at kSlots, the size of the band arrays, and a count of zero leaves the
    // bands as they were loaded.
    if (bands > 0) m_bands = std::min<int>(bands, kSlots);
    MarkModified();
  }
  return m_channel[0] != 0 || m_channel[1] != 0;
}

// Cancelling the first dialog fails the whole choice, but cancelling the second, or choosing
// channel 0 there, succeeds with one channel. The first choice comes first because its band count
// is handed to the second dialog.
bool CMultiBandInstrument::ChooseInputs() {
  InputChannelChoice first;
  if (!SpectralInputs::ChooseFirst(*this, kBandKind, m_channel[0], first)) {
    m_yMin = 0.0;
    m_twoChannels = false;
    return false;
  }
  m_channel[0] = first.channel;
  m_description[0] = first.description;
  // The channel dialog tells a multi-band channel's band count as its
  // option.
  if (first.option > 0) m_bands = std::min<int>(first.option, kSlots);
  InputChannelChoice second;
  const bool chosen = SpectralInputs::ChooseSecond(*this, kBandKind, m_channel[1], m_bands, -1, second);
  m_twoChannels = chosen && second.channel != 0;
  m_channel[1] = m_twoChannels ? second.channel : 0;
  m_description[1] = m_twoChannels ? second.description : CString();
  m_yMin = m_twoChannels ? -m_yMax : 0.0;
  return true;
}

// Channels are settled before the window is created, so a cancelled choice leaves no window
// behind. Layout comes last, as it needs the chart.
int CMultiBandInstrument::CreateAtDesignTime() {
  if (ConversionMode == 1) {
    // Template work has no real channel to tell a band count, so the template's fixed count stands
    // in for it.
    m_bands = kTemplateBands;
    m_channel[0] = m_channel[1] = 0;
    m_description[0].Empty();
    m_description[1].Empty();
    const int chosen = SpectralInputs::ChooseComputations(*this, kBandKind, false, m_twoChannels);
    if (chosen != kLoaded) return chosen;
  } else {
    if (!ChooseInputs()) return kCreateCancelled;
    if (m_channel[0] == 0) {
      m_screen->MessageBox(PanelsmithText(160), g_strAppTitle, MB_OK | MB_ICONWARNING);
      return kCreateCancelled;
    }
    m_twoChannels = m_channel[1] != 0;
  }
  if (!Create(kTemplateId, m_screen->ClientWindow())) return kLoadNoWindow;
  m_showOutlines = false;
  m_yMin = m_twoChannels ? -m_yMax : 0.0;
  // The first subset starts out covering the full width: with 32 bands its top is 32 and bands 1
  // to 32 are visible.
  m_subsetTop[0] = m_bands;
  m_xMaxVisible = m_bands;
  m_xMinVisible = 1;
  m_backgroundColor = m_screen->m_defaultInstrumentColor;
  // A first subset in the background's colour would be invisible, so the whole colour array then
  // takes the contrast colour.
  if (m_subsetColor[0] == m_backgroundColor) m_subsetColor.fill(ContrastColor(m_backgroundColor));
  Relayout();
  return kLoaded;
}

// The subset rows are dropped and written anew, so going from four subsets to two leaves no rows
// for the third and fourth. Subset numbers in the rows count from 1, the arrays from 0.
bool CMultiBandInstrument::SaveToDatabase() {
  return DesignTimeSave::Rows(*this, [this] {
    DesignTimeSave::Row<CRecMultiBand>(*this, [this](CRecMultiBand& row) { WriteRow(row); });
    DesignTimeSave::DropRows(*this, u"MultiBandSubsets");
    for (int subset = 1; subset <= m_subsets; ++subset)
      DesignTimeSave::NewRow<CRecMultiBandSubsets>(*this, [&](CRecMultiBandSubsets& row) {
        row.SubsetNumber = static_cast<short>(subset);
        row.SubsetTopBand = static_cast<short>(m_subsetTop[size_t(subset - 1)]);
        row.SubsetColor = static_cast<int>(m_subsetColor[size_t(subset - 1)]);
      });
  });
}

void CMultiBandInstrument::DeleteOwnRows(CADODatabase& screen) {
  DesignTimeInput::DeleteRowsOf(screen, m_controlId, {u"MultiBandInstrument", u"MultiBandSubsets"});
}

bool CMultiBandInstrument::EditBackground() {
  if (!DesignTimeCommands::EditColorAgainst(*this, m_backgroundColor, m_subsetColor.data(), m_subsets)) return false;
  ApplyChartColours();
  return true;
}

void CMultiBandInstrument::TakeValues(MultiBandValues& v) const {
  v.controlId = m_controlId;
  v.twoInputs = m_twoChannels;
  v.background = m_backgroundColor;
  v.bands = m_bands;
  v.subsets = m_subsets;
  v.subsetTop = m_subsetTop;
  v.subsetColor = m_subsetColor;
  v.yMax = m_yMax;
  v.xMinVisible = m_xMinVisible;
  v.xMaxVisible = m_xMaxVisible;
  v.showOutlines = m_showOutlines;
  v.hideBandNumbers = m_hideBandNumbers;
  v.orientation = m_orientation ? 1 : 0;
}

// Takes back what the settings edit. Control id, background, band count and the two-input flag are
// not copied back, and m_yMin is derived from the new m_yMax.
void CMultiBandInstrument::ApplyValues(const MultiBandValues& v) {
  m_subsets = v.subsets;
  m_subsetTop = v.subsetTop;
  m_subsetColor = v.subsetColor;
  m_yMax = v.yMax;
  m_yMin = m_twoChannels ? -m_yMax : 0.0;
  m_xMinVisible = v.xMinVisible;
  m_xMaxVisible = v.xMaxVisible;
  m_showOutlines = v.showOutlines;
  m_hideBandNumbers = v.hideBandNumbers;
  m_orientation = v.orientation != 0;
}

// The dialog works on a copy of the values, so a cancel leaves the instrument untouched. Relayout
// follows ApplyValues because it reads the members.
bool CMultiBandInstrument::EditDesignSettings() {
  InstrumentBusy busy(*this);
  MultiBandValues values;
  TakeValues(values);
  CMultiBandInstrSettings dialog(GetDialogOwner(), values);
  dialog.m_confirmColor = [this](COLORREF chosen) {
    return DesignTimeCommands::ConfirmColor(*this, m_backgroundColor, chosen);
  };
  if (dialog.DoModal() != IDOK) return false;
  ApplyValues(values);
  Relayout();
  MarkModified();
  return true;
}

bool CMultiBandInstrument::ReselectChannels() {
  InstrumentBusy busy(*this);
  if (DesignTimeMenu::InTemplateEditing(*this)) {
    if (!SpectralInputs::ReselectComputations(*this, kBandKind, true, m_twoChannels)) return false;
    if (m_subsetTop[0] == 0) m_subsetTop[0] = m_bands;
    m_yMin = m_twoChannels ? -m_yMax : 0.0;
    MarkModified();
    Relayout();
    return true;
  }
  // Kept from before ChooseInputs, which overwrites both members, so that the comparison below can
  // tell whether the layout has to change.
  const bool twoChannels = m_twoChannels;
  const int bands = m_bands;
  if (!ChooseInputs()) return false;
  MarkModified();
  // Another band count keeps the stored subsets: the settings then refuse
  // OK until the last subset ends at the new count.
  if (bands != m_bands || twoChannels != m_twoChannels) {
    if (ConversionMode == 1 && m_screen->GetTemplateState() == kBandsTemplateApplied) {
      m_subsetTop[0] = m_xMaxVisible = m_bands;
      m_xMinVisible = 1;
    }
    Relayout();
  }
  // Runs even when the layout stayed, since ChooseInputs has set m_yMin again.
  ApplyValueRange();
  return true;
}

// Does nothing without a chart, so it has effect only after the window exists. Batching is
// switched off again before the preview is drawn; an early return added between the two calls
// would leave it on.
void CMultiBandInstrument::Relayout() {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  chart->SetBatched(true);
  chart->EditArea().barOutline = m_showOutlines;
  chart->EditArea().horizontal = !m_orientation;
  ApplyFontSize();
  ApplyAxisRanges();
  RefreshFromSettings();
  chart->Data(1).SetSeriesCount(1);
  ApplySeriesCount();
  ApplyChartColours();
  ApplySubsetColours();
  chart->SetBatched(false);
  DrawPreview();
}

void CMultiBandInstrument::DrawPreview() {
  if (!Chart()) return;
  // The block describes its frames; the values are the bands of one.
  TPrivateData4 frames;
  BlockHeader header;
  header.privateData = &frames;
  // Sized so that a largest draw reaches m_yMax in the first band: with m_yMax at 100 the peak is
  // 300 / 3 = 100 at index 0 and 300 / 6 = 50 at index 3.
  const double scale = kBandPreviewFalloff * m_yMax / PreviewRandom::kLargest;
  std::array<float, kSlots> values{};
  auto fill = [&] {
    for (int i = 0; i < kSlots; ++i) {
      const double value = PreviewRandom::Next() * scale / (i + kBandPreviewFalloff);
      values[size_t(i)] = static_cast<float>(value < kBandPreviewFloor ? kBandPreviewLifted : value);
    }
  };
  // A made-up block must not move the scale the user set, nor stand for
  // the last values a session showed.
  const bool autoScaling = std::exchange(m_autoScaling, false);
  const auto lastValid = m_lastValid;
  m_rebuildX = m_rebuild[0] = m_rebuild[1] = true;
  for (int input = 0; input < (m_twoChannels ? 2 : 1); ++input) {
    // Drawn again for the second input, so that the two channels do not show identical bars.
    fill();
    m_force = true;
    ProcessBandBlock(input, values.data(), kSlots, header);
  }
  m_lastValid = lastValid;
  m_autoScaling = autoScaling;
}

}  // namespace design
