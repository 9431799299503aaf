// The report choices the session window keeps in the client database's
// Settings row, shared by the report commands and the selected-area
// statistics.
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "session/CMainFrame.h"

namespace {

// The sections whose bits a report dialog may change; bit 0 (the session
// notes) always takes the new value.
constexpr int kChangeableSections = 0x1FE;

}  // namespace

// Returns false when the database is closed, the table does not open or it has no row; the
// caller's values then stay as they were.
bool CMainFrame::ReadReportSettings(ReportSettings& settings) {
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

void CMainFrame::WriteReportSettings(int changeMask, int newBits, const ReportSettings& values) {
  if (!Program().m_dbClients.IsOpen()) return;
  CRecSettings row(&Program().m_dbClients);
  if (!CADORecordset::OpenTableChecked(&row, false)) return;
  // An empty table stays empty: the choices are stored only in an existing row.
  if (row.GetRecordCount() > 0) {
    row.Edit();
    const int changed = changeMask & kChangeableSections;
    // Sections outside the change mask keep their stored bits. With 0x0C stored, a mask of 0x06
    // and new bits 0x03, the result is 0x01 | 0x02 | 0x08 = 0x0B.
    row.Status = (newBits & kReportNotes) | (newBits & changed) | (row.Status & kChangeableSections & ~changed);
    // A section's layout is stored only when it is both changeable and switched on, so switching
    // it off keeps its last layout.
    const auto chosen = [&](int section) { return (changeMask & section) && (newBits & section); };
    if (chosen(kReportGraphs)) {
      row.GraphOriginalSize = values.graphOriginalSize;
      row.GraphSideBySide = values.graphSideBySide;
      // A negative scale means no choice was made and leaves the stored one.
      if (values.graphScale >= 0) row.GraphScale = values.graphScale;
    }
    if (chosen(kReportHistograms)) {
      row.TrendOriginalSize = values.trendOriginalSize;
      row.TrendSideBySide = values.trendSideBySide;
      if (values.trendScale >= 0) row.TrendScale = values.trendScale;
    }
    // Unlike the sections above, being in the change mask is enough here: the values are stored
    // even when the section is switched off, and the scale without a test for negative values.
    if (changeMask & (kReportSea | kReportLissajous)) {
      row.SEAScale = values.seaScale;
      row.SEAOriginalSize = values.seaOriginalSize;
    }
    row.Update();
  }
  row.Close();
}
