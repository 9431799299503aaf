/*
 * Empties the waiting samples of each live channel and passes on those of the selected one.
 */
#include "devices/peripherals/SensCalDrain.h"

namespace {

constexpr LONG kChunk = 2048;

}  // namespace

bool DrainLiveChannels(IQZRLive& live, LONG selected, CCalSamples& input, CCalSamples* step) {
  float buffer[kChunk];
  bool stepFull = false;
  LONG channel = -1;
  for (HRESULT walk = live.GetFirstChannelHND(&channel); SUCCEEDED(walk) && channel >= 0;
       walk = live.GetNextChannelHND(&channel)) {
    for (;;) {
      LONG available = 0;
      // A failure here ends this channel only; the walk moves on.
      if (FAILED(live.get_SamplesAvailable(channel, &available)) || available <= 0) break;
      LONG count = available < kChunk ? available : kChunk;
      LONG stoppedAtEvent = 0;
      if (FAILED(live.ReadChannelData(channel, buffer, &count, &stoppedAtEvent)) || count <= 0) break;
      // Other channels' samples are read and dropped, which is what empties their queues.
      if (channel != selected) continue;
      for (LONG i = 0; i < count; ++i) {
        input.Add(buffer[i]);
        // A step already full on entry takes nothing and leaves the answer false.
        if (step && !step->IsFull()) stepFull = step->Add(buffer[i]) || stepFull;
      }
    }
  }
  return stepFull;
}
