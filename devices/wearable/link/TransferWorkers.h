// The firmware update and the file upload as their worker threads run
// them, over a batch-sending function so that they serve the library's
// devices and a test's scripted acknowledgements alike. One update and one
// upload run at a time in the whole process; their running and cancel
// flags are process-wide. Callbacks run on the worker's thread; waits are
// on the process clock.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "devices/wearable/api/OrvoApi.h"

namespace QZR::Orvo {

struct TransferFlags {
  std::atomic<bool> running{false};
  std::atomic<bool> cancel{false};
};
TransferFlags& UpdateFlags();
TransferFlags& UploadFlags();

inline constexpr uint32_t kUploadBatch = 512;
inline constexpr uint32_t kMaxUploadBatches = 65535;

// The device's answer to one firmware batch: a status, with ack filled when
// it is 0.
using UpdateBatchFunction =
    std::function<uint64_t(uint32_t offset, const uint8_t* data, uint32_t length, OrvoUpdateAck* ack, uint32_t timeoutMs)>;
// One upload batch: a status, with the device's result byte when it is 0.
using UploadBatchFunction = std::function<uint64_t(uint16_t batch, const uint8_t* data, uint16_t length, uint8_t* result)>;
// Copies n bytes of the upload's source at offset into out; false when the
// source no longer holds them. Asked for no bytes, it tells whether the
// source can be read at all (a file source opens its file then).
using UploadSource = std::function<bool(size_t offset, uint8_t* out, size_t n)>;

struct UploadPlan {
  uint32_t size = 0;
  uint16_t batchCount = 0;
  uint32_t checksum = 0;  // the byte sum announced at the start
};

// The byte sum of an upload: every byte unsigned, wrapping at 32 bits.
uint32_t ByteSum(const uint8_t* data, size_t n, uint32_t sum = 0);
// Batches of 512 bytes for size bytes, the last holding the rest.
uint64_t UploadBatchCount(uint64_t size);

// Sends the image in batches of at most 900 bytes wherever the device asks
// for the next one, then an empty batch at the image's end. A batch that
// fails, or whose acknowledgement points beyond the image, is reported
// with 2 and sent again (after 1000 ms when the device could not be
// reached) until it succeeds or a cancel request ends the update.
void RunFirmwareUpdate(const UpdateBatchFunction& send, const uint8_t* image, uint32_t length,
                       OrvoUpdateCallback callback, void* user);
// Sends the source's batches 1 to the plan's count. A null or unreadable
// source ends the upload with 2 (null data) before it is reported started;
// one that no longer holds the counted bytes or whose bytes no longer add
// up to the announced sum ends it with 2 (null data) at that batch.
void RunFileUpload(const UploadBatchFunction& send, const UploadSource& source, const UploadPlan& plan,
                   OrvoUploadCallback callback, void* user);

}  // namespace QZR::Orvo
