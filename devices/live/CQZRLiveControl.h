// The live encoder control's object model without its COM dress: up to 16
// open encoders and 512 channels addressed by handle, opening connections
// (one by name, or a scan by command bits with one detection worker per
// port), starting and stopping the channels, the worker pass every 10 ms
// over all encoders with the synchronisation of several encoders, and the
// notifications, posted to a registered thread or, without one, relayed as
// events through a hidden window on the creating thread.
//
// Every member answers an HRESULT as the COM members do; the COM object
// publishes the failures as error information. Two re-entrant locks guard the
// tables: the encoder lock is always taken first and released last, and
// every path releases what it took (they are scoped guards).
#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "devices/live/CQZRAPI_Exception.h"
#include "devices/live/CQZRChannel.h"
#include "devices/live/CQZREncoder.h"
#include "devices/live/CQZRLiveIntimate.h"
#include "devices/live/CQZRLiveSettings.h"
#include "devices/live/CQZRTimer2.h"
#include "devices/live/CQZRWorkerThread5.h"
#include "devices/live/IQZRLive.h"
#include "win32/UserTypes.h"

// The control's codes that the engine's error enumeration does not name.
inline constexpr uint32_t QZRAPI_E_UNKNOWN_SERIAL = 0x800400E2;
inline constexpr uint32_t QZRAPI_E_OVERLAPPING_HND = 0x800400E6;
inline constexpr uint32_t QZRAPI_E_PORT_IN_USE = 0x800400E9;
inline constexpr uint32_t QZRAPI_E_ALREADY_OPEN = 0x800400EA;
inline constexpr uint32_t QZRAPI_E_INDEX_RANGE = 0x800400EC;
inline constexpr uint32_t QZRAPI_E_NOT_AVAILABLE = 0x800400F7;
inline constexpr uint32_t QZRAPI_E_INVALID_POSITION = 0x800400FD;
inline constexpr uint32_t QZRAPI_E_INVALID_POINTER = 0x800400FE;

inline HRESULT QZRResult(uint32_t code) { return static_cast<HRESULT>(code); }

class CQZRLiveConfigDlg;
class CQZREncoderDetection;

class CQZRLiveControl : public CQZRLiveIntimate, private CQZRWorkerThread5 {
 public:
  using EventHandler = std::function<void(int32_t dispatchId, const std::vector<int32_t>& arguments)>;

  CQZRLiveControl();
  ~CQZRLiveControl() override;
  CQZRLiveControl(const CQZRLiveControl&) = delete;
  CQZRLiveControl& operator=(const CQZRLiveControl&) = delete;

  // Reads the settings, starts the worker and makes the notification window
  // on the calling thread; 0x800400ED when the worker or window cannot be had.
  // Calling it again releases what the first call set up.
  HRESULT Initialize();

  // Events of _IQZRLiveEvents, raised on the creating thread when no client
  // thread is registered; and the internal destruction events.
  void SetEventHandler(EventHandler handler) { m_EventHandler = std::move(handler); }
  void SetInternalEventHandler(EventHandler handler) { m_InternalEventHandler = std::move(handler); }

  // ---- Handles --------------------------------------------------------------
  int32_t EncoderCount() const { return m_liEncoderCount; }
  int32_t ChannelCount() const { return m_liChannelCount; }
  HRESULT GetFirstEncoderHND(int32_t* handle);
  HRESULT GetNextEncoderHND(int32_t* handle);
  HRESULT GetFirstChannelHND(int32_t* handle);
  HRESULT GetNextChannelHND(int32_t* handle);
  HRESULT AssignEncoderHND(const TCHAR* serialNumber, int32_t newHandle);
  HRESULT AddChannel(int32_t encoder, int32_t physicalIndex, int32_t* channelHandle);
  HRESULT AutoSetupChannels();
  HRESULT DropChannel(int32_t channel);
  HRESULT DropChannels();
  HRESULT CloseConnection(int32_t encoder);
  HRESULT CloseConnections();
  HRESULT GetFirstChannelHNDOfEncoder(int32_t encoder, int32_t* channel);
  HRESULT SetFirstChannelHND(int32_t encoder, int32_t start);
  HRESULT GetRequestedFirstChannelHND(int32_t encoder, int32_t* start);

