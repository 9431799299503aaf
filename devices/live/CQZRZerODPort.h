// A serial port opened with DTR handshake and RTS disabled: the kind that
// "COMn" connection names open.
#pragma once

#include "devices/live/CSerialPort.h"

class CQZRZerODPort : public CSerialPort {
 public:
  CQZRZerODPort() { m_liClassType = kKindCom; }
  bool Open(const TCHAR* name) override;
};
