/*
 * Finds or makes an FFTW plan under a lock, then runs it outside the lock on the caller's arrays,
 * so threads wait for each other only during lookup and planning. Plans stay in the two maps until
 * the cache is destroyed. The scratch arrays at the end supply memory with the alignment that the
 * plans were made for.
 */
#include "FftPlanCache.h"

#include <memory>

namespace signal_kit {

FftPlanCache& FftPlanCache::Instance() {
  static FftPlanCache cache;
  return cache;
}

FftPlanCache::~FftPlanCache() {
  for (auto& [key, plan] : plans_) fftw_destroy_plan(plan);
  for (auto& [key, plan] : realPlans_) fftw_destroy_plan(plan);
}

fftw_plan FftPlanCache::PlanFor(ptrdiff_t n, int sign) {
  // The lookup is locked too, because another thread may be inserting; a second thread wanting the
  // same new size then finds the first one's plan.
  std::lock_guard lock(planning_);
  const auto key = std::make_pair(n, sign);
  if (const auto found = plans_.find(key); found != plans_.end()) return found->second;
  // Planned on an array of its own (ESTIMATE leaves it untouched) and then
  // run on any array that fftw_malloc aligned the same way.
  fftw_complex* probe = fftw_alloc_complex(size_t(n));
  if (!probe) return nullptr;
  // Planned in place because Execute passes the same array as input and output, and FFTW requires
  // the two to agree. The real plan below uses separate arrays for the same reason.
  const fftw_plan plan = fftw_plan_dft_1d(int(n), probe, probe, sign, FFTW_ESTIMATE);
  fftw_free(probe);
  if (plan) plans_.emplace(key, plan);
  return plan;
}

fftw_plan FftPlanCache::RealPlanFor(ptrdiff_t n) {
  std::lock_guard lock(planning_);
  if (const auto found = realPlans_.find(n); found != realPlans_.end()) return found->second;
  double* in = fftw_alloc_real(size_t(n));
  fftw_complex* out = fftw_alloc_complex(size_t(n / 2 + 1));
  const fftw_plan plan = in && out ? fftw_plan_dft_r2c_1d(int(n), in, out, FFTW_ESTIMATE) : nullptr;
  fftw_free(in);
  fftw_free(out);
  if (plan) realPlans_.emplace(n, plan);
  return plan;
}

bool FftPlanCache::ExecuteReal(double* in, fftw_complex* out, ptrdiff_t n) {
  const fftw_plan plan = RealPlanFor(n);
  if (!plan) return false;
  fftw_execute_dft_r2c(plan, in, out);
  return true;
}

bool FftPlanCache::Execute(fftw_complex* data, ptrdiff_t n, int sign) {
  const fftw_plan plan = PlanFor(n, sign);
  if (!plan) return false;
  fftw_execute_dft(plan, data, data);
  return true;
}

namespace {

struct FftwDeleter {
  void operator()(void* p) const { fftw_free(p); }
};

// One growing array per thread and element type.
template <class T, T* (*Allocate)(size_t)>
T* GrowingScratch(ptrdiff_t n) {
  thread_local std::unique_ptr<T[], FftwDeleter> array;
  thread_local ptrdiff_t capacity = 0;
  if (n > capacity) {
    array.reset(Allocate(size_t(n)));
    // Growing does not keep the old contents and invalidates earlier pointers. After a failed
    // allocation capacity is 0, so the next call tries again.
    capacity = array ? n : 0;
  }
  return array.get();
}

}  // namespace

fftw_complex* ScratchArray(ptrdiff_t n) { return GrowingScratch<fftw_complex, fftw_alloc_complex>(n); }

double* RealScratchArray(ptrdiff_t n) { return GrowingScratch<double, fftw_alloc_real>(n); }

}  // namespace signal_kit
