// The EMG trainer live object (class QZRAurelonCorvixLive of the peripheral
// device library QZRAurelonCorvixLiveCtrl) as the live encoder engine uses
// it: it opens the trainer on a HID port, reads the channel tables from the
// device's session header and hands out the raw stream bytes, which the
// engine decodes itself. Every member fails ("Device not opened.") while no
// device is open; channel members take 0 to PhysicalChannelCount - 1 and
// answer E_INVALIDARG otherwise.
#pragma once

#include "com/Dispatch.h"
#include "com/Guid.h"

DEFINE_GUID(CLSID_QZRAurelonCorvixLive, 0x87395359, 0xA60D, 0x4DE2, 0x8A, 0x8D, 0x96, 0x65, 0xF9, 0x57, 0xB8, 0xBB);
DEFINE_GUID(IID_IQZRAurelonCorvixLive, 0x5EA90FB0, 0xAAA7, 0x4625, 0x83, 0x86, 0xF7, 0x14, 0x25, 0x52, 0x95, 0x20);
DEFINE_GUID(LIBID_QZRAURELONCORVIXLIVECTRLLib, 0x74BAEB41, 0x87CB, 0x4D7B, 0xBC, 0x55, 0xE4, 0xD3, 0x87, 0x83, 0x0F, 0xA2);

struct IQZRAurelonCorvixLive : IDispatch {
  // Opens the trainer on HID port `port`, starts its stream and fills the
  // channel tables; a failure leaves the device closed.
  virtual HRESULT OpenConnection(LONG port) = 0;
  virtual HRESULT Close() = 0;
  virtual HRESULT StartDataStream() = 0;
  virtual HRESULT StopDataStream() = 0;
  // Copies at most `size` stream bytes received so far.
  virtual HRESULT ReadDataStreamBytes(BYTE* buffer, LONG size, LONG* copied) = 0;
  // Active channels: the channels present in the stream, in frame order.
  virtual HRESULT get_RecordedChannelCount(LONG* count) = 0;
  virtual HRESULT get_PhysicalChannelCount(LONG* count) = 0;
  // The physical channel of active channel `active` (0 to
  // RecordedChannelCount - 1), or -1 when it has none.
  virtual HRESULT get_PhysicalChannelIndex(LONG active, LONG* physical) = 0;
  // Bit n set when a sensor is connected to physical channel n.
  virtual HRESULT get_SensorConnectedBitmask(LONG* mask) = 0;
  virtual HRESULT get_ModelType(LONG* type) = 0;
  virtual HRESULT get_FirmwareVersion(LONG* version) = 0;
  virtual HRESULT get_HardwareVersion(LONG* version) = 0;
  virtual HRESULT get_PhysicalChannelOffset(LONG channel, DOUBLE* offset) = 0;
  virtual HRESULT get_PhysicalChannelGain(LONG channel, DOUBLE* gain) = 0;
  virtual HRESULT get_PhysicalChannelOffsetAdjustment(LONG channel, DOUBLE* adjustment) = 0;
  // The sensor type code of the channel; 1 means unconnected.
  virtual HRESULT get_SensorID(LONG channel, LONG* id) = 0;
  virtual HRESULT get_SerialNumber(BSTR* serial) = 0;
  // Volts: the device's power reading in millivolts divided by 1000.
  virtual HRESULT get_SupplyVoltage(FLOAT* volts) = 0;

 protected:
  ~IQZRAurelonCorvixLive() = default;
};

COM_INTERFACE_ID(IQZRAurelonCorvixLive, IDispatch, IID_IQZRAurelonCorvixLive);
