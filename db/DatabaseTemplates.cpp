/*
 * Builds empty database files out of the column lists that the record classes carry. The list
 * functions group record classes into the tables of one kind of file, and DatabaseTemplates joins
 * these groups with file names and stored queries. WriteDatabaseTemplate then creates the file and
 * runs one CreateTableSql statement per table, followed by the queries. Since the schema is taken
 * from Record::Columns(), a column changed in a record class reaches every template that lists the
 * class.
 */
#include "db/DatabaseTemplates.h"

#include "ado/Database.h"
#include "db/ChannelSetRecords.h"
#include "db/ClientRecords.h"
#include "db/ScreenRecords.h"
#include "db/ScriptRecords.h"
#include "db/SettingsRecords.h"
#include "db/UnitRecords.h"
#include "win32/FileApi.h"
#include "win32/Utf.h"

namespace {

// Works for a class with a static kTableName and a static Columns(). The result holds a pointer
// and a span, not copies, so the name and the column list must outlive the static template lists
// that keep them.
template <class Record>
TemplateTable Table() {
  return {Record::kTableName, Record::Columns()};
}

// A stored query of the channel set: every virtual channel with the
// settings of its algorithm. Both tables have VChannelNumber, so the two
// columns of that name carry their table's name.
constexpr const char16_t* kVirtChanSettQuery =
    u"CREATE VIEW VirtChanSett AS SELECT VirtualChannels.*, AlgorithmSettings.* FROM VirtualChannels "
    u"LEFT JOIN AlgorithmSettings ON VirtualChannels.VChannelNumber = AlgorithmSettings.VChannelNumber";

// Used for ClSn.emp only. Main.emp names the same two record classes itself, so a further client
// table meant for both has to be added in both places.
std::vector<TemplateTable> ClientTables() { return {Table<CRecClients>(), Table<CRecSessions>()}; }

// The tables of a script; the session's working copy adds the run tables.
// What a script and its session copy share.
std::vector<TemplateTable> ScriptBodyTables() {
  return {Table<CRecProtocol>(),   Table<CRecActivity>(),     Table<CRecStep>(),
          Table<CRecPrompt>(),     Table<CRecStatistic>(),    Table<CRecInterStepStatistics>(),
          Table<CRecTrendReports>(), Table<CRecTrends>(),     Table<CRecTrendPoints>(),
          Table<CRecActivityType>(), Table<CRecStepType>()};
}

// A script also lists the files it names (its prompt sounds).
std::vector<TemplateTable> ScriptTables() {
  std::vector<TemplateTable> tables = ScriptBodyTables();
  // CRecComponents is also listed in ScreenTables, so a change to its columns alters the screen
  // template as well.
  tables.push_back(Table<CRecComponents>());
  return tables;
}

std::vector<TemplateTable> SessionScriptTables() {
  std::vector<TemplateTable> tables = ScriptBodyTables();
  tables.insert(tables.end(), {Table<CRecTransition>(), Table<CRecProtocolInfo>(), Table<CRecActivityCycles>(),
                               Table<CRecStepDurations>(), Table<CRecPromptDurations>()});
  return tables;
}

std::vector<TemplateTable> SessionSettingsTables() {
  return {Table<CRecSessionSettings>(), Table<CRecODStatistics>(),    Table<CRecRejection>(),
          Table<CRecSensorLocations>(), Table<CRecPhysChCriterions>(), Table<CRecChannelSetName>(),
          Table<CRecVCSettings>(),      Table<CRecGeneralConstant>(), Table<CRecChannelBands>(),
          Table<CRecScreenSeeds>(),     Table<CRecVCSeeds>()};
}

std::vector<TemplateTable> FavouriteTables() {
  // Apart from CRecPresetInfo, these record classes are all in SessionSettingsTables too, which
  // gives both files the same columns for them.
  return {Table<CRecPresetInfo>(), Table<CRecSessionSettings>(), Table<CRecODStatistics>(), Table<CRecRejection>(),
          Table<CRecChannelSetName>()};
}

std::vector<TemplateTable> ChannelSetTables() {
  // The stored query of ChannelSets.emp selects from VirtualChannels and AlgorithmSettings, so the
  // tables of those names must stay in this list.
  return {Table<CRecChannelSetInfo>(), Table<CRecPhysChan>(),         Table<CRecVirtChan>(),
          Table<CRecAlgSettings>(),    Table<CRecChannelBands>(),     Table<CRecGeneralConstant>(),
          Table<CRecArrayItemColors>()};
}

std::vector<TemplateTable> ScreenTables() {
  // The order of the entries is free, because CreateTableSql writes no references between tables.
  // A table name may appear only once in a template: a second CREATE TABLE for it would fail.
  return {Table<CRecAVIAnimation>(),     Table<CRecBand>(),
          Table<CRecBarChild>(),         Table<CRecBargraph>(),
          Table<CRecBBPacer>(),          Table<CRecComponents>(),
          Table<CRecConnection>(),       Table<CRecControlInfo>(),
          Table<CRecCorrelation>(),      Table<CRecCounter>(),
          Table<CRecDVDInstrument>(),    Table<CRecEPGroupImages>(),
          Table<CRecEPInstrument>(),     Table<CRecFilledGraph>(),
          Table<CRecGrowingShape>(),     Table<CRecHistogram>(),
          Table<CRec3DSpectrum>(),       Table<CRecInputConnections>(),
          Table<CRecLabelInfo>(),
          Table<CRecLinegraph>(),        Table<CRecLinkInfo>(),
          Table<CRecLissajous>(),        Table<CRecFeedback>(),
          Table<CRecMovie>(),            Table<CRecMultiBand>(),
          Table<CRecMultiBandSubsets>(), Table<CRecMultiLine>(),
          Table<CRecNumericInfo>(),      Table<CRecNumericChild>(),
          Table<CRecPacer>(),            Table<CRecPacerChild>(),
          Table<CRecPaletteAnimation>(), Table<CRecPercentage>(),
          Table<CRecPeriodicInstrument>(), Table<CRecPictureInstrument>(),
          Table<CRecPromptInfo>(),       Table<CRecScale>(),
          Table<CRecScreenInfo>(),       Table<CRecSEAInstrument>(),
          Table<CRecSettingsInstr>(),    Table<CRecSignalAsThreshold>(),
          Table<CRecSpectrum>(),         Table<CRecSplittedVoices>(),
          Table<CRecSTFT>(),             Table<CRecSwitch>(),
          Table<CRecTargetCounter>(),    Table<CRecTemplatedLinegraph>(),
          Table<CRecTextInstr>(),        Table<CRecTimeAboveCounter>(),
          Table<CRecVideoInstrument>(),  Table<CRecZScore>()};
}

std::u16string TypeSql(const rec::Column& column) {
  // Text leaves the switch for the VARCHAR line below, where its width is needed: a TextWidth of
  // 50 gives VARCHAR(50). A kind without a case of its own would also end up there.
  switch (column.kind) {
    case rec::Kind::Int: return u"INTEGER";
    case rec::Kind::Key:
    case rec::Kind::Auto: return u"COUNTER";
    case rec::Kind::Short: return u"SMALLINT";
    case rec::Kind::Byte: return u"BYTE";
    case rec::Kind::Bool: return u"YESNO";
    case rec::Kind::Single: return u"SINGLE";
    case rec::Kind::Double: return u"DOUBLE";
    case rec::Kind::Memo: return u"LONGTEXT";
    case rec::Kind::Date: return u"DATETIME";
    case rec::Kind::Text: break;
  }
  return u"VARCHAR(" + win32::FromUtf8(std::to_string(rec::TextWidth(column))) + u")";
}

// New rows get the constructor's value where it is not zero; yes is -1. A
// text column's value is its width.
std::u16string DefaultSql(const rec::Column& column) {
  // For a text column initial is no default value, so it must not reach the DEFAULT clause. An
  // empty result leaves the clause out; otherwise the leading space lets the caller append it
  // straight after the type. A Short with initial 2 gives DEFAULT 2, a Bool with initial 1 gives
  // DEFAULT -1.
  if (column.initial == 0 || column.kind == rec::Kind::Text) return {};
  const double value = column.kind == rec::Kind::Bool ? -1 : column.initial;
  return u" DEFAULT " + win32::FromUtf8(std::to_string(static_cast<long long>(value)));
}

std::u16string Numbered(const rec::Column& column, int number) {
  // A column with count 3 named Level becomes Level1, Level2 and Level3; with count 1 it stays
  // Level, without a number.
  return column.count == 1 ? std::u16string(column.name)
                           : column.name + win32::FromUtf8(std::to_string(number));
}

}  // namespace

