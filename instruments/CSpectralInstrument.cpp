#include "instruments/CSpectralInstrument.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "datafiles/ChannelLabels.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "instruments/CScreen.h"
#include "instruments/InstrumentMenus.h"
#include "instruments/InstrumentNumbers.h"
#include "instruments/ReviewState.h"
#include "instruments/SpectrumMenu.h"

CSpectralInstrument::CSpectralInstrument(UINT templateId, int chartId, CScreen* host)
    : CChartInstrument(templateId, chartId, host, false) {}

double CSpectralInstrument::ScaleForPeak(double peak) {
  const double step = std::max(0.2 * peak, 0.1);
  return std::trunc((peak + step) * 100.0) / 100.0;
}

void CSpectralInstrument::ApplyValueRange() {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  for (charts::AxisId id : {charts::AxisId::Y, charts::AxisId::Y2}) {
    charts::ChartAxis& axis = chart->EditAxis(id);
    axis.minimum = m_yMin;
    axis.maximum = m_yMax;
  }
}

void CSpectralInstrument::ApplyChartColours() {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  chart->EditArea().plotBackground = m_backgroundColor;
  chart->SetBackground(m_backgroundColor);
  const COLORREF contrast = ContrastColor(m_backgroundColor);
  chart->EditAxis(charts::AxisId::X).lineColor = contrast;
  chart->EditAxis(charts::AxisId::Y).lineColor = contrast;
}

bool CSpectralInstrument::CheckChannels(int kind) {
  const int checked = m_twoChannels ? 2 : 1;
  for (int i = 0; i < checked; ++i)
    if (m_screen->CheckInstrumentChannel(m_channel[i], kind, m_description[i]) == CScreen::kChannelMissing)
      m_channel[i] = 0;
  return m_channel[0] != 0 || m_channel[1] != 0;
}

void CSpectralInstrument::RefreshFromSettings() {
  if (charts::Chart2D* chart = Chart()) {
    charts::ChartData& data = chart->Data(1);
    data.SetBatched(true);
    for (int series = 1; series <= data.SeriesCount(); ++series) {
      data.SetPoints(series, 1);
      data.SetY(series, 1, 0.0);
    }
    data.SetBatched(false);
  }
  m_rebuildX = m_rebuild[0] = m_rebuild[1] = true;
}

bool CSpectralInstrument::PassesTimeGate(const BlockHeader& header) {
  if (std::exchange(m_force, false)) return true;
  const ReviewState& state = TheReviewState();
  return !(state.reviewTime > header.time && state.reviewTime < header.time + state.timeWindow);
}

void CSpectralInstrument::ReviewScale(int input, double blockPeak) {
  m_runningPeak = input == 0 ? blockPeak : std::max(m_runningPeak, blockPeak);
  const bool reviews = input == (MirrorsSecond() ? 1 : 0);
  if (!reviews || !PeakLeavesScale(m_runningPeak, m_yMax)) return;
  m_yMax = ScaleForPeak(m_runningPeak);
  m_yMin = m_twoChannels ? -m_yMax : 0.0;
  ApplyValueRange();
  if (TheReviewState().currentInstrument == this) SyncScaleInfo();
}

void CSpectralInstrument::ToggleDisplayOption() { ToggleAutoScaling(m_autoScaling); }

ScaleInfo CSpectralInstrument::GetScaleInfo(ScaleInfo& info) {
  info.inputs = 1;
  info.minimum[0] = 0.0f;
  info.maximum[0] = static_cast<float>(m_yMax);
  info.minimumEditable[0] = false;
  info.instrumentWords[0] = 0;
  info.scaleLocked = m_autoScaling;
  return info;
}

bool CSpectralInstrument::SetScaleInfo(ScaleInfo info) {
  // The block holds single precision: the maximum it shows for this one is
  // the current one, not a new scale.
  if (info.maximum[0] == static_cast<float>(m_yMax)) return false;
  m_yMax = info.maximum[0];
  m_yMin = m_twoChannels ? -m_yMax : 0.0;
  ApplyValueRange();
  MarkModified();
  return true;
}

int CSpectralInstrument::GetChannelNumber() {
  if (m_twoChannels) return -1;
  if (m_channel[0] > 0) return m_channel[0];
  if (m_channel[1] > 0) return m_channel[1];
  return -1;
}

bool CSpectralInstrument::GetDataInput(int index, InputDescriptor& input) {
  if (index < 0 || index > 1) return false;
  if (m_channel[index] == 0) {
    m_callback[index] = nullptr;
    return index == 0;
  }
  m_callback[index] = CallbackFor(index);
  input.channel = m_channel[index];
  input.callback = m_callback[index];
  input.context = reinterpret_cast<intptr_t>(this);
  return true;
}

void CSpectralInstrument::OnFirstBlock(float* samples, ConsumerBlockInfo* info, int count, intptr_t context) {
  auto* self = reinterpret_cast<CSpectralInstrument*>(context);
  if (info && self->TakesBlocks()) self->ProcessFrameBlock(0, samples, count, *info);
}

void CSpectralInstrument::OnSecondBlock(float* samples, ConsumerBlockInfo* info, int count, intptr_t context) {
  auto* self = reinterpret_cast<CSpectralInstrument*>(context);
  if (info && self->TakesBlocks()) self->ProcessFrameBlock(1, samples, count, *info);
}

