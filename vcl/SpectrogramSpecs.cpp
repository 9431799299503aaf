// The dimensions of the spectrogram channels: their transform parameters
// from the preset tables or the custom settings, and the cache of every
// channel's dimensions that displays read.
#include "vcl/LibraryState.h"
#include "vcl/Algorithms.h"
#include "vcl/OrvanelVCL.h"
#include "vcl/SpectrogramTransform.h"

#include <cmath>
#include <optional>
#include <vector>

namespace vcl {
namespace {

// Preset tables: the first row for every rate but 2048, the second for 2048
// exactly. "i" is Order, "j" NumberOfFilterCoefficients.
struct Preset {
  // The window length counts samples, unlike the spread below, which grows with the window's
  // duration.
  int32_t stftWindow[3];      // i
  float gaborSpread[3];       // i, per second of window
  int32_t wvdStep[3];         // j
  int32_t bins[9];            // 3i + j, STFT and Gabor
  int32_t wvdBins[3];         // j
  int32_t adaptiveBins[3];    // j
  int32_t step[9];            // 3i + j, STFT and Gabor
  int32_t adaptiveStep[3];    // j
};

// In the second row the window lengths, spreads and time steps are eight times those of the first,
// but the bins only double. At 2048 per second a window holds eight times the samples of one at
// 256, so the longer steps give the same number of columns.
constexpr Preset kPresets[2] = {
    {{25, 150, 230}, {25.5f, 2048, 16384}, {32, 16, 8}, {64, 128, 256, 128, 256, 512, 256, 512, 1024},
     {128, 256, 512}, {256, 512, 1024}, {16, 8, 4, 32, 16, 8, 64, 32, 16}, {32, 16, 8}},
    {{200, 1200, 1840}, {204, 16384, 131072}, {256, 128, 64}, {128, 256, 512, 256, 512, 1024, 512, 1024, 2048},
     {256, 512, 1024}, {512, 1024, 2048}, {128, 64, 32, 256, 128, 64, 512, 256, 128}, {256, 128, 64}},
};

// Read for presets only, where Option selects the entry. Custom settings take the Gabor order
// straight from Order and the adaptive count straight from Option.
constexpr int32_t kGaborOrders[3] = {2, 3, 5};
constexpr int32_t kAdaptiveCounts[3] = {2, 6, 10};

// The test for x > 0 is needed because zero would pass the bit test too.
bool IsPowerOfTwo(int32_t x) { return x > 0 && (x & (x - 1)) == 0; }

// The permitted AveragingFactor scales with the rate: 4 to 128 at 256 per second, 32 to 1024 at
// 2048. Below 256 per second k is 0 and every factor is refused. The percentage sets a window
// length, so only the STFT and Gabor transforms need it in range.
bool CustomSettingsValid(int32_t algorithm, const TVirtChannelSettings& s, uint32_t rate) {
  const int32_t k = int32_t(rate / 256), x = s.AveragingFactor;
  if (!IsPowerOfTwo(x) || x < 4 * k || x > 128 * k) return false;
  const bool percentValid = s.HighCutoffFrequency >= 10 && s.HighCutoffFrequency <= 90;
  if ((algorithm == kStft || algorithm == kGabor) && !percentValid) return false;
  if (algorithm == kGabor && (s.Order < 1 || s.Order > 8)) return false;
  if (algorithm == kAdaptive && (s.Option < 1 || s.Option > 10)) return false;
  return true;
}

// Preset selectors beyond the tables take their last entry.
int32_t Selected(const int32_t (&table)[3], uint8_t option) { return table[option < 3 ? option : 2]; }

// The caller must have passed PresetIndexesValid, since i and j index the tables unchecked. For
// example, Order 1 with j = 2 gives ij = 5, hence 512 bins and a step of 8 in the first row. The
// Wigner-Ville and adaptive cases never use ij, so a stray Order does not reach a table.
void FillFromPresets(int32_t algorithm, const TVirtChannelSettings& s, uint32_t rate, float seconds,
                     SpectrogramTransform& t) {
  const Preset& p = kPresets[rate == 2048 ? 1 : 0];
  const int i = s.Order, j = s.NumberOfFilterCoefficients, ij = 3 * i + j;
  switch (algorithm) {
    case kStft:
      t.window.windowLength = p.stftWindow[i];
      t.FrequencyBins = p.bins[ij];
      t.window.timeStep = p.step[ij];
      break;
    case kGabor:
      t.FrequencyBins = p.bins[ij];
      t.GaussianVariance = p.gaborSpread[i] * seconds;
      t.TfTimeStep = p.step[ij];
      t.GaborOrder = Selected(kGaborOrders, s.Option);
      break;
    case kWvd:
      t.FrequencyBins = p.wvdBins[j];
      t.TfTimeStep = p.wvdStep[j];
      break;
    default:
      t.FrequencyBins = p.adaptiveBins[j];
      t.TfTimeStep = p.adaptiveStep[j];
      t.VoradoriCount = Selected(kAdaptiveCounts, s.Option);
      break;
  }
}

// FrequencyBins is four times an already checked power of two, so it stays one. The length is a
// percentage of the window's n samples: 50 percent of 256 gives 128.
void FillFromCustom(int32_t algorithm, const TVirtChannelSettings& s, uint32_t rate, float n,
                    SpectrogramTransform& t) {
  const int32_t scale = rate == 2048 ? 8 : 1;
  const float percent = s.HighCutoffFrequency;
  const int32_t length = int32_t(std::floor(percent * n / 100.0f));
  t.FrequencyBins = 4 * s.AveragingFactor;
  switch (algorithm) {
    case kStft:
      t.window.windowLength = length;
      t.window.timeStep = 8 * scale;
      break;
    case kGabor: {
      // The spread jumps with the percentage instead of growing smoothly: 50 percent of 256
      // samples at 256 per second gives 16 * 128 = 2048, while anything above 50 uses the factor
      // 70.
      const float factor = percent < 20 ? 1.0f : percent <= 50 ? 16.0f : 70.0f;
      t.TfTimeStep = 8 * scale;
      t.GaussianVariance = factor * float(length) * float(scale);
      t.GaborOrder = s.Order;
      break;
    }
    default:
      t.TfTimeStep = 16 * scale;
      t.VoradoriCount = s.Option;
      break;
  }
}

// The Gabor window pair is designed once here to prove the lattice works;
// the channel designs its own pair when it starts. Our kit stands in for a
// toolset this system does not have, and takes the lattice itself (time
// step and bins) where the toolset took the atom count and a length flag.
int DimensionGabor(SpectrogramTransform& t, uint32_t rate) {
  const int32_t k = int32_t(rate / 256);
  // The length follows from the spread: at 256 per second a variance of 2048 has a root of about
  // 45.3, rounded up to 46, giving 8 * (25 + 46) = 568.
  t.window.windowLength = 8 * (25 * k + int32_t(std::ceil(std::sqrt(t.GaussianVariance))));
  int32_t dualLength = 0;
  if (SptGetOptimalDualWinLen(t.window.windowLength, t.TfTimeStep, t.FrequencyBins, &dualLength) < 0 ||
      dualLength <= 0)
    return -1;
  t.DualWindowLength = dualLength;
  // Scratch arrays, dropped on return; only the lengths stay in the transform. They are sized
  // after the check above, as a negative length would convert to a huge size.
  std::vector<double> window(static_cast<size_t>(dualLength)), dual(static_cast<size_t>(dualLength));
  return SptOptimalGaussianDual(dualLength, t.GaussianVariance, t.TfTimeStep, t.FrequencyBins, window.data(),
                                dual.data());
}

// Only the STFT and Gabor tables are indexed by Order; the others must not
// fail over an Order another transform left behind.
bool PresetIndexesValid(int32_t algorithm, const TVirtChannelSettings& s) {
  const bool readsOrder = algorithm == kStft || algorithm == kGabor;
  if (readsOrder && s.Order > 2) return false;
  return s.NumberOfFilterCoefficients >= 0 && s.NumberOfFilterCoefficients <= 2;
}

}  // namespace
}  // namespace vcl

