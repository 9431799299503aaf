/*
 * Lets the spectrogram instrument be made, edited and saved on the designer's canvas. Window
 * messages go first to its own menu commands, then to the shared design handlers, then to the base
 * class. Making it with a channel and choosing another one both take the grid from
 * TakeChannelGeometry and call LimitFrequencies afterwards, so the scale is limited against the
 * new grid. The line colour and settings dialogs work on copies: the members change only on OK,
 * followed by a redraw and the modified mark.
 */
#include "designer/design_time/CSTFTInstrument.h"

#include <cmath>

#include "datafiles/DataFileCheck.h"
#include "datafiles/ProgramTexts.h"
#include "designer/CLinegraphColors.h"
#include "designer/PanelsmithTexts.h"
#include "db/ScreenRecords.h"
#include "designer/design_time/DesignTimeInput.h"
#include "designer/design_time/DesignTimeSave.h"
#include "designer/design_time/DesignTimeMenu.h"
#include "designer/design_time/InstrumentBusy.h"
#include "designer/settings/CSTFTSettings.h"
#include "instruments/CScreen.h"
#include "instruments/InputChannelChoice.h"

namespace design {

namespace {

constexpr int kFrequencyText = 225;
constexpr int kSignalText = 676;

}  // namespace

// A zero lParam marks a menu command; a notification from a child control carries the control's
// handle there and passes this test by. The instrument's own commands come before Intercept, so
// the shared handler doesn't see them.
LRESULT CSTFTInstrument::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && lParam == 0 && IsDesignMode() && OnDesignCommand(LOWORD(wParam))) return 0;
  if (DesignTimeCommands::Intercept(*this, Offer(), message, wParam, lParam)) return 0;
  return ::CSTFTInstrument::WindowProc(message, wParam, lParam);
}

// True means the command was taken, not that something changed: a cancelled dialog still answers
// true, which keeps the command from travelling on to the shared handlers.
bool CSTFTInstrument::OnDesignCommand(UINT command) {
  switch (command) {
    case DesignTimeMenu::kSignalColor: EditLineColours(); return true;
    case DesignTimeMenu::kBackgroundColor: EditBackground(); return true;
    case DesignTimeMenu::kSettings: EditDesignSettings(); return true;
    case DesignTimeMenu::kSetChannels:
      DesignTimeInput::SetComputation(*this, kSpectrogramKind, [this] { return ReselectChannel(); });
      return true;
    default: return false;
  }
}

DesignOffer CSTFTInstrument::Offer() {
  DesignOffer offer;
  offer.withoutSound = true;
  offer.withoutAutoScale = true;
  offer.computationKind = kSpectrogramKind;
  return offer;
}

// The figures depend on each other and must be changed together. One second at 256 samples per
// second gives 256 signal points 1 / 256 = 0.00390625 s apart and a Nyquist frequency of 128; 128
// spectrum values over it give a step of 1.0, 64 bins over it give 0.5 bins per Hz, and 17 frames
// in the second give 17 frames per second.
void CSTFTInstrument::SetDesignDefaults() {
  InputRate = 256;
  NyquistFrequency = 128.0;
  SpanSeconds = 1.0;
  // The whole structure is emptied first, so no setting of an earlier channel survives beside the
  // fields set below.
  SpectrogramParameters = TVirtChannelSettings{};
  SpectrogramParameters.TimePeriod = 1.0f;
  SpectrogramParameters.LowCutoffFrequency = 0.0f;
  SpectrogramParameters.HighCutoffFrequency = 50.0f;
  SpectrogramParameters.Order = 1;
  SpectrogramParameters.NumberOfFilterCoefficients = 1;
  SpectrogramParameters.AveragingFactor = 64;
  SpectrumCount = 128;
  SignalCount = 256;
  FrameCount = 17;
  BinCount = 64;
  BinsPerHz = 0.5;
  SpectrumStep = 1.0;
  SampleStep = 0.00390625;
  FramesPerSecond = 17.0;
  BinStep = FrameStep = 1.0;
}

