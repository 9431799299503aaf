// FFTW plans made once per transform size and direction and reused for every
// block: planning costs far more than a transform, and channels run the same
// sizes block after block.
#pragma once

#include <fftw3.h>

#include <cstddef>
#include <map>
#include <mutex>
#include <utility>

namespace signal_kit {

class FftPlanCache {
 public:
  static FftPlanCache& Instance();

  // Transforms data (n complex values from fftw_malloc) in place; sign is
  // FFTW_FORWARD or FFTW_BACKWARD (unscaled). False when FFTW gives no plan.
  bool Execute(fftw_complex* data, ptrdiff_t n, int sign);
  // Transforms n real values (from fftw_malloc) into the n / 2 + 1 values of
  // the non-negative frequencies.
  bool ExecuteReal(double* in, fftw_complex* out, ptrdiff_t n);

  FftPlanCache(const FftPlanCache&) = delete;
  FftPlanCache& operator=(const FftPlanCache&) = delete;

 private:
  FftPlanCache() = default;
  ~FftPlanCache();
  fftw_plan PlanFor(ptrdiff_t n, int sign);
  fftw_plan RealPlanFor(ptrdiff_t n);

  std::mutex planning_;  // FFTW's planner is not re-entrant; execution is
  std::map<std::pair<ptrdiff_t, int>, fftw_plan> plans_;
  std::map<ptrdiff_t, fftw_plan> realPlans_;
};

// A per-thread work array from fftw_malloc, grown as needed, so that a
// transform allocates nothing once its size has been seen.
fftw_complex* ScratchArray(ptrdiff_t n);
// The same for real values.
double* RealScratchArray(ptrdiff_t n);

}  // namespace signal_kit
