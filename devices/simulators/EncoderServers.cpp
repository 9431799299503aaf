#include "devices/simulators/EncoderServers.h"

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
    : stream_(stream),
      pump_(stream),
      device_(std::make_shared<io::FakeFtdiUnit>(io::FtdiDeviceInfo{0x0403FF20, std::move(serialNumber), "QZ-USB"})),
      firmwareVersion_(firmwareVersion) {
  device_->SetWriteHandler([this](const uint8_t* bytes, size_t count) { OnCommand(bytes, count); });
}

void FakeUsbInterfaceUnit::OnCommand(const uint8_t* bytes, size_t count) {
  pending_.insert(pending_.end(), bytes, bytes + count);
  while (!pending_.empty()) {
    const uint8_t command = pending_.front();
    // Stream selection is three bytes: 23, then 24 (Flex) or 10 (Pro), then 3.
    if (command == 23) {
      if (pending_.size() < 3) return;
      const bool flex = pending_[1] == 24;
      pending_.erase(pending_.begin(), pending_.begin() + 3);
      if (const auto scripted = answers_.find(command); scripted != answers_.end()) {
        Answer(scripted->second);
        continue;
      }
      const bool matches = flex == (stream_.Settings().model == AurelonModel::Flex);
      if (matches)
        pump_.Start([this](const uint8_t* data, size_t n) {
          device_->Push(data, n);
          return true;
        });
      continue;
    }
    pending_.erase(pending_.begin());
    AnswerCommand(command);
  }
}

void FakeUsbInterfaceUnit::SetAnswer(uint8_t command, std::vector<uint8_t> answer) {
  answers_[command] = std::move(answer);
}

void FakeUsbInterfaceUnit::AnswerCommand(uint8_t command) {
  if (command == 8) {
    pump_.Stop();
    device_->DropPending();
  }
  if (const auto scripted = answers_.find(command); scripted != answers_.end()) {
    Answer(scripted->second);
    return;
  }
  switch (command) {
    case 8: Answer(std::vector<uint8_t>(32, 0x55)); break;
    case 15: {
      const uint32_t v = firmwareVersion_;
      // Sent in the order the unit uses: bytes 3, 2, 0, 1 of the version.
      Answer({static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v),
              static_cast<uint8_t>(v >> 8)});
      break;
    }
    case 21: Answer({'Q', 'Z', 'R', '_', 'U', 'S', 'B', '2'}); break;
    case 29:
    case 30: pump_.WithStream([&](EncoderStream& s) { s.SetEventOutput(command == 29); }); break;
    default: break;  // link rates, wake, identify's second byte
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
