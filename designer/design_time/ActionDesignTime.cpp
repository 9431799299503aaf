#include "designer/design_time/ActionDesignTime.h"

#include "datafiles/ChannelSetQueries.h"
#include "datafiles/ProgramTexts.h"
#include "db/CADODatabase.h"
#include "db/CADOException.h"
#include "designer/CAnimationLink.h"
#include "designer/CEditor.h"
#include "designer/PanelsmithTexts.h"
#include "designer/design_time/DesignTimeInput.h"
#include "designer/design_time/DesignTimeMenu.h"
#include "designer/design_time/ScreenSettingsCanvas.h"
#include "instruments/CInstrument.h"
#include "instruments/CScreen.h"
#include "instruments/InputChannelChoice.h"

namespace design {

namespace {

constexpr int kBooleanChannels = 1;
constexpr int kSelectedComputation = 1;
constexpr int kNoConnectionsText = 724;

int GroupOf(int action) { return action + 1; }

}  // namespace

int ActionDesignTime::ActionText(int type, int action) { return CAnimationLink::GroupCaptionText(type, action); }

bool ActionDesignTime::EditConnection(CInstrument& instrument, BooleanInput& input, int action, bool enabled) {
  ScreenSettingsCanvas canvas(*instrument.m_screen);
  CAnimationLink dialog(&instrument, &canvas);
  dialog.m_connectionKind = input.source;
  dialog.m_sourceId = input.channel;
  dialog.m_sourceName = input.description;
  dialog.m_radiosEnabled = enabled;
  dialog.m_actionIndex = action;
  if (dialog.DoModal() != IDOK) return false;
  input.source = dialog.m_connectionKind;
  if (input.source == BooleanInput::kNoSource) {
    input.channel = 0;
    input.description.Empty();
    instrument.MarkModified();
  } else if (input.source == BooleanInput::kInstrumentSource) {
    input.channel = dialog.m_sourceId & 0xFFFF;
    input.description = dialog.m_sourceName;
    instrument.MarkModified();
  }
  return true;
}

bool ActionDesignTime::ShowComputations(CInstrument& instrument, int action) {
  return instrument.m_screen->ShowComputations(kBooleanChannels, instrument.m_controlId, GroupOf(action), false, true,
                                               false, -1);
}

int ActionDesignTime::ChooseForTemplate(CInstrument& instrument, std::span<BooleanInput> inputs) {
  for (size_t i = 0; i < inputs.size(); ++i) {
    BooleanInput& input = inputs[i];
    input.channel = 0;
    input.description.Empty();
    const int action = static_cast<int>(i);
    if (!EditConnection(instrument, input, action, true)) return CInstrument::kCreateCancelled;
    if (input.source == BooleanInput::kChannelSource && !ShowComputations(instrument, action))
      return CInstrument::kCreateCancelled;
  }
  return CInstrument::kLoaded;
}

void ActionDesignTime::SetChannelsForTemplate(CInstrument& instrument, std::span<BooleanInput> inputs) {
  for (size_t i = 0; i < inputs.size(); ++i) {
    const int action = static_cast<int>(i);
    if (!EditConnection(instrument, inputs[i], action, true)) continue;
    if (inputs[i].source == BooleanInput::kChannelSource && ShowComputations(instrument, action))
      instrument.MarkModified();
  }
}

void ActionDesignTime::ShowForTemplate(CInstrument& instrument, std::span<BooleanInput> inputs) {
  bool connected = false;
  for (size_t i = 0; i < inputs.size(); ++i) {
    const int action = static_cast<int>(i);
    if (inputs[i].source == BooleanInput::kChannelSource) {
      ShowComputations(instrument, action);
    } else if (inputs[i].source == BooleanInput::kInstrumentSource) {
      EditConnection(instrument, inputs[i], action, false);
    } else {
      continue;
    }
    connected = true;
  }
  if (!connected)
    instrument.m_screen->MessageBox(PanelsmithText(kNoConnectionsText), g_strAppTitle, MB_OK | MB_ICONINFORMATION);
}

bool ActionDesignTime::ChooseChannels(CInstrument& instrument, std::span<BooleanInput> inputs, bool everyAction) {
  const int type = instrument.GetInstrumentType();
  for (size_t i = 0; i < inputs.size(); ++i) {
    BooleanInput& input = inputs[i];
    if (!everyAction && (input.source != BooleanInput::kChannelSource || input.channel != 0)) continue;
    InputChannelChoice choice = DesignTimeInput::PresetChoice(instrument, input.channel, false, 0, -1);
    choice.kind = kBooleanChannels;
    choice.titleText = ActionText(type, static_cast<int>(i));
    if (!instrument.m_screen->ChooseInputChannel(instrument, choice)) return false;
    input.channel = choice.channel;
    input.description = choice.description;
  }
  return true;
}

int ActionDesignTime::ConvertForTemplate(CInstrument& instrument, std::span<BooleanInput> inputs) {
  if (ConversionMode != 1) return CInstrument::kLoaded;
  CScreen& canvas = *instrument.m_screen;
  const int state = canvas.GetTemplateState();
  for (size_t i = 0; i < inputs.size(); ++i) {
    BooleanInput& input = inputs[i];
    const int group = GroupOf(static_cast<int>(i));
    if (state == CScreen::kTemplateBeingApplied) {
      if (canvas.ResolveInputConnections(instrument.m_controlId, group, input.channel, input.description))
        instrument.MarkModified();
      continue;
    }
    if (state != CScreen::kBecomingTemplate || input.source != BooleanInput::kChannelSource || input.channel == 0) continue;
    // A channel whose computation is unknown is dropped without a row.
    const int algorithm = GetVirtChannelAlgorithm(canvas.m_hWnd, canvas.GetChannelSetName(), input.channel);
    if (algorithm >= 1) {
      CString sql;
      sql.Format(u"INSERT INTO InputConnections (ControlID, GroupNumber, AlgorithmID, ConnectionOption) "
                 u"VALUES (%d, %d, %d, %d)",
                 instrument.m_controlId, group, algorithm, kSelectedComputation);
      try {
        canvas.ScreenDatabase().Execute(sql);
      } catch (CADOException* error) {
        error->Delete();
        return CInstrument::kLoadMissingRow;
      }
    }
    input.channel = 0;
    input.description.Empty();
    instrument.MarkModified();
  }
  return CInstrument::kLoaded;
}

bool ActionDesignTime::Reads(std::span<const BooleanInput> inputs, int controlId) {
  for (const BooleanInput& input : inputs)
    if (input.source == BooleanInput::kInstrumentSource && input.channel == controlId) return true;
  return false;
}

void ActionDesignTime::Rename(std::span<BooleanInput> inputs, int controlId, const CString& name) {
  for (BooleanInput& input : inputs)
    if (input.source == BooleanInput::kInstrumentSource && input.channel == controlId) input.description = name;
}

ActionConnections* ActionDesignTime::Lent(CInstrument& instrument, ActionConnections& connections) {
  return DesignTimeMenu::InTemplateEditing(instrument) ? nullptr : &connections;
}

void ActionDesignTime::EnableInstrumentButton(CScreen& canvas, UINT command, bool enable) {
  if (auto* editor = dynamic_cast<CEditor*>(&canvas)) editor->EnableInstrumentButton(command, enable);
}

}  // namespace design
