/*
 * Runs the connection to one encoder, from opening a transport and finding out which protocol it
 * speaks to reading, losing and regaining it. Open just prepares the transport; the work happens
 * in Process, which must be called again and again and does one step of a state machine per call.
 * Bytes read go to the protocol object, which reports back through the On... methods, and those
 * pass samples, gaps, events and sensor states to the channels. The channel table has 16 slots for
 * each physical input, so several channels can share one input. Tick counts and fill debts keep
 * the channels' time line in step when data is late or missing.
 */
#include "devices/live/CQZREncoder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <span>

#include "devices/live/CQZRAPI_Exception.h"
#include "devices/live/CQZRAurelonCorvixProtocolDevice.h"
#include "devices/live/CQZRBluetoothProtocolDevice.h"
#include "devices/live/CQZRLiveIntimate.h"
#include "devices/live/CQZRProtocol3AurelonFlex.h"
#include "devices/live/CQZRProtocol3AurelonPro.h"
#include "devices/live/CQZRProtocol3Brevant.h"
#include "devices/live/CQZRProtocol3Corvix3.h"
#include "devices/live/CQZRProtocol3OskrEEG.h"
#include "devices/live/CQZRProtocol3Somnexa.h"
#include "devices/live/CQZRProtocol3Voradori.h"
#include "devices/live/CQZRProtocol3Zentr.h"
#include "devices/live/CQZRProtocolSSFRecorded.h"
#include "devices/live/CQZRRecordedRawFile.h"
#include "devices/live/CQZRTCP.h"
#include "devices/live/CQZRUDP.h"
#include "devices/live/CQZRZerODPort.h"
#include "devices/live/CQZUSBPort.h"
#include "devices/live/CStatusByteHandler.h"
#include "devices/live/QZRApiTypes.h"
#include "io/D2xx.h"
#include "mfc/COleDateTime.h"
#include "win32/Time.h"
#include "win32/Utf.h"

namespace {

constexpr const TCHAR* kEncoderClass = u"CQZREncoder";
constexpr uint32_t kReceiveBufferSize = 0x8000;
constexpr int32_t kEndStep = 9999;

int32_t ConnectionTypeOfKind(int32_t kind) {
  switch (kind) {
    // A Bluetooth serial port is probed as a serial port: the Zentr and Oskr
    // EEG encoders are reached that way.
    case kKindSerialPort:
    case kKindBluetoothCom:
    case kKindCom: return QZRAPI_CT_COM;
    case kKindUdp: return QZRAPI_CT_UDP;
    case kKindFile:
    case kKindRaw: return QZRAPI_CT_FILE;
    case kKindSsf: return QZRAPI_CT_SSF;
    case kKindTcp: return QZRAPI_CT_TCP;
    case kKindUsb: return QZRAPI_CT_USB;
    case kKindHid: return QZRAPI_CT_HID;
    case kKindHciBt: return QZRAPI_CT_HCIBT;
    default: return QZRAPI_CT_UNKNOWN;
  }
}

// The nine protocols a network or file stream may speak, in probing order.
const std::vector<int32_t> kNetworkCandidates = {7, 6, 3, 4, 1, 2, 5, 10, 11};

// Detection takes even steps to set up a probe and odd ones to wait for it. The listed numbers are
// those reached behind the last probe of each transport: a serial port goes 100, 102, 104 and ends
// at 106.
bool IsEndStep(int32_t step) {
  return step == 106 || step == 210 || step == 302 || step == 402 || step == 702 || step >= kEndStep;
}

}  // namespace

CQZREncoder::CQZREncoder() : m_pbyReceiveBuffer(kReceiveBufferSize, 0) { SetClassName(kEncoderClass); }

CQZREncoder::~CQZREncoder() { Close(); }

// Clients see three states. Lost, resuming, closed and failed all read as offline, so a change
// between those raises no state callback.
int32_t CQZREncoder::PublicState(int32_t state) {
  switch (state) {
    case kDetecting:
    case kSettingUp: return QZRAPI_ES_DETECTING;
    case kOnline: return QZRAPI_ES_ONLINE;
    default: return QZRAPI_ES_OFFLINE;
  }
}

void CQZREncoder::SetDetectSettings(const QZRDetectSettings& settings) {
  m_Settings = settings;
  m_liTimeoutPeriod = settings.defaultEncoderTimeoutPeriod;
}

// Takes effect at once by restarting the timer, while SetDetectSettings just stores a period for
// later.
void CQZREncoder::SetTimeoutPeriod(int32_t milliseconds) {
  m_liTimeoutPeriod = milliseconds;
  m_TimeoutTimer.Start(milliseconds);
}

bool CQZREncoder::SetLatencyTimer(int32_t milliseconds) {
  auto* usb = dynamic_cast<CQZUSBPort*>(m_pDev.get());
  return usb && usb->SetLatencyTimer(milliseconds);
}

void CQZREncoder::AttachTransport(std::unique_ptr<CCommDev> transport) { m_pDev = std::move(transport); }

// Returns once the transport is open, before the protocol is known. Process goes on from here and
// sets m_OpenEvent when setup is complete or detection has failed.
bool CQZREncoder::Open(const TCHAR* connectionName) {
  if (!m_OpenEvent.Create(true, false)) return false;
  m_OpenEvent.Reset();
  m_pszConnectionName = connectionName ? connectionName : u"";
  const int32_t kind = GetConnectionKind(connectionName);
  SetState(kDetecting);
  switch (kind) {
    // This kind gets no device here, so AttachTransport must have supplied one before; without it
    // the null check below throws.
    case kKindFtdi: break;
    case kKindSerialPort:
    case kKindBluetoothCom: m_pDev = std::make_unique<CSerialPort>(); break;
    case kKindUdp: m_pDev = std::make_unique<CQZRUDP>(); break;
    case kKindTcp: m_pDev = std::make_unique<CQZRTCP>(); break;
    case kKindUsb: m_pDev = std::make_unique<CQZUSBPort>(); break;
    case kKindCom: m_pDev = std::make_unique<CQZRZerODPort>(); break;
    case kKindHid: CreateProtocolDevice<CQZRAurelonCorvixProtocolDevice>(); break;
    case kKindHciBt: CreateProtocolDevice<CQZRBluetoothProtocolDevice>(); break;
    case kKindSsf: CreateProtocolDevice<CQZRProtocolSSFRecorded>(); break;
    default: m_pDev = std::make_unique<CQZRRecordedRawFile>(); break;
  }
  if (!m_pDev) throw CQZRAPI_Exception(kEncoderClass, u"Open(TCHAR*)", QZRAPI_E_ALLOC_DEVICE, 0);
  // Checked before the device is opened, so that a missing driver library gets its own error code.
  if ((kind == kKindFtdi || kind == kKindUsb) && !io::IsFtdiLibraryAvailable())
    throw CQZRAPI_Exception(kEncoderClass, u"Open(TCHAR*)", QZRAPI_E_FTD2XX, 0);
  if (!m_pDev->Open(connectionName))
    throw CQZRAPI_Exception(kEncoderClass, u"Open(TCHAR*)", QZRAPI_E_OPEN_CONNECTION, 0);
  if (CStatusByteHandler* handler = m_pDev->GetStatusByteHandler()) handler->SetOutput(*m_pDev, false);
  return true;
}

template <class Device>
void CQZREncoder::CreateProtocolDevice() {
  auto device = std::make_unique<Device>();
  const int result = device->InitializeDriver();
  if (result < 0) throw CQZRAPI_Exception(kEncoderClass, u"Open(TCHAR*)", static_cast<uint32_t>(result), 0);
  // The device is transport and protocol in one. m_pDev owns it, and m_pProtocol points to the
  // same object with a deleter told not to free it.
  m_pProtocol = std::unique_ptr<CQZRProtocol3, QZRProtocolRelease>(device.get(), QZRProtocolRelease(false));
  m_pDev = std::move(device);
}

