// What the Somnexa, Lumeric and Brevant protocols share: short frames at the
// tick rate, each with channels A and B and one multiplexed word X, and a
// superframe assembler fed with every good frame. Until a superframe has
// validated only A and B are delivered; afterwards the frame index within
// the superframe says what each X word carries.
#pragma once

#include "devices/live/CQZRPacket3Superframe.h"
#include "devices/live/CQZRProtocol3OwnDelivery.h"

class CQZRProtocol3Multiplexed : public CQZRProtocol3OwnDelivery {
 public:
  bool IsDetected() const override { return HasStatusBlock() || GetSuperframe().GetGoodRun() >= 2; }
  const CQZRPacket3Superframe& GetSuperframe() const {
    return const_cast<CQZRProtocol3Multiplexed*>(this)->Superframe();
  }

 protected:
  virtual CQZRPacket3Superframe& Superframe() = 0;
  // The channel a frame's X word samples (2 = C to 7 = H), or -1 where it
  // carries a status value or a marker.
  virtual int32_t ChannelOfFrame(int32_t frame) const = 0;
  // Stores what a status position carries as its frame passes.
  virtual void TakeFrameStatus(int32_t frame, uint16_t x) {}
  // Reads the status values of a superframe that has just validated.
  virtual void TakeSuperframeStatus() = 0;

  // Sets the frame and superframe up and the stream constants: A and B at
  // the tick rate, C to H three times a superframe.
  void InitializeWith(std::unique_ptr<CQZRPacket3> frame, float tickRate, int32_t byteRate, int32_t protocolType);
  void FeedSuperframe(const uint8_t* bytes, int count);
  void AbortSuperframe() { Superframe().OnError(); }

  void OnPacket(CQZRPacket3* packet) override;
  // An error of either assembler sends both back to the search, so that no
  // slow sample is ever delivered under a frame index that no longer holds.
  void OnPacketError(CQZRPacket3* packet) override;

 private:
  void OnFrame();
  void OnSuperframe();
};
