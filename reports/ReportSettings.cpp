/*
 * Loads and stores the report choices in the client database. Both directions give up quietly
 * without an open database, a table that opens and at least one row. Storing merges the dialog's
 * section bits into the stored ones first, then copies the display values of those groups that the
 * dialog's answers allow.
 */
#include "reports/ReportSettings.h"

#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "reports/CPrintSession.h"

namespace {

// The sections whose bits a report dialog may change; bit 0 (the session
// notes) always takes the new value.
constexpr int kChangeableSections = 0x1FE;

}  // namespace

bool ReadReportSettings(TReportSettings& settings) {
  if (!Program().m_dbClients.IsOpen()) return false;
  CRecSettings row(&Program().m_dbClients);
  if (!CADORecordset::OpenTableChecked(&row, true)) return false;
  const bool found = row.GetRecordCount() > 0;
  if (found) {
    settings.status = row.Status;
    settings.graphScale = row.GraphScale;
    settings.trendScale = row.TrendScale;
    settings.seaScale = row.SEAScale;
    settings.graphOriginalSize = row.GraphOriginalSize;
    settings.trendOriginalSize = row.TrendOriginalSize;
    settings.seaOriginalSize = row.SEAOriginalSize;
    settings.graphSideBySide = row.GraphSideBySide;
    settings.trendSideBySide = row.TrendSideBySide;
  }
  row.Close();
  return found;
}

void WriteReportSettings(int changeMask, int newBits, const TReportSettings& values) {
  if (!Program().m_dbClients.IsOpen()) return;
  CRecSettings row(&Program().m_dbClients);
  if (!CADORecordset::OpenTableChecked(&row, false)) return;
  if (row.GetRecordCount() > 0) {
    row.Edit();
    const int changed = changeMask & kChangeableSections;
    // Bit 0 and the offered sections come from newBits, the other sections from the row. With
    // changeMask 0x006, newBits 0x003 and a stored 0x00C the result is 0x001 | 0x002 | 0x008 =
    // 0x00B. Bits above 0x1FE are dropped.
    row.Status = (newBits & CPrintSession::kNotes) | (newBits & changed) | (row.Status & kChangeableSections & ~changed);
    // Chosen means offered and now switched on. Switching a section off clears its bit but keeps
    // its stored sizes and scope.
    const auto chosen = [&](int section) { return (changeMask & section) && (newBits & section); };
    if (chosen(CPrintSession::kGraphs)) {
      row.GraphOriginalSize = values.graphOriginalSize;
      row.GraphSideBySide = values.graphSideBySide;
      if (values.graphScale >= 0) row.GraphScale = values.graphScale;
    }
    if (chosen(CPrintSession::kHistograms)) {
      row.TrendOriginalSize = values.trendOriginalSize;
      row.TrendSideBySide = values.trendSideBySide;
      if (values.trendScale >= 0) row.TrendScale = values.trendScale;
    }
    // The mask alone decides here, so the values are stored even when both sections were switched
    // off.
    if (changeMask & (CPrintSession::kSea | CPrintSession::kLissajous)) {
      row.SEAScale = values.seaScale;
      row.SEAOriginalSize = values.seaOriginalSize;
    }
    row.Update();
  }
  row.Close();
}
