/*
 * Loads the timing tables of a script and the tables of a channel set from an SQLite file into
 * plain structures. ReadStoredScriptTables takes the protocol row and leaves activities, steps and
 * prompts to ReadTimes, while the TimesOf overloads produce the same time structures from database
 * records, so that the two sources share one form. Both readers reset their output first and stop
 * at the first table that cannot be read, so after a false result the output may be partly filled.
 */
#include "scripts/StoredScriptTables.h"

#include "db/ChannelSetRecords.h"
#include "db/ScriptRecords.h"
#include "db/StoredRecordRows.h"

namespace {

using Rows = std::vector<SqliteFileReader::Row>;

int16_t ShortAt(const SqliteFileReader::Row& row, size_t column) { return int16_t(row[column].Integer()); }
float SingleAt(const SqliteFileReader::Row& row, size_t column) { return float(row[column].Real()); }

// The first `count` columns are the row's numbers.
template <class Times>
NumberedTimes<Times> Numbered(const SqliteFileReader::Row& row, size_t count, Times times) {
  // The numbers start at zero, and places beyond count stay so. count must not exceed the size of
  // the numbers array.
  NumberedTimes<Times> numbered{{}, times};
  for (size_t i = 0; i < count; ++i) numbered.numbers[i] = ShortAt(row, i);
  return numbered;
}

bool ReadTimes(SqliteFileReader& reader, StoredScriptTables& tables) {
  // The order of names fixes the column indexes used below: here 0 is the key and 1 to 4 are the
  // times. A name added or moved means changing those indexes too.
  static const std::u16string kActivity[] = {u"ActivityNumber", u"Duration", u"NumberOfCycles", u"CycleDuration",
                                             u"NumberOfSteps"};
  static const std::u16string kStep[] = {u"ActivityNumber", u"StepNumber", u"Duration", u"ScreenType",
                                         u"NumberOfPrompts"};
  static const std::u16string kPrompt[] = {u"ActivityNumber", u"StepNumber", u"PromptNumber", u"Duration"};
  Rows rows;
  if (!ReadStoredRecordRows<CRecActivity>(reader, kActivity, rows)) return false;
  for (const auto& row : rows)
    tables.activityRows.push_back(
        Numbered(row, 1, ActivityTimes{SingleAt(row, 1), ShortAt(row, 2), SingleAt(row, 3), ShortAt(row, 4)}));
  if (!ReadStoredRecordRows<CRecStep>(reader, kStep, rows)) return false;
  for (const auto& row : rows)
    tables.stepRows.push_back(Numbered(row, 2, StepTimes{SingleAt(row, 2), uint8_t(row[3].Integer()), ShortAt(row, 4)}));
  if (!ReadStoredRecordRows<CRecPrompt>(reader, kPrompt, rows)) return false;
  for (const auto& row : rows) tables.promptRows.push_back(Numbered(row, 3, PromptTimes{SingleAt(row, 3)}));
  return true;
}

}  // namespace

// The values are matched to the fields by position, in the same order in which ReadTimes fills
// them from the file.
ActivityTimes TimesOf(const CRecActivity& a) {
  return {a.Duration, a.NumberOfCycles, a.CycleDuration, a.NumberOfSteps};
}

StepTimes TimesOf(const CRecStep& s) { return {s.Duration, s.ScreenType, s.NumberOfPrompts}; }

PromptTimes TimesOf(const CRecPrompt& p) { return {p.Duration}; }

bool ReadStoredScriptTables(SqliteFileReader& reader, StoredScriptTables& tables) {
  // Needed because ReadTimes appends; a structure used twice would otherwise keep the old rows.
  tables = StoredScriptTables();
  static const std::u16string kProtocol[] = {u"ChannelSet", u"NumberOfActivities", u"Duration"};
  Rows rows;
  if (!ReadStoredRecordRows<CRecProtocol>(reader, kProtocol, rows)) return false;
  // The count is kept even though only the first row is used, so a caller can tell an empty table
  // from one with several rows. With no row the other fields keep their defaults.
  tables.protocolRows = rows.size();
  if (!rows.empty()) {
    tables.channelSet = CString(rows[0][0].Text());
    tables.activities = ShortAt(rows[0], 1);
    tables.duration = SingleAt(rows[0], 2);
  }
  return ReadTimes(reader, tables);
}

// A linear search in which the first row wins if a channel number occurs twice. An empty result
// means the channel has no row, which differs from a stored sensor value of 0.
std::optional<int> StoredChannelSetTables::SensorOf(int channel) const {
  for (const auto& [number, sensor] : sensors)
    if (number == channel) return sensor;
  return std::nullopt;
}

bool ReadStoredChannelSetTables(SqliteFileReader& reader, StoredChannelSetTables& tables) {
  tables = StoredChannelSetTables();
  static const std::u16string kInfo[] = {u"Description",            u"NumberOfEncoders",       u"ProtocolID",
                                         u"Encoder1PhysChanStatus", u"Encoder2PhysChanStatus", u"Encoder3PhysChanStatus",
                                         u"Encoder4PhysChanStatus"};
  static const std::u16string kChannels[] = {u"PChannelNumber", u"SensorType"};
  Rows rows;
  if (!ReadStoredRecordRows<CRecChannelSetInfo>(reader, kInfo, rows)) return false;
  tables.infoRows = rows.size();
  if (!rows.empty()) {
    tables.description = CString(rows[0][0].Text());
    tables.encoders = uint8_t(rows[0][1].Integer());
    tables.protocolId = uint8_t(rows[0][2].Integer());
    // The four status columns follow the three before them in kInfo, so word i comes from column 3
    // + i.
    for (size_t i = 0; i < 4; ++i) tables.statusWords[i] = ShortAt(rows[0], 3 + i);
  }
  if (!ReadStoredRecordRows<CRecPhysChan>(reader, kChannels, rows)) return false;
  for (const auto& row : rows) tables.sensors.emplace_back(ShortAt(row, 0), ShortAt(row, 1));
  // A set without its virtual channel settings is read through the database
  // layer, which tells what it lacks.
  return reader.HasView(u"VirtChanSett");
}