void CQZREncoder::SetState(int32_t state) {
  // Taken before the assignment, so that the client hears only of changes it can see.
  const int32_t before = PublicState(m_liState);
  m_liState = state;
  switch (state) {
    case kOnline:
      m_TimeoutTimer.Restart();
      // A recording tells its sensors from its own flags: they are as
      // recorded again whenever the playback is back online.
      if (SessionPlayback()) {
        m_Info.SetBatteryLevel(static_cast<int32_t>(m_pProtocol->GetStatusWord()));
        m_Info.SetSensorStatus(m_pProtocol->GetSensorStatus());
        ForEachChannel([&](CQZRChannel& channel, int32_t input) {
          channel.ReportSensor(m_pProtocol->GetSensorState(input), m_pProtocol->GetSensorType(input));
        });
      }
      break;
    case kDetectFailed:
      // Wakes a caller waiting for the open to finish; it learns of the failure from the state.
      m_OpenEvent.Set();
      m_pProtocol.reset();
      m_iDetectStep = 0;
      break;
    case kConnectionLost:
      // The client is told of the time-out first; then the sensors are taken offline just as when
      // closing.
      if (m_lpQZRLiveIntimate) m_lpQZRLiveIntimate->DataTimeOut(m_liHND, 0);
      [[fallthrough]];
    case kClosed:
      m_Info.SetBatteryLevel(0);
      m_Info.SetSensorStatus(0);
      // A state of -1 lies outside the connected range, so each channel marks its sensor as gone.
      ForEachChannel([](CQZRChannel& channel, int32_t) { channel.ReportSensor(-1, -1); });
      break;
    // Process compares later counts with this one and goes online when another status block has
    // come in.
    case kResuming: m_dwResumeCount = GetStatusBlockCount(); break;
    default: break;
  }
  const int32_t after = PublicState(state);
  if (after != before && m_lpQZRLiveIntimate) m_lpQZRLiveIntimate->EncoderStateChange(m_liHND, after);
}

void CQZREncoder::Process() {
  // Allows one switch command per pass. SyncSwitchOutput clears the flag after a successful write,
  // and SetSwitchState then leaves further changes to the next pass.
  m_bUserSwitchOutputReady = true;
  SyncSwitchOutput();
  switch (m_liState) {
    case kDetecting:
      KeepAliveStep();
      ProbeStep();
      if (!IsEndStep(m_iDetectStep)) return;
      // Being at an end step does not tell success from failure; a protocol that has recognised
      // its stream does.
      if (m_pProtocol && m_pProtocol->IsDetected()) {
        SetState(kSettingUp);
        m_KeepAliveTimer.Start(500);
        // Setup has 1500 ms to receive its first status block, after which detection counts as
        // failed.
        m_TimeoutTimer.Start(1500);
      } else {
        SetState(kDetectFailed);
      }
      return;
    case kSettingUp:
      KeepAliveStep();
      ReadStep();
      // Set by Setup, which the first status update from the protocol triggers during ReadStep.
      if (m_bSetupCompleted) {
        FinishSetup();
      } else if (m_TimeoutTimer.Expired()) {
        m_TimeoutTimer.Restart();
        SetState(kDetectFailed);
      }
      return;
    case kOnline:
      KeepAliveStep();
      ReadStep();
      // Parsing runs callbacks that can change the state, so it is checked again before the online
      // work goes on.
      if (m_liState != kOnline) return;
      if (CStatusByteHandler* handler = m_pDev->GetStatusByteHandler()) handler->Poll(*m_pDev);
      // A recording has no time-out: it goes offline only at the end of a
      // session played once, and a stopped one waits as long as it likes.
      if (SessionPlayback()) {
        if (!PlaybackAtEnd()) return;
        m_dwLastCompleteCount = GetStatusBlockCount();
        SetState(kConnectionLost);
        return;
      }
      LateFill();
      if (IsBluetoothLink()) {
        if (!m_pDev->QueryReady()) {
          SetState(kClosed);
          return;
        }
        // A link that is up but not streaming yet is not a lost connection.
        if (!m_bStarted) m_TimeoutTimer.Restart();
      }
      if (!m_TimeoutTimer.Expired()) return;
      // The timer alone does not decide: the connection is lost when a whole period brought no new
      // status block. If the count was 40 at the last expiry and is 55 now, the timer restarts; if
      // it is still 55 next time, the link is lost.
      if (GetStatusBlockCount() == m_dwLastCompleteCount) {
        SetState(kConnectionLost);
        return;
      }
      m_dwLastCompleteCount = GetStatusBlockCount();
      m_TimeoutTimer.Restart();
      return;
    case kConnectionLost:
      KeepAliveStep();
      ReadStep();
      if (SessionPlayback()) {
        if (!PlaybackAtEnd()) SetState(kOnline);
        return;
      }
      // Coming back takes two steps: one new block leads to resuming, and a further one to online.
      if (GetStatusBlockCount() != m_dwLastCompleteCount) {
        m_dwLastCompleteCount = GetStatusBlockCount();
        SetState(kResuming);
        m_TimeoutTimer.Restart();
      }
      return;
    case kResuming:
      KeepAliveStep();
      ReadStep();
      if (SessionPlayback()) {
        if (!PlaybackAtEnd()) SetState(kOnline);
        return;
      }
      if (GetStatusBlockCount() != m_dwResumeCount) {
        SetState(kOnline);
        m_TimeoutTimer.Restart();
      }
      return;
    default:
      // Drops whatever was collected, so that the buffer starts empty if bytes are gathered again.
      m_liReceiveBufferIndex = 0;
      // A Bluetooth link that went down comes back by itself.
      if (!IsBluetoothLink() || (m_liState != kClosed && m_liState != kDetectFailed) || !m_pProtocol) return;
      ReadStep();
      if (m_pDev->QueryReady()) SetState(kResuming);
      return;
  }
}

// Null for other transports, which makes it double as the test for a recorded session.
CQZRProtocolSSFRecorded* CQZREncoder::SessionPlayback() const {
  if (!m_pDev || m_pDev->GetClassType() != kKindSsf) return nullptr;
  return dynamic_cast<CQZRProtocolSSFRecorded*>(m_pDev.get());
}

// Just a session played once can be at its end; in other modes reaching the end position does not
// count.
bool CQZREncoder::PlaybackAtEnd() const {
  const CQZRProtocolSSFRecorded* played = SessionPlayback();
  return played && played->GetPlaybackMode() == QZRAPI_PBM_ONCE &&
         played->GetPlaybackPosition() == played->GetPlaybackEndPosition();
}

void CQZREncoder::FinishSetup() {
  if (IsRawFile()) m_pDev->SetDataRate(m_pProtocol->GetByteRate());
  // The buffer must hold what arrives in one polling interval. At 64000 bytes per second and 1000
  // ms, 64000 bytes exceed the initial 32768; the largest power of two not above them is 32768,
  // and twice that gives 65536. The 64-bit product avoids an overflow.
  const auto needed = static_cast<uint64_t>(m_pProtocol->GetByteRate()) * m_liPollingInterval / 1000;
  if (needed > m_pbyReceiveBuffer.size()) {
    uint64_t power = 1;
    while (power * 2 <= needed) power *= 2;
    try {
      m_pbyReceiveBuffer.assign(static_cast<size_t>(2 * power), 0);
    } catch (const std::bad_alloc&) {
      throw CQZRAPI_Exception(kEncoderClass, u"Process()", QZRAPI_E_ALLOC_MEMORY, 0);
    }
  }
  m_OpenEvent.Set();
  SetState(kOnline);
  // Replaces the short setup limit with the period set for normal running.
  m_TimeoutTimer.Start(m_liTimeoutPeriod);
}

// Runs just for the transports that FirstProbeStep marked for it. A lost connection is opened
// again at each interval; otherwise the device is merely kept awake.
void CQZREncoder::KeepAliveStep() {
  if (!m_bKeepAliveRequired || !m_KeepAliveTimer.Expired()) return;
  m_KeepAliveTimer.Restart();
  if (m_liState == kConnectionLost)
    m_pDev->Reopen();
  else
    m_pDev->Wake();
}

void CQZREncoder::SyncSwitchOutput() {
  // Writes nothing while the hardware already has the wanted state.
  if (!m_pDev || m_bUserSwitchOutputState == m_bUserSwitchOutputHardwareState) return;
  const int32_t kind = m_pDev->GetClassType();
  if (kind != kKindTcp && kind != kKindUsb) return;
  const uint8_t command[3] = {static_cast<uint8_t>(m_bUserSwitchOutputState ? 0x09 : 0x0A), 0x12, 0x13};
  // After a failed write both flags still differ, so the next Process pass tries again.
  if (!m_pDev->Write(command, 3)) return;
  m_bUserSwitchOutputHardwareState = m_bUserSwitchOutputState;
  m_bUserSwitchOutputReady = false;
}

void CQZREncoder::SetSwitchState(bool on) {
  m_bUserSwitchOutputState = on;
  if (m_bUserSwitchOutputReady) SyncSwitchOutput();
}

