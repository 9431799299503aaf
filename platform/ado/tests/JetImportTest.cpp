// Files in Jet's own format, as an earlier installation left them, read
// through libmdb and converted into this engine's databases. The fixtures
// come from our own writer (testsupport/JetFileWriter), which mdbtools'
// programs check on their own in testsupport's tests.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "JetFileWriter.h"
#include "NumericLocale.h"
#include "TempDir.h"
#include "ado/Connection.h"
#include "ado/Database.h"
#include "ado/JetFile.h"
#include "ado/JetFileProcess.h"
#include "ado/JetPropertyBlocks.h"
#include "com/ComUtil.h"
#include "win32/Path.h"
#include "win32/Utf.h"

namespace ado {
namespace {

using testsupport::JetColumn;
using testsupport::JetFileWriter;
using testsupport::JetIndex;
using testsupport::JetTable;
using testsupport::JetType;
using testsupport::JetValue;
using testsupport::JetVersion;

std::vector<uint8_t> FileBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One row of the type table: the value written and the value read back.
struct TypeCase {
  const char* what;
  JetColumn column;
  JetValue written;
  Cell expected;
  ColumnType type;
};

std::vector<TypeCase> TypeCases(JetVersion v) {
  const bool jet4 = v == JetVersion::Jet4;
  const std::u16string accents = u"Zo\u00eb Fran\u00e7ois \u00e9t\u00e9";
  const std::u16string longMemo(jet4 ? 9000 : 5000, u'm');
  std::vector<TypeCase> cases = {
      {"null long", {u"C", JetType::Long}, JetValue{}, Cell(), {adInteger}},
      {"empty text", {u"C", JetType::Text, 40}, std::u16string(), Cell(std::u16string()), {adVarWChar, 40}},
      {"accented text", {u"C", JetType::Text, 40}, accents, Cell(accents), {adVarWChar, 40}},
      {"null text", {u"C", JetType::Text, 40}, JetValue{}, Cell(), {adVarWChar, 40}},
      {"short memo", {u"C", JetType::Memo}, std::u16string(u"note"), Cell(std::u16string(u"note")), {adLongVarWChar}},
      {"long memo", {u"C", JetType::Memo}, longMemo, Cell(longMemo), {adLongVarWChar}},
      {"byte limit", {u"C", JetType::Byte}, int64_t{255}, Cell(int64_t{255}), {adUnsignedTinyInt}},
      {"integer low", {u"C", JetType::Integer}, int64_t{-32768}, Cell(int64_t{-32768}), {adSmallInt}},
      {"integer high", {u"C", JetType::Integer}, int64_t{32767}, Cell(int64_t{32767}), {adSmallInt}},
      {"long low", {u"C", JetType::Long}, int64_t{std::numeric_limits<int32_t>::min()},
       Cell(int64_t{std::numeric_limits<int32_t>::min()}), {adInteger}},
      {"long high", {u"C", JetType::Long}, int64_t{std::numeric_limits<int32_t>::max()},
       Cell(int64_t{std::numeric_limits<int32_t>::max()}), {adInteger}},
      {"currency", {u"C", JetType::Currency}, int64_t{-123456789}, Cell(-12345.6789), {adCurrency}},
      {"single", {u"C", JetType::Single}, 0.1, Cell(static_cast<double>(0.1f)), {adSingle}},
      {"double", {u"C", JetType::Double}, -1.0e300, Cell(-1.0e300), {adDouble}},
      {"date and time", {u"C", JetType::DateTime}, 45291.75, Cell(45291.75), {adDate}},
      {"date before 1900", {u"C", JetType::DateTime}, -700.5, Cell(-700.5), {adDate}},
      {"yes", {u"C", JetType::Boolean}, true, Cell(int64_t{-1}), {adBoolean}},
      {"no", {u"C", JetType::Boolean}, false, Cell(int64_t{0}), {adBoolean}},
      {"binary", {u"C", JetType::Binary, 8}, std::vector<uint8_t>{0, 1, 254, 255}, Cell(Blob{0, 1, 254, 255}),
       {adVarBinary, 8}},
      {"long binary", {u"C", JetType::OleObject}, std::vector<uint8_t>(6000, 0xA5), Cell(Blob(6000, 0xA5)),
       {adLongVarBinary}},
  };
  if (jet4) {
    const std::u16string greek = u"\u0391\u03b8\u03ae\u03bd\u03b1";
    cases.push_back({"text beyond a code page", {u"C", JetType::Text, 20}, greek, Cell(greek), {adVarWChar, 20}});
    JetColumn plain{u"C", JetType::Text, 20};
    plain.compressedText = false;
    cases.push_back({"uncompressed text", plain, std::u16string(u"plain"), Cell(std::u16string(u"plain")),
                     {adVarWChar, 20}});
  }
  return cases;
}

class JetImport : public ::testing::TestWithParam<JetVersion> {
 protected:
  std::u16string Write(const std::string& name, const std::vector<JetTable>& tables,
                       const std::vector<uint8_t>& trailer = {}) {
    JetFileWriter writer(GetParam());
    for (const JetTable& t : tables) writer.AddTable(t);
    writer.Write((dir_.path() / name).string(), trailer);
    return dir_.File(name);
  }

