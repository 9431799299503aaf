// The evaluation table of the statistics export, written byte for byte:
// one row per step on the running clock, "Desconocido" from the first step
// without its duration on, and a channel the set no longer holds left out
// of the head and of the rows alike after one question.
#include <gtest/gtest.h>

#include "BrowserTest.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/ExportTextWriter.h"
#include "datafiles/StatisticItems.h"
#include "db/ScriptRecords.h"

namespace evaluationtabletest {

using namespace browsertest;

// Builds one session with step durations and a statistics file, runs the browser's evaluation
// export on it and compares the text written. The items ask for channels 101 to 103 while the
// channel set has only 101 and 102 added, so an export meets the missing channel and its question.
// Each test sets answers before calling Export, since the question comes during the run.
class EvaluationTable : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    WriteSettings(0, 1);
    const CString set = sessiontest::SuitePath(Root() / "Channels" / "set.chs");
    reviewtest::AddVirtualChannel(set, 101, 0, 0, _T("EMG"));
    reviewtest::AddVirtualChannel(set, 102, 0, 0, _T("Temp"));
    AddClients({{_T("Ana"), _T("Alba")}});
    AddSessions({{1, 1, _T("walk.prt")}});
    g_nCurrentSessionID = 1;
    const CString protocol = reviewtest::CopyTemplate("Protocol.emp", SessionFolder(1, 1) / "Protocol.dat");
    // Activity 2 gets no duration. Activity 3 has one, yet its row is still expected as unknown,
    // because its start depends on the step before it.
    for (const auto& [activity, step, duration] : {std::tuple{1, 1, 10.0f}, {1, 2, 20.0f}, {3, 1, 5.0f}})
      fixture::AddRow<CRecStepDurations>(protocol, [&, activity = activity, step = step, duration = duration](CRecStepDurations& r) {
        r.ActivityNumber = short(activity), r.StepNumber = short(step), r.StepDuration = duration;
      });
    ASSERT_TRUE(WriteSessionFileTrailer(protocol, true, true));
    // Activity 1: two steps; activity 2 has no duration row; channel 103 is
    // no longer in the set.
    TStatisticItemLists lists{};
    // The values go to channels 101, 102 and 103 in turn, so 9.0 belongs to the missing channel
    // and must not turn up in the table.
    AddItems(lists, 1, 1, {1.5f, 2.25f, 9.0f});
    AddItems(lists, 1, 2, {3.0f, 4.0f, 9.0f});
    AddItems(lists, 2, 1, {5.0f, 6.0f, 9.0f});
    AddItems(lists, 3, 1, {7.0f, 8.0f, 9.0f});
    ASSERT_TRUE(SaveStatisticItemsFile(sessiontest::SuitePath(SessionFolder(1, 1) / "Statistics.dat"), lists));
    FreeStatisticItemLists(lists);
    // 65001 is UTF-8, hence the byte order mark in the expected text. The setting is global, so
    // TearDown puts it back to 0.
    g_nExportCodePage = 65001;
    target = Root() / "evaluation.txt";
  }
  void TearDown() override {
    g_nExportCodePage = 0;
    BrowserTest::TearDown();
  }

  static void AddItems(TStatisticItemLists& lists, int activity, int step, std::initializer_list<float> values) {
    // Activity 1 uses index 0. The reference to the pointer lets a list created here stay in the
    // array for later steps of the same activity.
    auto*& list = lists[size_t(activity - 1)];
    if (list == nullptr) list = new CStatisticItemList;
    int16_t channel = 101;
    for (float value : values) {
      auto* item = new TStatisticItem;
      item->step = int16_t(step), item->channel = channel++, item->value = value;
      list->AddTail(item);
    }
  }

  bool Export(int activities) {
    bool written = false;
    RunBrowser([&](CMainDatabaseDlg& browser, HWND) {
      // The client is set directly instead of being chosen in the list.
      browser.m_nClientID = 1;
      written = browser.ExportEvaluationTable(sessiontest::SuitePath(target), activities, items);
    });
    return written;
  }

  const std::vector<EvaluationItem> items = {
      {101, 5, 0, _T("EMG")}, {102, 5, 0, _T("Temp")}, {103, 5, 0, _T("Gone")}};
  fs::path target;
};

TEST_F(EvaluationTable, EveryStepGivesARowAndAMissingChannelLeavesHeadAndRowsAlike) {
  answers = {IDYES};
  ASSERT_TRUE(Export(3));
  EXPECT_EQ(boxes, std::vector<std::u16string>{reviewtest::Text(394)}) << "one question for the missing channel";
  // The clock adds up durations: 0 + 10 gives the first row, 10 + 20 ends the second at 30.
  EXPECT_EQ(sessiontest::ReadFile(target),
            "\xEF\xBB\xBF\r\n\r\n"
            "Hora\t\"EMG\"\t\"Temp\"\r\n"
            "0.0 - 10.0\t1.500\t2.250\r\n"
            "10.0 - 30.0\t3.000\t4.000\r\n"
            "Desconocido\t5.000\t6.000\r\n"
            "Desconocido\t7.000\t8.000\r\n");
}

TEST_F(EvaluationTable, NoToTheQuestionOrAnActivityWithoutStatisticsStops) {
  answers = {IDNO};
  EXPECT_FALSE(Export(1));
  // After No, the mark and two line ends are already written, but no head.
  EXPECT_EQ(sessiontest::ReadFile(target), "\xEF\xBB\xBF\r\n\r\n");
  answers = {IDYES};
  // Activity 4 has no statistics, so the export fails only after writing activities 1 to 3.
  EXPECT_FALSE(Export(4));
  EXPECT_EQ(boxes.back(), reviewtest::Text(583));
  const std::string text = sessiontest::ReadFile(target);
  // The last row is 25 bytes: 11 for the word, two tabs, two values of 5 and the line end of 2.
  EXPECT_EQ(text.substr(text.size() - 25), "Desconocido\t7.000\t8.000\r\n") << "earlier rows stay written";
}

}  // namespace evaluationtabletest
