// The statistics section of a session report.
#include <vector>

#include "acquisition/AcquisitionConstants.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionMessages.h"
#include "db/ProgramObjects.h"
#include "db/ScriptRecords.h"
#include "reports/CWordColumn.h"
#include "reports/CWordColumns.h"
#include "reports/ReportDataSources.h"
#include "reports/ReportOutput.h"
#include "reports/SessionReportGenerator.h"
#include "reports/SessionReportSections.h"
#include "reports/TCellStruct.h"
#include "reports/WordReportTable.h"

namespace {

// One statistic as it is printed. The value is already text, so an empty string stands for a value
// that was never measured.
struct StatisticRow {
  CString description;
  CString value;
};
// A run of consecutive items with the same step. The same step can head more than one group of an
// activity.
struct StepGroup {
  CString caption;
  std::vector<StatisticRow> rows;
};
struct ActivityGroup {
  CString caption;
  std::vector<StepGroup> steps;
};

// A value beyond the no-data threshold was never measured: its cell stays
// empty rather than showing a zero nobody recorded.
CString ValueText(float value) {
  // The comparison is strict: a value equal to the threshold is still printed.
  if (value > acq::kNoDataThreshold) return CString();
  CString text;
  // Pads to at least 16 characters with two decimals, so 3.14159 becomes twelve spaces and "3.14".
  text.Format(_T("%16.2f"), value);
  return text;
}

CString ValueHeading() { return _T("  ") + LoadLangString(336); }

// Both numbers are passed to Format even when the format has one placeholder; the surplus argument
// is then ignored. The format may hold only integer placeholders, at most two.
bool FindRow(CADORecordset& record, LPCTSTR format, int first, int second = 0) {
  CString criteria;
  criteria.Format(format, first, second);
  return record.Find(criteria);
}

// The open-display rows: each listed item whose review statistic is still
// in the settings, in list order.
std::vector<StatisticRow> OpenDisplayRows(CStatisticItemList& list, CRecODStatistics& statistics) {
  std::vector<StatisticRow> rows;
  for (POSITION position = list.GetHeadPosition(); position != nullptr;) {
    // GetNext moves the position on before the lookup, so skipping an item below still advances
    // the loop.
    const TStatisticItem* item = list.GetNext(position);
    if (!FindRow(statistics, _T("VirtualChannelNumber = %d AND ItemIndex = %d"), item->channel,
                 item->arrayItemIndex))
      continue;
    rows.push_back({statistics.ChannelDescription, ValueText(item->value)});
  }
  return rows;
}

// The script file's tables that name activities, steps and statistics.
class ScriptNames {
 public:
  // Stops at the first file or table that fails to open. Whatever was opened by then is closed by
  // the destructor, so a failed Open needs no cleanup by the caller.
  bool Open(HWND owner) {
    const CString script = Program().m_strCurrentScriptFile;
    if (!OpenDataFile(m_database, g_strDataRoot + _T("\\Scripts\\") + script)) {
      ShowSessionWarningWithName(owner, 189, script);
      return false;
    }
    for (CADORecordset* record : Records())
      if (!OpenReportRecord(*record, nullptr, owner, script)) return false;
    return true;
  }
  // Closes the recordsets before the database they read from. The IsOpen checks cover an Open that
  // stopped halfway.
  ~ScriptNames() {
    for (CADORecordset* record : Records())
      if (record->IsOpen()) record->Close();
    if (m_database.IsOpen()) m_database.Close();
  }

  // A script without a protocol row counts as having no activities, and ScriptGroups then returns
  // no groups.
  int ActivityCount() { return m_protocol.IsEOF() ? 0 : m_protocol.NumberOfActivities; }