  // Runs `action` on the encoder or channel of a handle under its lock;
  // 0x800400DD / 0x800400DE for a handle without an object.
  template <class Action>
  HRESULT WithEncoder(int32_t handle, Action action) {
    std::lock_guard guard(m_EncoderLock);
    CQZREncoder* encoder = EncoderAt(handle);
    if (!encoder) return QZRResult(QZRAPI_E_ILLEGAL_ENCODER_HND);
    return action(*encoder);
  }
  template <class Action>
  HRESULT WithChannel(int32_t handle, Action action) {
    std::lock_guard guard(m_ChannelLock);
    CQZRChannel* channel = ChannelAt(handle);
    if (!channel) return QZRResult(QZRAPI_E_ILLEGAL_CHANNEL_HND);
    return action(*channel);
  }

  // ---- Samples --------------------------------------------------------------
  HRESULT SamplesAvailable(int32_t channel, int32_t* count);
  HRESULT ReadChannelData(int32_t channel, float* buffer, int32_t* count, int32_t* stoppedAtEvent);
  HRESULT SetChannelActive(int32_t channel, int32_t active);
  HRESULT SetForceSensor(int32_t channel, int32_t forced);
  HRESULT SetEncoderModelType(int32_t encoder, int32_t model);
  HRESULT GetChannelPhysicalIndex(int32_t channel, int32_t* index);
  // The channel's sample-delay adjustment. Switching it on picks the
  // channel's filter by its encoder's model and protocol; when that fails
  // the answer is E_FAIL and `status` the filter bank status (for its text).
  HRESULT GetSampleDelayActive(int32_t channel, int32_t* active);
  HRESULT SetSampleDelayActive(int32_t channel, int32_t active, int32_t* status = nullptr);
  // Loads the program's filter bank set (the built-in one for an empty
  // name); E_FAIL with the status when it cannot.
  HRESULT LoadFilterBank(const TCHAR* fileName, int32_t* status = nullptr);

  // ---- Connections ----------------------------------------------------------
  HRESULT OpenConnection(const TCHAR* name, int32_t pollingInterval, int32_t* handle);
  HRESULT OpenConnections(uint32_t command, int32_t pollingInterval, uint32_t* scanned, uint32_t* detected);
  int32_t ForcedProtocol() const { return m_liForcedProtocol; }
  HRESULT SetForcedProtocol(int32_t protocol);

  // ---- Acquisition and synchronisation ----------------------------------------
  HRESULT StartChannels();
  HRESULT StopChannels();
  int32_t SyncState() const { return m_liSyncState; }
  int32_t MinTicksAvailable() const { return m_liMinTicksAvailable; }
  bool IsHoldingData() const { return m_bHoldingData; }
  int32_t GetMasterEncoderHND() const;
  HRESULT SetMasterEncoderHND(int32_t encoder);
  int32_t SyncSendTrigger() const { return m_liSyncSendTrigger; }
  void SetSyncSendTrigger(int32_t value);
  int32_t SyncWaitTrigger() const { return m_liSyncWaitTrigger; }
  void SetSyncWaitTrigger(int32_t value) { m_liSyncWaitTrigger = value; }
  int32_t SyncSendPeriodic() const { return m_liSyncSendPeriodic; }
  void SetSyncSendPeriodic(int32_t value) { m_liSyncSendPeriodic = value; }
  int32_t SyncProcessPeriodic() const { return m_liSyncProcessPeriodic; }
  void SetSyncProcessPeriodic(int32_t value) { m_liSyncProcessPeriodic = value; }
  int32_t SyncSendPeriodicInterval() const { return m_liSyncSendPeriodicInterval; }
  HRESULT SetSyncSendPeriodicInterval(int32_t milliseconds);
  int32_t SyncTimeout() const { return m_liSyncTimeout; }
  void SetSyncTimeout(int32_t milliseconds) { m_liSyncTimeout = milliseconds; }
  int32_t TrayState() const { return m_liTrayState; }

