// The socket transport: a Bluetooth RFCOMM link to a paired recorder (kind
// 0) or a TCP client of the recorder emulator (kind 1). Its reader thread
// blocks in poll on the socket and a wake-up descriptor, so that Close ends
// it at once, and measures the bytes of each window of about a second.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

#include "devices/wearable/transport/IComm.h"
#include "io/Socket.h"

namespace QZR::Utils {

class BlueTooth : public IComm {
 public:
  BlueTooth();
  ~BlueTooth() override;

  bool Initialize() override { return true; }
  int32_t Write(const uint8_t* bytes, int32_t count) override;
  int32_t Open() override;
  bool IsOpen() const override { return open_; }
  int32_t Close() override;
  void GetTransferRate(float* received, float* sent) const override;

 private:
  int Connect(int* error);
  void ReceiveLoop();
  void ReportLost();

  std::mutex sendLock_;
  std::atomic<bool> stop_{false};
  std::mutex connectionLock_;
  std::atomic<float> receivedRate_{0};
  std::atomic<float> sentRate_{0};
  std::atomic<uint64_t> windowReceived_{0};
  std::atomic<uint64_t> windowSent_{0};
  io::Socket socket_;
  std::atomic<bool> open_{false};
  int wake_ = -1;  // an eventfd that Close writes to end the reader's poll
  std::thread reader_;
};

}  // namespace QZR::Utils
