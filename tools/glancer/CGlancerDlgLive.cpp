// The main dialog's live work: the timer that reads every channel's block
// and fills the table, the control's notifications, the unit selection and
// the channel commands.
#include <algorithm>
#include <cmath>

#include "CGlancerDlg.h"
#include "GlancerTables.h"
#include "LiveControl.h"

using glancer::Check;
using glancer::Get;
using glancer::Live;
using glancer::Put;

namespace {

enum Row { kState = 0, kUnitRow, kId, kRaw, kMean, kRms, kP2P, kRmsMax, kP2PMax };

bool IsSlot(WPARAM handle) { return handle < static_cast<WPARAM>(CGlancerDlg::kSlots); }

}  // namespace

void CGlancerDlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kLiveTimer) OnLiveTimer();
}

void CGlancerDlg::OnLiveTimer() {
  if (!connected_) return;
  try {
    ShowEncoderFields();
    for (int k = 0; k < channelCount_; ++k) ServeChannel(k);
  } catch (const _com_error& error) {
    ShowComError(glancer::ErrorText(error));
    Disconnect();
    return;
  }
  if (pendingReset_ && --pendingCountdown_ <= 0) {
    ResetStatistics();
    pendingReset_ = false;
  }
}

void CGlancerDlg::ShowEncoderFields() {
  ShowPlaybackPosition();
  CString text;
  SetDlgItemText(kEncoderState, glancer::EncoderStateText(Get(&IQZRLive::get_EncoderState, encoder_)));
  text.Format(u"%f", static_cast<double>(Get(&IQZRLive::get_BatteryLevelVolt, encoder_)));
  SetDlgItemText(kBatteryVolt, text);
  text.Format(u"%f", static_cast<double>(Get(&IQZRLive::get_BatteryLevelPct, encoder_)));
  SetDlgItemText(kBatteryPct, text);
  SetDlgItemText(kEncoderTime, glancer::EncoderTimeText(Get(&IQZRLive::get_EncoderTime, encoder_)));
}

void CGlancerDlg::ServeChannel(int k) {
  const size_t s = static_cast<size_t>(k);
  SetCell(kState, k, glancer::SensorStateText(Get(&IQZRLive::get_SensorState, k)));
  SetCell(kId, k, glancer::SensorTypeText(Get(&IQZRLive::get_SensorID, k)));
  const LONG unit = Get(&IQZRLive::get_UnitType, k);
  unitText_[s] = glancer::UnitName(unit);
  SetCell(kUnitRow, k, unitText_[s]);
  plots_[s].SetUnitText(unitText_[s]);
  const long count = ReadBlock(k);
  ShowBufferStatistics(k);
  ServeActivity(k, count);
  if (Get(&IQZRLive::get_SensorConnected, k) == 0 && !Checked(kForceChannels))
    for (int row = kRaw; row <= kP2PMax; ++row) SetCell(row, k, u"");
}

// One block of rate × refresh time samples (truncated), once at least
// rate × refresh time samples are waiting. A channel without a rate or a
// buffer reads nothing, and a block never passes the end of the analysis
// buffer or the read buffer.
long CGlancerDlg::ReadBlock(int k) {
  const size_t s = static_cast<size_t>(k);
  const int length = static_cast<int>(analysis_[s].size());
  long block = glancer::BlockSize(rate_[s], refresh_);
  if (block <= 0 || length <= 0) return 0;
  if (static_cast<float>(Get(&IQZRLive::get_SamplesAvailable, k)) < rate_[s] * refresh_) return 0;
  block = std::min<long>({block, length - writeIndex_[s], kReadBufferSize});
  LONG count = block, stoppedAtEvent = 0;
  Check(Live().ReadChannelData(k, readBuffer_.data(), &count, &stoppedAtEvent));
  count = std::clamp<LONG>(count, 0, block);
  // A read that returns nothing changes no row: the shared read buffer
  // still holds another channel's samples, which "Raw:" would show as this
  // channel's.
  if (count == 0) return 0;
  SetCell(kRaw, k, valueFormat_[s], readBuffer_[0]);
  double squares = 0.0;
  for (LONG i = 0; i < count; ++i) {
    analysis_[s][static_cast<size_t>(writeIndex_[s])] = readBuffer_[static_cast<size_t>(i)];
    if (++writeIndex_[s] >= length) writeIndex_[s] = 0;
    squares += static_cast<double>(readBuffer_[static_cast<size_t>(i)]) * readBuffer_[static_cast<size_t>(i)];
  }
  plots_[s].AddData(readBuffer_.data(), rate_[s], static_cast<int>(count));
  const float rms = static_cast<float>(std::sqrt(squares / count));
  SetCell(kRms, k, meanFormat_[s], rms);
  maxRms_[s] = std::max(maxRms_[s], rms);
  SetCell(kRmsMax, k, meanFormat_[s], maxRms_[s]);
  return count;
}

