// The detectors of automatic artifact rejection: each reads the samples of
// one channel, recorded at `rate` samples per second, and answers the
// rejection segments it finds, in time order. A sample's time is its index
// divided by the rate; a segment still open at the end of the data ends at
// the end of the data (count / rate).
#pragma once

#include <cstddef>
#include <vector>

#include "datafiles/SessionEventRecords.h"

// One rule of the session's Rejection table.
struct RejectionRule {
  int channel = 0;        // above 100 a virtual channel
  int condition = 0;      // meaning per detector, below
  double threshold = 0.0;
  int scope = 0;          // non-zero: the segments reject every channel
  int bipolar = 0;        // physical channels: excursions around zero
};

// Virtual channels hold a judgement of 0 or 100: with condition non-zero a
// sample above 50 is an artifact, with condition zero one below 50. Samples
// without data (above the no-data threshold) are passed over. Each run of
// artifact samples is one segment, up to the first sample after it that is
// not one.
std::vector<TSessionSegment> DetectJudgedArtifacts(const float* samples, size_t count, double rate, int condition,
                                                   int segmentChannel);

// Excursions of a bipolar signal: one starts at a sample whose magnitude
// exceeds the threshold and reaches back to the last earlier sample on the
// other side of zero or at it (the start of the data when there is none);
// it ends at the first sample back on its starting side (or at zero) and
// within the threshold once the signal has crossed to the other side since
// its last large sample on the starting side.
std::vector<TSessionSegment> DetectBipolarExcursions(const float* samples, size_t count, double rate,
                                                     double threshold, int channel);

// A plain signal against a threshold: with condition non-zero it is
// rejected while below the threshold, with condition zero while above it.
std::vector<TSessionSegment> DetectThresholdExcursions(const float* samples, size_t count, double rate, int condition,
                                                       double threshold, int channel);

// The detector the rule asks for.
std::vector<TSessionSegment> DetectArtifacts(const RejectionRule& rule, const float* samples, size_t count, double rate);
