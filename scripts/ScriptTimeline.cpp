/*
 * Turns the recorded durations of a script copy into timed marks, passed one by one to the
 * caller's sink. WalkScriptTimeline goes through the activities and recorded jumps and keeps the
 * running start time; MarkActivity adds step offsets to it, and MarkPrompts adds prompt offsets to
 * those. The two helpers return whether rows were found, and the caller uses that to decide
 * whether the duration moves the clock on.
 */
#include "scripts/ScriptTimeline.h"

#include "datafiles/LanguageTexts.h"
#include "db/ScriptRecords.h"

namespace {

constexpr int kTextStep = 188;
constexpr int kStepWithPrompts = 1;

CString NumberedPart(const CString& description, const char16_t* format, int number) {
  // A description wins; without one the label is the letter and number, such as A2 or S3.
  if (!description.IsEmpty()) return description;
  CString text;
  text.Format(format, number);
  return text;
}

void OpenQuery(CADORecordset& records, const CString& sql) { records.Open(CADORecordset::openQuery, sql, true); }

// Each prompt but the first of its step marks where it began in every cycle.
// False when the step has no prompt rows.
bool MarkPrompts(CADODatabase& protocol, CRecStepDurations& step, int cycles, double cycleLength, double start,
                 double stepOffset, const ScriptMarkSink& mark) {
  CRecPromptDurations prompts(&protocol);
  CString sql;
  sql.Format(u"SELECT * FROM PromptDurations WHERE ActivityNumber = %d AND StepNumber = %d ORDER BY PromptNumber ASC ",
             static_cast<int>(step.ActivityNumber), static_cast<int>(step.StepNumber));
  OpenQuery(prompts, sql);
  if (prompts.GetRecordCount() == 0) return false;
  double promptOffset = 0.0;
  for (; !prompts.IsEOF(); prompts.MoveNext()) {
    if (prompts.PromptDuration == 0.0f) continue;
    if (prompts.PromptNumber != 1) {
      CString label;
      label.Format(u"A%d, S%d, P%d", static_cast<int>(prompts.ActivityNumber), static_cast<int>(prompts.StepNumber),
                   static_cast<int>(prompts.PromptNumber));
      // The cycle's start, the step's offset, then the prompts before it.
      for (int cycle = 0; cycle < cycles; ++cycle)
        mark(cycle * cycleLength + start + stepOffset + promptOffset, kScriptPromptMark, label);
    }
    // Prompts of 10, 20 and 5 seconds begin at 0, 10 and 30 within their step. A prompt of zero
    // duration adds nothing and gets no mark.
    promptOffset += prompts.PromptDuration;
  }
  return true;
}

// False when the activity has no step rows.
bool MarkActivity(CADODatabase& protocol, CRecActivityCycles& activity, double start, const ScriptMarkSink& mark) {
  const int cycles = activity.NumberOfCycles;
  const double cycleLength = double(activity.ActivityDuration / static_cast<float>(cycles));
  const CString activityPart = NumberedPart(activity.ActivityDescription, u"A%d", activity.ActivityNumber);
  CRecStepDurations steps(&protocol);
  CString sql;
  sql.Format(u"SELECT * FROM StepDurations WHERE ActivityNumber = %d ORDER BY StepNumber ASC ",
             static_cast<int>(activity.ActivityNumber));
  OpenQuery(steps, sql);
  if (steps.GetRecordCount() == 0) return false;
  bool firstMark = true;
  double stepOffset = 0.0;
  for (; !steps.IsEOF(); steps.MoveNext()) {
    if (steps.StepDuration == 0.0f) continue;
    const CString stepPart = NumberedPart(steps.StepDescription, u"S%d", steps.StepNumber);
    // Marks come step by step, not in time order: steps of 30 and 20 seconds in 2 cycles of 50
    // give 0, 50, 30, 80 from the activity's start. A sink that needs sorted times has to sort
    // them itself.
    for (int cycle = 0; cycle < cycles; ++cycle) {
      if (firstMark) {
        // Stands in for the step mark of the first cycle, so its label names both activity and
        // step.
        mark(start, kScriptActivityMark, activityPart + LoadLangString(kTextStep) + stepPart);
        firstMark = false;
      } else {
        mark(cycle * cycleLength + start + stepOffset, kScriptStepMark, stepPart);
      }
    }
    const bool prompted = steps.StepType == kStepWithPrompts;
    // The step's own marks are already out; the continue only keeps its duration out of the
    // offset.
    if (prompted && !MarkPrompts(protocol, steps, cycles, cycleLength, start, stepOffset, mark)) continue;
    stepOffset += steps.StepDuration;
  }
  return true;
}

}  // namespace

void WalkScriptTimeline(CADODatabase& protocol, const ScriptMarkSink& mark) {
  CRecActivityCycles activities(&protocol);
  CRecTransition jumps(&protocol);
  OpenQuery(activities, u"SELECT * FROM ActivityCycles WHERE ActivityNumber > 0 ORDER BY ActivityNumber ASC ");
  OpenQuery(jumps, u"SELECT * FROM Transition ORDER BY Activity ASC");
  if (activities.GetRecordCount() == 0) return;
  double activityStart = 0.0;
  while (!activities.IsEOF()) {
    // The jump is tested before the activity is marked, so on this pass the activity leaves no
    // marks. The continue tests the target for a jump of its own.
    if (!jumps.IsEOF() && jumps.Activity == activities.ActivityNumber) {
      CString sql;
      sql.Format(u"SELECT * FROM ActivityCycles WHERE ActivityNumber >= %d ORDER BY ActivityNumber ASC ",
                 static_cast<int>(jumps.JumpedTo));
      activities.Close();
      OpenQuery(activities, sql);
      if (activities.GetRecordCount() > 0) activities.MoveFirst();
      // Each jump is used once, or a jump back would repeat for ever. With a single jump from 4 to
      // 2 the walk marks 1, 2, 3, 2, 3, 4.
      jumps.MoveNext();
      continue;
    }
    // The query reopened after a jump has no lower limit above 0, so activity 0 is kept out here.
    if (activities.ActivityDuration != 0.0f && activities.ActivityNumber != 0 &&
        MarkActivity(protocol, activities, activityStart, mark))
      activityStart += activities.ActivityDuration;
    activities.MoveNext();
  }
}
