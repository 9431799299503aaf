// The three table steps of SessionScriptMender. The script's rows are read
// once into a table by their numbers; the copy's rows are then written
// where the script has a matching row.
#include <map>
#include <tuple>

#include "../frame/UpgradeColumn.h"
#include "CSessionScriptMenderDlg.h"
#include "db/CADORecordset.h"

namespace {

using StepKey = std::tuple<int, int>;
using PromptKey = std::tuple<int, int, int>;

// What a step's row in the script gives to the copy's row of the same activity and step: `screen`
// goes into ScreenName, the rest into the columns of the same meaning.
struct ScriptStep {
  CString screen;
  bool conditional = false;
  double threshold[3] = {};
};

// This and the three readers below start from a neutral value, which is what the caller gets if
// the field sets nothing.
int IntField(CADORecordset& rows, LPCTSTR name) {
  int value = 0;
  rows.GetFieldInt(name, value);
  return value;
}

CString TextField(CADORecordset& rows, LPCTSTR name) {
  CString value;
  rows.GetFieldText(name, value);
  return value;
}

bool BoolField(CADORecordset& rows, LPCTSTR name) {
  bool value = false;
  rows.GetFieldBool(name, value);
  return value;
}

double DoubleField(CADORecordset& rows, LPCTSTR name) {
  double value = 0;
  rows.GetFieldDouble(name, value);
  return value;
}

const TCHAR* const kThresholds[] = {_T("Threshold1"), _T("Threshold2"), _T("Threshold3")};

// Has no guard of its own: a failure goes out to the caller's Guarded, which reports it with the
// script's path.
std::map<StepKey, ScriptStep> ReadScriptSteps(CADODatabase& script) {
  std::map<StepKey, ScriptStep> steps;
  CADORecordset rows(&script);
  rows.Open(CADORecordset::openQuery, _T("[Step]"), true);
  for (; !rows.IsEOF(); rows.MoveNext()) {
    // A step there twice is found by its first row.
    const StepKey key{IntField(rows, _T("ActivityNumber")), IntField(rows, _T("StepNumber"))};
    const auto [place, fresh] = steps.try_emplace(key);
    if (!fresh) continue;
    ScriptStep& step = place->second;
    step.screen = TextField(rows, _T("InstrumentScreen"));
    step.conditional = BoolField(rows, _T("ConditionalStep"));
    for (int i = 0; i < 3; ++i) step.threshold[i] = DoubleField(rows, kThresholds[i]);
  }
  return steps;
}

// The first row of a number wins here too, because try_emplace leaves an entry that is already
// there unchanged.
std::map<PromptKey, CString> ReadScriptPromptScreens(CADODatabase& script) {
  std::map<PromptKey, CString> screens;
  CADORecordset rows(&script);
  rows.Open(CADORecordset::openQuery, _T("[Prompt]"), true);
  for (; !rows.IsEOF(); rows.MoveNext())
    screens.try_emplace({IntField(rows, _T("ActivityNumber")), IntField(rows, _T("StepNumber")),
                         IntField(rows, _T("PromptNumber"))},
                        TextField(rows, _T("InstrumentScreen")));
  return screens;
}

const TADOFieldInfo kStepDurationColumns[] = {
    UpgradeColumn(_T("ScreenName"), _T("VARCHAR(255)")),
    UpgradeColumn(_T("ConditionalStep"), _T("YESNO"), _T("False")),
    UpgradeColumn(_T("Threshold1"), _T("SINGLE"), _T("0")),
    UpgradeColumn(_T("Threshold2"), _T("SINGLE"), _T("0")),
    UpgradeColumn(_T("Threshold3"), _T("SINGLE"), _T("0")),
};

// The ADO type by which a long text column is known; a TextPrompt of any other type is rebuilt.
constexpr SHORT kLongText = 203;

// Failures are left to the caller's Guarded, so that a table that cannot be opened is not taken
// for an empty one.
bool HasRows(CADODatabase& database, LPCTSTR table) {
  CADORecordset rows(&database);
  rows.Open(CADORecordset::openTable, table, true);
  const bool any = !rows.IsEOF();
  rows.Close();
  return any;
}

}  // namespace

