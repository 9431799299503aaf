/*
 * Owns the encoders and channels in two tables whose slot numbers are the handles clients use, and
 * drives them from one worker thread. Opening a connection detects an encoder outside the tables
 * and Adopt moves it in; channels are then added to it and read through their handles. Each pass
 * of Run lets the encoders work, lets channels notify and moves synchronisation on, while listener
 * calls become posted messages, which the panel hands to RelayNotification. Where both table locks
 * are needed the encoder lock comes first, and nested calls take them again, so both must be
 * recursive.
 */
#include "devices/live/CQZRLiveControl.h"

#include <algorithm>
#include <bit>
#include <numeric>

#include "devices/live/CQZRAPI_Exception.h"
#include "devices/live/CQZREncoderDetection.h"
#include "devices/live/CQZRFilterBanks.h"
#include "devices/live/CQZRLiveConfigDlg.h"
#include "devices/live/CSerialPortDiscriminator.h"
#include "devices/live/QZRBaseHelpers.h"
#include "win32/HResult.h"
#include "win32/Message.h"
#include "win32/Thread.h"
#include "win32/Time.h"
#include "win32/WinError.h"
#include "win32/Window.h"

namespace {

constexpr const TCHAR* kLiveClass = u"CQZRLive";
constexpr int32_t kMaxDetectionWorkers = 64;

// The connection error a client sees for a file-system failure of an open.
HRESULT TranslateOpenError(const CQZRAPI_Exception& error) {
  // Other errors already carry a client-facing code and pass unchanged; for a file-system error
  // the system's own code decides, so access denied, for one, becomes a port in use.
  if (error.m_eErrorCode != QZRAPI_E_FILE_SYSTEM) return static_cast<HRESULT>(error.m_eErrorCode);
  switch (error.m_dwWin32Error) {
    case ERROR_FILE_NOT_FOUND: return QZRResult(QZRAPI_E_CONNECTION_UNKNOWN);
    case ERROR_ACCESS_DENIED: return QZRResult(QZRAPI_E_PORT_IN_USE);
    case ERROR_SHARING_VIOLATION: return QZRResult(QZRAPI_E_ALREADY_OPEN);
    case QZRAPI_E_ALLOC_ENCODER: return QZRResult(QZRAPI_E_ALLOC_ENCODER);
    default: return QZRResult(QZRAPI_E_OPEN_CONNECTION);
  }
}

std::u16string Number(int32_t value) {
  std::u16string text;
  for (const char c : std::to_string(value)) text.push_back(static_cast<char16_t>(c));
  return text;
}

}  // namespace

CQZRLiveControl::CQZRLiveControl() = default;

CQZRLiveControl::~CQZRLiveControl() { Release(); }

// Works on a control that was not initialised or is already released: empty tables, no panel and a
// clear worker flag each leave their step nothing to undo.
void CQZRLiveControl::Release() {
  CloseConnections();
  // Notifications still queued for the panel are lost with it.
  m_pPanel.reset();
  m_hNotifyWnd = nullptr;
  if (m_bWorkerStarted) {
    // No table lock is held here. Run takes both, so joining while holding either could wait for a
    // worker that itself waits for the lock.
    RequestStop();
    Join();
    m_bWorkerStarted = false;
  }
}

HRESULT CQZRLiveControl::Initialize() {
  // A second initialisation starts afresh: the first one's encoders (and
  // with them their ports), worker and window go first.
  Release();
  // Every new control starts with the built-in bank set, so a client (the
  // device bridge among them) can switch sample-delay adjustment on without
  // loading a bank file of its own.
  if (const HRESULT hr = LoadFilterBank(nullptr); FAILED(hr)) return hr;
  m_Settings = CQZRLiveSettings::Load();
  // Must come before CreatePanel, whose dialog reads these settings for its tray icon and its
  // filter check box.
  QZRLiveGlobalSettings() = m_Settings;
  m_liWaitPeriod = 10;
  m_bWorkerStarted = Start(false);
  // When the panel fails after the worker has started, the worker goes on until Release, which the
  // destructor and the next Initialize call.
  if (!m_bWorkerStarted || !CreatePanel()) return QZRResult(QZRAPI_E_FILE_SYSTEM);
  return S_OK;
}

// The worker paces every encoder and channel, so it runs above the
// client's own threads.
bool CQZRLiveControl::OnThreadStart() {
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
  return true;
}

// The panel is a dialog of the system's dialog class, so no window class of
// this code is registered: the test program and the control's library each
// carry a copy of this code, and a class registered by one copy would be
// refused to the other or, once its library is unloaded, point into freed
// code.
bool CQZRLiveControl::CreatePanel() {
  auto panel = std::make_unique<CQZRLiveConfigDlg>(*this);
  if (!panel->CreatePanel()) return false;
  m_hNotifyWnd = panel->GetSafeHwnd();
  m_pPanel = std::move(panel);
  return true;
}

// The state is 1 while connections are opened, 2 once acquisition has started and 0 after either
// ends. It is kept even when there is no panel to show it.
void CQZRLiveControl::SetTrayState(int32_t state) {
  m_liTrayState = state;
  if (m_pPanel) m_pPanel->SetTrayState(state);
}

// ---- Handle tables ------------------------------------------------------------

CQZREncoder* CQZRLiveControl::EncoderAt(int32_t handle) const {
  // The slot number is the handle, and -1 gives null like an empty slot. The table keeps
  // ownership, so the pointer dies with CloseConnection and is to be used under m_EncoderLock.
  if (handle < 0 || handle >= kQZRMaxEncoders) return nullptr;
  return m_Encoders[static_cast<size_t>(handle)].encoder.get();
}

CQZRChannel* CQZRLiveControl::ChannelAt(int32_t handle) const {
  if (handle < 0 || handle >= kQZRMaxChannels) return nullptr;
  return m_Channels[static_cast<size_t>(handle)].get();
}

// Slots can be empty below the highest one, so loops up to it still test each slot; an empty table
// gives -1 and such loops do not run.
void CQZRLiveControl::RecomputeHighestEncoder() {
  m_liHighestEncoder = -1;
  for (int32_t i = 0; i < kQZRMaxEncoders; ++i)
    if (EncoderAt(i)) m_liHighestEncoder = i;
}

void CQZRLiveControl::RecomputeHighestChannel() {
  m_liHighestChannel = -1;
  for (int32_t i = 0; i < kQZRMaxChannels; ++i)
    if (ChannelAt(i)) m_liHighestChannel = i;
}

// The lowest handle in use, or -1, which EncoderAt turns into a null master when the last encoder
// has gone.
int32_t CQZRLiveControl::FirstEncoderHND() const {
  for (int32_t i = 0; i < kQZRMaxEncoders; ++i)
    if (EncoderAt(i)) return i;
  return -1;
}

HRESULT CQZRLiveControl::GetFirstEncoderHND(int32_t* handle) {
  if (!handle) return QZRResult(QZRAPI_E_NULL_POINTER);
  m_liEncoderCursor = 0;
  return GetNextEncoderHND(handle);
}

