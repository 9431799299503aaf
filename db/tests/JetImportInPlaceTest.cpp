// A data file an earlier installation left in Jet's own format, converted
// where it lies: our templates with rows, written as Jet files with the
// suite's block behind them, come back as databases of ours holding the
// same tables and rows, the block unchanged at the end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "JetFixtures.h"
#include "PausedProgram.h"
#include "WritingProcess.h"
#include "TemplateFiles.h"
#include "ado/Sqlite.h"
#include "db/DatabaseMaintenance.h"

namespace {

namespace fs = std::filesystem;
using testsupport::JetFileWriter;
using testsupport::JetVersion;

std::string Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Every table's rows as one text per row, for comparing two databases. A
// Yes/No column of Jet's holds No where ours may hold NULL.
std::vector<std::string> Dump(const std::u16string& path) {
  std::vector<std::string> out;
  ado::Connection c;
  c.Open(path);
  for (const std::u16string& table : c.TableNames()) {
    const ado::TableDef& def = *c.CurrentSchema().FindTable(table);
    ado::Statement rows(c.Handle(), u"SELECT * FROM [" + table + u"]");
    while (rows.Step()) {
      std::string line = win32::ToUtf8(table);
      for (int i = 0; i < rows.ColumnCount(); ++i) {
        ado::Cell v = rows.Column(i);
        if (v.IsNull() && def.columns[i].type.type == ado::adBoolean) v = ado::Cell(int64_t{0});
        line += "|" + (v.IsNull() ? std::string("<null>") : v.IsText() ? win32::ToUtf8(v.Text())
                                                                          : v.IsNumber() ? std::to_string(v.Number())
                                                                                         : "<bytes>");
      }
      out.push_back(line);
    }
  }
  return out;
}

// The suite's block behind a file: its tag, its own length, a version.
std::vector<uint8_t> Block(size_t size) {
  std::vector<uint8_t> block(size, 0x33);
  const uint32_t header[3] = {0xC919C002, static_cast<uint32_t>(size), 660001};
  std::memcpy(block.data(), header, sizeof header);
  return block;
}

struct InPlaceCase {
  const char* what;
  JetVersion version;
  size_t blockSize;  // 0: nothing behind the pages
};

class JetImportInPlace : public ::testing::TestWithParam<InPlaceCase> {
 protected:
  TempDir dir_;
};

TEST_P(JetImportInPlace, KeepsTablesRowsAndTheBlockBehind) {
  const std::u16string source = CopyOfGenerated(dir_, u"Protocols.emp");
  {
    ado::Connection c;
    c.Open(source);
    c.Execute(u"INSERT INTO [Protocol] ([Description], [Category]) VALUES ('Evening \u00e9t\u00e9', 'Calm')");
    c.Execute(u"INSERT INTO [Step] ([ActivityNumber], [StepNumber]) VALUES (1, 2)");
  }
  JetFileWriter writer(GetParam().version);
  for (const auto& t : testsupport::JetTablesOf(source)) writer.AddTable(t);
  const fs::path jet = dir_.path() / "Evening.prt";
  const std::vector<uint8_t> block = GetParam().blockSize ? Block(GetParam().blockSize) : std::vector<uint8_t>{};
  writer.Write(jet.string(), block);
  const CString path(win32::WindowsPath(jet.string()).c_str());
  const CString folder(win32::WindowsPath(dir_.path().string()).c_str());
  EXPECT_TRUE(IsJetFormatFile(path));

  ASSERT_TRUE(ImportJetDatabaseFile(path, folder));
  EXPECT_FALSE(IsJetFormatFile(path));
  const std::string after = Bytes(jet);
  EXPECT_EQ(after.compare(0, 15, "SQLite format 3"), 0);
  EXPECT_TRUE(after.substr(after.size() - block.size()) == std::string(block.begin(), block.end()));
  EXPECT_EQ(Dump(path.GetString()), Dump(source));
  // Nothing but the two files is left in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()), 2);
}

INSTANTIATE_TEST_SUITE_P(Files, JetImportInPlace,
                         ::testing::Values(InPlaceCase{"Jet4", JetVersion::Jet4, 2088},
                                           InPlaceCase{"Jet4Bare", JetVersion::Jet4, 0},
                                           InPlaceCase{"Jet3LongerThanAPage", JetVersion::Jet3, 2088},
                                           InPlaceCase{"Jet3Short", JetVersion::Jet3, 12}),
                         [](const auto& info) { return std::string(info.param.what); });

// The file is claimed before it is read, until the converted file is in its
// place: a process that opens the file and writes while another process
// converts it (held as it closes the converted file for the first time)
// waits, and then writes to the converted file.
TEST(JetImportClaimed, AWriterWhileTheFileIsConvertedWritesToTheConvertedFile) {
  TempDir dir;
  JetFileWriter writer(JetVersion::Jet4);
  for (const auto& t : testsupport::JetTablesOf(CopyOfGenerated(dir, u"Protocols.emp"))) writer.AddTable(t);
  const fs::path jet = dir.path() / "Evening.prt";
  writer.Write(jet.string());
  testx::PausedProgram conversion(AURELON_PAUSE_AT_CLOSE_LIBRARY, (dir.path() / "JetImport-*").string(),
                                  AURELON_DB_REPLACER, {"importjet", jet.string(), dir.path().string()});
  ASSERT_TRUE(conversion.AwaitHeld()) << "never held";
  const std::u16string path = win32::WindowsPath(jet.string());
  testx::WritingProcess late(path, u"INSERT INTO [Step] ([ActivityNumber], [StepNumber]) VALUES (1, 9)");
  ASSERT_TRUE(late.Started());
  late.Go();
  EXPECT_TRUE(late.AwaitEndOrLockWaitOn(jet.string())) << "the writer was not kept out";
  conversion.Resume();
  EXPECT_EQ(conversion.WaitFor(std::chrono::seconds(60)), 0);
  ASSERT_TRUE(late.Ended()) << "the writer could not write";
  EXPECT_FALSE(IsJetFormatFile(CString(path.c_str())));
  ado::Connection converted;
  converted.Open(path);
  ado::Statement rows(converted.Handle(), u"SELECT COUNT(*) FROM [Step] WHERE [StepNumber] = 9");
  ASSERT_TRUE(rows.Step());
  EXPECT_EQ(rows.Column(0).Number(), 1);
}

TEST(JetImportRefused, DamagedFileStaysAsItWas) {
  TempDir dir;
  JetFileWriter writer(JetVersion::Jet4);
  for (const auto& t : testsupport::JetTablesOf(GeneratedFile(u"Presets.emp"))) writer.AddTable(t);
  std::vector<uint8_t> bytes = writer.Bytes();
  std::fill(bytes.begin() + 2 * 4096, bytes.begin() + 3 * 4096, 0x00);  // the catalogue's page
  const fs::path file = dir.path() / "Broken.fvr";
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const CString path(win32::WindowsPath(file.string()).c_str());
  EXPECT_FALSE(ImportJetDatabaseFile(path, CString(win32::WindowsPath(dir.path().string()).c_str())));
  EXPECT_TRUE(Bytes(file) == std::string(bytes.begin(), bytes.end()));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
  // A file of ours is no Jet file to convert.
  EXPECT_FALSE(ImportJetDatabaseFile(CString(GeneratedFile(u"Presets.emp").c_str()), CString(_T("/tmp"))));
}

}  // namespace
