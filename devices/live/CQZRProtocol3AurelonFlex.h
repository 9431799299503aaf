// The protocol of the ten-channel Flex encoder: 25-byte frames at 2048 per
// second, all ten channels in every frame, plus the status block. Also the
// base of the Pro protocol.
#pragma once

#include "devices/live/CQZRPacket3AurelonFlexFrame.h"
#include "devices/live/CQZRPacket3AurelonRRT.h"
#include "devices/live/CQZRProtocol3.h"

class CQZRProtocol3AurelonFlex : public CQZRProtocol3 {
 public:
  CQZRProtocol3AurelonFlex();

  void Initialize() override;
  const uint8_t* GetDeviceClock() const override;
  uint8_t GetStatusByte() const override { return m_byHeader; }
  const TCHAR* GetSerialString() override;
  bool IsDetected() const override;
  uint32_t GetStatusWord() const override { return m_StatusBlock.Word(49); }
  int32_t GetSensorState(int32_t index) const override;
  int32_t GetSensorType(int32_t index) const override;
  uint32_t GetSensorStatus() const override;
  double GetClockAge() const override { return m_StatusBlock.GetClockAge(); }
  int32_t GetByteRate() const override { return 51200; }
  int32_t GetFirmwareVersion() const override;
  int32_t GetHardwareVersion() const override { return static_cast<int32_t>(m_StatusBlock.Word(16)) << 16; }
  bool IsSensorPresent(int32_t index) const;
  const CQZRPacket3AurelonRRT& StatusBlock() const { return m_StatusBlock; }

 protected:
  void ForwardStatusByte() override;
  bool IsStatusPacket(CQZRPacket3* packet) const override { return packet == &m_StatusBlock; }
  void DeliverSamples() override;
  void TrackSequence(bool final) override;
  void OnPacket(CQZRPacket3* packet) override;
  void OnPacketError(CQZRPacket3* packet) override;

  // Sets up the frame assembler and the stream constants; the Pro protocol
  // gives its own frame and rates.
  void InitializeWith(std::unique_ptr<CQZRPacket3AurelonFlexFrame> frame, int32_t protocolType);
  CQZRPacket3AurelonFlexFrame& Frame() const { return static_cast<CQZRPacket3AurelonFlexFrame&>(*m_pPacket); }

  CQZRPacket3AurelonRRT m_StatusBlock;
  uint8_t m_byHeader = 0;
  uint16_t m_wExpectedCounter = 0;
};