// The end of the walk is a handle of -1 with S_OK, not an error: with encoders at 0 and 3,
// GetFirstEncoderHND gives 0 and the next two calls give 3 and -1.
HRESULT CQZRLiveControl::GetNextEncoderHND(int32_t* handle) {
  if (!handle) return QZRResult(QZRAPI_E_NULL_POINTER);
  *handle = -1;
  std::lock_guard guard(m_EncoderLock);
  while (m_liEncoderCursor < kQZRMaxEncoders) {
    const int32_t slot = m_liEncoderCursor++;
    if (EncoderAt(slot)) {
      *handle = slot;
      break;
    }
  }
  return S_OK;
}

HRESULT CQZRLiveControl::GetFirstChannelHND(int32_t* handle) {
  if (!handle) return QZRResult(QZRAPI_E_INVALID_POINTER);
  m_liChannelCursor = 0;
  return GetNextChannelHND(handle);
}

// The cursor is a slot number, not a pointer, so channels may be dropped between calls. The
// control has this one cursor for channels, so two walks at a time would move each other on.
HRESULT CQZRLiveControl::GetNextChannelHND(int32_t* handle) {
  if (!handle) return QZRResult(QZRAPI_E_INVALID_POINTER);
  *handle = -1;
  std::lock_guard guard(m_ChannelLock);
  while (m_liChannelCursor <= m_liHighestChannel) {
    const int32_t slot = m_liChannelCursor++;
    if (ChannelAt(slot)) {
      *handle = slot;
      break;
    }
  }
  return S_OK;
}

// Swaps whole slots, so whichever encoder holds the wanted handle moves to the old one, and each
// takes its requested first channel along. With the serial number at 2 and 0 wanted, the encoders
// at 0 and 2 change places. The master is kept by pointer and stays the same encoder under its new
// handle.
HRESULT CQZRLiveControl::AssignEncoderHND(const TCHAR* serialNumber, int32_t newHandle) {
  if (!serialNumber) return QZRResult(QZRAPI_E_INVALID_POINTER);
  if (newHandle < 0 || newHandle >= kQZRMaxEncoders) return QZRResult(QZRAPI_E_ILLEGAL_ENCODER_HND);
  std::lock_guard guard(m_EncoderLock);
  const std::u16string wanted(serialNumber);
  for (int32_t i = 0; i <= m_liHighestEncoder; ++i) {
    CQZREncoder* encoder = EncoderAt(i);
    if (!encoder) continue;
    const TCHAR* serial = encoder->GetSerialNumber();
    if (std::u16string(serial ? serial : u"") != wanted) continue;
    std::swap(m_Encoders[static_cast<size_t>(i)], m_Encoders[static_cast<size_t>(newHandle)]);
    for (int32_t slot : {i, newHandle})
      if (CQZREncoder* moved = EncoderAt(slot)) moved->SetHandle(slot);
    RecomputeHighestEncoder();
    return S_OK;
  }
  return QZRResult(QZRAPI_E_UNKNOWN_SERIAL);
}

// The handle is both input and output: a negative one asks for the lowest free slot, any other
// asks for that very slot and fails if it is taken. On every failure past the null check it comes
// back as -1.
HRESULT CQZRLiveControl::AddChannel(int32_t encoderHandle, int32_t physicalIndex, int32_t* channelHandle) {
  if (!channelHandle) return QZRResult(QZRAPI_E_INVALID_POINTER);
  std::lock_guard encoderGuard(m_EncoderLock);
  std::lock_guard channelGuard(m_ChannelLock);
  const int32_t requested = *channelHandle;
  *channelHandle = -1;
  if (m_liChannelCount >= kQZRMaxChannels) return QZRResult(QZRAPI_E_MAX_CHANNELS);
  CQZREncoder* encoder = EncoderAt(encoderHandle);
  if (!encoder) return QZRResult(QZRAPI_E_ILLEGAL_ENCODER_HND);
  if (physicalIndex < 0 || physicalIndex >= encoder->GetPhysicalChannelCount())
    return QZRResult(QZRAPI_E_CHANNEL_INDEX);
  if (requested >= 0 && (requested >= kQZRMaxChannels || ChannelAt(requested)))
    return QZRResult(QZRAPI_E_ILLEGAL_CHANNEL_HND);
  int32_t slot = requested;
  for (int32_t i = 0; slot < 0 && i < kQZRMaxChannels; ++i)
    if (!ChannelAt(i)) slot = i;
  // Owned here until the encoder has accepted it; a refusal destroys the channel and leaves the
  // table and the count untouched.
  auto channel = std::make_unique<CQZRChannel>();
  channel->SetHandle(slot);
  if (const uint32_t status = encoder->AddChannel(channel.get(), physicalIndex); status != 0)
    return static_cast<HRESULT>(status);
  // The setters reach channels that exist at the time of the call, so a new channel is given the
  // control-wide values here.
  channel->Queue().SetGapFillValue(m_fGapFillValue);
  channel->Queue().SetShortReadMask(m_liShortReadMask);
  channel->ImpCheck().SetCalculationType(m_liImpCheckType);
  m_Channels[static_cast<size_t>(slot)] = std::move(channel);
  ++m_liChannelCount;
  m_liHighestChannel = std::max(m_liHighestChannel, slot);
  *channelHandle = slot;
  return S_OK;
}

// Drops the existing channels and numbers the encoders' inputs in one run, restarting at an
// encoder's requested handle if it has one. With 8 and 2 inputs and no requests the handles are 0
// to 7 and 8 to 9; if the second asks for 16 it gets 16 to 17, and a third encoder goes on at 18.
// A failure keeps the channels made so far.
HRESULT CQZRLiveControl::AutoSetupChannels() {
  std::lock_guard encoderGuard(m_EncoderLock);
  std::lock_guard channelGuard(m_ChannelLock);
  DropChannels();
  int32_t next = 0;
  for (int32_t e = 0; e <= m_liHighestEncoder; ++e) {
    const EncoderSlot& slot = m_Encoders[static_cast<size_t>(e)];
    if (!slot.encoder) continue;
    const int32_t n = slot.encoder->GetPhysicalChannelCount();
    if (slot.requestedFirstChannel != -1) {
      next = slot.requestedFirstChannel;
      // The same range check as FirstChannelHND put: the last handle of the
      // encoder's range must still be a valid handle.
      if (next + n > kQZRMaxChannels) return QZRResult(QZRAPI_E_ALLOC_CHANNEL);
    }
    const bool sessionFile = slot.encoder->GetTransportKind() == kKindSsf;
    for (int32_t j = 0; j < n; ++j) {
      // In a session file, inputs without a connected sensor get no channel and use up no handle,
      // so the numbering has no gap there.
      if (sessionFile && !(slot.encoder->Protocol() && slot.encoder->Protocol()->IsSensorConnected(j))) continue;
      int32_t handle = next;
      if (FAILED(AddChannel(e, j, &handle))) return QZRResult(QZRAPI_E_ALLOC_CHANNEL);
      ++next;
    }
  }
  return S_OK;
}

