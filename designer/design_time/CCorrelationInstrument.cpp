#include "designer/design_time/CCorrelationInstrument.h"

#include "datafiles/Formatting.h"
#include "db/ScreenRecords.h"
#include "designer/design_time/DesignTimeInput.h"
#include "designer/design_time/DesignTimeSave.h"
#include "designer/design_time/DesignTimeMenu.h"
#include "instruments/CScreen.h"

namespace design {

LRESULT CCorrelationInstrument::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && lParam == 0 && IsDesignMode()) {
    switch (LOWORD(wParam)) {
      case DesignTimeMenu::kSignalColor:
        if (DesignTimeCommands::EditColor(*this, m_color, &m_backgroundColor)) ApplyColor();
        return 0;
      case DesignTimeMenu::kBackgroundColor:
        if (DesignTimeCommands::EditColor(*this, m_backgroundColor, &m_color)) ApplyBackground();
        return 0;
      case DesignTimeMenu::kSetChannels:
        DesignTimeInput::SetComputation(*this, kComputationKind, [this] { return ChooseInputs(); });
        return 0;
      default: break;
    }
  }
  if (DesignTimeCommands::Intercept(*this, Offer(), message, wParam, lParam)) return 0;
  return ::CCorrelationInstrument::WindowProc(message, wParam, lParam);
}

DesignOffer CCorrelationInstrument::Offer() {
  DesignOffer offer;
  // A coherence graph has no sound, no scaling of its own and no settings
  // dialog: the menu offers none of them.
  offer.withoutSound = true;
  offer.withoutAutoScale = true;
  offer.withoutSettings = true;
  offer.largeFont = &m_largeFont;
  offer.showFont = [this] { ApplyLargeFont(); };
  offer.signalColor = &m_color;
  offer.computationKind = kComputationKind;
  return offer;
}

int CCorrelationInstrument::LoadFromDatabase(int controlId) {
  const int result = ::CCorrelationInstrument::LoadFromDatabase(controlId);
  if (result == kLoaded) DesignTimeInput::ConvertComputationForTemplate(*this, m_channel, m_description);
  return result;
}

int CCorrelationInstrument::CreateAtDesignTime() {
  const int input = DesignTimeInput::ChooseNewComputation(*this, kComputationKind, [this] { return ChooseInputs(); },
                                                          m_channel, m_description);
  if (input != kLoaded) return input;
  if (!Create(kTemplateId, m_screen->ClientWindow())) return kLoadNoWindow;
  m_backgroundColor = m_screen->m_defaultInstrumentColor;
  ApplyBackground();
  if (m_color == m_backgroundColor) m_color = ContrastColor(m_backgroundColor);
  ApplyColor();
  DrawPreview();
  return kLoaded;
}

bool CCorrelationInstrument::ChooseInputs() {
  return DesignTimeInput::ChooseChannelOfKind(*this, kComputationKind, m_channel, m_description);
}

void CCorrelationInstrument::DeleteOwnRows(CADODatabase& screen) {
  DesignTimeInput::DeleteRowsOf(screen, m_controlId, {u"Correlation"});
}

bool CCorrelationInstrument::SaveToDatabase() {
  return DesignTimeSave::Rows(*this, [this] {
    DesignTimeSave::Row<CRecCorrelation>(*this, [this](CRecCorrelation& row) { WriteRow(row); });
  });
}

}  // namespace design
