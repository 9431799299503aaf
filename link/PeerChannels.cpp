/*
 * Sorts incoming packets into the channel records and the status block, and hands them out to the
 * polls. Handle checks a packet, takes the lock and passes it to the member for its type, which
 * stores the content and raises change flags. The Take members copy records out and reset what
 * counts as new. TakeValues locks for itself, while TakeStates, TakeFormats and FirstPacketUnread
 * run under a lock the caller already holds.
 */
#include "link/PeerChannels.h"

#include <algorithm>

namespace qzlink {

void PeerChannels::Reset(bool connected, uint32_t now) {
  std::lock_guard lock(lock_);
  for (int i = 0; i < kChannels; ++i) {
    Channel& channel = channels_[i];
    channel.slot = connected ? i : -1;
    channel.valuePackets = 0;
    channel.name.fill(0);
    channel.format = {};
    channel.state = {};
    // With held at 0 the old floats in the queue are out of reach, so they need no clearing.
    channel.held = channel.write = channel.read = channel.dropped = 0;
    channel.several = 0;
  }
  flags_ = 0;
  clientId_ = sessionMode_ = sessionState_ = 0;
  peerText_.fill(0);
  waitingForData_ = connected;
  // Starting both ticks at now puts the first repeat of "READY" a full interval after the connect.
  readyTick_ = lastData_ = now;
  lost = false;
  newSession_ = false;
}

void PeerChannels::Handle(const Packet& packet, uint32_t now) {
  // Such a packet is dropped without ending the link. The count tests below then suffice for
  // reading the numbers by index.
  if (!PayloadFits(packet)) return;  // a count that does not fit its bytes
  const bool toChannel = packet.identifier >= 0 && packet.identifier < kChannels;
  switch (packet.type) {
    case kEndOfLink:
      // Only marks the loss; the next poll takes the mark and changes the connection's state.
      lost = true;
      return;
    case kClientId:
      if (packet.count >= 1) NewSession(packet, now);
      return;
    case kSessionState:
    case kSessionMode: {
      if (packet.count < 1) return;
      std::lock_guard lock(lock_);
      // A session packet does not go through DataArrived, so it neither ends the wait for data nor
      // refreshes the tick of the last data.
      if (packet.type == kSessionState)
        Session(packet, sessionState_, kNewSessionState);
      else
        Session(packet, sessionMode_, kNewSessionMode);
      return;
    }
    case kText:
      if (packet.identifier == kNoChannel) {
        std::lock_guard lock(lock_);
        KeepText(peerText_, packet.Text());
      } else if (toChannel) {
        std::lock_guard lock(lock_);
        KeepText(channels_[packet.identifier].name, packet.Text());
      }
      return;
    case kValues:
      if (toChannel && packet.count >= 1) {
        std::lock_guard lock(lock_);
        Values(channels_[packet.identifier], packet);
        DataArrived(kNewValues, now);
      }
      return;
    case kThreshold1:
    case kThreshold2:
    case kScaleMin:
    case kScaleMax:
      if (toChannel && packet.count >= 1) {
        std::lock_guard lock(lock_);
        Attribute(channels_[packet.identifier], packet);
        // Raises the flag even when the kind stays the same, since the threshold or scale itself
        // is news.
        DataArrived(kNewFormats, now);
      }
      return;
    default:
      return;
  }
}

void PeerChannels::DataArrived(int32_t flag, uint32_t now) {
  flags_ |= flag;
  lastData_ = now;
  waitingForData_ = false;
}

void PeerChannels::KeepText(std::span<char16_t> into, std::string_view text) {
  // Leaves room for the zero: a name of 200 bytes is cut to 127 characters. The span must hold at
  // least one element, or size() - 1 would wrap.
  const size_t n = std::min(text.size(), into.size() - 1);
  // Without the unsigned cast, a byte from 0x80 up could be sign-extended into a wrong character.
  for (size_t i = 0; i < n; ++i) into[i] = static_cast<unsigned char>(text[i]);
  into[n] = 0;
}

// A new session: everything the channels held belongs to the last one.
void PeerChannels::NewSession(const Packet& packet, uint32_t now) {
  std::lock_guard lock(lock_);
  newSession_ = true;
  clientId_ = packet.IntAt(0);
  for (Channel& channel : channels_) {
    const int32_t present = channel.format.present;
    channel.valuePackets = 0;
    channel.format = {};
    // Attributes the reader knew are reported as changed though no longer present: present 5
    // becomes present 0 with changed 5.
    channel.format.changed = present;
    channel.state = {};
    channel.held = channel.write = channel.read = channel.dropped = 0;
    channel.several = 0;
  }
  DataArrived(kNewClientId, now);
}

void PeerChannels::Session(const Packet& packet, int32_t& held, int32_t flag) {
  const int32_t value = packet.IntAt(0);
  // A repeated value raises no flag. The held value starts at 0 after Reset, so a first 0 is no
  // change either.
  if (value == held) return;
  held = value;
  flags_ |= flag;
}

void PeerChannels::SetKind(Channel& channel, int32_t kind) {
  if (kind <= channel.format.kind) return;  // a kind only rises
  channel.format.kind = kind;
  channel.format.present |= kKindKnown;
  channel.format.changed |= kKindKnown;
  flags_ |= kNewFormats;
}

void PeerChannels::Values(Channel& channel, const Packet& packet) {
  const int count = packet.count;
  ++channel.valuePackets;
  // The kind is left open until the second packet. Single values 1, 1 and 0.3 in three packets
  // give unknown, then on/off, then continuous.
  if (channel.valuePackets >= 2) {
    if (channel.format.kind == kUnknown) {
      SetKind(channel, count == 1 ? kOnOff : kContinuous);
    } else if (channel.format.kind == kOnOff) {
      const float first = packet.FloatAt(0);
      if (first != 0.0f && first != 1.0f) SetKind(channel, kContinuous);
    }
  }
  channel.several = count >= 2 ? 128 : 0;
  for (int i = 0; i < count; ++i) {
    const float value = packet.FloatAt(i);
    // A full queue gives up its oldest value: 1030 values without a read leave the last 1024, with
    // dropped at 6.
    if (channel.held == kQueueSize) {
      channel.read = (channel.read + 1) % kQueueSize;
      --channel.held;
      ++channel.dropped;
    }
    channel.queue[channel.write] = value;
    channel.write = (channel.write + 1) % kQueueSize;
    ++channel.held;
    ChannelState& state = channel.state;
    // A count of 0 means nothing has arrived since the last read, so this value starts a new
    // minimum and maximum. The values 3, 1, 2 end as last 2, minimum 1, maximum 3, count 3.
    if (state.count == 0) {
      state = {value, value, value, 1};
      continue;
    }
    state.last = value;
    ++state.count;
    state.minimum = std::min(state.minimum, value);
    state.maximum = std::max(state.maximum, value);
  }
}

void PeerChannels::Attribute(Channel& channel, const Packet& packet) {
  const float value = packet.FloatAt(0);
  ChannelFormat& format = channel.format;
  int32_t bit = 0;
  switch (packet.type) {
    case kThreshold1:
      format.threshold1 = value;
      bit = kHasThreshold1;
      break;
    case kThreshold2:
      format.threshold2 = value;
      bit = kHasThreshold2;
      break;
    case kScaleMin:
      format.scaleMin = value;
      bit = kHasScaleMin;
      break;
    // Handle passes on four types only, so what remains here is kScaleMax.
    default:
      format.scaleMax = value;
      bit = kHasScaleMax;
      break;
  }
  const bool scale = packet.type == kScaleMin || packet.type == kScaleMax;
  if (scale) {
    // A scale raises the kind to the top at once; a threshold proves no more than a continuous
    // channel.
    SetKind(channel, kScaled);
  } else if (format.kind == kUnknown || format.kind == kOnOff) {
    SetKind(channel, kContinuous);
  }
  format.present |= bit;
  format.changed |= bit;
}

bool PeerChannels::FirstPacketUnread() const {
  return std::any_of(channels_.begin(), channels_.end(), [](const Channel& channel) {
    // Once the state has been taken its count is 0, and the channel no longer holds up the poll.
    return channel.valuePackets == 1 && channel.state.count > 0;
  });
}

void PeerChannels::TakeStates(std::span<ChannelState> out, int first) {
  for (size_t i = 0; i < out.size(); ++i) {
    ChannelState& state = channels_[first + i].state;
    out[i] = state;
    // Only the count restarts. A reader that comes back before new values sees the old last,
    // minimum and maximum with count 0. The caller keeps first + out.size() within the 64
    // channels.
    state.count = 0;
  }
  flags_ &= ~kNewValues;
}

void PeerChannels::TakeFormats(std::span<ChannelFormat> out, int first) {
  for (size_t i = 0; i < out.size(); ++i) {
    ChannelFormat& format = channels_[first + i].format;
    out[i] = format;
    format.changed = 0;
  }
  flags_ &= ~kNewFormats;
}

int PeerChannels::TakeValues(int channelIndex, std::span<float> out, int32_t* dropped) {
  // The mutex is not recursive, so a caller must not hold Lock() here.
  std::lock_guard lock(lock_);
  Channel& channel = channels_[channelIndex];
  if (dropped != nullptr) *dropped = channel.dropped;
  // The number of lost values restarts even when the caller passed no place for it.
  channel.dropped = 0;
  int taken = 0;
  while (channel.held > 0 && taken < static_cast<int>(out.size())) {
    out[taken++] = channel.queue[channel.read];
    channel.read = (channel.read + 1) % kQueueSize;
    --channel.held;
  }
  return taken;
}

}  // namespace qzlink
