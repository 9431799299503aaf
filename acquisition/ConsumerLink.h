// One instrument input's tie to a consumer buffer: after each swap the
// delivery routine hands the buffer's new samples to the input's callback.
// A link without a consumer is a clock: its callback gets the delivered
// time only.
#pragma once

#include "acquisition/CDataConsumerBuffer.h"

#include <cstdint>

using ConsumerCallback = void (*)(float* samples, ConsumerBlockInfo* info, int count, intptr_t user);

class ConsumerLink {
 public:
  void Init(CChannelSet* set, CDataConsumerBuffer* consumer, ConsumerCallback callback, intptr_t user);
  // Calls the callback with what the last swap made ready; a callback that
  // throws does not stop the other inputs.
  void Deliver();
  ConsumerCallback Callback() const { return callback_; }
  // The same data now goes to another callback and user.
  void Rebind(ConsumerCallback callback, intptr_t user) {
    callback_ = callback;
    user_ = user;
  }

 private:
  CChannelSet* set_ = nullptr;
  CDataConsumerBuffer* consumer_ = nullptr;
  ConsumerCallback callback_ = nullptr;
  intptr_t user_ = 0;
  ConsumerBlockInfo clock_;
};