// Mean and P2P of the whole analysis buffer, once it has been filled (or
// before anything was written to it).
void CGlancerDlg::ShowBufferStatistics(int k) {
  const size_t s = static_cast<size_t>(k);
  const std::vector<double>& buffer = analysis_[s];
  if (writeIndex_[s] != 0 || buffer.empty()) return;
  const auto [low, high] = std::minmax_element(buffer.begin(), buffer.end());
  const float p2p = static_cast<float>(*high - *low);
  SetCell(kP2P, k, valueFormat_[s], p2p);
  maxP2P_[s] = std::max(maxP2P_[s], p2p);
  SetCell(kP2PMax, k, valueFormat_[s], maxP2P_[s]);
  double sum = 0.0;
  for (double v : buffer) sum += v;
  SetCell(kMean, k, meanFormat_[s], sum / static_cast<double>(buffer.size()));
}

// An active channel shows its impedance results and records the block it
// has just read (still in the read buffer); an inactive one is cleared.
void CGlancerDlg::ServeActivity(int k, long count) {
  const size_t s = static_cast<size_t>(k);
  const bool connected = Get(&IQZRLive::get_SensorConnected, k) != 0;
  const bool active = connected || Get(&IQZRLive::get_ForceSensor, k) != 0;
  if (active) {
    if (CImpChckDlg::visible) impedance_.ShowResults(k, k);
    if (recording_ && Checked(kRecord) && RecordButton(k)->GetCheck() == BST_CHECKED)
      RecordBlock(k, readBuffer_.data(), count);
    return;
  }
  if (CImpChckDlg::visible) impedance_.ClearRow(k, false);
  plots_[s].ResetPlotStatistics();
  maxRms_[s] = maxP2P_[s] = 0.0f;
  if (Get(&IQZRLive::get_SensorConnected, k) == 0 && RecordButton(k)->GetCheck() == BST_CHECKED)
    RecordButton(k)->SetCheck(BST_UNCHECKED);
}

// The unit the Units box asks for, and the formats of the unit the control
// then reports.
void CGlancerDlg::ApplyUnit(int k) {
  const size_t s = static_cast<size_t>(k);
  const int selection = Selection(kUnits);
  if (selection == 0) Put(&IQZRLive::put_UnitType, k, 9L);
  if (selection == 1) Put(&IQZRLive::put_UnitType, k, 10L);
  if (selection == 2) {
    const LONG sensor = Get(&IQZRLive::get_SensorID, k);
    if (sensor >= -1 && sensor <= 26 && glancer::DefaultSensorUnit(sensor) != 0)
      Put(&IQZRLive::put_UnitType, k, static_cast<LONG>(glancer::DefaultSensorUnit(sensor)));
    if (sensor == 128) Put(&IQZRLive::put_UnitType, k, 13L);
    if (sensor == 129) Put(&IQZRLive::put_UnitType, k, 15L);
  }
  const LONG unit = Get(&IQZRLive::get_UnitType, k);
  valueFormat_[s] = glancer::UnitValueFormat(unit);
  meanFormat_[s] = glancer::UnitMeanFormat(unit);
}

