// The script editor's commands: cycles, durations, screens and condition
// thresholds of the selected rows, written into the working copy at once,
// and "Save As...". A change is worked out and checked first, then every
// record it touches is located, and only then is anything written: a
// record the working copy lacks leaves the lists and the editor as they
// were (text 583).
#include "datafiles/ContentCopySupport.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/DataFileQueries.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/TextNumbers.h"
#include "db/ProgramObjects.h"
#include "dialogs/CInputString.h"
#include "review/CEditProtocol.h"
#include "review/CSelectReviewScreens.h"
#include "scripts/CStepConditionThresholds.h"
#include "scripts/ScriptSaving.h"

namespace {

constexpr int kTextStepOffset = 732;
constexpr int kWholeNumberMode = 1;
constexpr int kValueMode = 2;

}  // namespace

// A snapshot for the functions that work out a change, so a refused change leaves the members
// untouched. The values are positional: their order must match the members of TScriptEditTimes.
TScriptEditTimes CEditProtocol::Times() const {
  return {m_nActivity, m_fTotal, m_fActivityDuration, m_nCycles, m_fStepDuration, m_fPhaseDuration};
}

// On cancel the text is left as it was, and the callers stop without a message.
bool CEditProtocol::AskValue(int mode, CString& text) {
  CInputString input(this, mode, 0);
  if (input.DoModal() != IDOK) return false;
  text = input.m_strText;
  return true;
}

// The language text is used as a format string and must take a string here, as texts 2059 and 2061
// do. "No" is the default button, so pressing Enter declines.
bool CEditProtocol::Confirm(int textNumber, const CString& inserted) {
  CString question;
  question.Format(LoadLangString(textNumber).GetString(), inserted.GetString());
  return ShowAppMessage(m_hWnd, question, MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) == IDYES;
}

// For texts whose placeholder takes a floating-point number (2058 and 2060). Passing such a text
// to the other overload would mismatch the format and its argument.
bool CEditProtocol::Confirm(int textNumber, double inserted) {
  CString question;
  question.Format(LoadLangString(textNumber).GetString(), inserted);
  return ShowAppMessage(m_hWnd, question, MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) == IDYES;
}

void CEditProtocol::Warn(int textNumber) { ShowWarningMessageId(m_hWnd, textNumber); }

// Shows the refusal itself, so callers simply return on false.
bool CEditProtocol::Accepted(const TScriptEditResult& result) {
  if (result.Accepted()) return true;
  Warn(result.refusalText);
  return false;
}

// Brings the members, the total's text and the controls into step with times already worked out.
// LoadControls comes last, once every member has its new value.
void CEditProtocol::TakeTimes(const TScriptEditTimes& times) {
  m_fTotal = float(times.total);
  m_fActivityDuration = float(times.activity);
  m_nCycles = times.cycles;
  m_fStepDuration = float(times.step);
  m_fPhaseDuration = float(times.phase);
  m_strTotal = FormatSecondsHMS(m_fTotal);
  LoadControls();
}

// A successful search leaves the recordset on the record found, which is the one a following Edit
// changes.
bool CEditProtocol::Locate(CADORecordset& rows, const CString& criteria) { return rows.IsOpen() && rows.Find(criteria); }

// Stops with one warning at the first record missing. On success each recordset stands on its
// record, so callers may edit without searching again. That holds for one record per recordset
// only; the methods that change many rows have to locate each again before writing it.
bool CEditProtocol::LocateAll(std::initializer_list<std::pair<CADORecordset*, CString>> rows) {
  for (const auto& [recordset, criteria] : rows) {
    if (Locate(*recordset, criteria)) continue;
    Warn(kTextRecordNotFound);
    return false;
  }
  return true;
}

CString CEditProtocol::ActivityCriteria() const {
  CString criteria;
  criteria.Format(_T("ActivityNumber = %d"), m_nActivity);
  return criteria;
}

// The activity is not part of the criterion, so it picks the right record only while the recordset
// searched is limited to the steps of one activity.
CString CEditProtocol::StepCriteria(int step) const {
  CString criteria;
  criteria.Format(_T("StepNumber = %d"), step);
  return criteria;
}

CString CEditProtocol::PhaseCriteria(int phase) const {
  CString criteria;
  criteria.Format(_T("PromptNumber = %d"), phase);
  return criteria;
}