  std::u16string Import(const std::u16string& source) {
    const std::u16string destination = dir_.File("imported.mdb");
    EXPECT_EQ(CompactDatabase(source, destination), S_OK);
    return destination;
  }

  static JetTable Clients() {
    JetTable t{u"Clients"};
    t.columns = {{u"ClientID", JetType::Long, 0, true, true},
                 {u"Name", JetType::Text, 50, true, false, true, u"\"nobody\""},
                 {u"Group", JetType::Integer, 0, false, false, true, u"3"}};
    t.indexes = {{u"PrimaryKey", {u"ClientID"}, true}, {u"NameIndex", {u"Name", u"Group"}, false, true}};
    for (int i = 1; i <= 400; ++i)
      t.rows.push_back({int64_t{i * 2}, std::u16string(u"Client ") + std::u16string(1, u'A' + i % 26) +
                                            std::u16string(1, u'a' + i / 26),
                        int64_t{i % 7}});
    return t;
  }

  // The conversion of a damaged file fails, names the file unreadable and
  // leaves no destination.
  void ExpectNamedUnreadable(const std::u16string& source) {
    try {
      JetFileProcess file(source);
      for (const JetTableInfo& table : file.Tables()) file.ReadRows(table.name, [](const std::vector<Cell>&) {});
      ADD_FAILURE() << "read whole";
    } catch (const _com_error& e) {
      EXPECT_EQ(std::u16string(e.Description()), u"Unrecognized database format '" + source + u"'.");
    }
    EXPECT_NE(CompactDatabase(source, dir_.File("out.mdb")), S_OK);
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "out.mdb"));
  }

  TempDir dir_;
};

TEST_P(JetImport, ReadsEveryTypeBackEqual) {
  const auto cases = TypeCases(GetParam());
  JetTable t{u"Types"};
  t.columns.push_back({u"Row", JetType::Long});
  for (size_t i = 0; i < cases.size(); ++i) {
    JetColumn c = cases[i].column;
    c.name = u"C" + std::u16string(1, static_cast<char16_t>(u'A' + i));
    t.columns.push_back(c);
  }
  // One row per case, the case's column holding its value, the others NULL
  // (or No): values of a row never mask each other's faults.
  for (size_t r = 0; r < cases.size(); ++r) {
    std::vector<JetValue> row(t.columns.size());
    row[0] = int64_t(r);
    for (size_t i = 0; i < cases.size(); ++i)
      if (cases[i].column.type == JetType::Boolean) row[i + 1] = false;
    row[r + 1] = cases[r].written;
    t.rows.push_back(row);
  }
  const std::u16string imported = Import(Write("types.mdb", {t}));
  Connection c;
  c.Open(imported);
  const TableDef* def = c.CurrentSchema().FindTable(u"Types");
  ASSERT_NE(def, nullptr);
  Statement s(c.Handle(), u"SELECT * FROM [Types] ORDER BY [Row]");
  for (size_t r = 0; r < cases.size(); ++r) {
    SCOPED_TRACE(cases[r].what);
    EXPECT_EQ(def->columns[r + 1].type, cases[r].type);
    ASSERT_TRUE(s.Step());
    const Cell value = s.Column(static_cast<int>(r + 1));
    if (cases[r].expected.IsReal()) {
      ASSERT_TRUE(value.IsNumber());
      EXPECT_DOUBLE_EQ(value.Number(), cases[r].expected.Real());
    } else {
      EXPECT_TRUE(value == cases[r].expected);
    }
  }
  EXPECT_FALSE(s.Step());
}

