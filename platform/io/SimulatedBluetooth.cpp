/*
 * Keeps one shared state per peripheral, found by address. Opening a peripheral gives a device,
 * which gives the service, which gives the characteristics; all of them hold that same state, so a
 * link dropped or a failure set here shows in objects handed out earlier. The source's lock guards
 * the map, the watcher list and the link state, while each peripheral and each watcher has a lock
 * of its own for handlers. Handlers run with the source's lock released, so they may ask for the
 * link state.
 */
#include "io/SimulatedBluetooth.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace io {

// The state of one registered peripheral. Handlers are called, set and
// cleared under handlerLock, so a cleared handler is never running.
struct SimulatedBluetooth::Peripheral {
  // Filled in before the peripheral enters the map and only read afterwards, so it is read without
  // a lock.
  SimulatedPeripheral layout;
  // Atomic because FailAt sets it, and the steps test it, without holding the source's lock.
  std::atomic<SimulatedFailure> failure{SimulatedFailure::kNone};
  bool connected = false;
  bool notifying = false;
  int opens = 0;
  std::mutex handlerLock;
  BluetoothLeDevice::ConnectionHandler connectionHandler;
  GattCharacteristic::ValueHandler valueHandler;
  // Points into the source, so the link state can be asked for only while the source lives.
  std::mutex* stateLock = nullptr;  // the source's lock, for the fields above handlerLock

  bool Fails(SimulatedFailure step) const { return failure == step; }
};

namespace {

using Peripheral = SimulatedBluetooth::Peripheral;

// Serves as both characteristics, told apart by data_. The command one has no descriptor, refuses
// the notification switch and ignores a value handler.
class Characteristic final : public GattCharacteristic {
 public:
  Characteristic(std::shared_ptr<Peripheral> peripheral, bool data)
      : peripheral_(std::move(peripheral)), data_(data) {}
  // None means that the lookup did not complete; false means that it completed and found no such
  // descriptor.
  std::optional<bool> HasDescriptor(const std::string& uuid) override {
    if (peripheral_->Fails(SimulatedFailure::kDescriptorLookup)) return std::nullopt;
    return data_ && !peripheral_->Fails(SimulatedFailure::kNoDescriptor) && uuid == peripheral_->layout.descriptor;
  }
  bool WriteNotifications(bool enable) override {
    if (!data_ || peripheral_->Fails(SimulatedFailure::kNotifySwitch)) return false;
    // The link is tested and the switch set under one lock, so a link dropped at the same moment
    // cannot leave notifications on.
    std::lock_guard guard(*peripheral_->stateLock);
    if (!peripheral_->connected) return false;
    peripheral_->notifying = enable;
    return true;
  }
  std::optional<bool> ReadNotifying() override {
    if (peripheral_->Fails(SimulatedFailure::kReadBack)) return std::nullopt;
    std::lock_guard guard(*peripheral_->stateLock);
    return data_ && peripheral_->notifying;
  }
  void SetValueHandler(ValueHandler handler) override {
    if (!data_) return;
    // Waits for a running handler to return. A value handler must therefore not set or clear
    // itself: the mutex is not recursive and the call would block on its own thread.
    std::lock_guard guard(peripheral_->handlerLock);
    peripheral_->valueHandler = std::move(handler);
  }

 private:
  std::shared_ptr<Peripheral> peripheral_;
  bool data_;
};

class Service final : public GattService {
 public:
  explicit Service(std::shared_ptr<Peripheral> peripheral) : peripheral_(std::move(peripheral)) {}
  std::shared_ptr<GattCharacteristic> Characteristic(const std::string& uuid) override {
    const auto& layout = peripheral_->layout;
    // UUIDs are compared as text, so their letter case must match the layout. The class needs its
    // io:: prefix because this method's name hides it here.
    if (uuid == layout.dataCharacteristic && !peripheral_->Fails(SimulatedFailure::kDataCharacteristic))
      return std::make_shared<io::Characteristic>(peripheral_, true);
    if (uuid == layout.commandCharacteristic && !peripheral_->Fails(SimulatedFailure::kCommandCharacteristic))
      return std::make_shared<io::Characteristic>(peripheral_, false);
    return nullptr;
  }

