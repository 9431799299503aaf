// The clean-up of statistics, trends and open-display statistics after a
// channel-set change, with the user's answers scripted.
#include <gtest/gtest.h>

#include "QueryFixtures.h"
#include "datafiles/ChannelLabels.h"
#include "datafiles/SessionValues.h"
#include "datafiles/StatisticsCleanup.h"
#include "db/ChannelSetRecords.h"
#include "db/ScriptRecords.h"
#include "db/SettingsRecords.h"
#include "win32/UserCursor.h"

using namespace testenv;
namespace fs = std::filesystem;

namespace {

// The expected name of one band: language text 1116, a space and the number counted from one, so
// item index 1 is expected as Band(2).
CString Band(int number) {
  CString text;
  text.Format(_T("%s %d"), LoadLangString(1116).GetString(), number);
  return text;
}

// Rows of a table as "key:description" texts, in table order.
template <class Record, class Key>
std::vector<CString> Rows(const fs::path& file, Key key) {
  // The ASSERT macros return without a value, so a helper that returns a vector can only use
  // EXPECT. The connection is its own and ends with the function, so each call shows what the file
  // holds at that moment.
  CADODatabase database;
  EXPECT_TRUE(database.Open(SuitePath(file)));
  Record record(&database, false);
  EXPECT_TRUE(record.OpenTable(CADORecordset::openTable, true));
  std::vector<CString> rows;
  for (; !record.IsEOF(); record.MoveNext()) rows.push_back(key(record));
  return rows;
}

CString StatisticRow(const CRecStatistic& row) {
  CString text;
  text.Format(_T("%d:%s"), row.StatisticID, row.ChannelDescription.GetString());
  return text;
}

// A channel set and a script whose statistic rows meet different fates in the clean-up: renamed,
// deleted because the channel is missing, or deleted because the item or algorithm does not fit.
class StatisticsCleanupTest : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    // The clean-up is expected to switch this global on because of channel 103. Without the reset,
    // a value left by an earlier test would make that check meaningless.
    ZScoreTwoSiteMode = false;
    Program().m_strCurrentChannelSetFile = _T("set.chs");
    MakeDatabase("ChannelSets.emp", DataRoot() / "Channels" / "set.chs",
                 {_T("INSERT INTO SetInfo (Description) VALUES ('set')"),
                  _T("INSERT INTO PhysicalChannels (PChannelNumber) VALUES (1)"),
                  _T("INSERT INTO VirtualChannels (VChannelNumber, Description, AlgorithmID, OutputType) VALUES (101, 'Alpha', 5, 0)"),
                  _T("INSERT INTO VirtualChannels (VChannelNumber, Description, AlgorithmID, OutputType) VALUES (102, 'Bands', 82, 1)"),
                  _T("INSERT INTO VirtualChannels (VChannelNumber, Description, AlgorithmID, OutputType) VALUES (103, 'ZS', 57, 1)"),
                  _T("INSERT INTO VirtualChannels (VChannelNumber, Description, AlgorithmID, Input1, OutputType) VALUES (104, 'Fwd', 96, 102, 1)"),
                  _T("INSERT INTO VirtualChannels (VChannelNumber, Description, AlgorithmID, OutputType) VALUES (105, 'Asym', 80, 1)"),
                  _T("INSERT INTO AlgorithmSettings (VChannelNumber, AveragingFactor) VALUES (102, 3)"),
                  // The Z-score channel in its two-site form over C3 and C4.
                  _T("INSERT INTO AlgorithmSettings (VChannelNumber, NumberOfFilterCoefficients, Type, [Order]) VALUES (103, 0, 4, 5)")});
    script_ = DataRoot() / "Scripts" / "calm.prt";
    // Rows 1, 3, 5 and 8 are the ones to survive. Row 2 points to channel 999, which the set
    // lacks. Rows 4 and 9 hold item indexes 5 and 4, past the end of channels with three and four
    // items. Rows 6 and 7 store algorithms 80 and 82, where channels 102 and 104 have 82 and 96.
    MakeDatabase("Protocols.emp", script_,
                 {_T("INSERT INTO Protocol (Description, ChannelSet) VALUES ('calm', 'set.chs')"),
                  _T("INSERT INTO Statistic (StatisticID, VirtualChannelNumber, ChannelDescription, AlgorithmID, ItemIndex) VALUES (1, 101, 'alpha', 0, 0)"),
                  _T("INSERT INTO Statistic (StatisticID, VirtualChannelNumber, ChannelDescription, AlgorithmID, ItemIndex) VALUES (2, 999, 'gone', 0, 0)"),
                  _T("INSERT INTO Statistic (StatisticID, VirtualChannelNumber, ChannelDescription, AlgorithmID, ItemIndex) VALUES (3, 102, 'Bands, item1', 82, 1)"),
                  _T("INSERT INTO Statistic (StatisticID, VirtualChannelNumber, ChannelDescription, AlgorithmID, ItemIndex) VALUES (4, 102, 'Bands, item5', 82, 5)"),
                  _T("INSERT INTO Statistic (StatisticID, VirtualChannelNumber, ChannelDescription, AlgorithmID, ItemIndex) VALUES (5, 103, 'x', 57, 2)"),
                  _T("INSERT INTO Statistic (StatisticID, VirtualChannelNumber, ChannelDescription, AlgorithmID, ItemIndex) VALUES (6, 102, 'Bands, item0', 80, 0)"),
                  _T("INSERT INTO Statistic (StatisticID, VirtualChannelNumber, ChannelDescription, AlgorithmID, ItemIndex) VALUES (7, 104, 'Fwd, item0', 82, 0)"),
                  _T("INSERT INTO Statistic (StatisticID, VirtualChannelNumber, ChannelDescription, AlgorithmID, ItemIndex) VALUES (8, 105, 'Asym, old', 80, 3)"),
                  _T("INSERT INTO Statistic (StatisticID, VirtualChannelNumber, ChannelDescription, AlgorithmID, ItemIndex) VALUES (9, 105, 'Asym, old', 80, 4)")});
  }

  std::vector<CString> Statistics() { return Rows<CRecStatistic>(script_, StatisticRow); }

  fs::path script_;
};

