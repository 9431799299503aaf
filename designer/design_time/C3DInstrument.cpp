#include "designer/design_time/C3DInstrument.h"

#include <algorithm>

#include "datafiles/DataFileCheck.h"
#include "datafiles/ProgramTexts.h"
#include "designer/PanelsmithTexts.h"
#include "db/ScreenRecords.h"
#include "designer/design_time/DesignTimeInput.h"
#include "designer/design_time/DesignTimeSave.h"
#include "designer/design_time/DesignTimeMenu.h"
#include "designer/design_time/InstrumentBusy.h"
#include "designer/design_time/SpectralInputs.h"
#include "designer/settings/CScaleSettings.h"
#include "instruments/CScreen.h"
#include "instruments/InputChannelChoice.h"

namespace design {

namespace {

constexpr int kSurfaceBecomingTemplate = 1;
constexpr int kSurfaceTemplateApplied = 2;

}  // namespace

LRESULT C3DInstrument::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && lParam == 0 && IsDesignMode()) {
    switch (LOWORD(wParam)) {
      case kDesignSettings: EditDesignSettings(); return 0;
      // The view's start, as the shared class restores it.
      case kDesignRestore: OnCommand(kRestoreView); return 0;
      default: break;
    }
  }
  if (DesignTimeCommands::Intercept(*this, Offer(), message, wParam, lParam)) return 0;
  return ::C3DInstrument::WindowProc(message, wParam, lParam);
}

DesignOffer C3DInstrument::Offer() {
  DesignOffer offer;
  offer.largeFont = &m_largeFont;
  offer.showFont = [this] { ApplyFontSize(); };
  offer.restores3D = true;
  offer.showColors = [this] { ApplyPanelColors(); };
  // The surface's colours are its palette's; it neither sounds nor scales
  // itself.
  offer.signalColorGreyed = true;
  offer.soundless = true;
  offer.withoutAutoScale = true;
  offer.computationKind = kSpectralKind;
  return offer;
}

void C3DInstrument::TakeGridFromInput() {
  m_maximumFrequency = FrequencyLimitFor(m_option, m_inputRate);
  m_binWidth = FrequencyStepFor(m_option);
}

int C3DInstrument::CheckChannelAtLoad() {
  m_resolvedAtLoad = false;
  if (const int checked = ::C3DInstrument::CheckChannelAtLoad(); checked != kLoaded) return checked;
  if (ConversionMode != 1) return kLoaded;
  const int state = m_screen->GetTemplateState();
  if (state == kSurfaceTemplateApplied) {
    m_resolvedAtLoad = m_screen->ResolveInputConnections(m_controlId, 1, m_channel, m_description);
    if (m_resolvedAtLoad) MarkModified();
  } else if (state == kSurfaceBecomingTemplate) {
    // A screen becoming a template keeps the surface whatever its channel:
    // the computation it shows, when the set knows it, is its connection.
    DesignTimeInput::ConvertComputationForTemplate(*this, m_channel, m_description);
  }
  return kLoaded;
}

void C3DInstrument::TakeGridAtLoad() {
  if (ConversionMode != 1) return ::C3DInstrument::TakeGridAtLoad();
  // The grid is the channel's a template was applied to, not the one the
  // template was drawn with; template work itself has no channel to tell
  // it and takes the widest.
  if (m_resolvedAtLoad) return TakeGridOf(m_channel);
  m_option = 0;
  m_inputRate = 0;
  m_binWidth = FrequencyStepFor(m_option);
  m_maximumFrequency = kWidestLimit;
}

void C3DInstrument::HoldFrequencyRanges() {
  // The row against itself: a visible range outside the stored one is the
  // screen's own fault, and the corrected row is worth saving.
  const double storedVisibleTop = m_yMaxVisible;
  if (m_yMaxVisible > m_yMax || m_yMaxVisible <= m_yMin) {
    m_yMaxVisible = m_yMax;
    MarkModified();
  }
  if (m_yMinVisible >= m_yMax || m_yMinVisible < m_yMin || m_yMinVisible >= storedVisibleTop) {
    m_yMinVisible = m_yMin;
    MarkModified();
  }
  // The row against the channel's grid, which the set may change: held
  // again at every load, so nothing to save.
  m_yMax = std::min(m_yMax, m_maximumFrequency);
  m_yMaxVisible = std::min(m_yMaxVisible, m_yMax);
  if (m_yMin < m_binWidth || m_yMin >= m_yMax) m_yMin = m_binWidth;
  // A visible top the raised bottom overtook would leave nothing to show.
  if (m_yMaxVisible <= m_yMin) m_yMaxVisible = m_yMax;
  if (m_yMinVisible < m_yMin || m_yMinVisible >= m_yMaxVisible) m_yMinVisible = m_yMin;
}

