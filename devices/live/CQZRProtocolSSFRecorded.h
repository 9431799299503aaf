// A recorded session file (".SSF") played back through the engine as if its
// encoder were connected. It is the protocol and the transport of its
// connection at once: the transport side hands out the session's data area at
// the recording's own pace (scaled by the playback speed, or all at once for a
// negative speed), the protocol side walks the interleaved channel entries and
// delivers every sample stamped with its tick. The file is outside input: the
// session reader checks its tables, and the playback checks the data area
// against the file before it reads.
#pragma once

#include <vector>

#include "devices/live/CCommDev.h"
#include "devices/live/CQZRProtocol3AurelonFlex.h"
#include "devices/live/CQZRSession.h"
#include "devices/live/CQZRStopWatch.h"
#include "devices/live/QZRApiTypes.h"

class CQZRProtocolSSFRecorded : public CQZRProtocol3AurelonFlex, public CCommDev {
 public:
  // The longest entry a channel may declare: an entry split across two reads
  // is carried in a buffer of this size.
  static constexpr uint32_t kCarrySize = 32768;

  CQZRProtocolSSFRecorded();
  ~CQZRProtocolSSFRecorded() override;

  // Protocol.
  void Initialize() override;
  const uint8_t* GetDeviceClock() const override;
  int32_t GetChannelCount() const override { return m_Session.GetEncoderChannelCount(); }
  int32_t GetPacketCount() const override { return m_liTicksPlayed; }
  int32_t GetByteRate() const override { return m_liBytesPerSecond; }
  const TCHAR* GetSerialString() override;
  bool IsDetected() const override { return m_bPrepared; }
  void Parse(const uint8_t* bytes, int count) override;
  int32_t GetSerialNumber() const override { return m_Session.GetSerialNumber(); }
  int32_t GetSensorType(int32_t index) const override;
  bool IsSensorConnected(int32_t index) const override;
  // The recording's own flags, not the live Flex status block (which a
  // recording never fills): without them every played sample is dropped
  // as coming from an unconnected sensor.
  int32_t GetSensorState(int32_t index) const override { return IsSensorConnected(index) ? 1 : 0; }
  uint32_t GetSensorStatus() const override { return m_dwSensorStatus; }
  uint32_t GetStatusWord() const override { return m_dwStatusWord; }
  int32_t GetProtocolType() const override { return m_Session.GetProtocolType(); }
  int32_t GetEncoderModelType() const override { return m_Session.GetModelType(); }
  int32_t GetFirmwareVersion() const override;
  int32_t GetHardwareVersion() const override;
  double GetChannelGain(int32_t index) const override { return TableValue(m_lfGain, index); }
  double GetChannelOffset(int32_t index) const override { return TableValue(m_lfOffset, index); }
  double GetChannelOffsetAdjustment(int32_t index) const override { return TableValue(m_lfOffsetAdjustment, index); }
  void ResetPosition() override;

  // Playback controls; positions are ticks. Out-of-range positions raise
  // 0x800400FD, file positioning failures 0x800400ED.
  void SetPlaybackPosition(int32_t tick);
  void SetPlaybackStartPosition(int32_t tick);
  void SetPlaybackEndPosition(int32_t tick);
  void SetPlaybackMode(int32_t mode);
  // Also empties the byte budget, so a new pace starts from now.
  void SetPlaybackSpeed(float speed);
  int32_t GetPlaybackPosition() const { return m_liCurrentTick; }
  int32_t GetPlaybackStartPosition() const { return m_liStart; }
  int32_t GetPlaybackEndPosition() const { return m_liEnd; }
  int32_t GetPlaybackMode() const { return m_bStopped ? QZRAPI_PBM_STOP : m_liMode; }
  float GetPlaybackSpeed() const { return m_fSpeed; }

  bool IsPrepared() const { return m_bPrepared; }
  void SetEndOfData() { m_byEndOfData = 1; }
  void SeekToTick(int32_t tick);
  // The bytes of the entries the next `ticks` ticks hold, from the channels'
  // current counters.
  uint64_t GetBytesForTicks(uint32_t ticks) const;
  // Two 7-bit bytes, the first the high part, as a 14-bit signed value.
  static int32_t DecodeWord14(const uint8_t* bytes);
  const CQZRSession& Session() const { return m_Session; }

  // Transport.
  // Needs no driver library.
  int InitializeDriver() override { return 0; }
  bool Open(const TCHAR* name) override;
  bool Close() override;
  const TCHAR* GetDeviceName() const override;
  void Service() override {}
  bool Start() override;
  bool Stop() override;
  bool Read(uint8_t* buffer, DWORD& count) override;
  bool BytesAvailable(DWORD& count) override;
  bool ReadByte(uint8_t& byte) override;
  bool Write(const uint8_t*, DWORD) override { return false; }
  bool WriteByte(uint8_t) override { return false; }
  bool Purge() override { return true; }
  bool Configure() override { return true; }
  void* GetExtension() override { return nullptr; }
  void Rewind() override { ResetPosition(); }
  DWORD GetLastError() const override { return m_dwLastFileError; }

 private:
  struct Channel {
    uint16_t type = 0;
    uint16_t size = 0;
    uint16_t divider = 1;
    uint16_t phase = 0;
    int32_t physical = -1;
  };

  [[noreturn]] void Throw(const TCHAR* method, uint32_t code, DWORD systemError = 0) const;
  void Prepare();
  void ApplySessionInfo();
  void CheckDataArea();
  void ReadCalibration();
  double PacingSeconds();
  uint64_t FilePosition() const;
  uint64_t Remaining() const;
  // Consumes as much of `bytes` as the playback takes.
  void Walk(const uint8_t* bytes, size_t count);
  void Decode(const Channel& channel, const uint8_t* entry);
  void Deliver(int32_t physical, float value, int layout = 12);
  // False when the tick ended the playback or looped it back to the start.
  bool CompleteTick();
  static double TableValue(const std::vector<double>& table, int32_t index);

  CQZRSession m_Session;
  std::vector<Channel> m_Channels;
  std::vector<int32_t> m_Counters;
  std::vector<double> m_lfGain, m_lfOffset, m_lfOffsetAdjustment;
  std::vector<uint8_t> m_Carry;
  size_t m_CarryFill = 0;
  size_t m_liChannelIndex = 0;
  float m_fSpeed = 1.0f;
  int32_t m_liMode = QZRAPI_PBM_ONCE;
  int32_t m_liStart = 0;
  int32_t m_liEnd = 0;
  int32_t m_liCurrentTick = 0;
  int32_t m_liTicksPlayed = 0;
  int32_t m_liBytesPerSecond = 0;
  bool m_bStopped = false;
  bool m_bPrepared = false;
  uint64_t m_dwBudget = 0;
  uint64_t m_DataOffset = 0;
  uint64_t m_DataEnd = 0;
  DWORD m_dwLastFileError = 0;
  HANDLE m_hFile = nullptr;
  CQZRStopWatch m_PacingWatch;
  mutable uint8_t m_Clock[8] = {};
};
