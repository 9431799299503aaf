// The values of one line-graph input over a segment: minimum, maximum,
// range, mean, standard deviation (n - 1), variability and the trapezoid
// area of |v|. Samples inside a rejection segment of the channel (or of all
// channels) are left out; missing samples count as gaps the area bridges.
#pragma once

#include <optional>
#include <vector>

#include "datafiles/SessionEventRecords.h"

struct TSegmentSamples {
  const float* samples = nullptr;
  int count = 0;
  int stride = 0;            // values per sample when an array item is read
  int item = -1;             // -1: every value is a sample
  double secondSampleTime = 0;  // the block's second sample
  double rate = 1;
  double startValue = 1e38;  // the value before the first sample, or no data
  double segmentEnd = 0;
  double sessionLength = 0;
};

struct TSegmentValues {
  double minimum = 0;
  double maximum = 0;
  double range = 0;
  double mean = 0;
  double deviation = 0;
  std::optional<double> variability;  // none when the mean is 0
  double area = 0;
};

// The rejection segments that apply to one channel, merged into time-ordered
// disjoint spans, so a walk over time-ordered samples tests each with a
// cursor instead of the whole list.
class RejectedSpans {
 public:
  RejectedSpans(const std::vector<TSessionSegment>& segments, int channel);
  // Samples must be asked in time order.
  bool Contains(double time);

 private:
  std::vector<TSessionSegment> m_spans;
  size_t m_cursor = 0;
};

// Nothing when the block holds no samples.
std::optional<TSegmentValues> ComputeSegmentValues(const TSegmentSamples& block, RejectedSpans& rejected);