void CSpectralInstrument::RefreshValue() {
  double t = TheReviewState().reviewTime - 0.001;
  if (t == m_screen->m_reviewWindowStart) return;
  const double period = m_screen->GetSamplePeriod();
  if (period > 0.0) t = std::floor(t / period) * period;
  const int inputs = m_twoChannels ? 2 : 1;
  for (int input = 0; input < inputs; ++input) {
    if (m_channel[input] == 0 || !m_callback[input]) return;
    int count = 0;
    BlockHeader header;
    float before = 0.0f;
    const float* samples = m_screen->GetChannelBlock(m_channel[input], t, kReviewSpan, count, header, -1, before);
    // Without the first channel's spectrum there is nothing to show.
    if (!samples || count <= 0) return;
    m_force = true;
    m_callback[input](const_cast<float*>(samples), &header, count, reinterpret_cast<intptr_t>(this));
  }
}

bool CSpectralInstrument::MayEditSettings() {
  const ReviewState& state = TheReviewState();
  return state.sessionMode == kSessionReview || !state.running || (state.paused && !state.frozen);
}

bool CSpectralInstrument::TakeVirtualChannels(const VirtualChannelLookup& lookup) {
  if (!m_twoChannels) return false;
  for (int i = 0; i < 2; ++i) m_channelEditable[i] = m_screen->MayEditVirtualSignal(m_channel[i], lookup);
  m_editableVirtualChannel = m_channelEditable[0] || m_channelEditable[1];
  return true;
}

HMENU CSpectralInstrument::BuildContextMenu(CMenu& loaded) {
  if (!LoadSpectrumMenu(loaded)) return nullptr;
  CMenu& menu = *loaded.GetSubMenu(0);
  const bool editable = MayEditSettings();
  menu.DeleteMenu(0, MF_BYPOSITION);
  menu.DeleteMenu(0, MF_BYPOSITION);
  menu.ModifyMenu(0, MF_BYPOSITION | MF_STRING, kShowConnection, LoadLangString(1053));
  const bool greyWhole = !m_editableVirtualChannel || (LockGreysWholeEntry() && !editable);
  if (greyWhole) {
    menu.ModifyMenu(kEditVirtualSettings, MF_BYCOMMAND | MF_STRING | MF_GRAYED, kEditVirtualSettings,
                    LoadLangString(1054));
    menu.DeleteMenu(2, MF_BYPOSITION);
  } else if (m_twoChannels) {
    menu.DeleteMenu(kEditVirtualSettings, MF_BYCOMMAND);
    CMenu& entries = *menu.GetSubMenu(1);
    menu.ModifyMenu(1, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(entries.m_hMenu), LoadLangString(1054));
    while (entries.GetMenuItemCount() > 0) entries.DeleteMenu(0, MF_BYPOSITION);
    for (int i = 0; i < 2; ++i)
      entries.AppendMenu(MF_STRING | Enabled(m_channel[i] >= kFirstVirtualChannel && m_channelEditable[i] && editable),
                         kEditFirst + i, EntryCaption(i));
  } else {
    menu.ModifyMenu(kEditVirtualSettings, MF_BYCOMMAND | MF_STRING | Enabled(editable), kEditVirtualSettings,
                    LoadLangString(1054));
    menu.DeleteMenu(2, MF_BYPOSITION);
  }
  menu.ModifyMenu(2, MF_BYPOSITION | MF_STRING | Enabled(editable), kVisibleRange, LoadLangString(VisibleRangeText()));
  menu.ModifyMenu(4, MF_BYPOSITION | MF_STRING, kAutoScale, LoadLangString(1040));
  menu.CheckMenuItem(kAutoScale, MF_BYCOMMAND | (m_autoScaling ? MF_CHECKED : MF_UNCHECKED));
  menu.ModifyMenu(5, MF_BYPOSITION | MF_STRING, kHide, LoadLangString(2307));
  while (menu.GetMenuItemCount() > 6) menu.DeleteMenu(6, MF_BYPOSITION);
  AddOwnItem(menu);
  return menu.m_hMenu;
}

CString CSpectralInstrument::ConnectionText() const {
  if (!m_twoChannels || (m_channel[0] == 0 && m_channel[1] == 0))
    return ChannelConnectionText(m_channel[0], m_description[0], 0, -1);
  return LoadLangString(1055) + LoadLangString(1057) + FirstChannelSeparator() + FormatChannelLabel(m_channel[0]) +
         m_description[0] + u"\n" + LoadLangString(1058) + u":\t" + FormatChannelLabel(m_channel[1]) +
         m_description[1] + u"\n";
}

bool CSpectralInstrument::OnCommand(int command) {
  switch (command) {
    case kShowConnection:
    case kDesignShowConnection: ShowConnectedChannels(ConnectionText(), 0); return true;
    case kEditVirtualSettings: m_screen->EditVirtChannelSettings(-1); return true;
    case kEditFirst:
    case kEditSecond: m_screen->EditVirtChannelSettings(m_channel[command - kEditFirst]); return true;
    case kVisibleRange: EditVisibleRange(); return true;
    case kAutoScale: ToggleDisplayOption(); return true;
    case kHide: HideFromScreen(); return true;
    case kOwnOption: OnOwnOption(); return true;
    case 6000: case 6001: case 6002: case 6003: case 6007: case 6019: case 6020: case 8590: return true;
    default: return false;
  }
}
