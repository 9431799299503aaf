// One phase of a binaural-beat programme and the text form in which a
// screen row keeps the whole list: phases joined by "|", each written as
// "start;end;duration;label;" with one decimal for both beats.
#pragma once

#include <cstdint>
#include <vector>

#include "mfc/CString.h"

struct TBBeatInfo {
  CString Label;
  double StartBeat = 0.0;  // Hz
  double EndBeat = 0.0;    // Hz
  std::int32_t Duration = 0;  // seconds
};

namespace bbeat {

// Splitting is by position: an empty text still gives one (empty) phase,
// and a part with fewer fields keeps the previous part's values for the
// missing ones.
std::vector<TBBeatInfo> ReadPhases(const CString& text);
CString PhasesText(const std::vector<TBBeatInfo>& phases);
std::int32_t TotalDuration(const std::vector<TBBeatInfo>& phases);

}  // namespace bbeat