void CGlancerDlg::ApplyUnitSelection() {
  if (!connected_) return;
  try {
    for (int k = 0; k < channelCount_; ++k) ApplyUnit(k);
  } catch (const _com_error&) {
    // A unit the control refuses keeps the channel's former one.
  }
  ResetStatistics();
  pendingReset_ = true;
  pendingCountdown_ = buffering_ * 6;
}

void CGlancerDlg::OnUnitsChange() { ApplyUnitSelection(); }

void CGlancerDlg::ResetStatistics() {
  for (int row = 0; row < 9; ++row)
    for (int column = 1; column <= kSlots && column < columns_; ++column) table_.SetItemText(row, column, u"");
  for (CPlotChanDlg& plot : plots_)
    if (plot.m_hWnd) plot.ResetPlotStatistics();
  maxRms_.fill(0.0f);
  maxP2P_.fill(0.0f);
  errorCount_ = 0;
  SetDlgItemText(kErrorCount, u"0");
}

void CGlancerDlg::OnResetStatisticsButton() { ResetStatistics(); }

BOOL CGlancerDlg::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->hwnd == nullptr) {
    switch (pMsg->message) {
      case QZRAPI_WM_ON_SENSOR_STATE_CHANGE:
        if (IsSlot(pMsg->wParam)) OnSensorStateChange(static_cast<int>(pMsg->wParam));
        break;
      case 32873:
      case 32874:
      case 32875: OnDataProblem(pMsg->message, pMsg->wParam); break;
      default: break;
    }
  }
  return CDialog::PreTranslateMessage(pMsg);
}

void CGlancerDlg::OnSensorStateChange(int k) {
  try {
    const LONG state = Get(&IQZRLive::get_SensorState, k);
    SetCell(kState, k, glancer::SensorStateText(state));
    if (state != 0 && state != 1) return;
    // The sensor now on the input is the channel's type, whatever units
    // the box asks for.
    Put(&IQZRLive::put_SensorType, k, Get(&IQZRLive::get_SensorID, k));
    ApplyUnit(k);
  } catch (const _com_error&) {
    return;
  }
  ResetStatistics();
  pendingReset_ = true;
  pendingCountdown_ = buffering_ * 6;
  PlaySoundFile(xyloSound_, false);
}

void CGlancerDlg::OnDataProblem(UINT message, WPARAM wParam) {
  ++errorCount_;
  CString text;
  text.Format(u"%d", errorCount_);
  SetDlgItemText(kErrorCount, text);
  if (message == 32873) {
    if (IsSlot(wParam)) plots_[wParam].ShowLastError(message);
  } else {
    for (CPlotChanDlg& plot : plots_) plot.ShowLastError(message);
  }
  PlaySoundFile(errorSound_, true);
}

void CGlancerDlg::ApplyForceChannels() {
  if (!connected_) return;
  try {
    for (int k = 0; k < channelCount_; ++k) Put(&IQZRLive::put_ForceSensor, k, static_cast<LONG>(Checked(kForceChannels)));
  } catch (const _com_error&) {
  }
}

void CGlancerDlg::ApplyAutoZero() {
  if (!connected_) return;
  try {
    // The count is asked before each channel, so a control whose channels
    // change meanwhile is followed as it goes.
    const auto count = [] { return std::clamp<int>(Get(&IQZRLive::get_ChannelCount), 0, kSlots); };
    for (int k = 0; k < count(); ++k) Put(&IQZRLive::put_AutoZero, k, Checked(kAutoZero) ? 1.0f : 0.0f);
  } catch (const _com_error&) {
  }
}

void CGlancerDlg::OnForceChannels() { ApplyForceChannels(); }

void CGlancerDlg::OnAutoZero() { ApplyAutoZero(); }

void CGlancerDlg::OnResetOffsets() {
  if (!connected_) return;
  try {
    for (int k = 0; k < channelCount_; ++k) Put(&IQZRLive::put_ChannelOffset, k, 0.0f);
  } catch (const _com_error&) {
  }
}

void CGlancerDlg::OnRedrawTable() {
  if (connected_) SetColumnWidths();
}
