#include "devices/wearable/link/BatchSender.h"

#include <chrono>
#include <vector>

#include "devices/wearable/link/PackageType.h"
#include "win32/Time.h"

namespace QZR::Orvo {

namespace {

// Clears a busy flag when the batch's call ends.
class BusyFlag {
 public:
  explicit BusyFlag(std::atomic<bool>& flag) : flag_(flag), taken_(!flag.exchange(true)) {}
  ~BusyFlag() {
    if (taken_) flag_ = false;
  }
  bool Taken() const { return taken_; }

 private:
  std::atomic<bool>& flag_;
  const bool taken_;
};

}  // namespace

uint64_t BatchSender::SendUpdateBatch(uint32_t offset, const uint8_t* data, uint32_t length, OrvoUpdateAck* ack,
                                      uint32_t timeoutMs) {
  if (length > kMaxUpdateBatch) return kBatchBusy;
  BusyFlag busy(updateBusy_);
  if (!busy.Taken()) return kBatchBusy;
  std::vector<uint8_t> payload = {0xB0, static_cast<uint8_t>(offset >> 24), static_cast<uint8_t>(offset >> 16),
                                  static_cast<uint8_t>(offset >> 8), static_cast<uint8_t>(offset)};
  if (length > 0) payload.insert(payload.end(), data, data + length);
  std::unique_lock lock(updateLock_);
  const uint64_t before = updateAcks_;
  write_(QZR::Protocol::UpdateBatch, payload.data(), payload.size());
  if (!win32::CurrentClock().WaitFor(lock, updateWake_, std::chrono::milliseconds(timeoutMs),
                                     [&] { return updateAcks_ != before; }))
    return kBatchNoAcknowledgement;
  if (ack) *ack = OrvoUpdateAck{updateNext_, static_cast<uint32_t>(updateStatus_[1] | updateStatus_[0] << 8)};
  return 0;
}

uint64_t BatchSender::SendUploadBatch(uint8_t kind, uint16_t value, const uint8_t* data, uint16_t length,
                                      uint8_t* result) {
  BusyFlag busy(uploadBusy_);
  if (!busy.Taken()) return kBatchBusy;
  std::vector<uint8_t> payload = {kind, static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                                  static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8)};
  if (length > 0) payload.insert(payload.end(), data, data + length);
  std::unique_lock lock(uploadLock_);
  uploadAcknowledged_ = false;
  write_(QZR::Protocol::UploadBatch, payload.data(), payload.size());
  if (!win32::CurrentClock().WaitFor(lock, uploadWake_, std::chrono::milliseconds(1000),
                                     [this] { return uploadAcknowledged_; }))
    return kBatchNoAcknowledgement;
  if (result) *result = uploadResult_;
  return 0;
}

void BatchSender::OnUpdateAck(const uint8_t* payload, size_t length) {
  if (length < 6) return;
  {
    std::lock_guard guard(updateLock_);
    updateStatus_[0] = payload[0];
    updateStatus_[1] = payload[1];
    updateNext_ = static_cast<uint32_t>(payload[2]) << 24 | payload[3] << 16 | payload[4] << 8 | payload[5];
    ++updateAcks_;
  }
  updateWake_.notify_all();
}

void BatchSender::OnShortAck(const uint8_t* payload, size_t length) {
  if (length < 2) return;
  {
    std::lock_guard guard(updateLock_);
    updateStatus_[0] = payload[0];
    updateStatus_[1] = payload[1];
    ++updateAcks_;
  }
  updateWake_.notify_all();
}

void BatchSender::OnUploadAck(const uint8_t* payload, size_t length) {
  if (length < 1) return;
  {
    std::lock_guard guard(uploadLock_);
    uploadResult_ = payload[0];
    uploadAcknowledged_ = true;
  }
  uploadWake_.notify_all();
}

}  // namespace QZR::Orvo
