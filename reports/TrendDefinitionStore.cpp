/*
 * Opens the current script's database for the trend definition editors and replaces or adds a
 * report definition in it. StoreTrendDefinition drives the writing: it begins the transaction, has
 * WriteReportRow settle the report row and its ReportID, then hands a TrendRowWriter to the
 * caller's function, which appends trends and their points under that ID. Database failures travel
 * as thrown CADOException pointers up to StoreTrendDefinition, which rolls back and gives the
 * exception to ReportScriptError to delete. The remaining functions supply labels, warnings and
 * the caption order.
 */
#include "reports/TrendDefinitionStore.h"

#include "datafiles/DataFileCheck.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/TextNumbers.h"
#include "db/CADOException.h"
#include "db/ProgramObjects.h"
#include "win32/Locale.h"

namespace QZRReports {

namespace {

constexpr int kTextActivityNumber = 2030;
constexpr int kTextStepNumber = 2031;
constexpr int kCaptionWidth = 80;

CString NumberedLabel(int caption, int number, const CString& description) {
  if (!description.IsEmpty()) return description;
  CString label;
  label.Format(_T(" %d"), number);
  return LoadLangString(caption) + label;
}

// Turns a false result into an exception, so that a failed DELETE reaches the catch in
// StoreTrendDefinition and is rolled back like other failures.
void Run(CADODatabase& database, const CString& statement) {
  if (!database.Execute(statement)) throw new CADOException();
}

// The report row: the edited one when it is still there, else a new one.
TrendStoreResult WriteReportRow(CADODatabase& database, bool edit, int32_t& reportId, const CString& description,
                                BYTE type) {
  CRecTrendReports reports(&database, true);
  if (!CADORecordset::OpenTableChecked(&reports, false)) return TrendStoreResult::Failed;
  CString criterion;
  criterion.Format(_T("ReportID = %d"), reportId);
  if (edit) {
    // Find also makes the report's row the current one, so the assignments below edit it. It comes
    // before the deletes: a missing report returns with nothing removed.
    if (!reports.Find(criterion)) return TrendStoreResult::ReportMissing;
    Run(database, _T("DELETE FROM Trends WHERE ") + criterion);
    Run(database, _T("DELETE FROM TrendPoints WHERE ") + criterion);
  } else {
    reports.AddNew();
  }
  reports.ReportDescription = description;
  reports.ReportType = type;
  reports.Update();
  if (!edit) {
    // The new ReportID is read from the table's last row, where the appended row is expected; the
    // caller's trends and points are then stored under it.
    reports.MoveLast();
    reportId = reports.ReportID;
  }
  reports.Close();
  return TrendStoreResult::Stored;
}

}  // namespace

CString CurrentScriptPath() { return g_strDataRoot + _T("\\Scripts\\") + Program().m_strCurrentScriptFile; }

bool OpenCurrentScript(CADODatabase& database, HWND owner) {
  database.Close();
  if (OpenDataFile(database, CurrentScriptPath())) return true;
  ShowAppMessage(owner, LoadLangString(kTextCannotOpen) + Program().m_strCurrentScriptFile, MB_OK | MB_ICONWARNING);
  return false;
}

CString ActivityLabel(int activity, const CString& description) {
  return NumberedLabel(kTextActivityNumber, activity, description);
}

CString StepLabel(int step, const CString& description) { return NumberedLabel(kTextStepNumber, step, description); }

void WarnText(HWND owner, int text) { ShowAppMessage(owner, LoadLangString(text), MB_OK | MB_ICONWARNING); }

void ReportScriptError(HWND owner, CADOException* error) {
  error->Delete();
  ReportOutdatedDataFile(owner, Program().m_strCurrentScriptFile);
}

bool IsStepStatisticLabel(const CString& label) { return !label.IsEmpty() && label[0] == _T('V'); }

void WarnTooManyTrends(HWND owner) {
  CString text;
  // Text 700 serves as the format string, so its wording in each language must keep one integer
  // placeholder for the limit.
  text.Format(LoadLangString(700).GetString(), kMaxDefinitionTrends);
  ShowAppMessage(owner, text, MB_OK | MB_ICONWARNING);
}

// CompareString answers 1, 2 or 3 for less, equal or greater; taking off CSTR_EQUAL (2) gives -1,
// 0 or 1, which negation reverses for a descending list.
int CompareCaptions(const CString& first, const CString& second, bool ascending) {
  const int order = CompareString(LOCALE_USER_DEFAULT, SORT_STRINGSORT | NORM_IGNORECASE, first.GetString(),
                                  first.GetLength(), second.GetString(), second.GetLength()) -
                    CSTR_EQUAL;
  return ascending ? order : -order;
}

TrendRowWriter::TrendRowWriter(CADODatabase& database) : m_trends(&database, true), m_points(&database, true) {
  if (!m_trends.OpenTable(CADORecordset::openTable, false) || !m_points.OpenTable(CADORecordset::openTable, false))
    throw new CADOException();
}

int32_t TrendRowWriter::AddTrend(int32_t reportId, int number, const CString& caption, bool interStep, int algorithm,
                                 int item) {
  m_trends.AddNew();
  m_trends.ReportID = reportId;
  m_trends.VChannelNumber = static_cast<short>(number);
  m_trends.VChannelDescription = caption.Left(kCaptionWidth);
  m_trends.InterStepStatistic = interStep ? TRUE : FALSE;
  m_trends.AlgorithmID = static_cast<short>(interStep ? 0 : algorithm);
  m_trends.ItemIndex = static_cast<short>(interStep ? 0 : item);
  m_trends.Update();
  // The points of this trend need its TrendID, which is read back from the last row after the
  // update.
  m_trends.MoveLast();
  return m_trends.TrendID;
}

void TrendRowWriter::AddPoint(int32_t reportId, int32_t trendId, int activity, int step) {
  m_points.AddNew();
  m_points.ReportID = reportId;
  m_points.TrendID = trendId;
  m_points.ActivityNumber = static_cast<short>(activity);
  m_points.StepNumber = static_cast<short>(step);
  m_points.Update();
}

TrendStoreResult StoreTrendDefinition(CADODatabase& database, HWND owner, bool edit, int32_t& reportId,
                                      const CString& description, BYTE type,
                                      const std::function<void(TrendRowWriter&, int32_t reportId)>& writeRows) {
  // WriteReportRow overwrites reportId for a new report before the trends are written, so the
  // former value is kept for the catch to put back.
  const int32_t former = reportId;
  bool begun = false;
  try {
    database.BeginTrans();
    // Set once BeginTrans has returned, so that a failure to begin is not followed by a rollback
    // of a transaction that does not exist.
    begun = true;
    const TrendStoreResult result = WriteReportRow(database, edit, reportId, description, type);
    if (result != TrendStoreResult::Stored) {
      database.RollbackTrans();
      return result;
    }
    {
      // The inner block ends the writer's life, and with it that of its two recordsets, before the
      // commit.
      TrendRowWriter writer(database);
      writeRows(writer, reportId);
    }
    database.CommitTrans();
    return TrendStoreResult::Stored;
  } catch (CADOException* e) {
    reportId = former;
    if (begun) {
      try {
        // A second exception from the rollback is dropped here, so that the first one is still
        // reported and the function still answers Failed.
        database.RollbackTrans();
      } catch (CADOException* again) {
        again->Delete();
      }
    }
    ReportScriptError(owner, e);
    return TrendStoreResult::Failed;
  }
}

}  // namespace QZRReports
