// What the Zentr and Oskr EEG protocols share: both read their stream with
// the Zentr parser and answer the engine from its state and its device
// description; each value goes to the engine as one sample of one input at
// the parser's frame count (layout 12).
#pragma once

#include <memory>

#include "devices/live/CQZRProtocol3OwnDelivery.h"
#include "devices/live/ZentrProtocol.h"

class CQZRProtocol3ZentrBase : public CQZRProtocol3OwnDelivery {
 public:
  uint32_t GetStatusBlockCount() const override;
  int32_t GetPacketCount() const override;
  int32_t GetPacketErrorCount() const override;
  const TCHAR* GetSerialString() override;
  bool IsDetected() const override;
  bool HasStatusBlock() const override { return GetStatusBlockCount() != 0; }
  bool IsSynchronised() const override { return IsDetected(); }
  void Parse(const uint8_t* bytes, int count) override;
  uint32_t GetStatusWord() const override { return m_dwStatusWord; }
  int32_t GetSensorState(int32_t) const override { return 1; }
  double GetTimeSinceLastPacket() const override { return m_lfSecondsPerTick; }
  int32_t GetFirmwareVersion() const override;
  int32_t GetHardwareVersion() const override;
  void ResetPosition() override {}
  void ResetStatistics() override;

  void ApplySettings(const QZRDetectSettings& settings) override { m_TraceSwitches = settings; }
  const com_veltrane_zentr_parser::ZentrProtocol* Parser() const { return m_pParser.get(); }

 protected:
  struct Constants {
    int32_t frameType;
    int32_t protocolType;
    int32_t modelType;
    int32_t channelCount;
    float tickRate;
    int32_t byteRate;
    double secondsPerTick;
    uint32_t sensorMask;
  };
  void InitializeWith(const Constants& constants);
  // A parser channel's value as the input and value the engine gets; false
  // drops it.
  virtual bool MapSample(int32_t channel, double value, int32_t& input, float& converted) const = 0;

 private:
  class ParserSink final : public com_veltrane_zentr_parser::ZentrParserCallbacks {
   public:
    explicit ParserSink(CQZRProtocol3ZentrBase& owner) : owner_(owner) {}
    void onSample(int32_t channel, double value) override;
    void onGap(int64_t frames) override;
    void onSyncLost() override;
    void onSyncFound() override;
    void onStatusBlock() override;

   private:
    CQZRProtocol3ZentrBase& owner_;
  };

  std::unique_ptr<com_veltrane_zentr_parser::ZentrProtocol> m_pParser;
  ParserSink m_Sink{*this};
  QZRDetectSettings m_TraceSwitches;
  double m_lfSecondsPerTick = 0;
};