// The encoder lets go of the channel first, then the internal event is fired while the channel
// still exists, and last the object is destroyed. Destroying it earlier would leave the encoder
// with a pointer to freed memory.
HRESULT CQZRLiveControl::DropChannel(int32_t handle) {
  std::lock_guard encoderGuard(m_EncoderLock);
  std::lock_guard channelGuard(m_ChannelLock);
  CQZRChannel* channel = ChannelAt(handle);
  if (!channel) return QZRResult(QZRAPI_E_ILLEGAL_CHANNEL_HND);
  for (const EncoderSlot& slot : m_Encoders)
    if (slot.encoder) slot.encoder->RemoveChannel(channel, channel->GetPhysicalIndex());
  Fire(m_InternalEventHandler, kQZRInternalChannelDestroyed, {handle});
  m_Channels[static_cast<size_t>(handle)].reset();
  --m_liChannelCount;
  // Until the next StartChannels, Run then skips its pulse, synchronisation and periodic steps.
  m_bRunning = false;
  RecomputeHighestChannel();
  return S_OK;
}

HRESULT CQZRLiveControl::DropChannels() {
  std::lock_guard encoderGuard(m_EncoderLock);
  std::lock_guard channelGuard(m_ChannelLock);
  for (int32_t i = 0; i <= m_liHighestChannel; ++i)
    if (ChannelAt(i)) DropChannel(i);
  m_liChannelCount = 0;
  m_liHighestChannel = -1;
  return S_OK;
}

HRESULT CQZRLiveControl::CloseConnection(int32_t handle) {
  std::lock_guard encoderGuard(m_EncoderLock);
  CQZREncoder* encoder = EncoderAt(handle);
  if (!encoder) return QZRResult(QZRAPI_E_ILLEGAL_ENCODER_HND);
  std::vector<int32_t> channels;
  // The handles are collected first because DropChannel takes channels out of the encoder while
  // its own walk would still be under way.
  for (int32_t c = encoder->GetFirstChannelHND(); c != -1; c = encoder->GetNextChannelHND()) channels.push_back(c);
  for (int32_t c : channels) DropChannel(c);
  Fire(m_InternalEventHandler, kQZRInternalEncoderDestroyed, {handle});
  // Compared now, since emptying the slot destroys the encoder. If it was the master, the lowest
  // remaining handle takes over, or none.
  const bool wasMaster = m_pMasterEncoder == encoder;
  m_Encoders[static_cast<size_t>(handle)] = EncoderSlot{};
  --m_liEncoderCount;
  RecomputeHighestEncoder();
  if (wasMaster) m_pMasterEncoder = EncoderAt(FirstEncoderHND());
  return S_OK;
}

HRESULT CQZRLiveControl::CloseConnections() {
  std::lock_guard encoderGuard(m_EncoderLock);
  std::lock_guard channelGuard(m_ChannelLock);
  StopChannels();
  for (int32_t i = 0; i < kQZRMaxEncoders; ++i)
    if (EncoderAt(i)) CloseConnection(i);
  m_liEncoderCount = 0;
  m_liHighestEncoder = -1;
  return S_OK;
}

HRESULT CQZRLiveControl::GetFirstChannelHNDOfEncoder(int32_t encoder, int32_t* channel) {
  if (!channel) return QZRResult(QZRAPI_E_INVALID_POINTER);
  return WithEncoder(encoder, [&](CQZREncoder& e) {
    *channel = e.GetFirstChannelHND();
    return S_OK;
  });
}

HRESULT CQZRLiveControl::GetRequestedFirstChannelHND(int32_t encoder, int32_t* start) {
  if (!start) return QZRResult(QZRAPI_E_INVALID_POINTER);
  return WithEncoder(encoder, [&](CQZREncoder&) {
    *start = m_Encoders[static_cast<size_t>(encoder)].requestedFirstChannel;
    return S_OK;
  });
}

// Records a wish that AutoSetupChannels carries out later. With one encoder of 8 inputs at 0,
// handles 0 to 7 are taken: a second one of 4 inputs is refused at 6, as 6 and 7 overlap, and
// accepted at 8 for 8 to 11. A negative start is refused, so a request cannot be withdrawn here.
HRESULT CQZRLiveControl::SetFirstChannelHND(int32_t encoderHandle, int32_t start) {
  if (start >= kQZRMaxChannels) return QZRResult(QZRAPI_E_ILLEGAL_CHANNEL_HND);
  return WithEncoder(encoderHandle, [&](CQZREncoder& encoder) {
    std::array<bool, kQZRMaxChannels> taken{};
    for (const EncoderSlot& slot : m_Encoders) {
      if (!slot.encoder || slot.requestedFirstChannel == -1) continue;
      // The target's own earlier range is marked too, as a client that moves
      // an encoder's base by less than its width overlaps itself.
      const int32_t width = slot.encoder->GetPhysicalChannelCount();
      for (int32_t h = slot.requestedFirstChannel; h < slot.requestedFirstChannel + width; ++h) {
        if (h < 0 || h >= kQZRMaxChannels) return QZRResult(QZRAPI_E_ILLEGAL_CHANNEL_HND);
        taken[static_cast<size_t>(h)] = true;
      }
    }
    const int32_t n = encoder.GetPhysicalChannelCount();
    if (n == 0 || start < 0 || start + n > kQZRMaxChannels) return QZRResult(QZRAPI_E_ILLEGAL_CHANNEL_HND);
    for (int32_t h = start; h < start + n; ++h)
      if (taken[static_cast<size_t>(h)]) return QZRResult(QZRAPI_E_OVERLAPPING_HND);
    m_Encoders[static_cast<size_t>(encoderHandle)].requestedFirstChannel = start;
    return S_OK;
  });
}

// ---- Samples ---------------------------------------------------------------------

HRESULT CQZRLiveControl::SamplesAvailable(int32_t handle, int32_t* count) {
  if (!count) return QZRResult(QZRAPI_E_INVALID_POINTER);
  // While a start is being synchronised the queued samples stay hidden, and the client sees an
  // empty channel rather than an error.
  return WithChannel(handle, [&](CQZRChannel& channel) {
    *count = m_bHoldingData ? 0 : channel.SamplesAvailable();
    return S_OK;
  });
}

HRESULT CQZRLiveControl::ReadChannelData(int32_t handle, float* buffer, int32_t* count, int32_t* stoppedAtEvent) {
  if (!buffer || !count || !stoppedAtEvent) return QZRResult(QZRAPI_E_INVALID_POINTER);
  return WithChannel(handle, [&](CQZRChannel& channel) {
    *stoppedAtEvent = 0;
    if (m_bHoldingData) {
      *count = 0;
      return S_OK;
    }
    if (channel.ReadData(buffer, *count)) *stoppedAtEvent = channel.Queue().PeekFirstEvent() ? 1 : 0;
    return S_OK;
  });
}

HRESULT CQZRLiveControl::SetChannelActive(int32_t handle, int32_t active) {
  return WithChannel(handle, [&](CQZRChannel& channel) {
    // Just the low byte counts, so 0x100 switches off while -1 and 1 switch on.
    channel.SetActive((active & 0xFF) != 0);
    return S_OK;
  });
}

HRESULT CQZRLiveControl::SetForceSensor(int32_t handle, int32_t forced) {
  return WithChannel(handle, [&](CQZRChannel& channel) {
    channel.SetForced((forced & 0xFF) != 0);
    return S_OK;
  });
}

