/*
 * Turns a sample count into seconds, choosing the count by the sample rate, and splits seconds
 * into a text.
 */
#include "SessionDuration.h"

namespace {

constexpr int32_t kRawRate = 2048;
constexpr int32_t kRmsRate = 20;

}  // namespace

float SessionSeconds(int32_t sampleRate, uint32_t rawSamples, uint32_t rmsSamples) {
  if (sampleRate == kRawRate) return static_cast<float>(rawSamples) / static_cast<float>(kRawRate);
  if (sampleRate == kRmsRate) return static_cast<float>(rmsSamples) / static_cast<float>(kRmsRate);
  return 0.0f;
}

// Each part is cut, not rounded, and the remainder passes on to the next: 3725.5 gives 1 hour,
// leaving 125.5, then 2 minutes, leaving 5.5, so "1h:2m:5s:500ms".
CString FormatSessionDuration(float seconds) {
  const int hours = static_cast<int>(seconds / 3600.0f);
  float rest = seconds - static_cast<float>(hours) * 3600.0f;
  const int minutes = static_cast<int>(rest / 60.0f);
  rest -= static_cast<float>(minutes) * 60.0f;
  const int wholeSeconds = static_cast<int>(rest);
  const int milliseconds = static_cast<int>((rest - static_cast<float>(wholeSeconds)) * 1000.0f);
  CString text;
  text.Format(u"%dh:%dm:%ds:%dms", hours, minutes, wholeSeconds, milliseconds);
  return text;
}
