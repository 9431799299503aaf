// Tells the serial ports of this machine apart: which "COMn" ports are
// present, and which of them is the serial link of a paired Bluetooth
// device (transport kind 13 rather than 11). The ports come from the serial
// port source (udev) and the devices from the Bluetooth source (BlueZ).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "com/Guid.h"
#include "win32/WinTypes.h"

// The device interface class of COM ports.
DEFINE_GUID(GUID_DEVINTERFACE_COMPORT, 0x86E0D1E0, 0x8089, 0x11D0, 0x9C, 0xE4, 0x08, 0x00, 0x3E, 0x30, 0x1F, 0x73);

struct COMPortEntry {
  int32_t number = 0;
  std::u16string description;
};
using COMPortList = std::vector<COMPortEntry>;

class CSerialPortDiscriminator {
 public:
  virtual ~CSerialPortDiscriminator() = default;

  // The present devices of a device interface class whose port name is
  // "COM" and digits and whose description reads; false only when the
  // enumeration cannot start. Only the COM port class has devices here.
  bool EnumeratePorts(const GUID& deviceInterface, COMPortList& list) const;
  bool EnumerateComPorts(COMPortList& list) const { return EnumeratePorts(GUID_DEVINTERFACE_COMPORT, list); }
  // The port ("COMn" or "\\.\COMn", any case, more text allowed after the
  // digits) is present and, with `pairedOnly`, the serial link of a paired
  // Bluetooth device.
  bool IsBluetoothComPort(const TCHAR* name, bool pairedOnly) const;
  bool IsBluetoothComPort(const TCHAR* name) const { return IsBluetoothComPort(name, true); }
  // The open-connections bits COM1 to COM8 checked as "COM1" to "COM8";
  // any other bit is no port.
  bool IsCommandPortPresent(uint32_t commandBit, bool pairedOnly) const;
  bool IsCommandPortBluetooth(uint32_t commandBit) const { return IsCommandPortPresent(commandBit, true); }

 private:
  static bool IsPairedDevicePort(int32_t number);
};