  // ---- Gap fill and queue settings ----------------------------------------------
  void SetGapFillValue(float value);
  void SetShortReadMask(int32_t mask);
  int32_t ShortReadMask() const { return m_liShortReadMask; }
  void SetGapChannelFill(int32_t value) { m_bGapChannelFill = value == 1; }
  void SetGapChannelForceFill(int32_t value) { m_bGapChannelForceFill = value == 1; }
  void SetGapEncoderFill(int32_t value) { m_bGapEncoderFill = value == 1; }
  void SetGapEncoderOfflineFill(int32_t value) { m_bGapEncoderOfflineFill = value == 1; }
  void SetGapEncoderLateFill(int32_t value) { m_bGapEncoderLateFill = value == 1; }
  void SetGapLateFillLatency(int32_t milliseconds) { m_liGapLateFillLatency = milliseconds; }
  int32_t ImpCheckType() const { return m_liImpCheckType; }
  HRESULT SetImpCheckType(int32_t type);
  HRESULT SetSDASyncMode(int32_t mode);

  // ---- Notifications --------------------------------------------------------
  HRESULT RegisterClientThreadId(uint32_t threadId);
  uint32_t ClientThreadId() const { return m_dwClientThreadId; }
  int32_t NotificationMask() const { return m_liNotificationMask; }
  void SetNotificationMask(int32_t mask) { m_liNotificationMask = mask; }
  // The hidden control panel, which the notifications are posted to when no
  // client thread is registered.
  HWND NotificationWindow() const { return m_hNotifyWnd; }
  // Producers inside the control that the engine interface does not carry.
  void SyncStateChange(int32_t newState);
  void TicksAheadUpdate(int32_t encoder, int32_t ticksAhead);
  // The window's relay of one posted notification to its event.
  void RelayNotification(UINT message, WPARAM wParam, LPARAM lParam);

  // CQZRLiveIntimate: encoder and channel notifications.
  void EventSwitch(int32_t encoder, int32_t tick) override;
  void EventSwitchOff(int32_t encoder, int32_t tick) override;
  void EncoderStateChange(int32_t encoder, int32_t publicState) override;
  void DataError(int32_t encoder, int32_t detail) override;
  void DataTimeOut(int32_t encoder, int32_t detail) override;
  void DataGap(int32_t encoder, int32_t gapStartTick, int32_t gapSize) override;
  void EventOutputFailure(int32_t encoder, bool requestedState) override;
  void ChannelData(int32_t channel, int32_t samplesAvailable) override;
  void DataOverflow(int32_t channel, int32_t detail) override;
  void SensorStateChange(int32_t channel, int32_t state) override;
  void ImpCheckResults(int32_t channel, int32_t detail) override;
  // CQZRLiveIntimate: settings the engine reads.
  bool IsRunning() const override { return m_bRunning; }
  int32_t GlobalTickRate() const override { return m_liGlobalTickRate; }
  float GapFillValue() const override { return m_fGapFillValue; }
  bool GapChannelFill() const override { return m_bGapChannelFill; }
  bool GapChannelForceFill() const override { return m_bGapChannelForceFill; }
  bool GapEncoderOfflineFill() const override { return m_bGapEncoderOfflineFill; }
  bool GapEncoderFill() const override { return m_bGapEncoderFill; }
  bool GapEncoderLateFill() const override { return m_bGapEncoderLateFill; }
  int32_t GapLateFillLatency() const override { return m_liGapLateFillLatency; }
  int32_t SDASyncMode() const override { return m_liSDASyncMode; }

  // The connection names a command scans synchronously over TCP.
  std::vector<std::u16string> TcpScanNames() const;
  // The encoder object behind a handle (null when none), for the COM views;
  // use it under the encoder lock.
  CQZREncoder* EncoderAt(int32_t handle) const;
  CQZRChannel* ChannelAt(int32_t handle) const;
  std::recursive_mutex& EncoderLock() { return m_EncoderLock; }
  std::recursive_mutex& ChannelLock() { return m_ChannelLock; }

 private:
  struct EncoderSlot {
    std::unique_ptr<CQZREncoder> encoder;
    int32_t requestedFirstChannel = -1;  // base handle for AutoSetupChannels
  };

  void Release();
  // CQZRWorkerThread5: the worker pass.
  bool OnThreadStart() override;
  void Run() override;
  void PulseStep();
  void SyncStep();
  void PeriodicStep();
  // True when every encoder is online and triggered; false to wait. An
  // encoder that is not online fails the synchronisation and stops.
  bool AllEncodersTriggered(bool& failed);

