// The engine behind one open encoder connection: a transport plus the
// protocol its bytes speak. It opens the transport named by a connection
// name, probes for the protocol (detection steps), then on every pass reads
// the transport, feeds the protocol and hands decoded samples to the
// channels on the encoder's inputs, filling gaps, tracking sensor states and
// reporting state changes to the live control.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devices/live/CCommDev.h"
#include "devices/live/CQZRChannel.h"
#include "devices/live/CQZREncoderInfo.h"
#include "devices/live/CQZREncoderIntimate.h"
#include "devices/live/CQZRPacketCallbacks.h"
#include "devices/live/CQZRProtocol3.h"
#include "devices/live/CQZRSimpleEvent.h"
#include "devices/live/CQZRStopWatch.h"
#include "devices/live/CQZRTimer2.h"
#include "devices/live/QZRDetectSettings.h"

class CQZRLiveIntimate;
class CQZRProtocolSSFRecorded;

// Releases the engine's protocol. A protocol-device (a protocol that is also
// the transport) belongs to the transport pointer and is not deleted here.
struct QZRProtocolRelease {
  QZRProtocolRelease(bool owned = true) : owned(owned) {}
  QZRProtocolRelease(std::default_delete<CQZRProtocol3>) {}
  void operator()(CQZRProtocol3* protocol) const {
    if (owned) delete protocol;
  }
  bool owned = true;
};

struct QZRDetectAttempt {
  size_t dataOffset = 0;  // where the attempt's bytes start in the receive buffer
  int32_t count = 0;
  int32_t probeCode = 0;
  double elapsed = 0;
  std::u16string name;
};

class CQZREncoder : public CQZRBase, public CQZRPacketCallbacks, public CQZREncoderIntimate {
 public:
  enum State : int32_t {
    kClosed = -1,
    kDetecting = 1,
    kOnline = 2,
    kDetectFailed = 100,
    kConnectionLost = 101,
    kSettingUp = 102,
    kResuming = 103,
  };

  CQZREncoder();
  // A new protocol object of a protocol type; null for a type that is not
  // a byte-stream protocol of this engine.
  static std::unique_ptr<CQZRProtocol3> CreateProtocol(int32_t type);
  ~CQZREncoder() override;
  std::ostream& Dump(std::ostream& out) const override;

  // Lifetime (detection worker and live control).
  bool Open(const TCHAR* connectionName);
  // Kind 2 ("Undefined_FTDI") names use a transport attached beforehand.
  void AttachTransport(std::unique_ptr<CCommDev> transport);
  void Process();
  DWORD WaitOpen(DWORD milliseconds) const { return m_OpenEvent.Wait(milliseconds); }
  void Close();
  void SetForcedProtocol(int32_t type) { m_liForcedProtocol = type; }
  void SetDetectDumpFile(const TCHAR* name) { m_szDetectDumpFile = name ? name : u""; }
  void SetLiveIntimate(CQZRLiveIntimate* live) { m_lpQZRLiveIntimate = live; }
  void SetTimeoutPeriod(int32_t milliseconds);
  int32_t GetTimeoutPeriod() const { return m_liTimeoutPeriod; }
  bool SetLatencyTimer(int32_t milliseconds);
  void SetPollingInterval(int32_t milliseconds) { m_liPollingInterval = milliseconds; }
  void SetDetectSettings(const QZRDetectSettings& settings);
  void SetHandle(int32_t handle) { m_liHND = handle; }
  void SetBufferLengthMs(int32_t milliseconds) { m_liBufferLengthMs = milliseconds; }
  void RefreshSensorStatus();