HRESULT CQZRLiveControl::SetEncoderModelType(int32_t handle, int32_t model) {
  return WithEncoder(handle, [&](CQZREncoder& encoder) {
    const int32_t current = encoder.GetModelType();
    if (current == QZRAPI_ET_UNKNOWN) return QZRResult(QZRAPI_E_NOT_AVAILABLE);
    const auto quorvel = [](int32_t m) { return m == QZRAPI_ET_QUORVELPLUS || m == QZRAPI_ET_QUORVEL2; };
    if (!quorvel(model) || !quorvel(current)) return QZRResult(QZRAPI_E_NOT_SUPPORTED);
    try {
      encoder.SetModelType(model);
    } catch (const CQZRAPI_Exception& error) {
      return static_cast<HRESULT>(error.m_eErrorCode);
    }
    return S_OK;
  });
}

HRESULT CQZRLiveControl::GetChannelPhysicalIndex(int32_t handle, int32_t* index) {
  if (!index) return QZRResult(QZRAPI_E_INVALID_POINTER);
  return WithChannel(handle, [&](CQZRChannel& channel) {
    *index = channel.GetPhysicalIndex();
    return S_OK;
  });
}

HRESULT CQZRLiveControl::GetSampleDelayActive(int32_t handle, int32_t* active) {
  if (!active) return QZRResult(QZRAPI_E_INVALID_POINTER);
  return WithChannel(handle, [&](CQZRChannel& channel) {
    *active = channel.SampleDelay().IsActive() ? 1 : 0;
    return S_OK;
  });
}

HRESULT CQZRLiveControl::SetSampleDelayActive(int32_t handle, int32_t active, int32_t* status) {
  // Taken before the channel is looked up, to keep the order that Run uses, encoders before
  // channels; the lambda needs the channel's encoder too.
  std::lock_guard encoderGuard(m_EncoderLock);
  return WithChannel(handle, [&](CQZRChannel& channel) -> HRESULT {
    if (!active) {
      channel.SampleDelay().Deactivate();
      return S_OK;
    }
    int32_t model = 0;
    int32_t protocol = 0;
    const HRESULT hr = WithEncoder(channel.GetEncoderHandle(), [&](CQZREncoder& encoder) {
      model = encoder.GetModelType();
      protocol = encoder.GetProtocolType();
      return S_OK;
    });
    if (FAILED(hr)) return hr;
    try {
      // The bank's own status goes to the caller through `status`, while the result is reduced to
      // E_FAIL; switching off or a throw leaves `status` unwritten.
      const int32_t result = channel.SampleDelay().SelectBank(model, protocol, channel.GetPhysicalIndex());
      if (status) *status = result;
      return result == QZRFB_NO_ERROR ? S_OK : E_FAIL;
    } catch (...) {
      // A row the bank does not have: the filter stays off.
      return E_UNEXPECTED;
    }
  });
}

// The bank set is one object shared by the controls, so a load here, Initialize's included,
// replaces it for the others too.
HRESULT CQZRLiveControl::LoadFilterBank(const TCHAR* fileName, int32_t* status) {
  const int32_t result = CQZRFilterBanks::Instance().Load(fileName);
  if (status) *status = result;
  return result == QZRFB_NO_ERROR ? S_OK : E_FAIL;
}

// ---- Connections ---------------------------------------------------------------------

HRESULT CQZRLiveControl::SetForcedProtocol(int32_t protocol) {
  if (protocol < 0 || protocol > 11 || protocol == 8) return QZRResult(QZRAPI_E_INVALID_PROPERTY);
  m_liForcedProtocol = protocol;
  return S_OK;
}

std::unique_ptr<CQZREncoder> CQZRLiveControl::CreateEncoder(const TCHAR* name, int32_t pollingInterval,
                                                            int32_t forcedProtocol,
                                                            const std::u16string& dumpPrefix) const {
  auto encoder = std::unique_ptr<CQZREncoder>(new (std::nothrow) CQZREncoder());
  if (!encoder) throw CQZRAPI_Exception(kLiveClass, u"CreateEncoder", QZRAPI_E_ALLOC_ENCODER, 0);
  encoder->SetDetectSettings(m_Settings.detect);
  encoder->SetPollingInterval(pollingInterval);
  encoder->Open(name);
  encoder->SetForcedProtocol(forcedProtocol);
  if (dumpPrefix.empty()) {
    encoder->SetDetectDumpFile(nullptr);
    return encoder;
  }
  std::u16string file = name ? name : u"";
  // Port names hold characters that a file name cannot: with the prefix d_, USB:0 gives
  // d_USB_0.log.
  std::replace(file.begin(), file.end(), u':', u'_');
  std::replace(file.begin(), file.end(), u'\\', u'_');
  encoder->SetDetectDumpFile((dumpPrefix + file + u".log").c_str());
  return encoder;
}

void CQZRLiveControl::WaitTenMilliseconds() const {
  const int32_t mask = m_liNotificationMask;
  // A mask of -1 has every bit set, this flag included, so it is ruled out first and messages go
  // on being dispatched.
  if (mask != -1 && (static_cast<uint32_t>(mask) & QZRAPI_NF_NO_WM_PROCESSING_DURING_OPENS)) {
    Sleep(10);
    return;
  }
  // Dispatches the thread's messages while it waits, so a client that
  // receives events keeps receiving them during a long open; a quit that
  // comes meanwhile is handed back to the client's own message loop.
  WaitPumpingMessages(10);
}

// Detects on the calling thread, with waits of 10 ms between steps and the encoder still outside
// the table, so out of Run's reach. Finding no encoder is not an error: the result is S_OK with a
// handle of -1, and the encoder is destroyed on leaving the block. Exceptions end here as result
// codes.
HRESULT CQZRLiveControl::OpenConnection(const TCHAR* name, int32_t pollingInterval, int32_t* handle) {
  if (!handle) return QZRResult(QZRAPI_E_INVALID_POINTER);
  SetTrayState(1);
  *handle = -1;
  HRESULT result = S_OK;
  try {
    std::unique_ptr<CQZREncoder> encoder =
        CreateEncoder(name, pollingInterval, m_liForcedProtocol, m_Settings.dumpOnDetectFailureFN);
    do {
      encoder->Process();
      WaitTenMilliseconds();
    } while (encoder->GetState() == QZRAPI_ES_DETECTING);
    if (encoder->IsDetected()) *handle = Adopt(encoder);
  } catch (const CQZRAPI_Exception& error) {
    result = TranslateOpenError(error);
  } catch (...) {
    result = E_UNEXPECTED;
  }
  SetTrayState(0);
  return result;
}

bool CQZRLiveControl::PortBitAllowed(uint32_t bit, int32_t forced) const {
  const bool com18 = bit >= QZRAPI_OCCMD_COM1 && bit <= QZRAPI_OCCMD_COM8;
  const bool usb = bit >= QZRAPI_OCCMD_QZUSB0 && bit <= QZRAPI_OCCMD_QZUSB3;
  switch (forced) {
    case 0:
    case 8: return true;
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
      // The bit for the ports above 8 stands for wired and Bluetooth ports together, so it passes
      // for both families here, and ComPortPasses later judges each port by its name.
      return (com18 && !CSerialPortDiscriminator().IsCommandPortBluetooth(bit)) || usb ||
             bit == QZRAPI_OCCMD_HCIBT || bit == QZRAPI_OCCMD_COM9_256;
    case 6:
    case 7: return usb || bit == QZRAPI_OCCMD_HCIBT;
    case 9: return bit == QZRAPI_OCCMD_AURELON_CORVIX;
    case 10:
    case 11:
      return (com18 && CSerialPortDiscriminator().IsCommandPortBluetooth(bit)) || bit == QZRAPI_OCCMD_COM9_256 ||
             bit == QZRAPI_OCCMD_BT_COM;
    default: return false;
  }
}

