// The consumer slots of the channel set.
#include "acquisition/CChannelSet.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionValues.h"

// Ownership passes only when a slot takes the pointer, so after any false return the caller still
// owns the consumer.
bool CChannelSet::AddConsumer(CDataConsumerBuffer* consumer, int number, double seconds, int blockRateFlag) {
  SetLock lock(consumerLock);
  CChannel* channel = FindChannel(number);
  if (!channel || !consumer) return false;
  consumer->set = this;
  consumer->channel = channel;
  channel->Activate();
  consumer->blockRateFlag = uint8_t(blockRateFlag);
  // Buffers are made here only once the set is connected and both rates are known; a consumer
  // added earlier is stored without this allocation.
  if (connected && blockRate && deliveryRate && !consumer->Allocate(seconds, false)) return false;
  // The first empty slot is reused before the count grows: with slots 0 and 2 taken and a count of
  // 3, the new consumer goes into slot 1 and the count stays 3.
  uint32_t slot = 0;
  while (slot < consumerCount && consumers[slot]) ++slot;
  if (slot >= acq::kMaxConsumers) return false;
  consumers[slot].reset(consumer);
  if (slot == consumerCount) ++consumerCount;
  return true;
}

// Takes no lock itself. The first consumer with this channel number and the same kind of rate flag
// is the answer; a rate mismatch leads to a new allocation, not to a search for another consumer.
CDataConsumerBuffer* CChannelSet::FindConsumer(int number, uint32_t rate, bool blockRateConsumer) {
  const double seconds = mode == acq::kModeStored ? double(acq::Acquisition().m_values.reviewDuration) : -1.0;
  for (uint32_t i = 0; i < consumerCount; ++i) {
    CDataConsumerBuffer* consumer = consumers[i].get();
    if (!consumer || !consumer->channel || int(consumer->channel->number) != number) continue;
    if ((consumer->blockRateFlag != 0) != blockRateConsumer) continue;
    if (blockRateConsumer) {
      if (consumer->rate != rate) consumer->Allocate(seconds, true);
      return consumer;
    }
    // A requested rate of 0 stands for the channel's own rate.
    const bool fits = consumer->rate == rate || (rate == 0 && consumer->rate == consumer->channel->rate);
    if (!fits) consumer->Allocate(seconds, true);
    return consumer;
  }
  return nullptr;
}

void CChannelSet::SetConsumersActive(bool on) {
  for (uint32_t i = 0; i < consumerCount; ++i)
    if (consumers[i]) consumers[i]->active = on ? 1 : 0;
}

void CChannelSet::ResetConsumers() {
  SetLock lock(consumerLock);
  for (uint32_t i = 0; i < consumerCount; ++i)
    if (consumers[i]) consumers[i]->Reset();
}

void CChannelSet::ReallocateConsumers() {
  SetLock lock(consumerLock);
  for (uint32_t i = 0; i < consumerCount; ++i)
    if (consumers[i]) consumers[i]->Allocate(-1, true);
}

bool CChannelSet::ResizeConsumers(double seconds) {
  for (uint32_t i = 0; i < consumerCount; ++i) {
    CDataConsumerBuffer* consumer = consumers[i].get();
    if (!consumer || !consumer->active) continue;
    // A failed resize ends the loop only when abandonAfterMemoryFailure is set; otherwise the
    // remaining consumers still get their turn and the result is true.
    if (!consumer->ResizeForReview(seconds) && abandonAfterMemoryFailure) return false;
  }
  return true;
}

bool CChannelSet::SeekConsumers(double time) {
  // Stops at the first consumer that cannot seek, so those before it have already moved and those
  // after it have not.
  for (uint32_t i = 0; i < consumerCount; ++i)
    if (consumers[i] && !consumers[i]->SeekTo(time)) return false;
  return true;
}

void CChannelSet::SwapConsumers() {
  SetLock lock(consumerLock);
  // Set under the same lock as the swaps, so code holding consumerLock sees the delivered time and
  // the swapped buffers change together.
  deliveredTime = lastFilledTime;
  for (uint32_t i = 0; i < consumerCount; ++i)
    if (consumers[i]) consumers[i]->Swap();
}

void CChannelSet::DeleteAllConsumers() {
  SetLock lock(consumerLock);
  for (uint32_t i = 0; i < consumerCount; ++i) consumers[i].reset();
  consumerCount = 0;
}

bool CChannelSet::RemoveConsumer(CDataConsumerBuffer* consumer) {
  SetLock lock(consumerLock);
  for (uint32_t i = 0; i < consumerCount; ++i) {
    if (consumers[i].get() != consumer) continue;
    consumers[i].reset();
    // Only emptying the last slot lowers the count, and by one; other slots stay as holes, which
    // is why the loops test each pointer.
    if (i + 1 == consumerCount) --consumerCount;
    return true;
  }
  return false;
}

void CChannelSet::DeleteReleasedConsumers() {
  SetLock lock(consumerLock);
  // The count stays as it is, and AddConsumer fills the emptied slots again.
  for (uint32_t i = 0; i < consumerCount; ++i)
    if (consumers[i] && consumers[i]->released) consumers[i].reset();
}