  // The number comes first and the description is added only when the activity is found, so
  // activity 2 still gets its numbered caption, text 294 followed by " 2: ", when its row is
  // missing.
  CString ActivityCaption(int activity) {
    CString caption = Numbered(294, activity);
    if (FindRow(m_activity, _T("ActivityNumber = %d"), activity)) caption += m_activity.Description;
    return caption;
  }
  CString StepCaption(int activity, int step) {
    CString caption = Numbered(296, step);
    // The lookup uses the activity as well as the step number, so a step is named only from its
    // own activity.
    if (FindRow(m_step, _T("ActivityNumber = %d AND StepNumber = %d"), activity, step)) caption += m_step.Description;
    return caption;
  }
  // False when the statistic is no longer in the script.
  bool Describe(const TStatisticItem& item, CString& description) {
    // The item's interStep flag selects the table. The two tables have different key and
    // description columns, so an id must be looked up only in the table its flag names.
    if (item.interStep != 0) {
      if (!FindRow(m_interSteps, _T("StatisticNumber = %d"), item.statisticId)) return false;
      description = m_interSteps.StatisticDescription;
      return true;
    }
    if (!FindRow(m_statistics, _T("StatisticID = %d"), item.statisticId)) return false;
    description = m_statistics.ChannelDescription;
    return true;
  }

 private:
  static CString Numbered(int text, int number) {
    CString suffix;
    suffix.Format(_T(" %d: "), number);
    return LoadLangString(text) + suffix;
  }
  // Open and the destructor both walk this list; a table missing from it would be neither opened
  // nor closed here.
  std::vector<CADORecordset*> Records() {
    return {&m_protocol, &m_activity, &m_step, &m_interSteps, &m_statistics};
  }

