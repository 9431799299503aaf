// The replay pass: recomputes the statistics of every activity of a
// recorded session, the session's rejection segments taken into account,
// and the reprocessing the constants calculation asks for.
#include "acquisition/CChannelSet.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/DataFileQueries.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/TextNumbers.h"
#include "datafiles/WorkingProtocolFile.h"
#include "db/ScreenRecords.h"
#include "db/ScriptRecords.h"
#include "datafiles/CProgressDialog.h"
#include "mfc/CWnd.h"
#include "scripts/CProtocol.h"
#include "datafiles/SessionEventStore.h"

namespace {

// The first segment, from the head, that does not end before t: whether it
// begins before t + span.
bool StepRejected(double t, double span) {
  // The lock is held for the whole walk and released on each return.
  SessionEventStoreLock lock;
  CPtrList& segments = GetSessionSegmentList();
  for (POSITION pos = segments.GetHeadPosition(); pos != nullptr;) {
    const auto* segment = static_cast<const TSessionSegment*>(segments.GetNext(pos));
    // The first segment that passes this test decides alone, which relies on the list being in
    // time order. For t 10 and span 5, a segment from 2 to 8 is passed over and one from 12 to 20
    // rejects the step, since 12 is below 15; one starting at 15 would not.
    if (segment->end < t) continue;
    return segment->start < t + span;
  }
  return false;
}

// The channel-set folder of the working copy's script: its channel-set
// file name without the extension; empty when it cannot be read.
CString ChannelSetFolder() {
  CADODatabase database;
  if (!OpenDataFile(database, WorkingProtocolPath())) return CString();
  CRecProtocolInfo info(&database);
  try {
    info.OpenTable(CADORecordset::openTable, true);
  } catch (CADOException* error) {
    error->Delete();
    ReportOutdatedDataFile(nullptr, _T("Protocol.dat"));
    return CString();
  }
  if (info.IsBOF() && info.IsEOF()) return CString();
  CString channelSet;
  // The last four characters are cut off as the dot and a three-letter extension. The length test
  // keeps the count given to Left from turning negative.
  if (!GetScriptChannelSet(channelSet, info.ProtocolFileName, nullptr, false) || channelSet.GetLength() < 4) {
    return CString();
  }
  return channelSet.Left(channelSet.GetLength() - 4);
}

// The channel of the first evoked-potential instrument on the activity's
// screens; 0 when none.
int StimulusChannelOf(int activity, const CString& folder) {
  CADODatabase database;
  if (!OpenDataFile(database, WorkingProtocolPath())) return 0;
  CADORecordset screens(&database);
  CString query;
  query.Format(_T("SELECT ScreenName FROM StepDurations WHERE StepType <> 1 AND ActivityNumber = %d UNION SELECT ")
               _T("ScreenName FROM PromptDurations WHERE ActivityNumber = %d"),
               activity, activity);
  try {
    screens.Open(CADORecordset::openQuery, query, true);
    if (screens.IsBOF() && screens.IsEOF()) return 0;
    for (screens.MoveFirst(); !screens.IsEOF(); screens.MoveNext()) {
      CString name;
      screens.GetFieldTextAt(0, name);
      if (name.IsEmpty()) continue;
      CADODatabase screen;
      // A screen file that cannot be opened is passed over, and the search goes on with the next
      // name.
      if (!OpenDataFile(screen, g_strDataRoot + _T("\\Screens\\") + folder + _T("\\") + name)) continue;
      CRecEPInstrument instrument(&screen);
      instrument.OpenTable(CADORecordset::openTable, true);
      if (!(instrument.IsBOF() && instrument.IsEOF())) return instrument.ChannelNumber;
    }
  } catch (CADOException* error) {
    error->Delete();
  }
  return 0;
}

}  // namespace

CStatisticItemList** CProtocol::ReplaySlot(int activity) const {
  // Reader lists take precedence over the run's own. Activities count from 1 and the array from 0,
  // so activity 1 uses element 0; a number outside the range gives a null pointer that callers
  // must test.
  if (readerLists_) return ReaderSlot(activity);
  if (!runLists_ || activity < 1 || activity > kRunStatisticSlotCount) return nullptr;
  return &(*runLists_)[activity - 1];
}

void CProtocol::ActivateStimulusChannel(int activity, const CString& folder) {
  // channelSet_ is used without a test, so the caller must have set it, as ProcessSessionData does
  // before its loop.
  if (folder.IsEmpty() || !channelSet_->hasProtocolGenerator) return;
  const int stimulus = StimulusChannelOf(activity, folder);
  for (uint32_t i = 0; i < channelSet_->VirtualCount(); ++i) {
    CVirtChannel* channel = channelSet_->VirtualAt(i);
    if (channel->algorithm != 64) continue;
    // Each channel of this algorithm is switched on or off anew for each activity. When no
    // instrument was found, stimulus is 0 and only a channel numbered 0 could match. The seeds are
    // restored only for a channel that becomes active.
    channel->active = static_cast<int>(channel->number) == stimulus;
    if (channel->active) RestoreActivitySeeds();
  }
}

