/*
 * Runs the spectrum instrument on the design canvas: menu commands are caught ahead of the shared
 * class, the settings dialog edits a copy of the values, and changed settings end in a new layout
 * with a made-up spectrum. Choosing inputs sets the window option and input rate, the grid's limit
 * and step come from those two, and the frequency ranges then follow the grid, so these steps must
 * keep that order. In template work computations take the place of channels; the load converts
 * them in CheckChannelsAtLoad, which tells LoadFromDatabase the outcome through two flags.
 */
#include "designer/design_time/CFFTInstrument.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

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
#include "designer/design_time/PreviewRandom.h"
#include "designer/design_time/SpectralInputs.h"
#include "designer/settings/C2DFFTSettings.h"
#include "designer/settings/CFrequencySetting.h"
#include "instruments/CScreen.h"
#include "instruments/InputChannelChoice.h"
#include "vcl/TPrivateData4.h"

namespace design {

namespace {

constexpr int kSpectrumSeriesGroup = 1;
constexpr int kSpectrumTemplateApplied = 2;
// The preview's values fall off from the low bins, a tenth of the block
// wide; the second input's zeros are lifted so that it shows.
constexpr int kPreviewFalloffShare = 10;
// Taken off the random draws when the difference of two inputs is previewed, so that draws below
// it come out negative and the spectrum swings both ways.
constexpr int kPreviewCentre = 16383;
constexpr double kLiftedZero = 10.0;
constexpr double kUnresolvedTemplateLimit = 512.0;

}  // namespace

LRESULT CFFTInstrument::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The band colours, background, settings and inputs are the class's own
  // design-time operations.
  if (message == WM_COMMAND && lParam == 0 && IsDesignMode() && OnDesignCommand(LOWORD(wParam))) return 0;
  if (DesignTimeCommands::Intercept(*this, Offer(), message, wParam, lParam)) return 0;
  return ::CFFTInstrument::WindowProc(message, wParam, lParam);
}

// True means the command is used up, even when its dialog was cancelled. False lets WindowProc go
// on to the shared handlers.
bool CFFTInstrument::OnDesignCommand(UINT command) {
  switch (command) {
    case DesignTimeMenu::kSignalColor: EditBandColours(); return true;
    case DesignTimeMenu::kBackgroundColor: EditBackground(); return true;
    case DesignTimeMenu::kSettings: EditDesignSettings(); return true;
    case DesignTimeMenu::kSetChannels: ReselectChannels(); return true;
    default: return false;
  }
}

// The offer lends out addresses of members and captures this, so it must not outlive the
// instrument. WindowProc builds a new one for each message it hands to Intercept.
DesignOffer CFFTInstrument::Offer() {
  DesignOffer offer;
  offer.autoScaling = &m_autoScaling;
  offer.largeFont = &m_largeFont;
  offer.showFont = [this] { ApplyFontSize(); };
  offer.soundless = true;
  offer.computationKind = kComputationKind;
  return offer;
}

bool CFFTInstrument::KeepsStoredRange() const {
  return ConversionMode == 1 && m_screen->GetTemplateState() != kSpectrumTemplateApplied;
}

double CFFTInstrument::LimitWithoutChannels() const {
  if (ConversionMode == 1 && m_screen->GetTemplateState() == kSpectrumTemplateApplied) return kUnresolvedTemplateLimit;
  return ::CFFTInstrument::LimitWithoutChannels();
}

// m_option and m_inputRate must be set before this call. The axis and band ranges are left alone,
// so callers bring them into line with the new grid afterwards.
void CFFTInstrument::TakeGridFromInput() {
  m_maximumFrequency = FrequencyLimitOf(m_option, m_inputRate);
  m_frequencyStep = FrequencyStepOf(m_option);
}

