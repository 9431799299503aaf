#include "designer/design_time/ActionConnectionsCanvas.h"

#include "designer/PanelsmithTextNumbers.h"
#include "designer/PanelsmithTexts.h"
#include "designer/design_time/DesignTimeInput.h"
#include "designer/design_time/ScreenSettingsCanvas.h"
#include "instruments/CInstrument.h"
#include "instruments/CScreen.h"
#include "instruments/InputChannelChoice.h"

namespace design {

namespace {

constexpr int kCanvasBooleanChannelKind = 1;

}  // namespace

void ActionConnectionsCanvas::FillSources(CComboBox& combo, int controlId, bool addNoneEntry) {
  ScreenSettingsCanvas canvas(*m_instrument.m_screen);
  canvas.FillSourceCombo(combo, controlId, false, addNoneEntry);
}

CString ActionConnectionsCanvas::Text(int number) { return PanelsmithText(number); }

bool ActionConnectionsCanvas::ChooseChannel(int& channel, CString& description) {
  InputChannelChoice choice = DesignTimeInput::PresetChoice(m_instrument, channel, false, 0, -1);
  choice.kind = kCanvasBooleanChannelKind;
  choice.titleText = panelsmith::kOneChannelTitleText;
  choice.description = description;
  if (!m_instrument.m_screen->ChooseInputChannel(m_instrument, choice)) return false;
  channel = choice.channel;
  description = choice.description;
  return true;
}

}  // namespace design
