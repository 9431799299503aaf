#include "export/ExportReplay.h"

#include "acquisition/CDBChannelSet.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/RecordLoops.h"
#include "db/ScriptRecords.h"
#include "mfc/CWnd.h"
#include "scripts/CProtocol.h"

namespace {

constexpr int kSkippedStepType = 2;

}  // namespace

ExportReplay::ExportReplay(CDBChannelSet& set, CADODatabase& settings, CWnd* owner)
    : set_(set), settings_(settings), owner_(owner) {}

bool ExportReplay::ApplySeed(const CString& condition) {
  if (!set_.hasProtocolGenerator) return true;
  CRecVCSeeds seeds(&settings_);
  if (!OpenRecordQuery(seeds, _T("SELECT * FROM VCSeeds WHERE ") + condition, true)) {
    ReportOutdatedDataFile(owner_ ? owner_->m_hWnd : nullptr, _T("Settings.dat"));
    return false;
  }
  if (seeds.IsEOF() || seeds.Seed == 0) return true;
  TVirtChannelSettings block{};
  block.Coefficient1 = 1.0f;
  block.Coefficient2 = 1.0f;
  int algorithm = 0;
  if (set_.GetVirtChannelSettings(seeds.VChannelNumber, block, algorithm)) {
    block.InputMin = float(seeds.Seed);
    set_.StoreVirtChannelSettings(seeds.VChannelNumber, block);
  }
  return true;
}

bool ExportReplay::ApplyActivitySeed(int activity) {
  CString condition;
  condition.Format(_T("ActivityNumber = %d ORDER BY VChannelNumber ASC "), activity);
  return ApplySeed(condition);
}

bool ExportReplay::OpenDisplay() {
  set_.ResetAllProcessing();
  while (more())
    if (!block()) break;
  return true;
}

// Reads the step's blocks up to the session time given; false when the
// replay is to end.
bool ExportReplay::Step(double until) {
  set_.ResetVirtualChannels();
  while (more() && set_.GetSessionTime() < until)
    if (!block()) return false;
  return true;
}

bool ExportReplay::LoadScript(CProtocol& script, CWnd* owner) {
  script.LoadScript(owner, true);
  if (script.IsLoaded()) return true;
  ShowErrorMessageId(owner ? owner->m_hWnd : nullptr, 723);
  return false;
}

// The step boundaries are the running sum of the durations of the steps
// that read data, from 0 s: the recording holds nothing of the others, nor
// of an activity the run went through no times.
bool ExportReplay::Script(const CProtocol& script) {
  double offset = 0.0;
  for (int a = 0; a < script.ActivityCount(); ++a) {
    ScriptActivityInfo activity;
    script.GetActivityInfo(activity, a);
    if (activity.activity == 0) continue;
    if (activityStarts) activityStarts();
    if (!ApplyActivitySeed(activity.activity)) return false;
    set_.ResetAllProcessing();
    for (int cycle = 0; cycle < activity.cycleCount; ++cycle) {
      for (int k = 0; k < activity.stepCount; ++k) {
        ScriptStepInfo step;
        if (!script.GetStepOfActivity(step, activity.activity, k) || step.screenType == kSkippedStepType) continue;
        if (!Step(offset + step.actualDuration)) return true;
        offset += step.actualDuration;
      }
    }
  }
  return true;
}
