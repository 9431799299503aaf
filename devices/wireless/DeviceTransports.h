// The link a device record asks for: a serial port for link type 1. The
// Bluetooth LE link (type 2) is not built yet; such a record, like one of
// any other type, gets no transport, and its device cannot be created.
#pragma once

#include <memory>

#include "devices/wireless/CommunicationInterface.h"
#include "devices/wireless/ZentrDeviceRecord.h"

namespace QZR {

std::shared_ptr<CommunicationInterface> MakeTransport(const ZentrDeviceRecord& record);

}  // namespace QZR
