// EKG interval state: the simple R-wave detector and the QRS detector, each
// with its own inner state, chosen per call by Type.
#pragma once

#include "vcl/SubStates.h"
#include "vcl/TPrivateData.h"

class TPrivateData14 : public TPrivateData {
 public:
  vcl::SubStates detectors;  // kept over Init
};
