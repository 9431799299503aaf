// A packet assembler: cuts a byte stream into packets of a fixed length,
// searching for packet boundaries with a sliding window while not
// synchronised, validating each packet and counting good and bad ones.
#pragma once

#include <vector>

#include "devices/live/CQZRBase.h"
#include "devices/live/CQZRStopWatch.h"

class CQZRPacketCallbacks;

class CQZRPacket3 : public CQZRBase {
 public:
  CQZRPacket3();
  ~CQZRPacket3() override = default;

  virtual int PutByteAt(uint8_t byte, uint32_t position) { return 0; }
  virtual int Feed(const uint8_t* bytes, int count);
  virtual int FeedByte(uint8_t byte) { return Feed(&byte, 1); }
  virtual void FreeBuffer() { m_Data.clear(); m_Data.shrink_to_fit(); }
  virtual void Init();
  virtual bool IsSynchronised() const { return m_bySynchronised != 0; }
  virtual bool IsComplete() const { return m_liPosition == m_liLength; }
  virtual double GetTimeSinceLast() const;
  virtual int32_t GetLength() const { return m_liLength; }
  virtual int32_t GetTicksSinceLast() const { return static_cast<int32_t>(GetTimeSinceLast() / m_lfPeriod); }
  virtual void SetCallbacks(CQZRPacketCallbacks* callbacks) { m_pCallbacks = callbacks; }
  virtual void ResetPosition() { m_liPosition = 0; }
  virtual void ResetCounters();
  static bool IsDataWord(uint16_t word) { return (word & 0x80C0) == 0x0080; }
  static bool IsControlWord(uint16_t word) { return (word & 0x80C0) == 0x00C0; }
  virtual void OnComplete();
  virtual void OnError();
  virtual void SetSynchronised() { m_bySynchronised = 1; }
  virtual void MarkTime();
  virtual void SetSequence(uint32_t value) {}
  virtual void Shift(int count);
  virtual bool Validate() { return false; }
  virtual bool SeekSync(uint8_t byte);

  const uint8_t* Data() const { return m_Data.data(); }
  int32_t GetPacketCount() const { return m_liPacketCount; }
  int32_t GetErrorCount() const { return m_liErrorCount; }
  int32_t GetGoodRun() const { return m_liGoodRun; }
  double GetInterval() const { return m_lfInterval; }

 protected:
  int32_t m_liLength = 0;
  int32_t m_liPosition = 0;
  float m_fNominalRate = 0;
  double m_lfRateCopy = 0;
  uint8_t m_bySynchronised = 0;
  double m_lfPeriod = 1;
  double m_lfInterval = 0;
  double m_lfLastTime = 0;
  CQZRStopWatch m_StopWatch;
  CQZRPacketCallbacks* m_pCallbacks = nullptr;
  std::vector<uint8_t> m_Data;
  int32_t m_liPacketCount = 0;
  int32_t m_liBytesConsumed = 0;
  int32_t m_liErrorCount = 0;
  int32_t m_liGoodRun = 0;
};
