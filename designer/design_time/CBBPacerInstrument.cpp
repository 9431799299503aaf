/*
 * Creates, edits, loads and saves the beat pacer while its screen is being designed. Nearly every
 * operation turns on ChannelConnection: when it is set the pacer follows ChannelNumber, otherwise
 * it runs the list in Phases. Creation settles the channel question first, then opens the window,
 * fills in the default phases and runs the settings dialog. WindowProc takes three menu commands
 * itself, offers the rest to the shared design commands and passes on whatever they leave. Edits
 * change the members directly and mark the pacer modified; SaveToDatabase writes them as a
 * separate step.
 */
#include "designer/design_time/CBBPacerInstrument.h"

#include "datafiles/Formatting.h"
#include "datafiles/ProgramTexts.h"
#include "db/ScreenRecords.h"
#include "designer/PanelsmithTexts.h"
#include "designer/design_time/CPacerInstrument.h"
#include "designer/design_time/DesignTimeCommands.h"
#include "designer/design_time/DesignTimeInput.h"
#include "designer/design_time/DesignTimeMenu.h"
#include "designer/design_time/DesignTimeSave.h"
#include "designer/design_time/InstrumentBusy.h"
#include "instruments/CBBPacerSettings.h"
#include "instruments/CBBPacerSettingsCh.h"
#include "instruments/CScreen.h"
#include "instruments/InputChannelChoice.h"