// A Bluetooth serial port is scanned for the encoders that sit behind one
// (Zentr, Oskr EEG); a wired port for the protocols of wired serial links,
// when nobody else holds it.
bool CQZRLiveControl::ComPortPasses(const std::u16string& name, int32_t forced, int32_t pollingInterval) {
  const CSerialPortDiscriminator ports;
  if (!ports.IsBluetoothComPort(name.c_str(), false)) return false;
  if (ports.IsBluetoothComPort(name.c_str())) {
    if (forced != 0 && forced != 10 && forced != 11) return false;
  } else if (forced < 0 || forced > 5 || !PortExists(name.c_str())) {
    return false;
  }
  if (m_Settings.sequencialCOMPortsScan == 0) return true;
  int32_t handle = -1;
  OpenConnection(name.c_str(), pollingInterval, &handle);
  return handle != -1;
}

void CQZRLiveControl::StartDetection(std::vector<std::unique_ptr<CQZREncoderDetection>>& workers,
                                     const std::u16string& name, int32_t pollingInterval) const {
  // A scan waits for all its workers at once, which the system allows for at
  // most 64 threads; further ports are not scanned.
  if (static_cast<int32_t>(workers.size()) >= kMaxDetectionWorkers) return;
  const std::u16string& prefix = m_Settings.dumpOnDetectFailureFN;
  auto worker = std::make_unique<CQZREncoderDetection>(name.c_str(), prefix.empty() ? nullptr : prefix.c_str(),
                                                       m_liForcedProtocol, pollingInterval);
  worker->SetDetectSettings(m_Settings.detect);
  if (worker->Start(true)) workers.push_back(std::move(worker));
}

// With host localhost, port 4000 and a count of 3 the names are TCP:localhost:4000,
// TCP:localhost:4001 and TCP:localhost:4002; a port of 0 or less turns the scan off.
std::vector<std::u16string> CQZRLiveControl::TcpScanNames() const {
  std::vector<std::u16string> names;
  if (m_Settings.defaultTCPPort <= 0) return names;
  for (int32_t i = 0; i < m_Settings.portScanCount; ++i)
    names.push_back(u"TCP:" + m_Settings.defaultConnectionHostname + u":" + Number(m_Settings.defaultTCPPort + i));
  return names;
}

// The low 28 bits choose ports and options and the top four, when not zero, a forced protocol that
// stays in force for later opens: 0x20000000 sets protocol 2. Worker threads detect on serial, USB
// and Bluetooth HCI ports side by side, while HID and TCP names are opened one after the other on
// this thread. The result is S_OK even when nothing is found.
HRESULT CQZRLiveControl::OpenConnections(uint32_t command, int32_t pollingInterval, uint32_t* scanned,
                                         uint32_t* detected) {
  if (scanned) *scanned = 0;
  if (detected) *detected = 0;
  if (command > 0x0FFFFFFF) m_liForcedProtocol = static_cast<int32_t>(command >> 28);
  // Closing first gives up the ports, which the scan could otherwise find in use.
  if (!(command & QZRAPI_OCCMD_KEEPEXISTING)) CloseConnections();
  SetTrayState(1);
  const int32_t forced = m_liForcedProtocol;
  const bool all = (command & QZRAPI_OCCMD_AUTODETECT) != 0;
  std::vector<std::unique_ptr<CQZREncoderDetection>> workers;
  for (uint32_t bit = QZRAPI_OCCMD_COM1; bit <= 0x0FFFFFFF; bit <<= 1) {
    if (!PortBitAllowed(bit, forced) || (!all && !(command & bit))) continue;
    if (bit >= QZRAPI_OCCMD_COM1 && bit <= QZRAPI_OCCMD_COM8) {
      // The name comes from the bit's position: bit 2 gives COM1 and bit 9 gives COM8.
      const std::u16string name = u"COM" + Number(std::countr_zero(bit) - 1);
      if (ComPortPasses(name, forced, pollingInterval)) StartDetection(workers, name, pollingInterval);
    } else if (bit >= QZRAPI_OCCMD_QZUSB0 && bit <= QZRAPI_OCCMD_QZUSB3) {
      // Bit 10 gives USB:0 and bit 13 gives USB:3.
      const std::u16string name = u"USB:" + Number(std::countr_zero(bit) - 10);
      if (CanOpenUsbDevice(name.c_str())) StartDetection(workers, name, pollingInterval);
    } else if (bit == QZRAPI_OCCMD_AURELON_CORVIX) {
      // These opens enter the table at once and show in neither `scanned` nor `detected`, which
      // are filled from the workers alone.
      for (int32_t n = 0; n < 4; ++n) {
        int32_t handle = -1;
        OpenConnection((u"HID:" + Number(n)).c_str(), pollingInterval, &handle);
      }
    } else if (bit == QZRAPI_OCCMD_TCP) {
      for (const std::u16string& name : TcpScanNames()) {
        int32_t handle = -1;
        OpenConnection(name.c_str(), pollingInterval, &handle);
      }
    } else if (bit == QZRAPI_OCCMD_HCIBT) {
      StartDetection(workers, u"HCIBT:AUTO", pollingInterval);
    } else if (bit == QZRAPI_OCCMD_COM9_256) {
      COMPortList ports;
      CSerialPortDiscriminator().EnumerateComPorts(ports);
      for (const COMPortEntry& port : ports) {
        if (port.number <= 8) continue;
        const std::u16string name = u"\\\\.\\COM" + Number(port.number);
        if (ComPortPasses(name, forced, pollingInterval)) StartDetection(workers, name, pollingInterval);
      }
    }
  }
  for (auto& worker : workers) worker->Join();
  RemoveBluetoothTwins(workers);
  for (auto& worker : workers) {
    if (scanned) *scanned |= worker->GetScannedBit();
    // The bit is read before the encoder is taken out of the worker. If the table is full, Adopt
    // leaves the encoder in the local pointer, which destroys it at the end of the turn.
    const uint32_t bit = worker->GetDetectedBit();
    std::unique_ptr<CQZREncoder> encoder = worker->TakeDetectedEncoder();
    if (encoder) {
      if (detected) *detected |= bit;
      Adopt(encoder);
    }
    worker.reset();
  }
  SetTrayState(0);
  return S_OK;
}

namespace {

// One encoder, found twice: by its serial text, or by its encoder id.
bool SameEncoder(const CQZREncoder& a, const CQZREncoder& b) {
  // Empty serial numbers do not match each other, and an id of -1 counts as unknown, so two
  // encoders that tell nothing about themselves stay apart.
  const TCHAR* serialA = a.GetSerialNumber();
  const TCHAR* serialB = b.GetSerialNumber();
  if (serialA && serialB && *serialA && std::u16string_view(serialA) == serialB) return true;
  int32_t idA = -1, idB = -1;
  return a.Info().GetEncoderID(idA) && b.Info().GetEncoderID(idB) && idA != -1 && idA == idB;
}

}  // namespace

