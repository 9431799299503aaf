// The protocol of the Pro encoder: 11-byte frames at 2048 per second with A
// and B in every frame and C to J multiplexed one per frame (256 samples per
// second each). The eight-channel model says so in its status block.
#pragma once

#include "devices/live/CQZRProtocol3AurelonFlex.h"

class CQZRProtocol3AurelonPro : public CQZRProtocol3AurelonFlex {
 public:
  CQZRProtocol3AurelonPro();
  void Initialize() override;
  // 11-byte frames at 2048 frames per second.
  int32_t GetByteRate() const override { return 22528; }

 protected:
  void DeliverSamples() override;
  void OnGap(int ticks) override;
};
