// CProtocol::LoadScript: the script file gives the structure and the texts,
// the working session copy "Protocol.dat" the durations, screens, cycles
// and thresholds. The two are walked side by side, row by row, and any
// disagreement refuses the script with its numbered message.
#include <optional>

#include "datafiles/DataFileCheck.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/TextNumbers.h"
#include "datafiles/WorkingProtocolFile.h"
#include "db/ProgramObjects.h"
#include "db/ScriptRecords.h"
#include "mfc/CWnd.h"
#include "scripts/CProtocol.h"
#include "scripts/ScriptRunValues.h"
#include "datafiles/SessionEventFiles.h"

namespace {

constexpr int kTextWrongSessionCopy = 730;
constexpr int kTextNothingDefined = 731;
constexpr int kTextStepNumberShift = 732;
constexpr int kTextNoSteps = 733;
constexpr int kTextNoPhases = 734;
constexpr int kTextNoActivities = 735;
constexpr int kTextActivityNumberShift = 736;
constexpr int kTextNoActivitySteps = 737;
constexpr int kTextPhaseNumberShift = 781;
constexpr int kTextNoStepPhases = 782;

// The highest activity number a slot can hold.
constexpr int kLastActivityNumber = 99;

// A refusal: the text shown with the error icon (or warning for 325).
struct Refusal {
  int text;
};

// A table that could not be opened: the file to report as outdated.
struct Unreadable {
  CString file;
};

// Exactly one of the two WHERE fragments is joined in and nothing is inserted between the parts,
// so each fragment has to bring its own spaces. CountPhases relies on this to put "ActivityNumber
// > 0 AND " before a condition that is carried in the order text.
CString Query(const TCHAR* base, bool numberedOnly, const TCHAR* numberedWhere, const TCHAR* allWhere,
              const TCHAR* order) {
  CString text = base;
  text += numberedOnly ? numberedWhere : allWhere;
  text += order;
  return text;
}

// A recordset may count only the rows visited so far, so the cursor goes to the last row before
// the count is read. It stays there, and a caller that then walks the rows has to call MoveFirst.
long CountRows(CADORecordset& records) {
  if (records.GetRecordCount() > 0) records.MoveLast();
  return records.GetRecordCount();
}

bool Empty(CADORecordset& records) { return records.IsBOF() && records.IsEOF(); }

// Opens the query read-only; a database failure becomes Unreadable(file).
template <class Record>
void OpenQuery(Record& record, const CString& query, const CString& file) {
  try {
    record.Open(CADORecordset::openQuery, query, true);
  } catch (CADOException* error) {
    // The exception comes as a pointer and is released here; only the file name travels on, by
    // value, to the handler in Load.
    error->Delete();
    throw Unreadable{file};
  }
}

}  // namespace

// The load's state: both databases and what was read so far.
class ProtocolLoader {
 public:
  // The two derived flags are exact opposites: a live session loaded for the window gives
  // liveWindowLoad_ true and numberedOnly_ false, and the other combinations give the reverse. A
  // change to one condition needs the matching change in the other.
  ProtocolLoader(CProtocol& protocol, CWnd* owner, bool forStoredSession)
      : p_(protocol),
        owner_(owner ? owner->GetSafeHwnd() : nullptr),
        forStored_(forStoredSession),
        liveWindowLoad_(protocol.SessionMode() == kScriptLive && !forStoredSession),
        numberedOnly_(protocol.SessionMode() != kScriptLive || forStoredSession),
        scriptName_(Program().m_strCurrentScriptFile) {}

  void Load();

 private:
  bool OpenFiles();
  bool ReadHeader();
  void CountPhases();
  void ReadPhases();
  void ReadPhasesOfStep(CRecStep& step);
  void ReadSteps();
  void ReadActivities();
  void FinishOffsets();
  void Refuse(int text);

  // The readers write straight into this protocol's tables, so a load that stops halfway leaves
  // partial rows there until Reset is called.
  CProtocol& p_;
  HWND owner_;
  bool forStored_;
  bool liveWindowLoad_;  // a live session in the session window
  bool numberedOnly_;    // activity 0 is left out everywhere
  CString scriptName_;
  CADODatabase script_;
  CADODatabase copy_;
  // Set by CountPhases before any phase is read; ReadPhases uses it both as the size to reserve
  // and as the number of phases to expect.
  long phaseCount_ = 0;
  int expectedActivities_ = 0;
};

