// The base of the protocols that deliver their samples from their own packet
// handling: no status block is forwarded, no frame counter tracked, and the
// base's synchronise-and-deliver steps are never used.
#pragma once

#include "devices/live/CQZRProtocol3.h"

class CQZRProtocol3OwnDelivery : public CQZRProtocol3 {
 protected:
  void ForwardStatusByte() override {}
  bool IsStatusPacket(CQZRPacket3*) const override { return false; }
  void DeliverSamples() override {}
  void TrackSequence(bool) override {}
};