void CQZREncoder::ReadStep() {
  DWORD available = 0;
  if (!m_pDev->BytesAvailable(available)) {
    available = 0;
    if (m_pDev->GetLastError() == 995) {
      // The name is copied before Close, so that reopening does not depend on what the closed
      // device still holds.
      const std::u16string name = m_pDev->GetDeviceName() ? m_pDev->GetDeviceName() : u"";
      m_pDev->Close();
      m_pDev->Open(name.c_str());
    }
  }
  size_t wanted = available;
  // A raw file has no clock of its own, so it is read at the rate the encoder would send: at 2000
  // bytes per second, 50 ms after the last read, 100 bytes are taken. The first pass just starts
  // the clock and reads nothing.
  if (IsRawFile() && m_pProtocol) {
    const DWORD now = ::GetTickCount();
    if (!m_bReadTickStarted) {
      m_bReadTickStarted = true;
      m_dwLastReadTick = now;
    }
    // Both ticks are unsigned, so the difference stays right when the tick count wraps around.
    const double seconds = (now - m_dwLastReadTick) / 1000.0;
    m_dwLastReadTick = now;
    wanted = std::min(wanted, static_cast<size_t>(m_pProtocol->GetByteRate() * seconds));
  }
  // An unpaced session playback hands out its whole file: read only what
  // the channel queues can still take, so no sample is dropped.
  if (const auto* played = dynamic_cast<const CQZRProtocolSSFRecorded*>(m_pDev.get());
      played && played->GetPlaybackSpeed() < 0.0f)
    wanted = static_cast<size_t>(std::min<uint64_t>(wanted, played->GetBytesForTicks(static_cast<uint32_t>(GetRoomTicks()))));
  // What does not fit stays with the transport for the next pass.
  wanted = std::min(wanted, m_pbyReceiveBuffer.size());
  if (wanted == 0) return;
  DWORD count = static_cast<DWORD>(wanted);
  m_pDev->Read(m_pbyReceiveBuffer.data(), count);
  // Read changes count to the bytes it delivered, and just those are parsed.
  if (count > 0 && m_pProtocol) m_pProtocol->Parse(m_pbyReceiveBuffer.data(), static_cast<int>(count));
  // The EMG trainer streams only once its channels start: silence before
  // that is no lost connection.
  if (count == 0 && m_pDev->GetClassType() == kKindHid && !(m_lpQZRLiveIntimate && m_bStarted))
    m_TimeoutTimer.Restart();
}

// ---- Detection steps -------------------------------------------------------

std::unique_ptr<CQZRProtocol3> CQZREncoder::CreateProtocol(int32_t type) {
  switch (type) {
    case QZRAPI_PROT_AURELON_FLEX: return std::make_unique<CQZRProtocol3AurelonFlex>();
    case QZRAPI_PROT_AURELON_PRO: return std::make_unique<CQZRProtocol3AurelonPro>();
    case QZRAPI_PROT_ZENTR: return std::make_unique<CQZRProtocol3Zentr>();
    case QZRAPI_PROT_OSKREEG: return std::make_unique<CQZRProtocol3OskrEEG>();
    case QZRAPI_PROT_VORADORI: return std::make_unique<CQZRProtocol3Voradori>();
    case QZRAPI_PROT_SOMNEXA: return std::make_unique<CQZRProtocol3Somnexa>();
    case QZRAPI_PROT_BREVANT: return std::make_unique<CQZRProtocol3Brevant>();
    case QZRAPI_PROT_LUMERIC: return std::make_unique<CQZRProtocol3Lumeric>();
    case QZRAPI_PROT_CORVIX3: return std::make_unique<CQZRProtocol3Corvix3>();
    default: return nullptr;
  }
}

// Protocols that share a line rate listen together in one step, which saves a separate wait for
// each of them.
std::vector<int32_t> CQZREncoder::CandidateTypesOfStep(int32_t step) const {
  switch (step) {
    case 100:
    case 204: return {1, 2, 10, 11};
    case 102:
    case 206: return {3, 4};
    case 104:
    case 208: return {5};
    case 200: return {7};
    case 202: return {6};
    case 300: return kNetworkCandidates;
    case 400:
    case 700:
      // A forced protocol of no stream kind (the recorded-card type, say)
      // would leave nothing listening: all of them listen instead.
      if (std::ranges::find(kNetworkCandidates, m_liForcedProtocol) != kNetworkCandidates.end())
        return {m_liForcedProtocol};
      return kNetworkCandidates;
    default: return {};
  }
}

// Step 0 picks the first step for the transport. After that, even steps set up a probe and odd
// ones wait, while 500, 600 and 800 adopt a device that brings its own protocol.
void CQZREncoder::ProbeStep() {
  if (m_iDetectStep == 0) {
    FirstProbeStep();
    return;
  }
  if (IsEndStep(m_iDetectStep)) return;
  if (m_iDetectStep == 500)
    AdoptSessionPlayback();
  else if (m_iDetectStep == 600 || m_iDetectStep == 800)
    AdoptProtocolDevice();
  else if (m_iDetectStep % 2 == 0)
    SetUpProbe();
  else
    WaitProbe();
}

void CQZREncoder::FirstProbeStep() {
  const int32_t type = ConnectionTypeOfKind(m_pDev->GetClassType());
  m_Info.SetConnectionType(type);
  if (CStatusByteHandler* handler = m_pDev->GetStatusByteHandler()) handler->SetListener(this);
  // A forced protocol goes straight to the step whose line rate it needs: protocol 5 on a serial
  // port starts at 104, the 9600 baud step, and skips 100 and 102.
  const int32_t forced = m_liForcedProtocol;
  switch (type) {
    case QZRAPI_CT_COM: m_iDetectStep = forced == 5 ? 104 : (forced == 3 || forced == 4) ? 102 : 100; break;
    case QZRAPI_CT_USB:
      // The version word goes into a failed-detection dump: read it afresh
      // from the unit that is about to be probed.
      if (auto* usb = dynamic_cast<CQZUSBPort*>(m_pDev.get())) usb->GetFirmwareVersion(false);
      m_iDetectStep = forced == 5 ? 208 : (forced == 3 || forced == 4) ? 206 : (forced == 1 || forced == 2) ? 204
                      : forced == 6 ? 202 : 200;
      m_bKeepAliveRequired = true;
      m_KeepAliveTimer.Start(500);
      break;
    case QZRAPI_CT_UDP: m_iDetectStep = 300; break;
    case QZRAPI_CT_TCP: m_iDetectStep = 700; break;
    case QZRAPI_CT_FILE: m_iDetectStep = 400; break;
    // Devices that are their own protocol are adopted, not probed.
    case QZRAPI_CT_SSF: m_iDetectStep = 500; break;
    case QZRAPI_CT_HID: m_iDetectStep = 600; break;
    case QZRAPI_CT_HCIBT:
      m_iDetectStep = 800;
      m_bKeepAliveRequired = true;
      break;
    default: m_iDetectStep = kEndStep; break;
  }
}

void CQZREncoder::AdoptProtocolDevice() {
  m_liReceiveBufferIndex = 0;
  m_DetectWatch.Start();
  // The protocol object exists since Open, so there is nothing to recognise: it is initialised,
  // set up and finished in this one step.
  m_pProtocol->Initialize();
  m_DetectWatch.Stop();
  m_pProtocol->SetConsumer(this);
  Setup();
  // Setup is complete by now, so this takes the ordinary status path. For a Bluetooth device that
  // brings in its reported time-out period, which FinishSetup then uses.
  OnStatusUpdate();
  m_iDetectStep = kEndStep;
}

// A recording is set up while it plays, then waits at its first tick,
// stopped, until the client starts the channels.
void CQZREncoder::AdoptSessionPlayback() {
  // Step 500 is chosen for session files alone, so the pointer is not null here.
  CQZRProtocolSSFRecorded& playback = *SessionPlayback();
  m_liReceiveBufferIndex = 0;
  m_DetectWatch.Start();
  playback.Start();
  m_DetectWatch.Stop();
  m_pProtocol->SetConsumer(this);
  Setup();
  // Rewinding undoes what was played during setup; otherwise the client would miss the beginning.
  playback.SetPlaybackPosition(0);
  playback.Stop();
  m_iDetectStep = kEndStep;
}

