#include "devices/wireless/DeviceTransports.h"

#include <cstring>

#include "devices/wireless/BLEComm.h"
#include "devices/wireless/SerialComm.h"
#include "win32/Utf.h"

namespace QZR {

std::shared_ptr<CommunicationInterface> MakeTransport(const ZentrDeviceRecord& record) {
  std::shared_ptr<CommunicationInterface> transport;
  if (record.linkType == 2) {
    transport = std::make_shared<BLEComm>();
    transport->SetBleParameters(BleParametersFor(record));
  } else if (record.linkType == 1) {
    transport = std::make_shared<SerialComm>();
    // A Zentr receiver's line: 921600 baud, 8 data bits, no parity, one stop bit.
    const std::string id(record.deviceId, strnlen(record.deviceId, sizeof record.deviceId));
    transport->SetSerialParameters({win32::FromUtf8(id), 8, 921600, 0, 0});
  }
  return transport;
}

}  // namespace QZR
