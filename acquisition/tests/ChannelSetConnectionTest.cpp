// Connecting a channel set from its file for a session: what the computation
// library is told, the inputs replaced by constants, and the message of
// each way the connection can fail.
#include <gtest/gtest.h>

#include "ChannelSetFiles.h"
#include "FakeBridge.h"
#include "acquisition/CDBChannelSet.h"
#include "datafiles/ChannelLabels.h"
#include "datafiles/SessionValues.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionValues.h"

namespace acqtest {
namespace {

constexpr int kSumAlgorithm = 1;
// A virtual channel with this algorithm and a settings row makes the connection fail with texts
// 844 and 845.
constexpr int kNoBlockLengthAlgorithm = 2;
constexpr int kZScoreAlgorithm = 57;
// The first line of the report of a file this program cannot read.
constexpr int kOutdated = 1052;

// Adds a fake encoder bridge and a known state of the program's globals to the file fixture, so
// that ConnectChannelSet can run from file to session without hardware.
class ChannelSetConnection : public ChannelSetFilesTest {
 public:
  void SetUp() override {
    ChannelSetFilesTest::SetUp();
    responder.OnMessageBox(u"", IDOK);
    FakeBridge::Instance().Reset();
    // The encoder functions are taken from the fake while this pointer is set; TearDown clears it
    // so that later tests do not reach the fake.
    acq::Acquisition().m_values.apiFunctionOverride = &FakeBridge::Api;
    acq::Acquisition().m_values.lastAcquisitionError = 0;
    Program().m_strCurrentChannelSetFile = _T("set.chs");
    // These globals outlive a test, so each one starts from set values and not from what the test
    // before left.
    g_nCurrentEncoderProtocol = 6;
    g_bZScore = false;
    g_nClientAge = 0;
  }
  void TearDown() override {
    acq::Acquisition().m_values.apiFunctionOverride = nullptr;
    // The client database lies in the fixture's temporary folder and is closed while that folder
    // still exists.
    Program().m_dbClients.Close();
    g_bZScore = false;
    ChannelSetFilesTest::TearDown();
  }