void CQZRLiveControl::RemoveBluetoothTwins(std::vector<std::unique_ptr<CQZREncoderDetection>>& workers) {
  // An encoder reached over Bluetooth HCI is often also reached over its
  // Bluetooth serial port: the serial port's copy is kept.
  for (auto& worker : workers) {
    const CQZREncoder* encoder = worker->DetectedEncoder();
    if (!encoder || encoder->GetConnectionType() != QZRAPI_CT_HCIBT) continue;
    // Workers already removed in this loop are null, hence the test on `other`. Of two Bluetooth
    // HCI finds of one encoder the first goes, and the second then has no twin left and stays.
    const bool twin = std::any_of(workers.begin(), workers.end(), [&](const auto& other) {
      return other && other != worker && other->DetectedEncoder() && SameEncoder(*encoder, *other->DetectedEncoder());
    });
    if (twin) worker.reset();
  }
  std::erase(workers, nullptr);
}

// Takes the encoder over when a slot is free; otherwise it returns -1 and the caller still owns
// it. The pointer must not be null, as null would match the first empty slot.
int32_t CQZRLiveControl::Adopt(std::unique_ptr<CQZREncoder>& encoder) {
  std::lock_guard guard(m_EncoderLock);
  for (int32_t i = 0; i < kQZRMaxEncoders; ++i)
    if (EncoderAt(i) == encoder.get()) return i;
  int32_t slot = -1;
  for (int32_t i = 0; slot < 0 && i < kQZRMaxEncoders; ++i)
    if (!EncoderAt(i)) slot = i;
  if (slot < 0) return -1;
  encoder->SetLatencyTimer(m_Settings.latencyTimer);
  encoder->SetHandle(slot);
  encoder->SetLiveIntimate(this);
  m_Encoders[static_cast<size_t>(slot)] = EncoderSlot{std::move(encoder), -1};
  ++m_liEncoderCount;
  m_liHighestEncoder = std::max(m_liHighestEncoder, slot);
  RecomputeGlobalTickRate();
  // Each adoption makes the lowest handle the master again, so a client's own choice has to follow
  // its opens.
  SetMasterEncoderHND(FirstEncoderHND());
  return slot;
}

void CQZRLiveControl::RecomputeGlobalTickRate() {
  int64_t rate = 1;
  for (int32_t i = 0; i <= m_liHighestEncoder; ++i) {
    const CQZREncoder* encoder = EncoderAt(i);
    if (!encoder) continue;
    const auto tick = static_cast<int64_t>(encoder->Protocol() ? encoder->Protocol()->GetTickRate() : 0);
    // The least common multiple, so that each encoder's tick is a whole number of global ticks:
    // rates of 256 and 160 give 1280. One encoder without a tick rate makes the result 0, and it
    // stays 0 for the rest of the loop. Without encoders the rate is 1.
    rate = tick == 0 ? 0 : (rate == 0 ? 0 : std::lcm(rate, tick));
  }
  m_liGlobalTickRate = static_cast<int32_t>(rate);
}

// ---- Acquisition -------------------------------------------------------------------

int32_t CQZRLiveControl::GetMasterEncoderHND() const {
  std::lock_guard guard(m_EncoderLock);
  return m_pMasterEncoder ? m_pMasterEncoder->GetHandle() : -1;
}

HRESULT CQZRLiveControl::SetMasterEncoderHND(int32_t handle) {
  return WithEncoder(handle, [&](CQZREncoder& encoder) {
    m_pMasterEncoder = &encoder;
    return S_OK;
  });
}

void CQZRLiveControl::SetSyncSendTrigger(int32_t value) {
  m_liSyncSendTrigger = value;
  // Switching the trigger on while running does not send a late pulse.
  m_bTriggerSent = true;
}

HRESULT CQZRLiveControl::SetSyncSendPeriodicInterval(int32_t milliseconds) {
  if (milliseconds < 0) return QZRResult(QZRAPI_E_INVALID_PROPERTY);
  std::lock_guard guard(m_EncoderLock);
  m_liSyncSendPeriodicInterval = milliseconds;
  m_PeriodicSyncTimer.Start(milliseconds);
  return S_OK;
}

// Also the way a spoiled synchronisation is retried, when SyncStep calls it on the worker. It
// returns before synchronisation is done; SyncStep finishes that, and until then readers see no
// samples.
HRESULT CQZRLiveControl::StartChannels() {
  std::lock_guard encoderGuard(m_EncoderLock);
  std::lock_guard channelGuard(m_ChannelLock);
  // Set before the encoders start, so that a gap reported during the start already leads to a
  // retry.
  SyncStateChange(QZRAPI_SST_IN_PROGRESS);
  m_liPulsePhase = 0;
  m_bHoldingData = true;
  const bool waitTrigger = m_liSyncWaitTrigger != 0;
  for (const EncoderSlot& slot : m_Encoders)
    if (slot.encoder) slot.encoder->StartChannels(waitTrigger);
  m_bRunning = true;
  m_bTriggerSent = false;
  for (const auto& channel : m_Channels)
    if (channel) channel->ResetForStart();
  SetTrayState(2);
  m_SyncTimeoutTimer.Start(std::max<int32_t>(m_liSyncTimeout, 0));
  m_PeriodicSyncTimer.Start(m_liSyncSendPeriodicInterval);
  return S_OK;
}

HRESULT CQZRLiveControl::StopChannels() {
  std::lock_guard encoderGuard(m_EncoderLock);
  std::lock_guard channelGuard(m_ChannelLock);
  for (const EncoderSlot& slot : m_Encoders)
    if (slot.encoder) slot.encoder->StopChannels();
  // m_bHoldingData is left alone, so after a completed synchronisation a stop does not hide the
  // samples still queued.
  m_bRunning = false;
  for (const auto& channel : m_Channels)
    if (channel) channel->UpdateAllGo();
  SetTrayState(0);
  SyncStateChange(QZRAPI_SST_NOT_STARTED);
  return S_OK;
}

// One worker pass. Both locks are held throughout, so client calls that need the tables wait for
// it, and no encoder or channel can be taken away by another thread in the middle.
void CQZRLiveControl::Run() {
  std::lock_guard encoderGuard(m_EncoderLock);
  std::lock_guard channelGuard(m_ChannelLock);
  for (int32_t i = 0; i <= m_liHighestEncoder; ++i) {
    CQZREncoder* encoder = EncoderAt(i);
    if (!encoder) continue;
    encoder->Process();
    if (m_bGapEncoderOfflineFill && encoder->GetState() == QZRAPI_ES_OFFLINE) encoder->FillOffline();
  }
  int32_t smallest = -1;
  for (int32_t i = 0; i <= m_liHighestChannel; ++i) {
    CQZRChannel* channel = ChannelAt(i);
    if (!channel) continue;
    channel->NotifyIfDue();
    if (!channel->IsAllGo()) continue;
    // Ticks make channels of different rates comparable: 10 samples of 8 ticks are 80, 100 samples
    // of 1 tick are 100, and the smallest is 80. It stays -1 when no channel is ready, which
    // becomes 0 below.
    const int32_t ticks = channel->SamplesAvailable() * channel->GetTicksPerSample();
    smallest = smallest < 0 ? ticks : std::min(smallest, ticks);
  }
  m_liMinTicksAvailable = (m_bHoldingData || smallest < 0) ? 0 : smallest;
  if (m_liEncoderCount == 0 || !m_bRunning || !m_pMasterEncoder) return;
  PulseStep();
  SyncStep();
  PeriodicStep();
}