TEST_F(StatisticsCleanupTest, OneQuestionCoversEveryDeletionAndOneWarningEveryRewrite) {
  ModalScript user;
  // The answers follow the row order. Row 1 is renamed first and brings the warning; row 2 goes
  // without a question, as the refusal test shows; row 4 brings the question, and its Yes also
  // covers rows 6, 7 and 9.
  user.Box(IDOK).Box(IDYES);
  ASSERT_TRUE(RemoveStatisticsOfMissingChannels(false, false, nullptr, _T("calm.prt")));
  EXPECT_TRUE(user.Finished());
  // Comparing the whole list also rules out a third box, such as a second warning for row 3, 5 or
  // 8.
  EXPECT_EQ(user.BoxTexts(), (std::vector<CString>{LoadLangString(395), LoadLangString(394)}));
  // The band channel keeps its three bands, the band-total channel its four
  // items; the Z-score item is named in the set's two-site form.
  const CString zScoreItem = LoadLangString(6162) + _T(", ") + LoadLangString(1110) + _T(" 1, ") + LoadLangString(1113);
  // Item indexes count from 0 and band names from 1: row 3 with index 1 becomes band 2, and row 8
  // with index 3 becomes band 4. Row 1 has no item part and just takes the channel's spelling,
  // from alpha to Alpha.
  EXPECT_EQ(Statistics(), (std::vector<CString>{_T("1:Alpha"), _T("3:Bands, ") + Band(2), _T("5:ZS, ") + zScoreItem,
                                                _T("8:Asym, ") + Band(4)}));
  EXPECT_TRUE(ZScoreTwoSiteMode);
  EXPECT_EQ(ZScoreSiteNames[0], CString(_T("C3")));
  EXPECT_EQ(ZScoreSiteNames[1], CString(_T("C4")));
}

TEST_F(StatisticsCleanupTest, ShowsTheBusyCursorUntilItEndsQuestionsIncluded) {
  ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
  std::vector<UINT_PTR> atBoxes;
  // Makes the reply for one box and notes the cursor while that box is open. The inner lambda
  // holds reply by value, since the parameter is gone when the box opens, and atBoxes by
  // reference, so both boxes add to one vector.
  const auto answer = [&atBoxes](INT_PTR reply) {
    return [&atBoxes, reply](const win32::ModalRequest&) -> INT_PTR {
      atBoxes.push_back(win32::ShownCursorShape());
      return reply;
    };
  };
  ModalScript user;
  user.Add(win32::ModalKind::MessageBox, answer(IDOK)).Add(win32::ModalKind::MessageBox, answer(IDYES));
  ASSERT_TRUE(RemoveStatisticsOfMissingChannels(false, false, nullptr, _T("calm.prt")));
  const auto wait = reinterpret_cast<UINT_PTR>(IDC_WAIT);
  EXPECT_EQ(atBoxes, (std::vector<UINT_PTR>{wait, wait})) << "the warning and the question";
  EXPECT_EQ(win32::ShownCursorShape(), reinterpret_cast<UINT_PTR>(IDC_ARROW)) << "the earlier cursor is back";
}

