/*
 * Simulates FTDI converters in memory. A unit holds the state of one converter: bytes queued for
 * the host, bytes the host wrote, noted settings and whether it is open or unplugged. Opening one
 * through the back end yields a device that forwards its calls to the unit. The simulating side
 * pushes bytes or installs a write handler, and a condition variable wakes a host thread waiting
 * for arrivals. Each unit guards its state with its own lock, so both sides may run on different
 * threads.
 */
#include "io/FakeFtdi.h"

#include <algorithm>
#include <chrono>
#include <string>

namespace io {
namespace {

// Shares ownership of its unit, so the unit survives FakeFtdiBackend::Clear() while it is open.
class FakeDevice final : public FtdiDevice {
 public:
  explicit FakeDevice(std::shared_ptr<FakeFtdiUnit> unit) : unit_(std::move(unit)) {}
  // Frees the unit, so that it can be opened again.
  ~FakeDevice() override { unit_->MarkOpen(false); }

  long RxQueue() override { return unit_->Queued(); }
  long Read(uint8_t* buffer, size_t count) override { return unit_->TakeInto(buffer, count); }
  long Write(const uint8_t* bytes, size_t count) override {
    // A negative queue length means unplugged; the write is then refused and not recorded.
    if (unit_->Queued() < 0) return -1;
    unit_->Receive(bytes, count);
    return static_cast<long>(count);
  }
  bool Purge(bool rx, bool) override {
    // Only the receive side has a queue to drop, since writes reach the unit at once.
    if (rx) unit_->DropPending();
    return true;
  }
  bool SetLatencyTimer(int ms) override { return Note("latency " + std::to_string(ms)); }
  bool SetTimeouts(int readMs, int writeMs) override {
    return Note("timeouts " + std::to_string(readMs) + " " + std::to_string(writeMs));
  }
  bool Reset() override { return Note("reset"); }
  bool SetBaudRate(int baud) override { return Note("baud " + std::to_string(baud)); }
  bool SetDataCharacteristics(int bits, int stopBits, int parity) override {
    return Note("data " + std::to_string(bits) + " " + std::to_string(stopBits) + " " + std::to_string(parity));
  }
  bool SetFlowControl(int mode, uint8_t xon, uint8_t xoff) override {
    return Note("flow " + std::to_string(mode) + " " + std::to_string(xon) + " " + std::to_string(xoff));
  }
  bool SetBitMode(uint8_t mask, uint8_t mode) override {
    return Note("bitmode " + std::to_string(mask) + " " + std::to_string(mode));
  }
  bool SetRts() override { return Note("rts"); }
  void WaitForArrival(int ms) override { unit_->WaitForArrival(pushesSeen_, ms); }

 private:
  // Records the setting as text and reports success, so a caller can check the order and values
  // through Settings().
  bool Note(std::string setting) {
    unit_->Note(std::move(setting));
    return true;
  }