TEST_P(JetImport, KeepsKeyIndexesDefaultsAndAutoNumbers) {
  const std::u16string imported = Import(Write("clients.mdb", {Clients()}));
  Connection c;
  c.Open(imported);
  // Auto-numbers go on after the largest, the defaults are kept.
  c.Execute(u"INSERT INTO [Clients] ([Name]) VALUES ('New')");
  c.Execute(u"INSERT INTO [Clients] ([Group]) VALUES (1)");
  {
    Statement last(c.Handle(), u"SELECT [ClientID], [Group] FROM [Clients] WHERE [Name] = 'New'");
    ASSERT_TRUE(last.Step());
    EXPECT_EQ(last.Column(0).Integer(), 801);
    EXPECT_EQ(last.Column(1).Number(), 3);
    Statement named(c.Handle(), u"SELECT COUNT(*) FROM [Clients] WHERE [Name] = 'nobody'");
    ASSERT_TRUE(named.Step());
    EXPECT_EQ(named.Column(0).Integer(), 1);
  }
  // The key holds, the unique index holds, each under the name it had.
  EXPECT_THROW(c.Execute(u"INSERT INTO [Clients] ([ClientID], [Name]) VALUES (2, 'Twice')"), _com_error);
  EXPECT_THROW(c.Execute(u"INSERT INTO [Clients] ([Name], [Group]) VALUES ('New', 3)"), _com_error);
  EXPECT_THROW(c.Execute(u"ALTER TABLE [Clients] ADD CONSTRAINT [Other] PRIMARY KEY ([Name])"), _com_error);
  for (const char16_t* sql : {u"ALTER TABLE [Clients] DROP CONSTRAINT [NameIndex]",
                              u"INSERT INTO [Clients] ([Name], [Group]) VALUES ('New', 3)"}) {
    try {
      c.Execute(sql);
    } catch (const _com_error& e) {
      ADD_FAILURE() << win32::ToUtf8(sql) << ": " << win32::ToUtf8(std::u16string(e.Description()));
    }
  }
  EXPECT_THROW(c.Execute(u"INSERT INTO [Clients] ([Name]) VALUES (NULL)"), _com_error);
}

TEST_P(JetImport, LeavesTheEngineTablesAndTheTrailerBehind) {
  JetTable modules{u"MSysModules2"};
  modules.system = true;
  modules.columns = {{u"Id", JetType::Long}};
  modules.rows = {{int64_t{1}}};
  JetTable flagless = modules;  // a user table by its flags, the engine's by its name
  flagless.name = u"MSysModules";
  flagless.system = false;
  const std::vector<uint8_t> trailer(3000, 0x5A);
  const std::u16string imported = Import(Write("modules.mdb", {modules, flagless, Clients()}, trailer));
  Connection c;
  c.Open(imported);
  EXPECT_EQ(c.TableNames(), std::vector<std::u16string>{u"Clients"});
  Statement count(c.Handle(), u"SELECT COUNT(*) FROM [Clients]");
  ASSERT_TRUE(count.Step());
  EXPECT_EQ(count.Column(0).Integer(), 400);
}

// Damage found anywhere fails the conversion and leaves no destination.
TEST_P(JetImport, RefusesADamagedFile) {
  const std::u16string source = Write("whole.mdb", {Clients()});
  const auto whole = FileBytes(dir_.path() / "whole.mdb");
  const size_t page = GetParam() == JetVersion::Jet4 ? 4096 : 2048;
  struct Damage {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Damage> damages;
  damages.push_back({"cut inside the data pages", {whole.begin(), whole.begin() + 5 * page + 100}});
  damages.push_back({"catalogue page overwritten", whole});
  std::fill(damages.back().bytes.begin() + 2 * page, damages.back().bytes.begin() + 3 * page, 0xEE);
  damages.push_back({"header only", {whole.begin(), whole.begin() + page}});
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    const auto path = dir_.path() / "damaged.mdb";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(d.bytes.data()), static_cast<std::streamsize>(d.bytes.size()));
    const std::u16string destination = dir_.File("out.mdb");
    EXPECT_NE(CompactDatabase(dir_.File("damaged.mdb"), destination), S_OK);
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "out.mdb"));
    EXPECT_EQ(FileBytes(path), d.bytes);
  }
}