int GetSpectrogramSpecs(int32_t algorithm, TVirtChannelSettings* settings, uint32_t rate, int32_t* spectrumBins,
                        int32_t* windowSamples, int32_t* timeColumns, int32_t* frequencyRows, void* transform,
                        int32_t channel) {
  if (!settings || algorithm < vcl::kStft || algorithm > vcl::kAdaptive) return -1;
  const float n = float(rate) * settings->TimePeriod;
  vcl::LibraryState& library = vcl::Library();
  // This empties the records of all channels, not just this one, and does so before validation, so
  // a call that then fails leaves the cache empty.
  if (settings->SettingsChanged) library.spectrogramCache.Clear();
  const bool custom = settings->Type == 1;
  if (custom ? !vcl::CustomSettingsValid(algorithm, *settings, rate) : !vcl::PresetIndexesValid(algorithm, *settings)) return -1;
  SpectrogramTransform local;
  // Without a caller's transform the same calculation runs on a local one, so the dimensions can
  // be had without a channel state.
  SpectrogramTransform& t = transform ? *static_cast<SpectrogramTransform*>(transform) : local;
  if (custom) {
    vcl::FillFromCustom(algorithm, *settings, rate, n, t);
  } else {
    vcl::FillFromPresets(algorithm, *settings, rate, settings->TimePeriod, t);
  }
  const int32_t rows = t.FrequencyBins / 2;
  int32_t columns = 0;
  switch (algorithm) {
    case vcl::kStft:
      t.window.fftBins = t.FrequencyBins;
      if (t.window.timeStep <= 0) return -1;
      // The STFT and Gabor transforms have one column more than the whole steps in the window: 256
      // samples at a step of 16 give 17. The other two have no extra column.
      columns = int32_t(std::floor(n / float(t.window.timeStep))) + 1;
      break;
    case vcl::kGabor:
      t.Range[0] = 1;
      t.Range[1] = 0;
      t.Range[2] = rows;
      if (const int result = vcl::DimensionGabor(t, rate); result != 0) return result;
      columns = int32_t(std::floor(n / float(t.TfTimeStep))) + 1;
      break;
    case vcl::kWvd:
      t.WvdFlag = settings->Option != 0;
      columns = int32_t(std::floor(n / float(t.TfTimeStep)));
      break;
    default:
      t.Range[0] = 1;
      t.Range[1] = 0;
      t.Range[2] = rows;
      columns = int32_t(std::floor(n / float(t.TfTimeStep)));
      break;
  }
  const vcl::SpectrogramDimensions record{algorithm, int32_t(std::floor(n)), int32_t(std::floor(n / 2.0f)), columns,
                                          rows};
  t.TfSize = record.timeColumns * record.frequencyRows;
  // Room for the raw window, the amplitude spectrum, half the rows of each column and the session
  // time. With 256 samples, 17 columns and 32 rows that is 128 + 17 * 16 + 256 + 1 = 657.
  t.OutputLength = record.spectrumBins + record.timeColumns * (record.frequencyRows / 2) + record.windowSamples + 1;
  if (spectrumBins) *spectrumBins = record.spectrumBins;
  if (windowSamples) *windowSamples = record.windowSamples;
  if (timeColumns) *timeColumns = record.timeColumns;
  if (frequencyRows) *frequencyRows = record.frequencyRows;
  // Stored last, so a failed call never records dimensions.
  library.spectrogramCache.Store(channel, record);
  return 0;
}

