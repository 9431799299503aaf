// A device that is not a Zentr sensor: listed and stored, never streamed.
#pragma once

#include "devices/wireless/GenericDevice.h"

namespace QZR {

class WirelessDevice final : public GenericDevice {
 public:
  using GenericDevice::GenericDevice;
};

}  // namespace QZR
