// What the host asks of an algorithm before it runs it: how to treat its
// output (type class) and how many values it produces per call.
#include "vcl/LibraryState.h"
#include "vcl/OrvanelVCL.h"

#include <cmath>
#include <initializer_list>

namespace {

bool OneOf(uint32_t algorithm, std::initializer_list<uint32_t> list) {
  for (uint32_t a : list)
    if (a == algorithm) return true;
  return false;
}

bool EventAverage(uint32_t algorithm) { return OneOf(algorithm, {54, 59, 71}); }

int32_t Truncate(float value) { return int32_t(value); }

int SpectrumLength(uint32_t algorithm, const TVirtChannelSettings* settings, uint32_t rate) {
  if (!settings) return -1;
  const float quarter = float(rate) * 0.25f;
  if (algorithm == 47) return Truncate(float(settings->Option + 1) * quarter);
  if (settings->Option >= 2) return 32;
  return Truncate(float(settings->Option + 1) * quarter);
}

// The spectrogram's output array: raw window, amplitude spectrum, the lower
// half of the matrix's rows in every column, and the time stamp. A settings
// change anywhere empties every cached record first, as the dimensions of
// another channel may be read through it.
int SpectrogramLength(uint32_t algorithm, TVirtChannelSettings* settings, uint32_t rate, int32_t channel) {
  if (settings && settings->SettingsChanged) vcl::Library().spectrogramCache.Clear();
  int32_t code = int32_t(algorithm), bins = 0, window = 0, columns = 0, rows = 0;
  if (GetSpectrogramDimensions(&code, settings, rate, &bins, &window, &columns, &rows, channel) < 0) return 0;
  return window + 1 + (rows / 2) * columns + bins;
}

}  // namespace

int GetAlgorithmType(uint32_t algorithm) {
  if (OneOf(algorithm, {5, 6, 7, 8, 9, 53, 60, 61, 77, 94, 107})) return 1;
  if (OneOf(algorithm, {57, 62, 73, 79, 80, 82, 85, 86, 95, 96})) return 2;
  if (algorithm == 64) return 3;
  if (OneOf(algorithm, {28, 29, 47})) return 4;
  if (OneOf(algorithm, {10, 100})) return 5;
  if (OneOf(algorithm, {51, 67, 68, 69, 70})) return 6;
  if (EventAverage(algorithm)) return vcl::Library().processingMode >= 2 ? 7 : 6;
  return 0;
}

int GetRequiredBufferLength(uint32_t algorithm, TVirtChannelSettings* settings, uint32_t rate, int32_t channel) {
  if (OneOf(algorithm, {28, 29, 47})) return SpectrumLength(algorithm, settings, rate);
  if (OneOf(algorithm, {30, 31, 32, 33, 50, 52, 63, 66, 75, 81, 87, 94, 100})) return 1;
  if (OneOf(algorithm, {62, 79, 80, 95})) return 4;
  if (EventAverage(algorithm)) {
    if (!settings) return -1;
    return Truncate(settings->Coefficient2 * float(rate)) + Truncate(settings->Coefficient1 * float(rate)) + 1;
  }
  if (algorithm >= 67 && algorithm <= 70) return SpectrogramLength(algorithm, settings, rate, channel);
  switch (algorithm) {
    case 51: return 63;
    case 57: return vcl::Library().zScoreMethod ? 76 : 248;
    case 64: return 60;
    case 73: return 6;
    case 82: return 32;
    case 85: return 3;
    case 86: return 5;
    case 96: return settings ? settings->NumberOfFilterCoefficients : -1;
    default: return 0;
  }
}