  // Queries behind the encoder's properties.
  int32_t GetPhysicalChannelCount() const;
  int32_t GetConnectionType() const;
  const TCHAR* GetConnectionName() const { return m_pDev ? m_pDev->GetDeviceName() : nullptr; }
  int32_t GetTransportKind() const { return m_pDev ? m_pDev->GetClassType() : 0; }
  int32_t GetEncoderID() const { return m_pProtocol ? m_pProtocol->GetSerialNumber() : -1; }
  int32_t GetModelType() const;
  const TCHAR* GetModelName() const;
  void SetModelType(int32_t model);
  const TCHAR* GetSerialNumber() const;
  int32_t GetFirmwareVersion() const;
  int32_t GetHardwareVersion() const;
  uint32_t GetSensorStatus() const;
  float GetStreamQuality() const { return m_pProtocol ? m_pProtocol->GetStreamQuality() : 0; }
  int32_t GetProtocolType() const { return m_pProtocol ? m_pProtocol->GetProtocolType() : 0; }
  bool IsDetected() const { return m_pProtocol && m_pProtocol->IsDetected(); }
  uint32_t GetStatusBlockCount() const { return m_pProtocol ? m_pProtocol->GetStatusBlockCount() : 0; }
  int32_t GetState() const { return PublicState(m_liState); }
  int32_t GetInternalState() const { return m_liState; }
  double GetBatteryLevelPct() const { return m_Info.GetBatteryLevelPct(); }
  double GetBatteryLevelVolt() const { return m_Info.GetBatteryLevelVolt(); }
  // The encoder's clock; false while it has sent none (all zero). An
  // impossible date reads as 1 January 2000.
  bool GetEncoderTime(SYSTEMTIME& time) const;
  // Local time minus the encoder's clock (advanced by its age), in days;
  // only the current encoders report a clock age, others give 0.
  double GetEncoderTimeAdjustment() const;
  std::u16string GetUSBSerial() const;
  uint32_t GetUSBFirmwareVersion() const;
  float GetTicksAhead() const { return m_fTicksAhead; }
  void SetTicksAhead(float ticks) { m_fTicksAhead = ticks; }
  int32_t GetTriggerTick() const { return m_liTriggerTick; }
  bool IsTriggerReceived() const { return m_bTriggerReceived; }
  // The live control arms every encoder to note the tick of its next event
  // input switch (periodic synchronisation).
  void ArmTrigger() {
    m_bTriggerArmed = true;
    m_bTriggerReceived = false;
  }
  // 1 while a sync pulse is on its way, 0 when done, 2 when it failed.
  int32_t GetSyncPulseState() const;
  void SetSwitchState(bool on);
  bool GetSwitchState() const { return m_bUserSwitchOutputState; }
  bool GetEventOutputState() const;
  bool SetEventOutputState(bool on);
  bool SendSyncPulse();
  bool StartRecord(const TCHAR* fileName);
  bool StopRecord();
  const CQZREncoderInfo& Info() const { return m_Info; }
  CQZRProtocol3* Protocol() const { return m_pProtocol.get(); }
  CCommDev* Transport() const { return m_pDev.get(); }
  int32_t GetTickCount() const { return m_liTickCount; }
  const std::vector<QZRDetectAttempt>& DetectAttempts() const { return m_Attempts; }

  // Channels.
  uint32_t AddChannel(CQZRChannel* channel, int32_t physicalIndex);
  void RemoveChannel(CQZRChannel* channel, int32_t physicalIndex);
  int32_t GetFirstChannelHND();
  int32_t GetNextChannelHND();
  void StartChannels(bool waitTrigger);
  void StopChannels();
  int32_t GetQueuedTicks() const;
  // The ticks every active channel's queue still has room for; 0 without
  // an active channel.
  int32_t GetRoomTicks() const;
  // Fills the ticks an offline encoder misses, when the control asks for it.
  void FillOffline();

  // CQZRPacketCallbacks: what the adopted protocol delivers.
  void OnStatusUpdate() override;
  void OnSamples(int layout, float* values, int channel, int count) override;
  void OnGap(int ticks) override;
  void OnFrameIndexReset() override {}
  void OnPacket(CQZRPacket3* packet) override;
  void OnPacketError(CQZRPacket3* packet) override;

  // CQZREncoderIntimate.
  double GetChannelOffsetAdjustment(int32_t index) override;
  void OnEventSwitch(bool on) override;
  void OnEventOutputFailure(bool requestedState) override;
  int32_t GetBufferLengthMs() const override { return m_liBufferLengthMs; }
  int32_t GetHandle() const override { return m_liHND; }
  double GetCountsToVoltsGain() const override { return m_f64EncoderGain; }
  int32_t GetCurrentTickCount() const override { return m_liTickCount; }
  void DetachChannel(CQZRChannel& channel) override;

  static int32_t PublicState(int32_t state);

