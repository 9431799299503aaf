// A transport to one recorder. Received bytes reach the receive callback on
// the transport's own reader thread; a link that fails is reported through
// the status callback.
#pragma once

#include <cstdint>

#include "devices/wearable/transport/ConnectionRecord.h"

namespace QZR::Utils {

class IComm {
 public:
  using StatusCallback = void (*)(void* context, int32_t value);
  using ReceiveCallback = void (*)(void* context, const uint8_t* bytes, int32_t count);

  virtual ~IComm() = default;
  virtual bool Initialize() = 0;
  // 0 all sent, 4 a send failed, 6 not open.
  virtual int32_t Write(const uint8_t* bytes, int32_t count) = 0;
  // 0 open (also when it already was), else the system's error code.
  virtual int32_t Open() = 0;
  const ConnectionRecord& Record() const { return record_; }
  virtual bool IsOpen() const = 0;
  virtual int32_t Close() = 0;
  virtual void GetTransferRate(float* received, float* sent) const {
    *received = 0;
    *sent = 0;
  }

  void SetRecord(const ConnectionRecord& record) { record_ = record; }
  void SetCallbacks(void* context, ReceiveCallback receive, StatusCallback status) {
    context_ = context;
    receive_ = receive;
    status_ = status;
  }

 protected:
  StatusCallback status_ = nullptr;
  ReceiveCallback receive_ = nullptr;
  ConnectionRecord record_;
  void* context_ = nullptr;
};

}  // namespace QZR::Utils