void CProtocol::LoadScript(CWnd* owner, bool forStoredSession) {
  // The flag turns true again only as the last act of Load, so each early return leaves the
  // protocol marked as not loaded. The loader is a temporary, which keeps both databases from
  // outliving this call.
  loaded_ = false;
  ProtocolLoader(*this, owner, forStoredSession).Load();
}

void ProtocolLoader::Refuse(int text) {
  ShowAppMessage(owner_, LoadLangString(text), text == kTextBadScript ? MB_ICONWARNING : MB_ICONERROR);
  p_.Reset();
}

void ProtocolLoader::Load() {
  // Both calls report their own failure, so there is nothing left to show here.
  if (!OpenFiles() || !ReadHeader()) return;
  try {
    // The order matters: ReadSteps looks up the phases that ReadPhases stored, and ReadActivities
    // looks up the steps that ReadSteps stored. Reversed, the lookups would refuse a sound script.
    CountPhases();
    if (phaseCount_ == 0) return Refuse(kTextNoPhases);
    ReadPhases();
    ReadSteps();
    ReadActivities();
  } catch (const Refusal& refusal) {
    return Refuse(refusal.text);
  } catch (const Unreadable& unreadable) {
    ReportOutdatedDataFile(owner_, unreadable.file);
    p_.Reset();
    return;
  }
  // The recordsets were locals of the readers and are gone by now, so the databases can be closed.
  // FinishOffsets hands the copy's path to ApplyTransitionsFrom, and by then this loader no longer
  // holds that file open.
  script_.Close();
  copy_.Close();
  FinishOffsets();
  p_.loaded_ = true;
}

bool ProtocolLoader::OpenFiles() {
  if (!OpenDataFile(script_, CurrentScriptPath())) {
    ShowAppMessage(owner_, LoadLangString(kTextCannotOpen) + scriptName_, MB_ICONWARNING);
    return false;
  }
  if (!OpenDataFile(copy_, WorkingProtocolPath())) {
    ShowAppMessage(owner_, LoadLangString(kTextCannotOpen) + _T("\\Protocol.dat"), MB_ICONWARNING);
    return false;
  }
  return true;
}

// The Protocol and ProtocolInfo rows: the script's identity and the values
// set before any table is built (channel set, picture, test activity,
// session length).
bool ProtocolLoader::ReadHeader() {
  CRecProtocol protocol(&script_, true);
  CRecProtocolInfo info(&copy_);
  try {
    protocol.OpenTable(CADORecordset::openTable, true);
    info.OpenTable(CADORecordset::openTable, true);
  } catch (CADOException* error) {
    error->Delete();
    if (!protocol.IsOpen()) ReportOutdatedDataFile(owner_, scriptName_);
    if (!info.IsOpen()) ReportOutdatedDataFile(owner_, _T("Protocol.dat"));
    return false;
  }
  if (Empty(protocol)) {
    ShowAppMessage(owner_, LoadLangString(kTextNothingDefined), MB_ICONERROR);
    return false;
  }
  // The copy names the script it was made for. The comparison ignores case, and a copy of another
  // script is refused before its durations can be paired with the wrong rows.
  if (Empty(info) || scriptName_.CompareNoCase(info.ProtocolFileName) != 0) {
    ShowAppMessage(owner_, LoadLangString(kTextWrongSessionCopy), MB_ICONERROR);
    return false;
  }
  TheScriptRunValues().channelSetName = protocol.ChannelSet;
  // A load for a stored session leaves the window's picture alone, and a protocol without a window
  // has none to set.
  if (!forStored_ && p_.window_) p_.window_->SetScriptPicture(protocol.MainBitmap, protocol.KeepRatio != 0);
  p_.testActivity_ = protocol.TestActivity != 0;
  // The test activity is not part of NumberOfActivities: 5 activities and a test activity give 6
  // expected rows. ReadActivities compares this with the Activity table.
  expectedActivities_ = protocol.NumberOfActivities + (protocol.TestActivity ? 1 : 0);
  // The condition holds for a live session and for any stored-session load. In the remaining case,
  // a session that is not live and not loaded as stored, SessionLength keeps its earlier value.
  if (!(p_.SessionMode() != kScriptLive && !forStored_)) SessionLength = info.Duration;
  // What a stored session's replay and its exports go by is the length its
  // run recorded.
  if (forStored_) g_fCurrentSessionDuration = float(info.Duration);
  return true;
}

