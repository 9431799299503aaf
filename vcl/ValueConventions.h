// The value markers every virtual channel shares with the channel engine:
// a missing sample, a held sample (the source had nothing new) and the
// boolean convention.
#pragma once

namespace vcl {

inline constexpr float kNoData = 1e38f;
// Above it a sample is missing.
inline constexpr float kNoDataThreshold = kNoData / 1.5f;
// Below it a sample is valid; from it up to the no-data threshold it is held.
inline constexpr float kValidThreshold = kNoData * 0.25f;
// What a channel writes for a held sample.
inline constexpr float kHoldValue = kNoData * 0.5f;

inline constexpr float kTrue = 100.0f;
inline constexpr float kFalse = 0.0f;

inline bool IsMissing(float x) { return x > kNoDataThreshold; }
inline bool IsValid(float x) { return x < kValidThreshold; }
inline bool IsHeldSample(float x) { return x >= kValidThreshold && x <= kNoDataThreshold; }
inline bool IsUsable(float x) { return x < kNoDataThreshold; }
inline bool IsTrue(float x) { return x > 50.0f; }
inline float Boolean(bool b) { return b ? kTrue : kFalse; }

}  // namespace vcl
