// The markers section of a session report.
#include <vector>

#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/SessionEventRecords.h"
#include "datafiles/SessionEventStore.h"
#include "reports/CWordColumn.h"
#include "reports/CWordColumns.h"
#include "reports/ReportOutput.h"
#include "reports/SessionReportGenerator.h"
#include "reports/SessionReportSections.h"
#include "reports/WordReportTable.h"

namespace {

constexpr int kAreaEntry = 9;
constexpr int kAreaExit = 10;

// The kind's text, or 0 for a kind that is not listed.
int KindText(int32_t kind, bool multiSettingsReview) {
  switch (kind) {
    case 1: return 824;
    case 2: return 294;
    case 3: return 296;
    case 4: return 6115;
    case 5: return 435;
    case 6: return 823;
    // Area entries and exits have a text except in a multi-settings review, where 0 keeps them out
    // of the table.
    case kAreaEntry: return multiSettingsReview ? 0 : 2405;
    case kAreaExit: return multiSettingsReview ? 0 : 2406;
    case 12: return 2564;
    default: return 0;
  }
}

std::vector<std::vector<CString>> MarkerRows(bool multiSettingsReview) {
  std::vector<std::vector<CString>> rows;
  // The lock is held for the whole walk because the events are read in place from the shared list.
  // The rows hold their own strings, so it is released before any report writing starts.
  SessionEventStoreLock lock;
  CPtrList& events = GetSessionEventList();
  // GetNext returns the current event and moves the position on; an empty list starts at null and
  // gives no rows.
  for (POSITION position = events.GetHeadPosition(); position != nullptr;) {
    const auto* event = static_cast<const TSessionEvent*>(events.GetNext(position));
    const int text = KindText(event->type, multiSettingsReview);
    if (text == 0) continue;
    // The order time, label, kind has to match the headings and widths in WriteMarkersSection.
    rows.push_back({FormatSecondsHMS(static_cast<float>(event->time)), EventLabelText(event->label),
                    LoadLangString(text)});
  }
  return rows;
}

}  // namespace

bool WriteMarkersSection(HWND, bool multiSettingsReview) {
  const std::vector<std::vector<CString>> rows = MarkerRows(multiSettingsReview);
  // Events of unlisted kinds alone also end here, before anything is written to the report.
  if (rows.empty()) return false;
  const std::vector<CString> heading{LoadLangString(2037), LoadLangString(2038), LoadLangString(2039)};
  SessionReportState& state = ReportGenerator();
  if (SessionReportOutput() == kOutputWord) {
    CWordTable table = WriteWordReportTable(state.wordApplication, state.wordDocument, _T("MarkersTableCaption"),
                                            _T("MarkersTable"), heading, rows);
    // Three times the last column stands for the table's width, which holds while the columns are
    // equal, so it is read before they are changed. A last column of 160 gives 480, divided into
    // 100, 250 and 130.
    const float width = 3 * CWordColumn(CWordColumns(table.GetColumns()).GetLast()).GetWidth();
    SetWordColumnWidths(table, {100, width - 230, 130});
    return true;
  }
  CXmlDocument& document = state.document;
  CXmlNode markers = document.AppendToRoot(document.CreateElement(_T("MARKERS")));
  CXmlNode headings = markers.AppendChild(document.CreateElement(_T("TABLE_HEADING")));
  // The shares add up to 100 and are set on the heading cells only.
  const TCHAR* widths[] = {_T("20"), _T("50"), _T("30")};
  const TCHAR* tags[] = {_T("COLUMN1"), _T("COLUMN2"), _T("COLUMN3")};
  for (int column = 0; column < 3; ++column)
    document.AppendTextChild(headings, tags[column], heading[column]).SetAttribute(_T("width"), widths[column]);
  for (const auto& row : rows) {
    CXmlNode data = markers.AppendChild(document.CreateElement(_T("DATA")));
    // Data cells reuse the heading's tags, which ties each value to its column.
    for (int column = 0; column < 3; ++column) document.AppendTextChild(data, tags[column], row[column]);
  }
  return true;
}