int CFFTInstrument::LoadFromDatabase(int controlId) {
  // Both flags are cleared before the shared load because CheckChannelsAtLoad sets them during it;
  // one left over from an earlier load would be taken for this one's.
  m_convertedAtLoad = false;
  m_conversionFailed = false;
  const int result = ::CFFTInstrument::LoadFromDatabase(controlId);
  if (result != kLoaded) return result;
  // CheckChannelsAtLoad can only answer whether a channel is present, so a failed conversion
  // becomes a load error here.
  if (m_conversionFailed) return kLoadMissingRow;
  if (m_convertedAtLoad) {
    // The conversion may have changed the number of inputs, and the lower limit follows it: with
    // m_yMax at 50, one input runs from 0 to 50 and two from -50 to 50.
    m_yMin = m_twoChannels ? -m_yMax : 0.0;
    Relayout();
  }
  if (m_hWnd && IsDesignMode()) DrawPreview();
  return kLoaded;
}

bool CFFTInstrument::CheckChannelsAtLoad(int kind) {
  const bool present = ::CFFTInstrument::CheckChannelsAtLoad(kind);
  if (ConversionMode != 1) return present;
  // The template work comes before the grid, which a template applied
  // takes from the channel it finds, not from the window the template was
  // drawn with.
  bool converted = false;
  m_conversionFailed = SpectralInputs::ConvertForTemplate(*this, m_channel, m_description, converted) != kLoaded;
  if (!m_conversionFailed && converted) {
    m_convertedAtLoad = true;
    m_twoChannels = m_channel[1] != 0;
    m_option = SpectralInputs::GridOf(*m_screen, m_channel[0]).option;
    MarkModified();
  }
  // Read again from the members, since the conversion may have changed the channels after present
  // was worked out.
  return m_channel[0] != 0 || m_channel[1] != 0;
}

bool CFFTInstrument::ChooseInputs() {
  InputChannelChoice first;
  if (!SpectralInputs::ChooseFirst(*this, kSpectralKind, m_channel[0], first)) {
    m_yMin = 0.0;
    m_twoChannels = false;
    return false;
  }
  m_channel[0] = first.channel;
  m_description[0] = first.description;
  // A negative option means the choice brings no window option, and the present one stays. Option
  // and rate must be settled before ChooseSecond, which is given both to match the second input to
  // the first.
  if (first.option >= 0) m_option = first.option;
  m_inputRate = first.rate;
  InputChannelChoice second;
  const bool chosen = SpectralInputs::ChooseSecond(*this, kSpectralKind, m_channel[1], m_option, m_inputRate, second);
  // Going without a second input is no failure: the instrument then has one input, and an earlier
  // second channel is cleared with its description.
  m_twoChannels = chosen && second.channel != 0;
  m_channel[1] = m_twoChannels ? second.channel : 0;
  m_description[1] = m_twoChannels ? second.description : CString();
  m_yMin = m_twoChannels ? -m_yMax : 0.0;
  // Here the chart may already be on screen, so the chosen channel's grid is laid out at once.
  // CreateAtDesignTime and ReselectChannels also take the grid themselves after this call.
  if (ConversionMode == 1 && m_screen->GetTemplateState() == kSpectrumTemplateApplied && m_hWnd) {
    TakeGridFromInput();
    m_xMin = m_frequencyStep;
    ClampFrequencyRanges();
    // Keeps the first band inside the new range: a top of 128 on a range that ends at 64 becomes
    // 64.
    m_bandTop[0] = std::min(m_bandTop[0], m_xMax);
    Relayout();
  }
  return true;
}

int CFFTInstrument::CreateForTemplate() {
  // With both channels at zero the number of inputs cannot be read from them, so m_twoChannels
  // goes through ChooseComputations instead.
  m_channel[0] = m_channel[1] = 0;
  m_description[0].Empty();
  m_description[1].Empty();
  const int chosen = SpectralInputs::ChooseComputations(*this, kComputationKind, true, m_twoChannels);
  if (chosen != kLoaded) return chosen;
  m_option = 0;
  m_inputRate = kTemplateInputRate;
  TakeGridFromInput();
  return kLoaded;
}