namespace design {

namespace {

constexpr UINT kBeatSettingsCommand = 6002;
constexpr UINT kBeatSetChannelsCommand = 6003;
constexpr UINT kBeatShowConnectedCommand = 6004;
constexpr int kConnectBeatPacerText = 726;
constexpr int kBeatNoChannelText = 160;
constexpr int kBeatNotConnectedText = 1160;
constexpr int kBeatChannelTitle = 164;

}  // namespace

std::vector<TBBeatInfo> CBBPacerInstrument::DefaultPhases() {
  // Each phase starts at the frequency where the one before it ends (18 to 10, 10 to 10, 10 to
  // 15), so the beat does not jump at the joins.
  return {{u"Phase1", 18.0, 10.0, 60}, {u"Phase2", 10.0, 10.0, 60}, {u"Phase3", 10.0, 15.0, 60}};
}

DesignOffer CBBPacerInstrument::Offer() {
  DesignOffer offer;
  // A pacer that follows a channel draws no curve of its own colour.
  offer.signalColor = ChannelConnection ? nullptr : &LineColor;
  // The chart holds the curve's and the background's colours, the texts
  // the contrast of the background.
  offer.showColors = [this] { ShowSettings(); };
  offer.computationKind = kComputationKind;
  // Template editing changes only the texts of the two channel items; their commands stay the
  // same, and OnSetChannels tests the mode again for itself.
  const bool templateEditing = DesignTimeMenu::InTemplateEditing(*this);
  offer.ownItems.push_back({DesignTimeMenu::kBackgroundColor, 156});
  // Left out in the same case that makes offer.signalColor null above, so the two tests must stay
  // alike.
  if (!ChannelConnection) offer.ownItems.push_back({DesignTimeMenu::kSignalColor, 346});
  offer.ownItems.insert(offer.ownItems.end(), {{DesignTimeMenu::kSettings, 177},
                                               {},
                                               {DesignTimeMenu::kSetChannels, templateEditing ? 310 : 157},
                                               {DesignTimeMenu::kShowConnected, templateEditing ? 336 : 169},
                                               {},
                                               {DesignTimeMenu::kDelete, 159},
                                               {DesignTimeMenu::kDuplicate, 142}});
  return offer;
}

// No is the default button, so a plain Enter means no channel: a new pacer starts with phases, and
// in OnSetChannels an existing channel is dropped.
bool CBBPacerInstrument::AskForChannel() {
  return m_screen->MessageBox(PanelsmithText(kConnectBeatPacerText), g_strAppTitle,
                              MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

bool CBBPacerInstrument::ShowChannelComputations() {
  return m_screen->ShowComputations(kComputationKind, m_controlId, 1, true, true, false, -1);
}

// Redraws from the current members, so callers change those first: the settings dialog, the
// channel command and the colour callback in Offer.
void CBBPacerInstrument::ShowSettings() {
  RecalcLayout();
  if (PhaseMode())
    ApplyPhases();
  else
    BuildChart();
}

int CBBPacerInstrument::LoadFromDatabase(int controlId) {
  const int result = ::CBBPacerInstrument::LoadFromDatabase(controlId);
  // A failed load keeps its own result code, and a pacer without a channel has nothing to convert.
  if (result != kLoaded || !ChannelConnection) return result;
  return DesignTimeInput::ConvertForTemplate(*this, ChannelNumber, ChannelDescription);
}

int CBBPacerInstrument::CreateAtDesignTime() {
  ChannelNumber = 0;
  ChannelDescription.Empty();
  ChannelConnection = false;
  if (AskForChannel()) {
    // In conversion mode 1 a computation is chosen instead of a channel, which is why the zero
    // test on ChannelNumber below applies to mode 0 only.
    const bool chosen = ConversionMode == 1 ? ShowChannelComputations() : ChooseInputs();
    if (!chosen) {
      DesignTimeInput::DiscardInputConnections(*this);
      return kCreateCancelled;
    }
    if (ConversionMode == 0 && ChannelNumber == 0) {
      m_screen->MessageBox(PanelsmithText(kBeatNoChannelText), g_strAppTitle, MB_OK | MB_ICONWARNING);
      return kCreateCancelled;
    }
    // ChooseInputs has already set this, but ShowChannelComputations has not.
    ChannelConnection = true;
  }
  if (!Create(kTemplateId, m_screen->ClientWindow())) return kLoadNoWindow;
  m_backgroundColor = m_screen->m_defaultInstrumentColor;
  // A curve in the background's colour would be invisible; the symbols change along with it.
  if (LineColor == m_backgroundColor) LineColor = SymbolColor = ContrastColor(m_backgroundColor);
  Phases = DefaultPhases();
  // The count and the total are derived from Phases and have to be set again with it; the default
  // list gives a count of 3.
  PhaseCount = static_cast<std::int32_t>(Phases.size());
  TotalDuration = bbeat::TotalDuration(Phases);
  if (!EditDesignSettings()) {
    DesignTimeInput::DiscardInputConnections(*this);
    return kCreateCancelled;
  }
  return kLoaded;
}

// A cancelled choice leaves all three channel members as they were. An accepted one sets
// ChannelConnection even if the channel is 0; HasInputsConnected then returns false, and
// CreateAtDesignTime turns such a pacer down.
bool CBBPacerInstrument::ChooseInputs() {
  InputChannelChoice choice = DesignTimeInput::PresetChoice(*this, ChannelNumber, false, 0, -1);
  choice.kind = 0;
  choice.titleText = kBeatChannelTitle;
  choice.description = ChannelDescription;
  if (!m_screen->ChooseInputChannel(*this, choice)) return false;
  ChannelNumber = choice.channel;
  ChannelDescription = choice.description;
  ChannelConnection = true;
  return true;
}

bool CBBPacerInstrument::SaveToDatabase() {
  return DesignTimeSave::Rows(*this, [this] {
    DesignTimeSave::RecordedRow<CRecBBPacer>(*this, [this](CRecBBPacer& row) { WriteFullRow(row); });
  });
}

void CBBPacerInstrument::DeleteOwnRows(CADODatabase& screen) {
  DesignTimeInput::DeleteRowsOf(screen, m_controlId, {u"BBPacer"});
}

bool CBBPacerInstrument::EditDesignSettings() {
  InstrumentBusy busy(*this);
  // Only mode 0 insists on a channel number, since in template work a pacer can be connected to a
  // computation while the number is still 0.
  if (ChannelConnection && ChannelNumber == 0 && ConversionMode == 0) {
    m_screen->MessageBox(PanelsmithText(kBeatNotConnectedText), g_strAppTitle, MB_OK | MB_ICONWARNING);
    return false;
  }
  bool accepted = false;
  if (ChannelConnection) {
    // The channel is real outside template work, and also in mode 1 while a template is being
    // applied.
    const bool realChannel = ConversionMode == 0 || m_screen->GetTemplateState() == CScreen::kTemplateBeingApplied;
    CBBPacerSettingsCh dialog(this, realChannel);
    accepted = dialog.DoModal() == IDOK;
  } else {
    CBBPacerSettings dialog(this);
    accepted = dialog.DoModal() == IDOK;
  }
  if (!accepted) return false;
  ShowSettings();
  MarkModified();
  return true;
}

// Answering No clears the channel but leaves Phases alone, so the pacer falls back on the list it
// already holds. Answering Yes and then cancelling the choice returns before the redraw and the
// modified mark.
void CBBPacerInstrument::OnSetChannels() {
  InstrumentBusy busy(*this);
  if (!AskForChannel()) {
    ChannelNumber = 0;
    ChannelDescription.Empty();
    ChannelConnection = false;
  } else {
    const bool chosen = DesignTimeMenu::InTemplateEditing(*this) ? ShowChannelComputations() : ChooseInputs();
    if (!chosen) return;
    ChannelConnection = true;
  }
  ShowSettings();
  MarkModified();
}

LRESULT CBBPacerInstrument::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Menu commands arrive with lParam 0, while a control's notification carries its window handle
  // there and must not be mistaken for one.
  if (message == WM_COMMAND && lParam == 0 && IsDesignMode()) {
    const UINT command = LOWORD(wParam);
    // The command counts as handled even when the dialog is cancelled, so it never reaches the
    // shared handlers.
    if (command == kBeatSettingsCommand) return EditDesignSettings(), 0;
    if (command == kBeatSetChannelsCommand) return OnSetChannels(), 0;
    if (command == kBeatShowConnectedCommand) {
      InstrumentBusy busy(*this);
      CPacerInstrument::ShowConnections(*this, ChannelConnection, ChannelNumber, ChannelDescription,
                                        kBeatNotConnectedText);
      return 0;
    }
  }
  // The offer is built afresh for each message that gets here, so the menu matches the current
  // ChannelConnection.
  if (DesignTimeCommands::Intercept(*this, Offer(), message, wParam, lParam)) return 0;
  return ::CBBPacerInstrument::WindowProc(message, wParam, lParam);
}

}  // namespace design
