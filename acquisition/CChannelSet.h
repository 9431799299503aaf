// The channel set of the running session: up to five encoder objects with
// their physical channels, up to 255 virtual channels, up to 20 general
// constants and up to 512 consumer buffers, with the acquisition state
// (mode, block rate, recording positions, time) and the four locks that
// keep the acquisition thread and the user-interface thread apart. Each
// phase of a step takes one lock and releases it before the next; no lock
// is ever held while another is taken.
#pragma once

#include "acquisition/AcquisitionConstants.h"
#include "acquisition/CDataConsumerBuffer.h"
#include "acquisition/CEncoderDevice.h"
#include "acquisition/CGenConstantChannel.h"
#include "acquisition/CVirtChannel.h"
#include "acquisition/LiveValuesLayout.h"
#include "datafiles/SessionEventRecords.h"
#include "win32/Sync.h"
#include "win32/UserTypes.h"

#include <array>
#include <memory>
#include <vector>

// Holds one of the set's critical sections for a scope.
class SetLock {
 public:
  explicit SetLock(CRITICAL_SECTION& lock) : lock_(lock) { EnterCriticalSection(&lock_); }
  ~SetLock() { LeaveCriticalSection(&lock_); }
  SetLock(const SetLock&) = delete;
  SetLock& operator=(const SetLock&) = delete;

 private:
  CRITICAL_SECTION& lock_;
};

struct FixedChannelRecord {
  int number;
  float value;
  uint32_t rate;
};

class CChannelSet {
 public:
  CChannelSet();
  virtual ~CChannelSet();
  CChannelSet(const CChannelSet&) = delete;
  CChannelSet& operator=(const CChannelSet&) = delete;

  // ---- Teardown ----
  void RemoveAll(bool closeDevices);
  void ResetPosition();

  // ---- Channel lists ----
  // Take the channel (false, the caller keeps it, when its number exists
  // or the list is full).
  bool AddVirtChannel(std::unique_ptr<CVirtChannel>& channel);
  bool AddConstantChannel(std::unique_ptr<CGenConstantChannel>& channel);
  // Puts an encoder into a slot 0 to 4 (replacing none).
  bool SetEncoder(int slot, std::unique_ptr<CEncoderDevice> encoder);
  CChannel* FindChannel(int number) const;
  CPhysChannel* FindPhysChannel(int number) const;
  CVirtChannel* FindVirtChannel(int number) const;
  CGenConstantChannel* FindConstant(int number) const;
  CEncoderDevice* GetEncoder(int index) const;
  int GetEncoderCount() const;
  uint32_t GetChannelHandle(int number) const;
  bool GetChannelData(int number, float*& data, uint32_t& blocks, uint32_t& rate, SensorInfo* sensor) const;
  uint32_t VirtualCount() const { return virtualCount; }
  CVirtChannel* VirtualAt(uint32_t i) const { return virtualChannels[i].get(); }

  // ---- Connecting ----
  bool ConnectEncoders(bool reopen);
  bool SetDeliveryRate(uint32_t rate);
  bool CheckSensors(HWND sessionWindow);
  bool SetFixedChannel(const FixedChannelRecord& record);
  bool StoreVirtChannelSettings(int number, const TVirtChannelSettings& block);
  virtual bool SetChannelValue(int number, float value);

  // ---- Consumers ----
  bool AddConsumer(CDataConsumerBuffer* consumer, int number, double seconds, int blockRateFlag);
  CDataConsumerBuffer* FindConsumer(int number, uint32_t rate, bool blockRateConsumer);
  void SetConsumersActive(bool on);
  void ResetConsumers();
  void ReallocateConsumers();
  bool ResizeConsumers(double seconds);
  bool SeekConsumers(double time);
  void SwapConsumers();
  void DeleteAllConsumers();
  bool RemoveConsumer(CDataConsumerBuffer* consumer);
  void DeleteReleasedConsumers();
  uint32_t ConsumerCount() const { return consumerCount; }
  CDataConsumerBuffer* ConsumerAt(uint32_t i) const { return consumers[i].get(); }

