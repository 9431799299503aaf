// Numbers of channel kinds, algorithms and limits that several instruments
// use.
#pragma once

#include <cstdint>

#include "acquisition/AcquisitionConstants.h"

constexpr int kFirstVirtualChannel = acq::kLastPhysicalChannel + 1;
constexpr int kTargetCounterType = 19;
constexpr int kFirstMinorKey = 12;
constexpr int kArrayChannelKind = 5;
constexpr int kInhibitChannelKind = 1;
constexpr int kSelectorAlgorithm = 96;
constexpr float kInhibitLevel = 50.0f;
constexpr double kReviewSpan = 0.5;
constexpr double kRangeLimit = 100000.0;
constexpr std::int16_t kHighestTarget = 10000;
