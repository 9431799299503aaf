#include "devices/simulators/UsbUnitCommands.h"

namespace sim {

UsbUnitCommands::UsbUnitCommands(AurelonStream& stream, uint32_t firmwareVersion, Output output,
                                 DropPending dropPending)
    : stream_(stream),
      pump_(stream),
      firmwareVersion_(firmwareVersion),
      output_(std::move(output)),
      dropPending_(std::move(dropPending)) {}

void UsbUnitCommands::OnCommand(const uint8_t* bytes, size_t count) {
  pending_.insert(pending_.end(), bytes, bytes + count);
  while (!pending_.empty()) {
    const uint8_t command = pending_.front();
    // Stream selection is three bytes: 23, then 24 (Flex) or 10 (Pro), then 3.
    if (command == 23) {
      if (pending_.size() < 3) return;
      const bool flex = pending_[1] == 24;
      pending_.erase(pending_.begin(), pending_.begin() + 3);
      SelectStream(flex);
      continue;
    }
    pending_.erase(pending_.begin());
    AnswerCommand(command);
  }
}

void UsbUnitCommands::SelectStream(bool flex) {
  if (const auto scripted = answers_.find(23); scripted != answers_.end()) {
    Answer(scripted->second);
    return;
  }
  if (flex != (stream_.Settings().model == AurelonModel::Flex)) return;
  pump_.Start([this](const uint8_t* data, size_t n) {
    output_(data, n);
    return true;
  });
}

void UsbUnitCommands::SetAnswer(uint8_t command, std::vector<uint8_t> answer) {
  answers_[command] = std::move(answer);
}

void UsbUnitCommands::AnswerCommand(uint8_t command) {
  if (command == 8) {
    pump_.Stop();
    dropPending_();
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

}  // namespace sim