// The inputs are settled before the window is made, so a cancelled choice leaves no window behind.
// The look is set after Create, because Relayout does nothing until there is a chart.
int CFFTInstrument::CreateAtDesignTime() {
  if (ConversionMode == 1) {
    const int made = CreateForTemplate();
    if (made != kLoaded) return made;
  } else {
    if (!ChooseInputs()) return kCreateCancelled;
    if (m_channel[0] == 0) {
      m_screen->MessageBox(PanelsmithText(160), g_strAppTitle, MB_OK | MB_ICONWARNING);
      return kCreateCancelled;
    }
    TakeGridFromInput();
    m_twoChannels = m_channel[1] != 0;
  }
  if (!Create(kTemplateId, m_screen->ClientWindow())) return kLoadNoWindow;
  m_showOutlines = false;
  m_yMin = m_twoChannels ? -m_yMax : 0.0;
  m_xMax = m_maximumFrequency;
  // The range starts one step up, not at zero: with a step of 0.5 it begins at 0.5.
  m_xMin = m_xMinVisible = m_frequencyStep;
  m_bandTop[0] = m_xMaxVisible = m_maximumFrequency;
  m_backgroundColor = m_screen->m_defaultInstrumentColor;
  // Only the first band is compared with the background, but when the two are equal every band
  // takes the contrast colour.
  if (m_bandColor[0] == m_backgroundColor) m_bandColor.fill(ContrastColor(m_backgroundColor));
  Relayout();
  return kLoaded;
}

bool CFFTInstrument::SaveToDatabase() {
  return DesignTimeSave::Rows(*this, [this] { DesignTimeSave::Row<CRecSpectrum>(*this, [this](CRecSpectrum& row) { WriteRow(row); }); });
}

void CFFTInstrument::DeleteOwnRows(CADODatabase& screen) { DesignTimeInput::DeleteRowsOf(screen, m_controlId, {u"Spectrum"}); }

CString CFFTInstrument::BandLabel(int band) const {
  // Bands count from 1 here and from 0 in m_bandTop. A band starts one step above the top of the
  // band before it: with a step of 1 and a first top of 4, band 2 starts at 5.
  const double lower = band == 1 ? m_xMin : m_bandTop[size_t(band - 2)] + m_frequencyStep;
  CString label;
  label.Format(u"%2d: ", band);
  return label + CFrequencySetting::FormatByResolution(lower, m_frequencyStep) + u" - " +
         CFrequencySetting::FormatByResolution(m_bandTop[size_t(band - 1)], m_frequencyStep) + u" Hz";
}

bool CFFTInstrument::EditBandColours() {
  InstrumentBusy busy(*this);
  CLinegraphColors dialog(this);
  dialog.RowCount = static_cast<uint8_t>(m_bands);
  dialog.ConfirmBackground = false;
  for (int band = 1; band <= m_bands; ++band) {
    dialog.Colors[size_t(band - 1)] = m_bandColor[size_t(band - 1)];
    dialog.Labels[size_t(band - 1)] = BandLabel(band);
  }
  if (dialog.DoModal() != IDOK) return false;
  // Copied back only after OK, and only for the bands in use; the colours beyond m_bands keep
  // their values.
  for (int band = 0; band < m_bands; ++band) m_bandColor[size_t(band)] = dialog.Colors[size_t(band)];
  ApplyBandColours();
  MarkModified();
  return true;
}

bool CFFTInstrument::EditBackground() {
  if (!DesignTimeCommands::EditColorAgainst(*this, m_backgroundColor, m_bandColor.data(), m_bands)) return false;
  ApplyChartColours();
  return true;
}

