// Every record class stores a row into its table of a generated template
// and reads it back member for member; constructors start at the values
// the tables document.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "Fixture.h"
#include "TemplateFiles.h"
#include "db/ChannelSetRecords.h"
#include "db/ClientRecords.h"
#include "db/ScreenRecords.h"
#include "db/ScriptRecords.h"
#include "db/SettingsRecords.h"
#include "db/UnitRecords.h"
#include "win32/Utf.h"

namespace {

// Lets one test body serve classes with and without the skipKeyOnStore argument. For a class
// without it the flag is dropped silently, so callers cannot count on it having an effect.
template <class Record>
std::unique_ptr<Record> MakeRecord(CADODatabase* database, bool skipKeyOnStore) {
  // The test must be if constexpr: the branch not taken is discarded for that class, where a plain
  // if would have to compile both constructor calls.
  if constexpr (std::is_constructible_v<Record, CADODatabase*, bool>) {
    return std::make_unique<Record>(database, skipKeyOnStore);
  } else {
    return std::make_unique<Record>(database);
  }
}

// The template that holds a record's table: the one made from the class's
// own column list, else one with a table of that name (a class that binds
// some columns of a table declared by another).
template <class Record>
const char16_t* TemplateOf() {
  std::vector<DatabaseTemplate> all = DatabaseTemplates();
  // The unit database's template is not part of DatabaseTemplates and has to be added for its
  // record classes to be found.
  all.push_back(UnitDatabaseTemplate());
  for (const DatabaseTemplate& t : all) {
    for (const TemplateTable& table : t.tables) {
      // This compares addresses, not contents: the template's table must refer to the very column
      // list that the class returns. Two classes with equal lists are still told apart.
      if (table.columns.data() == Record::Columns().data()) return t.fileName;
    }
  }
  // The search by name is a second pass over all templates. In one loop, a table of the same name
  // in an earlier template would win over the class's own table in a later one.
  for (const DatabaseTemplate& t : all) {
    for (const TemplateTable& table : t.tables) {
      if (std::u16string_view(table.name) == Record::kTableName) return t.fileName;
    }
  }
  return nullptr;
}

// The unit database ships with rows; the tests start from an empty table.
template <class Record>
void EmptyTable(CADODatabase& db) {
  EXPECT_TRUE(db.Execute((u"DELETE FROM [" + std::u16string(Record::kTableName) + u"]").c_str()))
      << win32::ToUtf8(db.GetLastErrorString().GetString());
}

// A value per column that no other column of the row has, so that a member
// bound to the wrong column shows.
struct Sample {
  // Counts the columns visited. Each overload must advance it by exactly one, because Compare
  // replays a fresh Sample over the same columns and gets the same values only if both stay in
  // step.
  int index = 0;

  // BOOL is an int: the kind tells a flag from a number.
  void operator()(rec::Kind kind, const char16_t*, int& v) {
    // Numbers start at 100000, beyond 16 bits, so a column or binder that narrows them shows.
    // Flags can only alternate: 0 at even positions, 1 at odd ones.
    v = kind == rec::Kind::Bool ? index % 2 : 100000 + index;
    ++index;
  }
  // Odd positions are positive and even ones negative, for example 303 at index 3 and -304 at
  // index 4. This covers the sign, and the size is beyond a byte.
  void operator()(rec::Kind, const char16_t*, short& v) { v = static_cast<short>(index % 2 ? 300 + index : -300 - index), ++index; }
  // Stays within 1 to 250 and is never zero: index 1 gives 8, index 36 gives 1 + 252 % 250 = 3. As
  // 7 and 250 share no factor, a value repeats only after 250 columns.
  void operator()(rec::Kind, const char16_t*, BYTE& v) { v = static_cast<BYTE>(1 + (index++ * 7) % 250); }
  // The fraction has no exact binary form, so a loss of precision on the way to the file and back
  // would show.
  void operator()(rec::Kind, const char16_t*, float& v) { v = 0.1f + static_cast<float>(index++); }
  void operator()(rec::Kind, const char16_t*, double& v) { v = 0.1 + index++; }
  void operator()(rec::Kind kind, const char16_t*, CString& v) {
    // The accented letter tests the text conversion, and the running number keeps the texts of a
    // row apart.
    std::u16string text = u"Relajación " + win32::FromUtf8(std::to_string(index++));
    if (kind == rec::Kind::Memo) text.append(600, u'x');  // beyond a text column
    v = CString(text.c_str());
  }
  void operator()(rec::Kind, const char16_t*, COleDateTime& v) {
    // Each part is kept in its range, and days stop at 28 so that the date exists in every month.
    // Index 13 gives 14 February 2013, 13:13:31.
    v = COleDateTime(2000 + index % 30, 1 + index % 12, 1 + index % 28, index % 24, index % 60, (index * 7) % 60);
    ++index;
  }
};

// Compares the members of the row read back with what was stored.
struct Compare {
  // Has to start as a fresh Sample, and one Compare serves one pass over the columns.
  Sample expected;
  int autoNumber;  // what the database numbers the first row with

