#include "devices/live/CQZRZerODPort.h"

bool CQZRZerODPort::Open(const TCHAR* name) {
  if (!CSerialPort::Open(name)) return false;
  DCB dcb;
  if (GetState(dcb)) {
    dcb.fDtrControl = DTR_CONTROL_HANDSHAKE;
    dcb.fRtsControl = RTS_CONTROL_DISABLE;
    if (SetState(dcb)) return true;
  }
  Close();
  return false;
}