// m_yMin is left out because ApplyValues works it out from m_yMax and the number of inputs. An
// editable field added here needs its counterpart there, or the user's change is lost.
void CFFTInstrument::TakeValues(FFTValues& v) const {
  v.controlId = m_controlId;
  v.twoInputs = m_twoChannels;
  v.option = m_option;
  v.frequencyLimit = m_maximumFrequency;
  v.resolution = m_frequencyStep;
  v.yMax = m_yMax;
  v.xMin = m_xMin;
  v.xMax = m_xMax;
  v.xMinVisible = m_xMinVisible;
  v.xMaxVisible = m_xMaxVisible;
  v.showOutlines = m_showOutlines;
  v.orientation = m_orientation ? 1 : 0;
  v.bands = m_bands;
  v.bandTop = m_bandTop;
  v.mode = m_mode;
  v.peakMarker = m_peakMarker;
  v.medianMarker = m_medianMarker;
  v.peakColor = m_peakColor;
  v.medianColor = m_medianColor;
  v.templateOn = m_template;
  v.symmetrical = m_symmetrical;
  v.positiveTemplate = m_positiveTemplate;
  v.negativeTemplate = m_negativeTemplate;
  v.templateWidth = m_templateWidth;
  v.templateColor = m_templateColor;
}

// Changes members only; the chart follows with Relayout. The control id and the number of inputs
// are not taken back, as the dialog does not decide them.
void CFFTInstrument::ApplyValues(const FFTValues& v) {
  m_option = v.option;
  m_maximumFrequency = v.frequencyLimit;
  m_frequencyStep = v.resolution;
  m_yMax = v.yMax;
  m_yMin = m_twoChannels ? -m_yMax : 0.0;
  m_xMin = v.xMin;
  m_xMax = v.xMax;
  m_xMinVisible = v.xMinVisible;
  m_xMaxVisible = v.xMaxVisible;
  m_showOutlines = v.showOutlines;
  m_orientation = v.orientation != 0;
  m_bands = v.bands;
  m_bandTop = v.bandTop;
  m_mode = v.mode;
  m_peakMarker = v.peakMarker;
  m_medianMarker = v.medianMarker;
  m_peakColor = v.peakColor;
  m_medianColor = v.medianColor;
  m_template = v.templateOn;
  m_symmetrical = v.symmetrical;
  m_positiveTemplate = v.positiveTemplate;
  m_negativeTemplate = v.negativeTemplate;
  m_templateWidth = v.templateWidth;
  m_templateColor = v.templateColor;
}

bool CFFTInstrument::EditDesignSettings() {
  InstrumentBusy busy(*this);
  FFTValues values;
  TakeValues(values);
  C2DFFTSettings dialog(GetDialogOwner(), values);
  dialog.m_bTemplateApplied = m_screen->GetTemplateState() == kSpectrumTemplateApplied;
  // The background is not among the edited values, so the dialog has colours checked against it
  // through this call.
  dialog.m_confirmColor = [this](COLORREF chosen) {
    return DesignTimeCommands::ConfirmColor(*this, m_backgroundColor, chosen);
  };
  if (dialog.DoModal() != IDOK) return false;
  ApplyValues(values);
  Relayout();
  MarkModified();
  return true;
}

bool CFFTInstrument::ReselectChannels() {
  InstrumentBusy busy(*this);
  if (DesignTimeMenu::InTemplateEditing(*this)) {
    if (!SpectralInputs::ReselectComputations(*this, kComputationKind, false, m_twoChannels)) return false;
    m_yMin = m_twoChannels ? -m_yMax : 0.0;
    MarkModified();
    Relayout();
    return true;
  }
  // Kept before ChooseInputs overwrites them, to tell afterwards whether the step or the number of
  // inputs changed.
  const double resolution = m_frequencyStep;
  const bool twoChannels = m_twoChannels;
  if (!ChooseInputs()) return false;
  MarkModified();
  TakeGridFromInput();
  m_xMin = m_frequencyStep;
  m_xMax = m_maximumFrequency;
  const bool gridChanged = m_frequencyStep != resolution;
  // A new step makes the old visible range meaningless, so the whole range is shown. With the same
  // step the user's visible range stays, and only another number of inputs sets the mode back to
  // 0.
  if (gridChanged) {
    m_xMinVisible = m_xMin;
    m_xMaxVisible = m_xMax;
  } else if (twoChannels != m_twoChannels) {
    m_mode = 0;
  }
  // Both changes lay the chart out with its series count again.
  if (gridChanged || twoChannels != m_twoChannels) Relayout();
  ApplyValueRange();
  return true;
}