void CProtocol::ProcessSessionData(bool recompute, CChannelSet* channelSet) {
  // The given set is kept after the call, so later calls may pass null to go on using it.
  if (channelSet) channelSet_ = channelSet;
  if (!channelSet_) return;
  channelSet_->SeekTo(0.0, true);
  const uint64_t dataStart = channelSet_->position;
  const uint64_t dataEnd = channelSet_->dataSize;
  const bool segments = GetSessionSegmentCount() > 0;
  // The size of one block is the difference of two positions, so any fixed offset before the data
  // cancels out. A block rate of 0 is replaced by 16 to avoid dividing by zero.
  const uint64_t blockBytes = channelSet_->TimeToPosition(1.0 / (channelSet_->blockRate ? channelSet_->blockRate : 16)) -
                              channelSet_->TimeToPosition(0.0);
  CProgressDialog progress(static_cast<int>(blockBytes ? (dataEnd - dataStart) / blockBytes : 0),
                           LoadLangString(kTextProcessingSession), window_ ? window_->Window() : nullptr);
  progress.Create();
  channelSet_->stepEndTime = 0.0;
  if (recompute) {
    // Old results go before the replay begins. Numbers for which ReplaySlot has no slot are passed
    // over, and each freed slot is set to null so that the loop below does not free its list
    // again.
    for (int activity = 1; activity <= kStatisticSlotCount; ++activity) {
      CStatisticItemList** slot = ReplaySlot(activity);
      if (!slot || !*slot) continue;
      DeleteStatisticItemList(*slot);
      delete *slot;
      *slot = nullptr;
    }
  }
  // The bar counts the blocks replayed from the start of the data.
  const auto blockDone = [&] {
    // With a block size of 0 there is no progress to compute, and the division below would fail.
    if (!blockBytes) return;
    if (CWnd* bar = progress.GetDlgItem(CProgressDialog::kBarId))
      bar->SendMessage(PBM_SETPOS, WPARAM((channelSet_->position - dataStart) / blockBytes), 0);
  };
  const CString folder = ChannelSetFolder();
  for (const TProtocolActivity* entry : activityOrder_) {
    if (entry->skipped || entry->activity == 0) continue;
    // The current activity is set and the previous list released before the new list is built for
    // this activity.
    currentActivity_ = static_cast<int16_t>(entry->activity);
    ReleaseCurrentList();
    BuildStatisticList(entry->activity);
    ActivateStimulusChannel(entry->activity, folder);
    ReplayActivity(*entry, dataEnd, segments, blockDone);
    AverageStatisticsOverCycles();
    CStatisticItemList** slot = ReplaySlot(entry->activity);
    // A list left in the slot is freed before the new one takes its place, unless it is the
    // current list itself, which is about to be stored.
    if (slot && *slot && *slot != currentList_) DeleteStatisticItemList(*slot), delete *slot;
    KeepCurrentListIn(slot);
    ReleaseCurrentList();
  }
  progress.DestroyWindow();
}

void CProtocol::ReplayActivity(const TProtocolActivity& entry, uint64_t dataEnd, bool segments,
                               const std::function<void()>& blockDone) {
  // The clock t advances by the steps' nominal durations, not by the blocks read, so a block that
  // overshoots a step does not shift the later ones. Steps of 10 and 5 seconds from offset 100 end
  // at 110 and 115.
  double t = entry.startOffset;
  channelSet_->SeekTo(t, false);
  channelSet_->ResetAllProcessing();
  const double activityStart = t;
  double cycleLength = 0.0;
  const int first = FindStep(entry.activity, 1);
  for (int cycle = 0; cycle < entry.cycleCount; ++cycle) {
    for (int i = first; first >= 0 && i < StepCount() && i < first + entry.stepCount; ++i) {
      const TProtocolStep& step = steps_[i];
      // An instruction step is neither replayed nor added to t, so the next step begins at the
      // same time.
      if (step.screenType == kInstructionStep) continue;
      channelSet_->ResetVirtualChannels();
      const bool rejected = segments && StepRejected(t, step.actualDuration);
      while (channelSet_->position < dataEnd && channelSet_->GetSessionTime() < t + step.actualDuration) {
        // A failed block ends only the reading of this step; its statistics are still accumulated
        // from what was read.
        if (channelSet_->AcquireBlock(rejected, false) != 0) break;
        blockDone();
      }
      currentStep_ = static_cast<int16_t>(step.step);
      t += step.actualDuration;
      AccumulateStepStatistics(step.step);
    }
    // The first cycle's length stands for them all: with a start at 100 and a length of 15, cycle
    // index 2 begins at 130 in the loop below.
    if (cycle == 0) cycleLength = t - activityStart;
  }
  // This runs in a loop of its own, after the step statistics of all cycles have been accumulated.
  for (int cycle = 0; cycle < entry.cycleCount; ++cycle) {
    ComputeInterStepStatistics(cycle, activityStart + cycle * cycleLength, true);
  }
}

void CProtocol::ReprocessToCurrentTime() {
  if (!channelSet_) return;
  // The time has to be read before the seek, which moves the session back to its start.
  const double until = channelSet_->GetSessionTime();
  channelSet_->SetProcessingMode(acq::kModeStored);
  channelSet_->ResetAllProcessing();
  channelSet_->SeekTo(0.0, true);
  while (channelSet_->GetSessionTime() < until) {
    if (channelSet_->AcquireBlock(false, false) != 0) break;
  }
  // Live mode returns whether the loop reached the earlier time or stopped at a block that could
  // not be read.
  channelSet_->SetProcessingMode(acq::kModeLive);
}
