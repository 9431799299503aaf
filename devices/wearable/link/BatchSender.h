// The link's two bulk transfers, one batch at a time each: firmware-update
// batches ('Q', acknowledged by 'Q' with the next offset or by a short 'P')
// and file-upload batches ('U', acknowledged by a result byte). A sender
// waits on the process clock for the acknowledgement, which arrives on the
// transport's reader thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

#include "devices/wearable/api/OrvoApi.h"

namespace QZR::Orvo {

// What the sender and the workers return besides the device's own codes.
inline constexpr uint64_t kBatchBusy = 1;
inline constexpr uint64_t kBatchNoAcknowledgement = 101;
inline constexpr uint32_t kMaxUpdateBatch = 900;

class BatchSender {
 public:
  // Writes one frame of a package type; false when it could not go out.
  using FrameWriter = std::function<bool(uint8_t type, const uint8_t* payload, size_t length)>;
  explicit BatchSender(FrameWriter write) : write_(std::move(write)) {}

  // 1 while a firmware batch is in flight or for more than 900 bytes; 101
  // without an acknowledgement within timeoutMs; 0 with ack filled.
  uint64_t SendUpdateBatch(uint32_t offset, const uint8_t* data, uint32_t length, OrvoUpdateAck* ack,
                           uint32_t timeoutMs);
  // 1 while an upload batch is in flight; 101 without an acknowledgement
  // within 1000 ms; 0 with the acknowledgement's result byte.
  uint64_t SendUploadBatch(uint8_t kind, uint16_t value, const uint8_t* data, uint16_t length, uint8_t* result);

  // Acknowledgement payloads from the reader thread; short ones are dropped.
  void OnUpdateAck(const uint8_t* payload, size_t length);
  void OnShortAck(const uint8_t* payload, size_t length);
  void OnUploadAck(const uint8_t* payload, size_t length);

 private:
  FrameWriter write_;
  std::atomic<bool> updateBusy_{false};
  std::mutex updateLock_;
  std::condition_variable updateWake_;
  uint64_t updateAcks_ = 0;  // acknowledgements counted, so a wait knows its own
  uint8_t updateStatus_[2] = {};
  uint32_t updateNext_ = 0;
  std::atomic<bool> uploadBusy_{false};
  std::mutex uploadLock_;
  std::condition_variable uploadWake_;
  bool uploadAcknowledged_ = false;
  uint8_t uploadResult_ = 0;
};

}  // namespace QZR::Orvo
