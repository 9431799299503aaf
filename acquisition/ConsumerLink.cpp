/*
 * Hands one callback either the samples a consumer buffer has ready or, without a buffer, the
 * set's delivered time. Init keeps plain pointers, so set and buffer must outlive the deliveries.
 */
#include "acquisition/ConsumerLink.h"

#include "acquisition/CChannelSet.h"

void ConsumerLink::Init(CChannelSet* set, CDataConsumerBuffer* consumer, ConsumerCallback callback, intptr_t user) {
  set_ = set;
  consumer_ = consumer;
  callback_ = callback;
  user_ = user;
}

void ConsumerLink::Deliver() {
  if (!callback_) return;
  try {
    if (!consumer_) {
      clock_.time = set_ ? set_->deliveredTime : 0.0;
      // A block rate of 8 gives 0.125; no set or a zero rate gives 0 instead of a division by
      // zero.
      clock_.period = set_ && set_->blockRate ? 1.0 / set_->blockRate : 0.0;
      callback_(nullptr, &clock_, 0, user_);
      return;
    }
    if (consumer_->ReadyCount() == 0) return;
    callback_(const_cast<float*>(consumer_->ReadBuffer()), consumer_->BlockInfoPtr(), int(consumer_->ReadyCount()),
              user_);
  } catch (...) {
    // An instrument's failure must not stop the delivery to the others.
  }
}
