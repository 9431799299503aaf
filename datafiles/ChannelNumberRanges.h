// The ranges of channel numbers, shared by the channel-set files and the
// channel model: physical channels up to 100, virtual channels up to 500,
// general constants above.
#pragma once

namespace acq {

inline constexpr int kLastPhysicalChannel = 100;
inline constexpr int kLastVirtualChannel = 500;
inline bool IsPhysicalNumber(int number) { return number <= kLastPhysicalChannel; }
inline bool IsVirtualNumber(int number) { return number > kLastPhysicalChannel && number <= kLastVirtualChannel; }
inline bool IsConstantNumber(int number) { return number > kLastVirtualChannel; }

}  // namespace acq
