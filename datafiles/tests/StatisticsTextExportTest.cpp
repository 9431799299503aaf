// The statistics text export of a script and an open-display session
// against files built in the test.
#include <gtest/gtest.h>

#include "QueryFixtures.h"
#include "datafiles/ExportTextWriter.h"
#include "datafiles/StatisticItems.h"
#include "datafiles/StatisticsTextExport.h"
#include "win32/CodePage.h"

using namespace testenv;
namespace fs = std::filesystem;

namespace {

TStatisticItem Item(int16_t step, int32_t id, float value, bool interStep = false, int16_t channel = 101) {
  TStatisticItem item;
  item.step = step;
  item.channel = channel;
  item.statisticId = id;
  item.value = value;
  item.interStep = interStep ? 1 : 0;
  return item;
}

class StatisticsTextExportTest : public ClientDatabaseTest {
 protected:
  void SetUp() override {
    ClientDatabaseTest::SetUp();
    AddAnnaSmith(7);
    AddSession(7, 3, [](CRecSessions& s) { s.DateTime = COleDateTime(2024, 3, 5, 14, 30, 0); });
    g_nCurrentClientID = 7;
    g_nCurrentSessionID = 3;
    // Code page 0 is the system's ANSI page; the expected texts are converted with 1252 to match
    // it.
    g_nExportCodePage = 0;
    g_bExportHeader = true;
    Program().m_strCurrentChannelSetFile = _T("set.chs");
    Program().m_strCurrentScriptFile = _T("calm.prt");
    session_ = DataRoot() / "Clients" / "7" / "Sess0003";
    // Files of an earlier test must not survive, because some tests depend on Protocol.dat or
    // Statistics.dat being absent.
    fs::remove_all(DataRoot() / "Clients" / "7");
    fs::create_directories(session_);
    out_ = FreshFolder("statistics export") / "stats.txt";
  }

  // Statistic names come from the script, activities and steps from the session's own copy in
  // Protocol.dat. Activities 1 and 3 leave a gap at 2, which the export still lists without a
  // description; activity 0 is expected nowhere in the output.
  void MakeScriptSession() {
    MakeDatabase("Protocols.emp", DataRoot() / "Scripts" / "calm.prt",
                 {_T("INSERT INTO Protocol (Description, ChannelSet) VALUES ('Calm', 'set.chs')"),
                  _T("INSERT INTO InterStepStatistics (StatisticNumber, StatisticDescription) VALUES (4, 'Inter \"A\"')"),
                  _T("INSERT INTO Statistic (StatisticID, VirtualChannelNumber, ChannelDescription) VALUES (1, 101, 'Alpha')"),
                  _T("INSERT INTO Statistic (StatisticID, VirtualChannelNumber, ChannelDescription) VALUES (2, 102, 'Beta')")});
    MakeDatabase("Protocol.emp", session_ / "Protocol.dat",
                 {_T("INSERT INTO ActivityCycles (ActivityNumber, ActivityDescription) VALUES (1, 'Warm up')"),
                  _T("INSERT INTO ActivityCycles (ActivityNumber, ActivityDescription) VALUES (3, 'Cool down')"),
                  _T("INSERT INTO ActivityCycles (ActivityNumber, ActivityDescription) VALUES (0, 'Baseline')"),
                  _T("INSERT INTO StepDurations (ActivityNumber, StepNumber, StepDescription) VALUES (1, 1, 'Breathe')"),
                  _T("INSERT INTO StepDurations (ActivityNumber, StepNumber, StepDescription) VALUES (1, 2, 'Rest')")});
  }
  // Slots that are not named stay null through the value initialisation, while a slot given as {}
  // becomes a real but empty list, and the export treats the two differently. The lists hold
  // pointers, so each item is copied to the heap and released by FreeStatisticItemLists after
  // saving.
  void SaveItems(std::initializer_list<std::pair<int, std::vector<TStatisticItem>>> slots) {
    TStatisticItemLists lists{};
    for (const auto& [slot, items] : slots) {
      lists[slot] = new CStatisticItemList;
      for (const TStatisticItem& item : items) lists[slot]->AddTail(new TStatisticItem(item));
    }
    ASSERT_TRUE(SaveStatisticItemsFile(SuitePath(session_ / "Statistics.dat"), lists));
    FreeStatisticItemLists(lists);
  }
  std::string Ansi(const CString& text) { return win32::ToCodePage(std::u16string_view(text), 1252); }
  std::string Written() { return ReadFile(out_); }
  CString Header(int title, bool script) {
    CString header = LoadLangString(816) + LoadLangString(title) + _T("\r\n\r\n\"") + LoadLangString(358) + _T(": Smith, Anna\"\t\"") + LoadLangString(187) +
                     _T(": set.chs\"");
    if (script) header += _T("\t\"") + LoadLangString(167) + _T(": calm.prt\"");
    return header + _T("\r\n") + SessionHeaderText(7, 3) + _T("\r\n\r\n");
  }
  // The description must arrive already quoted. An empty one leaves the line ending in the number,
  // a colon and a space.
  CString Numbered(int text, int number, const CString& description) {
    CString line;
    line.Format(_T(" %d: "), number);
    return LoadLangString(text) + line + description + _T("\r\n");
  }

