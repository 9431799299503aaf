// The two inner state objects of the algorithms that run another algorithm
// on a copy of their settings; re-initialisation and the host's reset of the
// whole set reach them through their own request flags.
#pragma once

#include "vcl/TPrivateData.h"

#include <memory>

namespace vcl {

struct SubStates {
  std::unique_ptr<TPrivateData> first, second;

  void RequestReset() {
    for (TPrivateData* s : {first.get(), second.get()})
      if (s) s->resetRequest = 1;
  }
  void RequestResetAll() {
    for (TPrivateData* s : {first.get(), second.get()})
      if (s) s->resetAll = 1;
  }
};

}  // namespace vcl
