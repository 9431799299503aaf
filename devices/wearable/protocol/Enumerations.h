// The protocol's enumerations: values travel as names in JSON and as
// signed 32-bit numbers in records.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace QZR::Orvo::Protocol {

enum class Enumeration {
  StimMode,
  StimPattern,
  AltPos,
  Modality,
  ThresholdChannel,
  ChannelLetter,
  ChannelGroup,
  DeviceStatus,
  SessionState,
  AccessStatus,
  StatusCause,
  AudioType,
  SessionType,
  OperationMode,
  EMGType,
  NotchFreq,
  ResultCode,
  PhaseStatus,
};
inline constexpr int kEnumerationCount = 18;

// The table of an enumeration, ordered by value; built once, on first use.
const std::map<int32_t, std::string>& Table(Enumeration enumeration);
// The name of a value, or the empty text.
std::string ToName(Enumeration enumeration, int32_t value);
// The value of a name (exact, case-sensitive); throws qzr_exception
// "Cannot find value in map!" when no name matches.
int32_t ToValue(Enumeration enumeration, const std::string& name);

}  // namespace QZR::Orvo::Protocol