const std::vector<DatabaseTemplate>& DatabaseTemplates() {
  static const std::vector<DatabaseTemplate> templates = {
      {u"Main.emp", {Table<CRecClients>(), Table<CRecSessions>(), Table<CRecSettings>(), Table<CRecPrescriptions>()}, {}},
      {u"ClSn.emp", ClientTables(), {}},
      {u"Protocols.emp", ScriptTables(), {}},
      {u"Protocol.emp", SessionScriptTables(), {}},
      {u"Settings.emp", SessionSettingsTables(), {}},
      {u"Presets.emp", FavouriteTables(), {}},
      {u"ChannelSets.emp", ChannelSetTables(), {kVirtChanSettQuery}},
      {u"Screens.emp", ScreenTables(), {}},
      {u"Labels.emp", {Table<CRecPreDefinedLabels>()}, {}},
      {u"HomeTrainer.emp", {Table<CRecHTSettings>()}, {}},
  };
  return templates;
}

const DatabaseTemplate& UnitDatabaseTemplate() {
  // Kept apart from DatabaseTemplates, so a loop over that list does not produce this file.
  static const DatabaseTemplate unit = {u"QZRUnit.dat",
                                        {Table<CRecSensor>(), Table<CRecEncoder>(), Table<CRecEncoderProtocol>(),
                                         Table<CRecAlgorithm>(), Table<CRecSensorMode>()},
                                        {}};
  return unit;
}

