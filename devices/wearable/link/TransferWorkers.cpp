#include "devices/wearable/link/TransferWorkers.h"

#include <algorithm>
#include <chrono>

#include "devices/wearable/link/BatchSender.h"
#include "win32/Time.h"

namespace QZR::Orvo {

namespace {

using namespace std::chrono_literals;

constexpr uint32_t kFirstUpdateWaitMs = 30000;
constexpr uint32_t kNextUpdateWaitMs = 2000;

// A batch that could not reach the device (gone from the table, or its
// link closed) is tried again a second later, so a worker never spins.
void PauseWhenUnreachable(uint64_t result) {
  if (result == OrvoStatus(ORVO_CLASS_UNKNOWN_DEVICE, 0) || result == OrvoStatus(ORVO_CLASS_NOT_CONNECTED, 0))
    win32::CurrentClock().SleepFor(1000ms);
}

}  // namespace

TransferFlags& UpdateFlags() {
  static TransferFlags flags;
  return flags;
}

TransferFlags& UploadFlags() {
  static TransferFlags flags;
  return flags;
}

uint32_t ByteSum(const uint8_t* data, size_t n, uint32_t sum) {
  for (size_t i = 0; i < n; ++i) sum += data[i];
  return sum;
}

uint64_t UploadBatchCount(uint64_t size) { return (size + kUploadBatch - 1) / kUploadBatch; }

void RunFirmwareUpdate(const UpdateBatchFunction& send, const uint8_t* image, uint32_t length,
                       OrvoUpdateCallback callback, void* user) {
  TransferFlags& flags = UpdateFlags();
  callback(ORVO_TRANSFER_STARTED, nullptr, user);
  uint32_t position = 0;
  uint32_t timeoutMs = kFirstUpdateWaitMs;
  auto pause = std::chrono::milliseconds(1000);  // after the first batch only
  uint8_t status = 0;
  while (position < length && !flags.cancel) {
    const uint32_t n = std::min(kMaxUpdateBatch, length - position);
    OrvoUpdateAck ack{};
    const uint64_t result = send(position, image + position, n, &ack, timeoutMs);
    win32::CurrentClock().SleepFor(pause);
    pause = 0ms;
    status = static_cast<uint8_t>(ack.status);
    if (result != 0 || status != 0) {
      callback(ORVO_TRANSFER_ERROR, &status, user);
      PauseWhenUnreachable(result);
      continue;
    }
    // The recorder steers: it may ask for a batch again or skip ahead, past
    // the image's end too, which ends the batches at 100 %.
    position = std::min(ack.nextOffset, length);
    float percent = static_cast<float>(position) * 100.0f / static_cast<float>(length);
    callback(ORVO_TRANSFER_PROGRESS, &percent, user);
    timeoutMs = position < length ? kNextUpdateWaitMs : kFirstUpdateWaitMs;
  }
  if (flags.cancel) {
    flags.running = false;
    callback(ORVO_TRANSFER_CANCELLED, &status, user);
    return;
  }
  OrvoUpdateAck last{};
  const uint64_t result = send(length, nullptr, 0, &last, timeoutMs);
  uint8_t lastStatus = static_cast<uint8_t>(last.status);
  if (lastStatus != 0) {
    callback(ORVO_TRANSFER_ERROR, &lastStatus, user);
  } else if (result != 0) {
    lastStatus = 255;
    callback(ORVO_TRANSFER_ERROR, &lastStatus, user);
  }
  flags.running = false;
  callback(ORVO_TRANSFER_FINISHED, reinterpret_cast<void*>(1), user);
}

void RunFileUpload(const UploadBatchFunction& send, const UploadSource& source, const UploadPlan& plan,
                   OrvoUploadCallback callback, void* user) {
  TransferFlags& flags = UploadFlags();
  const auto end = [&](int32_t code) {
    // Free for the next upload before the caller hears of the end.
    flags.running = false;
    callback(code, nullptr, user);
  };
  uint8_t bytes[kUploadBatch];
  // A source that cannot be read at all ends the upload before it is
  // reported started.
  if (!source || !source(0, bytes, 0)) return end(ORVO_TRANSFER_ERROR);
  callback(ORVO_TRANSFER_STARTED, nullptr, user);
  uint32_t done = 0;
  uint32_t sum = 0;  // of the batches acknowledged
  if (plan.batchCount == 0) return end(ORVO_TRANSFER_FINISHED);  // an empty file: nothing to send
  while (!flags.cancel) {
    const uint32_t batch = done + 1;
    const size_t offset = size_t{batch - 1} * kUploadBatch;
    const uint32_t length = batch == plan.batchCount ? plan.size - static_cast<uint32_t>(offset) : kUploadBatch;
    if (!source(offset, bytes, length)) return end(ORVO_TRANSFER_ERROR);
    const uint32_t batchSum = ByteSum(bytes, length);
    if (batch == plan.batchCount && sum + batchSum != plan.checksum) return end(ORVO_TRANSFER_ERROR);
    uint8_t result = 0;
    const uint64_t status = send(static_cast<uint16_t>(batch), bytes, static_cast<uint16_t>(length), &result);
    if (status != 0 || result != 0) {
      callback(ORVO_TRANSFER_ERROR, &result, user);
      PauseWhenUnreachable(status);
      continue;
    }
    done = batch;
    sum += batchSum;
    float percent = static_cast<float>(done) / static_cast<float>(plan.batchCount) * 100.0f;
    callback(ORVO_TRANSFER_PROGRESS, &percent, user);
    if (done == plan.batchCount) return end(ORVO_TRANSFER_FINISHED);
  }
  end(ORVO_TRANSFER_CANCELLED);
}

}  // namespace QZR::Orvo