TEST_F(StatisticsCleanupTest, NoEndsTheCallAndKeepsWhatWasDone) {
  ModalScript user;
  user.Box(IDOK).Box(IDNO);
  EXPECT_FALSE(RemoveStatisticsOfMissingChannels(false, false, nullptr, _T("calm.prt")));
  // Rows 1 and 3 were renamed and row 2 deleted before row 4 brought the question. The No stops
  // the pass there: row 4 stays, row 5 is still called x, and nothing already written is undone.
  EXPECT_EQ(Statistics(), (std::vector<CString>{_T("1:Alpha"), _T("3:Bands, ") + Band(2), _T("4:Bands, item5"), _T("5:x"),
                                                _T("6:Bands, item0"), _T("7:Fwd, item0"), _T("8:Asym, old"),
                                                _T("9:Asym, old")}));
}

TEST_F(StatisticsCleanupTest, TrendsReportsAndPoints) {
  CADODatabase database;
  ASSERT_TRUE(database.Open(SuitePath(script_)));
  // VChannelNumber holds a channel number, or the number of an inter-step statistic when
  // InterStepStatistic is TRUE. Trend 1 finds channel 101 and trend 4 finds inter-step statistic
  // 8; trend 2 asks for channel 555 and trend 3 for inter-step statistic 9, which do not exist.
  for (const TCHAR* row : {
           _T("INSERT INTO Trends (TrendID, ReportID, VChannelNumber, InterStepStatistic) VALUES (1, 1, 101, FALSE)"),
           _T("INSERT INTO Trends (TrendID, ReportID, VChannelNumber, InterStepStatistic) VALUES (2, 2, 555, FALSE)"),
           _T("INSERT INTO Trends (TrendID, ReportID, VChannelNumber, InterStepStatistic) VALUES (3, 1, 9, TRUE)"),
           _T("INSERT INTO Trends (TrendID, ReportID, VChannelNumber, InterStepStatistic) VALUES (4, 1, 8, TRUE)"),
           _T("INSERT INTO InterStepStatistics (StatisticNumber, ChannelNumber, BaseStatisticID) VALUES (8, 1, 3)"),
           _T("INSERT INTO TrendReports (ReportID) VALUES (1)"), _T("INSERT INTO TrendReports (ReportID) VALUES (2)"),
           _T("INSERT INTO TrendPoints (PointID, ReportID, TrendID) VALUES (1, 1, 1)"),
           _T("INSERT INTO TrendPoints (PointID, ReportID, TrendID) VALUES (2, 2, 0)"),
           _T("INSERT INTO TrendPoints (PointID, ReportID, TrendID) VALUES (3, 1, 3)"),
           _T("INSERT INTO TrendPoints (PointID, ReportID, TrendID) VALUES (4, 1, 0)")}) {
    ASSERT_TRUE(database.Execute(row)) << CString(row);
  }
  database.Close();
  ModalScript user;
  // The question about the trends comes before the warning about renamed statistics. Text 394 does
  // not appear, because this one Yes also covers the statistics to be deleted.
  user.Box(IDYES).Box(IDOK);
  ASSERT_TRUE(RemoveStatisticsOfMissingChannels(false, true, nullptr, _T("calm.prt")));
  EXPECT_EQ(user.BoxTexts(), (std::vector<CString>{LoadLangString(393), LoadLangString(395)}));
  auto id = [](auto& row) {
    CString text;
    text.Format(_T("%d"), row.TrendID);
    return text;
  };
  EXPECT_EQ(Rows<CRecTrends>(script_, id), (std::vector<CString>{_T("1"), _T("4")}));
  EXPECT_EQ(Rows<CRecTrendReports>(script_, [](auto& row) {
              CString text;
              text.Format(_T("%d"), row.ReportID);
              return text;
            }),
            std::vector<CString>{_T("1")});
  // Point 2 goes with report 2, which lost its only trend, and point 3 goes with trend 3. Point 4
  // has TrendID 0, which names no trend, but stays because report 1 does.
  EXPECT_EQ(Rows<CRecTrendPoints>(script_, [](auto& row) {
              CString text;
              text.Format(_T("%d"), row.PointID);
              return text;
            }),
            (std::vector<CString>{_T("1"), _T("4")}));
}

