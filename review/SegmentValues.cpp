#include "review/SegmentValues.h"

#include <algorithm>
#include <cmath>

namespace {

// Values above this are the recorder's "no data" mark.
constexpr double kMissingAbove = 1e38 / 20;

bool Valid(double value) { return value <= kMissingAbove; }

// Mean and sum of squared deviations by Welford's update: the textbook
// sum-of-squares formula loses everything (and can go negative) far from 0.
struct RunningMoments {
  int count = 0;
  double mean = 0;
  double squares = 0;

  void Add(double value) {
    ++count;
    const double delta = value - mean;
    mean += delta / count;
    squares += delta * (value - mean);
  }
};

}  // namespace

RejectedSpans::RejectedSpans(const std::vector<TSessionSegment>& segments, int channel) {
  std::vector<TSessionSegment> applying;
  for (const TSessionSegment& segment : segments)
    if (segment.channel == channel || segment.channel == -1) applying.push_back(segment);
  std::sort(applying.begin(), applying.end(),
            [](const TSessionSegment& a, const TSessionSegment& b) { return a.start < b.start; });
  for (const TSessionSegment& segment : applying) {
    if (!m_spans.empty() && segment.start <= m_spans.back().end) {
      m_spans.back().end = std::max(m_spans.back().end, segment.end);
      continue;
    }
    m_spans.push_back(segment);
  }
}

bool RejectedSpans::Contains(double time) {
  while (m_cursor < m_spans.size() && m_spans[m_cursor].end < time) ++m_cursor;
  return m_cursor < m_spans.size() && m_spans[m_cursor].start <= time;
}

std::optional<TSegmentValues> ComputeSegmentValues(const TSegmentSamples& block, RejectedSpans& rejected) {
  if (!block.samples || block.count == 0) return std::nullopt;
  const bool byItem = block.item >= 0 && block.stride > 0;
  const int samples = byItem ? block.count / block.stride : block.count;
  const double period = 1.0 / block.rate;
  RunningMoments moments;
  TSegmentValues values;
  // The magnitude of the last valid value, and how many sample steps lie
  // between it and the next one.
  std::optional<double> previous;
  if (Valid(block.startValue)) previous = std::fabs(block.startValue);
  int gap = 1;
  for (int s = 0; s < samples; ++s) {
    const double time = block.secondSampleTime - period + s * period;
    if (time > block.segmentEnd || time >= block.sessionLength) break;
    if (rejected.Contains(time)) continue;
    const double value = block.samples[byItem ? static_cast<size_t>(block.stride) * s + block.item : s];
    if (!Valid(value)) {
      if (previous) gap = s == 0 ? 0 : gap + 1;
      continue;
    }
    if (previous && s > 0) values.area += (std::fabs(value) + *previous) / 2 * period * gap;
    previous = std::fabs(value);
    gap = 1;
    values.minimum = moments.count == 0 ? value : std::min(values.minimum, value);
    values.maximum = moments.count == 0 ? value : std::max(values.maximum, value);
    moments.Add(value);
  }
  if (gap > 1 && previous) values.area += *previous * period * gap;
  if (moments.count == 0) {
    // Nothing measured at all: every column shows zero, the variability too.
    if (!previous) return TSegmentValues{0, 0, 0, 0, 0, 0.0, 0};
    const double start = block.startValue;
    return TSegmentValues{start, start, 0, start, 0, 0.0, gap >= 2 ? values.area : 0};
  }
  values.range = values.maximum - values.minimum;
  values.mean = moments.mean;
  // A constant signal (and a single value) has no spread.
  if (std::fabs(values.mean - values.maximum) < 0.0001) {
    values.variability = 0.0;
    return values;
  }
  values.deviation = std::sqrt(moments.squares / (moments.count - 1));
  if (values.mean != 0) values.variability = values.deviation / values.mean;
  return values;
}