std::u16string CreateTableSql(const TemplateTable& table) {
  // Names go in brackets so that reserved words and names with spaces are accepted. For a table T
  // with a Key column ID and a Short column Level of count 2, both with initial 0, the result is
  // CREATE TABLE [T] ([ID] COUNTER, [Level1] SMALLINT, [Level2] SMALLINT, CONSTRAINT PrimaryKey
  // PRIMARY KEY ([ID])).
  std::u16string sql = u"CREATE TABLE [" + std::u16string(table.name) + u"] (";
  std::u16string key;
  // Spans both loops, because the comma is needed between numbered columns as well as between
  // entries of the list.
  bool first = true;
  for (const rec::Column& column : table.columns) {
    for (int number = 1; number <= column.count; ++number) {
      const std::u16string name = Numbered(column, number);
      if (!first) sql += u", ";
      first = false;
      sql += u"[" + name + u"] " + TypeSql(column) + DefaultSql(column);
      // The key has one column: if a table had several Key or Auto columns, the last would win.
      // With none, the table gets no primary key.
      if (column.kind == rec::Kind::Key || column.kind == rec::Kind::Auto) key = name;
    }
  }
  if (!key.empty()) sql += u", CONSTRAINT PrimaryKey PRIMARY KEY ([" + key + u"])";
  return sql + u")";
}

void WriteDatabaseTemplate(const DatabaseTemplate& databaseTemplate, const std::u16string& path) {
  // The result is not checked, since DeleteFile also fails when there is simply no file at path
  // yet.
  DeleteFile(path.c_str());
  ado::CreateDatabase(path);
  CADODatabase database;
  // Open reports failure by its return value, so it is turned into an exception here. It is thrown
  // as a pointer, which a handler for CADOException by reference would not catch.
  if (!database.Open(path.c_str())) {
    throw new CADOException(database.GetLastError(), database.GetLastErrorString());
  }
  // Tables come before queries because a view selects from tables that must already exist.
  for (const TemplateTable& table : databaseTemplate.tables) database.Execute(CreateTableSql(table).c_str());
  for (const char16_t* query : databaseTemplate.queries) database.Execute(query);
  database.Close();
}
