#include "devices/wireless/BLEComm.h"

#include <chrono>

#include "io/BluetoothSource.h"
#include "win32/Time.h"

namespace QZR {

BLEComm::~BLEComm() { Close(); }

int32_t BLEComm::SetBleParameters(const BleParameters& parameters) {
  parameters_ = parameters;
  return 0;
}

int32_t BLEComm::Open() {
  if (device_) return kAlreadyOpen;
  io::LeLookup lookup = io::LeLookup::kNotCompleted;
  device_ = io::CurrentBluetoothSource().OpenLowEnergyDevice(parameters_.address, &lookup);
  if (!device_) return lookup == io::LeLookup::kNoDevice ? kNoDevice : kNoLink;
  accessService_ = device_->Service(GuidText(GenericAccessService()));
  // From here a failure keeps the device: the transport stays half-open, and
  // a second Open answers 4, until Close.
  service_ = device_->Service(GuidText(parameters_.serviceUuid));
  if (!service_) return kNotFound;
  dataCharacteristic_ = service_->Characteristic(GuidText(parameters_.dataCharacteristicUuid));
  if (!dataCharacteristic_) return kNotFound;
  const auto descriptor = dataCharacteristic_->HasDescriptor(GuidText(parameters_.configDescriptorUuid));
  if (!descriptor) return kNoDevice;
  configDescriptor_ = *descriptor;
  commandCharacteristic_ = service_->Characteristic(GuidText(parameters_.commandCharacteristicUuid));
  if (!commandCharacteristic_) return kNotFound;
  dataCharacteristic_->SetValueHandler([this](const uint8_t* bytes, size_t count) { OnValueChanged(bytes, count); });
  for (int check = 0; check < 3; ++check)
    if (!device_->IsConnected()) win32::CurrentClock().SleepFor(std::chrono::milliseconds(1000));
  if (!device_->IsConnected()) {
    Close();
    return kNoLink;
  }
  device_->SetConnectionHandler([this] { OnConnectionStatusChanged(); });
  JoinStatusWorker();
  statusWorker_ = std::thread([this] { OnConnectionStatusChanged(); });
  return kOpened;
}

void BLEComm::JoinStatusWorker() {
  if (!statusWorker_.joinable()) return;
  // A status callback that closes its transport runs on the worker itself.
  if (statusWorker_.get_id() == std::this_thread::get_id())
    statusWorker_.detach();
  else
    statusWorker_.join();
}

int32_t BLEComm::Close() {
  if (device_) device_->SetConnectionHandler(nullptr);
  if (dataCharacteristic_) dataCharacteristic_->SetValueHandler(nullptr);
  JoinStatusWorker();
  service_.reset();
  dataCharacteristic_.reset();
  commandCharacteristic_.reset();
  configDescriptor_ = false;
  accessService_.reset();
  device_.reset();
  return 0;
}

bool BLEComm::IsConnected() { return device_ && device_->IsConnected(); }

bool BLEComm::SetNotifications(bool enable) {
  notificationsEnabled = enable;
  if (!IsConnected() || !dataCharacteristic_) return false;
  if (!dataCharacteristic_->WriteNotifications(enable)) return false;
  if (!configDescriptor_) return true;
  const auto notifying = dataCharacteristic_->ReadNotifying();
  if (!notifying) return false;
  notificationsEnabled = *notifying;
  return true;
}

void BLEComm::OnValueChanged(const uint8_t* bytes, size_t count) {
  if (dataCallback) dataCallback(this, bytes, static_cast<int32_t>(count), userData);
}

void BLEComm::OnConnectionStatusChanged() {
  {
    std::lock_guard guard(dropLock_);
    const auto device = device_;
    if (!device) return;
    if (!device->IsConnected()) {
      lastDropTime_ = GetTickCount64();
      if (dropPending_) return;
      dropPending_ = true;
    }
    if (device->IsConnected()) {
      if (GetTickCount64() - lastDropTime_ < kReconnectQuietMs) return;
      dropPending_ = false;
    }
  }
  if (statusCallback) statusCallback(this, 0, userData);
}

}  // namespace QZR