  fs::path session_;
  fs::path out_;
};

TEST_F(StatisticsTextExportTest, ScriptSessionWithHeader) {
  MakeScriptSession();
  // Slot 0 belongs to activity 1 and slot 1 to activity 2. In step 1, id 4 is named through its
  // inter-step flag, with the inner quotes doubled; id 99 has no row, so its name is empty after
  // the last comma while 7.250 is still written. In step 2, 1e38 comes out as 0.000. The empty
  // slot 1 gives the line of text 815; activity 3 has no list and gets its heading alone.
  SaveItems({{0, {Item(1, 4, 1.5f, true), Item(1, 1, 2.0f), Item(1, 99, 7.25f), Item(2, 2, 1e38f)}}, {1, {}}});
  ASSERT_TRUE(ExportSessionStatisticsText(SuitePath(out_), false, nullptr));
  const CString expected = Header(560, true) + Numbered(294, 1, _T("\"Warm up\"")) +
                           Numbered(296, 1, _T("\"Breathe\"")) + _T("\"Inter \"\"A\"\"\",\"Alpha\",\r\n") +
                           _T("1.500,2.000,7.250\r\n") + Numbered(296, 2, _T("\"Rest\"")) + _T("\"Beta\"\r\n") +
                           _T("0.000\r\n") + Numbered(294, 2, CString()) + LoadLangString(815) + _T("\r\n") +
                           Numbered(294, 3, _T("\"Cool down\""));
  EXPECT_EQ(Written(), Ansi(expected));
}

TEST_F(StatisticsTextExportTest, ScriptSessionWithoutHeaderHoldsValuesAndUndefinedLinesOnly) {
  MakeScriptSession();
  g_bExportHeader = false;
  g_nExportCodePage = 65001;
  SaveItems({{0, {Item(1, 1, 2.0f), Item(2, 2, 3.0f)}}, {1, {}}});
  ASSERT_TRUE(ExportSessionStatisticsText(SuitePath(out_), false, nullptr));
  // The literal is split after the UTF-8 mark because a hex escape takes every hex digit that
  // follows: joined, the 2 of 2.000 would become part of \xBF.
  EXPECT_EQ(Written(), "\xEF\xBB\xBF" "2.000\r\n3.000\r\n" + win32::ToUtf8((LoadLangString(815) + _T("\r\n")).GetString()));
}

TEST_F(StatisticsTextExportTest, ScriptSessionWithoutStatisticsFileListsItsActivities) {
  MakeScriptSession();
  ASSERT_TRUE(ExportSessionStatisticsText(SuitePath(out_), false, nullptr));
  // A missing Statistics.dat is no failure: the headings are written, and activity 2 has no line
  // of text 815, unlike with an empty list.
  EXPECT_EQ(Written(), Ansi(Header(560, true) + Numbered(294, 1, _T("\"Warm up\"")) + Numbered(294, 2, CString()) +
                            Numbered(294, 3, _T("\"Cool down\""))));
}

// Two statistics of one channel keep their own names.
TEST_F(StatisticsTextExportTest, OpenDisplayNamesEachStatisticByItsOwnRow) {
  MakeDatabase("Settings.emp", DataRoot() / "SettingsTemp.dat",
               {_T("INSERT INTO ODStatistics (StatisticID, VirtualChannelNumber, ChannelDescription, Review) VALUES (5, 101, 'Alpha fast', TRUE)"),
                _T("INSERT INTO ODStatistics (StatisticID, VirtualChannelNumber, ChannelDescription, Review) VALUES (6, 101, 'Alpha slow', TRUE)")});
  // Id 77 has no row in ODStatistics, so it is expected under the name of the first row for its
  // channel 101. In a script export an unknown id gets an empty name instead.
  SaveItems({{0, {Item(0, 5, 1.0f), Item(0, 6, 2.0f), Item(0, 77, 3.0f, false, 101)}}});
  ASSERT_TRUE(ExportSessionStatisticsText(SuitePath(out_), true, nullptr));
  EXPECT_EQ(Written(), Ansi(Header(561, false) + _T("\"Alpha fast\",\"Alpha slow\",\"Alpha fast\"\r\n") +
                            _T("1.000,2.000,3.000\r\n")));
}

TEST_F(StatisticsTextExportTest, OpenDisplayWithoutHeaderAndEmptySlotHoldsOnlyTheMark) {
  MakeDatabase("Settings.emp", DataRoot() / "SettingsTemp.dat");
  g_bExportHeader = false;
  g_nExportCodePage = 1200;
  ASSERT_TRUE(ExportSessionStatisticsText(SuitePath(out_), true, nullptr));
  EXPECT_EQ(Written(), "\xFF\xFE");
}

TEST_F(StatisticsTextExportTest, ScriptCopyWithoutActivitiesStopsAfterTheMark) {
  MakeScriptSession();
  // The session copy now opens but lists no activities. The mark is in the file before this is
  // noticed and the header is not, although headers are switched on.
  MakeDatabase("Protocol.emp", session_ / "Protocol.dat");
  g_nExportCodePage = 65001;
  MessageLog log(IDOK);
  EXPECT_FALSE(ExportSessionStatisticsText(SuitePath(out_), false, nullptr));
  EXPECT_EQ(Written(), "\xEF\xBB\xBF");
  EXPECT_EQ(log.texts.size(), 1u);
}

TEST_F(StatisticsTextExportTest, MissingSourcesAreReported) {
  MessageLog log(IDOK);
  // The data-file check tells of the missing file first.
  EXPECT_FALSE(ExportSessionStatisticsText(SuitePath(out_), false, nullptr));
  ASSERT_FALSE(log.texts.empty());
  EXPECT_EQ(log.texts.back(), LoadLangString(189) + SuitePath(session_ / "Protocol.dat"));
  // Another test in the same process may have left a working settings file. Unlike the script
  // case, the message gives the bare file name and not the full path.
  fs::remove(DataRoot() / "SettingsTemp.dat");
  EXPECT_FALSE(ExportSessionStatisticsText(SuitePath(out_), true, nullptr));
  EXPECT_EQ(log.texts.back(), LoadLangString(189) + _T("SettingsTemp.dat"));
  // A missing source is noticed before the output file is created, so not even a mark is left.
  EXPECT_FALSE(fs::exists(out_));
}

}  // namespace