// Each branch that uses the fixed grid answers true, so only the shared calculation at the end can
// fail. Channel 0 is sorted out first, before its input rate would be asked for.
bool CSTFTInstrument::TakeChannelGeometry() {
  // A screen becoming a template clears the channel after the load: its
  // grid is the fixed one, whatever the channel would give.
  const bool becomingTemplate = ConversionMode == 1 && m_screen->GetTemplateState() == CScreen::kBecomingTemplate;
  if (ChannelNumber == 0 || becomingTemplate) {
    SetDesignDefaults();
    return true;
  }
  if (m_screen->GetVirtChannelInputRate(ChannelNumber) == 0) {
    // The designer still shows the instrument; without the rate no grid
    // can be worked out, so it takes the fixed one, under the top
    // frequency the instrument keeps where it has one. Taking the stored
    // top as the Nyquist frequency instead would cap the scale at half of
    // it, so every load and save would halve the stored top frequency.
    ReportOutdatedDataFile(m_hWnd, m_screen->GetChannelSetName());
    SetDesignDefaults();
    // A stored top of 50 gives a Nyquist frequency of 100 and a step of 100 / 128 = 0.78125. A top
    // that is zero, negative, infinite or not a number leaves the fixed 128 and 1.0.
    if (FrequencyMax > 0 && std::isfinite(FrequencyMax)) {
      NyquistFrequency = 2 * FrequencyMax;
      SpectrumStep = NyquistFrequency / SpectrumCount;
    }
    return true;
  }
  return ::CSTFTInstrument::TakeChannelGeometry();
}

// A result other than kLoaded is handed on unchanged, and the cursors are touched only when a
// window exists.
int CSTFTInstrument::LoadFromDatabase(int controlId) {
  const int result = ::CSTFTInstrument::LoadFromDatabase(controlId);
  if (result != kLoaded) return result;
  if (m_hWnd) ShowChartTools(false);
  return kLoaded;
}

int CSTFTInstrument::CheckChannelAtLoad() {
  // The shared check has the first word: when it fails, its result ends the check before any
  // template work is done on the channel.
  if (const int checked = ::CSTFTInstrument::CheckChannelAtLoad(); checked != kLoaded) return checked;
  // The instrument stays whatever its channel: becoming a template, its
  // channel is cleared (and becomes a connection where the set knows its
  // computation); a template applied may give it one, whose geometry and
  // limits the load then takes.
  DesignTimeInput::ConvertComputationForTemplate(*this, ChannelNumber, ChannelDescription);
  return kLoaded;
}

void CSTFTInstrument::ShowChartTools(bool on) { ShowCursors(on); }

// Making the instrument, its line colours, its settings and a new channel all draw through here,
// so each of them ends with the cursors off.
void CSTFTInstrument::Redraw() {
  LayOutAndDraw();
  ShowChartTools(false);
}

// The members are written only after the choice is accepted, so a cancelled dialog leaves the old
// channel in place. True doesn't promise a channel: the accepted number can be 0, which
// CreateAtDesignTime tests for itself.
bool CSTFTInstrument::ChooseInputs() {
  InputChannelChoice choice = DesignTimeInput::PresetChoice(*this, ChannelNumber, false, 0, -1);
  choice.kind = kSpectrogramKind;
  if (!m_screen->ChooseInputChannel(*this, choice)) return false;
  ChannelNumber = choice.channel;
  ChannelDescription = choice.description;
  NyquistFrequency = InputRate / 2;
  return true;
}

// In conversion mode 1 the instrument has no channel of its own: it gets computations for its
// control and the fixed grid. Otherwise it needs a real channel. The window is made only after
// these steps succeed, so a cancelled choice leaves none behind.
int CSTFTInstrument::CreateAtDesignTime() {
  if (ConversionMode == 1) {
    ChannelNumber = 0;
    ChannelDescription.Empty();
    if (!m_screen->ShowComputations(kSpectrogramKind, m_controlId, 1, false, true, false, -1)) return kCreateCancelled;
    SetDesignDefaults();
  } else {
    if (!ChooseInputs()) return kCreateCancelled;
    if (ChannelNumber == 0) {
      m_screen->MessageBox(PanelsmithText(160), g_strAppTitle, MB_OK | MB_ICONWARNING);
      return kCreateCancelled;
    }
    if (!TakeChannelGeometry()) return kCreateCancelled;
    LimitFrequencies();
  }
  if (!Create(kTemplateId, m_screen->ClientWindow())) return kLoadNoWindow;
  Redraw();
  return kLoaded;
}

