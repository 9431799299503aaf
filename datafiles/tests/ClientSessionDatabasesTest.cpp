/*
 * Checks how session and client rows are copied between databases, how an old database file is
 * converted in place, and how the channels of algorithm 64 are gathered from a channel set. Tests
 * build small databases from the .emp templates, add rows, run the call and read the result back.
 * The conversion tests share a pattern: ClSn.dat is made again in another state, converted, and
 * then examined for what became of it. MessageLog catches the message boxes, so a test can tell a
 * silent success from a reported failure.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "JetFixtures.h"
#include "SessionFixtures.h"
#include "datafiles/Algorithm64Channels.h"
#include "datafiles/ClientSessionDatabases.h"
#include "datafiles/MessageBoxes.h"
#include "db/ClientRecords.h"
#include "db/DatabaseMaintenance.h"

namespace fs = std::filesystem;
using namespace testenv;

namespace {

class ClientSessionDatabasesTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    FreshFolder("Clients");
    fs::create_directories(DataRoot() / "Clients" / "7");
    clients_ = MakeDatabase("Main.emp", folder_ / "csdb.qzr");
  }
  // The marker channel is set to 4 so that a copy can be seen to drop it.
  void AddSession(const CString& file, int client, int session, const TCHAR* description) {
    AddRow<CRecSessions>(file, [&](CRecSessions& r) {
      r.ClientID = client;
      r.SessionID = session;
      r.Description = description;
      r.Duration = 60.0f;
      r.TemporaryMarkerVChannel = 4;
    });
  }
  // Sessions of ClSn.dat: session -> (client, description, marker channel).
  static std::map<int, std::tuple<int, CString, int>> ClientSessions(const CString& file) {
    // Keyed by session id, so two rows of one session would show as one, the later read.
    std::map<int, std::tuple<int, CString, int>> rows;
    ForEachFixtureRow<CRecSessions>(file, [&](CRecSessions& r) {
      rows[r.SessionID] = {r.ClientID, r.Description, r.TemporaryMarkerVChannel};
    });
    return rows;
  }
  // An old per-client database: the template with the old engine's module
  // table and the statements applied.
  CString OldDatabase(std::initializer_list<const TCHAR*> statements) {
    const CString path = MakeDatabase("ClSn.emp", folder_ / "ClSn.dat", statements);
    CADODatabase database;
    EXPECT_TRUE(database.Open(path));
    // The table marks the file as one from the old engine; the template alone counts as current.
    EXPECT_TRUE(database.Execute(_T("CREATE TABLE MSysModules (Name VARCHAR(255))")));
    return path;
  }
  CString clients_;
};

TEST_F(ClientSessionDatabasesTest, SessionRowsReachTheClientsOwnDatabase) {
  AddSession(clients_, 9, 3, _T("three"));
  AddSession(clients_, 9, 5, _T("five"));
  const CString clientDatabase = SuitePath(DataRoot() / "Clients" / "7" / "ClSn.dat");
  CADODatabase database;
  ASSERT_TRUE(database.Open(clients_));
  CRecSessions source(&database);
  source.OpenTable(CADORecordset::openTable, true);
  MessageLog messages;
  // The last argument picks one session, and 0 copies them all. With false the call adds only to a
  // file that exists, so without one it does nothing.
  CopySessionsToClientDb(nullptr, source, 7, false, 0);  // append mode without a target
  EXPECT_FALSE(fs::exists(DataRoot() / "Clients" / "7" / "ClSn.dat"));

  CopySessionsToClientDb(nullptr, source, 7, true, 0);
  auto rows = ClientSessions(clientDatabase);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows.at(3), std::make_tuple(7, CString(_T("three")), 0));  // the marker is not copied
  EXPECT_EQ(rows.at(5), std::make_tuple(7, CString(_T("five")), 0));

  // The source connection is closed while the helper adds a row to the same file, then opened
  // again to read it.
  source.Close();
  database.Close();
  AddSession(clients_, 7, 5, _T("five again"));
  ASSERT_TRUE(database.Open(clients_));
  source.OpenTable(CADORecordset::openTable, true);
  // Session 5 now has two source rows. The target ends with one row for it, holding the later
  // text, and session 3 from the first copy stays, so true doesn't start the file afresh.
  CopySessionsToClientDb(nullptr, source, 7, true, 5);
  rows = ClientSessions(clientDatabase);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(std::get<1>(rows.at(5)), CString(_T("five again")));
  EXPECT_TRUE(messages.texts.empty());
}

TEST_F(ClientSessionDatabasesTest, ClientRowsWithOrWithoutANewKey) {
  AddRow<CRecClients>(clients_, [](CRecClients& r) {
    r.ClientID = 40;
    r.LastName = _T("Lind");
    r.Notes = _T("quiet");
  }, false);
  const CString other = MakeDatabase("Main.emp", folder_ / "other.qzr");
  AddRow<CRecClients>(other, [](CRecClients& r) { r.ClientID = 40; }, false);
  CADODatabase from;
  CADODatabase to;
  ASSERT_TRUE(from.Open(clients_));
  ASSERT_TRUE(to.Open(other));
  CRecClients source(&from, false);
  CRecClients target(&to, true);
  source.OpenTable(CADORecordset::openTable, true);
  target.OpenTable(CADORecordset::openTable, false);
  // The target already has a client 40, so the copy is asked to take a new key and leave that row
  // alone.
  EXPECT_TRUE(CopyClientRecord(target, source, true));
  target.Close();
  std::map<int, CString> names;
  ForEachFixtureRow<CRecClients>(other, [&](CRecClients& r) { names[r.ClientID] = r.LastName + _T("/") + r.Notes; });
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names.at(40), CString(_T("/")));
  // The new row is looked for under the highest key, so this relies on the new key being above 40.
  EXPECT_EQ(names.rbegin()->second, CString(_T("Lind/quiet")));
  EXPECT_NE(names.rbegin()->first, 40);
}

// A file an earlier installation left in Jet's own format is converted
// whole, its rows kept; a damaged one stays as it was and is reported.
TEST_F(ClientSessionDatabasesTest, JetFileConvertedWhole) {
  const CString folder = SuitePath(folder_);
  MessageLog messages;
  const CString path = MakeDatabase("ClSn.emp", folder_ / "ClSn.dat");
  AddSession(path, 7, 3, _T("from Jet"));
  testsupport::JetFileWriter writer(testsupport::JetVersion::Jet4);
  // The Jet file gets the tables and rows of the database at the same path, so they must be read
  // before Write replaces it.
  for (const auto& table : testsupport::JetTablesOf(path.GetString())) writer.AddTable(table);
  writer.Write((folder_ / "ClSn.dat").string());
  ASSERT_TRUE(IsJetFormatFile(path));
  EXPECT_TRUE(ConvertDatabaseToJet4(nullptr, folder, _T("ClSn.dat")));
  EXPECT_TRUE(IsJet4DatabaseFile(path));
  EXPECT_EQ(std::get<1>(ClientSessions(path).at(3)), CString(_T("from Jet")));
  EXPECT_TRUE(messages.texts.empty());

  std::vector<uint8_t> damaged = writer.Bytes();
  // Cut to three 4096-byte pages: the start of the file remains, but the conversion must fail,
  // show one message and leave the size as it was.
  damaged.resize(3 * 4096);  // the pages holding the rows are gone
  std::ofstream(folder_ / "ClSn.dat", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(damaged.data()), static_cast<std::streamsize>(damaged.size()));
  EXPECT_FALSE(ConvertDatabaseToJet4(nullptr, folder, _T("ClSn.dat")));
  EXPECT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(fs::file_size(folder_ / "ClSn.dat"), damaged.size());
}

TEST_F(ClientSessionDatabasesTest, OldDatabasesRebuiltOnlyWhenEveryTableCopies) {
  const CString folder = SuitePath(folder_);
  MessageLog messages;
  // A current file is left alone.
  MakeDatabase("ClSn.emp", folder_ / "ClSn.dat");
  EXPECT_TRUE(ConvertDatabaseToJet4(nullptr, folder, _T("ClSn.dat")));

  // An old one is rebuilt with its rows.
  const CString old = OldDatabase({});
  AddSession(old, 7, 3, _T("kept"));
  ASSERT_TRUE(ConvertDatabaseToJet4(nullptr, folder, _T("ClSn.dat")));
  bool needsConversion = true;
  EXPECT_EQ(GetJetEngineType(old, needsConversion), 5);
  EXPECT_FALSE(needsConversion);
  EXPECT_EQ(std::get<1>(ClientSessions(old).at(3)), CString(_T("kept")));
  EXPECT_FALSE(fs::exists(folder_ / "TempDBFile.mdb"));

  // A whole table the old file lacks stays empty.
  OldDatabase({_T("DROP TABLE Clients")});
  // A missing table is accepted without a message, while a missing column in a table that exists,
  // as below, stops the conversion.
  EXPECT_TRUE(ConvertDatabaseToJet4(nullptr, folder, _T("ClSn.dat")));
  EXPECT_TRUE(messages.texts.empty());

  // A column the old table lacks: the old file stays.
  OldDatabase({_T("ALTER TABLE Sessions DROP COLUMN Notes")});
  EXPECT_FALSE(ConvertDatabaseToJet4(nullptr, folder, _T("ClSn.dat")));
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(messages.texts[0], FormatMessageText(LoadLangString(2443), {old, CString(_T("Sessions")), CString(_T("Notes"))}));
  EXPECT_EQ(GetJetEngineType(old, needsConversion), 5);
  EXPECT_TRUE(needsConversion);
  EXPECT_FALSE(fs::exists(folder_ / "TempDBFile.mdb"));

  // Rows that cannot go into the new file: the old file stays, nothing is
  // lost, and the user is told of a database error. An old Clients table
  // without its key holds two rows of one client id.
  CString keyless = _T("CREATE TABLE Clients (ClientID INTEGER");
  // All the columns are there, so nothing is missing by name and the failure comes from the second
  // row with client id 1, which the key of the new table refuses.
  for (const rec::Column& column : CRecClients::Columns()) {
    if (CString(column.name) != _T("ClientID")) keyless += _T(", [") + CString(column.name) + _T("] LONGTEXT");
  }
  keyless += _T(")");
  OldDatabase({_T("DROP TABLE Clients"), keyless});
  CADODatabase duplicate;
  ASSERT_TRUE(duplicate.Open(old));
  ASSERT_TRUE(duplicate.Execute(_T("INSERT INTO Clients (ClientID, LastName) VALUES (1, 'A')")));
  ASSERT_TRUE(duplicate.Execute(_T("INSERT INTO Clients (ClientID, LastName) VALUES (1, 'B')")));
  duplicate.Close();
  messages.texts.clear();
  EXPECT_FALSE(ConvertDatabaseToJet4(nullptr, folder, _T("ClSn.dat")));
  EXPECT_EQ(messages.texts, std::vector<CString>{LoadLangString(1448)});
  EXPECT_EQ(CountRows(old, _T("SELECT * FROM Clients")), 2);
  EXPECT_EQ(GetJetEngineType(old, needsConversion), 5);
  EXPECT_TRUE(needsConversion);
  EXPECT_FALSE(fs::exists(folder_ / "TempDBFile.mdb"));
}

TEST_F(ClientSessionDatabasesTest, Algorithm64ChannelList) {
  const CString set = MakeChannelSet();
  AddVirtualChannel(set, 105, 64);
  AddVirtualChannel(set, 102, 64);
  AddVirtualChannel(set, 103, 1);
  AddAlgorithmSettings(set, 105, {1.0f, 2.0f, _T(""), -1, 3});
  AddAlgorithmSettings(set, 102, {1.0f, 2.0f, _T(""), 8, 2});
  auto list = std::make_unique<TAlgorithm64ChannelList>();
  MessageLog messages;
  // The list comes out in order of channel number, not of insertion, and channel 103 stays out
  // because its algorithm is 1. Settings follow their channel: 105 is second, so its averaging
  // factor -1 is at index 1.
  ASSERT_TRUE(CollectAlgorithm64Channels(_T("set.chs"), *list, nullptr));
  ASSERT_EQ(list->nCount, 2);
  EXPECT_EQ(list->nChannel[0], 102);
  EXPECT_EQ(list->nChannel[1], 105);
  EXPECT_EQ(list->nAveragingFactor[1], -1);
  EXPECT_EQ(list->nFilterCoefficients[0], 2);
  EXPECT_FLOAT_EQ(list->fCoefficient1[0], 1.0f);

  AddVirtualChannel(set, 104, 64);  // without its settings row
  // One channel without settings fails the whole collection and empties the list that the call
  // before had filled.
  EXPECT_FALSE(CollectAlgorithm64Channels(_T("set.chs"), *list, nullptr));
  EXPECT_EQ(list->nCount, 0);
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(messages.texts[0], LoadLangString(583));

  const CString empty = MakeChannelSet("empty.chs");
  // Having no channel of the algorithm is a success with an empty list, unlike the failure above.
  EXPECT_TRUE(CollectAlgorithm64Channels(_T("empty.chs"), *list, nullptr));
  EXPECT_EQ(list->nCount, 0);
}

}  // namespace