  // Input 1 of encoder 1 and a virtual channel over it.
  void BuildSet(int algorithm = kSumAlgorithm) {
    // The file rows and the bridge name the same two inputs of encoder 1. The virtual channel has
    // a settings row, which the case about the missing block length depends on.
    AddPhysical(1, 1, 9);
    AddPhysical(2, 1, 9);
    FakeBridge::Instance().AddInput(1, 1, 256);
    FakeBridge::Instance().AddInput(1, 2, 256);
    AddVirtual({.number = 101, .algorithm = algorithm, .inputRate = 256, .settings = true});
  }
  void OpenClientWithoutBirthDate() {
    const CString clients = CopyTemplate("Main.emp", "csdb.qzr");
    {
      // The inner block ends the writer's record and database objects before the program opens the
      // same file.
      CADODatabase database;
      ASSERT_TRUE(database.Open(clients));
      CRecClients client(&database, false);
      client.OpenTable(CADORecordset::openTable, false);
      client.AddNew();
      client.ClientID = 7;
      client.LastName = _T("Lind");
      // Stores the birth date as null, so no age can be worked out from it; a Z-score replay is
      // then refused with text 2132.
      client.BirthDate.SetStatus(COleDateTime::null);
      client.Update();
    }
    ASSERT_TRUE(Program().m_dbClients.Open(clients));
    // Has to match the ClientID written above, or the program would look for another client.
    g_nCurrentClientID = 7;
  }
  // Each message from the first-th on, named by the number of the text it
  // begins with.
  std::vector<int> MessageNumbers(size_t first, std::initializer_list<int> known) const {
    // A message that begins with none of the known texts is entered as 0, so an unexpected box
    // makes the comparison fail instead of being dropped. Entries before first belong to earlier
    // cases.
    std::vector<int> numbers;
    const auto requests = responder.Requests();
    for (size_t i = first; i < requests.size(); ++i) {
      const auto& request = requests[i];
      int number = 0;
      for (int n : known)
        if (request.text.starts_with(LoadLangString(n).GetString())) number = n;
      numbers.push_back(number);
    }
    return numbers;
  }
};

TEST_F(ChannelSetConnection, TheLibraryHearsTheOptionsOnEveryConnection) {
  BuildSet();
  StampFiles();
  g_nForceUnit = 1;
  g_nCurrentUnit = 0;
  // Channel 2 is held at 2.5. The entry for channel 1 lies behind the -1 and has no effect, which
  // the check of its fixedValue shows.
  const TReplacedInput replaced[] = {{0, 9.0f, 512}, {2, 2.5f, 128}, {-1, 0, 0}, {1, 7.0f, 64}};
  // Two connections with different ages and notch settings show that the second one tells the
  // library anew.
  for (auto [age, notch] : {std::pair{33, 1}, {40, 0}}) {
    CDBChannelSet set;
    g_nClientAge = age;
    acq::Acquisition().m_values.notch60Hz = notch != 0;
    // Clears what the fake recorded, so a value left from the first connection cannot satisfy the
    // second.
    computation = FakeComputation{};
    ASSERT_TRUE(set.ConnectChannelSet(setPath, false, nullptr, replaced)) << age;
    EXPECT_EQ(computation.pollRate, 16);
    EXPECT_EQ(computation.notchOption, notch);
    EXPECT_EQ(computation.clientAge, age);
    EXPECT_FLOAT_EQ(computation.startDelay, 5.0f);
    EXPECT_EQ(computation.zScoreMethod, -1) << "no Z-score channels";
    EXPECT_EQ(set.temperatureCelsius, 0);
    EXPECT_EQ(set.weightUnit, 1);
    EXPECT_EQ(set.unitWord, 0);
    // The empty entry is passed over and the walk ends at -1.
    EXPECT_EQ(set.FindPhysChannel(1)->fixedValue, 0);
    EXPECT_EQ(set.FindPhysChannel(2)->fixedValue, 1);
    EXPECT_FLOAT_EQ(set.FindPhysChannel(2)->fixedLevel, 2.5f);
    EXPECT_TRUE(set.FindVirtChannel(101)->active);
    EXPECT_EQ(set.deliveryRate, 16u);
    EXPECT_EQ(set.GetEPGeneratorSeed(3), 1003) << "the library's seed";
  }
  EXPECT_TRUE(responder.Requests().empty());
}

TEST_F(ChannelSetConnection, EachFailureTellsItsText) {
  // build prepares files and fakes, connects is the expected result, and texts lists the message
  // numbers in the order in which they must appear.
  struct Case {
    const char* what;
    std::function<void(ChannelSetConnection&)> build;
    int32_t mode;
    bool connects;
    std::vector<int> texts;
  };
  const std::vector<Case> cases = {
      {"a row the set cannot hold", [](ChannelSetConnection& t) { t.AddPhysical(1, 9, 9); }, acq::kModeLive, false,
       {kOutdated, 842}},
      {"an encoder that cannot be opened",
       [](ChannelSetConnection& t) {
         t.BuildSet();
         FakeBridge::Instance().SetOpenResult(1);
       },
       acq::kModeLive, false, {843}},
      {"settings without a block length", [](ChannelSetConnection& t) { t.BuildSet(kNoBlockLengthAlgorithm); },
       acq::kModeLive, false, {844, 845}},
      {"an incompatible Z-score library only warns",
       [](ChannelSetConnection& t) {
         t.BuildSet();
         g_bZScore = true;
         // The failing status leads to warning 268, yet this case expects the connection to
         // succeed.
         t.computation.zScoreStatus = -3;
       },
       acq::kModeLive, true, {268}},
      {"a replay of Z-scores for a client without a birth date",
       [](ChannelSetConnection& t) {
         t.BuildSet(kZScoreAlgorithm);
         t.OpenClientWithoutBirthDate();
       },
       acq::kModePacedReplay, false, {2132}},
  };
  for (const Case& c : cases) {
    // One fixture serves the whole table, so each case first restores the globals and copies fresh
    // templates over the rows of the case before.
    TearDown();
    SetUp();
    // The responder keeps the requests of earlier cases, so the count taken here marks where this
    // case's messages begin.
    const size_t shown = responder.Requests().size();
    c.build(*this);
    // Stamping follows build, because the version blocks go on after the last row.
    StampFiles();
    CDBChannelSet set;
    set.mode = c.mode;
    EXPECT_EQ(set.ConnectChannelSet(setPath, true, nullptr, nullptr), c.connects) << c.what;
    EXPECT_EQ(MessageNumbers(shown, {kOutdated, 268, 842, 843, 844, 845, 2132}), c.texts) << c.what;
  }
}

TEST_F(ChannelSetConnection, ALiveConnectionLeavesTheAgeAsPrepared) {
  BuildSet();
  StampFiles();
  g_bZScore = true;
  // No client database is open here, so the 12 expected below can only be the value set on this
  // line.
  g_nClientAge = 12;
  ZScoreTwoSiteMode = false;
  CDBChannelSet set;
  ASSERT_TRUE(set.ConnectChannelSet(setPath, true, nullptr, nullptr));
  // With g_bZScore on the library is told 0, although the one virtual channel uses algorithm 1;
  // the test above, with it off, sees -1.
  EXPECT_EQ(computation.zScoreMethod, 0);
  EXPECT_EQ(computation.clientAge, 12);
  EXPECT_TRUE(g_bZScore);
}

}  // namespace
}  // namespace acqtest
