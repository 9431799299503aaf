// The generated templates hold exactly the tables of their kind of file,
// each with its documented number of columns, typed as its record class
// binds them; the channel set's stored query has its qualified columns.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "TemplateFiles.h"
#include "ado/AdoDefs.h"
#include "db/ChannelSetRecords.h"
#include "db/UnitRecords.h"
#include "win32/Utf.h"

namespace {

using TableCounts = std::map<std::u16string, int>;

// Main.emp and ClSn.emp both build on this set, so a changed count here is expected in both files.
// The numbers are field counts, not row counts.
const TableCounts kClientTables = {{u"Clients", 40}, {u"Sessions", 21}};
// Protocols.emp and Protocol.emp share these eleven tables and differ only in what Cases adds to
// them.
const TableCounts kScriptTables = {{u"Protocol", 18},   {u"Activity", 9},     {u"Step", 29},
                                   {u"Prompt", 8},      {u"Statistic", 7},    {u"InterStepStatistics", 14},
                                   {u"TrendReports", 3}, {u"Trends", 8},      {u"TrendPoints", 5},
                                   {u"ActivityType", 2}, {u"StepType", 2}};

// The first set is taken by value, so the shared constants stay as they are. map::insert keeps an
// entry that is already present: a table named in both sets keeps the count from tables, and the
// one from more is dropped without notice.
TableCounts With(TableCounts tables, const TableCounts& more) {
  tables.insert(more.begin(), more.end());
  return tables;
}

struct TemplateCase {
  const char16_t* file;
  TableCounts tables;
};

const std::vector<TemplateCase>& Cases() {
  static const std::vector<TemplateCase> cases = {
      {u"Main.emp", With(kClientTables, {{u"Settings", 102}, {u"Prescriptions", 10}})},
      {u"ClSn.emp", kClientTables},
      {u"Protocols.emp", With(kScriptTables, {{u"Components", 1}})},
      {u"Protocol.emp", With(kScriptTables, {{u"Transition", 2}, {u"ProtocolInfo", 4}, {u"ActivityCycles", 4},
                                             {u"StepDurations", 10}, {u"PromptDurations", 6}})},
      {u"Settings.emp", {{u"SessionSettings", 22}, {u"ODStatistics", 7}, {u"Rejection", 8}, {u"SensorLocations", 2},
                         {u"PhysChCriterions", 8}, {u"FileName", 1}, {u"VCSettings", 23}, {u"GeneralConstants", 3},
                         {u"ChannelBands", 8}, {u"ScreenSeeds", 4}, {u"VCSeeds", 4}}},
      {u"Presets.emp", {{u"PresetInfo", 26}, {u"SessionSettings", 22}, {u"ODStatistics", 7}, {u"Rejection", 8},
                        {u"FileName", 1}}},
      {u"ChannelSets.emp", {{u"SetInfo", 13}, {u"PhysicalChannels", 10}, {u"VirtualChannels", 11},
                            {u"AlgorithmSettings", 19}, {u"ChannelBands", 8}, {u"GeneralConstants", 3},
                            {u"ArrayItemColors", 4}}},
      {u"Screens.emp",
       {{u"AVIAnimation", 42}, {u"Band", 25}, {u"BarChild", 8}, {u"Bargraph", 36}, {u"BBPacer", 18},
        {u"Components", 1}, {u"ConnectionInstrument", 4}, {u"ControlInfo", 8}, {u"Correlation", 9}, {u"Counter", 8},
        {u"DVD", 35}, {u"EPGroupImages", 5}, {u"EPInstrument", 62}, {u"FilledGraph", 36}, {u"GrowingShape", 35},
        {u"Histogram", 60}, {u"History", 18}, {u"InputConnections", 5}, {u"Label", 2}, {u"Linegraph", 44}, {u"Link", 23}, {u"Lissajous", 19},
        {u"Sound", 50}, {u"Movie", 28}, {u"MultiBandInstrument", 18}, {u"MultiBandSubsets", 5}, {u"MultiLine", 118},
        {u"Numeric", 8}, {u"NumericChild", 3}, {u"Pacer", 22}, {u"PacerChild", 2}, {u"PaletteAnimation", 40},
        {u"PercentageInstrument", 36}, {u"PeriodicInstrument", 16}, {u"PictureInstrument", 5}, {u"Prompt", 1},
        {u"Scale", 31}, {u"ScreenInfo", 23}, {u"SEAInstr", 47}, {u"SettingsInstr", 13}, {u"SignalAsThreshold", 5},
        {u"Spectrum", 53}, {u"SplitterInputs", 12}, {u"STFTInstrument", 22}, {u"Switch", 6}, {u"TargetCounter", 12},
        {u"TemplatedLinegraph", 40}, {u"TextInstr", 11}, {u"TimeAboveCounter", 8}, {u"Video", 36}, {u"ZScore", 40}}},
      {u"Labels.emp", {{u"PreDefinedLabels", 2}}},
      {u"HomeTrainer.emp", {{u"HTSettings", 2}}},
      {u"QZRUnit.dat", {{u"Sensor", 11}, {u"Encoder", 14}, {u"EncoderProtocol", 13}, {u"Algorithm", 9},
                        {u"SensorMode", 4}}},
  };
  return cases;
}

std::string Name(const std::u16string& text) { return win32::ToUtf8(text); }

// Builds a map of the same shape as the expected one from the file itself. GetTableNames comes
// first because the loop walks the fetched names by index.
TableCounts ReadTables(CADODatabase& db) {
  TableCounts found;
  db.GetTableNames();
  for (int i = 0; i < db.GetTableCount(); ++i) {
    CString table;
    db.GetTableNameAt(i, table);
    CADORecordset rs(&db);
    // The brackets make the name an identifier even where it is also a reserved word. EXPECT is
    // used because the ASSERT macros return without a value, which a function that returns a map
    // does not allow; after a failed open the loop still goes on.
    EXPECT_TRUE(rs.OpenSource(_T("[") + table + _T("]"), CADORecordset::openTable, true)) << Name(table.GetString());
    found[table.GetString()] = rs.GetFieldCount();
  }
  return found;
}

TEST(Templates, HoldTheDocumentedTablesAndColumnCounts) {
  for (const TemplateCase& c : Cases()) {
    SCOPED_TRACE(Name(c.file));
    CADODatabase db;
    ASSERT_TRUE(db.Open(GeneratedFile(c.file).c_str(), true));
    // One comparison catches a missing table, an extra one and a wrong count. For Main.emp the map
    // must hold exactly Clients 40, Prescriptions 10, Sessions 21 and Settings 102.
    EXPECT_EQ(ReadTables(db), c.tables);
  }
}

// Int, Key and Auto all answer adInteger, so the type check cannot tell these three apart. The
// switch has no default, which lets a compiler warn of a kind without a case; such a kind would
// yield adEmpty.
ado::DataTypeEnum AdoType(rec::Kind kind) {
  using namespace ado;
  switch (kind) {
    case rec::Kind::Int:
    case rec::Kind::Key:
    case rec::Kind::Auto: return adInteger;
    case rec::Kind::Short: return adSmallInt;
    case rec::Kind::Byte: return adUnsignedTinyInt;
    case rec::Kind::Bool: return adBoolean;
    case rec::Kind::Single: return adSingle;
    case rec::Kind::Double: return adDouble;
    case rec::Kind::Text: return adVarWChar;
    case rec::Kind::Memo: return adLongVarWChar;
    case rec::Kind::Date: return adDate;
  }
  return ado::adEmpty;
}

// Each column has the type its binder exchanges, and text its width.
void ExpectColumnsTyped(CADODatabase& db, const TemplateTable& table) {
  CADORecordset rs(&db);
  // A failed ASSERT leaves only this helper, so the calling test goes on with the next table.
  ASSERT_TRUE(rs.OpenSource((u"[" + std::u16string(table.name) + u"]").c_str(), CADORecordset::openTable, true));
  // index counts fields across the whole table, while n counts the repeats within one entry.
  // Entries with counts 1, 3 and 1 cover field 0, fields 1 to 3 and field 4, so the entries must
  // stand in the table's field order.
  int index = 0;
  for (const rec::Column& column : table.columns) {
    for (int n = 0; n < column.count; ++n, ++index) {
      TADOFieldInfo info;
      ASSERT_TRUE(rs.GetFieldInfoAt(index, &info));
      SCOPED_TRACE(Name(table.name) + "." + Name(info.m_strName.GetString()));
      EXPECT_EQ(info.m_nType, AdoType(column.kind));
      if (column.kind == rec::Kind::Text) {
        EXPECT_EQ(info.m_lSize, rec::TextWidth(column));
      }
    }
  }
}

TEST(Templates, ColumnsHaveTheTypesTheirBindersExchange) {
  std::vector<DatabaseTemplate> all = DatabaseTemplates();
  all.push_back(UnitDatabaseTemplate());
  for (const DatabaseTemplate& t : all) {
    CADODatabase db;
    ASSERT_TRUE(db.Open(GeneratedFile(t.fileName).c_str(), true));
    for (const TemplateTable& table : t.tables) ExpectColumnsTyped(db, table);
  }
}

// The stored query joins each virtual channel with its algorithm settings;
// the two channel-number columns are exchanged by their qualified names.
TEST(Templates, ChannelSetQueryCarriesQualifiedChannelNumbers) {
  // Locals are destroyed in reverse order, so the folder object outlives the database and the
  // records opened on the copy inside it.
  TempDir dir;
  const std::u16string path = CopyOfGenerated(dir, u"ChannelSets.emp");
  CADODatabase db;
  ASSERT_TRUE(db.Open(path.c_str()));
  // The higher number goes in first. A result that merely followed the order of insertion would
  // start with 102 and fail the check for 101 below.
  for (short channel : {102, 101}) {
    CRecVirtChan virt(&db);
    ASSERT_TRUE(virt.OpenTable(CADORecordset::openTable, false));
    virt.AddNew();
    virt.VChannelNumber = channel;
    virt.Description = _T("alpha");
    virt.TrendColor = 0x123456;
    virt.Update();
  }
  CRecAlgSettings settings(&db);
  ASSERT_TRUE(settings.OpenTable(CADORecordset::openTable, false));
  settings.AddNew();
  // Only channel 102 gets settings. Channel 101 must still appear in the joined result, which
  // shows that the query keeps channels without a match.
  settings.VChannelNumber = 102;
  settings.SettingGroup = 4;
  settings.OutputUnit = _T("uV");
  settings.NumberOfFilterCoefficients = 33;
  settings.Update();

  CRecVirtChanSett joined(&db);
  ASSERT_TRUE(joined.Open(CADORecordset::openQuery, _T("SELECT * FROM VirtChanSett ORDER BY VirtualChannels.VChannelNumber ASC"),
                          true));
  // The 11 columns of VirtualChannels and the 19 of AlgorithmSettings make 30, so the channel
  // number is present once for each table.
  EXPECT_EQ(joined.GetFieldCount(), 30);
  EXPECT_EQ(joined.VirtualChannels_VChannelNumber, 101);
  EXPECT_EQ(joined.AlgorithmSettings_VChannelNumber, 0);  // no settings: null reads as 0
  joined.MoveNext();
  EXPECT_EQ(joined.VirtualChannels_VChannelNumber, 102);
  EXPECT_EQ(joined.AlgorithmSettings_VChannelNumber, 102);
  EXPECT_EQ(joined.TrendColor, 0x123456);
  EXPECT_EQ(joined.SettingGroup, 4);
  EXPECT_EQ(joined.OutputUnit, CString(_T("uV")));
  EXPECT_EQ(joined.NumberOfFilterCoefficients, 33);

  CRecVirtChanSett filtered(&db);
  ASSERT_TRUE(filtered.Open(CADORecordset::openQuery, _T("SELECT * FROM VirtChanSett WHERE SettingGroup > 0"), true));
  // For channel 101 SettingGroup is null, and null > 0 is not true in SQL, so that row drops out.
  // Channel 102 with group 4 remains.
  EXPECT_EQ(filtered.GetRecordCount(), 1);
}

// The unit database is shipped with rows: the sensor models by their
// sensor type, and the algorithms with their setting groups.
TEST(Templates, UnitDatabaseHoldsSensorsAndAlgorithms) {
  CADODatabase db;
  ASSERT_TRUE(db.Open(GeneratedFile(u"QZRUnit.dat").c_str(), true));
  CRecSensor sensor(&db);
  // Sensor 19 is written with Impedance set and Zeroing clear, so swapped columns would show here.
  ASSERT_TRUE(sensor.Open(CADORecordset::openQuery, _T("SELECT * FROM Sensor WHERE SensorID = 19"), true));
  EXPECT_TRUE(sensor.Impedance);
  EXPECT_FALSE(sensor.Zeroing);
  CRecAlgorithm algorithm(&db);
  ASSERT_TRUE(algorithm.Open(CADORecordset::openQuery, _T("SELECT * FROM Algorithm WHERE AlgorithmID = 57"), true));
  EXPECT_EQ(algorithm.SettingGroup, 11) << "the Z-score channel's electrode sites";
  // SensorMode is not in this list because AddUnitRows puts no rows into it. For these four only
  // the presence of rows is checked, not their number.
  for (const TCHAR* table : {_T("[Sensor]"), _T("[Encoder]"), _T("[EncoderProtocol]"), _T("[Algorithm]")}) {
    CADORecordset rows(&db);
    ASSERT_TRUE(rows.OpenSource(table, CADORecordset::openTable, true));
    EXPECT_GT(rows.GetRecordCount(), 0) << win32::ToUtf8(table);
  }
}

}  // namespace