 private:
  void SetState(int32_t state);
  void KeepAliveStep();
  void ReadStep();
  void SyncSwitchOutput();
  void ProbeStep();
  void FirstProbeStep();
  // The line speed or stream format of a probe step, set before its candidates listen.
  void SetUpLine(int32_t step);
  // Steps 600 and 800: the transport is its own protocol.
  void AdoptProtocolDevice();
  void AdoptSessionPlayback();
  // Creates the transport of a protocol-device kind and points the protocol at it.
  template <class Device>
  void CreateProtocolDevice();
  void SetUpProbe();
  void WaitProbe();
  void FeedCandidates();
  void AdoptCandidate(size_t index);
  void DeleteCandidates();
  void Setup();
  void FinishSetup();
  void LateFill();
  void FillTicks(int32_t globalTicks);
  void ForEachChannel(const std::function<void(CQZRChannel&, int32_t input)>& action);
  bool IsRawFile() const { return m_pDev && m_pDev->GetClassType() == kKindRaw; }
  bool IsBluetoothLink() const { return m_pDev && m_pDev->GetClassType() == kKindHciBt; }
  // The recorded session the transport plays; null for another transport.
  CQZRProtocolSSFRecorded* SessionPlayback() const;
  // A session played once that stands at its end position.
  bool PlaybackAtEnd() const;
  void WriteDetectDump() const;
  std::vector<int32_t> CandidateTypesOfStep(int32_t step) const;

  int32_t m_liPollingInterval = 1000;
  int32_t m_liHND = -1;
  double m_f64EncoderGain = 1.0;
  int32_t m_liTickCount = 0;
  std::u16string m_pszConnectionName;
  uint8_t m_byReceiverStatus = 0;
  DWORD m_liLastError = 0;
  int32_t m_iDetectStep = 0;
  uint32_t m_dwLastCompleteCount = 0;
  uint32_t m_dwResumeCount = 0;
  int32_t m_liTriggerTick = 0;
  bool m_bSetupCompleted = false;
  bool m_bKeepAliveRequired = false;
  int32_t m_liTimeoutPeriod = 1000;
  int32_t m_liProtocolType = -1;
  int32_t m_liForcedProtocol = 0;
  int32_t m_liPhysicalChannelCount = 0;
  bool m_bWaitFirstSlowChannel = false;
  float m_fTicksAhead = 0;
  CQZRStopWatch m_DetectWatch;
  bool m_bUserSwitchOutputState = false;
  bool m_bUserSwitchOutputHardwareState = false;
  bool m_bUserSwitchOutputReady = true;
  bool m_bTriggerReceived = false;
  bool m_bWaitTrigger = false;
  bool m_bTriggerArmed = false;
  CQZRTimer2 m_TimeoutTimer;
  CQZRTimer2 m_KeepAliveTimer;
  CQZRStopWatch m_LastDataWatch;
  int32_t m_liLateFillDebt = 0;
  int32_t m_liTicksPerEncoderTick = 0;
  int32_t m_liOfflineFillCount = 0;
  size_t m_liReceiveBufferIndex = 0;
  std::vector<uint8_t> m_pbyReceiveBuffer;
  double m_f64ChannelOffset[16] = {};
  double m_f64ChannelGain[16] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  std::unique_ptr<CCommDev> m_pDev;
  std::unique_ptr<CQZRProtocol3, QZRProtocolRelease> m_pProtocol;
  std::vector<std::unique_ptr<CQZRProtocol3>> m_pCandidates;
  std::vector<CQZRChannel*> m_pChannels;
  CQZRLiveIntimate* m_lpQZRLiveIntimate = nullptr;
  int32_t m_liState = kClosed;
  int32_t m_liChannelIterator = 0;
  bool m_bStarted = false;
  std::vector<QZRDetectAttempt> m_Attempts;
  // Attempts that ran out of time; the one that found the protocol is not
  // counted, and only counted attempts go into a failed-detection dump.
  int32_t m_liDetectAttemptCount = 0;
  std::u16string m_szDetectDumpFile;
  CQZREncoderInfo m_Info;
  CQZRSimpleEvent m_OpenEvent;
  QZRDetectSettings m_Settings;
  int32_t m_liBufferLengthMs = 1000;
  DWORD m_dwLastReadTick = 0;
  bool m_bReadTickStarted = false;
};
