// The client side of the link, one per process: the connection's states,
// its two sockets and receive thread, and the poll that reports the state
// with the change flags. The exports of Peerlink call it; every operation
// sets the thread's last error (0 on success).
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <thread>

#include "io/Socket.h"
#include "link/ClientInput.h"
#include "link/PeerChannels.h"
#include "link/PendingSender.h"

namespace qzlink {

class PeerLink {
 public:
  enum State : int {
    kUninitialised = 0,
    kIdle = 1,
    kWaitingForData = 2,
    kWaitingForClientId = 3,
    kReceiving = 4,
    kStale = 5,
    kLost = 6,
  };
  static constexpr uint32_t kMaxVersion = 768;
  static constexpr int kPollBadArguments = -1;
  static constexpr int kPollWaitingForClientId = -4;
  static constexpr int kPollLost = -5;
  static constexpr int kPollStale = -6;
  static constexpr int kFirstData = 0x80;
  static constexpr int kDataAgain = 0x100;
  static constexpr uint32_t kStaleMs = 500;

  PeerLink() = default;
  ~PeerLink() { Terminate(); }
  PeerLink(const PeerLink&) = delete;
  PeerLink& operator=(const PeerLink&) = delete;

  bool Initialize(int version);
  void Terminate();
  bool Connect(const char16_t* host);
  void Disconnect();
  void SetPort(int port) { port_ = static_cast<uint16_t>(port); }
  int GetStates(ChannelState* states, int* count, int first);
  bool GetFormats(ChannelFormat* formats, int* count, int first);
  bool GetClientId(int32_t* id) { return GetStatus(id, PeerChannels::kNewClientId, &PeerChannels::ClientId); }
  bool GetSessionMode(int32_t* mode) {
    return GetStatus(mode, PeerChannels::kNewSessionMode, &PeerChannels::SessionMode);
  }
  bool GetSessionState(int32_t* state) {
    return GetStatus(state, PeerChannels::kNewSessionState, &PeerChannels::SessionState);
  }
  int GetActionData(int channel, int maximum, float* values, int32_t* count, int32_t* dropped);
  int GetDataSampleRate(int channel);

 private:
  bool ConnectLocked(const std::string& host);
  void DisconnectLocked();
  // False with the last error set when the arguments are unusable; lowers
  // count to the channels there are from first.
  bool CheckRange(const void* records, int* count, int first) const;
  // Reads the states into the caller's records and tells the poll's result.
  int Read(ChannelState* states, int count, int first, int added);
  bool GetStatus(int32_t* out, int32_t flag, int32_t (PeerChannels::*value)() const);
  // Sends a control text; never waits on a stalled server.
  void SendText(const std::vector<uint8_t>& packet);
  std::string Handshake(const char* word) const;
  void Receive();
  bool ReadStream();
  bool ReadDatagram();

  std::recursive_mutex apiLock_;
  State state_ = kUninitialised;
  uint16_t port_ = kDefaultPort;
  io::Socket stream_;
  io::Socket datagrams_;
  io::PeerAddress server_;
  PendingSender sender_{kClientLimit * 4};
  int wake_ = -1;
  std::thread thread_;
  std::atomic<bool> running_{false};
  std::atomic<int> channelCount_{0};
  PeerChannels channels_;
  ClientInput input_;  // the receive thread's
};

}  // namespace qzlink
