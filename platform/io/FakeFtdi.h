// A fake FTDI device list for tests and simulators: each device is a pair of
// byte queues. The "device" side pushes bytes that the suite then reads with
// FT_Read, and sees every byte the suite writes through a write handler.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <string>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "io/D2xx.h"

namespace io {

class FakeFtdiUnit {
 public:
  using WriteHandler = std::function<void(const uint8_t* bytes, size_t count)>;

  explicit FakeFtdiUnit(FtdiDeviceInfo info) : info_(std::move(info)) {}

  const FtdiDeviceInfo& Info() const { return info_; }
  // Device side: bytes for the suite to read.
  void Push(const uint8_t* bytes, size_t count);
  size_t Pending() const;
  // Device side: called (on the suite's thread) for every write of the suite.
  void SetWriteHandler(WriteHandler handler);
  std::vector<uint8_t> Written() const;
  bool IsOpen() const;
  // The line settings the suite made, in order, as text ("baud 921600").
  std::vector<std::string> Settings() const;
  // A pulled plug: every queue query and read fails from now on.
  void Unplug();

  // Suite side, used through the FT_ calls.
  long Queued() const;
  void Note(std::string setting);
  // Waits until more pushes than seen have come (or the plug is pulled);
  // seen becomes the pushes so far.
  void WaitForArrival(uint64_t& seen, int ms);
  long TakeInto(uint8_t* buffer, size_t count);
  void Receive(const uint8_t* bytes, size_t count);
  void DropPending();
  bool MarkOpen(bool open);

 private:
  FtdiDeviceInfo info_;
  mutable std::mutex lock_;
  std::condition_variable changed_;
  std::vector<std::string> settings_;
  bool unplugged_ = false;
  uint64_t pushes_ = 0;
  std::deque<uint8_t> toHost_;
  std::vector<uint8_t> written_;
  WriteHandler handler_;
  bool open_ = false;
};

class FakeFtdiBackend final : public FtdiBackend {
 public:
  void Add(std::shared_ptr<FakeFtdiUnit> unit);
  void Clear();
  // Stands for a machine without the driver: no FT_ call is served.
  void SetAvailable(bool available) { available_ = available; }
  bool Available() override { return available_; }

  int DeviceCount() override;
  std::optional<FtdiDeviceInfo> Info(int index) override;
  std::unique_ptr<FtdiDevice> Open(int index) override;

 private:
  std::mutex lock_;
  std::vector<std::shared_ptr<FakeFtdiUnit>> units_;
  std::atomic<bool> available_{true};
};

}  // namespace io