void CQZREncoder::SetUpProbe() {
  const int32_t step = m_iDetectStep;
  // The line rate or stream must be right before the candidates start listening.
  SetUpLine(step);
  for (int32_t type : CandidateTypesOfStep(step))
    if (auto candidate = CreateProtocol(type)) m_pCandidates.push_back(std::move(candidate));
  if (m_pCandidates.empty()) {
    // Nothing to listen with on this step: move on as if it had timed out.
    m_iDetectStep = m_liForcedProtocol ? kEndStep : step + 2;
    return;
  }
  for (auto& candidate : m_pCandidates) {
    // Settings go in before Initialize, and the statistics start at zero so that they cover this
    // probe alone.
    candidate->ApplySettings(m_Settings);
    candidate->Initialize();
    candidate->ResetStatistics();
  }
  m_pDev->Statistics().Reset();
  // Network and file probes start with an empty buffer. Serial and USB probes append instead, so
  // the bytes of earlier attempts are still there for the dump.
  if (step == 300 || step == 400 || step == 700) {
    m_liReceiveBufferIndex = 0;
    m_pDev->Purge();
    m_pDev->Start();
  }
  QZRDetectAttempt attempt;
  // Marks where this attempt's bytes begin in the shared receive buffer; WriteDetectDump prints
  // from there.
  attempt.dataOffset = m_liReceiveBufferIndex;
  attempt.name = m_pDev->GetDeviceName() ? std::u16string(m_pDev->GetDeviceName()).substr(0, 63) : u"";
  int32_t time = 0;
  switch (step) {
    case 100:
    case 204: attempt.probeCode = 2; time = 16 * m_Settings.detectTime19200; break;
    case 102:
    case 206: attempt.probeCode = 4; time = m_Settings.detectTime38400; break;
    case 104:
    case 208: attempt.probeCode = 5; time = m_Settings.detectTime9600; break;
    case 200: attempt.probeCode = 7; time = m_Settings.detectTimeAurelonFlex; break;
    case 202: attempt.probeCode = 6; time = m_Settings.detectTimeAurelonPro; break;
    case 300: attempt.probeCode = 7; time = m_Settings.detectTimeUDP; break;
    default: attempt.probeCode = m_pCandidates.front()->GetProtocolType(); time = m_Settings.detectTimeTCP; break;
  }
  // The log of attempts is limited to 16 entries.
  if (m_Attempts.size() < 16) m_Attempts.push_back(attempt);
  m_TimeoutTimer.Start(time);
  m_DetectWatch.Start();
  m_iDetectStep = step + 1;
}

void CQZREncoder::SetUpLine(int32_t step) {
  auto* usb = dynamic_cast<CQZUSBPort*>(m_pDev.get());
  auto* serial = dynamic_cast<CSerialPort*>(m_pDev.get());
  // 0 stands for steps without a line rate, which leave the line as it is.
  const DWORD baud = (step == 100 || step == 204) ? 19200 : (step == 102 || step == 206) ? 38400
                     : (step == 104 || step == 208) ? 9600 : 0;
  if (baud && usb) usb->SetLinkRate(baud);
  if (baud && serial) serial->SetBaudRate(baud);
  if (step == 200 && usb) usb->SelectFlexStream();
  if (step == 202 && usb) usb->SelectProStream();
}

void CQZREncoder::WaitProbe() {
  FeedCandidates();
  // Stays on this odd step while time remains. A recognised protocol also returns here, as
  // AdoptCandidate has already set the end step.
  if (m_pProtocol || !m_TimeoutTimer.Expired()) return;
  // A network peer's bytes may arrive while the pass runs: they get one
  // more look before the probe gives up.
  if (m_iDetectStep == 701) FeedCandidates();
  DeleteCandidates();
  if (!m_Attempts.empty()) {
    m_Attempts.back().elapsed = m_DetectWatch.GetElapsed();
    // Counts finished attempts, so the dump covers probes that ran out of time.
    m_liDetectAttemptCount = static_cast<int32_t>(m_Attempts.size());
  }
  // Goes on to the next even step, from 101 to 102 for instance; a forced protocol gets a single
  // try.
  m_iDetectStep = m_liForcedProtocol ? kEndStep : m_iDetectStep + 1;
}

void CQZREncoder::FeedCandidates() {
  DWORD available = 0;
  if (!m_pDev->BytesAvailable(available)) available = 0;
  // New bytes go behind those already collected, so only the rest of the buffer is available. Once
  // it is full, the probe simply waits for its time to run out.
  size_t n = std::min<size_t>(available, m_pbyReceiveBuffer.size() - m_liReceiveBufferIndex);
  if (n == 0) return;
  QZRDetectAttempt* attempt = m_Attempts.empty() ? nullptr : &m_Attempts.back();
  if (attempt && attempt->count == 0) m_TimeoutTimer.Restart();  // the probe time runs from the first byte
  DWORD count = static_cast<DWORD>(n);
  m_pDev->Read(m_pbyReceiveBuffer.data() + m_liReceiveBufferIndex, count);
  n = count;
  if (attempt) attempt->count += static_cast<int32_t>(n);
  // The candidates get the same bytes in turn until one recognises its stream. Adopting it empties
  // the list, so the loop has to stop at once.
  for (size_t i = 0; i < m_pCandidates.size() && n > 0; ++i) {
    m_pCandidates[i]->Parse(m_pbyReceiveBuffer.data() + m_liReceiveBufferIndex, static_cast<int>(n));
    if (m_pCandidates[i]->IsDetected()) {
      AdoptCandidate(i);
      break;
    }
  }
  m_liReceiveBufferIndex += n;
}

void CQZREncoder::AdoptCandidate(size_t index) {
  m_DetectWatch.Stop();
  m_iDetectStep = kEndStep;
  // Moved out first, since clearing the list destroys what is still in it.
  m_pProtocol = std::move(m_pCandidates[index]);
  // The winner gets its consumer now. Status blocks it parses from here on call OnStatusUpdate,
  // and the first of them performs the setup.
  m_pProtocol->SetConsumer(this);
  DeleteCandidates();
}

void CQZREncoder::DeleteCandidates() { m_pCandidates.clear(); }

// ---- Status and setup ------------------------------------------------------

void CQZREncoder::Setup() {
  // Copies what the protocol has learned about the device into this object and m_Info. The
  // protocol must have seen enough of the stream by then, since channel count, gains and model are
  // taken as they stand.
  m_liProtocolType = m_pProtocol->GetProtocolType();
  m_Info.SetProtocolType(m_liProtocolType);
  SetModelType(m_pProtocol->GetEncoderModelType());
  m_liPhysicalChannelCount = m_pProtocol->GetChannelCount();
  m_Info.SetBatteryLevel(static_cast<int32_t>(m_pProtocol->GetStatusWord()));
  m_Info.SetSensorStatus(m_pProtocol->GetSensorStatus());
  m_Info.SetSensorEvent(m_pProtocol->GetReservedStatus());
  m_Info.SetFirmwareRevision(m_pProtocol->GetFirmwareVersion());
  m_Info.SetHardwareRevision(m_pProtocol->GetHardwareVersion());
  m_Info.SetPhysicalChannelCount(m_liPhysicalChannelCount);
  m_Info.SetRTCDateTime(m_pProtocol->GetDeviceClock());
  // Gains and offsets are kept for the first 16 inputs at most.
  for (int32_t i = 0; i < m_liPhysicalChannelCount && i < 16; ++i) {
    m_f64ChannelGain[i] = m_pProtocol->GetChannelGain(i);
    m_f64ChannelOffset[i] = m_pProtocol->GetChannelOffset(i);
  }
  // A slot's place is input times 16 plus its number: slot 2 of input 3 is entry 50. The table is
  // made new, so channels must be added after setup.
  m_pChannels.assign(static_cast<size_t>(m_liPhysicalChannelCount) * 16, nullptr);
  m_bSetupCompleted = true;
}

