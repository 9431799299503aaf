// The base of every packet protocol: feeds received bytes to its packet
// assembler, keeps link statistics and the device status the packets carry,
// synchronises on the stream (frame counter plus status blocks) and hands
// samples, gaps and status changes to its consumer, the encoder engine.
#pragma once

#include <memory>

#include "devices/live/CQZRBase.h"
#include "devices/live/CQZRPacket3.h"
#include "devices/live/CQZRPacketCallbacks.h"
#include "devices/live/QZRDetectSettings.h"

class CQZRProtocol3 : public CQZRBase {
 public:
  CQZRProtocol3();
  ~CQZRProtocol3() override;

  virtual void Initialize();
  // The control's settings a protocol reads, taken at its next Initialize.
  virtual void ApplySettings(const QZRDetectSettings&) {}
  virtual uint32_t GetStatusBlockCount() const { return m_dwStatusBlockCount; }
  virtual const uint8_t* GetDeviceClock() const { return nullptr; }
  virtual int32_t GetChannelCount() const { return m_liChannelCount; }
  virtual float GetChannelSampleRate(int32_t index) const;
  virtual int32_t GetPacketCount() const { return m_pPacket ? m_pPacket->GetPacketCount() : 0; }
  virtual int32_t GetPacketErrorCount() const { return m_pPacket ? m_pPacket->GetErrorCount() : 0; }
  virtual float GetTickRate() const { return m_fTickRate; }
  virtual uint8_t GetStatusByte() const { return 0; }
  virtual const TCHAR* GetSerialString();
  virtual bool IsDetected() const { return false; }
  virtual bool IsAtEnd() const { return m_byEndOfData != 0; }
  virtual bool HasStatusBlock() const { return m_dwStatusBlockCount != 0; }
  virtual bool IsSynchronised() const { return m_liSyncCountdown == 0; }
  virtual bool IsSensorConnected(int32_t index) const { return (GetSensorStatus() >> index) & 1; }
  virtual void Parse(const uint8_t* bytes, int count);
  virtual void SetConsumer(CQZRPacketCallbacks* consumer);
  virtual uint32_t GetStatusWord() const { return m_dwStatusWord; }
  virtual int32_t GetSensorState(int32_t index) const { return IsSensorConnected(index) ? 1 : 0; }
  virtual double GetTimeSinceLastPacket() const { return m_pPacket ? m_pPacket->GetTimeSinceLast() : 0; }
  virtual double GetClockAge() const { return -1.0; }
  virtual int32_t GetSerialNumber() const { return m_liSerialNumber; }
  virtual int32_t GetByteRate() const { return m_liByteRate; }
  virtual int32_t GetSequenceAdvance() const { return static_cast<int32_t>(m_dwSequence - m_dwLastSequence); }
  virtual int32_t GetSensorType(int32_t index) const { return IsSensorConnected(index) ? 0 : 1; }
  virtual uint32_t GetSensorStatus() const { return m_dwSensorStatus; }
  virtual uint32_t GetReservedStatus() const { return 0; }
  virtual int32_t GetProtocolType() const { return m_liProtocolType; }
  virtual const TCHAR* GetProtocolName() const;
  virtual int32_t GetEncoderModelType() const { return m_liEncoderModelType; }
  virtual int32_t GetFirmwareVersion() const { return -1; }
  virtual int32_t GetHardwareVersion() const { return -1; }
  virtual double GetChannelGain(int32_t index) const { return 1.0; }
  virtual double GetChannelOffset(int32_t index) const { return 0.0; }
  virtual double GetChannelOffsetAdjustment(int32_t index) const { return 0.0; }
  virtual void ResetPosition() { if (m_pPacket) m_pPacket->ResetPosition(); }
  virtual void ResetStatistics();

  float GetStreamQuality() const { return m_fStreamQuality; }
  uint32_t GetGapCount() const { return m_dwGapCount; }
  uint32_t GetSequence() const { return m_dwSequence; }
  CQZRPacket3* MainPacket() const { return m_pPacket.get(); }

 protected:
  virtual void ForwardStatusByte() = 0;
  virtual bool IsStatusPacket(CQZRPacket3* packet) const = 0;
  virtual void DeliverSamples() = 0;
  virtual void TrackSequence(bool final) = 0;

  // What the protocol's packets report, through its callback sub-object.
  virtual void OnStatusUpdate();
  virtual void OnSamples(int layout, float* values, int channel, int count);
  virtual void OnGap(int ticks);
  virtual void OnFrameIndexReset() { m_liFrameIndex = 0; }
  virtual void OnPacket(CQZRPacket3* packet);
  virtual void OnPacketError(CQZRPacket3* packet);

  // Streams whose frames carry no counter (the EMG trainer, the Bluetooth
  // link): 128 good frames in a row synchronise; every frame from that one
  // on counts as one status block, and every later one as one tick. Run ahead of
  // the base OnPacket, and instead of the base OnPacketError.
  void CountUnnumberedFrame(const CQZRPacket3& packet);
  void OnUnnumberedFrameError();

  CQZRPacketCallbacks* Callbacks() { return &m_Callbacks; }
  void RestartSync() { m_liSyncCountdown = m_liSyncCountdownStart; }

  std::unique_ptr<CQZRPacket3> m_pPacket;
  CQZRPacketCallbacks* m_pConsumer = nullptr;
  float m_fChannelRates[256] = {};
  float m_fSampleValues[256] = {};
  int32_t m_liProtocolType = 0;
  int32_t m_liFrameIndex = 0;
  int32_t m_liSyncCountdownStart = 1;
  int32_t m_liChannelCount = 0;
  int32_t m_liEncoderModelType = 0;
  int32_t m_liSyncCountdown = 1;
  uint8_t m_byErrorHandlerMark = 0;
  uint8_t m_byEndOfData = 0;
  uint32_t m_dwStatusBlockCount = 0;
  uint32_t m_dwGapCount = 0;
  int32_t m_liByteRate = 0;
  uint32_t m_dwSequence = 0;
  uint32_t m_dwLastSequence = 0;
  float m_fStreamQuality = 100;
  double m_lfQualityDecay = 0;
  double m_lfQualityGain = 100;
  float m_fTickRate = 0;
  uint32_t m_dwSensorStatus = 0;
  uint32_t m_dwStatusWord = 0;
  int32_t m_liSerialNumber = -1;
  TCHAR m_szSerial[10] = {};

 private:
  class PacketSink final : public CQZRPacketCallbacks {
   public:
    explicit PacketSink(CQZRProtocol3& owner) : owner_(owner) {}
    void OnStatusUpdate() override { owner_.OnStatusUpdate(); }
    void OnSamples(int layout, float* values, int channel, int count) override {
      owner_.OnSamples(layout, values, channel, count);
    }
    void OnGap(int ticks) override { owner_.OnGap(ticks); }
    void OnFrameIndexReset() override { owner_.OnFrameIndexReset(); }
    void OnPacket(CQZRPacket3* packet) override { owner_.OnPacket(packet); }
    void OnPacketError(CQZRPacket3* packet) override { owner_.OnPacketError(packet); }

   private:
    CQZRProtocol3& owner_;
  };

  void SyncAndDeliver(CQZRPacket3* packet, bool& lost);
  void FirstSynchronisedFrame(CQZRPacket3* packet);

  PacketSink m_Callbacks{*this};
};
