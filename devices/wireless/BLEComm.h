// The transport of a sensor reached over Bluetooth LE through the platform's
// Bluetooth layer: Open finds the peripheral by its address, its data
// service, the data and command characteristics and the data
// characteristic's configuration descriptor; notifications of the data
// characteristic go to the data callback as they come, and changes of the
// link to the status callback, a reconnection only once 2000 ms have passed
// since the last drop. Nothing is ever sent to the sensor.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "devices/wireless/CommunicationInterface.h"
#include "devices/wireless/GattIdentifiers.h"
#include "io/BluetoothLowEnergy.h"

namespace QZR {

class BLEComm final : public CommunicationInterface {
 public:
  enum OpenResult : int32_t {
    kOpened = 0,
    kNoLink = 2,       // the lookup did not complete, or the link did not come up
    kNotFound = 3,     // service or characteristic missing
    kAlreadyOpen = 4,
    kNoDevice = 6,     // no device at the address, or the descriptor lookup did not complete
  };
  static constexpr uint64_t kReconnectQuietMs = 2000;

  BLEComm() : CommunicationInterface(2) {}
  ~BLEComm() override;

  int32_t SetBleParameters(const BleParameters& parameters) override;
  int32_t Open() override;
  int32_t Close() override;
  // Without a configuration descriptor the requested state is kept and the
  // switch counts as done; with one, the read-back decides.
  bool SetNotifications(bool enable) override;
  bool IsConnected() override;

 private:
  void OnValueChanged(const uint8_t* bytes, size_t count);
  void OnConnectionStatusChanged();
  void JoinStatusWorker();

  BleParameters parameters_;
  std::shared_ptr<io::BluetoothLeDevice> device_;
  std::shared_ptr<io::GattService> service_;
  std::shared_ptr<io::GattCharacteristic> dataCharacteristic_;
  std::shared_ptr<io::GattCharacteristic> commandCharacteristic_;
  bool configDescriptor_ = false;
  std::shared_ptr<io::GattService> accessService_;
  std::mutex dropLock_;
  uint64_t lastDropTime_ = 0;
  bool dropPending_ = false;
  // Reports the state once after Open; joined before the transport goes.
  std::thread statusWorker_;
};

}  // namespace QZR
