// Repaint batching as the chart and its data objects keep it: batches nest,
// changes inside one are held, and the outermost end answers whether one
// repaint is due.
#pragma once

namespace charts {

class RepaintBatch {
 public:
  void Begin() { ++depth_; }
  // True when this ended the outermost batch and something changed in it.
  bool End() {
    if (depth_ == 0 || --depth_ > 0 || !changed_) return false;
    changed_ = false;
    return true;
  }
  bool Active() const { return depth_ > 0; }
  // Notes a change; true when it is held for the batch's end, false when the
  // caller repaints now.
  bool Hold() {
    if (depth_ == 0) return false;
    changed_ = true;
    return true;
  }

 private:
  int depth_ = 0;
  bool changed_ = false;
};

}  // namespace charts
