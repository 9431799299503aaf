// What the per-object views QZREncoder and QZRChannel learn from their
// control: that the engine object behind a handle is being deleted (the
// control's internal destruction events), so they stop using it.
#pragma once

#include <cstdint>

class CQZRLiveView {
 public:
  // `kind` is the dispatch id of the internal event (channel or encoder
  // destroyed); called under the control's locks, before the deletion.
  virtual void OnEngineDestroyed(int32_t kind, int32_t handle) = 0;

 protected:
  ~CQZRLiveView() = default;
};