  // Must stay the first data member: the recordsets are built with its address, and members are
  // destroyed in reverse order, so the database outlives them.
  CADODatabase m_database;
  CRecProtocol m_protocol{&m_database, false};
  CRecActivity m_activity{&m_database};
  CRecStep m_step{&m_database};
  CRecInterStepStatistics m_interSteps{&m_database, false};
  CRecStatistic m_statistics{&m_database, false};
};

// The script rows grouped by activity and by runs of one step; groups
// whose statistics are all gone from the script are left out whole.
std::vector<ActivityGroup> ScriptGroups(const TStatisticItemLists& lists, ScriptNames& names) {
  std::vector<ActivityGroup> activities;
  const int count = names.ActivityCount();
  // Both limits apply: with three activities in the script only slots 0 to 2 are read, whatever
  // the later slots hold.
  for (int index = 0; index < count && index < kStatisticSlotCount; ++index) {
    CStatisticItemList* list = lists[index];
    if (list == nullptr || list->IsEmpty()) continue;
    const int activity = index + 1;
    ActivityGroup group{names.ActivityCaption(activity), {}};
    // The starting value never decides anything, because the test for an empty group opens the
    // first step even when its number is 0.
    int currentStep = 0;
    for (POSITION position = list->GetHeadPosition(); position != nullptr;) {
      const TStatisticItem* item = list->GetNext(position);
      // Items keep their list order and are not sorted by step: steps 1, 1, 2, 1 give three
      // groups, the last captioned as step 1 again.
      if (group.steps.empty() || item->step != currentStep) {
        currentStep = item->step;
        group.steps.push_back({names.StepCaption(activity, currentStep), {}});
      }
      CString description;
      if (names.Describe(*item, description)) group.steps.back().rows.push_back({description, ValueText(item->value)});
    }
    // A step group is opened before its items are described, so it can end up without rows.
    // WriteScriptWord relies on their removal: a step without rows would give it a merge whose
    // last row lies above its first.
    std::erase_if(group.steps, [](const StepGroup& step) { return step.rows.empty(); });
    if (!group.steps.empty()) activities.push_back(std::move(group));
  }
  return activities;
}

const TCHAR* const kColumnTags[] = {_T("COLUMN1"), _T("COLUMN2"), _T("COLUMN3"), _T("COLUMN4")};

// Heading and widths must have the same length, at most the four entries of kColumnTags, since all
// three are indexed together.
CXmlNode AppendHeading(CXmlNode& section, const std::vector<CString>& heading, const std::vector<LPCTSTR>& widths) {
  CXmlDocument& document = ReportGenerator().document;
  CXmlNode headings = section.AppendChild(document.CreateElement(_T("TABLE_HEADING")));
  for (size_t column = 0; column < heading.size(); ++column)
    document.AppendTextChild(headings, kColumnTags[column], heading[column]).SetAttribute(_T("width"), widths[column]);
  return headings;
}

// Width of the last column. The callers multiply it by the column count to get the table's width,
// so it must be read while the columns are still equally wide.
float WordColumnWidth(CWordTable& table) { return CWordColumn(CWordColumns(table.GetColumns()).GetLast()).GetWidth(); }

CWordTable WriteWordTable(const std::vector<CString>& heading, const std::vector<std::vector<CString>>& rows) {
  SessionReportState& state = ReportGenerator();
  return WriteWordReportTable(state.wordApplication, state.wordDocument, _T("TableCaption"), _T("Table"), heading,
                              rows);
}

void WriteOpenDisplayTable(CXmlNode& section, const std::vector<StatisticRow>& rows) {
  const std::vector<CString> heading{LoadLangString(539), ValueHeading()};
  // The Word branch never touches the section node, which the caller leaves unset for that output.
  if (SessionReportOutput() == kOutputWord) {
    std::vector<std::vector<CString>> cells;
    for (const StatisticRow& row : rows) cells.push_back({row.description, row.value});
    CWordTable table = WriteWordTable(heading, cells);
    if (cells.empty()) return;
    // The value column gets 120 and the description the rest: two columns of 240 become 360 and
    // 120, still 480 together.
    SetWordColumnWidths(table, {2 * WordColumnWidth(table) - 120, 120});
    return;
  }
  AppendHeading(section, heading, {_T("50"), _T("50")});
  CXmlDocument& document = ReportGenerator().document;
  for (const StatisticRow& row : rows) {
    CXmlNode data = section.AppendChild(document.CreateElement(_T("DATA")));
    document.AppendTextChild(data, kColumnTags[0], row.description);
    document.AppendTextChild(data, kColumnTags[1], row.value);
  }
}

// Captions are VALUE attributes of nested elements: an activity's COLUMN1 holds its steps' DATA,
// and a step's COLUMN2 holds its statistics' DATA. Each caption therefore appears once per group,
// where the Word table needs merged cells.
void WriteScriptXml(CXmlNode& section, const std::vector<ActivityGroup>& activities) {
  CXmlDocument& document = ReportGenerator().document;
  for (const ActivityGroup& activity : activities) {
    CXmlNode activityColumn = section.AppendChild(document.CreateElement(_T("DATA")))
                                  .AppendChild(document.CreateElement(kColumnTags[0]));
    activityColumn.SetAttribute(_T("VALUE"), activity.caption);
    for (const StepGroup& step : activity.steps) {
      CXmlNode stepColumn = activityColumn.AppendChild(document.CreateElement(_T("DATA")))
                                .AppendChild(document.CreateElement(kColumnTags[1]));
      stepColumn.SetAttribute(_T("VALUE"), step.caption);
      for (const StatisticRow& row : step.rows) {
        CXmlNode data = stepColumn.AppendChild(document.CreateElement(_T("DATA")));
        document.AppendTextChild(data, kColumnTags[2], row.description);
        document.AppendTextChild(data, kColumnTags[3], row.value);
      }
    }
  }
}

// Word: one row per statistic, the captions on the first row of their
// group; the merges count the heading as row 1.
void WriteScriptWord(const std::vector<CString>& heading, const std::vector<ActivityGroup>& activities) {
  ClearReportCellMerges();
  std::vector<std::vector<CString>> cells;
  for (const ActivityGroup& activity : activities) {
    // The next table row is the number of rows so far plus 2, as row 1 is the heading. An activity
    // with steps of three rows and one row starts at 2: the first step merges rows 2 to 4, the
    // second covers only row 5 and adds no merge, and the activity merges rows 2 to 5.
    const int activityFirst = static_cast<int>(cells.size()) + 2;
    for (const StepGroup& step : activity.steps) {
      const int stepFirst = static_cast<int>(cells.size()) + 2;
      for (const StatisticRow& row : step.rows) {
        const bool firstOfStep = static_cast<int>(cells.size()) + 2 == stepFirst;
        const bool firstOfActivity = static_cast<int>(cells.size()) + 2 == activityFirst;
        // The lower cells of a group stay empty because Word joins the texts of merged cells; a
        // repeated caption would show several times.
        cells.push_back({firstOfActivity ? activity.caption : CString(), firstOfStep ? step.caption : CString(),
                         row.description, row.value});
      }
      AddReportCellMerge(2, stepFirst, static_cast<int>(cells.size()) + 1);
    }
    AddReportCellMerge(1, activityFirst, static_cast<int>(cells.size()) + 1);
  }
  CWordTable table = WriteWordTable(heading, cells);
  if (cells.empty()) return;
  // The fixed columns take 140 + 140 + 120 = 400 and the description the rest: four columns of 120
  // leave it 80. Widths are set before the merges, while every row still has its own cells.
  SetWordColumnWidths(table, {140, 140, 4 * WordColumnWidth(table) - 400, 120});
  ApplyReportCellMerges(table);
}

bool WriteOpenDisplayStatistics(const TStatisticItemLists& lists, HWND owner) {
  ProgramObjects& program = Program();
  if (!OpenDataFile(program.m_dbReportSettings, g_strDataRoot + _T("\\SettingsTemp.dat"))) {
    ShowSessionWarningWithName(owner, 189, _T("SettingsTemp.dat"));
    return false;
  }
  ReportDataCloser closer(&program.m_recReportODStatistics, program.m_dbReportSettings);
  // Only statistics marked for review are loaded, so OpenDisplayRows also drops a listed item that
  // has lost that mark.
  if (!OpenReportRecord(program.m_recReportODStatistics, _T("SELECT * FROM ODStatistics WHERE Review = TRUE"), owner,
                   _T("Settings.dat")))
    return false;
  CXmlDocument& document = ReportGenerator().document;
  CXmlNode section;
  if (SessionReportOutput() != kOutputWord) section = document.AppendToRoot(document.CreateElement(_T("STATISTICS")));
  CStatisticItemList* list = lists[0];
  if (list == nullptr || list->IsEmpty()) {
    ShowSessionWarning(owner, 364);
    return false;
  }
  WriteOpenDisplayTable(section, OpenDisplayRows(*list, program.m_recReportODStatistics));
  return true;
}

// All files are opened before any output, so a false return leaves the report unchanged. The
// groups are built once, ahead of the choice of output, so Word, HTML and PDF show the same rows.
bool WriteScriptStatistics(const TStatisticItemLists& lists, HWND owner) {
  ProgramObjects& program = Program();
  const CString channelSet = Program().m_strCurrentChannelSetFile;
  if (!OpenDataFile(program.m_dbReportChannelSet, g_strDataRoot + _T("\\Channels\\") + channelSet)) {
    ShowSessionWarningWithName(owner, 189, channelSet);
    return false;
  }
  ReportDataCloser closer(&program.m_recReportVirtChan, program.m_dbReportChannelSet);
  if (!CADORecordset::OpenTableChecked(&program.m_recReportVirtChan, true)) return false;
  ScriptNames names;
  if (!names.Open(owner)) return false;
  const std::vector<CString> heading{LoadLangString(294), LoadLangString(296), LoadLangString(539), ValueHeading()};
  const std::vector<ActivityGroup> activities = ScriptGroups(lists, names);
  if (SessionReportOutput() == kOutputWord) {
    WriteScriptWord(heading, activities);
    return true;
  }
  CXmlDocument& document = ReportGenerator().document;
  // Written even when no group is left: the section then has its heading and no rows, and the
  // result is still true.
  CXmlNode section = document.AppendToRoot(document.CreateElement(_T("STATISTICS")));
  AppendHeading(section, heading, {_T("25"), _T("25"), _T("40"), _T("10")});
  WriteScriptXml(section, activities);
  return true;
}

}  // namespace

bool WriteStatisticsSection(bool isOpenSession, const TStatisticItemLists& lists, HWND owner) {
  return isOpenSession ? WriteOpenDisplayStatistics(lists, owner) : WriteScriptStatistics(lists, owner);
}