bool CSTFTInstrument::SaveToDatabase() {
  return DesignTimeSave::Rows(*this, [this] { DesignTimeSave::Row<CRecSTFT>(*this, [this](CRecSTFT& row) { WriteRow(row); }); });
}

void CSTFTInstrument::DeleteOwnRows(CADODatabase& screen) {
  DesignTimeInput::DeleteRowsOf(screen, m_controlId, {u"STFTInstrument"});
}

bool CSTFTInstrument::EditLineColours() {
  InstrumentBusy busy(*this);
  CLinegraphColors dialog(this);
  dialog.RowCount = 2;
  dialog.Labels[0] = PanelsmithText(kFrequencyText);
  dialog.Labels[1] = PanelsmithText(kSignalText);
  dialog.Colors[0] = FrequencyColor;
  dialog.Colors[1] = SignalColor;
  // The cast keeps the low eight bits, so widths from 0 to 255 reach the dialog unchanged. Row 0
  // is the frequency line and row 1 the signal line, both here and when the values are read back.
  dialog.Widths[0] = static_cast<uint8_t>(FrequencyLineWidth);
  dialog.Widths[1] = static_cast<uint8_t>(SignalLineWidth);
  if (dialog.DoModal() != IDOK) return false;
  FrequencyColor = dialog.Colors[0];
  SignalColor = dialog.Colors[1];
  FrequencyLineWidth = dialog.Widths[0];
  SignalLineWidth = dialog.Widths[1];
  Redraw();
  MarkModified();
  return true;
}

bool CSTFTInstrument::EditBackground() {
  if (!DesignTimeCommands::EditColorAgainst(*this, m_backgroundColor, nullptr, 0)) return false;
  ApplyColors();
  return true;
}

void CSTFTInstrument::TakeValues(STFTValues& v) const {
  v.controlId = m_controlId;
  v.connectedTo = ChannelDescription;
  v.background = m_backgroundColor;
  v.amplitudeMax = AmplitudeMax;
  v.amplitudeMin = AmplitudeMin;
  v.frequencyMin = FrequencyMin;
  v.frequencyMax = FrequencyMax;
  v.visibleMin = VisibleFrequencyMin;
  v.visibleMax = VisibleFrequencyMax;
  v.signalMin = SignalMin;
  v.signalMax = SignalMax;
  v.twoPolarity = TwoPolarity;
  v.grid = Grid;
  v.gridColor = GridColor;
  v.nyquist = NyquistFrequency;
  v.binsPerHz = BinsPerHz;
  v.bins = static_cast<int>(BinCount);
}

// Fewer values come back than TakeValues gives out: the control number, connection text,
// background, Nyquist frequency and bin figures only inform the dialog and are left as they were.
void CSTFTInstrument::ApplyValues(const STFTValues& v) {
  AmplitudeMax = v.amplitudeMax;
  AmplitudeMin = v.amplitudeMin;
  FrequencyMin = v.frequencyMin;
  FrequencyMax = v.frequencyMax;
  VisibleFrequencyMin = v.visibleMin;
  VisibleFrequencyMax = v.visibleMax;
  SignalMin = v.signalMin;
  SignalMax = v.signalMax;
  TwoPolarity = v.twoPolarity;
  Grid = v.grid;
  GridColor = v.gridColor;
}

// The dialog edits the local values, so they are declared before it and outlive it; on Cancel they
// are simply dropped and the instrument stays as it was.
bool CSTFTInstrument::EditDesignSettings() {
  InstrumentBusy busy(*this);
  STFTValues values;
  TakeValues(values);
  CSTFTSettings dialog(GetDialogOwner(), values);
  dialog.m_confirmColor = [this](COLORREF chosen) {
    return DesignTimeCommands::ConfirmColor(*this, m_backgroundColor, chosen);
  };
  if (dialog.DoModal() != IDOK) return false;
  ApplyValues(values);
  Redraw();
  MarkModified();
  return true;
}

// True once a choice is accepted, even if the geometry then fails, because the channel has already
// changed by then; in that case the limiting and the redraw are left out.
bool CSTFTInstrument::ReselectChannel() {
  if (!ChooseInputs()) return false;
  // A slower channel brings the scale down under its Nyquist frequency,
  // as a load of the screen would.
  if (TakeChannelGeometry()) {
    LimitFrequencies();
    Redraw();
  }
  return true;
}

}  // namespace design