// Counts what ReadPhases should produce: one phase for each prompt and one for each step that is
// not a sequence. A script with 4 prompts and 3 single-screen steps gives 7. The literal 1 in the
// query has to agree with kSequenceStep, by which ReadPhases tells the two kinds apart.
void ProtocolLoader::CountPhases() {
  CRecPrompt prompts(&script_);
  CRecStep singleScreens(&script_);
  const CString file = scriptName_;
  OpenQuery(prompts,
            Query(_T("SELECT * FROM Prompt"), numberedOnly_, _T(" WHERE ActivityNumber > 0"), _T(""),
                  _T(" ORDER BY ActivityNumber, StepNumber, PromptNumber ASC")),
            file);
  OpenQuery(singleScreens,
            Query(_T("SELECT * FROM Step WHERE "), numberedOnly_, _T("ActivityNumber > 0 AND "), _T(""),
                  _T("ScreenType <> 1 ORDER BY ActivityNumber, StepNumber ASC")),
            file);
  phaseCount_ = CountRows(prompts) + CountRows(singleScreens);
}

namespace {

CString AllStepsQuery(bool numberedOnly) {
  return Query(_T("SELECT * FROM Step"), numberedOnly, _T(" WHERE ActivityNumber > 0"), _T(""),
               _T(" ORDER BY ActivityNumber, StepNumber ASC"));
}

CString StepDurationsQuery(bool numberedOnly) {
  return Query(_T("SELECT * FROM StepDurations"), numberedOnly, _T(" WHERE ActivityNumber > 0"), _T(""),
               _T(" ORDER BY ActivityNumber, StepNumber ASC"));
}

// The partner row must exist and carry the same step number; a partner
// that ran out is a shifted numbering too.
void CheckStepPair(CRecStep& step, CRecStepDurations& durations) {
  // The end is tested first, so that StepNumber is not read from a row that does not exist.
  if (durations.IsEOF() || durations.StepNumber != step.StepNumber) {
    throw Refusal{kTextStepNumberShift};
  }
}

TProtocolPhase PhaseOf(int activity, int step, int phase, float duration, const CString& voice,
                       const CString& prompt, const CString& screen) {
  TProtocolPhase entry;
  entry.activity = activity;
  entry.step = step;
  entry.phase = phase;
  // Both durations start out equal to the one in the working copy.
  entry.actualDuration = entry.plannedDuration = duration;
  entry.voice = voice;
  entry.promptText = prompt;
  entry.screen = screen;
  return entry;
}

}  // namespace

void ProtocolLoader::ReadPhases() {
  CRecStep step(&script_);
  CRecStepDurations durations(&copy_);
  OpenQuery(step, AllStepsQuery(numberedOnly_), scriptName_);
  OpenQuery(durations, StepDurationsQuery(numberedOnly_), _T("Protocol.dat"));
  // ReadSteps runs the same two queries without this test and moves to the first row at once, so
  // it depends on the refusal made here.
  if (Empty(step) || Empty(durations)) throw Refusal{kTextNoSteps};
  p_.phases_.reserve(static_cast<size_t>(phaseCount_));
  for (step.MoveFirst(), durations.MoveFirst(); !step.IsEOF(); step.MoveNext(), durations.MoveNext()) {
    CheckStepPair(step, durations);
    if (step.ScreenType == kSequenceStep) {
      ReadPhasesOfStep(step);
    } else {
      // A single-screen step becomes one phase with number 1, the number that ReadSteps looks for.
      // The texts come from the script row, the duration and the screen from the copy's row.
      p_.phases_.push_back(PhaseOf(step.ActivityNumber, step.StepNumber, 1, durations.StepDuration, step.Voice,
                                   step.TextPrompt, durations.ScreenName));
    }
  }
  // A differing count is refused only when a live session is loaded into the window; other loads
  // go on with the phases found.
  if (static_cast<long>(p_.phases_.size()) != phaseCount_ && liveWindowLoad_) throw Refusal{kTextBadScript};
}

