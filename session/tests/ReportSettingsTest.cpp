// The report choices of the client database's Settings row: what a report
// dialog's masks change and what they leave as stored.
#include <gtest/gtest.h>

#include "SessionEnvironment.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "session/CMainFrame.h"
#include "testsupport/DatabaseRows.h"

namespace report_settings_test {

using Settings = CMainFrame::ReportSettings;

// The stored row before each write.
constexpr Settings kStored{0x0F5, 3, 4, 5, 1, 1, 1, 1, 1};

class ReportSettings : public ::testing::Test {
 protected:
  void SetUp() override { sessiontest::FreshDataRoot(); }
  void TearDown() override { Program().m_dbClients.Close(); }

  // Opens the client database first, then adds the Settings row to that same file. Each call adds
  // a row, so it expects a new data root.
  void StoreRow(const Settings& s) {
    sessiontest::OpenClientDatabaseWith(1, u"Vidal");
    fixture::AddRow<CRecSettings>(sessiontest::SuitePath(sessiontest::DataRoot() / "csdb.qzr"), [&](CRecSettings& r) {
      r.Status = s.status;
      r.GraphScale = s.graphScale;
      r.TrendScale = s.trendScale;
      r.SEAScale = s.seaScale;
      r.GraphOriginalSize = s.graphOriginalSize;
      r.TrendOriginalSize = s.trendOriginalSize;
      r.SEAOriginalSize = s.seaOriginalSize;
      r.GraphSideBySide = s.graphSideBySide;
      r.TrendSideBySide = s.trendSideBySide;
    });
  }
};

TEST_F(ReportSettings, WithoutARowNothingIsReadOrWritten) {
  // The nines are markers: a read that fails must leave them untouched, which the last check
  // confirms.
  Settings settings{0x7, 9, 9, 9, 9, 9, 9, 9, 9};
  EXPECT_FALSE(CMainFrame::ReadReportSettings(settings)) << "no client database";
  sessiontest::OpenClientDatabaseWith(1, u"Vidal");
  EXPECT_FALSE(CMainFrame::ReadReportSettings(settings)) << "an empty Settings table";
  // Offers and chooses all nine bits, so it is the absent row, not the mask, that keeps anything
  // from being stored.
  CMainFrame::WriteReportSettings(0x1FF, 0x1FF, settings);
  EXPECT_FALSE(CMainFrame::ReadReportSettings(settings)) << "a write adds no row";
  EXPECT_TRUE(settings == (Settings{0x7, 9, 9, 9, 9, 9, 9, 9, 9})) << "the outputs stay as they were";
}

// The stored status is (old & ~mask) | (new & mask), with bit 0 always counted in the mask: 0x0F5
// with mask 0x002 and new bits 0x002 gives 0x0F4 | 0x002 = 0x0F6. Graph and histogram values are
// taken only when their bit is both offered and chosen; the SEA values are taken as soon as 0x040
// or 0x080 is offered.
TEST_F(ReportSettings, TheChangeMaskDecidesWhatIsStored) {
  struct Case {
    const char* what;
    int changeMask, newBits;
    Settings given;
    Settings stored;
  };
  // Differs from kStored in every field, so each expected value tells whether it was taken or
  // kept. The histogram cases show up in the trend fields.
  const Settings given{0, 7, 8, 9, 0, 0, 0, 2, 2};
  const Case cases[] = {
      {"nothing offered: bit 0 still taken", 0x000, 0x000, given, {0x0F4, 3, 4, 5, 1, 1, 1, 1, 1}},
      {"graphs not offered keep their bit and values", 0x000, 0x002, given, {0x0F4, 3, 4, 5, 1, 1, 1, 1, 1}},
      {"graphs chosen take their values", 0x003, 0x003, given, {0x0F7, 7, 4, 5, 0, 1, 1, 2, 1}},
      {"graphs offered, not chosen: bit cleared, values kept", 0x002, 0x000, given, {0x0F4, 3, 4, 5, 1, 1, 1, 1, 1}},
      {"a negative graph scope keeps the stored one", 0x002, 0x002, {0, -1, -1, 9, 0, 0, 0, 0, 0},
       {0x0F6, 3, 4, 5, 0, 1, 1, 0, 1}},
      {"histograms chosen take their values", 0x010, 0x010, given, {0x0F4, 3, 8, 5, 1, 0, 1, 1, 2}},
      {"histograms unchosen clear their bit", 0x010, 0x000, given, {0x0E4, 3, 4, 5, 1, 1, 1, 1, 1}},
      {"SEA offered stores its values even unchosen", 0x040, 0x000, given, {0x0B4, 3, 4, 9, 1, 1, 0, 1, 1}},
      {"Lissajous offered stores the SEA values", 0x080, 0x080, given, {0x0F4, 3, 4, 9, 1, 1, 0, 1, 1}},
      {"every section offered, none chosen", 0x1FF, 0x000, given, {0x000, 3, 4, 9, 1, 1, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    StoreRow(kStored);
    CMainFrame::WriteReportSettings(c.changeMask, c.newBits, c.given);
    Settings read;
    ASSERT_TRUE(CMainFrame::ReadReportSettings(read)) << c.what;
    EXPECT_EQ(read, c.stored) << c.what;
    // Closing the database and renewing the root gives the next case a table without rows, so
    // StoreRow's row is again the only one.
    Program().m_dbClients.Close();
    sessiontest::FreshDataRoot();
  }
}

}  // namespace report_settings_test
