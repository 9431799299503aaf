#include "devices/wireless/GenericDevice.h"

namespace QZR {

DeviceKind DeviceKindFromName(std::string_view name) {
  if (name.substr(0, 5) == "Zentr") return kKindZentr;
  if (name.substr(0, 5) == "Vanth") return kKindVanth;
  return kKindOther;
}

GenericDevice::GenericDevice(std::shared_ptr<CommunicationInterface> transport, const ZentrDeviceRecord& record)
    : transport_(std::move(transport)), record_(record) {}

int32_t GenericDevice::SetMagnitudeUnit(int32_t unit) {
  temperatureUnit_ = unit;
  return kDeviceOk;
}

void GenericDevice::SetCallbacks(FrameCallback frame, StatusCallback status, void* user) {
  frameCallback_ = std::move(frame);
  statusCallback_ = std::move(status);
  user_ = user;
}

bool GenericDevice::Synchronised() const {
  std::lock_guard guard(connectLock_);
  return synchronised_;
}

}  // namespace QZR