void C3DInstrument::TakeGridOf(int channel) {
  const SpectralInputs::ChannelGrid grid = SpectralInputs::GridOf(*m_screen, channel);
  m_option = grid.option;
  m_inputRate = grid.rate;
  m_binWidth = FrequencyStepFor(m_option);
  if (m_inputRate > 0) {
    m_maximumFrequency = FrequencyLimitFor(m_option, m_inputRate);
    return;
  }
  ReportOutdatedDataFile(m_screen->m_hWnd, m_screen->GetChannelSetName());
  m_maximumFrequency = m_option == 2 ? FrequencyLimitFor(m_option, 0) : kWidestLimit;
}

bool C3DInstrument::ChooseInputs() {
  InputChannelChoice choice = DesignTimeInput::PresetChoice(*this, m_channel, false, 0, -1);
  choice.kind = kSpectralKind;
  if (!m_screen->ChooseInputChannel(*this, choice)) return false;
  m_channel = choice.channel;
  m_description = choice.description;
  if (choice.option >= 0) m_option = std::clamp(choice.option, 0, 2);
  m_inputRate = choice.rate;
  if (ConversionMode == 1 && m_screen->GetTemplateState() == kSurfaceTemplateApplied) {
    TakeGridFromInput();
    Relayout();
  }
  return true;
}

int C3DInstrument::CreateAtDesignTime() {
  if (ConversionMode == 1) {
    m_channel = 0;
    m_description.Empty();
    if (!m_screen->ShowComputations(kSpectralKind, m_controlId, 1, false, true, false, -1)) return kCreateCancelled;
    m_option = 0;
    m_inputRate = kTemplateInputRate;
  } else {
    if (!ChooseInputs()) return kCreateCancelled;
    if (m_channel == 0) {
      m_screen->MessageBox(PanelsmithText(160), g_strAppTitle, MB_OK | MB_ICONWARNING);
      return kCreateCancelled;
    }
  }
  TakeGridFromInput();
  if (!Create(kTemplateId, m_screen->ClientWindow())) return kLoadNoWindow;
  m_yMax = m_yMaxVisible = m_maximumFrequency;
  m_yMin = m_yMinVisible = m_binWidth;
  m_zMax = kNewAmplitude;
  m_backgroundColor = m_screen->m_defaultInstrumentColor;
  Relayout();
  return kLoaded;
}

bool C3DInstrument::SaveToDatabase() {
  return DesignTimeSave::Rows(*this, [this] { DesignTimeSave::Row<CRec3DSpectrum>(*this, [this](CRec3DSpectrum& row) { WriteRow(row); }); });
}

void C3DInstrument::DeleteOwnRows(CADODatabase& screen) { DesignTimeInput::DeleteRowsOf(screen, m_controlId, {u"History"}); }

bool C3DInstrument::EditDesignSettings() {
  InstrumentBusy busy(*this);
  CScaleSettings dialog(GetDialogOwner());
  dialog.Mode = CScaleSettings::k3D;
  dialog.OwnerId = m_controlId;
  dialog.FirstValue = m_zMax;
  dialog.Minimum = std::max(m_yMin, m_binWidth);
  dialog.Maximum = m_yMax;
  dialog.SecondMinimum = std::max(m_yMinVisible, m_binWidth);
  dialog.SecondMaximum = m_yMaxVisible;
  dialog.TimeWindow = static_cast<uint8_t>(m_option);
  dialog.FrequencyLimit = m_maximumFrequency;
  dialog.Resolution = m_binWidth;
  dialog.TemplateApplied = m_screen->GetTemplateState() == kSurfaceTemplateApplied;
  if (dialog.DoModal() != IDOK) return false;
  // Template work changes the grid itself, so the surface is rebuilt even
  // when the typed ranges come back as they went in.
  const bool templateWork = ConversionMode == 1 && !dialog.TemplateApplied;
  const bool changed = templateWork || dialog.FirstValue != m_zMax || dialog.Minimum != m_yMin ||
                       dialog.Maximum != m_yMax || dialog.SecondMinimum != m_yMinVisible ||
                       dialog.SecondMaximum != m_yMaxVisible;
  m_zMax = dialog.FirstValue;
  m_yMin = dialog.Minimum;
  m_yMax = dialog.Maximum;
  m_yMinVisible = dialog.SecondMinimum;
  m_yMaxVisible = dialog.SecondMaximum;
  if (templateWork) {
    m_option = dialog.TimeWindow;
    m_maximumFrequency = dialog.FrequencyLimit;
    m_binWidth = dialog.Resolution;
  }
  if (changed) Relayout();
  else if (m_hWnd) RefreshFromSettings();
  MarkModified();
  return true;
}

void C3DInstrument::Relayout() {
  if (!m_hWnd) return;
  ComputeVisibleBins();
  RefreshFromSettings();
  OnTimeWindowChanged();
  ApplyView();
}

}  // namespace design
