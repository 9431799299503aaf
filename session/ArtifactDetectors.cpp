/*
 * Turns one channel's samples into time segments to reject, with DetectArtifacts picking the
 * detector from the rule. The judged and plain threshold detectors differ only in the predicates
 * they hand to CollectRuns; the bipolar one scans for itself because it must also look backwards.
 * They all work in sample indexes with an exclusive end, which Segment converts to seconds.
 */
#include "session/ArtifactDetectors.h"

#include <cmath>

#include "acquisition/AcquisitionConstants.h"
#include "session/SessionNumbers.h"

namespace {

// Both comparisons with it are strict, so a sample of exactly 50 is no artifact under either
// condition and ends an open run.
constexpr float kJudgementMiddle = 50.0f;

TSessionSegment Segment(size_t first, size_t end, double rate, int channel) {
  TSessionSegment segment{};
  segment.start = static_cast<double>(first) / rate;
  segment.end = static_cast<double>(end) / rate;
  segment.channel = channel;
  return segment;
}

// Collects runs of samples for which `inRun` holds; samples for which
// `passOver` holds neither start nor end a run.
template <class InRun, class PassOver>
std::vector<TSessionSegment> CollectRuns(const float* samples, size_t count, double rate, int channel, InRun inRun,
                                         PassOver passOver) {
  std::vector<TSessionSegment> segments;
  bool open = false;
  size_t first = 0;
  for (size_t i = 0; i < count; ++i) {
    // Skipping ahead of the test leaves `open` untouched: with condition non-zero, the samples 60,
    // no data, 70, 40 give one run from index 0 to 3.
    if (passOver(samples[i])) continue;
    const bool member = inRun(samples[i]);
    if (member && !open) {
      open = true;
      first = i;
    } else if (!member && open) {
      open = false;
      segments.push_back(Segment(first, i, rate, channel));
    }
  }
  if (open) segments.push_back(Segment(first, count, rate, channel));
  return segments;
}

int SideOf(float value) { return value > 0.0f ? 1 : (value < 0.0f ? -1 : 0); }

}  // namespace

std::vector<TSessionSegment> DetectJudgedArtifacts(const float* samples, size_t count, double rate, int condition,
                                                   int segmentChannel) {
  return CollectRuns(
      samples, count, rate, segmentChannel,
      [condition](float v) { return condition != 0 ? v > kJudgementMiddle : v < kJudgementMiddle; },
      [](float v) { return !acq::IsValid(v); });
}

std::vector<TSessionSegment> DetectThresholdExcursions(const float* samples, size_t count, double rate, int condition,
                                                       double threshold, int channel) {
  return CollectRuns(
      samples, count, rate, channel,
      [condition, threshold](float v) { return condition != 0 ? v < threshold : v > threshold; },
      [](float) { return false; });
}

std::vector<TSessionSegment> DetectBipolarExcursions(const float* samples, size_t count, double rate,
                                                     double threshold, int channel) {
  std::vector<TSessionSegment> segments;
  size_t i = 0;
  while (i < count) {
    if (std::fabs(samples[i]) <= threshold) {
      ++i;
      continue;
    }
    const int side = SideOf(samples[i]);
    size_t first = 0;
    // The test comes before the decrement, so the unsigned index stops at 0 without wrapping.
    for (size_t j = i; j-- > 0;) {
      if (SideOf(samples[j]) != side) {
        first = j;
        break;
      }
    }
    // With threshold 10, the samples 0, 5, 12, -3, 4 trigger at 12, reach back to index 0, cross
    // at -3 and end at index 4.
    bool crossed = false;
    size_t end = count;
    for (size_t k = i + 1; k < count; ++k) {
      const int kSide = SideOf(samples[k]);
      const bool large = std::fabs(samples[k]) > threshold;
      if (kSide == -side) {
        crossed = true;
      } else if (large) {
        crossed = false;  // a large sample on the starting side keeps it open
      } else if (crossed) {
        end = k;
        break;
      }
    }
    segments.push_back(Segment(first, end, rate, channel));
    // `end` is at least i + 1, so the scan advances. Large samples on the opposite side before it
    // belong to this segment and open none of their own.
    i = end;
  }
  return segments;
}

std::vector<TSessionSegment> DetectArtifacts(const RejectionRule& rule, const float* samples, size_t count,
                                             double rate) {
  // Virtual channels are tested first, so `bipolar` and `threshold` play no part in their rules.
  if (rule.channel >= kFirstVirtualChannel)
    return DetectJudgedArtifacts(samples, count, rate, rule.condition, rule.scope != 0 ? -1 : rule.channel);
  if (rule.bipolar != 0) return DetectBipolarExcursions(samples, count, rate, rule.threshold, rule.channel);
  return DetectThresholdExcursions(samples, count, rate, rule.condition, rule.threshold, rule.channel);
}
