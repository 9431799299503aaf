// Step and inter-step statistics of a script's activities: built from the
// script file's Statistic and InterStepStatistics rows, filled by replaying
// the recording through the channel set block by block, so the virtual
// channels compute exactly as they did during the session.
#include "acquisition/CChannelSet.h"
#include "datafiles/ChannelLabels.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/TextNumbers.h"
#include "datafiles/WorkingProtocolFile.h"
#include "db/ProgramObjects.h"
#include "db/ScriptRecords.h"
#include "datafiles/CProgressDialog.h"
#include "mfc/CWnd.h"
#include "scripts/CProtocol.h"
#include "scripts/ScriptFileHelpers.h"
#include "datafiles/SessionEventStore.h"

namespace {

constexpr int kTextNoBaseStatistic = 361;
constexpr int kTextComputingActivity = 848;

void ReportScriptNotOpened() {
  ShowAppMessage(nullptr, LoadLangString(kTextCannotOpen) + Program().m_strCurrentScriptFile, MB_ICONWARNING);
}

TStatisticItem* NewStepItem(CRecStatistic& row) {
  // The braces initialise every member, so the sums and counts start from a defined state. The
  // caller hands the raw pointer to the list.
  auto* item = new TStatisticItem{};
  item->step = row.StepNumber;
  item->channel = row.VirtualChannelNumber;
  // AlgorithmID 0 marks a plain channel value; the array fields then stay as initialised.
  if (row.AlgorithmID != 0) {
    item->arrayItemCount = static_cast<int16_t>(GetArrayItemCount(row.AlgorithmID));
    item->arrayItemIndex = row.ItemIndex;
  }
  item->statisticId = row.StatisticID;
  return item;
}

TStatisticItem* NewInterStepItem(CRecInterStepStatistics& row) {
  auto* item = new TStatisticItem{};
  item->step = row.StartStepNumber;
  item->channel = row.ChannelNumber;
  // This flag keeps the item out of AccumulateStepStatistics and brings it into
  // ComputeInterStepStatistics.
  item->interStep = 1;
  item->statisticId = row.StatisticNumber;
  return item;
}

// The first rejection segment that does not end before start: whether it
// begins before the span's end. The segment's channel is not looked at.
bool SpanRejected(double start, double span) {
  // Held until the function returns, so the list cannot change during the walk.
  SessionEventStoreLock lock;
  CPtrList& segments = GetSessionSegmentList();
  for (POSITION pos = segments.GetHeadPosition(); pos != nullptr;) {
    const auto* segment = static_cast<const TSessionSegment*>(segments.GetNext(pos));
    if (segment->end < start) continue;
    // The first segment found decides, so the list must be in time order. For a span from 20 to 25
    // s, a segment from 10 to 18 is passed over and one starting at 24 rejects; one starting at 25
    // does not.
    return segment->start < start + span;
  }
  return false;
}

// A modeless progress box for a long pass; closed when it goes.
class PassProgress {
 public:
  PassProgress(int range, int text, CWnd* parent) : dialog_(range, LoadLangString(text), parent) { dialog_.Create(); }
  // Runs on any way out of the pass, exceptions included, so the box cannot stay open.
  ~PassProgress() { dialog_.DestroyWindow(); }
  void SetPos(long long position) {
    if (CWnd* bar = dialog_.GetDlgItem(CProgressDialog::kBarId)) bar->SendMessage(PBM_SETPOS, WPARAM(position), 0);
  }

 private:
  CProgressDialog dialog_;
};

}  // namespace