// Both queries share one WHERE text and sort by prompt number, so the two recordsets can be
// advanced together. A step with prompts 1, 2, 3 in the script and 1, 3 in the copy is refused at
// the second row, since 3 is not 2.
void ProtocolLoader::ReadPhasesOfStep(CRecStep& step) {
  CString where;
  where.Format(_T(" WHERE ActivityNumber = %d AND StepNumber = %d ORDER BY PromptNumber ASC"),
               static_cast<int>(step.ActivityNumber), static_cast<int>(step.StepNumber));
  CRecPrompt prompt(&script_);
  CRecPromptDurations durations(&copy_);
  OpenQuery(prompt, _T("SELECT * FROM Prompt") + where, scriptName_);
  OpenQuery(durations, _T("SELECT * FROM PromptDurations") + where, _T("Protocol.dat"));
  if (Empty(prompt) || Empty(durations)) throw Refusal{kTextNoStepPhases};
  for (prompt.MoveFirst(), durations.MoveFirst(); !prompt.IsEOF(); prompt.MoveNext(), durations.MoveNext()) {
    if (durations.IsEOF() || durations.PromptNumber != prompt.PromptNumber) {
      throw Refusal{kTextPhaseNumberShift};
    }
    p_.phases_.push_back(PhaseOf(prompt.ActivityNumber, prompt.StepNumber, prompt.PromptNumber,
                                 durations.PromptDuration, prompt.Voice, prompt.TextPrompt, durations.ScreenName));
  }
}

namespace {

struct Condition {
  int op;
  int channel;
  int comparison;
  float threshold;
};

void SetCondition(TProtocolStep& entry, int index, const Condition& c) {
  entry.operators[index] = c.op;
  entry.channels[index] = c.channel;
  entry.comparisons[index] = c.comparison;
  entry.thresholds[index] = c.threshold;
}

bool IsOrKind(int op) { return op == kOpOr || op == kOpOrNot; }

// The conditions in an order that a left-to-right fold evaluates with AND
// before OR: "c1 OR c2 AND c3" is held as "c2 AND c3 OR c1".
void LoadConditions(TProtocolStep& entry, CRecStep& step, CRecStepDurations& durations) {
  const Condition c1{step.BooleanOperator1, step.Condition1Channel, step.Condition1, durations.Threshold1};
  const Condition c2{step.BooleanOperator2, step.Condition2Channel, step.Condition2, durations.Threshold2};
  const Condition c3{step.BooleanOperator3, step.Condition3Channel, step.Condition3, durations.Threshold3};
  const int o2 = c2.op;
  const int o3 = c3.op;
  // The order may stay unless an OR kind is followed by an AND kind. "c1 AND c2 OR c3" already
  // folds correctly from the left, and with OR in both places the order makes no difference.
  const bool keepOrder = o2 == kOpNone || o3 == kOpNone || o2 == kOpAnd || o2 == kOpAndNot ||
                         (IsOrKind(o2) && IsOrKind(o3));
  if (keepOrder) {
    entry.conditionCount = 1;
    SetCondition(entry, 0, c1);
    if (o2 != kOpNone) SetCondition(entry, entry.conditionCount++, c2);
    if (o3 != kOpNone) SetCondition(entry, 2, c3), entry.conditionCount++;
    return;
  }
  entry.conditionCount = 3;
  // c2 now opens the fold, so its OR has nothing on its left and is dropped, while a negation has
  // to survive as kOpNot. c3 keeps its AND kind and still binds to c2.
  SetCondition(entry, 0, Condition{o2 == kOpOr ? kOpNone : kOpNot, c2.channel, c2.comparison, c2.threshold});
  SetCondition(entry, 1, c3);
  // c1 closes the fold and needs the OR that c2 gave up, again with its negation kept: "NOT c1 OR
  // NOT c2 AND c3" becomes "NOT c2 AND c3 OR NOT c1".
  SetCondition(entry, 2, Condition{c1.op == kOpNot ? kOpOrNot : kOpOr, c1.channel, c1.comparison, c1.threshold});
}

}  // namespace

void ProtocolLoader::ReadSteps() {
  CRecStep step(&script_);
  CRecStepDurations durations(&copy_);
  OpenQuery(step, AllStepsQuery(numberedOnly_), scriptName_);
  OpenQuery(durations, StepDurationsQuery(numberedOnly_), _T("Protocol.dat"));
  p_.steps_.reserve(static_cast<size_t>(CountRows(step)));
  for (step.MoveFirst(), durations.MoveFirst(); !step.IsEOF(); step.MoveNext(), durations.MoveNext()) {
    CheckStepPair(step, durations);
    // A new entry for each row, so that a step without conditions does not inherit jump or
    // condition values from the row before.
    TProtocolStep entry;
    entry.activity = step.ActivityNumber;
    entry.step = step.StepNumber;
    entry.description = step.Description;
    entry.screenType = step.ScreenType;
    entry.actualDuration = entry.plannedDuration = durations.StepDuration;
    // Each step needs a phase numbered 1. A sequence whose prompts begin at 2 passes ReadPhases
    // but is refused here.
    if (p_.FindPhase(entry.activity, entry.step, 1) < 0) throw Refusal{kTextNoStepPhases};
    entry.phaseCount = step.ScreenType == kSequenceStep ? step.NumberOfPrompts : 1;
    entry.conditional = step.ConditionalStep != 0;
    entry.checkBloodPressure = step.CheckBloodPressure != 0;
    entry.earlyEnding = step.EarlyEndingStep != 0;
    entry.endEventType = step.StepEndEventType;
    entry.booleanChannel = step.BooleanChannel;
    if (entry.conditional) {
      entry.jumpTo = step.JumpToActivity;
      LoadConditions(entry, step, durations);
    }
    p_.steps_.push_back(std::move(entry));
  }
}

