// The session report of a session whose settings changed while it ran: the
// list of its settings areas (the stretches one set of settings applied)
// and each statistics channel's value in every area, in place of the plain
// statistics section.
#include <algorithm>
#include <vector>

#include "datafiles/DataFileCheck.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionEventFiles.h"
#include "datafiles/SessionEventStore.h"
#include "db/CADORecordset.h"
#include "db/SettingsRecords.h"
#include "reports/CWordColumn.h"
#include "reports/CWordColumns.h"
#include "reports/ReportOutput.h"
#include "reports/SessionReportGenerator.h"
#include "reports/WordReportTable.h"
#include "review/RecomputeAreaStatistics.h"
#include "review/SelectedAreaReport.h"
#include "review/StatisticsLists.h"
#include "session/CMainFrame.h"

namespace {

constexpr int kTextAreaFileCannotOpen = 189;
constexpr int kTextNoAreaStatistics = 364;
constexpr int kTextArea = 1061;
constexpr float kAreaNoData = 1e38f;
constexpr float kAreaNoDataLimit = kAreaNoData / 20.0f;

CString AreaColumnTag(size_t column) { return _T("COLUMN") + FormatNumber(static_cast<int>(column)); }

CXmlNode AddAreaElement(CXmlDocument& document, CXmlNode parent, const CString& tag) {
  return parent.AppendChild(document.CreateElement(tag));
}

// One DATA (or TABLE_HEADING) row; `widths` gives the heading's widths.
void AddAreaRow(CXmlDocument& document, CXmlNode parent, const CString& tag, const std::vector<CString>& cells,
            const std::vector<const TCHAR*>& widths = {}) {
  CXmlNode row = AddAreaElement(document, parent, tag);
  for (size_t cell = 0; cell < cells.size(); ++cell) {
    CXmlNode column = document.AppendTextChild(row, AreaColumnTag(cell + 1), cells[cell]);
    if (cell < widths.size()) column.SetAttribute(_T("width"), widths[cell]);
  }
}

bool AreaWordOutput() { return SessionReportOutput() == kOutputWord; }

}  // namespace

std::vector<CMainFrame::SettingsArea> CMainFrame::SettingsAreas(double sessionLength) {
  std::vector<SettingsArea> areas;
  SessionEventStoreLock lock;
  CPtrList& events = GetSessionEventList();
  for (POSITION position = events.GetHeadPosition(); position;) {
    const auto& event = *static_cast<const TSessionEvent*>(events.GetNext(position));
    if (event.type != kEventSettingsChanged) continue;
    const CString label = EventLabelText(event.label);
    if (areas.empty() && event.time > 0) areas.push_back({LoadLangString(915), 0.0, event.time});
    if (!areas.empty() && areas.back().start == event.time) {
      areas.back().label += _T("; ") + label;
      continue;
    }
    if (!areas.empty()) areas.back().end = event.time;
    areas.push_back({label, event.time, sessionLength});
  }
  if (!areas.empty() && areas.back().start >= sessionLength) areas.pop_back();
  return areas;
}

bool CMainFrame::WriteSettingsAreaTable(int& areaCount) {
  const std::vector<SettingsArea> areas = SettingsAreas(SessionLength);
  bool anyChange = false;
  {
    SessionEventStoreLock lock;
    CPtrList& events = GetSessionEventList();
    for (POSITION position = events.GetHeadPosition(); position && !anyChange;)
      anyChange = static_cast<const TSessionEvent*>(events.GetNext(position))->type == kEventSettingsChanged;
  }
  if (!anyChange) return false;
  const std::vector<CString> heading{LoadLangString(kTextArea), LoadLangString(1025), LoadLangString(414),
                                     LoadLangString(168)};
  std::vector<std::vector<CString>> rows;
  for (size_t area = 0; area < areas.size(); ++area)
    rows.push_back({FormatNumber(static_cast<int>(area + 1)), areas[area].label,
                    FormatSecondsHMS(static_cast<float>(areas[area].start)),
                    FormatSecondsHMS(static_cast<float>(areas[area].end - areas[area].start))});
  SessionReportState& state = ReportGenerator();
  if (AreaWordOutput()) {
    CWordTable table = WriteWordReportTable(state.wordApplication, state.wordDocument, _T("MultiSettingTableCaption"),
                                            _T("MultiSettingTable"), heading, rows);
    const float total = 4 * CWordColumn(CWordColumns(table.GetColumns()).GetFirst()).GetWidth();
    SetWordColumnWidths(table, {60, 100, 100, total - 260});
  } else {
    // A Word report is its document: it has no report document to add to.
    CXmlDocument& document = state.document;
    CXmlNode list = document.AppendToRoot(document.CreateElement(_T("MULTISETTINGS")));
    AddAreaRow(document, list, _T("TABLE_HEADING"), heading, {_T("15"), _T("55"), _T("15"), _T("15")});
    for (const std::vector<CString>& row : rows) AddAreaRow(document, list, _T("DATA"), row);
  }
  areaCount = static_cast<int>(areas.size());
  return true;
}

