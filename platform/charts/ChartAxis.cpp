/*
 * Resolves an axis's origin placement to a value, ordering the range's ends first.
 */
#include "charts/ChartAxis.h"

#include <algorithm>

namespace charts {

double ChartAxis::OriginValue() const {
  const double low = std::min(minimum, maximum);
  const double high = std::max(minimum, maximum);
  switch (origin) {
    case OriginPlacement::Minimum:
      return low;
    case OriginPlacement::Maximum:
      return high;
    case OriginPlacement::Automatic:
      break;
  }
  // A range of 5 to 20 gives 5, and -20 to -5 gives -20.
  return low <= 0 && 0 <= high ? 0 : low;
}

}  // namespace charts
