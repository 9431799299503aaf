/*
 * Places a breathing pacer on the canvas, running at its own rate or tied to a channel, and draws
 * its curve from the target rate. ChannelConnection decides between the two, and creation and the
 * set-channels command both begin by asking the user for it. In template work a computation dialog
 * takes the place of the channel dialog, so a pacer can be connected while its channel number is
 * still 0. Timing is derived from PreviewRate before RedrawCurve, which styles the chart and
 * builds the curve.
 */
#include "designer/design_time/CPacerInstrument.h"

#include "datafiles/ChannelLabels.h"
#include "datafiles/Formatting.h"
#include "datafiles/ProgramTexts.h"
#include "db/ScreenRecords.h"
#include "designer/PanelsmithTexts.h"
#include "designer/design_time/DesignTimeCommands.h"
#include "designer/design_time/DesignTimeInput.h"
#include "designer/design_time/DesignTimeMenu.h"
#include "designer/design_time/DesignTimeSave.h"
#include "designer/design_time/InstrumentBusy.h"
#include "instruments/CPacerSettings.h"
#include "instruments/CScreen.h"
#include "instruments/PacerCurve.h"
#include "instruments/InputChannelChoice.h"
#include "instruments/ReviewState.h"

namespace design {

namespace {

// The four command ids have to equal the DesignTimeMenu ids that Offer puts in the menu. With a
// mismatch the choice would pass WindowProc's own branches and go on to Intercept.
constexpr UINT kPacerSettingsCommand = 6002;
constexpr UINT kPacerSetChannelsCommand = 6003;
constexpr UINT kPacerShowConnectedCommand = 6004;
constexpr UINT kPacerSoundCommand = 6006;
constexpr int kConnectPacerText = 726;
constexpr int kPacerNameText = 6100;
constexpr int kPacerNoChannelText = 160;
constexpr int kPacerChannelTitle = 164;
constexpr int kConnectedToText = 1055;
constexpr int kIndependentPacerText = 1067;
constexpr int kNotConnectedText = 1160;

}  // namespace

DesignOffer CPacerInstrument::Offer() {
  DesignOffer offer;
  offer.signalColor = &LineColor;
  // The chart holds the curve's and the background's colours.
  offer.showColors = [this] { ShowColors(); };
  offer.computationKind = kComputationKind;
  // Template work keeps both connection items, captioned for computations.
  const bool templateEditing = DesignTimeMenu::InTemplateEditing(*this);
  // The sound item depends on the review state's splitterPresent. As the offer is built anew when
  // a message needs it, captions and this condition follow the present state.
  offer.ownItems = {{DesignTimeMenu::kBackgroundColor, 156},
                    {DesignTimeMenu::kSignalColor, 346},
                    {DesignTimeMenu::kSettings, 177},
                    {DesignTimeMenu::kSound, 187, TheReviewState().splitterPresent},
                    {},
                    {DesignTimeMenu::kSetChannels, templateEditing ? 310 : 157},
                    {DesignTimeMenu::kShowConnected, templateEditing ? 336 : 169},
                    {},
                    {DesignTimeMenu::kDelete, 159},
                    {DesignTimeMenu::kDuplicate, 142}};
  return offer;
}

// No is the default button, so pressing Enter at once answers that the pacer stays without a
// channel.
bool CPacerInstrument::AskForChannel() {
  return m_screen->MessageBox(PanelsmithText(kConnectPacerText), g_strAppTitle,
                              MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

bool CPacerInstrument::ShowChannelComputations() {
  return m_screen->ShowComputations(kComputationKind, m_controlId, 1, true, true, false, -1);
}

// Needs the chart and returns quietly without one, so creation calls it after Create. The margin
// and the plot area have separate backgrounds, and both are set to keep them alike.
void CPacerInstrument::ShowColors() {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  chart->SetBackground(m_backgroundColor);
  chart->EditArea().plotBackground = m_backgroundColor;
  pacer_curve::ApplyStyle(*chart, CurrentState());
}

int CPacerInstrument::LoadFromDatabase(int controlId) {
  const int result = ::CPacerInstrument::LoadFromDatabase(controlId);
  if (result != kLoaded) return result;
  // The shared load has timed the pacer already; the conversion leaves the
  // connection flag, and with it the timing, as it was.
  return ChannelConnection ? DesignTimeInput::ConvertForTemplate(*this, ChannelNumber, ChannelDescription) : kLoaded;
}

// A No to the channel question is a valid outcome and makes an independent pacer; cancelling a
// later dialog gives up the creation. This is settled before Create, so giving up leaves no
// window.
int CPacerInstrument::CreateAtDesignTime() {
  ChannelNumber = 0;
  ChannelDescription.Empty();
  ChannelConnection = false;
  if (AskForChannel()) {
    if (ConversionMode == 1) {
      if (!ShowChannelComputations()) {
        // The computations dialog may already have written connection rows for this instrument,
        // which is now being given up.
        DesignTimeInput::DiscardInputConnections(*this);
        return kCreateCancelled;
      }
    } else {
      if (!ChooseInputs()) return kCreateCancelled;
      if (ChannelNumber == 0) {
        m_screen->MessageBox(PanelsmithText(kPacerNoChannelText), g_strAppTitle, MB_OK | MB_ICONWARNING);
        return kCreateCancelled;
      }
    }
    // The computations dialog's path does not set the flag itself, unlike ChooseInputs.
    ChannelConnection = true;
  }
  if (!Create(kTemplateId, m_screen->ClientWindow())) return kLoadNoWindow;
  m_backgroundColor = m_screen->m_defaultInstrumentColor;
  // Line and symbols take the contrast of the background just set, so the order of these two lines
  // matters.
  LineColor = SymbolColor = ContrastColor(m_backgroundColor);
  ShowColors();
  CurrentRate = TargetRate;
  RedrawCurve();
  // The name is the pacer's, whatever its channel.
  m_name.Format(u"%d: %s", m_controlId, PanelsmithText(kPacerNameText).GetString());
  return kLoaded;
}

// A cancel returns before a member is written, so the earlier channel stays. An accepted choice
// may still carry channel 0, which CreateAtDesignTime checks for itself.
bool CPacerInstrument::ChooseInputs() {
  InputChannelChoice choice = DesignTimeInput::PresetChoice(*this, ChannelNumber, false, 0, -1);
  choice.kind = 0;
  choice.titleText = kPacerChannelTitle;
  choice.description = ChannelDescription;
  if (!m_screen->ChooseInputChannel(*this, choice)) return false;
  ChannelNumber = choice.channel;
  ChannelDescription = choice.description;
  // The channel gives the rate from now on.
  StartRate = 0.0;
  ChannelConnection = true;
  return true;
}

bool CPacerInstrument::SaveToDatabase() {
  return DesignTimeSave::Rows(
      *this, [this] { DesignTimeSave::RecordedRow<CRecPacer>(*this, [this](CRecPacer& row) { WriteRow(row); }); });
}

void CPacerInstrument::DeleteOwnRows(CADODatabase& screen) {
  DesignTimeInput::DeleteRowsOf(screen, m_controlId, {u"Pacer"});
}

// Turns durations in seconds into fractions of one breath. At 6 breaths a minute the period is 60
// / 6 = 10 seconds and the factor 0.1, so an InDuration of 4 gives an InFraction of 0.4.
void CPacerInstrument::RecalculateTiming() {
  CyclePeriod = 60.0 / PreviewRate();
  const double factor = PreviewRate() / 60.0;
  InFraction = InDuration * factor;
  HoldInFraction = HoldInDuration * factor;
  HoldOutFraction = HoldOutDuration * factor;
  // With a channel or stable breathing the pacer stands at the target rate; otherwise it begins at
  // the start rate. A connected pacer also takes the target as its channel rate, since the canvas
  // has no data to give one.
  CurrentRate = ChannelConnection || StableBreathing ? TargetRate : StartRate;
  if (ChannelConnection) ChannelRate = TargetRate;
  RedrawCurve();
}

void CPacerInstrument::TimeLoadedPacer() { RecalculateTiming(); }

// The fallback keeps the divisions by this rate from meeting zero when no positive target is set.
double CPacerInstrument::PreviewRate() const { return TargetRate > 0 ? TargetRate : kDefaultRate; }

void CPacerInstrument::RedrawCurve() {
  if (charts::Chart2D* chart = Chart()) pacer_curve::ApplyStyle(*chart, CurrentState());
  BuildBreathCurve();
}

bool CPacerInstrument::EditDesignSettings() {
  InstrumentBusy busy(*this);
  CPacerSettings dialog(this);
  dialog.InDuration = InDuration;
  dialog.HoldInDuration = HoldInDuration;
  dialog.HoldOutDuration = HoldOutDuration;
  if (dialog.DoModal() != IDOK) return false;
  // The settings may have changed the target rate, so the period and the current rate are derived
  // again before the layout and the curve use them.
  CyclePeriod = 60.0 / PreviewRate();
  CurrentRate = StableBreathing ? TargetRate : StartRate;
  LayoutPacer();
  RedrawCurve();
  MarkModified();
  return true;
}

// Answering No disconnects a pacer that had a channel and marks the screen modified. Answering Yes
// and then cancelling the dialog keeps the earlier connection.
void CPacerInstrument::OnSetChannels() {
  InstrumentBusy busy(*this);
  if (!AskForChannel()) {
    ChannelNumber = 0;
    ChannelDescription.Empty();
    ChannelConnection = false;
    MarkModified();
    return;
  }
  const bool chosen = DesignTimeMenu::InTemplateEditing(*this) ? ShowChannelComputations() : ChooseInputs();
  if (!chosen) return;
  ChannelConnection = true;
  MarkModified();
}

// Works from the pacer and connection passed in, not from this class's members. In template
// editing it opens the computations or says there are none; otherwise it builds a text. Connected
// to channel 5 it gives the label and description, connected with channel 0 outside template work
// it says not connected, and unconnected it shows the caller's independent text.
void CPacerInstrument::ShowConnections(CInstrument& pacer, bool connected, int channel, const CString& description,
                                       int independentText) {
  CScreen& canvas = *pacer.m_screen;
  if (DesignTimeMenu::InTemplateEditing(pacer)) {
    if (connected)
      canvas.ShowComputations(kComputationKind, pacer.m_controlId, 1, true, true, false, -1);
    else
      canvas.MessageBox(PanelsmithText(kNotConnectedText), g_strAppTitle, MB_OK | MB_ICONWARNING);
    return;
  }
  CString text;
  if (connected && (channel != 0 || ConversionMode != 0)) {
    // A template being applied may not have resolved the channel yet: its
    // description stands alone then.
    text = PanelsmithText(kConnectedToText);
    if (channel != 0) text += FormatChannelLabel(channel);
    text += description;
  } else {
    text = PanelsmithText(connected ? kNotConnectedText : independentText);
  }
  pacer.ShowConnectedChannels(text + u"\n", 0);
}

void CPacerInstrument::OnShowConnectedChannels() {
  InstrumentBusy busy(*this);
  ShowConnections(*this, ChannelConnection, ChannelNumber, ChannelDescription, kIndependentPacerText);
}

void CPacerInstrument::OnSound() {
  InstrumentBusy busy(*this);
  // Inhaling and holding count as above the fixed threshold.
  EditSoundFeedback(1, 0);
}

// The pacer's own commands are taken before Intercept so that its versions of settings, channels
// and sound run in place of the shared ones. They count as handled even after a cancel: the comma
// expression drops the result and returns 0.
LRESULT CPacerInstrument::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && lParam == 0 && IsDesignMode()) {
    const UINT command = LOWORD(wParam);
    if (command == kPacerSettingsCommand) return EditDesignSettings(), 0;
    if (command == kPacerSetChannelsCommand) return OnSetChannels(), 0;
    if (command == kPacerShowConnectedCommand) return OnShowConnectedChannels(), 0;
    if (command == kPacerSoundCommand) return OnSound(), 0;
  }
  if (DesignTimeCommands::Intercept(*this, Offer(), message, wParam, lParam)) return 0;
  return ::CPacerInstrument::WindowProc(message, wParam, lParam);
}

}  // namespace design