  std::shared_ptr<FakeFtdiUnit> unit_;
  // The push count at the end of this device's last wait. Starting at 0 makes the first wait
  // return at once if bytes were pushed before it.
  uint64_t pushesSeen_ = 0;
};

}  // namespace

void FakeFtdiUnit::Push(const uint8_t* bytes, size_t count) {
  {
    std::lock_guard guard(lock_);
    toHost_.insert(toHost_.end(), bytes, bytes + count);
    ++pushes_;
  }
  // Notified after the lock is released, so the woken thread can take it straight away.
  changed_.notify_all();
}

std::vector<std::string> FakeFtdiUnit::Settings() const {
  std::lock_guard guard(lock_);
  return settings_;
}

void FakeFtdiUnit::Unplug() {
  {
    std::lock_guard guard(lock_);
    unplugged_ = true;
  }
  changed_.notify_all();
}

long FakeFtdiUnit::Queued() const {
  std::lock_guard guard(lock_);
  // Unplugging hides bytes that are still queued: the result is -1, not their count.
  return unplugged_ ? -1 : static_cast<long>(toHost_.size());
}

void FakeFtdiUnit::Note(std::string setting) {
  std::lock_guard guard(lock_);
  settings_.push_back(std::move(setting));
}

void FakeFtdiUnit::WaitForArrival(uint64_t& seen, int ms) {
  std::unique_lock guard(lock_);
  // Comparing push counts catches a push made between two waits: with seen at 2 and pushes_ at 3
  // it returns at once, then waits for the fourth. Bytes left unread do not end the wait by
  // themselves.
  changed_.wait_for(guard, std::chrono::milliseconds(ms), [&] { return unplugged_ || pushes_ != seen; });
  seen = pushes_;
}

// Unlike Queued(), this still gives the byte count after Unplug().
size_t FakeFtdiUnit::Pending() const {
  std::lock_guard guard(lock_);
  return toHost_.size();
}

void FakeFtdiUnit::SetWriteHandler(WriteHandler handler) {
  std::lock_guard guard(lock_);
  handler_ = std::move(handler);
}

std::vector<uint8_t> FakeFtdiUnit::Written() const {
  std::lock_guard guard(lock_);
  return written_;
}

bool FakeFtdiUnit::IsOpen() const {
  std::lock_guard guard(lock_);
  return open_;
}

long FakeFtdiUnit::TakeInto(uint8_t* buffer, size_t count) {
  std::lock_guard guard(lock_);
  if (unplugged_) return -1;
  // Does not wait for more: asking for 10 bytes with 4 queued returns 4, and an empty queue
  // returns 0.
  const size_t n = std::min(count, toHost_.size());
  std::copy_n(toHost_.begin(), n, buffer);
  toHost_.erase(toHost_.begin(), toHost_.begin() + static_cast<long>(n));
  return static_cast<long>(n);
}

void FakeFtdiUnit::Receive(const uint8_t* bytes, size_t count) {
  WriteHandler handler;
  {
    std::lock_guard guard(lock_);
    written_.insert(written_.end(), bytes, bytes + count);
    // Copied under the lock, so SetWriteHandler may replace the handler while this copy runs.
    handler = handler_;
  }
  // The handler usually answers with Push, so it runs outside the lock.
  if (handler) handler(bytes, count);
}

void FakeFtdiUnit::DropPending() {
  std::lock_guard guard(lock_);
  toHost_.clear();
}

bool FakeFtdiUnit::MarkOpen(bool open) {
  std::lock_guard guard(lock_);
  // Test and change happen under one lock, so of two concurrent opens only one succeeds. Marking a
  // unit closed succeeds even if it was closed already.
  if (open && open_) return false;
  open_ = open;
  return true;
}

void FakeFtdiBackend::Add(std::shared_ptr<FakeFtdiUnit> unit) {
  std::lock_guard guard(lock_);
  units_.push_back(std::move(unit));
}

void FakeFtdiBackend::Clear() {
  std::lock_guard guard(lock_);
  // Drops only the list's share of each unit; open devices keep theirs.
  units_.clear();
}

int FakeFtdiBackend::DeviceCount() {
  std::lock_guard guard(lock_);
  return static_cast<int>(units_.size());
}

std::optional<FtdiDeviceInfo> FakeFtdiBackend::Info(int index) {
  std::lock_guard guard(lock_);
  if (index < 0 || index >= static_cast<int>(units_.size())) return std::nullopt;
  return units_[static_cast<size_t>(index)]->Info();
}

std::unique_ptr<FtdiDevice> FakeFtdiBackend::Open(int index) {
  std::lock_guard guard(lock_);
  if (index < 0 || index >= static_cast<int>(units_.size())) return nullptr;
  auto unit = units_[static_cast<size_t>(index)];
  // The unit's lock is taken here while the back end's is held, so code holding a unit's lock must
  // not call into the back end.
  if (!unit->MarkOpen(true)) return nullptr;
  return std::make_unique<FakeDevice>(unit);
}

}  // namespace io