// Phase 1 means a pulse is on its way, and no other starts until the master has finished it.
void CQZRLiveControl::PulseStep() {
  if (m_liPulsePhase == 1) {
    if (m_pMasterEncoder->GetSyncPulseState() != 1) m_liPulsePhase = 0;
    return;
  }
  const bool oneShot = m_liSyncSendTrigger != 0 && !m_bTriggerSent;
  const bool periodic = m_liSyncSendPeriodic != 0 && m_PeriodicSyncTimer.Expired();
  if (!oneShot && !periodic) return;
  // Whichever cause was due, both are settled: a periodic pulse also uses up a waiting one-shot,
  // and a one-shot puts the next periodic pulse a full interval away.
  m_bTriggerSent = true;
  m_PeriodicSyncTimer.Restart();
  m_pMasterEncoder->SendSyncPulse();
  m_liPulsePhase = 1;
}

// False means either not yet or failed; `failed` tells them apart. An encoder found not online
// ends the whole acquisition from here, in the periodic check as well as at the start.
bool CQZRLiveControl::AllEncodersTriggered(bool& failed) {
  failed = false;
  for (int32_t i = 0; i <= m_liHighestEncoder; ++i) {
    CQZREncoder* encoder = EncoderAt(i);
    if (!encoder) continue;
    if (encoder->GetState() != QZRAPI_ES_ONLINE) {
      failed = true;
      // Posted ahead of StopChannels, whose own change to not started follows, so the client
      // learns the reason first.
      SyncStateChange(QZRAPI_SST_FAILED_OFFLINE);
      StopChannels();
      return false;
    }
    if (!encoder->IsTriggerReceived()) return false;
  }
  return true;
}

void CQZRLiveControl::SyncStep() {
  switch (m_liSyncState) {
    case QZRAPI_SST_FAILED_RETRYING: StartChannels(); return;
    case QZRAPI_SST_IN_PROGRESS: {
      // A gap may turn the state to a retry at any moment of this pass: the
      // pass's outcome stands only while the synchronisation is in progress,
      // and the next pass restarts it otherwise.
      if (m_liSyncWaitTrigger == 0) {
        SyncStateChangeFrom(QZRAPI_SST_IN_PROGRESS, QZRAPI_SST_SUCCEEDED);
        return;
      }
      if (m_liSyncTimeout > 0 && m_SyncTimeoutTimer.Expired()) {
        // Stops only if the state really moved; if a gap came first, the next pass starts over
        // instead.
        if (SyncStateChangeFrom(QZRAPI_SST_IN_PROGRESS, QZRAPI_SST_FAILED_TIMEOUT)) StopChannels();
        return;
      }
      bool failed = false;
      if (AllEncodersTriggered(failed)) SyncStateChangeFrom(QZRAPI_SST_IN_PROGRESS, QZRAPI_SST_SUCCEEDED);
      return;
    }
    // Reached on a pass after the success was posted; from here on readers get their samples.
    case QZRAPI_SST_SUCCEEDED: m_bHoldingData = false; return;
    default: return;
  }
}

// Phase 0 arms every encoder's trigger; phase 1 waits until all have received it, then compares
// the tick each one noted with the master's, and the cycle starts again.
void CQZRLiveControl::PeriodicStep() {
  const bool on = m_liSyncProcessPeriodic != 0 && m_bRunning;
  if (m_liPeriodicPhase == 0) {
    if (!on || m_liSyncState == QZRAPI_SST_IN_PROGRESS) return;
    for (const EncoderSlot& slot : m_Encoders)
      if (slot.encoder) slot.encoder->ArmTrigger();
    m_liPeriodicPhase = 1;
    return;
  }
  // A phase left over from an earlier run also ends here, since a new start holds the data.
  if (!on || m_bHoldingData) {
    m_liPeriodicPhase = 0;
    return;
  }
  bool failed = false;
  if (!AllEncodersTriggered(failed)) return;
  const int32_t masterTick = m_pMasterEncoder->GetTriggerTick();
  for (int32_t i = 0; i <= m_liHighestEncoder; ++i) {
    CQZREncoder* encoder = EncoderAt(i);
    if (!encoder) continue;
    // With the master at 1000, an encoder at 1012 is 12 ahead and one at 990 is -10; the master
    // itself gets 0.
    const auto ahead = static_cast<float>(encoder->GetTriggerTick() - masterTick);
    encoder->SetTicksAhead(ahead);
    TicksAheadUpdate(i, static_cast<int32_t>(ahead));
  }
  m_liPeriodicPhase = 0;
}

// ---- Settings that reach every channel -------------------------------------------------

void CQZRLiveControl::SetGapFillValue(float value) {
  std::lock_guard guard(m_ChannelLock);
  // Kept for channels added later as well; the lock keeps a channel from being added between the
  // store and the loop.
  m_fGapFillValue = value;
  for (const auto& channel : m_Channels)
    if (channel) channel->Queue().SetGapFillValue(value);
}

void CQZRLiveControl::SetShortReadMask(int32_t mask) {
  std::lock_guard guard(m_ChannelLock);
  m_liShortReadMask = mask;
  for (const auto& channel : m_Channels)
    if (channel) channel->Queue().SetShortReadMask(mask);
}

HRESULT CQZRLiveControl::SetImpCheckType(int32_t type) {
  if (type != QZRAPI_IMPCHECK_TYPE_RESISTIVE && type != QZRAPI_IMPCHECK_TYPE_TOTAL)
    return QZRResult(QZRAPI_E_INVALID_PROPERTY);
  std::lock_guard guard(m_ChannelLock);
  m_liImpCheckType = type;
  for (const auto& channel : m_Channels)
    if (channel) channel->ImpCheck().SetCalculationType(type);
  return S_OK;
}

HRESULT CQZRLiveControl::SetSDASyncMode(int32_t mode) {
  if (mode == QZRAPI_SDASM_FILL_SLOW_CHANNELS) return QZRResult(QZRAPI_E_NOT_IMPLEMENTED);
  if (mode != QZRAPI_SDASM_NONE && mode != QZRAPI_SDASM_WAIT_FIRST_SLOW_CHANNEL)
    return QZRResult(QZRAPI_E_INVALID_PROPERTY);
  m_liSDASyncMode = mode;
  return S_OK;
}

// ---- Notifications ---------------------------------------------------------------

HRESULT CQZRLiveControl::RegisterClientThreadId(uint32_t threadId) {
  // An empty message tests the id: posting fails for a thread that does not exist or has no
  // message queue. An id of 0 skips the test and sends notifications to the panel again.
  if (threadId != 0 && !PostThreadMessage(threadId, WM_NULL, 0, 0)) return QZRResult(QZRAPI_E_INVALID_PROPERTY);
  m_dwClientThreadId = threadId;
  return S_OK;
}