void CQZREncoder::OnStatusUpdate() {
  // The first status block completes the setup and does nothing else.
  if (!m_bSetupCompleted) {
    Setup();
    return;
  }
  const uint32_t status = m_pProtocol->GetSensorStatus();
  m_Info.SetBatteryLevel(static_cast<int32_t>(m_pProtocol->GetStatusWord()));
  m_Info.SetSensorStatus(status);
  if (const auto* link = dynamic_cast<const CQZRBluetoothProtocolDevice*>(m_pDev.get())) {
    const int32_t period = link->GetReportedTimeoutPeriod();
    // -1 means that the device has reported no period.
    if (period != -1) SetTimeoutPeriod(period);
  }
  // Sensor reports would undo the offline marks that SetState gave the channels, so they wait
  // until the encoder is online.
  if (PublicState(m_liState) != QZRAPI_ES_ONLINE) return;
  // Some protocols send one connected bit per input, others a state and type for each; the two
  // kinds are handled apart below.
  const bool bySensorBits = (m_liProtocolType >= 1 && m_liProtocolType <= 5) || m_liProtocolType == QZRAPI_PROT_ZENTR;
  const bool bySensorStates = m_liProtocolType == 6 || m_liProtocolType == 7 || m_liProtocolType == 9;
  // No other stream tells its sensors after setup.
  if (!bySensorBits && !bySensorStates) return;
  m_Info.SetRTCDateTime(m_pProtocol->GetDeviceClock());
  if (bySensorStates) {
    ForEachChannel([&](CQZRChannel& channel, int32_t input) {
      const int32_t state = m_pProtocol->GetSensorState(input);
      const int32_t type = m_pProtocol->GetSensorType(input);
      // This pair leaves the channel as it is instead of overwriting its state and type.
      if (state == 1 && type == 1) return;
      channel.ReportSensor(state, type);
    });
    return;
  }
  ForEachChannel([&](CQZRChannel& channel, int32_t input) {
    if ((status >> input) & 1) {
      // A newly connected sensor runs its impedance check for 15 s.
      const int32_t state = channel.Sensor().GetState();
      const bool checking = state == 3 && channel.ImpCheck().GetMeasuringTime() <= 15.0f;
      // A sensor that was at 0 or -1 goes to state 3, stays there while its check has measured for
      // up to 15 s, and then moves to 1. One already at 1 stays at 1.
      channel.ReportSensor((state == 0 || state == -1 || checking) ? 3 : 1, m_pProtocol->GetSensorType(input));
    } else {
      channel.ReportSensor(0, 1);
    }
  });
}

// Passes on the protocol's present states without waiting for a status block, for every protocol
// and without the exceptions made in OnStatusUpdate.
void CQZREncoder::RefreshSensorStatus() {
  if (PublicState(m_liState) != QZRAPI_ES_ONLINE || !m_pProtocol) return;
  m_Info.SetBatteryLevel(static_cast<int32_t>(m_pProtocol->GetStatusWord()));
  m_Info.SetSensorStatus(m_pProtocol->GetSensorStatus());
  ForEachChannel([&](CQZRChannel& channel, int32_t input) {
    channel.ReportSensor(m_pProtocol->GetSensorState(input), m_pProtocol->GetSensorType(input));
  });
}

// Fixes resolution, span and gain by model. Where the gain is computed it is resolution divided by
// span: 16384 / (1.2 * 1.4142) is about 9654 counts per unit of span. Channels read it through
// EncoderGain, so it has to be set before their scale is computed.
void CQZREncoder::SetModelType(int32_t model) {
  const double root2 = std::sqrt(2.0);
  auto describe = [&](int32_t resolution, double span, const TCHAR* serial, int32_t id, double gain) {
    m_Info.SetResolution(resolution);
    m_Info.SetSpan(span);
    m_Info.SetSerialNumber(serial);
    m_Info.SetEncoderID(id);
    m_Info.SetModelType(model);
    m_f64EncoderGain = gain;
  };
  const int32_t number = m_pProtocol ? m_pProtocol->GetSerialNumber() : -1;
  // The longest text is the PC+ form with a negative ten-digit number: 3 + 11 characters and the
  // terminator make 15.
  char text[16];
  switch (model) {
    case 1:
    case 2: {
      std::snprintf(text, sizeof text, "BB%04d", number);
      describe(16384, 1.2 * root2, win32::FromUtf8(text).c_str(), number, 16384 / (1.2 * root2));
      return;
    }
    case 3:
    case 4: {
      std::snprintf(text, sizeof text, "PC+%05d", number);
      describe(8192, 1.2 * root2, win32::FromUtf8(text).c_str(), number, 8192 / (1.2 * root2));
      return;
    }
    case 5:
    case 6: describe(16384, 2.4 * root2, m_pProtocol->GetSerialString(), -1, 16384 / (2.4 * root2)); return;
    // The gain of this model is a fixed figure and does not follow from the span beside it.
    case 7: describe(16384, 2.5, m_pProtocol->GetSerialString(), -1, 3994.4323072); return;
    case 10: describe(8192, 1.2 * root2, m_pProtocol->GetSerialString(), -1, 8192 / (1.2 * root2)); return;
    default:
      m_Info.SetModelType(0);
      m_f64EncoderGain = 0;
      return;
  }
}

// ---- Samples, gaps and events ----------------------------------------------

void CQZREncoder::ForEachChannel(const std::function<void(CQZRChannel&, int32_t input)>& action) {
  // Dividing the entry number by 16 gives the input back: entry 50 belongs to input 3. Empty slots
  // are skipped.
  for (size_t slot = 0; slot < m_pChannels.size(); ++slot)
    if (m_pChannels[slot]) action(*m_pChannels[slot], static_cast<int32_t>(slot / 16));
}

void CQZREncoder::OnSamples(int layout, float* values, int index, int count) {
  if (m_pChannels.empty()) return;
  // In sync mode, samples are dropped until the highest connected input has been served once, so
  // that the slow channels all begin in the same round. The sample that ends the wait is dropped
  // as well.
  if (m_bWaitFirstSlowChannel) {
    if (layout == 0 || layout == 1 || layout == 3 || layout == 12) {
      int32_t highest = -1;
      for (int32_t i = 0; i < m_liPhysicalChannelCount; ++i)
        if (m_pProtocol->IsSensorConnected(i)) highest = i;
      if (index == highest) m_bWaitFirstSlowChannel = false;
      return;
    }
    // This layout carries ten inputs at once, so no round has to be waited for and the packet is
    // used.
    if (layout == 4) m_bWaitFirstSlowChannel = false;
  }
  if (m_bWaitTrigger) return;
  // LateFill measures the silence from here. Samples dropped below to pay off a debt still count
  // as a sign of life.
  m_LastDataWatch.Restart();
  // These ticks were already filled while the data was late, so the real samples are dropped, or
  // the channels would run ahead. A debt of 100 at 8 ticks per encoder tick swallows 13 calls, and
  // the last one is held at 0 by the max.
  if (m_liLateFillDebt != 0) {
    m_liLateFillDebt = std::max(0, m_liLateFillDebt - m_liTicksPerEncoderTick);
    return;
  }
  if (m_liOfflineFillCount != 0) {
    m_liOfflineFillCount = std::max(0, m_liOfflineFillCount - m_liTicksPerEncoderTick);
    return;
  }
  // Here count gives a position instead of a number of values, so the tick count is set from it
  // and cannot drift. With a count of 5 and 8 ticks each it becomes 40, and 48 after the step
  // below.
  if (layout == 12 || layout == 13) m_liTickCount = count * m_liTicksPerEncoderTick;
  m_liTickCount += m_liTicksPerEncoderTick;
  // Serves every channel that shares the input; an input outside the encoder's range is ignored.
  auto push = [&](int32_t input, float value) {
    if (input < 0 || input >= m_liPhysicalChannelCount) return;
    for (size_t slot = 0; slot < 16; ++slot)
      if (CQZRChannel* channel = m_pChannels[static_cast<size_t>(input) * 16 + slot]) channel->AddSample(value);
  };
  // Layout 0 brings several values for one input, 1 and 12 a single one, 2 and 3 the first two
  // inputs with 3 adding one for the indexed input, and 4 ten inputs. Other layouts, 13 among
  // them, queue nothing but have moved the clock.
  switch (layout) {
    case 0:
      for (int i = 0; i < count; ++i) push(index, values[i]);
      break;
    case 1:
    case 12: push(index, values[0]); break;
    case 2:
    case 3:
      push(0, values[0]);
      push(1, values[1]);
      if (layout == 3) push(index, values[2]);
      break;
    case 4:
      for (int i = 0; i < 10; ++i) push(i, values[i]);
      break;
    default: break;
  }
}

void CQZREncoder::OnGap(int ticks) {
  // A reported gap means that packets are arriving again, so an offline encoder starts to resume.
  if (PublicState(m_liState) == QZRAPI_ES_OFFLINE) SetState(kResuming);
  int32_t g = ticks * m_liTicksPerEncoderTick;
  // Ticks already filled ahead of time are taken off the gap first. With a gap of 80 and a debt of
  // 30, 50 are filled and the debt is cleared; a debt of 100 would absorb the whole gap and stand
  // at 20.
  for (int32_t* debt : {&m_liLateFillDebt, &m_liOfflineFillCount}) {
    if (*debt == 0) continue;
    if (*debt >= g) {
      *debt -= g;
      return;
    }
    g -= *debt;
    *debt = 0;
    break;
  }
  FillTicks(g);
}

