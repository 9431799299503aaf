// A device's link to its sensor: Bluetooth LE or a serial port. The
// transport never reads the bytes it carries; it hands every received chunk
// to the data callback and reports connection changes through the status
// callback, and the device asks IsConnected for the state.
#pragma once

#include <cstdint>
#include <functional>

namespace QZR {

struct SerialParameters;
struct BleParameters;

class CommunicationInterface {
 public:
  using DataCallback = std::function<void(CommunicationInterface*, const uint8_t*, int32_t, void*)>;
  using StatusCallback = std::function<void(CommunicationInterface*, int32_t, void*)>;

  explicit CommunicationInterface(int32_t transportType) : transportType(transportType) {}
  virtual ~CommunicationInterface() = default;
  CommunicationInterface(const CommunicationInterface&) = delete;
  CommunicationInterface& operator=(const CommunicationInterface&) = delete;

  virtual bool SetNotifications(bool enable) = 0;
  bool NotificationsEnabled() const { return notificationsEnabled; }
  virtual int32_t Open() = 0;
  virtual int32_t Close() = 0;
  // Nothing is ever sent to a sensor.
  virtual int32_t Write(const uint8_t*, int32_t) { return 0; }
  virtual bool IsConnected() = 0;
  // Each transport takes its own parameters; the other kind's are accepted
  // and ignored, so a caller may hand either to any transport.
  virtual int32_t SetSerialParameters(const SerialParameters&) { return 0; }
  virtual int32_t SetBleParameters(const BleParameters&) { return 0; }

  int32_t transportType;  // 1 serial, 2 Bluetooth LE
  bool notificationsEnabled = false;
  DataCallback dataCallback;
  StatusCallback statusCallback;
  void* userData = nullptr;
};

}  // namespace QZR