void ProtocolLoader::ReadActivities() {
  CRecActivity activity(&script_);
  CRecActivityCycles cycles(&copy_);
  const TCHAR* order = _T(" ORDER BY ActivityNumber ASC");
  OpenQuery(activity, Query(_T("SELECT * FROM Activity"), numberedOnly_, _T(" WHERE ActivityNumber > 0"), _T(""), order),
            scriptName_);
  OpenQuery(cycles,
            Query(_T("SELECT * FROM ActivityCycles"), numberedOnly_, _T(" WHERE ActivityNumber > 0"), _T(""), order),
            _T("Protocol.dat"));
  long count = CountRows(activity);
  // As with the phases, the number announced in the script's header binds only a live load into
  // the window.
  if (count != expectedActivities_ && liveWindowLoad_) throw Refusal{kTextBadScript};
  if (count == 0 || Empty(cycles)) throw Refusal{kTextNoActivities};
  // Slot 0 gets a row from the table only when the test activity takes part. Otherwise an empty
  // entry fills it, so that the numbered activities still begin at slot 1: 3 rows make 4 slots, 0
  // to 3.
  const bool placeholder = !(p_.testActivity_ && liveWindowLoad_);
  if (placeholder) ++count;
  // The count includes slot 0, so up to 100 slots are accepted, for activities 0 to 99.
  if (count > kLastActivityNumber + 1) throw Refusal{kTextActivityNumberShift};
  // The vector gets its full size once, before the loop takes addresses of its elements for
  // activityOrder_. Growing it later would leave those pointers dangling.
  p_.activities_.resize(static_cast<size_t>(count));
  activity.MoveFirst();
  cycles.MoveFirst();
  for (int slot = 0; slot < count; ++slot) {
    if (activity.IsEOF() || cycles.IsEOF() || cycles.ActivityNumber != activity.ActivityNumber) {
      throw Refusal{kTextActivityNumberShift};
    }
    TProtocolActivity& entry = p_.activities_[slot];
    if (slot == 0 && placeholder) {
      entry.activity = 0;
      p_.activityOrder_.push_back(&entry);
      // The cursors are not advanced for the placeholder, so slot 1 still reads the first row.
      continue;
    }
    // Slot k holds activity k: the transition reader indexes by number.
    if (activity.ActivityNumber != slot) throw Refusal{kTextActivityNumberShift};
    entry.activity = activity.ActivityNumber;
    // An activity without a step numbered 1 is refused, because later lookups of its steps start
    // from that one.
    if (p_.FindStep(entry.activity, 1) < 0) throw Refusal{kTextNoActivitySteps};
    entry.description = activity.Description;
    entry.stepCount = activity.NumberOfSteps;
    entry.actualDuration = entry.plannedDuration = cycles.ActivityDuration;
    entry.cycleCount = cycles.NumberOfCycles;
    entry.continueRepeat = activity.ShowContinueRepeat != 0;
    p_.activityOrder_.push_back(&entry);
    activity.MoveNext();
    cycles.MoveNext();
  }
}

void ProtocolLoader::FinishOffsets() {
  if (p_.SessionMode() != kScriptLive && !forStored_) p_.ApplyStoredTransitions();
  if (!forStored_) return;
  double sum = 0.0;
  for (TProtocolActivity* entry : p_.activityOrder_) {
    // Each activity starts where the ones before it end: durations 60, 120 and 30 give the offsets
    // 0, 60 and 180 and a final sum of 210. The transitions are applied afterwards because they
    // shift these offsets.
    entry->startOffset = sum;
    sum += entry->actualDuration;
  }
  // The copy's jumps move the later activities as the run moved them, so
  // exports and reports measure the spans that were recorded.
  p_.ApplyTransitionsFrom(WorkingProtocolPath());
}