void CQZREncoder::FillTicks(int32_t globalTicks) {
  if (m_lpQZRLiveIntimate) {
    // The client is told of the gap with the tick at which it starts, whether or not the queues
    // are filled.
    m_lpQZRLiveIntimate->DataGap(m_liHND, m_liTickCount, globalTicks);
    if (m_lpQZRLiveIntimate->GapEncoderFill()) {
      ForEachChannel([&](CQZRChannel& channel, int32_t) {
        channel.InsertEvent(QZRAPI_EVENT_DATA_GAP, globalTicks);
        channel.FillTicks(globalTicks);
      });
    }
  }
  // Time moves on even when nothing was filled, which keeps later events at their right ticks.
  m_liTickCount += globalTicks;
}

void CQZREncoder::LateFill() {
  if (!m_lpQZRLiveIntimate || !m_lpQZRLiveIntimate->GapEncoderLateFill()) return;
  const double latency = m_lpQZRLiveIntimate->GapLateFillLatency() / 1000.0;
  // Fills once the silence has lasted longer than the allowed latency.
  if (latency <= 0 || m_LastDataWatch.GetElapsed() <= latency) return;
  // Moves the watch on by one latency instead of restarting it, so the remaining silence counts
  // towards the next fill.
  m_LastDataWatch.Advance(latency);
  const auto n = static_cast<int32_t>(m_lpQZRLiveIntimate->GlobalTickRate() * latency);
  FillTicks(n);
  // Remembered so that OnSamples and OnGap can take the late data off again. At 2048 ticks per
  // second and a latency of 0.5 s, n is 1024.
  m_liLateFillDebt += n;
}

void CQZREncoder::FillOffline() {
  if (!m_lpQZRLiveIntimate || !m_pProtocol) return;
  // Takes the silence since the last packet and subtracts what earlier calls have filled: at 1000
  // ticks per second, 3 s of silence with 2000 filled leave 1000.
  const auto x = static_cast<int32_t>(m_lpQZRLiveIntimate->GlobalTickRate() * m_pProtocol->GetTimeSinceLastPacket() -
                                      m_liOfflineFillCount);
  m_liOfflineFillCount += x;
  if (x > 0) FillTicks(x);
}

void CQZREncoder::OnPacket(CQZRPacket3*) {
  // Only these two protocols deliver a receiver status byte with the packet.
  if (m_liProtocolType != 6 && m_liProtocolType != 7) return;
  m_byReceiverStatus = m_pProtocol->GetStatusByte();
  if (CStatusByteHandler* handler = m_pDev->GetStatusByteHandler()) handler->OnStatusByte(m_byReceiverStatus);
}

void CQZREncoder::OnPacketError(CQZRPacket3*) {
  if (m_lpQZRLiveIntimate) m_lpQZRLiveIntimate->DataError(m_liHND, 0);
}

double CQZREncoder::GetChannelOffsetAdjustment(int32_t index) {
  return m_pProtocol ? m_pProtocol->GetChannelOffsetAdjustment(index) : 0.0;
}

void CQZREncoder::OnEventSwitch(bool on) {
  int32_t type = QZRAPI_EVENT_SWITCH_OFF;
  if (on) {
    if (m_lpQZRLiveIntimate) m_lpQZRLiveIntimate->EventSwitch(m_liHND, m_liTickCount);
    // An armed trigger fires once: it records its tick and lets samples through from now on. Later
    // presses are ordinary events.
    if (m_bTriggerArmed) {
      m_liTriggerTick = m_liTickCount;
      m_bTriggerArmed = m_bWaitTrigger = false;
      m_bTriggerReceived = true;
    }
    type = QZRAPI_EVENT_SWITCH;
  } else if (m_lpQZRLiveIntimate) {
    m_lpQZRLiveIntimate->EventSwitchOff(m_liHND, m_liTickCount);
  }
  // Offered to every channel; each queue decides by its insertion mask whether to keep it.
  for (size_t slot = m_pChannels.size(); slot-- > 0;)
    if (m_pChannels[slot]) m_pChannels[slot]->InsertEvent(type, 0);
}

void CQZREncoder::OnEventOutputFailure(bool requestedState) {
  if (m_lpQZRLiveIntimate) m_lpQZRLiveIntimate->EventOutputFailure(m_liHND, requestedState);
}

// ---- Channels ----------------------------------------------------------------

uint32_t CQZREncoder::AddChannel(CQZRChannel* channel, int32_t physicalIndex) {
  const float rate = m_pProtocol ? m_pProtocol->GetChannelSampleRate(physicalIndex) : 0.0f;
  // A rate of 0 covers both a missing protocol and an input that delivers nothing.
  if (rate == 0 || physicalIndex < 0 || physicalIndex >= m_liPhysicalChannelCount) return QZRAPI_E_CHANNEL_INDEX;
  CQZRChannel** free = nullptr;
  for (size_t slot = 0; slot < 16 && !free; ++slot)
    if (!m_pChannels[static_cast<size_t>(physicalIndex) * 16 + slot])
      free = &m_pChannels[static_cast<size_t>(physicalIndex) * 16 + slot];
  // All 16 slots of this input are taken.
  if (!free) return QZRAPI_E_ALLOC_CHANNEL;
  // The slot is filled at the very end, so a failed Init leaves the table unchanged and no sample
  // reaches a channel that is still being set up. Gain and offsets go in before the sensor report,
  // because that report selects the unit, whose scale can depend on the gain.
  if (!channel->Init(rate, physicalIndex, this, m_lpQZRLiveIntimate)) return QZRAPI_E_ALLOC_CHANNEL;
  channel->SetPhysicalChannelGain(m_f64ChannelGain[physicalIndex]);
  channel->SetPhysicalChannelOffset(m_f64ChannelOffset[physicalIndex]);
  channel->SetZeroOffset(GetChannelOffsetAdjustment(physicalIndex), 2);
  if (m_pProtocol->IsSensorConnected(physicalIndex)) {
    channel->ReportSensor(m_pProtocol->GetSensorState(physicalIndex), m_pProtocol->GetSensorType(physicalIndex));
  } else {
    channel->ReportSensor(0, 1);
  }
  *free = channel;
  return 0;
}

void CQZREncoder::RemoveChannel(CQZRChannel* channel, int32_t physicalIndex) {
  if (physicalIndex < 0 || physicalIndex >= m_liPhysicalChannelCount) return;
  for (size_t slot = 0; slot < 16; ++slot) {
    auto& entry = m_pChannels[static_cast<size_t>(physicalIndex) * 16 + slot];
    if (entry != channel) continue;
    entry = nullptr;
    // Cuts the link from the channel's side as well, so that its destructor does not call back
    // into this encoder.
    channel->DetachFromEncoder();
  }
}

void CQZREncoder::DetachChannel(CQZRChannel& channel) {
  // Called by a channel that is being destroyed: it just forgets the pointer and does not touch
  // the channel.
  std::replace(m_pChannels.begin(), m_pChannels.end(), &channel, static_cast<CQZRChannel*>(nullptr));
}

// The position is kept in the encoder, so two walks at the same time would disturb each other. A
// channel with several slots before it is found all the same, as empty slots are passed over; -1
// ends the walk.
int32_t CQZREncoder::GetFirstChannelHND() {
  m_liChannelIterator = 0;
  return GetNextChannelHND();
}

int32_t CQZREncoder::GetNextChannelHND() {
  while (m_liChannelIterator < static_cast<int32_t>(m_pChannels.size())) {
    CQZRChannel* channel = m_pChannels[static_cast<size_t>(m_liChannelIterator++)];
    if (channel) return channel->GetHandle();
  }
  return -1;
}

void CQZREncoder::StartChannels(bool waitTrigger) {
  m_fTicksAhead = 0;
  // A new run starts at tick 0 and without fills left to pay off.
  m_liTickCount = m_liLateFillDebt = m_liOfflineFillCount = 0;
  m_bStarted = true;
  const int32_t globalRate = m_lpQZRLiveIntimate ? m_lpQZRLiveIntimate->GlobalTickRate() : 0;
  // Global ticks per encoder tick, rounded down: 2048 / 256 gives 8. Without a protocol it is 0,
  // and the clock stands still.
  m_liTicksPerEncoderTick =
      (m_pProtocol && m_pProtocol->GetTickRate() > 0) ? static_cast<int32_t>(globalRate / m_pProtocol->GetTickRate()) : 0;
  if (m_pDev) m_pDev->Start();
  m_bWaitFirstSlowChannel = m_lpQZRLiveIntimate && m_lpQZRLiveIntimate->SDASyncMode() == 1;
  m_bWaitTrigger = waitTrigger;
  if (waitTrigger) {
    m_bTriggerArmed = true;
    m_bTriggerReceived = false;
  }
  // Silence is measured from the start, so the time before it is not taken for late data.
  m_LastDataWatch.Start();
  m_TimeoutTimer.Restart();
}

