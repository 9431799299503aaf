// The firmware update and file upload workers against a recorder whose
// acknowledgements come from the input: any next offset, status byte,
// result byte and failed or unreachable batch. Whatever the recorder
// answers, no batch is taken from outside the image or the file, upload
// batches keep their numbers and lengths, and both workers end (the input
// runs out into acknowledgements that move on).
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "devices/wearable/link/BatchSender.h"
#include "devices/wearable/link/TransferWorkers.h"
#include "win32/Time.h"

namespace {

// Time that leaps ahead at every look, so the workers' pauses and waits
// pass without real waiting.
class LeapingClock : public win32::Clock {
 public:
  std::chrono::nanoseconds Steady() const override { return now_ += std::chrono::seconds(10); }
  std::chrono::system_clock::time_point Wall() const override { return {}; }

 protected:
  std::chrono::nanoseconds RealSlice(std::chrono::nanoseconds) const override { return {}; }

 private:
  mutable std::chrono::nanoseconds now_{};
};

class AckScript {
 public:
  AckScript(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Empty() const { return position_ >= size_; }
  uint8_t Byte() { return Empty() ? 0 : data_[position_++]; }
  uint32_t Word() {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = value << 8 | Byte();
    return value;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t position_ = 0;
};

// A failure kind from one byte: 0 none, 1 no acknowledgement, 2 device gone,
// 3 link closed.
uint64_t FailureOf(uint8_t choice) {
  switch (choice % 8) {
    case 1: return QZR::Orvo::kBatchNoAcknowledgement;
    case 2: return OrvoStatus(ORVO_CLASS_UNKNOWN_DEVICE, 0);
    case 3: return OrvoStatus(ORVO_CLASS_NOT_CONNECTED, 0);
    default: return 0;
  }
}

void CheckNotification(int32_t code, void* data, void*) {
  if (code == ORVO_TRANSFER_PROGRESS) {
    const float percent = *static_cast<float*>(data);
    if (!(percent >= 0.0f && percent <= 100.0f)) std::abort();
  }
  if (code == ORVO_TRANSFER_ERROR && data) (void)*static_cast<volatile uint8_t*>(data);
}

void RunUpdate(AckScript& script, uint32_t length) {
  // A buffer of exactly the image's size: a read past it is a fault.
  std::vector<uint8_t> image(length, 0x5A);
  const uint8_t* begin = image.data();
  QZR::Orvo::UpdateFlags().cancel = false;
  QZR::Orvo::UpdateFlags().running = true;
  int batches = 0;
  QZR::Orvo::RunFirmwareUpdate(
      [&](uint32_t offset, const uint8_t* data, uint32_t n, OrvoUpdateAck* ack, uint32_t) -> uint64_t {
        if (offset > length || n > length - offset || n > QZR::Orvo::kMaxUpdateBatch) std::abort();
        if (n > 0 && data != begin + offset) std::abort();
        uint32_t sum = 0;
        for (uint32_t i = 0; i < n; ++i) sum += data[i];
        (void)sum;
        if (++batches > 4000 || script.Empty()) {
          *ack = OrvoUpdateAck{offset + n, 0};  // a recorder that moves on
          return 0;
        }
        const uint64_t failure = FailureOf(script.Byte());
        if (failure != 0) return failure;
        *ack = OrvoUpdateAck{script.Word(), script.Byte()};
        return 0;
      },
      begin, length, &CheckNotification, nullptr);
}

void RunUpload(AckScript& script, uint32_t size) {
  std::vector<uint8_t> file(size);
  for (uint32_t i = 0; i < size; ++i) file[i] = static_cast<uint8_t>(i);
  const QZR::Orvo::UploadPlan plan{size, static_cast<uint16_t>(QZR::Orvo::UploadBatchCount(size)),
                                   QZR::Orvo::ByteSum(file.data(), file.size())};
  QZR::Orvo::UploadFlags().cancel = false;
  QZR::Orvo::UploadFlags().running = true;
  int batches = 0;
  QZR::Orvo::RunFileUpload(
      [&](uint16_t batch, const uint8_t*, uint16_t n, uint8_t* result) -> uint64_t {
        if (batch == 0 || batch > plan.batchCount || n > QZR::Orvo::kUploadBatch) std::abort();
        const uint32_t expected =
            batch == plan.batchCount ? size - (plan.batchCount - 1u) * QZR::Orvo::kUploadBatch : QZR::Orvo::kUploadBatch;
        if (n != expected) std::abort();
        if (++batches > 4000 || script.Empty()) return 0;
        const uint64_t failure = FailureOf(script.Byte());
        if (failure != 0) return failure;
        *result = script.Byte() % 4 == 0 ? 0 : script.Byte();
        return 0;
      },
      [&](size_t offset, uint8_t* out, size_t n) {
        if (offset > file.size() || n > file.size() - offset) std::abort();
        // An empty file has no data to copy from (the upload first asks
        // for nothing, to see that its source can be read).
        if (n != 0) std::memcpy(out, file.data() + offset, n);
        return true;
      },
      plan, &CheckNotification, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static LeapingClock clock;
  win32::SetClockForTesting(&clock);
  AckScript script(data, size);
  const uint32_t imageLength = (script.Byte() << 8 | script.Byte()) % 5000;
  const uint32_t fileSize = (script.Byte() << 8 | script.Byte()) % 3000;
  RunUpdate(script, imageLength);
  RunUpload(script, fileSize);
  win32::SetClockForTesting(nullptr);
  return 0;
}
