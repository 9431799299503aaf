// State of the second BVP interval and amplitude channels: the BVP beat
// detector and the pulse detector, each with its own inner state.
#pragma once

#include "vcl/SubStates.h"
#include "vcl/TPrivateData.h"

class TPrivateData21 : public TPrivateData {
 public:
  vcl::SubStates detectors;  // kept over Init
};