// A table's usage map tells libmdb where its rows lie; one it could not
// read (a row of no bytes) would send it through a null map.
TEST_P(JetImport, NamesAFileWhoseUsageMapIsEmptyUnreadable) {
  JetTable t = Clients();
  t.name = u"Groups";
  t.emptyUsageMap = true;
  ExpectNamedUnreadable(Write("usage-map-empty.mdb", {Clients(), t}));
}

// Jet drops a column from a table's definition and leaves its values in
// the rows until the file is compacted: the columns behind it keep their
// numbers, and each value still lands in its own column, the key on its
// own column too.
TEST_P(JetImport, ValuesLandInTheirOwnColumnsBehindADroppedOne) {
  JetTable t{u"Sessions"};
  JetColumn droppedNote{u"OldNote", JetType::Text, 20};
  droppedNote.deleted = true;
  JetColumn droppedScore{u"OldScore", JetType::Double};
  droppedScore.deleted = true;
  t.columns = {{u"Id", JetType::Long},       droppedNote, {u"Note", JetType::Text, 20}, droppedScore,
               {u"Count", JetType::Integer}, {u"Done", JetType::Boolean}};
  t.indexes = {{u"PrimaryKey", {u"Count"}, true}};
  for (int i = 0; i < 30; ++i)
    t.rows.push_back({int64_t{i}, std::u16string(u"dropped"), u"note " + std::u16string(1, char16_t(u'a' + i % 26)),
                      -1.0 * i, int64_t{100 + i}, i % 2 == 0});
  const std::u16string imported = Import(Write("dropped.mdb", {t}));
  Connection c;
  c.Open(imported);
  const TableDef* def = c.CurrentSchema().FindTable(u"Sessions");
  ASSERT_NE(def, nullptr);
  ASSERT_EQ(def->columns.size(), 4u);
  EXPECT_EQ(def->columns[1].name, u"Note");
  EXPECT_EQ(def->columns[2].name, u"Count");
  Statement s(c.Handle(), u"SELECT [Id], [Note], [Count], [Done] FROM [Sessions] ORDER BY [Id]");
  for (int i = 0; i < 30; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(s.Step());
    EXPECT_EQ(s.Column(0).Integer(), i);
    EXPECT_TRUE(s.Column(1) == Cell(u"note " + std::u16string(1, char16_t(u'a' + i % 26))));
    EXPECT_EQ(s.Column(2).Integer(), 100 + i);
    EXPECT_EQ(s.Column(3).Integer(), i % 2 == 0 ? -1 : 0);
  }
  EXPECT_FALSE(s.Step());
  EXPECT_THROW(c.Execute(u"INSERT INTO [Sessions] ([Id], [Count]) VALUES (99, 100)"), _com_error);
}

// An exact-decimal column of a Jet 4 file reads back with its fraction, also
// inside a program that runs with a decimal-comma numeric locale.
TEST(JetDecimals, ADecimalColumnKeepsItsFractionUnderADecimalCommaLocale) {
  NumericLocale locale("es_ES.UTF-8");
  JetTable t{u"Doses"};
  JetColumn amount{u"Amount", JetType::Numeric, 10};
  amount.scale = 2;
  t.columns = {{u"Id", JetType::Long}, amount};
  t.rows = {{int64_t{1}, int64_t{1234}}, {int64_t{2}, int64_t{-5}}};
  TempDir dir;
  JetFileWriter writer(JetVersion::Jet4);  // exact decimals came with Jet 4
  writer.AddTable(t);
  writer.Write((dir.path() / "decimal.mdb").string());
  ASSERT_EQ(CompactDatabase(dir.File("decimal.mdb"), dir.File("imported.mdb")), S_OK);
  Connection c;
  c.Open(dir.File("imported.mdb"));
  Statement s(c.Handle(), u"SELECT [Amount] FROM [Doses] ORDER BY [Id]");
  for (const double expected : {12.34, -0.05}) {
    ASSERT_TRUE(s.Step());
    EXPECT_DOUBLE_EQ(s.Column(0).Number(), expected);
  }
}