// Merges two queries into one list ordered by step. StartActivity calls it when no earlier list
// exists.
void CProtocol::BuildStatisticList(int activity) {
  CADODatabase database;
  if (!OpenDataFile(database, CurrentScriptPath())) return ReportScriptNotOpened();
  CRecStatistic statistics(&database, true);
  CRecInterStepStatistics interSteps(&database, true);
  CString query;
  try {
    query.Format(_T("SELECT * FROM Statistic WHERE ActivityNumber = %d ORDER BY StepNumber, VirtualChannelNumber, ")
                 _T("ItemIndex ASC"),
                 activity);
    statistics.Open(CADORecordset::openQuery, query, true);
  } catch (CADOException* error) {
    error->Delete();
    return ReportOutdatedDataFile(OwnerHandle(), Program().m_strCurrentScriptFile);
  }
  if (currentList_) return;
  // Created only after the first query has opened: a failure there leaves no list, while a failure
  // of the second leaves an empty one.
  currentList_ = new CStatisticItemList;
  currentListOwned_ = true;
  try {
    query.Format(_T("SELECT * FROM InterStepStatistics WHERE ActivityNumber = %d ORDER BY StartStepNumber, ")
                 _T("ChannelNumber ASC"),
                 activity);
    interSteps.Open(CADORecordset::openQuery, query, true);
  } catch (CADOException* error) {
    error->Delete();
    return ReportOutdatedDataFile(OwnerHandle(), Program().m_strCurrentScriptFile);
  }
  // At equal step numbers the inter-step items come first, so the step items
  // of one step form one run.
  bool interLeft = HasRows(interSteps);
  if (interLeft) interSteps.MoveFirst();
  if (HasRows(statistics)) {
    for (statistics.MoveFirst(); !statistics.IsEOF(); statistics.MoveNext()) {
      // Example: step rows 1, 1, 2 and inter-step rows starting at 1 and 2 give inter 1, step 1,
      // step 1, inter 2, step 2. AccumulateStepStatistics depends on such unbroken runs.
      while (interLeft && interSteps.StartStepNumber <= statistics.StepNumber) {
        currentList_->AddTail(NewInterStepItem(interSteps));
        interSteps.MoveNext();
        interLeft = !interSteps.IsEOF();
      }
      currentList_->AddTail(NewStepItem(statistics));
    }
  }
  // Takes the inter-step rows that start after the last step row, or all of them if there are no
  // step rows.
  for (; interLeft; interLeft = !interSteps.IsEOF()) {
    currentList_->AddTail(NewInterStepItem(interSteps));
    interSteps.MoveNext();
  }
}

void CProtocol::AccumulateStepStatistics(int step) {
  if (!currentList_ || !channelSet_) return;
  float value = 0.0f;
  bool inRun = false;
  for (POSITION pos = currentList_->GetHeadPosition(); pos != nullptr;) {
    TStatisticItem* item = currentList_->GetNext(pos);
    if (item->interStep || item->step != step) {
      // Equal steps lie together, so the first other item after the run ends the search.
      if (inRun) break;
      continue;
    }
    inRun = true;
    float read = value;
    // The read goes through a copy, so a failed one cannot alter value. The item then counts the
    // last good value of this call, or 0 if there was none.
    if (channelSet_->GetCurrentValue(item->channel, read, item->arrayItemCount, item->arrayItemIndex)) value = read;
    item->lastValue = value;
    item->value += value;
    ++item->count;
  }
}

// Returns the total length of steps first to last and adds the time ahead of them to before, which
// the caller must set to zero. Steps of 10, 5 and 20 s with first 2 and last 3 return 25 and add
// 10.
double CProtocol::SumStepDurations(int activity, int first, int last, double& before) const {
  double span = 0.0;
  for (const TProtocolStep& step : steps_) {
    if (step.activity != activity) continue;
    if (step.step < first) before += step.actualDuration;
    if (step.step >= first && step.step <= last) span += step.actualDuration;
  }
  return span;
}

// Measures each inter-step item once for the given cycle. True means at least one was measured,
// and so the channel set no longer stands where it was; the caller has to seek back.
bool CProtocol::ComputeInterStepStatistics(int cycle, double cycleStart, bool useSegments) {
  CADODatabase database;
  if (!OpenDataFile(database, CurrentScriptPath())) {
    ReportScriptNotOpened();
    return false;
  }
  CRecInterStepStatistics rows(&database, true);
  try {
    CString query;
    query.Format(_T("SELECT * FROM InterStepStatistics WHERE ActivityNumber = %d"), static_cast<int>(currentActivity_));
    rows.Open(CADORecordset::openQuery, query, true);
  } catch (CADOException* error) {
    error->Delete();
    ReportOutdatedDataFile(OwnerHandle(), Program().m_strCurrentScriptFile);
    return false;
  }
  if (!HasRows(rows) || !currentList_) return false;
  bool computed = false;
  for (POSITION pos = currentList_->GetHeadPosition(); pos != nullptr;) {
    TStatisticItem* item = currentList_->GetNext(pos);
    if (!item->interStep) continue;
    CString filter;
    filter.Format(_T("StatisticNumber = %d"), item->statisticId);
    // List order need not match row order, so each search begins at the first row.
    rows.MoveFirst();
    if (!rows.Find(filter)) {
      ShowAppMessage(OwnerHandle(), LoadLangString(kTextRecordNotFound), MB_ICONWARNING);
      return computed;
    }
    // The first cycle has no cycle before it, so such an item ends up with one count fewer than
    // there are cycles.
    if (rows.FromPreviousCycle && cycle == 0) continue;
    const TStatisticItem* base = FindStatistic(rows.BaseStatisticID);
    if (!base) {
      ShowAppMessage(OwnerHandle(), LoadLangString(kTextNoBaseStatistic), MB_ICONWARNING);
      return computed;
    }
    double before = 0.0;
    const double span = SumStepDurations(currentActivity_, rows.StartStepNumber, rows.LastIncludedStepNumber, before);
    // Example: with cycleStart 100 and steps of 10, 5 and 20 s, an item over steps 2 to 3 is
    // measured from 110 to 135.
    const double start = before + cycleStart;
    channelSet_->SeekTo(start, false);
    // The segment list is locked and searched only if segments are wanted and exist;
    // ComputeActivityStatistics passes false.
    const bool rejected = useSegments && GetSessionSegmentCount() > 0 && SpanRejected(start, span);
    // The base is its latest single reading; its value field holds the sum over the cycles so far.
    // The step items of this cycle must therefore be accumulated first.
    const float value = channelSet_->MeasureCriterion(start + span, channelSet_->FindChannel(rows.ChannelNumber),
                                                      base->lastValue, rows.ThresholdValue, rows.AlgorithmID, rejected);
    item->lastValue = value;
    item->value += value;
    ++item->count;
    computed = true;
  }
  return computed;
}