bool CMainFrame::WriteSettingsAreaStatistics(int areaCount) {
  CStatisticItemList* items = m_statisticLists[0];
  if (!items || items->IsEmpty()) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextNoAreaStatistics), MB_OK | MB_ICONWARNING);
    return false;
  }
  CADODatabase settings;
  if (!OpenDataFile(settings, g_strDataRoot + _T("\\SettingsTemp.dat"))) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextAreaFileCannotOpen) + _T("SettingsTemp.dat"), MB_OK | MB_ICONWARNING);
    return false;
  }
  // The statistics channels in query order: the virtual channel and, for an
  // algorithm's array output, the item that counts (-1: any).
  struct Channel {
    int channel;
    int item;
    CString description;
  };
  std::vector<Channel> channels;
  CRecODStatistics statistics(&settings, true);
  try {
    statistics.Open(CADORecordset::openQuery, _T("SELECT * FROM ODStatistics WHERE Review = TRUE"), true);
    for (; !statistics.IsEOF(); statistics.MoveNext())
      channels.push_back({statistics.VirtualChannelNumber, statistics.AlgorithmID < 1 ? -1 : statistics.ItemIndex,
                          statistics.ChannelDescription});
    statistics.Close();
  } catch (CADOException* e) {
    e->Delete();
    ReportOutdatedDataFile(m_hWnd, _T("Settings.dat"));
    return false;
  }
  const std::vector<SettingsArea> areas = SettingsAreas(SessionLength);
  areaCount = std::min(areaCount, static_cast<int>(areas.size()));
  const int tables = (areaCount + kAreasPerTable - 1) / kAreasPerTable;
  SessionReportState& state = ReportGenerator();
  CXmlDocument& document = state.document;
  CXmlNode root;
  if (!AreaWordOutput()) {
    root = document.AppendToRoot(document.CreateElement(_T("SELECTEDAREASTATS")));
    root.SetAttribute(_T("COUNT"), FormatNumber(tables));
  }
  for (int table = 0; table < tables; ++table) {
    const int first = table * kAreasPerTable;
    const int last = std::min(areaCount, first + kAreasPerTable);
    std::vector<CString> heading{LoadLangString(539)};
    std::vector<const TCHAR*> widths{_T("40")};
    for (int area = first; area < last; ++area) {
      heading.push_back(LoadLangString(kTextArea) + _T(" ") + FormatNumber(area + 1));
      widths.push_back(_T("10"));
    }
    std::vector<std::vector<CString>> rows;
    for (const Channel& channel : channels) rows.push_back({channel.description});
    for (int area = first; area < last; ++area) {
      // Every item starts without data, so a statistic nothing measured over
      // this area shows zero, not the value of the area before.
      for (POSITION pos = items->GetHeadPosition(); pos;) items->GetNext(pos)->value = kAreaNoData;
      RecomputeAreaStatistics(m_channelSet, items, areas[area].start, areas[area].end);
      for (size_t row = 0; row < channels.size(); ++row) {
        float value = 0;
        for (POSITION pos = items->GetHeadPosition(); pos;) {
          const TStatisticItem* item = items->GetNext(pos);
          if (item->channel != channels[row].channel ||
              (channels[row].item != -1 && channels[row].item != item->arrayItemIndex))
            continue;
          value = item->value > kAreaNoDataLimit ? 0.0f : item->value;
          break;
        }
        rows[row].push_back(Figure(_T("%9.2f"), value));
      }
    }
    if (AreaWordOutput()) {
      // A Word table has a column per area of a full table, but a report of
      // one table only as many as it has areas.
      const int width = tables == 1 ? areaCount : kAreasPerTable;
      heading.resize(width + 1);
      for (std::vector<CString>& row : rows) row.resize(width + 1);
      CWordTable word = table == 0 ? WriteWordReportTable(state.wordApplication, state.wordDocument,
                                                          _T("TableCaption"), _T("Table"), heading, rows)
                                   : WriteWordReportTableAtEnd(state.wordDocument, heading, rows);
      SetAreaStatisticsColumnWidths(word, width);
      continue;
    }
    CXmlNode element = AddAreaElement(document, root, _T("TABLE") + FormatNumber(table + 1));
    AddAreaRow(document, element, _T("TABLE_HEADING"), heading, widths);
    document.AppendTextChild(element, _T("TABLE_COLUMNS"), FormatNumber(last - first + 1));
    for (const std::vector<CString>& row : rows) AddAreaRow(document, element, _T("DATA"), row);
  }
  if (TheReviewState().multiSettingsSession) m_channelSet.ClearChangeCursor();
  return true;
}
