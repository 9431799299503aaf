// The maker's EMG trainer, reached through the EMG trainer live object of
// the peripheral device library: that object opens the trainer on a HID port
// and hands out the raw stream, which this class decodes itself. It is the
// protocol and the transport of its connection at once ("HID:n" names).
#pragma once

#include <memory>
#include <string>

#include "com/ComPtr.h"
#include "devices/live/CCommDev.h"
#include "devices/live/CQZRPacket3AurelonCorvixFrame.h"
#include "devices/live/CQZRProtocol3.h"
#include "devices/peripherals/IQZRAurelonCorvixLive.h"

class CQZRAurelonCorvixProtocolDevice : public CQZRProtocol3, public CCommDev {
 public:
  static constexpr int32_t kMaxChannels = 16;

  CQZRAurelonCorvixProtocolDevice();
  ~CQZRAurelonCorvixProtocolDevice() override;

  // Protocol.
  void Initialize() override;
  uint32_t GetStatusWord() const override;
  const TCHAR* GetSerialString() override;
  bool IsDetected() const override { return m_bOpened; }
  int32_t GetSensorState(int32_t index) const override;
  int32_t GetSensorType(int32_t index) const override;
  uint32_t GetSensorStatus() const override { return m_dwConnectedMask; }
  int32_t GetEncoderModelType() const override { return m_liModelType; }
  int32_t GetFirmwareVersion() const override;
  int32_t GetHardwareVersion() const override;
  double GetChannelGain(int32_t index) const override;
  double GetChannelOffset(int32_t index) const override;
  double GetChannelOffsetAdjustment(int32_t index) const override;

  // Opens the trainer on HID port `port` and takes its channel tables.
  bool OpenDevice(int port);
  DWORD GetReadSize() const { return 65536; }
  bool IsChannelConnected(int32_t index) const;
  int32_t GetActiveChannelCount() const { return m_liActiveChannels; }
  int32_t GetPhysicalIndex(int32_t activeChannel) const;

  // Transport.
  // Creates the live object; raises 0x800400DC when it cannot be created.
  int InitializeDriver() override;
  bool Open(const TCHAR* name) override;
  bool Close() override;
  void Service() override {}
  bool Read(uint8_t* buffer, DWORD& count) override;
  bool ReadByte(uint8_t&) override { return false; }
  bool WriteSome(const uint8_t*, DWORD&) override { return false; }
  bool Write(const uint8_t*, DWORD) override { return false; }
  bool WriteByte(uint8_t) override { return false; }
  bool Purge() override;
  bool Start() override;
  bool Stop() override;
  bool Configure() override { return false; }
  void* GetExtension() override { return nullptr; }
  bool BytesAvailable(DWORD& count) override;
  void Rewind() override {}

 protected:
  void ForwardStatusByte() override {}
  bool IsStatusPacket(CQZRPacket3*) const override { return false; }
  void DeliverSamples() override;
  void TrackSequence(bool) override {}
  void OnPacket(CQZRPacket3* packet) override;
  void OnPacketError(CQZRPacket3*) override { OnUnnumberedFrameError(); }

 private:
  struct PhysicalChannel {
    int32_t offset = 0;
    double gain = 0;
    int32_t sensorId = -1;
    bool connected = false;
  };

  bool ReadDeviceTables();
  bool InRange(int32_t index) const { return index >= 0 && index < m_liChannelCount && index < kMaxChannels; }
  CQZRPacket3AurelonCorvixFrame& Frame() const { return static_cast<CQZRPacket3AurelonCorvixFrame&>(*m_pPacket); }

  CComPtr<IQZRAurelonCorvixLive> m_pDevice;
  PhysicalChannel m_Physical[kMaxChannels];
  int32_t m_liActiveToPhysical[kMaxChannels];
  int32_t m_liActiveChannels = 0;
  int32_t m_liModelType = 0;
  uint32_t m_dwConnectedMask = 0;
  std::u16string m_szSerialNumber;
  HRESULT m_hrLastError = S_OK;
};