// A column's number comes from the file: one that names no place of its
// table, or the place of another column, is damage.
TEST_P(JetImport, RefusesColumnsNumberedOutsideTheirTable) {
  const struct {
    const char* what;
    uint16_t number;
  } cases[] = {{"numbered past the table", 96}, {"numbered as another", 3}, {"numbered one past", 13}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    JetTable t{u"Wide"};
    std::vector<JetValue> row;
    for (int i = 0; i < 13; ++i) {
      t.columns.push_back({u"C" + std::u16string(1, char16_t(u'A' + i)), JetType::Long});
      row.push_back(int64_t{i});
    }
    t.columns[7].numberInFile = c.number;
    t.rows = {row, row};
    const std::u16string source = Write("numbered.mdb", {t});
    EXPECT_NE(CompactDatabase(source, dir_.File("out.mdb")), S_OK);
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "out.mdb"));
  }
}

TEST_P(JetImport, TellsTheEngineOfAFile) {
  const std::u16string source = Write("clients.mdb", {Clients()});
  bool needsConversion = false;
  EXPECT_EQ(GetEngineType(source, needsConversion), 4);
  EXPECT_TRUE(needsConversion);
  EXPECT_TRUE(JetFile::HasJetSignature(source));
  EXPECT_FALSE(JetFile::HasJetSignature(Import(source)));
}