  template <class T>
  void operator()(rec::Kind kind, const char16_t* column, T& actual) {
    T want{};
    // Called for the auto-numbered column too, although its value is replaced below: skipping the
    // call would shift the expected value of each later column by one.
    expected(kind, column, want);
    if constexpr (std::is_same_v<T, int>) {
      if (kind == rec::Kind::Auto) want = autoNumber;  // never written
    }
    if constexpr (std::is_same_v<T, COleDateTime>) {
      EXPECT_EQ(actual.GetStatus(), COleDateTime::valid) << win32::ToUtf8(column);
      // The tolerance is in days: 1e-6 is about 0.09 seconds, enough for rounding but too little
      // to hide a date that is one second off.
      EXPECT_NEAR(actual.m_dt, want.m_dt, 1e-6) << win32::ToUtf8(column);
    } else {
      EXPECT_EQ(actual, want) << win32::ToUtf8(column);
    }
  }
};

// Reads each column by its name through the field accessors and compares
// it with the member, so a member bound to another column shows.
struct ColumnHoldsMember {
  // The same record whose members are visited, so both sides of a comparison come from the row it
  // stands on.
  CADORecordset& recordset;

  // Compare alone cannot see two members of one type whose columns are swapped for both storing
  // and loading, since the values come back intact. Reading by column name goes around the class's
  // binders.
  template <class T>
  void operator()(rec::Kind kind, const char16_t* column, T& member) {
    if constexpr (std::is_same_v<T, CString>) {
      CString stored;
      EXPECT_TRUE(recordset.GetFieldText(column, stored));
      EXPECT_EQ(stored, member) << win32::ToUtf8(column);
    } else if constexpr (std::is_same_v<T, COleDateTime>) {
      COleDateTime stored;
      EXPECT_TRUE(recordset.GetFieldDate(column, stored));
      EXPECT_NEAR(stored.m_dt, member.m_dt, 1e-6) << win32::ToUtf8(column);
    } else if (kind == rec::Kind::Bool) {
      bool stored = false;
      EXPECT_TRUE(recordset.GetFieldBool(column, stored));
      // Holds the member to the form that is stored as true: 1 and no other non-zero number.
      EXPECT_EQ(stored, member == 1) << win32::ToUtf8(column);
    } else {
      double stored = 0;
      EXPECT_TRUE(recordset.GetFieldDouble(column, stored));
      // A double represents each int, short, byte and float exactly, so one accessor serves them
      // all and equality needs no tolerance.
      EXPECT_EQ(stored, static_cast<double>(member)) << win32::ToUtf8(column);
    }
  }
};

// The values a fresh record starts at, where they are not zero, false or
// empty.
using Defaults = std::map<std::u16string, double>;

// The answer for a class without a specialization: all its numbers start at zero. A specialization
// has to stand before the typed tests below, which would otherwise instantiate this general form
// first.
template <class Record>
Defaults DocumentedDefaults() {
  return {};
}

Defaults Repeated(std::initializer_list<const char16_t*> names, double value) {
  Defaults defaults;
  for (const char16_t* name : names) defaults[name] = value;
  return defaults;
}

// insert keeps the value already there when a name comes twice, so the parts must not share a
// column. The lists below do not.
Defaults Joined(std::initializer_list<Defaults> parts) {
  Defaults all;
  for (const Defaults& part : parts) all.insert(part.begin(), part.end());
  return all;
}

// The numbers fall into groups: identifiers at -1, switches at 1, and for each of the twelve event
// kinds a thickness of 1 and a style of its own. A column of the class that is missing here is
// expected to start at zero.
template <>
Defaults DocumentedDefaults<CRecSettings>() {
  return Joined({Repeated({u"EncoderProtocolID", u"ChannelSetEncoderID", u"EncoderID1", u"EncoderID2", u"EncoderID3",
                           u"EncoderID4"},
                          -1),
                 Repeated({u"ShowAll", u"ShowVerificationOnStart", u"MultiSettingMessage", u"SwitchingWarning",
                           u"ScreenAutoResizing"},
                          1),
                 Repeated({u"UserEventThickness", u"ActivityEventThickness", u"StepEventThickness",
                           u"PhaseEventThickness", u"PauseEventThickness", u"ScreenChangeEventThickness",
                           u"TempONEventThickness", u"TempOFFEventThickness", u"AreaINEventThickness",
                           u"AreaOUTEventThickness", u"NewSettingEventThickness", u"AVSyncEventThickness"},
                          1),
                 Defaults{{u"UserEventStyle", 7}, {u"ActivityEventStyle", 2}, {u"StepEventStyle", 6},
                          {u"PhaseEventStyle", 5}, {u"PauseEventStyle", 3}, {u"ScreenChangeEventStyle", 4},
                          {u"TempONEventStyle", 7}, {u"TempOFFEventStyle", 3}, {u"AreaINEventStyle", 6},
                          {u"AreaOUTEventStyle", 5}, {u"NewSettingEventStyle", 4}, {u"AVSyncEventStyle", 2}}});
}
template <>
Defaults DocumentedDefaults<CRecSessions>() {
  return {{u"FullSaving", 1}};
}
template <>
Defaults DocumentedDefaults<CRecProtocol>() {
  return {{u"ExportType", 2}, {u"ExportHeader", -1}};
}
template <>
Defaults DocumentedDefaults<CRecChannelSetInfo>() {
  return {{u"GenericEncoderID_1", -1}};
}
template <>
Defaults DocumentedDefaults<CRecBargraph>() {
  return {{u"OutputAbove", 1}, {u"ShowScale", 1}, {u"ArrayItem", -1}, {u"DefaultZone2", -1}};
}
// The colour is held as the double 16711808 like any other number. A double takes a 32-bit value
// without loss, so the comparison stays exact.
template <>
Defaults DocumentedDefaults<CRecLinegraph>() {
  return {{u"TemplateColor", 0xFF0080}, {u"TemplateWidth", 2}, {u"LineWidth", 1}, {u"OutputAbove", 1},
          {u"ArrayItem", -1}};
}
template <>
Defaults DocumentedDefaults<CRecScreenInfo>() {
  return {{u"DefaultTimeFrame", 5}, {u"DefaultGraphMode", 1}};
}
// The same eight array items as in the histogram below, and in addition two offsets that start at
// 50.
template <>
Defaults DocumentedDefaults<CRecMultiLine>() {
  return Joined({Repeated({u"ArrayItem1", u"ArrayItem2", u"ArrayItem3", u"ArrayItem4", u"ArrayItem5", u"ArrayItem6",
                           u"ArrayItem7", u"ArrayItem8"},
                          -1),
                 Defaults{{u"Y1Offset", 50}, {u"Y2Offset", 50}}});
}
template <>
Defaults DocumentedDefaults<CRecHistogram>() {
  return Repeated({u"ArrayItem1", u"ArrayItem2", u"ArrayItem3", u"ArrayItem4", u"ArrayItem5", u"ArrayItem6",
                   u"ArrayItem7", u"ArrayItem8"},
                  -1);
}
template <>
Defaults DocumentedDefaults<CRecPacer>() {
  return {{u"LineWidth", 1}, {u"StableBreathing", 1}, {u"SymbolSize", 5}, {u"ShowRateValues", 1}};
}
template <>
Defaults DocumentedDefaults<CRecNumericInfo>() {
  return {{u"Precision", 2}, {u"ArrayItem", -1}};
}
template <>
Defaults DocumentedDefaults<CRecPercentage>() {
  return {{u"Align", 2}, {u"ArrayItem", -1}};
}
template <>
Defaults DocumentedDefaults<CRecFeedback>() {
  return {{u"SpeakerOptionAbove", -1}, {u"SpeakerOptionBelow", -1}, {u"PlayDuration", 1}};
}
template <>
Defaults DocumentedDefaults<CRecBBPacer>() {
  return {{u"LineWidth", 1},    {u"SymbolSize", 5}, {u"ShowRateValues", 1}, {u"BaseFrequency", 300},
          {u"LowerVolumeDuration", 30}, {u"SyncPeriod", 10}, {u"TargetFreq", 10}, {u"SpeedOfChange", 1}};
}

template <>
Defaults DocumentedDefaults<CRecAVIAnimation>() {
  return {{u"OutputAbove", 1}, {u"ArrayItem", -1}};
}
template <>
Defaults DocumentedDefaults<CRecPaletteAnimation>() {
  return {{u"OutputAbove", 1}, {u"ArrayItem", -1}};
}
// The template width starts at 1 here, but at 2 for CRecLinegraph.
template <>
Defaults DocumentedDefaults<CRecFilledGraph>() {
  return {{u"TemplateWidth", 1}, {u"ArrayItem", -1}};
}
template <>
Defaults DocumentedDefaults<CRecGrowingShape>() {
  return {{u"ArrayItem", -1}};
}
template <>
Defaults DocumentedDefaults<CRecScale>() {
  return {{u"ArrayItem", -1}};
}
template <>
Defaults DocumentedDefaults<CRecSpectrum>() {
  return {{u"TemplateWidth", 1}};
}
template <>
Defaults DocumentedDefaults<CRecPeriodicInstrument>() {
  return {{u"LineWidth", 1}};
}

// Collects the members that do not start at zero; text must start empty
// and a date at 0 with the status valid.
struct NonZeroMembers {
  // The visitor is handed over as a temporary, so what it finds has to reach the test through a
  // reference.
  Defaults& found;