  std::unique_ptr<CQZREncoder> CreateEncoder(const TCHAR* name, int32_t pollingInterval, int32_t forcedProtocol,
                                             const std::u16string& dumpPrefix) const;
  int32_t Adopt(std::unique_ptr<CQZREncoder>& encoder);
  void RecomputeGlobalTickRate();
  void RecomputeHighestEncoder();
  void RecomputeHighestChannel();
  int32_t FirstEncoderHND() const;
  bool PortBitAllowed(uint32_t bit, int32_t forced) const;
  bool ComPortPasses(const std::u16string& name, int32_t forced, int32_t pollingInterval);
  static void RemoveBluetoothTwins(std::vector<std::unique_ptr<CQZREncoderDetection>>& workers);
  void StartDetection(std::vector<std::unique_ptr<class CQZREncoderDetection>>& workers, const std::u16string& name,
                      int32_t pollingInterval) const;
  void WaitTenMilliseconds() const;
  // The state, and the panel's icon showing it.
  void SetTrayState(int32_t state);
  void Post(uint32_t activeBit, UINT message, WPARAM wParam, LPARAM lParam);
  // Changes the synchronisation state only from `from`; whether it did.
  bool SyncStateChangeFrom(int32_t from, int32_t newState);
  // The state's change and its notification, under the sync state lock.
  void PostSyncState(int32_t newState);
  bool CreatePanel();
  void Fire(const EventHandler& handler, int32_t id, std::vector<int32_t> arguments) const;

  mutable std::recursive_mutex m_EncoderLock;
  mutable std::recursive_mutex m_ChannelLock;
  std::array<EncoderSlot, kQZRMaxEncoders> m_Encoders;
  std::atomic<int32_t> m_liEncoderCount{0};
  int32_t m_liHighestEncoder = -1;
  std::array<std::unique_ptr<CQZRChannel>, kQZRMaxChannels> m_Channels;
  std::atomic<int32_t> m_liChannelCount{0};
  int32_t m_liHighestChannel = -1;
  int32_t m_liEncoderCursor = 0;
  int32_t m_liChannelCursor = 0;

  std::atomic<uint32_t> m_dwClientThreadId{0};
  std::atomic<int32_t> m_liNotificationMask{0};
  int32_t m_liShortReadMask = 0;
  std::atomic<float> m_fGapFillValue{0};
  std::atomic<bool> m_bGapChannelFill{false};
  std::atomic<bool> m_bGapChannelForceFill{false};
  std::atomic<bool> m_bGapEncoderFill{false};
  std::atomic<bool> m_bGapEncoderOfflineFill{false};
  std::atomic<bool> m_bGapEncoderLateFill{false};
  std::atomic<int32_t> m_liGapLateFillLatency{0};
  int32_t m_liImpCheckType = 0;
  std::atomic<int32_t> m_liSDASyncMode{0};

  // Held while the state changes and its notification is posted.
  std::mutex m_SyncStateLock;
  std::atomic<int32_t> m_liSyncState{QZRAPI_SST_NOT_STARTED};
  std::atomic<int32_t> m_liSyncSendTrigger{0};
  std::atomic<int32_t> m_liSyncWaitTrigger{0};
  std::atomic<int32_t> m_liSyncSendPeriodic{0};
  std::atomic<int32_t> m_liSyncProcessPeriodic{0};
  std::atomic<bool> m_bTriggerSent{false};
  std::atomic<int32_t> m_liSyncSendPeriodicInterval{5000};
  std::atomic<int32_t> m_liSyncTimeout{0};
  int32_t m_liPulsePhase = 0;
  int32_t m_liPeriodicPhase = 0;
  CQZREncoder* m_pMasterEncoder = nullptr;
  std::atomic<int32_t> m_liGlobalTickRate{1};
  std::atomic<int32_t> m_liMinTicksAvailable{0};
  std::atomic<int32_t> m_liForcedProtocol{0};
  std::atomic<bool> m_bRunning{false};
  std::atomic<bool> m_bHoldingData{false};
  std::atomic<int32_t> m_liTrayState{0};
  CQZRTimer2 m_SyncTimeoutTimer;
  CQZRTimer2 m_PeriodicSyncTimer;

  CQZRLiveSettings m_Settings;
  std::unique_ptr<CQZRLiveConfigDlg> m_pPanel;
  HWND m_hNotifyWnd = nullptr;
  bool m_bWorkerStarted = false;
  EventHandler m_EventHandler;
  EventHandler m_InternalEventHandler;
};
