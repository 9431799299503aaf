/*
 * Runs the client's connection as a set of states that the caller's polls move along. Connect
 * opens the sockets and starts a receive thread, which waits on both sockets and a wake-up
 * descriptor and feeds packets to channels_. The thread does not touch state_: it leaves a loss or
 * a new session in channels_, and GetStates turns that into a state. Where both locks are needed,
 * apiLock_ is taken before the lock of channels_. The thread does not take apiLock_, so it can be
 * joined while that is held.
 */
#include "link/PeerLink.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "win32/CodePage.h"
#include "win32/Time.h"
#include "win32/WinError.h"

namespace qzlink {
namespace {

constexpr DWORD kFailed = 0xA0040201;
constexpr DWORD kNullPointer = 0xA0040202;
constexpr DWORD kOutOfRange = 0xA0040203;
constexpr DWORD kVersionTooHigh = 0xA0040210;
constexpr DWORD kNotInitialised = 0xA0040211;
constexpr DWORD kNotYet = 0xA0040212;

// How long a leaving client lets its goodbye reach the server.
constexpr auto kGoodbyeWait = std::chrono::milliseconds(200);

// Returns false so that a caller can set the error and leave in one statement.
bool Fail(DWORD error) {
  SetLastError(error);
  return false;
}

}  // namespace

bool PeerLink::Initialize(int version) {
  std::lock_guard lock(apiLock_);
  if (version > static_cast<int>(kMaxVersion)) return Fail(kVersionTooHigh);
  // A repeated call leaves a running connection as it is.
  if (state_ == kUninitialised) state_ = kIdle;
  SetLastError(0);
  return true;
}

void PeerLink::Terminate() {
  std::lock_guard lock(apiLock_);
  // The disconnect comes before the close below, because it writes to wake_ to end the thread.
  if (state_ >= kWaitingForData) DisconnectLocked();
  state_ = kUninitialised;
  if (wake_ >= 0) ::close(wake_);
  wake_ = -1;
  SetLastError(0);
}

bool PeerLink::Connect(const char16_t* host) {
  if (host == nullptr) return Fail(kNullPointer);
  if (host[0] == 0) return Fail(kOutOfRange);
  std::lock_guard lock(apiLock_);
  if (state_ == kUninitialised) return Fail(kNotInitialised);
  // A lost link still owns its sockets and its ended but unjoined thread. Assigning a new thread
  // over a joinable one would terminate the process.
  if (state_ == kLost) DisconnectLocked();
  // With a connection already up the call succeeds and the given host is not used.
  if (state_ != kIdle) {
    SetLastError(0);
    return true;
  }
  if (!ConnectLocked(win32::ToCodePage(host, CP_THREAD_ACP))) return false;
  state_ = kWaitingForData;
  SetLastError(0);
  return true;
}

bool PeerLink::ConnectLocked(const std::string& host) {
  in_addr address{};
  // Takes a dotted IPv4 address only; a host name fails here without a lookup.
  if (::inet_pton(AF_INET, host.c_str(), &address) != 1) return Fail(win32::ErrorFromErrno(EINVAL));
  int error = 0;
  stream_ = io::Socket::ConnectTcp(host, port_, &error);
  // Port 0 lets the system choose a port, which the handshake then tells the server.
  if (stream_.IsOpen()) datagrams_ = io::Socket::BindUdp(0, &error);
  // The descriptor outlives a disconnect and is reused by the next connect. Being non-blocking, it
  // lets the read below return at once when nothing is pending.
  if (wake_ < 0) wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (!stream_.IsOpen() || !datagrams_.IsOpen() || wake_ < 0) {
    stream_.Close();
    datagrams_.Close();
    // A failed eventfd leaves error at 0, and the general code kFailed is reported.
    const DWORD code = error != 0 ? win32::ErrorFromErrno(error) : 0;
    return Fail(code != 0 ? code : kFailed);
  }
  server_ = {ntohl(address.s_addr), port_};
  uint64_t stale = 0;
  // The receive thread leaves without reading its wake-up, so the last disconnect's may still be
  // pending. Left there, it would end the new thread at once.
  [[maybe_unused]] const ssize_t drained = ::read(wake_, &stale, sizeof stale);
  sender_.Clear();
  input_.Clear();
  SendText(BuildText(Handshake("ACKNOWLEDGED_FROM"), 0));
  channels_.Reset(true, GetTickCount());
  channelCount_ = kChannels;
  // Must be set before the thread starts, as the thread leaves its loop when it finds this false.
  running_ = true;
  // The records are cleared before the thread starts, so it never races
  // with the connect.
  thread_ = std::thread(&PeerLink::Receive, this);
  SendText(BuildText("READY", 1));
  return true;
}

// The stream's local address stands for the datagram socket's, which is
// bound to every address of this computer.
std::string PeerLink::Handshake(const char* word) const {
  return HandshakeText(word, DottedAddress(stream_.LocalAddress().address), datagrams_.LocalPort());
}

void PeerLink::SendText(const std::vector<uint8_t>& packet) { sender_.Send(stream_.Fd(), packet); }

void PeerLink::Disconnect() {
  std::lock_guard lock(apiLock_);
  if (state_ >= kWaitingForData) {
    DisconnectLocked();
    state_ = kIdle;
  }
  SetLastError(0);
}

void PeerLink::DisconnectLocked() {
  // Has to come first: the thread checks this when it ends and would otherwise report a loss.
  running_ = false;  // the thread's end is not a loss
  // Also true for a thread that has ended by itself but was not joined yet.
  if (thread_.joinable()) {
    SendText(BuildText(Handshake("DISCONNECTION_FROM"), 0));
    std::this_thread::sleep_for(kGoodbyeWait);
    ::shutdown(stream_.Fd(), SHUT_RDWR);
    const uint64_t one = 1;
    // The thread waits without a time limit, so this write makes sure that it wakes up.
    [[maybe_unused]] const ssize_t written = ::write(wake_, &one, sizeof one);
    thread_.join();
  }
  // Closed after the join, because the thread uses both descriptors until it ends.
  stream_.Close();
  datagrams_.Close();
  // From here on the range checks refuse all channels.
  channelCount_ = 0;
  channels_.Reset(false, GetTickCount());
  state_ = kIdle;
}

void PeerLink::Receive() {
  for (;;) {
    pollfd waits[3] = {{stream_.Fd(), POLLIN, 0}, {datagrams_.Fd(), POLLIN, 0}, {wake_, POLLIN, 0}};
    if (::poll(waits, 3, -1) < 0) {
      // A signal interrupted the wait; nothing is wrong with the link.
      if (errno == EINTR) continue;
      break;
    }
    if (waits[2].revents != 0 || !running_.load()) break;
    if ((waits[0].revents & (POLLERR | POLLNVAL)) || (waits[1].revents & (POLLERR | POLLNVAL))) break;
    // A hang-up is read too, so bytes that came before it are still handled; the end shows when
    // recv returns 0.
    if ((waits[0].revents & (POLLIN | POLLHUP)) && !ReadStream()) break;
    if ((waits[1].revents & POLLIN) && !ReadDatagram()) break;
  }
  if (running_.load()) channels_.lost = true;
}

bool PeerLink::ReadStream() {
  const std::span<uint8_t> space = input_.FreeSpace();
  const ssize_t got = ::recv(stream_.Fd(), space.data(), space.size(), MSG_DONTWAIT);
  if (got == 0) return false;
  // Having nothing to read just now, or being interrupted, keeps the link; other errors end it.
  if (got < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
  return input_.Received(static_cast<size_t>(got),
                         [this](const Packet& packet) { channels_.Handle(packet, GetTickCount()); });
}

// Datagrams from anyone but the server are dropped; a malformed one from
// the server ends the link.
bool PeerLink::ReadDatagram() {
  std::array<uint8_t, kClientLimit> datagram;
  io::PeerAddress from;
  const long got = datagrams_.ReceiveFrom(datagram.data(), datagram.size(), &from);
  if (got < 0) return false;
  if (got == 0 || from.address != server_.address) return true;
  Packet packet;
  // The size is tested before first(), which must not be asked for more than the buffer holds.
  if (static_cast<size_t>(got) > datagram.size() ||
      !qzlink::ReadDatagram(std::span(datagram).first(static_cast<size_t>(got)), &packet))
    return false;
  channels_.Handle(packet, GetTickCount());
  return true;
}

bool PeerLink::CheckRange(const void* records, int* count, int first) const {
  if (records == nullptr || count == nullptr) return Fail(kNullPointer);
  const int channels = channelCount_.load();
  // Without a connection there are 0 channels, so each value of first fails. With 64 channels, a
  // count of 10 from 60 is lowered to 4 below.
  if (*count < 1 || first < 0 || first >= channels) return Fail(kOutOfRange);
  *count = std::min(*count, channels - first);
  return true;
}

int PeerLink::GetStates(ChannelState* states, int* count, int first) {
  if (!CheckRange(states, count, first)) return kPollBadArguments;
  std::lock_guard lock(apiLock_);
  // A loss goes before a new session, and the exchange takes it once. The state then stays kLost
  // until a connect or disconnect.
  if (channels_.lost.exchange(false)) {
    state_ = kLost;
  } else if (channels_.TakeNewSession()) {
    state_ = kWaitingForData;
  }
  int result = 0;
  switch (state_) {
    case kWaitingForData: {
      bool ready = false;
      bool clientId = false;
      {
        std::lock_guard data(channels_.Lock());
        // New values are held back while a channel has had one packet, because its kind is decided
        // with the second.
        ready = (channels_.Flags() & PeerChannels::kNewValues) != 0 && !channels_.FirstPacketUnread();
        clientId = (channels_.Flags() & PeerChannels::kNewClientId) != 0;
      }
      if (!ready) {
        result = 0;
      } else if (clientId) {
        state_ = kReceiving;
        // With new values and a new client id the result is 1 + 2 + 0x80 = 0x83.
        result = Read(states, *count, first, kFirstData);
      } else {
        // A client id that arrives later starts a new session, which takes the state back to
        // kWaitingForData.
        state_ = kWaitingForClientId;
        result = kPollWaitingForClientId;
      }
      break;
    }
    case kWaitingForClientId:
      result = kPollWaitingForClientId;
      break;
    case kReceiving:
      result = Read(states, *count, first, 0);
      break;
    case kStale:
      // Set before the call, since Read may put the state back to kStale.
      state_ = kReceiving;
      result = Read(states, *count, first, kDataAgain);
      break;
    default:
      result = kPollLost;
      break;
  }
  if (state_ == kWaitingForData) {
    // Until the first data arrives, "READY" goes again every 500 ms.
    std::lock_guard data(channels_.Lock());
    const uint32_t now = GetTickCount();
    // The unsigned difference stays right when the tick count wraps around.
    if (channels_.WaitingForData() && now - channels_.ReadyTick() >= kStaleMs) {
      // Moves on by one interval, not to now: a poll 1700 ms late sends one "READY", and the next
      // two polls send one each.
      channels_.ReadyTick() += kStaleMs;
      SendText(BuildText("READY", 1));
    }
  }
  SetLastError(0);
  return result;
}

int PeerLink::Read(ChannelState* states, int count, int first, int added) {
  std::lock_guard data(channels_.Lock());
  const uint32_t lastData = channels_.LastDataTick();
  // Read before TakeStates, which clears kNewValues; afterwards new data would look like silence.
  const int32_t flags = channels_.Flags();
  const int32_t sessionState = channels_.SessionState();
  channels_.TakeStates(std::span(states, static_cast<size_t>(count)), first);
  const bool quiet = (flags & PeerChannels::kNewValues) == 0 && GetTickCount() - lastData > kStaleMs;
  // A session state of 2 or more counts as halted only once its change flag has been cleared by
  // GetSessionState. Until then the caller gets the flag in the result.
  const bool halted = sessionState >= 2 && (flags & PeerChannels::kNewSessionState) == 0;
  if (quiet || halted) {
    state_ = kStale;
    return kPollStale;
  }
  return flags + added;
}

bool PeerLink::GetFormats(ChannelFormat* formats, int* count, int first) {
  if (!CheckRange(formats, count, first)) return false;
  std::lock_guard lock(apiLock_);
  std::lock_guard data(channels_.Lock());
  // Before data flows, formats are given out only when some are new; while receiving or stale they
  // can be read again at will.
  if ((channels_.Flags() & PeerChannels::kNewFormats) == 0 && state_ != kReceiving && state_ != kStale)
    return Fail(kNotYet);
  channels_.TakeFormats(std::span(formats, static_cast<size_t>(*count)), first);
  SetLastError(0);
  return true;
}

bool PeerLink::GetStatus(int32_t* out, int32_t flag, int32_t (PeerChannels::*value)() const) {
  if (out == nullptr) return Fail(kNullPointer);
  std::lock_guard lock(apiLock_);
  std::lock_guard data(channels_.Lock());
  // The member pointer lets the client id, session mode and session state share these rules. A
  // successful read clears that value's own flag and no other.
  if ((channels_.Flags() & flag) == 0 && state_ != kReceiving && state_ != kStale) return Fail(kNotYet);
  *out = (channels_.*value)();
  channels_.ClearFlags(flag);
  SetLastError(0);
  return true;
}

int PeerLink::GetActionData(int channel, int maximum, float* values, int32_t* count, int32_t* dropped) {
  if (values == nullptr || count == nullptr) {
    SetLastError(kNullPointer);
    return -1;
  }
  // Works without apiLock_, so it does not wait for a poll or a disconnect; the channel count is
  // atomic and TakeValues locks the data itself. An empty queue still returns 1, with *count at 0.
  if (maximum < 1 || channel < 0 || channel >= channelCount_.load()) {
    SetLastError(kOutOfRange);
    return -1;
  }
  *count = channels_.TakeValues(channel, std::span(values, static_cast<size_t>(maximum)), dropped);
  SetLastError(0);
  return 1;
}

int PeerLink::GetDataSampleRate(int channel) {
  if (channel < 0 || channel >= channelCount_.load()) {
    SetLastError(kOutOfRange);
    return -1;
  }
  SetLastError(0);
  // Gives 128 when the channel's last value packet held two or more values, otherwise 0.
  return channels_.Several(channel);
}

}  // namespace qzlink