// Damaged files on which libmdb itself fails, as the fuzzing found them: on
// one it reads a property block past its page, on the other it loops
// printing warnings; as the memory behind the page lies it crashes, loops
// or reads garbage, so what it answers differs from build to build. The
// reading runs in a child of its own: the caller goes on whatever happens,
// and a file it refuses is named unreadable.
TEST(JetFileProcess, FilesLibmdbFailsOnLeaveTheCallerRunning) {
  const struct {
    const char* file;
    JetFileProcess::Limits limits;
  } cases[] = {
      {"crashes-libmdb-reading-properties.mdb", {}},
      {"loops-libmdb.mdb", {.processorSeconds = 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::u16string path = win32::WindowsPath(std::string(AURELON_JET_TEST_FILES) + "/" + c.file);
    for (int attempt = 0; attempt < 3; ++attempt) {
      try {
        JetFileProcess file(path, c.limits);
        for (const JetTableInfo& table : file.Tables()) file.ReadRows(table.name, [](const std::vector<Cell>&) {});
      } catch (const _com_error& e) {
        EXPECT_EQ(std::u16string(e.Description()), u"Unrecognized database format '" + path + u"'.");
      }
    }
  }
}

// Damaged files on which libmdb fails inside its reading of the catalogue,
// before any table is opened, as the fuzzing found them: the catalogue's
// own table without its map of pages, property blocks whose lengths send
// libmdb round for ever (printing a warning each time) or allocating
// without end. The catalogue is checked before libmdb reads it, so each is
// named unreadable at once, in this process as in the conversion's child.
TEST(JetFile, FilesThatWouldStopLibmdbInTheCatalogueAreNamedUnreadable) {
  for (const char* name : {"catalogue-without-usage-map.mdb", "properties-endless-loop-1.mdb",
                           "properties-endless-loop-2.mdb", "properties-unbounded-memory.mdb",
                           "crashes-libmdb-reading-properties.mdb", "loops-libmdb.mdb"}) {
    SCOPED_TRACE(name);
    const std::u16string path = win32::WindowsPath(std::string(AURELON_JET_TEST_FILES) + "/" + name);
    const std::u16string unreadable = u"Unrecognized database format '" + path + u"'.";
    try {
      const JetFile file(path);
      ADD_FAILURE() << "opened";
    } catch (const _com_error& e) {
      EXPECT_EQ(std::u16string(e.Description()), unreadable);
    }
    try {
      const JetFileProcess file(path);
      ADD_FAILURE() << "opened in the child";
    } catch (const _com_error& e) {
      EXPECT_EQ(std::u16string(e.Description()), unreadable);
    }
  }
}

// The lengths of an object's property blocks, as libmdb would follow them:
// a sound block (the names, then one column's values) and each length of
// it broken.
TEST(JetPropertyBlocks, EveryLengthMustKeepInsideItsBlock) {
  const std::vector<uint8_t> sound = {
      'M', 'R', '2', 0,                        // the mark
      10, 0, 0, 0, 0x80, 0, 2, 0, 'D', 0,      // names: one of two bytes
      24, 0, 0, 0, 1, 0,                       // a column's values
      8, 0, 0, 0, 2, 0, 'C', 0,                //   of the column "C"
      10, 0, 0, 1, 0, 0, 2, 0, '0', 0,         //   "D" = "0"
  };
  ASSERT_TRUE(PropertyBlocksKeepInside(sound));
  const struct {
    const char* what;
    size_t at;
    uint8_t value;
  } damages[] = {
      {"a block of no length", 4, 0},         {"a block past the end", 4, 200},
      {"a name past its block", 10, 9},        {"a values block of no length", 14, 0},
      {"a column name past its block", 24, 40}, {"an entry of no length", 28, 0},
      {"an entry past its block", 28, 30},      {"a value past its entry", 34, 3},
      {"a name not in the names", 32, 1},
  };
  for (const auto& d : damages) {
    std::vector<uint8_t> damaged = sound;
    damaged[d.at] = d.value;
    EXPECT_FALSE(PropertyBlocksKeepInside(damaged)) << d.what;
  }
  std::vector<uint8_t> cut(sound.begin(), sound.end() - 1);
  EXPECT_FALSE(PropertyBlocksKeepInside(cut)) << "cut short";
  EXPECT_TRUE(PropertyBlocksKeepInside({'X', 'Y', 'Z', 0, 0})) << "without the mark libmdb reads none";
}

// Through the conversion a program runs: whatever libmdb does with the file,
// a conversion that fails leaves no destination.
TEST(JetFileProcess, TheConversionOfSuchAFileLeavesADestinationOnlyWhenItSucceeds) {
  TempDir dir;
  const std::u16string source =
      win32::WindowsPath(std::string(AURELON_JET_TEST_FILES) + "/crashes-libmdb-reading-properties.mdb");
  const auto destination = dir.path() / "out.mdb";
  for (int attempt = 0; attempt < 5; ++attempt) {
    const HRESULT converted = CompactDatabase(source, dir.File("out.mdb"));
    EXPECT_EQ(std::filesystem::exists(destination), converted == S_OK);
    std::filesystem::remove(destination);
  }
}

// A child that runs past its processor time or its memory ends there, and
// the file it was reading is named unreadable: a sound file of many rows,
// read with no processor time or no memory to spare.
TEST(JetFileProcess, AChildPastItsLimitsEndsAndTheFileIsNamedUnreadable) {
  TempDir dir;
  JetTable t{u"Many"};
  t.columns = {{u"Id", JetType::Long}, {u"Note", JetType::Memo}};
  for (int i = 0; i < 20000; ++i) t.rows.push_back({int64_t{i}, std::u16string(100, u'n')});
  JetFileWriter writer(JetVersion::Jet4);
  writer.AddTable(t);
  writer.Write((dir.path() / "many.mdb").string());
  const std::u16string path = dir.File("many.mdb");
  const struct {
    const char* what;
    JetFileProcess::Limits limits;
  } cases[] = {
      {"no processor time", {.processorSeconds = 0}},
      {"no memory beyond the parent's", {.memoryBeyondParent = 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      JetFileProcess file(path, c.limits);
      for (const JetTableInfo& table : file.Tables()) file.ReadRows(table.name, [](const std::vector<Cell>&) {});
      ADD_FAILURE() << "read whole";
    } catch (const _com_error& e) {
      EXPECT_EQ(std::u16string(e.Description()), u"Unrecognized database format '" + path + u"'.");
    }
  }
  // With the usual limits the same file reads whole.
  JetFileProcess file(path);
  size_t rows = 0;
  file.ReadRows(u"Many", [&](const std::vector<Cell>&) { ++rows; });
  EXPECT_EQ(rows, 20000u);
}

INSTANTIATE_TEST_SUITE_P(Versions, JetImport, ::testing::Values(JetVersion::Jet4, JetVersion::Jet3),
                         [](const auto& info) { return info.param == JetVersion::Jet4 ? "Jet4" : "Jet3"; });

}  // namespace
}  // namespace ado
