// The Bluetooth link component: a COM class outside the suite that connects
// to an encoder over Bluetooth, decodes its stream and calls the engine's
// packet callbacks itself. The engine reaches it through three interfaces:
// the consumer side, the link control and the device information.
#pragma once

#include "com/ComTypes.h"
#include "com/Guid.h"
#include "com/Unknown.h"
#include "devices/live/CQZRPacketCallbacks.h"

DEFINE_GUID(CLSID_QZRBluetoothLink, 0x4A2D3606, 0x5E2B, 0x4B5F, 0xB7, 0xEE, 0xFC, 0x77, 0x77, 0xC3, 0x5A, 0xE2);
DEFINE_GUID(IID_IQZRBluetoothLinkConsumer, 0xDE9D31F3, 0x4AB5, 0x4B36, 0x87, 0x15, 0x91, 0x7D, 0x8A, 0xD1, 0x4C,
            0x3A);
DEFINE_GUID(IID_IQZRBluetoothLinkControl, 0x56E9291B, 0xE14F, 0x46D1, 0xA1, 0x59, 0xF1, 0x23, 0xCC, 0xD4, 0xA3, 0x11);
DEFINE_GUID(IID_IQZRBluetoothLinkInfo, 0x394EE2EE, 0x3037, 0x4A2A, 0x94, 0xB6, 0xCA, 0xC2, 0x61, 0xF7, 0x2F, 0x62);

struct IQZRBluetoothLinkConsumer : IUnknown {
  // The engine's callbacks, called on the thread that services the link.
  virtual HRESULT SetPacketCallbacks(CQZRPacketCallbacks* callbacks) = 0;
  virtual HRESULT get_IsOpen(LONG* open) = 0;
  // The encoder's time-out period in ms, read after each status update; -1
  // when the link has none to report.
  virtual HRESULT get_TimeoutPeriod(LONG* milliseconds) = 0;

 protected:
  ~IQZRBluetoothLinkConsumer() = default;
};

struct IQZRBluetoothLinkControl : IUnknown {
  // Brings the Bluetooth side up; once per object.
  virtual HRESULT Connect() = 0;
  virtual HRESULT OpenDevice(BSTR name) = 0;
  virtual HRESULT Close() = 0;
  // Moves what arrived to the callbacks.
  virtual HRESULT Service() = 0;
  virtual HRESULT StartStreaming() = 0;
  virtual HRESULT StopStreaming() = 0;
  // The bytes the last Service moved.
  virtual HRESULT get_ServicedCount(LONG* bytes) = 0;
  virtual HRESULT get_DeviceName(BSTR* name) = 0;

 protected:
  ~IQZRBluetoothLinkControl() = default;
};

struct IQZRBluetoothLinkInfo : IUnknown {
  virtual HRESULT get_StatusWord(LONG* word) = 0;
  virtual HRESULT get_ChannelCount(LONG* count) = 0;
  virtual HRESULT get_SerialNumber(LONG* number) = 0;
  virtual HRESULT get_EncoderModelType(LONG* type) = 0;
  virtual HRESULT get_FirmwareVersion(LONG* version) = 0;
  virtual HRESULT get_HardwareVersion(LONG* version) = 0;
  virtual HRESULT get_SensorStatus(LONG* status) = 0;
  virtual HRESULT get_ProtocolType(LONG* type) = 0;
  virtual HRESULT get_SensorState(LONG channel, LONG* state) = 0;
  virtual HRESULT get_SensorType(LONG channel, LONG* type) = 0;
  virtual HRESULT get_StatusBlockCount(LONG* count) = 0;
  virtual HRESULT get_SerialString(BSTR* text) = 0;
  virtual HRESULT get_ChannelSampleRate(LONG channel, FLOAT* rate) = 0;
  virtual HRESULT get_TickRate(FLOAT* rate) = 0;

 protected:
  ~IQZRBluetoothLinkInfo() = default;
};

COM_INTERFACE_ID(IQZRBluetoothLinkConsumer, IUnknown, IID_IQZRBluetoothLinkConsumer);
COM_INTERFACE_ID(IQZRBluetoothLinkControl, IUnknown, IID_IQZRBluetoothLinkControl);
COM_INTERFACE_ID(IQZRBluetoothLinkInfo, IUnknown, IID_IQZRBluetoothLinkInfo);