void CFFTInstrument::Relayout() {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  // The changes are batched so that the chart takes them together. The batch is closed before
  // DrawPreview, which needs the finished layout.
  chart->SetBatched(true);
  chart->EditArea().barOutline = m_showOutlines;
  chart->EditArea().horizontal = !m_orientation;
  chart->EditArea().margins.left = m_orientation ? 36 : 46;
  ApplyFontSize();
  ApplyAxisRanges();
  LoadTemplates();
  RefreshFromSettings();
  chart->Data(kSpectrumSeriesGroup).SetSeriesCount(1);
  ApplySeriesCount();
  ApplyChartColours();
  ApplyBandColours();
  chart->SetBatched(false);
  DrawPreview();
}

// Counts bins up to the end of the range or the grid's own last bin, whichever is lower. With a
// limit of 128 and m_xMax at 40, option 0 gives 40 and option 1 gives 80; with m_xMax at 128 they
// give 127 and 255.
int CFFTInstrument::PreviewBins() const {
  const double limit = m_maximumFrequency;
  int n = 0;
  switch (m_option) {
    case 0: n = static_cast<int>(std::trunc(limit - 1.0 > m_xMax ? m_xMax : limit - 1.0)); break;
    case 1:
      n = limit - 0.5 > m_xMax ? 2 * static_cast<int>(std::trunc(m_xMax)) : static_cast<int>(std::trunc(2 * (limit - 0.5)));
      break;
    default: n = limit > m_xMax ? static_cast<int>(std::trunc(64.0 * m_xMax)) : 31; break;
  }
  // Keeps the block at one point or more, since DrawPreview sizes its buffer by this number plus
  // one.
  return std::max(n, 0);
}

void CFFTInstrument::DrawPreview() {
  if (!Chart()) return;
  const int n = PreviewBins();
  TPrivateData4 shape;
  shape.binCount = n + 1;
  shape.binWidth = static_cast<float>(m_frequencyStep);
  BlockHeader header;
  header.privateData = &shape;
  const int b = (n + 1) / kPreviewFalloffShare;
  // For n = 127, b is 128 / 10 = 12. With no centre taken off, a draw of kLargest then gives
  // m_yMax at index 0, half of it at index 12 and a tenth at index 108.
  const double scale = b * m_yMax / PreviewRandom::kLargest;
  std::vector<float> values(size_t(n + 1), 0.0f);
  // Under ten points there is no fall-off to draw: the block stays flat.
  auto fill = [&](int centre, bool liftZeros) {
    // The test on b also keeps the divisor b + i from being zero at the first point.
    for (int i = 0; i <= n && b > 0; ++i) {
      double value = (PreviewRandom::Next() - centre) * scale / (b + i);
      if (liftZeros && value == 0.0) value = kLiftedZero;
      values[size_t(i)] = static_cast<float>(value);
    }
  };
  // A made-up spectrum must not move the scale the user set.
  const bool autoScaling = std::exchange(m_autoScaling, false);
  m_rebuildX = m_rebuild[0] = m_rebuild[1] = true;
  // In mode 1 two inputs share one block of signed values, sent as input 0; otherwise each input
  // gets a block of its own.
  const bool difference = m_twoChannels && m_mode == 1;
  if (!difference) {
    fill(0, false);
    m_force = true;
    ProcessSpectrumBlock(0, values.data(), n + 1, header);
  }
  if (m_twoChannels) {
    fill(difference ? kPreviewCentre : 0, !difference);
    m_force = true;
    ProcessSpectrumBlock(difference ? 0 : 1, values.data(), n + 1, header);
  }
  // Put back only here, so a return added above this line would leave the user's automatic scaling
  // switched off.
  m_autoScaling = autoScaling;
}

}  // namespace design