 private:
  std::shared_ptr<Peripheral> peripheral_;
};

// The Generic Access service every LE peripheral has; nothing is read of it.
class AccessService final : public GattService {
 public:
  std::shared_ptr<GattCharacteristic> Characteristic(const std::string&) override { return nullptr; }
};

class Device final : public BluetoothLeDevice {
 public:
  explicit Device(std::shared_ptr<Peripheral> peripheral) : peripheral_(std::move(peripheral)) {}
  bool IsConnected() override {
    std::lock_guard guard(*peripheral_->stateLock);
    return peripheral_->connected;
  }
  std::shared_ptr<GattService> Service(const std::string& uuid) override {
    // Answered before the failure test, so this service is found even when kService is set.
    if (uuid == "00001800-0000-1000-8000-00805f9b34fb") return std::make_shared<AccessService>();
    if (uuid != peripheral_->layout.service || peripheral_->Fails(SimulatedFailure::kService)) return nullptr;
    return std::make_shared<io::Service>(peripheral_);
  }
  void SetConnectionHandler(ConnectionHandler handler) override {
    std::lock_guard guard(peripheral_->handlerLock);
    peripheral_->connectionHandler = std::move(handler);
  }

 private:
  std::shared_ptr<Peripheral> peripheral_;
};

}  // namespace