// Answers 1 from the cache, 0 when freshly computed and -1 on failure. A cached record overwrites
// the caller's algorithm and ignores the settings; without one, the algorithm passed in chooses
// the transform, and the result is stored for the next call.
int GetSpectrogramDimensions(int32_t* algorithm, TVirtChannelSettings* settings, uint32_t rate, int32_t* spectrumBins,
                             int32_t* windowSamples, int32_t* timeColumns, int32_t* frequencyRows, int32_t channel) {
  if (!vcl::SpectrogramCache::Holds(channel) || !algorithm) return -1;
  if (const std::optional<vcl::SpectrogramDimensions> record = vcl::Library().spectrogramCache.Load(channel)) {
    *algorithm = record->algorithm;
    if (spectrumBins) *spectrumBins = record->spectrumBins;
    if (windowSamples) *windowSamples = record->windowSamples;
    if (timeColumns) *timeColumns = record->timeColumns;
    if (frequencyRows) *frequencyRows = record->frequencyRows;
    return 1;
  }
  if (*algorithm == 0 || !settings) return -1;
  const int result = GetSpectrogramSpecs(*algorithm, settings, rate, spectrumBins, windowSamples, timeColumns,
                                         frequencyRows, nullptr, channel);
  return result == 0 ? 0 : -1;
}