// A registered client thread takes the message in place of the panel. Messages are posted, not
// sent, so the worker does not wait for the client while it holds the table locks.
void CQZRLiveControl::Post(uint32_t activeBit, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!(static_cast<uint32_t>(m_liNotificationMask.load()) & activeBit)) return;
  if (const DWORD thread = m_dwClientThreadId) {
    PostThreadMessage(thread, message, wParam, lParam);
    return;
  }
  if (m_hNotifyWnd) PostMessage(m_hNotifyWnd, message, wParam, lParam);
}

namespace {

// Passing through 32 unsigned bits keeps the upper half of a 64-bit WPARAM zero: -1 travels as
// 0xFFFFFFFF, and RelayNotification turns it back into -1.
WPARAM W(int32_t value) { return static_cast<WPARAM>(static_cast<uint32_t>(value)); }
LPARAM L(int32_t value) { return static_cast<LPARAM>(value); }

}  // namespace

void CQZRLiveControl::ChannelData(int32_t channel, int32_t samples) {
  Post(QZRAPI_ON_CHANNEL_DATA_ACTIVE, QZRAPI_WM_ON_CHANNEL_DATA, W(channel), L(samples));
}
void CQZRLiveControl::EventSwitch(int32_t encoder, int32_t tick) {
  Post(QZRAPI_ON_EVENT_SWITCH_ACTIVE, QZRAPI_WM_ON_EVENT_SWITCH, W(encoder), L(tick));
}
void CQZRLiveControl::SensorStateChange(int32_t channel, int32_t state) {
  Post(QZRAPI_ON_SENSOR_STATE_CHANGE_ACTIVE, QZRAPI_WM_ON_SENSOR_STATE_CHANGE, W(channel), L(state));
}
void CQZRLiveControl::EncoderStateChange(int32_t encoder, int32_t state) {
  Post(QZRAPI_ON_ENCODER_STATE_CHANGE_ACTIVE, QZRAPI_WM_ON_ENCODER_STATE_CHANGE, W(encoder), L(state));
}
void CQZRLiveControl::DataOverflow(int32_t channel, int32_t) {
  Post(QZRAPI_ON_DATA_OVERFLOW_ACTIVE, QZRAPI_WM_ON_DATA_OVERFLOW, W(channel), 1);
}
void CQZRLiveControl::DataError(int32_t encoder, int32_t) {
  Post(QZRAPI_ON_DATA_ERROR_ACTIVE, QZRAPI_WM_ON_DATA_ERROR, W(encoder), 0);
}
void CQZRLiveControl::DataTimeOut(int32_t encoder, int32_t) {
  Post(QZRAPI_ON_DATA_TIMEOUT_ACTIVE, QZRAPI_WM_ON_DATA_TIMEOUT, W(encoder), 0);
}
void CQZRLiveControl::ImpCheckResults(int32_t channel, int32_t) {
  Post(QZRAPI_ON_IMP_CHECK_RESULTS_ACTIVE, QZRAPI_WM_ON_IMP_CHECK_RESULTS, W(channel), 0);
}
// The state and its notification change as one step: the worker and an
// encoder's gap move it from different threads, and the client must get the
// states in the order the state took them.
void CQZRLiveControl::SyncStateChange(int32_t newState) {
  std::lock_guard guard(m_SyncStateLock);
  PostSyncState(newState);
}
// Test and change are one step under the lock. If a gap has already turned the state to retrying,
// the worker's late success is refused with false and the next pass restarts.
bool CQZRLiveControl::SyncStateChangeFrom(int32_t from, int32_t newState) {
  std::lock_guard guard(m_SyncStateLock);
  if (m_liSyncState != from) return false;
  PostSyncState(newState);
  return true;
}
// The caller holds m_SyncStateLock. Setting the state it already has posts nothing.
void CQZRLiveControl::PostSyncState(int32_t newState) {
  if (m_liSyncState.exchange(newState) == newState) return;
  Post(QZRAPI_ON_SYNC_STATE_CHANGE, QZRAPI_WM_ON_SYNC_STATE_CHANGE, W(newState), 0);
}
void CQZRLiveControl::EventSwitchOff(int32_t encoder, int32_t tick) {
  Post(QZRAPI_ON_EVENT_SWITCH_OFF, QZRAPI_WM_ON_EVENT_SWITCH_OFF, W(encoder), L(tick));
}
void CQZRLiveControl::DataGap(int32_t encoder, int32_t gapStart, int32_t gapSize) {
  // A gap while encoders synchronise spoils the common start: try again.
  SyncStateChangeFrom(QZRAPI_SST_IN_PROGRESS, QZRAPI_SST_FAILED_RETRYING);
  // The handle takes the top 8 bits and the size the low 24, so encoder 2 with a gap of 300 gives
  // 0x0200012C. A size must stay below 16777216, or it would run into the handle.
  const uint32_t packed = (static_cast<uint32_t>(encoder) << 24) | static_cast<uint32_t>(gapSize);
  Post(QZRAPI_ON_DATA_GAP, QZRAPI_WM_ON_DATA_GAP, static_cast<WPARAM>(packed), L(gapStart));
}
void CQZRLiveControl::TicksAheadUpdate(int32_t encoder, int32_t ticksAhead) {
  Post(QZRAPI_ON_TICKSAHEAD_UPDATE, QZRAPI_WM_ON_TICKSAHEAD_UPDATE, W(encoder), L(ticksAhead));
}
void CQZRLiveControl::EventOutputFailure(int32_t encoder, bool requestedState) {
  Post(QZRAPI_ON_EVENT_OUTPUT_FAILURE, QZRAPI_WM_ON_EVENT_OUTPUT_FAILURE, W(encoder), requestedState ? 1 : 0);
}

// Undoes the packing of the posting methods. The event id is the message's place in the range,
// counted from 1, so the order of the message numbers is part of what the handler sees.
void CQZRLiveControl::RelayNotification(UINT message, WPARAM wParam, LPARAM lParam) {
  const auto id = static_cast<int32_t>(message - QZRAPI_WM_ON_CHANNEL_DATA + 1);
  const auto w = static_cast<int32_t>(static_cast<uint32_t>(wParam));
  const auto l = static_cast<int32_t>(lParam);
  switch (message) {
    case QZRAPI_WM_ON_DATA_TIMEOUT:
    case QZRAPI_WM_ON_TICKSAHEAD_UPDATE: Fire(m_EventHandler, id, {w}); return;
    case QZRAPI_WM_ON_DATA_GAP:
      // The handler gets encoder, start and size: 0x0200012C splits into 2 and 300.
      Fire(m_EventHandler, id, {static_cast<int32_t>(static_cast<uint32_t>(w) >> 24), l, w & 0xFFFFFF});
      return;
    default: Fire(m_EventHandler, id, {w, l}); return;
  }
}

void CQZRLiveControl::Fire(const EventHandler& handler, int32_t id, std::vector<int32_t> arguments) const {
  // Called directly on the current thread, which for the internal events means with table locks
  // held; an unset handler is skipped.
  if (handler) handler(id, arguments);
}
