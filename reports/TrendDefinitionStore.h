// What the two trend definition editors share: the current script they
// open, the labels of its activities and steps, and the writing of a
// definition. A definition is written in one transaction: the report row,
// the removal of an edited definition's former trends and points, and the
// new ones either all land or none does, so a failure half-way leaves the
// definition as it was.
#pragma once

#include <cstdint>
#include <functional>

#include "db/CADODatabase.h"
#include "db/CADOException.h"
#include "db/ScriptRecords.h"
#include "mfc/CString.h"
#include "win32/UserConstants.h"

namespace QZRReports {

// The script file of the current script, in the data root's Scripts folder.
CString CurrentScriptPath();

// Opens the current script into the editor's database (closing what it
// held); a file that cannot be opened is told with its name.
bool OpenCurrentScript(CADODatabase& database, HWND owner);

// An activity's or a step's label: its description, or the numbered
// caption and its number when it has none.
CString ActivityLabel(int activity, const CString& description);
CString StepLabel(int step, const CString& description);

// A warning box with the numbered text.
void WarnText(HWND owner, int text);
// A database error of the current script: the error is dropped and the
// outdated-data-file message is shown.
void ReportScriptError(HWND owner, CADOException* error);
// A statistics list labels a step statistic "V n" (n its virtual channel
// less 100) and an inter-step statistic "S n".
bool IsStepStatisticLabel(const CString& label);

// A report holds at most this many trends; more are refused with text 700.
constexpr int kMaxDefinitionTrends = 132;
void WarnTooManyTrends(HWND owner);

// The order of two captions in the user's locale, case ignored, hyphens and
// apostrophes sorted as symbols; reversed when not ascending.
int CompareCaptions(const CString& first, const CString& second, bool ascending);

// The trend and point rows of a definition, appended by the editor once
// the report row is written.
class TrendRowWriter {
 public:
  // Opens both tables whole for writing; a failure throws.
  explicit TrendRowWriter(CADODatabase& database);

  // Appends a Trends row (its caption cut to 80 characters; an inter-step
  // statistic keeps algorithm and item 0) and answers its new TrendID.
  int32_t AddTrend(int32_t reportId, int number, const CString& caption, bool interStep, int algorithm, int item);
  void AddPoint(int32_t reportId, int32_t trendId, int activity, int step);

 private:
  CRecTrends m_trends;
  CRecTrendPoints m_points;
};

enum class TrendStoreResult { Stored, ReportMissing, Failed };

// Writes the definition: the edited report's row (or a new one, whose
// ReportID is put into reportId) with the description and type, its former
// Trends and TrendPoints rows removed, then writeRows's rows. On any
// failure everything is undone, reportId keeps its former value and the
// outdated-data-file message is shown; a missing edited report is left to
// the caller to tell.
TrendStoreResult StoreTrendDefinition(CADODatabase& database, HWND owner, bool edit, int32_t& reportId,
                                      const CString& description, BYTE type,
                                      const std::function<void(TrendRowWriter&, int32_t reportId)>& writeRows);

}  // namespace QZRReports
