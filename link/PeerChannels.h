// What the client library keeps of the link: the 64 channel records (kind,
// scales, thresholds, the latest value with its minimum and maximum since
// the last read, and a queue of 1024 values) and the status block (client
// id, session mode and state, change flags). The receive thread writes it
// packet by packet; the caller's polls read it. All memory is fixed: nothing
// is allocated while values arrive.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <utility>

#include "link/LinkPacket.h"

namespace qzlink {

// The attribute record as cxcGetFormats hands it out.
struct ChannelFormat {
  int32_t present;
  int32_t changed;
  int32_t kind;
  float scaleMin;
  float scaleMax;
  float threshold1;
  float threshold2;
};
static_assert(sizeof(ChannelFormat) == 28);

// The state record as cxcGetStates hands it out.
struct ChannelState {
  float last;
  float minimum;
  float maximum;
  int32_t count;
};
static_assert(sizeof(ChannelState) == 16);

class PeerChannels {
 public:
  // Change flags of the status block.
  enum Flag : int32_t {
    kNewValues = 1,
    kNewClientId = 2,
    kNewFormats = 4,
    kNewSessionState = 0x200,
    kNewSessionMode = 0x400,
  };
  // Present and changed bits of a format.
  enum FormatBit : int32_t { kKindKnown = 1, kHasScaleMin = 2, kHasScaleMax = 4, kHasThreshold1 = 8, kHasThreshold2 = 16 };
  enum Kind : int32_t { kUnknown = 0, kOnOff = 1, kContinuous = 2, kScaled = 3 };
  static constexpr int kQueueSize = 1024;

  // Every record cleared and given its slot (connect), or marked unused.
  void Reset(bool connected, uint32_t now);
  // One packet from the server, at tick now.
  void Handle(const Packet& packet, uint32_t now);

  std::mutex& Lock() { return lock_; }
  // The members below expect Lock() to be held.
  int32_t Flags() const { return flags_; }
  void ClearFlags(int32_t bits) { flags_ &= ~bits; }
  int32_t ClientId() const { return clientId_; }
  int32_t SessionMode() const { return sessionMode_; }
  int32_t SessionState() const { return sessionState_; }
  uint32_t LastDataTick() const { return lastData_; }
  bool WaitingForData() const { return waitingForData_; }
  uint32_t& ReadyTick() { return readyTick_; }
  // Whether some channel has had its first value packet only and its values
  // are not yet read: the poll waits for the second.
  bool FirstPacketUnread() const;
  // Copies the states and restarts their counts.
  void TakeStates(std::span<ChannelState> out, int first);
  void TakeFormats(std::span<ChannelFormat> out, int first);
  // Up to out.size() queued values, oldest first; the count taken.
  int TakeValues(int channel, std::span<float> out, int32_t* dropped);
  // The several-values flag, read without the lock.
  int32_t Several(int channel) const { return channels_[channel].several.load(); }

  // Whether a new session began since the last call. Taken under the lock
  // the session's client id and flags are written under, so that the poll
  // never sees the news without them.
  bool TakeNewSession() {
    std::lock_guard lock(lock_);
    return std::exchange(newSession_, false);
  }

  // Set by the receive thread; taken by the next poll.
  std::atomic<bool> lost{false};

 private:
  struct Channel {
    int32_t slot = -1;
    int32_t valuePackets = 0;
    std::array<char16_t, 128> name{};
    ChannelFormat format{};
    ChannelState state{};
    int32_t held = 0;
    int32_t write = 0;
    int32_t read = 0;
    int32_t dropped = 0;
    std::array<float, kQueueSize> queue{};
    std::atomic<int32_t> several{0};
  };

  void NewSession(const Packet& packet, uint32_t now);
  void Values(Channel& channel, const Packet& packet);
  void Attribute(Channel& channel, const Packet& packet);
  void SetKind(Channel& channel, int32_t kind);
  void Session(const Packet& packet, int32_t& held, int32_t flag);
  void DataArrived(int32_t flag, uint32_t now);
  static void KeepText(std::span<char16_t> into, std::string_view text);

  std::mutex lock_;
  std::array<Channel, kChannels> channels_;
  int32_t flags_ = 0;
  int32_t clientId_ = 0;
  int32_t sessionMode_ = 0;
  int32_t sessionState_ = 0;
  uint32_t lastData_ = 0;
  uint32_t readyTick_ = 0;
  bool waitingForData_ = false;
  bool newSession_ = false;
  std::array<char16_t, 128> peerText_{};
};

}  // namespace qzlink
