// A slide over a double range, as the measurement windows use beside their
// graphs: a trackbar of kSteps positions standing for values from the
// minimum to the maximum. A value set by the program is kept exactly until
// the user moves the thumb.
#pragma once

#include <algorithm>
#include <cmath>

#include "mfc/CSliderCtrl.h"

class CSlide : public CSliderCtrl {
 public:
  static constexpr int kSteps = 1000;

  // Keeps the value, moved into the new range.
  void SetAxis(double minimum, double maximum) {
    minimum_ = minimum;
    maximum_ = maximum;
    if (m_hWnd) SetRange(0, kSteps, TRUE);
    SetValue(value_);
  }
  double Minimum() const { return minimum_; }
  double Maximum() const { return maximum_; }

  double GetValue() const {
    if (!m_hWnd || GetPos() == position_) return value_;
    return minimum_ + (maximum_ - minimum_) * GetPos() / kSteps;
  }
  void SetValue(double value) {
    value_ = std::clamp(value, std::min(minimum_, maximum_), std::max(minimum_, maximum_));
    const double span = maximum_ - minimum_;
    position_ = span != 0 ? static_cast<int>(std::lround((value_ - minimum_) / span * kSteps)) : 0;
    if (m_hWnd) SetPos(position_);
  }

 private:
  double minimum_ = 0;
  double maximum_ = 10;
  double value_ = 0;
  int position_ = 0;
};
