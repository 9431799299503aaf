// One encoder of the session (or the balance platform), reached through the
// device bridge's APIFunction. It owns the encoder's physical channels,
// reads and filters their blocks each step, and writes its part of the
// recording and of the live values.
#pragma once

#include "acquisition/BridgeApi.h"
#include "acquisition/CPhysChannel.h"
#include "acquisition/LiveValuesLayout.h"
#include "win32/Sync.h"
#include "win32/UserTypes.h"

#include <memory>
#include <vector>

class CChannelSet;

class CEncoderDevice {
 public:
  CEncoderDevice(int encoderNumber, CChannelSet* set);
  ~CEncoderDevice();
  CEncoderDevice(const CEncoderDevice&) = delete;
  CEncoderDevice& operator=(const CEncoderDevice&) = delete;

  // Every bridge call goes through here, one at a time per encoder; -1
  // without a bound bridge.
  int CallApi(unsigned code, void* params);
  int CallWords(unsigned code, std::initializer_list<BridgeWord> words);

  bool BindApi();
  // Forgets the bridge's entry (and the bridge, when this object loaded it)
  // so that the next open binds afresh.
  void ReleaseApi();
  // Opens the device slot and connects every channel that is not fixed;
  // name is a recorded session to play, null for a live encoder.
  bool Open(const TCHAR* name);
  bool ReopenConnections();
  void Close();
  bool StartStream();
  bool StopStream();
  bool PauseStream();
  bool ResumeStream();
  bool CheckSensorStatus(HWND window);
  int GetSamplesAvailable(uint32_t handle, uint32_t number);
  int GetBlocksAvailable(int limit);
  int ReadSamplesFromDevice(uint32_t number, uint32_t handle, float* buffer, int32_t capacity, int32_t& count);
  bool ReadBlock(bool oneBlock);
  bool SetSwitchState(bool on);
  bool SetMasterEncoder();
  int GetEventInputState();
  bool SetEventOutputState(int state);
  bool SetSyncValue(unsigned code, int value);
  int GetGlobalTickRate();
  int GetSyncState();
  // The tick a played session has reached, as the bridge answers it.
  int GetPlaybackPosition();

  // Takes the channel; false (the caller keeps it) when its number exists.
  bool AddChannel(std::unique_ptr<CPhysChannel>& channel, const SensorInfo& sensor);
  CPhysChannel* FindChannel(uint32_t number) const;
  bool AllocateChannelBuffers(uint32_t blockRate);
  void ClearBlockFlags();
  void ResetCounters();
  void ResetFilters();
  bool HasRoomFor(uint32_t blocks) const;
  void AdjustSamples(int ticks);
  void ActivateChannels();
  void SetOverflow(bool on) { overflow = on ? 1 : 0; }
  size_t ChannelCount() const { return channels.size(); }

  // Live values: descriptors from `index` on; answers the index reached.
  uint32_t WriteLiveDescriptors(acq::LiveValueDescriptor* descriptors, uint32_t index) const;
  uint32_t WriteLiveValues(float* values, uint32_t index) const;

  // Recording: the encoder's section and blocks (bytes written, read or
  // parsed; see CDBChannelSet).
  uint32_t WriteHeader(uint8_t* destination, uint64_t bytesLeft, uint32_t& valuesPerSecond) const;
  uint32_t WriteBlock(uint8_t* destination, uint64_t bytesLeft, uint32_t block) const;
  uint32_t ParseHeader(const uint8_t* source, uint64_t bytesLeft, uint64_t& valuesPerSecond);
  uint32_t ReadRecordedBlock(const uint8_t* source, uint64_t bytesLeft);

  int32_t encoderNumber;
  int32_t deviceSlot = -1;
  uint16_t channelMask = 0;
  uint8_t temperatureCelsius = 1;
  int32_t currentUnit = 0;
  int32_t weightUnit = 0;
  const TCHAR* deviceName = nullptr;

  uint8_t blockComplete = 0;
  CChannelSet* set;
  HMODULE library = nullptr;
  uint16_t channelBits = 0;
  HWND window = nullptr;
  uint8_t syncWarningPosted = 0;
  uint32_t blocksToRead = 1;
  uint8_t overflow = 0;
  uint8_t sensorWarning = 0;
  uint32_t sensorMissCount = 0;
  int32_t reserved = -1;
  std::vector<std::unique_ptr<CPhysChannel>> channels;
  APIFUNCTION apiFunction = nullptr;

 private:
  bool TakeApiFunction();
  bool ConnectChannel(CPhysChannel& channel);
  void SetModelType();
  void AutoZeroEmg();
  void NoteMissingSensor();
  void ReadPass(bool oneBlock, int ticksAhead);
  std::vector<CPhysChannel*> RecordedChannels() const;

  CRITICAL_SECTION callLock_;
  std::vector<float> discard_;
};
