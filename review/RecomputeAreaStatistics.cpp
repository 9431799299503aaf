/*
 * Computes the statistics of a time span by replaying its recorded blocks through the channel set.
 * The span is first widened to whole blocks; the channel set is then sought to the widened start,
 * reset and fed block by block until its session time reaches the widened end. The values it holds
 * at that point are copied into the caller's items. The channel set is left where the replay
 * stopped, not where it stood before the call.
 */
#include "review/RecomputeAreaStatistics.h"

#include <cmath>

#include "acquisition/CDBChannelSet.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionEventFiles.h"
#include "datafiles/SessionEventStore.h"
#include "review/ReplayProgress.h"

namespace {

bool SessionHasSettingChanges() { return GetMultiSettingsCount() > 0; }

}  // namespace

void TakeStatisticValues(const CChannelSet& channelSet, CStatisticItemList* items) {
  if (!items) return;
  for (POSITION pos = items->GetHeadPosition(); pos != nullptr;) {
    TStatisticItem* item = items->GetNext(pos);
    float value = 0;
    if (channelSet.GetCurrentValue(item->channel, value, item->arrayItemCount, item->arrayItemIndex))
      item->value = value;
  }
}

// At 32 blocks a second, 1.01 to 2.01 s gives first 32 (1.0 s) and last 65 (2.03125 s). A block
// rate of 0 counts as 1, and negative times count as 0.
TAreaBlocks AreaBlocks(double start, double end, uint32_t blockRate) {
  TAreaBlocks blocks;
  const double rate = blockRate ? double(blockRate) : 1.0;
  blocks.first = static_cast<uint64_t>(std::max(0.0, std::floor(rate * start)));
  blocks.start = double(blocks.first) / rate;
  blocks.last = static_cast<uint64_t>(std::max(0.0, std::floor(rate * end)));
  // An end that falls exactly on a block boundary adds no block, because last is exclusive.
  if (end > double(blocks.last) / rate) ++blocks.last;
  blocks.end = double(blocks.last) / rate;
  return blocks;
}

void RecomputeAreaStatistics(CDBChannelSet& channelSet, CStatisticItemList* items, double start, double end) {
  const bool settingChanges = SessionHasSettingChanges();
  if (settingChanges && start == 0.0) {
    channelSet.LoadChannelSettings(g_strDataRoot + _T("\\SettingsTemp.dat"), false);
    channelSet.ResetAllProcessing();
  }
  // Only a reviewed session's replay leaves the rejected samples out.
  const bool reject = channelSet.mode != acq::kModeLive && channelSet.mode != acq::kModePacedReplay && GetSessionSegmentCount() > 0;
  const TAreaBlocks blocks = AreaBlocks(start, end, channelSet.blockRate);
  channelSet.SeekTo(blocks.start, true);
  {
    // The block numbers are unsigned, so a last below first must give 0 here instead of wrapping
    // round.
    ReplayProgress progress(static_cast<int>(blocks.last > blocks.first ? blocks.last - blocks.first : 0));
    channelSet.ResetAllProcessing();
    channelSet.ResetVirtualChannels();
    channelSet.pendingSettingsTime = 0.0;
    int done = 0;
    while (channelSet.position < channelSet.dataSize && channelSet.GetSessionTime() < blocks.end) {
      // A step that reads nothing would never reach the end: stop there.
      if (channelSet.AcquireBlock(reject, true) != 0) break;
      progress.Show(done++);
    }
  }
  TakeStatisticValues(channelSet, items);
  // The next replay from the start takes the setting changes from the first.
  if (settingChanges && blocks.end == SessionLength) channelSet.ClearChangeCursor();
}