// Answers list rows, not step numbers; RowNumber turns one into the other. The low word of the
// item data holds the kind of step.
std::vector<int> CEditProtocol::InstrumentStepRows() const {
  std::vector<int> rows;
  for (int row = 0; row < m_stepList.GetItemCount(); ++row)
    if (LOWORD(m_stepList.GetItemData(row)) == kindInstrument) rows.push_back(row);
  return rows;
}

// Expects m_activities to stand on the activity's record already. TakeTimes must run before
// ShowActivityRow, which shows the members and not the times passed in.
void CEditProtocol::StoreActivity(const TScriptEditTimes& times, bool withCycles) {
  m_activities.Edit();
  if (withCycles) m_activities.NumberOfCycles = short(times.cycles);
  m_activities.ActivityDuration = float(times.activity);
  m_activities.Update();
  TakeTimes(times);
  ShowActivityRow(withCycles);
}

// Expects both m_steps and m_activities to be located. The step's list text is set last, because
// m_fStepDuration gets its new value only through StoreActivity.
void CEditProtocol::StoreStepAndActivity(const TScriptEditTimes& times) {
  m_steps.Edit();
  m_steps.StepDuration = float(times.step);
  m_steps.Update();
  StoreActivity(times, false);
  m_stepList.SetItemText(SelectedRow(m_stepList), 2, DurationText(m_fStepDuration));
}

void CEditProtocol::ShowActivityRow(bool withCycles) {
  const int row = SelectedRow(m_activityList);
  // With no activity selected, the record has been written but there is no row to refresh.
  if (row < 0) return;
  if (withCycles) {
    CString cycles;
    cycles.Format(_T("%d"), m_nCycles);
    m_activityList.SetItemText(row, 2, cycles);
  }
  m_activityList.SetItemText(row, 3, DurationText(m_fActivityDuration));
}

void CEditProtocol::OnCycles() {
  CString text;
  if (!AskValue(kWholeNumberMode, text)) return;
  // Text that does not begin with a number becomes 0 and is handed to ChangeCycles like any other
  // entry.
  const TScriptEditResult result = ChangeCycles(Times(), _ttoi(text));
  if (!Accepted(result) || !LocateAll({{&m_activities, ActivityCriteria()}})) return;
  StoreActivity(result.times, true);
}

void CEditProtocol::OnStepDuration() {
  CString text;
  if (!AskValue(kValueMode, text)) return;
  const TScriptEditResult result = ChangeStepDuration(Times(), StringToDouble(text));
  if (!Accepted(result) || !LocateAll({{&m_steps, StepCriteria(m_nStep)}, {&m_activities, ActivityCriteria()}})) return;
  StoreStepAndActivity(result.times);
}

void CEditProtocol::OnPhaseDuration() {
  CString text;
  if (!AskValue(kValueMode, text)) return;
  const TScriptEditResult result = ChangePhaseDuration(Times(), StringToDouble(text));
  // A new phase duration also changes the step and the activity, so all three records are located
  // before the first is written. A refused change skips the search, so the user gets one warning
  // and not two.
  if (!Accepted(result) || !LocateAll({{&m_phases, PhaseCriteria(m_nPhase)},
                                       {&m_steps, StepCriteria(m_nStep)},
                                       {&m_activities, ActivityCriteria()}}))
    return;
  m_phases.Edit();
  m_phases.PromptDuration = float(result.times.phase);
  m_phases.Update();
  StoreStepAndActivity(result.times);
  m_phaseList.SetItemText(SelectedRow(m_phaseList), 2, DurationText(m_fPhaseDuration));
}

