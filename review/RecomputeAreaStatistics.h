// The values a session's statistics have over one span of its recording:
// the channel set's processing is reset, the recorded blocks of the span are
// replayed through it without being shown or recorded, and each statistic's
// current value is read into its item.
#pragma once

#include <cstdint>

#include "datafiles/StatisticItems.h"

class CChannelSet;
class CDBChannelSet;

// The span widened to whole blocks at the rate: the blocks from first up to
// but not including last are replayed, from first / rate to last / rate s.
struct TAreaBlocks {
  uint64_t first = 0;
  uint64_t last = 0;
  double start = 0;
  double end = 0;
};
TAreaBlocks AreaBlocks(double start, double end, uint32_t blockRate);

// Each item takes its channel's current value; items whose channel yields
// no value keep the value they had.
void TakeStatisticValues(const CChannelSet& channelSet, CStatisticItemList* items);

// Items whose channel yields no value keep the value they had.
void RecomputeAreaStatistics(CDBChannelSet& channelSet, CStatisticItemList* items, double start, double end);
