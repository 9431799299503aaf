#include "designer/design_time/CBargraphInstrument.h"

#include "datafiles/Formatting.h"
#include "db/ScreenRecords.h"
#include "designer/design_time/DesignTimeInput.h"
#include "designer/design_time/DesignTimeMouse.h"
#include "designer/design_time/DesignTimeSave.h"
#include "designer/design_time/InstrumentBusy.h"
#include "designer/design_time/ScreenSettingsCanvas.h"
#include "designer/design_time/SingleGraphMapping.h"
#include "designer/settings/CSingleGraphSettings.h"
#include "instruments/CScreen.h"
#include "instruments/InputChannelChoice.h"

namespace design {

namespace {

constexpr int kApplyingTemplateState = 2;

}  // namespace

LRESULT CBargraphInstrument::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The settings are the class's own design-time operation; the shared
  // handlers leave the command alone.
  if (message == WM_COMMAND && lParam == 0 && LOWORD(wParam) == kDesignSettings && IsDesignMode()) {
    EditDesignSettings();
    return 0;
  }
  if (DesignTimeCommands::Intercept(*this, Offer(), message, wParam, lParam)) return 0;
  return ::CBargraphInstrument::WindowProc(message, wParam, lParam);
}

DesignOffer CBargraphInstrument::Offer() {
  DesignOffer offer;
  offer.autoScaling = &m_autoScaling;
  offer.largeFont = &m_largeFont;
  offer.showFont = [this] { ApplyLook(); };
  offer.signalColor = &m_color;
  // The chart holds the bar's and the background's colours.
  offer.showColors = [this] { ApplyLook(); };
  offer.computationKind = kComputationKind;
  offer.inputDescription = &m_channelDescription;
  return offer;
}

int CBargraphInstrument::LoadFromDatabase(int controlId) {
  const int result = ::CBargraphInstrument::LoadFromDatabase(controlId);
  if (result != kLoaded) return result;
  LeaveMouseToControls();
  return DesignTimeInput::ConvertForTemplate(*this, m_channel, m_channelDescription);
}

int CBargraphInstrument::CreateAtDesignTime() {
  const int input = DesignTimeInput::ChooseNewInput(*this, kComputationKind, [this] { return ChooseInputs(); },
                                                    m_channel, m_channelDescription);
  if (input != kLoaded) return input;
  if (!Create(kTemplateId, m_screen->ClientWindow())) return kLoadNoWindow;
  m_backgroundColor = m_screen->m_defaultInstrumentColor;
  if (m_color == m_backgroundColor) m_color = ContrastColor(m_backgroundColor);
  ApplyLook();
  LeaveMouseToControls();
  return kLoaded;
}

void CBargraphInstrument::LeaveMouseToControls() {
  LeaveMouseToInstrument(m_chart);
  LeaveMouseToInstrument(m_label);
}

bool CBargraphInstrument::ChooseInputs() {
  return DesignTimeInput::ChooseInto(*this, {m_channel, m_channelDescription, m_itemSelectable, m_algorithm, m_arrayItem,
                                             m_effectiveAlgorithm, m_itemsPerSample});
}

void CBargraphInstrument::OnSourceRenamed(int controlId, const CString& name) {
  if (!m_inhibit.byChannel && m_inhibit.id == controlId) m_inhibit.description = name;
}

void CBargraphInstrument::DeleteOwnRows(CADODatabase& screen) {
  DesignTimeInput::DeleteRowsOf(screen, m_controlId, {u"Bargraph", u"SignalAsThreshold"});
}

bool CBargraphInstrument::SaveToDatabase() {
  return DesignTimeSave::Rows(*this, [this] {
    DesignTimeSave::Row<CRecBargraph>(*this, [this](CRecBargraph& row) { WriteRow(row); });
    if (m_thresholdType != kSignal) return DesignTimeSave::DropRows(*this, u"SignalAsThreshold");
    DesignTimeSave::Row<CRecSignalAsThreshold>(*this, [this](CRecSignalAsThreshold& row) {
      row.ChannelNumber = static_cast<short>(m_thresholdChannel);
      row.AlgorithmID = static_cast<short>(m_thresholdAlgorithm);
      row.ChannelDescription = m_thresholdDescription;
    });
  });
}

bool CBargraphInstrument::EditDesignSettings() {
  InstrumentBusy busy(*this);
  SingleGraphValues values;
  TakeValues(values);
  ScreenSettingsCanvas canvas(*m_screen);
  CSingleGraphSettings dialog(GetDialogOwner(), values, &canvas);
  dialog.m_confirmColor = [this](COLORREF chosen) {
    return DesignTimeCommands::ConfirmColor(*this, m_backgroundColor, chosen);
  };
  dialog.m_connectedTo = DesignTimeInput::ConnectedToText(m_channel, m_channelDescription);
  dialog.m_applyingTemplate = m_screen->GetTemplateState() == kApplyingTemplateState;
  const bool thresholdBefore = m_thresholdOn;
  if (dialog.DoModal() != IDOK) return false;
  ApplyValues(values);
  // Sound that followed the threshold goes with it.
  if (thresholdBefore && !m_thresholdOn) ResetThresholdFeedback(m_controlId);
  ApplyLook();
  Invalidate();
  MarkModified();
  return true;
}

void CBargraphInstrument::TakeValues(SingleGraphValues& values) {
  values.ownerType = SingleGraphValues::kBargraph;
  TakeThresholdValues(*this, values);
  values.yMinimum = m_scaleMinimum;
  values.yMaximum = m_scaleMaximum;
  values.showName = m_showName;
  values.showScale = m_showScale;
  values.invert = m_invert;
  values.horizontal = m_horizontal;
  values.feedbackColor = m_colorAbove;
  values.outputAbove = m_outputMode != 0;
  values.colorChange = m_colorMode;
  values.referenceChannel = m_thresholdChannel;
  values.referenceAlgorithm = m_thresholdAlgorithm;
  values.referenceDescription = m_thresholdDescription;
}

void CBargraphInstrument::ApplyValues(const SingleGraphValues& values) {
  ApplyThresholdValues(*this, values);
  m_scaleMinimum = values.yMinimum;
  m_scaleMaximum = values.yMaximum;
  m_showName = values.showName;
  m_showScale = values.showScale;
  m_invert = values.invert;
  m_horizontal = values.horizontal;
  m_colorAbove = values.feedbackColor;
  m_outputMode = values.outputAbove ? 1 : 0;
  m_colorMode = values.colorChange;
  m_thresholdChannel = values.referenceChannel;
  m_thresholdAlgorithm = values.referenceAlgorithm;
  m_thresholdDescription = values.referenceDescription;
}

}  // namespace design
