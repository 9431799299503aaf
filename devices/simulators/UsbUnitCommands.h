// The maker's USB interface unit's side of its command bytes, whatever
// carries them: it answers resynchronise, firmware, identify, link rate,
// stream format and event output, and streams its encoder once the stream
// format of that encoder is selected. The fake FTDI device and the
// pseudo-terminal that stand in for the unit both speak through it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "devices/simulators/AurelonStream.h"
#include "devices/simulators/StreamPump.h"

namespace sim {

class UsbUnitCommands {
 public:
  // What the unit sends towards the suite.
  using Output = std::function<void(const uint8_t* bytes, size_t count)>;
  // Drops what the unit sent that the suite has not read yet.
  using DropPending = std::function<void()>;

  UsbUnitCommands(AurelonStream& stream, uint32_t firmwareVersion, Output output, DropPending dropPending);
  ~UsbUnitCommands() { pump_.Stop(); }

  // Bytes the suite wrote to the unit.
  void OnCommand(const uint8_t* bytes, size_t count);
  // Answers `command` with `answer` instead of the unit's own (a stop still
  // stops the stream); an answer to 23 stands for a unit with no encoder
  // behind it: no stream format starts a stream.
  void SetAnswer(uint8_t command, std::vector<uint8_t> answer);
  StreamPump& Pump() { return pump_; }

 private:
  void AnswerCommand(uint8_t command);
  void SelectStream(bool flex);
  void Answer(const std::vector<uint8_t>& bytes) { output_(bytes.data(), bytes.size()); }

  AurelonStream& stream_;
  StreamPump pump_;
  uint32_t firmwareVersion_;
  Output output_;
  DropPending dropPending_;
  std::vector<uint8_t> pending_;
  std::map<uint8_t, std::vector<uint8_t>> answers_;
};

}  // namespace sim