void CQZREncoder::StopChannels() {
  m_bStarted = m_bWaitTrigger = m_bTriggerArmed = m_bTriggerReceived = false;
  // A recording stops handing out bytes where it stands, so that the next
  // start goes on from there.
  if (IsBluetoothLink() || SessionPlayback()) m_pDev->Stop();
}

// The channel with the least data sets the limit. At an encoder tick rate of 256, 100 samples at
// 256 per second make 100 ticks, and 10 samples at 32 per second make 80, so the result is 80.
// Inactive channels do not count, and with no active one the result is 0.
int32_t CQZREncoder::GetQueuedTicks() const {
  if (!m_pProtocol) return 0;
  int32_t smallest = -1;
  for (CQZRChannel* channel : m_pChannels) {
    if (!channel || !channel->IsActive()) continue;
    const double perTick = channel->GetNominalSampleRate() / m_pProtocol->GetTickRate();
    const auto ticks = static_cast<int32_t>(channel->SamplesAvailable() / perTick);
    if (ticks == 0) return 0;
    smallest = smallest < 0 ? ticks : std::min(smallest, ticks);
  }
  return std::max(smallest, 0);
}

// The counterpart for free space: the fullest active queue decides. ReadStep limits an unpaced
// playback by it, so with no active channel such a playback is not read at all.
int32_t CQZREncoder::GetRoomTicks() const {
  if (!m_pProtocol || m_pProtocol->GetTickRate() <= 0) return 0;
  int32_t smallest = -1;
  for (CQZRChannel* channel : m_pChannels) {
    if (!channel || !channel->IsActive()) continue;
    const double perTick = channel->GetNominalSampleRate() / m_pProtocol->GetTickRate();
    const auto ticks = perTick > 0 ? static_cast<int32_t>(channel->FreeSpace() / perTick) : 0;
    smallest = smallest < 0 ? ticks : std::min(smallest, ticks);
  }
  return std::max(smallest, 0);
}

// ---- Queries ---------------------------------------------------------------

int32_t CQZREncoder::GetPhysicalChannelCount() const {
  int32_t value = 0;
  return m_Info.GetPhysicalChannelCount(value) ? value : 0;
}

int32_t CQZREncoder::GetConnectionType() const {
  int32_t value = 0;
  return m_Info.GetConnectionType(value) ? value : 0;
}

int32_t CQZREncoder::GetModelType() const {
  int32_t value = 0;
  return m_Info.GetModelType(value) ? value : 0;
}

const TCHAR* CQZREncoder::GetModelName() const { return GetModelDisplayName(GetModelType()); }

const TCHAR* CQZREncoder::GetSerialNumber() const {
  const TCHAR* text = nullptr;
  return m_Info.GetSerialNumber(text) ? text : nullptr;
}

// An unknown version reads as -1, while an unknown count, type or model reads as 0.
int32_t CQZREncoder::GetFirmwareVersion() const {
  int32_t value = 0;
  return m_Info.GetFirmwareRevision(value) ? value : -1;
}

int32_t CQZREncoder::GetHardwareVersion() const {
  int32_t value = 0;
  return m_Info.GetHardwareRevision(value) ? value : -1;
}

uint32_t CQZREncoder::GetSensorStatus() const {
  uint32_t value = 0;
  return m_Info.GetSensorStatus(value) ? value : 0;
}

namespace {

// Each half byte is one decimal digit: 0x47 gives 47.
int FromBcd(uint8_t value) { return (value >> 4) * 10 + (value & 0x0F); }

// 100-ns units of a time, or -1 when the date is impossible.
int64_t FileUnits(const SYSTEMTIME& time) {
  FILETIME file{};
  if (!SystemTimeToFileTime(&time, &file)) return -1;
  return static_cast<int64_t>((static_cast<uint64_t>(file.dwHighDateTime) << 32) | file.dwLowDateTime);
}

}  // namespace

// False when no clock was reported or it reads zero. The clock's year has two digits and is taken
// as 20xx.
bool CQZREncoder::GetEncoderTime(SYSTEMTIME& time) const {
  QZRDeviceClock clock{};
  if (!m_Info.GetRTCDateTime(clock) || m_Info.IsClockZero()) return false;
  time = SYSTEMTIME{};
  time.wYear = static_cast<WORD>(2000 + FromBcd(clock.byYear));
  time.wMonth = static_cast<WORD>(FromBcd(clock.byMonth));
  time.wDay = static_cast<WORD>(FromBcd(clock.byDay));
  time.wHour = static_cast<WORD>(FromBcd(clock.byHour));
  time.wMinute = static_cast<WORD>(FromBcd(clock.byMin));
  time.wSecond = static_cast<WORD>(FromBcd(clock.bySec));
  // A date that cannot exist is replaced by Saturday, 1 January 2000, 0:00, and still counts as a
  // success.
  if (FileUnits(time) < 0) time = SYSTEMTIME{2000, 1, 6, 1, 0, 0, 0, 0};
  return true;
}

// How far the PC's local time is ahead of the encoder's clock, in days. With the PC one hour ahead
// and a clock age of 0, 3600 / 86400 gives about 0.0417. A 0 can also mean that no comparison was
// possible.
double CQZREncoder::GetEncoderTimeAdjustment() const {
  if (!m_pProtocol || (m_liProtocolType != 6 && m_liProtocolType != 7)) return 0;
  SYSTEMTIME device{};
  SYSTEMTIME now{};
  if (!GetEncoderTime(device)) return 0;
  GetLocalTime(&now);
  const int64_t deviceUnits = FileUnits(device);
  const int64_t nowUnits = FileUnits(now);
  if (deviceUnits < 0 || nowUnits < 0) return 0;
  // The clock reading is this old, so its age is taken off the difference.
  const double ageSeconds = m_pProtocol->GetClockAge();
  return (static_cast<double>(nowUnits - deviceUnits) / 1e7 - ageSeconds) / 86400.0;
}

std::u16string CQZREncoder::GetUSBSerial() const {
  const auto* usb = dynamic_cast<const CQZUSBPort*>(m_pDev.get());
  return usb ? usb->GetUSBSerial() : u"NO_QZUSB";
}

uint32_t CQZREncoder::GetUSBFirmwareVersion() const {
  auto* usb = dynamic_cast<CQZUSBPort*>(m_pDev.get());
  return usb ? usb->GetFirmwareVersion(true) : 0;
}

bool CQZREncoder::GetEventOutputState() const {
  CStatusByteHandler* handler = m_pDev ? m_pDev->GetStatusByteHandler() : nullptr;
  return handler && handler->GetReportedState();
}

bool CQZREncoder::SetEventOutputState(bool on) {
  CStatusByteHandler* handler = m_pDev ? m_pDev->GetStatusByteHandler() : nullptr;
  return handler && handler->SetOutput(*m_pDev, on);
}

// True says that a handler took the request; how the pulse went is read from GetSyncPulseState.
bool CQZREncoder::SendSyncPulse() {
  CStatusByteHandler* handler = m_pDev ? m_pDev->GetStatusByteHandler() : nullptr;
  if (!handler) return false;
  handler->Pulse(*m_pDev);
  return true;
}

int32_t CQZREncoder::GetSyncPulseState() const {
  CStatusByteHandler* handler = m_pDev ? m_pDev->GetStatusByteHandler() : nullptr;
  return handler ? handler->GetPulseResult() : 0;
}

bool CQZREncoder::StartRecord(const TCHAR* fileName) {
  if (m_pDev && m_pDev->StartRecord(fileName)) return true;
  m_liLastError = m_pDev ? m_pDev->GetLastError() : 0;
  return false;
}

// Without a device there is no recording to stop, which counts as success.
bool CQZREncoder::StopRecord() {
  if (!m_pDev || m_pDev->StopRecord()) return true;
  m_liLastError = m_pDev->GetLastError();
  return false;
}

// ---- Closing ---------------------------------------------------------------

void CQZREncoder::Close() {
  // Written first, while the collected bytes and the device are still there; the state set below
  // also keeps a second Close from writing it again.
  if (m_liState == kDetectFailed) WriteDetectDump();
  if (m_pDev) {
    m_pDev->StopRecord();
    if (m_pDev->GetClassType() == kKindUsb) m_pDev->WriteByte(8);
    // Done while protocol and channels still exist, because the state change reports to the
    // channels and the client.
    SetState(kClosed);
    m_pDev->Close();
    // A protocol that is not owned is the device itself, so its pointer has to go before the
    // device is destroyed. An owned one is freed further down.
    if (!m_pProtocol.get_deleter().owned) m_pProtocol.reset();
    m_pDev.reset();
  }
  m_pProtocol.reset();
  m_pCandidates.clear();
  // Channels can outlive the encoder. They must drop their pointers to it before the table that
  // knows them is cleared.
  ForEachChannel([](CQZRChannel& channel, int32_t) { channel.DetachFromEncoder(); });
  m_pChannels.clear();
  m_iDetectStep = 0;
}

