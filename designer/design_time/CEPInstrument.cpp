#include "designer/design_time/CEPInstrument.h"

#include "datafiles/ProgramTexts.h"
#include "db/ScreenRecords.h"
#include "designer/PanelsmithTextNumbers.h"
#include "designer/PanelsmithTexts.h"
#include "designer/design_time/ActionDesignTime.h"
#include "designer/design_time/DesignTimeCommands.h"
#include "designer/design_time/DesignTimeInput.h"
#include "designer/design_time/DesignTimeMenu.h"
#include "designer/design_time/DesignTimeSave.h"
#include "designer/design_time/InstrumentBusy.h"
#include "instruments/CScreen.h"
#include "instruments/InputChannelChoice.h"
#include "instruments/InstrumentRows.h"

namespace design {

namespace {

constexpr UINT kStimSettingsCommand = 6002;
constexpr UINT kStimSetChannelsCommand = 6003;
constexpr int kStimNoChannelText = 160;
constexpr int kStimChannelTitle = 164;
constexpr int kChannelRemovedText = 462;
constexpr int kStimSettingsQuestionText = 1424;
constexpr int kUnused = -1;
constexpr int kInUse = 0;

// The slots each protocol uses, in slot order A1, A2, B1, B2.
constexpr bool kSlotsInUse[][kEPSlots] = {
    {true, false, false, false}, {true, false, true, false}, {true, true, false, false}, {true, true, true, true}};

}  // namespace

void CEPInstrument::ResetStimulusKinds(EPSettings& settings) {
  const int protocol = settings.protocolType;
  const bool known = protocol >= kEPSingle && protocol <= kEPDualGoNoGo;
  for (int slot = 0; slot < kEPSlots; ++slot)
    settings.slots[slot].stimType = known && kSlotsInUse[protocol][slot] ? kInUse : kUnused;
}

void CEPInstrument::AdjustStimulusKinds(EPSettings& settings) {
  auto& s = settings.slots;
  auto bringIn = [](EPSlotSettings& slot) {
    if (slot.stimType == kUnused) slot.stimType = kInUse;
  };
  switch (settings.protocolType) {
    case kEPDual:
      s[kSlotA2].stimType = s[kSlotB2].stimType = kUnused;
      bringIn(s[kSlotB1]);
      break;
    case kEPSingleGoNoGo:
      s[kSlotB1].stimType = s[kSlotB2].stimType = kUnused;
      bringIn(s[kSlotA2]);
      break;
    case kEPDualGoNoGo:
      for (int slot : {kSlotA2, kSlotB1, kSlotB2}) bringIn(s[slot]);
      break;
    default:
      break;
  }
}

// No signal colour, sound or duplicate: one stimulus instrument a screen;
// its settings need a channel first.
DesignOffer CEPInstrument::Offer() {
  DesignOffer offer;
  const bool templateEditing = DesignTimeMenu::InTemplateEditing(*this);
  offer.ownItems = {{DesignTimeMenu::kBackgroundColor, 156},
                    {DesignTimeMenu::kSettings, 177, m_channel == 0},
                    {},
                    {DesignTimeMenu::kSetChannels, templateEditing ? 310 : 157}};
  if (!templateEditing) offer.ownItems.push_back({DesignTimeMenu::kShowConnected, 169});
  offer.ownItems.insert(offer.ownItems.end(), {{}, {DesignTimeMenu::kDelete, 159}});
  return offer;
}

void CEPInstrument::DropChannelOfOtherProtocol(CRecEPInstrument& row) {
  const int stored = m_settings.protocolType;
  if (const std::optional<int> protocol = ChannelProtocol()) m_settings.protocolType = *protocol;
  if (m_settings.protocolType == stored) return;
  CString notice;
  notice.Format(PanelsmithText(kChannelRemovedText).GetString(), m_channelDescription.GetString());
  m_screen->MessageBox(notice, PanelsmithText(panelsmith::kChannelSetChangedText), MB_OK | MB_ICONINFORMATION);
  row.Edit();
  row.ChannelNumber = 0;
  row.ChannelDescription = m_channelDescription;
  row.Update();
  m_channel = 0;
  MarkModified();
}

int CEPInstrument::LoadFromDatabase(int controlId) {
  CRecEPInstrument row(&m_screen->ScreenDatabase());
  // A screen's load may take the channel off in the row.
  const int found = OpenInstrumentRow(row, controlId, ConversionMode != 0);
  if (found != kLoaded) return found;
  m_rowStored = true;
  if (ConversionMode == 0) {
    ReadRow(row);
    DropChannelOfOtherProtocol(row);
  } else {
    // Template work sets the stimuli anew: only the channel, its protocol
    // and the look are the row's.
    m_channel = row.ChannelNumber;
    m_channelDescription = row.ChannelDescription;
    m_settings.protocolType = row.StimProtocolType;
    m_backgroundColor = static_cast<COLORREF>(row.BackgroundColor);
  }
  row.Close();
  const bool applyingTemplate = ConversionMode == 1 && m_screen->GetTemplateState() == CScreen::kTemplateBeingApplied;
  if (applyingTemplate) {
    if (m_screen->ResolveInputConnections(m_controlId, 1, m_channel, m_channelDescription)) {
      if (const std::optional<int> protocol = ChannelProtocol()) m_settings.protocolType = *protocol;
      MarkModified();
    }
  } else {
    // A channel with no computation to turn into is dropped, not the
    // instrument.
    DesignTimeInput::ConvertComputationForTemplate(*this, m_channel, m_channelDescription);
  }
  if (m_screen->m_checkMode) return kLoaded;
  if (!Create(kTemplateId, m_screen->ClientWindow())) return kLoadNoWindow;
  if (applyingTemplate) ResetStimulusKinds(m_settings);
  ReadGroupPictures();
  if (m_placeMat.m_hWnd) m_placeMat.SetBackColor(m_backgroundColor);
  ActionDesignTime::EnableInstrumentButton(*m_screen, kToolButton, false);
  return kLoaded;
}

int CEPInstrument::CreateAtDesignTime() {
  if (ConversionMode == 1) {
    m_channel = 0;
    m_channelDescription.Empty();
    if (!m_screen->ShowComputations(kComputationKind, m_controlId, 1, false, true, false, -1)) {
      DesignTimeInput::DiscardInputConnections(*this);
      return kCreateCancelled;
    }
    m_settings.protocolType = kEPDualGoNoGo;
  } else {
    if (!ChooseInputs()) return kCreateCancelled;
    if (m_channel == 0) {
      m_screen->MessageBox(PanelsmithText(kStimNoChannelText), g_strAppTitle, MB_OK | MB_ICONWARNING);
      return kCreateCancelled;
    }
    InstrumentBusy busy(*this);
    if (!ConfirmSettings()) return kCreateCancelled;
  }
  ResetStimulusKinds(m_settings);
  if (!Create(kTemplateId, m_screen->ClientWindow())) return kLoadNoWindow;
  m_backgroundColor = m_screen->m_defaultInstrumentColor;
  if (m_placeMat.m_hWnd) m_placeMat.SetBackColor(m_backgroundColor);
  ActionDesignTime::EnableInstrumentButton(*m_screen, kToolButton, false);
  return kLoaded;
}

std::optional<CString> CEPInstrument::SettingsQuestion() {
  // A new screen has no recorded sessions to spoil, and a template being
  // applied takes the settings its channel set gives.
  if (m_screen->CanEditWithoutWarning() || m_screen->GetTemplateState() == CScreen::kTemplateBeingApplied) return std::nullopt;
  return PanelsmithText(kStimSettingsQuestionText);
}

bool CEPInstrument::ChooseInputs() {
  InputChannelChoice choice = DesignTimeInput::PresetChoice(*this, m_channel, false, 0, -1);
  choice.kind = kComputationKind;
  choice.titleText = kStimChannelTitle;
  choice.description = m_channelDescription;
  if (!m_screen->ChooseInputChannel(*this, choice)) return false;
  m_channel = choice.channel;
  m_channelDescription = choice.description;
  if (const std::optional<int> protocol = ChannelProtocol()) m_settings.protocolType = *protocol;
  return true;
}

bool CEPInstrument::SaveToDatabase() {
  const bool saved = DesignTimeSave::Rows(*this, [this] {
    DesignTimeSave::RecordedRow<CRecEPInstrument>(*this, [this](CRecEPInstrument& row) { WriteRow(row); });
    RegisterStimulusFiles();
  });
  if (!saved) return false;
  m_rowStored = true;
  return WriteGroupPictures();
}

bool CEPInstrument::DeleteAtDesignTime() {
  CScreen& canvas = *m_screen;
  // A deleted instrument is gone with its window: only the canvas is left.
  if (!::CEPInstrument::DeleteAtDesignTime()) return false;
  ActionDesignTime::EnableInstrumentButton(canvas, kToolButton, true);
  return true;
}

void CEPInstrument::DeleteOwnRows(CADODatabase& screen) {
  DesignTimeInput::DeleteRowsOf(screen, m_controlId, {u"EPInstrument", u"EPGroupImages"});
}

void CEPInstrument::OnSetChannels() {
  InstrumentBusy busy(*this);
  if (DesignTimeMenu::InTemplateEditing(*this)) {
    if (m_screen->ShowComputations(kComputationKind, m_controlId, 1, false, true, false, -1)) MarkModified();
    return;
  }
  const int channel = m_channel;
  const CString description = m_channelDescription;
  if (!ChooseInputs()) return;
  MarkModified();
  AdjustStimulusKinds(m_settings);
  if (ConfirmSettings()) return;
  m_channel = channel;
  m_channelDescription = description;
}

// No colour of its own to tell apart from the background; the colour the
// instrument already has is no change.
void CEPInstrument::EditBackground() {
  InstrumentBusy busy(*this);
  COLORREF chosen = m_backgroundColor;
  if (!DesignTimeCommands::PickColor(*this, chosen) || chosen == m_backgroundColor) return;
  m_backgroundColor = chosen;
  if (m_placeMat.m_hWnd) m_placeMat.SetBackColor(m_backgroundColor);
  Invalidate();
  MarkModified();
}

LRESULT CEPInstrument::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && lParam == 0 && IsDesignMode()) {
    const UINT command = LOWORD(wParam);
    if (command == kStimSettingsCommand) {
      InstrumentBusy busy(*this);
      if (m_channel != 0 && ConfirmSettings()) MarkModified();
      return 0;
    }
    if (command == kStimSetChannelsCommand) return OnSetChannels(), 0;
    if (command == DesignTimeMenu::kBackgroundColor) return EditBackground(), 0;
  }
  if (DesignTimeCommands::Intercept(*this, Offer(), message, wParam, lParam)) return 0;
  return ::CEPInstrument::WindowProc(message, wParam, lParam);
}

}  // namespace design
