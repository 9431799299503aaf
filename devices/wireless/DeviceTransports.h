// The link a device record asks for: a serial port for link type 1, a
// Bluetooth LE link with the identifier set of its kind for link type 2. A
// record of any other type gets no transport, and its device cannot be
// created.
#pragma once

#include <memory>

#include "devices/wireless/CommunicationInterface.h"
#include "devices/wireless/ZentrDeviceRecord.h"

namespace QZR {

std::shared_ptr<CommunicationInterface> MakeTransport(const ZentrDeviceRecord& record);

}  // namespace QZR