  // ---- Processing state ----
  void SetProcessingMode(int32_t newMode);
  void ResetAllProcessing();
  void ResetVirtualChannels();
  // A replay of the recorded setting changes takes them again from the
  // first one when it next starts at time 0.
  void ClearChangeCursor() {
    changeCursor = -1;
    lastAppliedChangeTime = 0.0;
  }
  void ClearVirtualChannelBuffers();
  void ResetEncoderCounters();
  void ResetEncoderFilters();
  void ActivateAllChannels();
  void NotifyVirtualResume();
  void NotifyAlgorithm64();
  // The EEG site labels (ZScoreSiteNames) from the settings of the set's
  // first Z-score channel; nothing without one.
  void CollectZScoreSiteNames() const;
  bool GetCurrentValue(int number, float& value, int requiredLength, int item) const;
  // The largest event-average window (the double at byte 72 of the
  // settings) of the channels of algorithms 54 and 71; 0 when none.
  double GetMaxAlgorithmParameter() const;
  // Runs steps until the session time reaches timeLimit or the channel
  // meets the criterion: kind 1 seconds below, kind 2 seconds above
  // reference x percent / 100, kind 3 the area above it; other kinds 0.
  float MeasureCriterion(double timeLimit, CChannel* channel, float reference, float percent, int kind,
                         bool computeFlag);

  // ---- Transport ----
  bool Start(bool quiet);
  bool Stop(bool quiet);
  bool Pause();
  bool Resume();
  bool SaveWritePosition();
  bool RestoreWritePosition();
  bool SeekTo(double t, bool repositionConsumers);
  void SetPlayRange(double start, double end, double length);
  void SetReplayPace(int ms) { replayPace = uint32_t(ms); }
  uint64_t TimeToPosition(double t) const;
  double GetSessionTime() const;
  double GetSegmentTime() const;
  int64_t GetElapsedMilliseconds() const;
  void SetDataBuffer(uint8_t* buffer, uint64_t size);

  // ---- Encoder commands ----
  void SetEncoderSwitch(int index, bool on);
  void AdjustEncoderSamples(int index, int blocks);
  int TestEncoderSync();

  // ---- Acquisition step ----
  // 0 a step was processed, 1 nothing to do, 2 stop.
  int AcquireBlock(bool computeFlag, bool skipConsumers);
  int ReadStep(int blockLimit);

  // ---- Recording ----
  bool BeginRecording();
  bool WriteBlock(uint32_t block);
  bool ParseRecordingHeader();
  // 0 a new segment was started, 2 recording cannot go on.
  virtual int StartNextSegment() { return 2; }

  // ---- Replay of recorded changes and rejection ----
  // The recorded settings changes whose time lies within this step's block
  // (in replay with recorded changes applied), in list order.
  const std::vector<TMultiSettings>& DueChanges() const { return dueChanges_; }
  // The rejection segments as they were when this step began.
  const std::vector<TSessionSegment>& RejectionSegments() const { return rejectionSegments_; }
  // True when a segment of all channels holds the time.
  bool AllChannelsRejectedAt(double time) const;

  // ---- Live values ----
  void CreateLiveValuesMemory(const TCHAR* name);
  void CloseLiveValuesMemory();
  bool HasLiveValues() const { return liveValuesHeader != nullptr; }
  const acq::LiveValuesHeader* LiveHeader() const { return liveValuesHeader; }
  void SetLiveState(acq::LiveState state);