void CSessionScriptMenderDlg::UpgradeStepDurations(bool scriptOpen) {
  bool added = false;
  for (const TADOFieldInfo& column : kStepDurationColumns)
    added = AddColumnIfMissing(_T("StepDurations"), column) || added;
  // Rows are filled only in the run that adds a column; a copy that had all five is left alone.
  // Without the script, the new columns keep their defaults.
  if (!added || !scriptOpen) return;
  // The script is read only for a copy that has rows to fill.
  bool hasRows = false;
  if (!Guarded([&] { hasRows = HasRows(m_database, _T("[StepDurations]")); })) {
    FailWith(_T("Cannot open StepDurations recordset in database %s\n"), m_strDisplayName);
    return;
  }
  if (!hasRows) return;
  std::map<StepKey, ScriptStep> steps;
  if (!Guarded([&] { steps = ReadScriptSteps(m_script); })) {
    FailWith(_T("Cannot open Step recordset in database %s\n"), m_strScriptPath);
    return;
  }
  const bool written = Guarded([&] {
    CADORecordset rows(&m_database);
    rows.Open(CADORecordset::openTable, _T("[StepDurations]"), false);
    for (; !rows.IsEOF(); rows.MoveNext()) {
      const auto step = steps.find({IntField(rows, _T("ActivityNumber")), IntField(rows, _T("StepNumber"))});
      // A row the script has no step for keeps what it has.
      if (step == steps.end()) continue;
      bool changed = false;
      // Rows of StepType 1 get no screen from the script, and a screen already entered is never
      // replaced.
      if (IntField(rows, _T("StepType")) != 1 && TextField(rows, _T("ScreenName")).IsEmpty()) {
        rows.SetFieldText(_T("ScreenName"), step->second.screen);
        changed = true;
      }
      // The flag and the thresholds go together. A row with False takes all four from the script,
      // so a script step of True with 5, 10 and 0 gives exactly that; a row already True keeps its
      // own thresholds.
      if (!BoolField(rows, _T("ConditionalStep"))) {
        for (int i = 0; i < 3; ++i) rows.SetFieldDouble(kThresholds[i], step->second.threshold[i]);
        rows.SetFieldBool(_T("ConditionalStep"), step->second.conditional);
        changed = true;
      }
      if (changed) rows.Update();
    }
  });
  if (!written) FailWith(_T("Cannot open StepDurations recordset in database %s\n"), m_strDisplayName);
}

// TextPrompt becomes a long text column: the table is rebuilt with the
// column's new type in one transaction, every row keeping its own text.
void CSessionScriptMenderDlg::UpgradePromptDurations(bool scriptOpen) {
  bool rebuild = false;
  const bool described = Guarded([&] {
    // A table without TextPrompt counts as described with nothing to rebuild, and the step goes on
    // to ScreenName.
    if (!m_database.FieldExists(_T("PromptDurations"), _T("TextPrompt"))) return;
    CADORecordset rows(&m_database);
    // The condition holds for no row: the query is there for the description of its one column,
    // which is field 0.
    rows.Open(CADORecordset::openQuery, _T("SELECT TextPrompt FROM PromptDurations WHERE 1 = 0"), true);
    TADOFieldInfo info;
    rows.GetFieldInfoAt(0, &info);
    rebuild = info.m_nType != kLongText;
  });
  if (!described) {
    FailWith(_T("Cannot open PromptDurations TableDef in database %s\n"), m_strDisplayName);
    return;
  }
  const bool added = AddColumnIfMissing(_T("PromptDurations"), UpgradeColumn(_T("ScreenName"), _T("VARCHAR(255)")));
  bool hasRows = false;
  // hasRows stays false when the column was there before or the script is not open, which skips
  // the filling but not the rebuild further down. A failed read, in contrast, ends the step before
  // the rebuild.
  if (added && scriptOpen && !Guarded([&] { hasRows = HasRows(m_database, _T("[PromptDurations]")); })) {
    FailWith(_T("Cannot open PromptDurations recordset in database %s\n"), m_strDisplayName);
    return;
  }
  if (hasRows) {
    std::map<PromptKey, CString> screens;
    if (!Guarded([&] { screens = ReadScriptPromptScreens(m_script); })) {
      FailWith(_T("Cannot open Prompt recordset in database %s\n"), m_strScriptPath);
      return;
    }
    const bool written = Guarded([&] {
      CADORecordset rows(&m_database);
      rows.Open(CADORecordset::openTable, _T("[PromptDurations]"), false);
      for (; !rows.IsEOF(); rows.MoveNext()) {
        // A row that already names a screen keeps it; only empty ones are looked up, by activity,
        // step and prompt number.
        if (!TextField(rows, _T("ScreenName")).IsEmpty()) continue;
        const auto screen = screens.find({IntField(rows, _T("ActivityNumber")), IntField(rows, _T("StepNumber")),
                                          IntField(rows, _T("PromptNumber"))});
        if (screen == screens.end()) continue;
        rows.SetFieldText(_T("ScreenName"), screen->second);
        rows.Update();
      }
    });
    if (!written) {
      FailWith(_T("Cannot open PromptDurations recordset in database %s\n"), m_strDisplayName);
      return;
    }
  }
  if (!rebuild) return;
  // Tells a failed BeginTrans from a later failure: only a transaction that was begun is rolled
  // back.
  bool begun = false;
  const bool retyped = Guarded([&] {
    m_database.BeginTrans();
    begun = true;
    // Comes after the filling, when the recordsets opened on the table above have gone out of
    // scope.
    m_database.Execute(_T("ALTER TABLE [PromptDurations] ALTER COLUMN [TextPrompt] TEXT"));
    m_database.CommitTrans();
  });
  if (retyped) return;
  // Guarded in its turn, so that a failing rollback cannot keep the message below from being
  // written. A failed commit comes this way too.
  if (begun) Guarded([&] { m_database.RollbackTrans(); });
  FailWith(_T("Cannot delete TextPrompt field of the PromptDurations recordset in database %s\n"), m_strDisplayName);
}

void CSessionScriptMenderDlg::DropScreenSeeds() {
  // A copy without the table has nothing to drop, which is no failure.
  if (!m_database.TableExists(_T("ScreenSeeds"))) return;
  if (!Guarded([&] { m_database.DropTable(_T("ScreenSeeds")); }))
    FailWith(_T("Cannot delete ScreenSeeds table from database %s\n"), m_strDisplayName);
}