// Enters itself in the source's list when made and leaves it when destroyed, so the source must
// outlive it. Being in the list is not enough to hear anything: advertisements are passed on only
// between Start and Stop.
class SimulatedBluetooth::Watcher final : public BluetoothAdvertisementWatcher {
 public:
  explicit Watcher(SimulatedBluetooth& source) : source_(source) {
    std::lock_guard guard(source_.lock_);
    source_.watchers_.push_back(this);
  }
  ~Watcher() override {
    {
      // The list holds plain pointers, so the entry has to go before the object does. The inner
      // block releases the source's lock before Stop takes the handler's.
      std::lock_guard guard(source_.lock_);
      auto& list = source_.watchers_;
      list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    Stop();
  }
  bool Start(Handler handler) override {
    std::lock_guard guard(handlerLock_);
    handler_ = std::move(handler);
    return true;
  }
  void Stop() override {
    std::lock_guard guard(handlerLock_);
    handler_ = nullptr;
  }
  bool Started() const override {
    std::lock_guard guard(handlerLock_);
    // A watcher started with an empty handler counts as not started.
    return handler_ != nullptr;
  }
  void Hear(const BluetoothAdvertisement& advertisement) {
    std::lock_guard guard(handlerLock_);
    // Runs under the handler's lock, so Stop waits for it to return; the handler must not stop its
    // own watcher.
    if (handler_) handler_(advertisement);
  }

 private:
  SimulatedBluetooth& source_;
  mutable std::mutex handlerLock_;
  Handler handler_;
};

SimulatedBluetooth::SimulatedBluetooth() { SetBluetoothSource(this); }

SimulatedBluetooth::~SimulatedBluetooth() { SetBluetoothSource(nullptr); }

void SimulatedBluetooth::Add(const SimulatedPeripheral& peripheral) {
  auto state = std::make_shared<Peripheral>();
  state->layout = peripheral;
  state->stateLock = &lock_;
  std::lock_guard guard(lock_);
  // Adding an address again replaces its state with a fresh one, with no opens and no failure.
  // Objects opened earlier keep the old state, which Notify and SetConnected no longer reach.
  peripherals_[peripheral.address] = std::move(state);
}

std::shared_ptr<SimulatedBluetooth::Peripheral> SimulatedBluetooth::Find(uint64_t address) const {
  std::lock_guard guard(lock_);
  const auto found = peripherals_.find(address);
  // Sharing the ownership keeps the state alive after the lock is released, even if Add replaces
  // the entry meanwhile.
  return found == peripherals_.end() ? nullptr : found->second;
}

void SimulatedBluetooth::FailAt(uint64_t address, SimulatedFailure failure) {
  // An unknown address is ignored. For a peripheral already open the failure counts from the next
  // step that tests for it.
  if (auto peripheral = Find(address)) peripheral->failure = failure;
}

void SimulatedBluetooth::SetWatcherAvailable(bool available) {
  std::lock_guard guard(lock_);
  watcherAvailable_ = available;
}

void SimulatedBluetooth::Advertise(const BluetoothAdvertisement& advertisement) {
  std::vector<Watcher*> watchers;
  {
    std::lock_guard guard(lock_);
    // Works on a copy so that handlers run without the lock; one that opens a peripheral needs
    // that lock itself.
    watchers = watchers_;
  }
  for (Watcher* watcher : watchers) watcher->Hear(advertisement);
}

bool SimulatedBluetooth::Notify(uint64_t address, const uint8_t* bytes, size_t count) {
  auto peripheral = Find(address);
  if (!peripheral) return false;
  {
    // Tested in a block of its own, so the lock is free again when the handler runs and asks, for
    // example, whether the device is connected.
    std::lock_guard guard(lock_);
    if (!peripheral->connected || !peripheral->notifying) return false;
  }
  std::lock_guard guard(peripheral->handlerLock);
  if (!peripheral->valueHandler) return false;
  // Runs on the caller's thread; Notify returns after the handler has.
  peripheral->valueHandler(bytes, count);
  return true;
}

void SimulatedBluetooth::SetConnected(uint64_t address, bool connected) {
  auto peripheral = Find(address);
  if (!peripheral) return;
  {
    std::lock_guard guard(lock_);
    peripheral->connected = connected;
    // A peripheral forgets its notification switch with its link.
    if (!connected) peripheral->notifying = false;
  }
  // The handler gets no argument and has to ask for the state, so the state is changed first. It
  // is called even when the link was already in that state.
  std::lock_guard guard(peripheral->handlerLock);
  if (peripheral->connectionHandler) peripheral->connectionHandler();
}

bool SimulatedBluetooth::Notifying(uint64_t address) const {
  auto peripheral = Find(address);
  // Taken only after Find has returned, because Find locks the same mutex.
  std::lock_guard guard(lock_);
  return peripheral && peripheral->notifying;
}

int SimulatedBluetooth::Opens(uint64_t address) const {
  auto peripheral = Find(address);
  std::lock_guard guard(lock_);
  return peripheral ? peripheral->opens : 0;
}

bool SimulatedBluetooth::Listening(uint64_t address) const {
  auto peripheral = Find(address);
  if (!peripheral) return false;
  std::lock_guard guard(peripheral->handlerLock);
  return peripheral->valueHandler != nullptr;
}

size_t SimulatedBluetooth::Watchers() const {
  std::lock_guard guard(lock_);
  return watchers_.size();
}

std::vector<BluetoothDevice> SimulatedBluetooth::Paired(int mode) {
  std::vector<BluetoothDevice> devices;
  std::lock_guard guard(lock_);
  for (const auto& [address, peripheral] : peripherals_) {
    const auto& layout = peripheral->layout;
    // Mode 1 leaves out classic devices, mode 2 leaves out LE ones, and 0 keeps both. The map's
    // order makes the result ascend by address.
    if (!layout.paired || (mode == 1 && layout.classic) || (mode == 2 && !layout.classic)) continue;
    char id[64];
    // The address is padded to twelve hex digits: 255 on an LE device gives
    // "BluetoothLE#0000000000FF".
    std::snprintf(id, sizeof id, "%s#%012llX", layout.classic ? "Bluetooth" : "BluetoothLE",
                  static_cast<unsigned long long>(address));
    devices.push_back({address, layout.name, id});
  }
  return devices;
}

std::vector<uint64_t> SimulatedBluetooth::AuthenticatedDevices() {
  std::vector<uint64_t> addresses;
  for (const auto& device : Paired(0)) addresses.push_back(device.address);
  return addresses;
}

std::vector<BluetoothDevice> SimulatedBluetooth::PairedDevices() { return Paired(0); }
std::vector<BluetoothDevice> SimulatedBluetooth::PairedLowEnergyDevices() { return Paired(1); }
std::vector<BluetoothDevice> SimulatedBluetooth::PairedClassicDevices() { return Paired(2); }

std::unique_ptr<BluetoothAdvertisementWatcher> SimulatedBluetooth::CreateAdvertisementWatcher() {
  {
    // Released before the watcher is made, since its constructor takes the same lock.
    std::lock_guard guard(lock_);
    if (!watcherAvailable_) return nullptr;
  }
  return std::make_unique<Watcher>(*this);
}

std::shared_ptr<BluetoothLeDevice> SimulatedBluetooth::OpenLowEnergyDevice(uint64_t address, LeLookup* result) {
  auto peripheral = Find(address);
  // Read once, so that the lookup result and the link state follow the same setting even if FailAt
  // changes it meanwhile. An unknown address is treated like kNoDevice.
  const SimulatedFailure failure = peripheral ? peripheral->failure.load() : SimulatedFailure::kNoDevice;
  if (failure == SimulatedFailure::kLookup || failure == SimulatedFailure::kNoDevice) {
    *result = failure == SimulatedFailure::kLookup ? LeLookup::kNotCompleted : LeLookup::kNoDevice;
    return nullptr;
  }
  {
    std::lock_guard guard(lock_);
    peripheral->opens++;
    // With kLink the device is still found and returned, and the open is counted, but it reports
    // no connection.
    peripheral->connected = failure != SimulatedFailure::kLink;
  }
  *result = LeLookup::kFound;
  return std::make_shared<Device>(peripheral);
}

}  // namespace io