  // Fields of the acquisition state; the thread, the consumers and the
  // encoders read them directly.
  HANDLE liveValuesMapping = nullptr;
  acq::LiveValuesHeader* liveValuesHeader = nullptr;
  acq::LiveValueDescriptor* liveValuesDescriptors = nullptr;
  float* liveValuesValues = nullptr;
  double currentTime = 0.0;
  double lastFilledTime = 0.0;
  double deliveredTime = 0.0;
  uint8_t writePositionSaved = 0;
  uint32_t replayPace = 1000;
  uint8_t noDataWatch = 0;
  uint8_t noDataReported = 0;
  uint32_t noDataSince = 0;
  uint64_t savedPosition = 0;
  uint8_t closeDevicesOnDelete = 0;
  uint8_t temperatureCelsius = 1;
  int32_t unitWord = 0;
  int32_t weightUnit = 0;
  uint64_t playStart = 0, playEnd = 0, playLength = 0;
  int32_t blockLimit = -1;
  int32_t blocksDone = 0;
  int32_t encoderTickRate = 0;
  int32_t valuesPerBlock = 0;
  int32_t segmentNumber = 1;
  double earlierSegmentsTime = 0.0;
  uint8_t continuingSegment = 0;
  uint8_t encodersSynchronised = 0;
  uint8_t fixedTimeMode = 0;
  double fixedTime = 0.0;
  double pendingSettingsTime = 0.0;
  uint8_t bloodPressureRequest = 0;
  // The end of the running script step (session seconds); 0 for none.
  double stepEndTime = 0.0;
  uint8_t hasProtocolGenerator = 0;
  uint8_t applyAtPendingTime = 1;
  uint8_t settingsRestarted = 0;
  uint32_t blocksThisStep = 1;
  uint8_t processingReset = 0;
  uint8_t connected = 0;
  int32_t livePhysicalCount = 0;
  uint64_t segmentStart = 0;
  uint32_t valuesPerSecond = 0;
  int32_t mode = acq::kModeLive;
  uint64_t position = 0;
  uint8_t* data = nullptr;
  uint64_t dataSize = 0;
  uint8_t running = 0;
  uint8_t paused = 0;
  uint32_t blockRate = 0;
  uint32_t deliveryRate = 0;
  uint8_t abandonAfterMemoryFailure = 0;
  uint8_t backlogGrowing = 0;
  int32_t largestBacklog = 0;
  HWND window = nullptr;
  uint8_t noDataSuspended = 0;
  uint32_t noDataHoldOff = 0;
  uint8_t memoryWarningShown = 0;
  uint32_t lastPacedTick = 0;
  int32_t changeCursor = -1;  // index of the next recorded change; -1 none
  double lastAppliedChangeTime = 0.0;

  CRITICAL_SECTION consumerLock;
  CRITICAL_SECTION virtualLock;
  CRITICAL_SECTION deviceLock;
  CRITICAL_SECTION recordingLock;

 protected:
  // Recording helpers the file owner shares.
  bool HeaderIsEmpty() const;

 private:
  template <class F>
  void ForEachEncoder(F&& f) const {
    for (const auto& encoder : encoders)
      if (encoder) f(*encoder);
  }
  bool ResolveInputs();
  bool ResolveInput(CVirtChannel& channel, int number, CChannel*& input, bool second);
  int SmallestBlocksAvailable(int limit);
  void WatchWirelessData();
  bool CheckBacklog(int& n);
  bool ReadEncoders(int n);
  int ReadReplayStep();
  void EndAtLastWholeBlock();
  bool PaceReplay();
  void ReplayRecordedChanges();
  void ComputeVirtualChannels(bool computeFlag);
  void FillConsumers();
  bool RecordStep();
  void FinishStep();
  uint32_t CountLiveChannels() const;
  void WriteLiveEncoderValues();

  std::array<std::unique_ptr<CEncoderDevice>, acq::kMaxEncoders> encoders;
  std::array<std::unique_ptr<CVirtChannel>, acq::kMaxVirtualChannels> virtualChannels;
  std::array<std::unique_ptr<CGenConstantChannel>, acq::kMaxConstants> constants;
  std::array<std::unique_ptr<CDataConsumerBuffer>, acq::kMaxConsumers> consumers;
  uint32_t virtualCount = 0;
  uint32_t constantCount = 0;
  uint32_t consumerCount = 0;
  bool consumersNeedResize_ = false;
  std::vector<TMultiSettings> dueChanges_;
  std::vector<TSessionSegment> rejectionSegments_;
};
