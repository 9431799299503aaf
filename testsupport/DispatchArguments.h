// The caller's side of IDispatch::Invoke for tests that call late-bound
// members: DISPPARAMS holds the arguments last to first, and a property put
// passes its value first, named DISPID_PROPERTYPUT.
#pragma once

#include <vector>

#include "com/Dispatch.h"
#include "com/Variant.h"

inline VARIANT Long(LONG value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = value;
  return v;
}

class DispatchArguments {
 public:
  // The arguments in written order; for a put the last one is the value.
  explicit DispatchArguments(const std::vector<VARIANT>& written, bool put = false)
      : reversed_(written.rbegin(), written.rend()), put_(put) {}
  DispatchArguments(const DispatchArguments&) = delete;
  DispatchArguments& operator=(const DispatchArguments&) = delete;

  // Points into this object, which must outlive the call.
  DISPPARAMS* Params() {
    params_ = {reversed_.data(), put_ ? &named_ : nullptr, static_cast<UINT>(reversed_.size()), put_ ? 1u : 0u};
    return &params_;
  }

 private:
  std::vector<VARIANT> reversed_;
  bool put_;
  DISPID named_ = DISPID_PROPERTYPUT;
  DISPPARAMS params_{};
};