// currentList_ must not be null; the caller has checked it.
const TStatisticItem* CProtocol::FindStatistic(int statisticId) const {
  for (POSITION pos = currentList_->GetHeadPosition(); pos != nullptr;) {
    const TStatisticItem* item = currentList_->GetNext(pos);
    if (item->statisticId == statisticId) return item;
  }
  return nullptr;
}

void CProtocol::AverageStatisticsOverCycles() {
  if (!currentList_ || currentActivity_ < 0 || currentActivity_ >= ActivityCount()) return;
  if (activities_[currentActivity_].cycleCount <= 1) return;
  for (POSITION pos = currentList_->GetHeadPosition(); pos != nullptr;) {
    TStatisticItem* item = currentList_->GetNext(pos);
    // Divides by the item's own count and not by the cycle count, since items may have missed a
    // cycle: a sum of 12 over 3 readings becomes 4. The sum is replaced in place, so this may run
    // only once per pass.
    if (item->count > 1) item->value /= item->count;
  }
}

// Replays the activity from its start offset, block by block. Actual durations and start offsets
// must be final before the call, because they decide where each step begins and ends.
void CProtocol::ComputeActivityStatistics() {
  const TProtocolActivity& activity = activities_[currentActivity_];
  const double end = activity.startOffset + activity.actualDuration;
  // The end is visited first only to learn its position for the progress range; the second seek
  // leaves the channel set at the start, ready for the replay.
  window_->SeekSessionTime(end);
  const uint64_t endPosition = channelSet_->position;
  window_->SeekSessionTime(activity.startOffset);
  const uint64_t startPosition = channelSet_->position;
  PassProgress progress(static_cast<int>(endPosition - startPosition), kTextComputingActivity, window_->Window());
  channelSet_->stepEndTime = 0.0;
  const int first = FindStep(currentActivity_, 1);
  channelSet_->ResetAllProcessing();
  double t = activity.startOffset;
  for (int cycle = 0; cycle < activity.cycleCount; ++cycle) {
    const double cycleStart = t;
    // Without a step 1 the loop does not run. Otherwise the activity's steps must follow each
    // other in steps_.
    for (int i = first; first >= 0 && i < StepCount() && i < first + activity.stepCount; ++i) {
      const TProtocolStep& step = steps_[i];
      channelSet_->ResetVirtualChannels();
      // Stops at the end of the step or past the end of the activity, whichever comes first, or
      // when no block could be acquired.
      while (channelSet_->GetSessionTime() <= end && channelSet_->GetSessionTime() < t + step.actualDuration) {
        if (channelSet_->AcquireBlock(false, false) != 0) break;
        progress.SetPos(static_cast<long long>(channelSet_->position - startPosition));
      }
      currentStep_ = static_cast<int16_t>(step.step);
      t += step.actualDuration;
      // Instruction steps are passed through but give no statistics. The reading is taken at the
      // step's end, so it is the value the channels have reached by then.
      if (step.screenType != kInstructionStep) AccumulateStepStatistics(step.step);
    }
    // Measuring moved the position back into this cycle, so the replay has to return to t before
    // the next one.
    if (ComputeInterStepStatistics(cycle, cycleStart, false)) channelSet_->SeekTo(t, false);
  }
  AverageStatisticsOverCycles();
}