// Here the statistics lie in the working file SettingsTemp.dat, and a successful change is also
// copied to the session's Settings.dat. The tests check which of the two files was altered.
class OpenDisplayCleanupTest : public StatisticsCleanupTest {
 protected:
  void SetUp() override {
    StatisticsCleanupTest::SetUp();
    g_nCurrentClientID = 7;
    g_nCurrentSessionID = 2;
    session_ = DataRoot() / "Clients" / "7" / "Sess0002";
    fs::remove_all(session_);
    fs::create_directories(session_);
    // This marker is plain text and not a database, so any copy made over it shows as a
    // difference.
    WriteFile(session_ / "Settings.dat", "stored");
  }
  void WorkingSettings(std::initializer_list<const TCHAR*> rows) {
    MakeDatabase("Settings.emp", DataRoot() / "SettingsTemp.dat", rows);
  }
  fs::path session_;
};

TEST_F(OpenDisplayCleanupTest, ChangedReviewedRowsAreCopiedIntoTheSession) {
  // Both rows fail to match the channel set, but row 1 alone is marked for review and gets
  // renamed. Row 2 stays although channel 999 is missing, because its Review is FALSE.
  WorkingSettings({_T("INSERT INTO ODStatistics (StatisticID, VirtualChannelNumber, ChannelDescription, Review) VALUES (1, 101, 'old', TRUE)"),
                   _T("INSERT INTO ODStatistics (StatisticID, VirtualChannelNumber, ChannelDescription, Review) VALUES (2, 999, 'gone', FALSE)")});
  ModalScript user;
  user.Box(IDOK);
  ASSERT_TRUE(RemoveStatisticsOfMissingChannels(true, false, nullptr, CString()));
  EXPECT_EQ(ReadFile(session_ / "Settings.dat"), ReadFile(DataRoot() / "SettingsTemp.dat"));
  auto row = [](CRecODStatistics& r) {
    CString text;
    text.Format(_T("%d:%s"), r.StatisticID, r.ChannelDescription.GetString());
    return text;
  };
  EXPECT_EQ(Rows<CRecODStatistics>(DataRoot() / "SettingsTemp.dat", row),
            (std::vector<CString>{_T("1:Alpha"), _T("2:gone")}));
}

TEST_F(OpenDisplayCleanupTest, NothingChangedLeavesTheSessionAlone) {
  // The stored name already equals the channel's, so there is no rename, no box to answer and no
  // copy.
  WorkingSettings({_T("INSERT INTO ODStatistics (StatisticID, VirtualChannelNumber, ChannelDescription, Review) VALUES (1, 101, 'Alpha', TRUE)")});
  ModalScript user;
  ASSERT_TRUE(RemoveStatisticsOfMissingChannels(true, false, nullptr, CString()));
  EXPECT_EQ(ReadFile(session_ / "Settings.dat"), "stored");
}

TEST_F(OpenDisplayCleanupTest, RefusalKeepsSilentDeletionsButCopiesNothing) {
  // Row 1 is dropped without a question because channel 999 is missing. Row 2 stores algorithm 5
  // while channel 102 has 82, which does bring the question. The No ends the call before the
  // session copy, so the deletion shows in the working file alone.
  WorkingSettings({_T("INSERT INTO ODStatistics (StatisticID, VirtualChannelNumber, ChannelDescription, Review, AlgorithmID) VALUES (1, 999, 'gone', TRUE, 0)"),
                   _T("INSERT INTO ODStatistics (StatisticID, VirtualChannelNumber, ChannelDescription, Review, AlgorithmID) VALUES (2, 102, 'Bands', TRUE, 5)")});
  ModalScript user;
  user.Box(IDNO);
  EXPECT_FALSE(RemoveStatisticsOfMissingChannels(true, false, nullptr, CString()));
  EXPECT_EQ(ReadFile(session_ / "Settings.dat"), "stored");
  EXPECT_EQ(Rows<CRecODStatistics>(DataRoot() / "SettingsTemp.dat", [](auto& r) {
              CString text;
              text.Format(_T("%d"), r.StatisticID);
              return text;
            }),
            std::vector<CString>{_T("2")});
}

TEST_F(StatisticsCleanupTest, MissingScriptIsTold) {
  MessageLog log(IDOK);
  EXPECT_FALSE(RemoveStatisticsOfMissingChannels(false, false, nullptr, _T("none.prt")));
  // An empty list has to stop the test here, as back() on an empty vector is undefined.
  ASSERT_FALSE(log.texts.empty());
  EXPECT_EQ(log.texts.back(), LoadLangString(189) + _T("none.prt"));
}

}  // namespace