void CEditProtocol::OnSameStepDuration() {
  const int selected = SelectedRow(m_stepList);
  if (selected < 0) return;
  // The displayed text is both the source of the value and what the other rows receive, so the
  // duration is applied with the precision shown in the list.
  const CString shown = m_stepList.GetItemText(selected, 2);
  const double duration = StringToDouble(shown);
  if (!Confirm(2058, duration)) return;
  const std::vector<int> rows = InstrumentStepRows();
  std::vector<double> durations;
  // The present durations of the same rows, in the same order, from which SameStepDuration works
  // out the new times.
  for (int row : rows) durations.push_back(RowDuration(m_stepList, row, 2));
  TScriptEditTimes times = Times();
  times.step = duration;
  const TScriptEditResult result = SameStepDuration(times, durations);
  if (!Accepted(result) || !LocateAll({{&m_activities, ActivityCriteria()}})) return;
  // Only checks that each step exists; nothing is written until all have been found.
  for (int row : rows)
    if (!LocateAll({{&m_steps, StepCriteria(RowNumber(m_stepList, row))}})) return;
  for (int row : rows) {
    // The check above left m_steps on the last row it looked at. With instrument steps in rows 0,
    // 2 and 3 that is row 3, and without this search the first Edit would change that record
    // instead of row 0's.
    Locate(m_steps, StepCriteria(RowNumber(m_stepList, row)));
    m_steps.Edit();
    m_steps.StepDuration = float(duration);
    m_steps.Update();
    m_stepList.SetItemText(row, 2, shown);
  }
  Locate(m_activities, ActivityCriteria());
  StoreActivity(result.times, false);
}

void CEditProtocol::OnSamePhaseDuration() {
  const int selected = SelectedRow(m_phaseList);
  if (selected < 0) return;
  const CString shown = m_phaseList.GetItemText(selected, 2);
  const double duration = StringToDouble(shown);
  if (!Confirm(2060, duration)) return;
  // Every phase in the list takes part, whatever its kind, so the count is enough where the steps
  // needed a list of rows.
  const int phases = m_phaseList.GetItemCount();
  TScriptEditTimes times = Times();
  times.phase = duration;
  const TScriptEditResult result = SamePhaseDuration(times, phases);
  // These two records stay current until StoreStepAndActivity at the end, since the loops in
  // between move only m_phases.
  if (!Accepted(result) || !LocateAll({{&m_steps, StepCriteria(m_nStep)}, {&m_activities, ActivityCriteria()}}))
    return;
  for (int row = 0; row < phases; ++row)
    if (!LocateAll({{&m_phases, PhaseCriteria(RowNumber(m_phaseList, row))}})) return;
  for (int row = 0; row < phases; ++row) {
    Locate(m_phases, PhaseCriteria(RowNumber(m_phaseList, row)));
    m_phases.Edit();
    m_phases.PromptDuration = float(duration);
    m_phases.Update();
    m_phaseList.SetItemText(row, 2, shown);
  }
  StoreStepAndActivity(result.times);
}

// The first screen slot carries the present name in and the chosen one out. The name is handed to
// the caller only when the chooser was not cancelled.
bool CEditProtocol::ChooseScreen(const CString& current, CString& chosen) {
  CSelectReviewScreens chooser(this, false, 0, false);
  chooser.m_strScreens[0] = current;
  if (chooser.DoModal() == IDCANCEL) return false;
  chosen = chooser.m_strScreens[0];
  return true;
}

// Shared by steps and phases: it works for any recordset with a ScreenName, and relies on both
// lists keeping the description in column 3 and the name in column 4.
template <class Rows>
void CEditProtocol::ChangeScreen(CListCtrl& list, Rows& rows, const CString& criteria) {
  const int row = SelectedRow(list);
  if (row < 0) return;
  CString chosen;
  if (!ChooseScreen(list.GetItemText(row, 4), chosen) || !LocateAll({{&rows, criteria}})) return;
  rows.Edit();
  rows.ScreenName = chosen;
  rows.Update();
  list.SetItemText(row, 3, ScreenDescription(chosen));
  list.SetItemText(row, 4, chosen);
}

void CEditProtocol::OnChangeStepScreen() { ChangeScreen(m_stepList, m_steps, StepCriteria(m_nStep)); }

void CEditProtocol::OnChangePhaseScreen() { ChangeScreen(m_phaseList, m_phases, PhaseCriteria(m_nPhase)); }

void CEditProtocol::OnSameStepScreen() {
  const int selected = SelectedRow(m_stepList);
  if (selected < 0) return;
  const CString name = m_stepList.GetItemText(selected, 4);
  if (!Confirm(2059, name)) return;
  // Only instrument steps are given the selected step's screen; steps of other kinds keep theirs.
  const std::vector<int> rows = InstrumentStepRows();
  for (int row : rows)
    if (!LocateAll({{&m_steps, StepCriteria(RowNumber(m_stepList, row))}})) return;
  for (int row : rows) {
    Locate(m_steps, StepCriteria(RowNumber(m_stepList, row)));
    m_steps.Edit();
    m_steps.ScreenName = name;
    m_steps.Update();
    m_stepList.SetItemText(row, 3, ScreenDescription(name));
    m_stepList.SetItemText(row, 4, name);
  }
}

