// An encoder reached over Bluetooth ("HCIBT:" names). The Bluetooth link
// component connects, decodes the stream and calls the engine's callbacks
// itself; this class creates the component, forwards the engine's calls to it
// and answers the protocol's queries from it. It is the protocol and the
// transport of its connection at once, and no component error escapes it.
#pragma once

#include <string>

#include "com/ComPtr.h"
#include "devices/live/CCommDev.h"
#include "devices/live/CQZRProtocol3AurelonFlex.h"
#include "devices/live/IQZRBluetoothLink.h"

class CQZRBluetoothProtocolDevice : public CQZRProtocol3AurelonFlex, public CCommDev {
 public:
  CQZRBluetoothProtocolDevice();
  ~CQZRBluetoothProtocolDevice() override;

  // Protocol.
  uint32_t GetStatusBlockCount() const override;
  int32_t GetChannelCount() const override;
  float GetChannelSampleRate(int32_t index) const override;
  float GetTickRate() const override;
  uint32_t GetStatusWord() const override;
  int32_t GetSensorState(int32_t index) const override;
  int32_t GetSerialNumber() const override;
  int32_t GetSensorType(int32_t index) const override;
  uint32_t GetSensorStatus() const override;
  int32_t GetProtocolType() const override;
  int32_t GetEncoderModelType() const override;
  int32_t GetFirmwareVersion() const override;
  int32_t GetHardwareVersion() const override;
  const TCHAR* GetSerialString() override;
  bool IsDetected() const override { return m_bLinkOpened; }
  void Parse(const uint8_t* bytes, int count) override;
  void SetConsumer(CQZRPacketCallbacks* consumer) override;
  // Services the link; the bytes it moved.
  DWORD ServiceLink();
  // The encoder's time-out period as the link reports it, or -1.
  int32_t GetReportedTimeoutPeriod() const;

  // Transport.
  // Creates the component; its error code when that fails.
  int InitializeDriver() override;
  bool QueryReady() override;
  const TCHAR* GetDeviceName() const override;
  bool Open(const TCHAR* name) override;
  bool Close() override;
  void Service() override { ServiceLink(); }
  bool Start() override;
  bool Stop() override;
  bool Resume() override { return Start(); }
  bool Wake() override;
  bool Read(uint8_t* buffer, DWORD& count) override;
  bool BytesAvailable(DWORD& count) override;
  bool ReadByte(uint8_t&) override { return true; }
  bool WriteSome(const uint8_t*, DWORD&) override { return true; }
  bool Write(const uint8_t*, DWORD) override { return true; }
  bool WriteByte(uint8_t) override { return true; }
  bool Purge() override { return true; }
  bool Configure() override { return true; }
  void* GetExtension() override { return nullptr; }
  void Rewind() override {}
  DWORD GetLastError() const override { return m_dwLinkError; }

 protected:
  void OnPacket(CQZRPacket3* packet) override;
  void OnPacketError(CQZRPacket3*) override { OnUnnumberedFrameError(); }

 private:
  // Runs one component call; its failure is kept and answered as false.
  bool Call(HRESULT result);

  CComPtr<IQZRBluetoothLinkConsumer> m_pConsumerSide;
  CComPtr<IQZRBluetoothLinkControl> m_pControl;
  CComPtr<IQZRBluetoothLinkInfo> m_pInfo;
  bool m_bConnected = false;
  bool m_bLinkOpened = false;
  TCHAR m_szSerialText[16] = {};
  mutable std::u16string m_szDeviceName;
  DWORD m_dwLinkError = 0;
};