  template <class T>
  void operator()(rec::Kind, const char16_t* column, T& member) {
    if constexpr (std::is_same_v<T, CString>) {
      // Texts and dates are checked on the spot because Defaults can hold numbers only.
      EXPECT_TRUE(member.IsEmpty()) << win32::ToUtf8(column);
    } else if constexpr (std::is_same_v<T, COleDateTime>) {
      EXPECT_EQ(member.GetStatus(), COleDateTime::valid) << win32::ToUtf8(column);
      EXPECT_EQ(member.m_dt, 0.0) << win32::ToUtf8(column);
    } else if (member != 0) {
      // Zeros are left out, in keeping with DocumentedDefaults, which names only the exceptions.
      found[column] = static_cast<double>(member);
    }
  }
};

template <class Record>
class RecordTable : public ::testing::Test {};

using AllTables = ::testing::Types<
    CRecClients,
    CRecSessions,
    CRecSettings,
    CRecExportSettings,
    CRecProtocol,
    CRecActivity,
    CRecStep,
    CRecPrompt,
    CRecStatistic,
    CRecInterStepStatistics,
    CRecTrendReports,
    CRecTrends,
    CRecTrendPoints,
    CRecTransition,
    CRecProtocolInfo,
    CRecActivityCycles,
    CRecStepDurations,
    CRecPromptDurations,
    CRecScreenSeeds,
    CRecVCSeeds,
    CRecActivityType,
    CRecStepType,
    CRecSensor,
    CRecEncoder,
    CRecEncoderProtocol,
    CRecAlgorithm,
    CRecSensorMode,
    CRecGeneralConstant,
    CRecArrayItemColors,
    CRecSessionSettings,
    CRecODStatistics,
    CRecRejection,
    CRecSensorLocations,
    CRecPhysChCriterions,
    CRecChannelSetName,
    CRecPresetInfo,
    CRecPreDefinedLabels,
    CRec3DSpectrum,
    CRecAVIAnimation,
    CRecBand,
    CRecBarChild,
    CRecBargraph,
    CRecBBPacer,
    CRecComponents,
    CRecConnection,
    CRecControlInfo,
    CRecCorrelation,
    CRecCounter,
    CRecDVDInstrument,
    CRecEPGroupImages,
    CRecEPInstrument,
    CRecFeedback,
    CRecFilledGraph,
    CRecGrowingShape,
    CRecHistogram,
    CRecLabelInfo,
    CRecLinegraph,
    CRecLinkInfo,
    CRecLissajous,
    CRecMovie,
    CRecMultiBand,
    CRecMultiBandSubsets,
    CRecMultiLine,
    CRecNumericChild,
    CRecNumericInfo,
    CRecPacer,
    CRecPacerChild,
    CRecPaletteAnimation,
    CRecPercentage,
    CRecPeriodicInstrument,
    CRecPictureInstrument,
    CRecPromptInfo,
    CRecScale,
    CRecScreenInfo,
    CRecSEAInstrument,
    CRecSettingsInstr,
    CRecSignalAsThreshold,
    CRecSpectrum,
    CRecSplittedVoices,
    CRecSTFT,
    CRecSwitch,
    CRecTargetCounter,
    CRecTemplatedLinegraph,
    CRecTextInstr,
    CRecTimeAboveCounter,
    CRecVideoInstrument,
    CRecZScore,
    CRecChannelSetInfo,
    CRecPhysChan,
    CRecVirtChan,
    CRecAlgSettings,
    CRecChannelBands,
    CRecVCSettings,
    CRecHTSettings,
    CRecPrescriptions>;
// Runs each typed test below once for each class in the list. A record class that is not entered
// there is not tested at all.
TYPED_TEST_SUITE(RecordTable, AllTables);

// One row goes through the class into the file and is read back by a second object, then checked
// twice: against the values stored, and column by column under its name.
TYPED_TEST(RecordTable, StoresAndReloadsEveryColumn) {
  const char16_t* templateName = TemplateOf<TypeParam>();
  // Stops before the null name is used to copy a template.
  ASSERT_NE(templateName, nullptr) << "no template holds " << win32::ToUtf8(TypeParam::kTableName);
  TempDir dir;
  const std::u16string path = CopyOfGenerated(dir, templateName);
  CADODatabase db;
  ASSERT_TRUE(db.Open(path.c_str()));
  EmptyTable<TypeParam>(db);
  {
    // With false, a class that takes the flag also writes its key, so the key column has to return
    // its sample value like the others.
    auto record = MakeRecord<TypeParam>(&db, false);
    ASSERT_TRUE(record->OpenTable(CADORecordset::openTable, false));
    EXPECT_EQ(record->GetRecordCount(), 0);  // templates are empty
    ASSERT_TRUE(record->AddNew());
    // The members are filled after AddNew, which loads the empty row into them, and before Update,
    // which stores them.
    record->VisitColumns(Sample{});
    ASSERT_TRUE(record->Update());
    record->Close();
  }
  // A new object, so that the values compared come from the table and cannot be left over in the
  // members that were stored.
  auto reread = MakeRecord<TypeParam>(&db, false);
  ASSERT_TRUE(reread->OpenTable(CADORecordset::openTable, true));
  ASSERT_EQ(reread->GetRecordCount(), 1);
  // This Sample counts from 0 again, as the one that filled the row did. The 1 is the number
  // expected for the first row of the emptied table.
  reread->VisitColumns(Compare{Sample{}, 1});
  reread->VisitColumns(ColumnHoldsMember{*reread});
}

// Sets the auto-numbered key member, wherever the class has one.
struct SetKey {
  int value;
  template <class T>
  void operator()(rec::Kind kind, const char16_t*, T& member) {
    // Keeps the assignment to int members. The kind is known only at run time, so without this the
    // line would also have to compile for texts and dates.
    if constexpr (std::is_same_v<T, int>) {
      if (kind == rec::Kind::Key || kind == rec::Kind::Auto) member = value;
    }
  }
};

// A key that the class may write (skipKeyOnStore false) keeps the member's
// number; otherwise the database numbers the row, whatever the member holds.
TYPED_TEST(RecordTable, KeyIsWrittenOnlyWhenTheClassMayWriteIt) {
  const auto columns = TypeParam::Columns();
  const auto key = std::find_if(columns.begin(), columns.end(), [](const rec::Column& c) {
    return c.kind == rec::Kind::Key || c.kind == rec::Kind::Auto;
  });
  // A class without a key or auto-numbered column has nothing to check, and its test passes here.
  if (key == columns.end()) return;
  TempDir dir;
  const std::u16string path = CopyOfGenerated(dir, TemplateOf<TypeParam>());
  CADODatabase db;
  ASSERT_TRUE(db.Open(path.c_str()));
  EmptyTable<TypeParam>(db);
  // Skipping comes first, while the table is still empty, so that the number given by the database
  // is 1. After a row with the key 500 it would be another.
  for (bool skip : {true, false}) {
    auto record = MakeRecord<TypeParam>(&db, skip);
    ASSERT_TRUE(record->OpenTable(CADORecordset::openTable, false));
    record->AddNew();
    record->VisitColumns(SetKey{500});
    record->Update();
  }
  // Kind::Key can be written when the flag allows it. Kind::Auto is numbered by the database in
  // both rounds.
  const bool writable = key->kind == rec::Kind::Key;
  // A plain recordset reads the rows without the record class, so its binders have no part in the
  // result.
  CADORecordset rows(&db);
  // The order is fixed by the key, since the expected lists are compared element by element.
  ASSERT_TRUE(rows.Open(CADORecordset::openQuery, (u"SELECT * FROM [" + std::u16string(TypeParam::kTableName) +
                                                     u"] ORDER BY [" + key->name + u"]").c_str(), true));
  std::vector<int> keys;
  for (; !rows.IsEOF(); rows.MoveNext()) {
    // Starts at 0 for each row, so no number carries over from the row before.
    int value = 0;
    rows.GetFieldInt(key->name, value);
    keys.push_back(value);
  }
  // Both rounds had 500 in the member. A writable key gives 1 and then 500, an auto-numbered one
  // gives 1 and 2.
  EXPECT_EQ(keys, (writable ? std::vector<int>{1, 500} : std::vector<int>{1, 2}));
}

TYPED_TEST(RecordTable, StartsAtDocumentedDefaults) {
  // No database is needed: the record is never opened, and its members are visited as the
  // constructor left them.
  auto record = MakeRecord<TypeParam>(nullptr, true);
  Defaults found;
  record->VisitColumns(NonZeroMembers{found});
  // The maps must match both ways: a default missing from the list fails, and so does a listed one
  // that the constructor does not set.
  EXPECT_EQ(found, DocumentedDefaults<TypeParam>());
}

}  // namespace