void CEditProtocol::OnSamePhaseScreen() {
  const int selected = SelectedRow(m_phaseList);
  if (selected < 0) return;
  const CString name = m_phaseList.GetItemText(selected, 4);
  // All phases end up with the same screen, so the selected row's description can be copied
  // without looking it up for each row.
  const CString description = m_phaseList.GetItemText(selected, 3);
  if (!Confirm(2061, name)) return;
  const int phases = m_phaseList.GetItemCount();
  for (int row = 0; row < phases; ++row)
    if (!LocateAll({{&m_phases, PhaseCriteria(RowNumber(m_phaseList, row))}})) return;
  // As with the durations, this second pass searches each record again, because the checking pass
  // ended on the last phase.
  for (int row = 0; row < phases; ++row) {
    Locate(m_phases, PhaseCriteria(RowNumber(m_phaseList, row)));
    m_phases.Edit();
    m_phases.ScreenName = name;
    m_phases.Update();
    m_phaseList.SetItemText(row, 3, description);
    m_phaseList.SetItemText(row, 4, name);
  }
}

// Two sources are used: the step record from the script file is handed to the dialog, while the
// thresholds are read from and written to the working copy. The script file itself is not written
// here.
void CEditProtocol::OnStepConditionThresholds() {
  const CString path = g_strDataRoot + _T("\\Scripts\\") + m_strScriptFile;
  // Declared before the step recordset, so it outlives it. Both must last until the dialog has
  // closed, because the dialog holds a pointer to the recordset.
  CADODatabase script;
  if (!contentcopy::IsPlainName(m_strScriptFile) || !OpenDataFile(script, path)) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextCannotOpen) + m_strScriptFile, MB_OK | MB_ICONWARNING);
    return;
  }
  CRecStep step(&script);
  CString query;
  query.Format(_T("SELECT * FROM Step WHERE ActivityNumber = %d AND StepNumber = %d"), m_nActivity, m_nStep);
  if (!step.Open(CADORecordset::openQuery, query, true)) {
    ReportOutdatedDataFile(m_hWnd, m_strScriptFile);
    return;
  }
  CStepConditionThresholds dialog(&step, this);
  // Also puts m_steps on the record that is read now and edited after the dialog is confirmed.
  if (!Locate(m_steps, StepCriteria(m_nStep))) {
    Warn(kTextStepOffset);
    return;
  }
  dialog.m_fThreshold1 = m_steps.Threshold1;
  dialog.m_fThreshold2 = m_steps.Threshold2;
  dialog.m_fThreshold3 = m_steps.Threshold3;
  if (dialog.DoModal() != IDOK) return;
  m_steps.Edit();
  m_steps.Threshold1 = dialog.m_fThreshold1;
  m_steps.Threshold2 = dialog.m_fThreshold2;
  m_steps.Threshold3 = dialog.m_fThreshold3;
  m_steps.Update();
}

void CEditProtocol::OnSaveAs() {
  CString proposed;
  GetDlgItemText(kScriptDescriptionId, proposed);
  CString fileName;
  if (!AskScriptFileName(fileName, proposed, m_hWnd)) return;
  // When the name is not given or saving fails, m_bSaved and the lists stay as they were.
  if (!SaveScriptFromWorkingCopy(fileName, m_fTotal, m_hWnd)) return;
  m_bSaved = true;
  // The lists show the saved rows again, none of them selected.
  if (m_activityList.GetNextItem(-1, LVNI_SELECTED) < 0) return;
  // The kind and the selection are read before FillStepList, because refilling leaves no step
  // selected. The phases are filled again only if a sequence step had been selected.
  const int kind = m_nStepKind;
  const bool stepSelected = SelectedRow(m_stepList) >= 0;
  FillStepList(m_nActivity);
  if (stepSelected && kind == kindSequence) FillPhaseList(m_nActivity, m_nStep);
}
