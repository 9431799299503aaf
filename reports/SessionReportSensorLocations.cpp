// The sensor-location section of a session report.
#include <vector>

#include "datafiles/DataFileCheck.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionMessages.h"
#include "datafiles/SettingTexts.h"
#include "db/ChannelSetRecords.h"
#include "db/ProgramObjects.h"
#include "db/SettingsRecords.h"
#include "reports/ReportDataSources.h"
#include "reports/ReportOutput.h"
#include "reports/SessionReportGenerator.h"
#include "reports/SessionReportSections.h"
#include "reports/TCellStruct.h"
#include "reports/WordReportTable.h"

namespace {

// One row per location whose physical channel is in the channel set, in
// the order of the locations.
std::vector<std::vector<CString>> LocationRows(CRecSensorLocations& locations, CRecPhysChan& channels) {
  std::vector<std::vector<CString>> rows;
  for (; !locations.IsEOF(); locations.MoveNext()) {
    CString criteria;
    // The physical channel number is the key that links the two files: the locations come from the
    // session's settings, the channels from the channel set.
    criteria.Format(_T("PChannelNumber = %d"), static_cast<int>(locations.PChannelNumber));
    if (!channels.Find(criteria)) continue;
    CString channel;
    // Encoder number and channel are joined without a separator, so 2 and "C" give "2C".
    channel.Format(_T("%d%s"), static_cast<int>(channels.EncoderNumber), channels.EncoderChannel.GetString());
    // The cell order must match the captions in WriteLocationTable, which reads cells 0 to 3 of
    // each row by position.
    rows.push_back({channel, channels.Description, GetSensorTypeName(channels.SensorType), locations.Location});
  }
  return rows;
}

// Word is asked for a row per location, also for one whose channel is gone
// from the set and so gave no row.
void WriteLocationTable(const std::vector<std::vector<CString>>& rows, LONG locationCount) {
  // The captions, tags and widths are all indexed by the same column number, so a fifth column
  // needs an entry in each of them and in the rows of LocationRows.
  const std::vector<CString> heading{LoadLangString(349), LoadLangString(1025), LoadLangString(348),
                                     LoadLangString(2215)};
  SessionReportState& state = ReportGenerator();
  if (SessionReportOutput() == kOutputWord) {
    // This table merges nothing: merges that an interrupted earlier table
    // left waiting must not reach the next table that does.
    ClearReportCellMerges();
    WriteWordReportTable(state.wordApplication, state.wordDocument, _T("LocationTableCaption"), _T("LocationTable"),
                         heading, rows, locationCount);
    return;
  }
  CXmlDocument& document = state.document;
  CXmlNode section = document.AppendToRoot(document.CreateElement(_T("SENSOR_LOCATION_TABLE")));
  CXmlNode headings = section.AppendChild(document.CreateElement(_T("TABLE_HEADING")));
  const TCHAR* const tags[] = {_T("COLUMN1"), _T("COLUMN2"), _T("COLUMN3"), _T("COLUMN4")};
  // The four widths add up to 100.
  const TCHAR* const widths[] = {_T("25"), _T("25"), _T("40"), _T("10")};
  for (int column = 0; column < 4; ++column)
    document.AppendTextChild(headings, tags[column], heading[column]).SetAttribute(_T("width"), widths[column]);
  for (const auto& row : rows) {
    CXmlNode data = section.AppendChild(document.CreateElement(_T("DATA")));
    for (int column = 0; column < 4; ++column) document.AppendTextChild(data, tags[column], row[column]);
  }
}

}  // namespace

// Both files are opened and checked before WriteLocationTable runs, so a false return has added
// nothing to the report.
bool WriteSensorLocationSection(HWND owner) {
  ProgramObjects& program = Program();
  if (!OpenDataFile(program.m_dbReportSettings, g_strDataRoot + _T("\\SettingsTemp.dat"))) {
    ShowSessionWarningWithName(owner, 189, _T("SettingsTemp.dat"));
    return false;
  }
  CRecSensorLocations locations(&program.m_dbReportSettings);
  // Declared after the recordset, so it is destroyed first, while the recordset it points to still
  // exists.
  ReportDataCloser settingsCloser(&locations, program.m_dbReportSettings);
  // LocationRows does not sort; the channel order of the report comes from this ORDER BY alone.
  if (!OpenReportRecord(locations, _T("SELECT * FROM SensorLocations ORDER BY PChannelNumber ASC "), owner,
                        _T("SettingsTemp.dat")))
    return false;
  // A session without locations ends here with no message, before the channel set is opened.
  if (locations.IsEOF()) return false;
  // Taken before LocationRows walks the recordset to its end. It counts locations, not the rows
  // that find a channel.
  const LONG locationCount = locations.GetRecordCount();
  const CString channelSet = program.m_strCurrentChannelSetFile;
  const CString channelSetPath = g_strDataRoot + _T("\\Channels\\") + channelSet;
  CADODatabase channelSetDatabase;
  if (!OpenDataFile(channelSetDatabase, channelSetPath)) {
    ShowSessionWarningWithName(owner, 189, channelSetPath);
    return false;
  }
  CRecPhysChan channels(&channelSetDatabase);
  // Locals are destroyed in reverse order: this closer, then the recordset, then the database both
  // depend on.
  ReportDataCloser channelSetCloser(&channels, channelSetDatabase);
  if (!OpenReportRecord(channels, nullptr, owner, channelSet)) return false;
  WriteLocationTable(LocationRows(locations, channels), locationCount);
  return true;
}
