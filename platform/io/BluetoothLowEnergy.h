// Bluetooth LE as the sensors' libraries use it: advertisements heard by a
// watcher, a paired peripheral opened by its address, its GATT services,
// characteristics and descriptors looked up by UUID, notifications switched
// on a characteristic and read back, value notifications and connection
// changes. UUIDs are the lower-case hyphenated texts BlueZ uses.
//
// Handlers run on a thread of the back end. Once a Set...Handler call has
// returned, the handler it replaced is not running and is never called
// again, so its owner may go.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace io {

struct BluetoothAdvertisement {
  uint64_t address = 0;  // 48 bits
  std::string name;      // the local name, UTF-8; empty when none was heard
  int16_t rssi = 0;      // dBm
  // The first manufacturer-specific section, without its company identifier.
  std::vector<uint8_t> manufacturerData;
};

class BluetoothAdvertisementWatcher {
 public:
  using Handler = std::function<void(const BluetoothAdvertisement&)>;
  virtual ~BluetoothAdvertisementWatcher() = default;
  // Scans actively for LE advertisements, each reported to the handler;
  // false when the stack refused to scan.
  virtual bool Start(Handler handler) = 0;
  // No handler call runs or follows once this returns.
  virtual void Stop() = 0;
  virtual bool Started() const = 0;
};

class GattCharacteristic {
 public:
  using ValueHandler = std::function<void(const uint8_t* bytes, size_t count)>;
  virtual ~GattCharacteristic() = default;
  // Whether the characteristic has a descriptor of this UUID; none when the
  // lookup did not complete.
  virtual std::optional<bool> HasDescriptor(const std::string& uuid) = 0;
  // Asks the peripheral to start or stop notifying; false when the request
  // did not complete.
  virtual bool WriteNotifications(bool enable) = 0;
  // Whether the characteristic notifies now, as the stack reads it back;
  // none when it cannot be read.
  virtual std::optional<bool> ReadNotifying() = 0;
  // Every value notification, whatever its length; null stops them.
  virtual void SetValueHandler(ValueHandler handler) = 0;
};

class GattService {
 public:
  virtual ~GattService() = default;
  // The first characteristic of this UUID in the service; null when none.
  virtual std::shared_ptr<GattCharacteristic> Characteristic(const std::string& uuid) = 0;
};

class BluetoothLeDevice {
 public:
  using ConnectionHandler = std::function<void()>;
  virtual ~BluetoothLeDevice() = default;
  virtual bool IsConnected() = 0;
  // The first service of this UUID; null when the device has none or the
  // lookup failed.
  virtual std::shared_ptr<GattService> Service(const std::string& uuid) = 0;
  // Called at every change of the link; the receiver asks IsConnected.
  virtual void SetConnectionHandler(ConnectionHandler handler) = 0;
};

// How opening a peripheral by its address ended.
enum class LeLookup { kFound, kNotCompleted, kNoDevice };

}  // namespace io
