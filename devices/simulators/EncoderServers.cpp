#include "devices/simulators/EncoderServers.h"

#include <poll.h>

#include <cstdio>

namespace sim {

bool WriteRawFile(const std::string& path, EncoderStream& stream, uint64_t frames) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  // A second of frames at a time: long recordings never sit in memory whole.
  constexpr uint64_t kChunkFrames = 2048;
  std::vector<uint8_t> bytes;
  bool written = true;
  for (uint64_t done = 0; done < frames && written; done += kChunkFrames) {
    bytes.clear();
    for (uint64_t i = done; i < frames && i < done + kChunkFrames; ++i) stream.AppendFrame(bytes);
    written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  }
  return std::fclose(file) == 0 && written;
}

bool TcpEncoderServer::Start(uint16_t port) {
  int error = 0;
  listener_ = io::Socket::ListenTcp(port, &error);
  if (!listener_.IsOpen()) return false;
  port_ = listener_.LocalPort();
  stop_ = false;
  acceptor_ = std::thread([this] { AcceptLoop(); });
  return true;
}

void TcpEncoderServer::AcceptLoop() {
  while (!stop_ && !client_.IsOpen()) client_ = listener_.Accept(50);
  if (stop_) return;
  connected_ = true;
  pump_.Start([this](const uint8_t* bytes, size_t count) {
    // Commands from the suite: event output and switch output.
    uint8_t command[256];
    for (long got; (got = client_.Receive(command, sizeof command)) > 0;)
      for (long i = 0; i < got; ++i) TakeCommandByte(command[i]);
    size_t done = 0;
    while (done < count && !stop_) {
      const long sent = client_.Send(bytes + done, count - done);
      if (sent < 0) return false;
      done += static_cast<size_t>(sent);
      if (sent == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  });
}

void TcpEncoderServer::TakeCommandByte(uint8_t byte) {
  if (byte == 29 || byte == 30) {
    pump_.WithStream([&](EncoderStream& s) { s.SetEventOutput(byte == 29); });
    return;
  }
  // A switch command is three bytes; the first says on or off.
  constexpr uint8_t kSwitchCommand[3] = {0, 0x12, 0x13};
  std::lock_guard<std::mutex> lock(commandsLock_);
  const size_t at = pendingSwitch_.size();
  const bool fits = at == 0 ? (byte == 0x09 || byte == 0x0A) : byte == kSwitchCommand[at];
  if (!fits) {
    pendingSwitch_.clear();
    return;
  }
  pendingSwitch_.push_back(byte);
  if (pendingSwitch_.size() < 3) return;
  switchBytes_.push_back(pendingSwitch_.front());
  pendingSwitch_.clear();
}

std::vector<uint8_t> TcpEncoderServer::SwitchBytes() const {
  std::lock_guard<std::mutex> lock(commandsLock_);
  return switchBytes_;
}

void TcpEncoderServer::Stop() {
  stop_ = true;
  if (acceptor_.joinable()) acceptor_.join();
  pump_.Stop();
  client_.Close();
  listener_.Close();
  connected_ = false;
}

bool UdpEncoderSender::Start(uint16_t targetPort) {
  int error = 0;
  socket_ = io::Socket::BindUdp(0, &error);
  if (!socket_.IsOpen()) return false;
  pump_.Start([this, targetPort](const uint8_t* bytes, size_t count) {
    // Datagrams of at most 1400 bytes, as a network encoder sends them.
    for (size_t done = 0; done < count; done += 1400)
      socket_.SendToLoopback(bytes + done, std::min<size_t>(1400, count - done), targetPort);
    return true;
  });
  return true;
}

FakeUsbInterfaceUnit::FakeUsbInterfaceUnit(AurelonStream& stream, std::string serialNumber, uint32_t firmwareVersion)
    : device_(std::make_shared<io::FakeFtdiUnit>(io::FtdiDeviceInfo{0x0403FF20, std::move(serialNumber), "QZ-USB"})),
      commands_(
          stream, firmwareVersion, [this](const uint8_t* bytes, size_t n) { device_->Push(bytes, n); },
          [this] { device_->DropPending(); }) {
  device_->SetWriteHandler([this](const uint8_t* bytes, size_t count) { commands_.OnCommand(bytes, count); });
}

// The unit sends at its own pace: what the line has no room for is lost,
// as at a receiver that falls behind. A stop's resynchronisation finds its
// run after what the suite had not read yet.
PtyUsbInterfaceUnit::PtyUsbInterfaceUnit(AurelonStream& stream)
    : commands_(
          stream, 0x02010005, [this](const uint8_t* bytes, size_t n) { pty_.Offer(bytes, n); }, [] {}) {}

bool PtyUsbInterfaceUnit::Start() {
  if (!pty_.Open()) return false;
  stop_ = false;
  reader_ = std::thread([this] { ReadCommands(); });
  return true;
}

void PtyUsbInterfaceUnit::Stop() {
  stop_ = true;
  if (reader_.joinable()) reader_.join();
  commands_.Pump().Stop();
}

void PtyUsbInterfaceUnit::ReadCommands() {
  uint8_t bytes[64];
  while (!stop_) {
    pollfd arrival{pty_.MasterFd(), POLLIN, 0};
    if (::poll(&arrival, 1, 50) <= 0) continue;
    const long got = pty_.Read(bytes, sizeof bytes);
    if (got > 0) commands_.OnCommand(bytes, static_cast<size_t>(got));
  }
}

bool PtyEncoderServer::Start() {
  if (!pty_.Open()) return false;
  pump_.Start([this](const uint8_t* bytes, size_t count) {
    // At another line speed the receiver would see no frames at all.
    const unsigned speed = stream_.LineSpeed();
    if (speed != 0 && pty_.LineSpeed() != speed) return true;
    // A device streams at its own pace: a receiver that falls behind loses
    // bytes, and the device goes on sending.
    return pty_.Offer(bytes, count);
  });
  return true;
}

}  // namespace sim
