// What a server sends a link client, cut into receives whose size the input
// chooses, through the client's stream reader and its packet handling (kind
// rules, queues, session resets); every few receives the caller's reads
// take states, formats and values, as the poll does. The same bytes are
// also offered as one datagram.
#include <array>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "link/ClientInput.h"
#include "link/PeerChannels.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static qzlink::PeerChannels channels;
  channels.Reset(true, 0);
  const size_t unit = 1 + data[0] % 128 * 37;
  qzlink::ClientInput input;
  uint32_t now = 0;
  auto handle = [&](const qzlink::Packet& packet) { channels.Handle(packet, ++now); };
  std::array<qzlink::ChannelState, qzlink::kChannels> states;
  std::array<qzlink::ChannelFormat, qzlink::kChannels> formats;
  std::array<float, 2048> values;
  for (size_t at = 1; at < size;) {
    const std::span<uint8_t> space = input.FreeSpace();
    const size_t n = std::min({size - at, unit, space.size()});
    std::memcpy(space.data(), data + at, n);
    at += n;
    if (!input.Received(n, handle)) break;
    std::lock_guard lock(channels.Lock());
    channels.TakeStates(states, 0);
    channels.TakeFormats(formats, 0);
  }
  int32_t dropped = 0;
  for (int channel = 0; channel < qzlink::kChannels; ++channel) channels.TakeValues(channel, values, &dropped);
  qzlink::Packet packet;
  if (qzlink::ReadDatagram(std::span(data, size), &packet)) channels.Handle(packet, ++now);
  return 0;
}
