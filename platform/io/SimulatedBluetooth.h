// A Bluetooth stack without a radio, for tests and simulators: peripherals
// that a test registers (paired or not, LE or classic, with their GATT
// layout), advertisements it sends to the running watchers, notifications
// of a peripheral's data characteristic while the peripheral notifies,
// links it drops and restores, and a failure at any step of opening a
// peripheral. It becomes the current Bluetooth source while it lives.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "io/BluetoothSource.h"

namespace io {

struct SimulatedPeripheral {
  uint64_t address = 0;
  std::string name;
  bool paired = true;
  bool classic = false;  // a classic device rather than an LE one
  // UUID texts of its one service: the data and command characteristics
  // and the data characteristic's configuration descriptor.
  std::string service;
  std::string dataCharacteristic;
  std::string commandCharacteristic;
  std::string descriptor;
};

// Where opening a peripheral fails: the lookup that does not complete, the
// lookup without a device, a missing service or characteristic, the
// descriptor lookup that does not complete or finds none, the link that
// does not come up, and the notification switch or its read-back.
enum class SimulatedFailure {
  kNone,
  kLookup,
  kNoDevice,
  kService,
  kDataCharacteristic,
  kDescriptorLookup,
  kNoDescriptor,
  kCommandCharacteristic,
  kLink,
  kNotifySwitch,
  kReadBack,
};

class SimulatedBluetooth final : public BluetoothSource {
 public:
  struct Peripheral;
  class Watcher;

  SimulatedBluetooth();
  ~SimulatedBluetooth() override;
  SimulatedBluetooth(const SimulatedBluetooth&) = delete;
  SimulatedBluetooth& operator=(const SimulatedBluetooth&) = delete;

  void Add(const SimulatedPeripheral& peripheral);
  void FailAt(uint64_t address, SimulatedFailure failure);
  // Whether the stack can make an advertisement watcher (it can at first).
  void SetWatcherAvailable(bool available);

  // The radio's side: an advertisement heard by every started watcher.
  void Advertise(const BluetoothAdvertisement& advertisement);
  // A value notification of the peripheral's data characteristic; dropped
  // unless the peripheral notifies. False when it was dropped.
  bool Notify(uint64_t address, const uint8_t* bytes, size_t count);
  // The link of an opened peripheral goes or comes back.
  void SetConnected(uint64_t address, bool connected);
  bool Notifying(uint64_t address) const;
  int Opens(uint64_t address) const;
  // Whether value notifications of the peripheral have a receiver.
  bool Listening(uint64_t address) const;
  // The advertisement watchers that exist now.
  size_t Watchers() const;

  std::vector<uint64_t> AuthenticatedDevices() override;
  std::vector<BluetoothSerialLink> SerialLinks() override { return {}; }
  std::vector<BluetoothDevice> PairedDevices() override;
  std::vector<BluetoothDevice> PairedLowEnergyDevices() override;
  std::vector<BluetoothDevice> PairedClassicDevices() override;
  std::unique_ptr<BluetoothAdvertisementWatcher> CreateAdvertisementWatcher() override;
  std::shared_ptr<BluetoothLeDevice> OpenLowEnergyDevice(uint64_t address, LeLookup* result) override;

 private:
  std::vector<BluetoothDevice> Paired(int mode);
  std::shared_ptr<Peripheral> Find(uint64_t address) const;

  mutable std::mutex lock_;
  std::map<uint64_t, std::shared_ptr<Peripheral>> peripherals_;
  std::vector<Watcher*> watchers_;
  bool watcherAvailable_ = true;
};

}  // namespace io