void CQZREncoder::WriteDetectDump() const {
  // Without a file name no dump is written.
  if (m_szDetectDumpFile.empty()) return;
  std::string path = win32::ToUtf8(m_szDetectDumpFile);
  std::replace(path.begin(), path.end(), '\\', '/');
  // Opened for appending, so dumps of earlier failures stay in the file.
  std::ofstream out(path, std::ios::app);
  if (!out) return;
  const CString stamp = COleDateTime::GetCurrentTime().Format();
  const uint32_t usbVersion = GetUSBFirmwareVersion();
  out << "\nBegin Failed Detect Buffer : \n\n";
  out << "Date & Time       : " << win32::ToUtf8(std::u16string(stamp.GetString())) << "\n";
  out << "Connection name   : " << win32::ToUtf8(m_pszConnectionName) << "\n";
  out << "QZ-USB S/N        : " << win32::ToUtf8(GetUSBSerial()) << "\n";
  // The top byte is the major number, the next the minor, and the low 16 bits the rest: 0x01020003
  // prints as 1.2.3.
  out << "QZ-USB Main Code  : " << (usbVersion >> 24) << "." << ((usbVersion >> 16) & 0xFF) << "."
      << (usbVersion & 0xFFFF) << ".\n\n";
  for (const QZRDetectAttempt& attempt :
       std::span(m_Attempts).first(static_cast<size_t>(m_liDetectAttemptCount))) {
    // An unknown code ends the whole dump, without the closing line.
    if (attempt.probeCode < 1 || attempt.probeCode > 8) return;
    const char* title = "19200bps Data ( QZRAPI_PROT_VORADORI or QZRAPI_PROT_SOMNEXA ).";
    size_t perLine = 16;
    switch (attempt.probeCode) {
      case 3:
      case 4: title = "38400bps Data ( QZRAPI_PROT_BREVANT or QZRAPI_PROT_LUMERIC )."; break;
      // The line length follows the stream, so that records stand below each other: ten bytes and
      // the receiver byte make 11, and 24 and one make 25.
      case 5: title = "9600bps Data ( QZRAPI_PROT_CORVIX3 )."; perLine = 9; break;
      case 6: title = "512kbps. with Receiver byte inserted each 10 bytes. ( QZRAPI_PROT_AURELON_PRO )."; perLine = 11; break;
      case 7: title = "512kbps. with Receiver byte inserted each 24 bytes. ( QZRAPI_PROT_AURELON_FLEX )."; perLine = 25; break;
      case 8: title = "QZRAPI_PROT_AURELON_CF_RECORDED."; break;
      default: break;
    }
    out << title << "\n" << attempt.count << " Byte(s) collected.\n";
    out << "Elapsed time : " << attempt.elapsed << "Sec.\n";
    out << "unsigned char g_byFailedDetectBufferDump[]={";
    for (int32_t i = 0; i < attempt.count; ++i) {
      if (i % static_cast<int32_t>(perLine) == 0) out << "\n  ";
      char hex[8];
      // Attempts share the receive buffer, so each one prints from its own offset.
      std::snprintf(hex, sizeof hex, "0x%02X, ", m_pbyReceiveBuffer[attempt.dataOffset + static_cast<size_t>(i)]);
      out << hex;
    }
    out << "\n\n};\n\n";
  }
  out << "End Detect Buffer Dump.\n";
}

namespace {

// The whole buffer, 16 bytes a line: offset, hex bytes, then the printable
// characters with "." for the others.
void DumpBytes(std::ostream& out, const std::vector<uint8_t>& bytes) {
  for (size_t line = 0; line < bytes.size(); line += 16) {
    char text[24];
    std::snprintf(text, sizeof text, "%08zX ", line);
    out << text;
    std::string printable;
    // The last line stops at the end of the data and is not padded, so its text column moves to
    // the left.
    for (size_t i = line; i < line + 16 && i < bytes.size(); ++i) {
      std::snprintf(text, sizeof text, " %02X", bytes[i]);
      out << text;
      printable += (bytes[i] >= 0x20 && bytes[i] < 0x7F) ? static_cast<char>(bytes[i]) : '.';
    }
    out << "  " << printable << "\n";
  }
}

}  // namespace

std::ostream& CQZREncoder::Dump(std::ostream& out) const {
  DumpHeader(out);
  DumpLine(out, "T_LONG  m_liRequestedChannelHNDStart", "-1");
  DumpLine(out, "T_LONG  m_liHND", std::to_string(m_liHND));
  DumpLine(out, "T_LONG  m_liPollingInterval", std::to_string(m_liPollingInterval));
  DumpLine(out, "TCHAR*  m_pszConnectionName",
           AddressOf(m_pszConnectionName.c_str()) + " \"" + win32::ToUtf8(m_pszConnectionName) + "\"");
  // The encoder keeps no low-latency mode, started-channel mask or system
  // error of its own: their lines show the values they would start with.
  DumpLine(out, "T_BOOL  m_bLowLatency", Flag(false));
  DumpLine(out, "T_BOOL  m_bStarted", Flag(m_bStarted));
  DumpLine(out, "T_BOOL  m_bUserSwitchOutputState", Flag(m_bUserSwitchOutputState));
  DumpLine(out, "T_BOOL  m_bUserSwitchOutputHardwareState", Flag(m_bUserSwitchOutputHardwareState));
  DumpLine(out, "T_BOOL  m_bUserSwitchOutputReady", Flag(m_bUserSwitchOutputReady));
  DumpLine(out, "T_BYTE  m_byReceiverStatus", std::to_string(m_byReceiverStatus));
  DumpLine(out, "T_LONG  m_liLastError", std::to_string(m_liLastError));
  DumpLine(out, "T_DWORD m_dwbmStartedChannels", Hex8(0));
  DumpLine(out, "int     m_iDetectStep", std::to_string(m_iDetectStep));
  DumpLine(out, "T_DWORD m_dwLastCompleteCount", std::to_string(m_dwLastCompleteCount));
  DumpLine(out, "T_BOOL  m_bSetupCompleted", Flag(m_bSetupCompleted));
  DumpLine(out, "T_BOOL  m_bKeepAliveRequired", Flag(m_bKeepAliveRequired));
  DumpLine(out, "T_LONG  m_liProtocolType", std::to_string(m_liProtocolType));
  DumpLine(out, "T_LONG  m_liForcedProtocol", std::to_string(m_liForcedProtocol));
  DumpLine(out, "T_DWORD m_dwLastWin32Error", Hex8(0));
  DumpLine(out, "T_FLT64 m_f64EncoderGain", std::to_string(m_f64EncoderGain));
  DumpLine(out, "T_LONG  m_liState", std::to_string(m_liState));
  DumpLine(out, "T_BOOL  m_bTriggerReceived", Flag(m_bTriggerReceived));
  DumpLine(out, "T_BOOL  m_bWaitTrigger", Flag(m_bWaitTrigger));
  DumpLine(out, "T_LONG  m_liChannelIterator", std::to_string(m_liChannelIterator));
  DumpLine(out, "T_DWORD m_dwReceiveBufferSize", std::to_string(m_pbyReceiveBuffer.size()));
  DumpLine(out, "T_LONG  m_liReceiveBufferIndex", std::to_string(m_liReceiveBufferIndex));
  DumpLine(out, "T_BYTE* m_pbyReceiveBuffer", AddressOf(m_pbyReceiveBuffer.data()));
  // Prints the whole buffer, used or not: the initial 32768 bytes make 2048 lines.
  DumpBytes(out, m_pbyReceiveBuffer);
  m_TimeoutTimer.Dump(out);
  m_KeepAliveTimer.Dump(out);
  m_Info.Dump(out);
  out << "CCommDev* m_pDev\n";
  if (m_pDev) m_pDev->Dump(out);
  if (m_pProtocol) {
    out << "CQZRProtocol* m_pProtocol\n";
    m_pProtocol->Dump(out);
  }
  DumpLine(out, "CQZRChannel** m_pChannels", AddressOf(m_pChannels.data()));
  DumpLine(out, "CQZRAPIInterfaceCallbacks* m_lpQZRLiveIntimate", AddressOf(m_lpQZRLiveIntimate));
  DumpFooter(out);
  return out;
}
