// The export of a range of the session shown: a recording made from a real
// polysomnography (EEG at 256 samples/s, chest respiration at 32/s) is
// replayed through the session's channel set and written at 32 rows a
// second; every exported value is checked against the recording's own
// samples as this test resamples them.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "RecordedSession.h"
#include "SessionEnvironment.h"
#include "SessionWindowSupport.h"
#include "SharedData.h"
#include "TestSet.h"
#include "datafiles/CSaveFileDialog.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/ExportTextWriter.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "db/ChannelSetRecords.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "devices/simulators/EdfSignals.h"
#include "export/CExportData.h"
#include "scripts/SessionEventFiles.h"
#include "scripts/SessionEventStore.h"
#include "testsupport/DatabaseRows.h"
#include "testsupport/DialogDriving.h"
#include "win32/Responder.h"
#include "win32/Utf.h"

namespace {

namespace fs = std::filesystem;
using acqtest::FakeBridge;
using sessiontest::SuitePath;
using testsupport::Click;
using testsupport::Enabled;

constexpr int kEeg = 1, kChest = 13;  // signals of the recording
constexpr uint32_t kEegRate = 256, kChestRate = 32;
constexpr int kBlocks = 64;  // four seconds

class ExportDataRangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AURELON_REQUIRE_SHARED_DATA(edf.Load(std::string(AURELON_TEST_DATA_DIR) + "/Osas2002.edf"),
                                "the polysomnography recording");
    sessiontest::FreshDataRoot();
    g_chDecimalSeparator = _T('.');
    g_chListSeparator = _T(',');
    g_nExportCodePage = 65001;
    g_bExportHeader = false;
    g_nCurrentClientID = 1;
    g_nCurrentSessionID = 1;
    eeg = edf.Physical(kEeg);
    chest = edf.Physical(kChest);
    FakeBridge::Instance().SetSource([this](int number, uint64_t index) { return Recorded(number, index); });
    MakeContent();
  }
  void TearDown() override {
    FakeBridge::Instance().SetSource(nullptr);
    Program().m_dbClients.Close();
    Program().m_acquisition.reviewDuration = 0.0f;
    Program().m_strCurrentChannelSetFile.Empty();
  }

  // The recording's sample of a channel, held from the polysomnography's
  // own 100 samples a second.
  float Recorded(int number, uint64_t index) const {
    const auto& signal = number == 1 ? eeg : chest;
    const double rate = number == 1 ? kEegRate : kChestRate;
    const size_t at = size_t(double(index) * edf.SampleRate(number == 1 ? kEeg : kChest) / rate) % signal.size();
    return static_cast<float>(signal[at]);
  }

  void MakeContent() {
    const fs::path root = sessiontest::DataRoot();
    session = root / "Clients" / "1" / "Sess0001";
    fs::create_directories(session);
    fs::create_directories(root / "Channels");
    fs::create_directories(root / "Exports");
    fs::copy_file(sessiontest::AppFolder() / "Settings.emp", session / "Settings.dat");
    ASSERT_TRUE(WriteSessionFileTrailer(SuitePath(session / "Settings.dat"), false, true));
    const fs::path set = root / "Channels" / "Sleep.chs";
    fs::copy_file(sessiontest::AppFolder() / "ChannelSets.emp", set);
    fixture::AddRow<CRecChannelSetInfo>(SuitePath(set), [](CRecChannelSetInfo& row) {
      row.Description = u"Sleep";
      row.EncoderID = 0;
      row.NumberOfEncoders = 1;
    }, true);
    const struct {
      int number;
      int sensor;
      const char16_t* name;
    } rows[] = {{1, 3, u"EEG C3"}, {2, 9, u"Chest"}};
    for (const auto& r : rows)
      fixture::AddRow<CRecPhysChan>(SuitePath(set), [&](CRecPhysChan& row) {
        row.PChannelNumber = short(r.number);
        row.EncoderNumber = 1;
        row.SensorType = short(r.sensor);
        row.Description = r.name;
      });
    TChannelSetFileInfo info;
    info.Description = u"Sleep";
    info.NumberOfEncoders = 1;
    ASSERT_TRUE(WriteChannelSetTrailer(info, SuitePath(set), true));
    Program().m_strCurrentChannelSetFile = u"Sleep.chs";
    sessiontest::OpenClientDatabaseWith(1, u"Dormida");
    CRecSettings settings(&Program().m_dbClients);
    ASSERT_TRUE(settings.OpenTable(CADORecordset::openTable, false));
    if (settings.IsEOF()) settings.AddNew();
    settings.ExportPath = SuitePath(root / "Exports");
    settings.Update();
    settings.Close();
    ASSERT_NO_FATAL_FAILURE(sessiontest::RecordFakeSession(
        (session / "session.dat").u16string(), {{1, kEegRate, 3}, {2, kChestRate}}, kBlocks));
  }

  // The rows the export must write for blocks from `from` to `to` seconds:
  // time, the root mean square of each eighth of the EEG's samples, the
  // chest's sample of the row.
  std::string ExpectedRows(int from, int to) const {
    std::string rows;
    for (int m = from * 32; m < to * 32; ++m) {
      float sum = 0.0f;
      for (int k = 0; k < 8; ++k) {
        const float s = Recorded(1, uint64_t(8 * m + k));
        sum += s * s;
      }
      const float rms = static_cast<float>(std::sqrt(double(sum) / 8));
      CString row;
      row.Format(u"%.11f,%.3f,%.3f\r\n", double(float(m + 1) / 32.0f), double(rms), double(Recorded(2, uint64_t(m))));
      rows += win32::ToUtf8(row.GetString());
    }
    return rows;
  }

  acqtest::FakeDevices fakes;
  sim::EdfSignals edf;
  std::vector<double> eeg, chest;
  fs::path session;
};

TEST_F(ExportDataRangeTest, TheRangeIsReplayedThroughTheChannelSetAndWrittenAtTheChosenRate) {
  CDBChannelSet review;
  acqtest::AddEncoder(review, 1, {{1, kEegRate, 3}, {2, kChestRate}});
  review.OpenDataFile((session / "session.dat").u16string().c_str());
  ASSERT_TRUE(review.ParseRecordingHeader());
  review.SetProcessingMode(acq::kModeStored);
  ASSERT_TRUE(review.ConnectEncoders(false));
  ASSERT_TRUE(review.SetDeliveryRate(review.blockRate));
  Program().m_acquisition.reviewDuration = 4.0f;

  const fs::path out = sessiontest::DataRoot() / "Exports" / "range.txt";
  win32::ScriptedResponder responder;
  responder.OnCommonDialog(u"Save As", [&](HWND) -> win32::ModalAnswer {
    CSaveFileDialog::Active()->SetTypedFileName(SuitePath(out));
    return IDOK;
  }, 1);
  responder.OnMessageBox(std::u16string(LoadLangString(427).GetString()), IDYES, 1);
  bool shown = false;
  responder.OnDialog(CExportData::IDD, [&](HWND dialog) -> win32::ModalAnswer {
    shown = true;
    CListCtrl list;
    list.m_hWnd = ::GetDlgItem(dialog, CExportData::kChannelList);
    EXPECT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(CString(list.GetItemText(0, 0)), CString(u"P 1"));
    EXPECT_EQ(CString(list.GetItemText(0, 2)), CString(u"256"));
    EXPECT_EQ(CString(list.GetItemText(1, 2)), CString(u"32"));
    // The range is the one the window gave, on the block grid, and fixed.
    char16_t text[32] = {};
    ::GetDlgItemText(dialog, CExportData::kStartEdit, text, 32);
    EXPECT_EQ(std::u16string(text), u"00:00:01.0000");
    EXPECT_FALSE(Enabled(dialog, CExportData::kStartEdit));
    EXPECT_FALSE(Enabled(dialog, CExportData::kRate32)) << "no rate before a channel is chosen";
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_FALSE(Enabled(dialog, CExportData::kRate2048)) << "faster than any chosen channel";
    EXPECT_TRUE(Enabled(dialog, CExportData::kRate256));
    Click(dialog, CExportData::kRate32);
    Click(dialog, CExportData::kExportTime);
    list.Detach();
    // OK leads to the save dialog and a question: pressed once this driver
    // has handed the dialog back to its loop.
    ::PostMessage(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
    return std::nullopt;
  });
  // The window's events: one saved with the session, one added since.
  ClearSessionEventList();
  AddSessionEvent(0.5, 1, u"saved");
  ASSERT_TRUE(SaveSessionEventsFile(SuitePath(session / "Events.dat")));
  AddSessionEvent(1.5, 1, u"added in review");
  {
    BoundChannelSet bound(review);
    TestSessionWindow frame(kSessionReview);
    frame.ExportDataRange(1.0, 3.0);
  }
  EXPECT_EQ(GetSessionEventList().GetCount(), 2) << "the window's own events are left as they were";
  ClearSessionEventList();
  review.CloseDataFile(false, false);
  ASSERT_TRUE(shown);
  int questions = 0;
  for (const win32::ModalRequest& request : responder.Requests()) questions += request.kind == win32::ModalKind::MessageBox;
  EXPECT_EQ(questions, 1) << "the RMS question for the EEG channel, and nothing else";
  const std::string written = sessiontest::ReadFile(out);
  ASSERT_GT(written.size(), 3u) << "nothing written";
  EXPECT_EQ(written.substr(0, 3), "\xEF\xBB\xBF") << "the export encoding's byte-order mark";
  const std::string expected = ExpectedRows(1, 3);
  EXPECT_EQ(written.substr(3, 200), expected.substr(0, 200));
  EXPECT_EQ(written.substr(3), expected);
}

}  // namespace

namespace {

// The range texts at 16 blocks a second: the fraction goes to the nearest
// block, a tie to the earlier one; what is not "hh:mm:ss" with an optional
// fraction, or a range that is empty, reversed or longer than the session,
// is refused with the text that says why.
TEST(ExportDataRange, RangeTextsFallOnTheBlockGridAndBadRangesSayWhy) {
  g_chDecimalSeparator = _T('.');
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"", IDOK);
  struct Case {
    const char16_t* start;
    const char16_t* end;
    double startSeconds, endSeconds;
    int refusal;  // 0: accepted
  };
  const Case cases[] = {
      {u"12:00:00", u"12:00:01", 43200.0, 43201.0, 0},
      {u"00:01:30.5", u"00:00:10.04", 90.5, 10.0625, 424},
      {u"00:00:10.03", u"00:00:10.031", 10.0, 10.0, 423},
      {u"00:00:01.03125", u"00:00:02", 1.0, 2.0, 0},  // a tie keeps the earlier block
      {u"00:00:10x5", u"00:00:20", 0, 0, 422},
      {u"0:00:10", u"00:00:20", 0, 0, 422},
      {u"00-00-10", u"00:00:20", 0, 0, 422},
      {u"", u"00:00:20", 0, 0, 422},
      {u"00:00:00", u"13:00:00", 0.0, 46800.0, 420},
  };
  for (const Case& c : cases) {
    CExportData dialog(true, CExportData::kModeFromSessionWindow, true, nullptr, nullptr);
    dialog.m_dSessionDuration = 43201.0;
    dialog.m_strStartTime = c.start;
    dialog.m_strEndTime = c.end;
    const size_t before = responder.Requests().size();
    EXPECT_EQ(dialog.ValidateTimeRange(), c.refusal == 0) << win32::ToUtf8(c.start);
    const auto requests = responder.Requests();
    if (c.refusal != 0) {
      ASSERT_EQ(requests.size(), before + 1) << win32::ToUtf8(c.start);
      EXPECT_EQ(requests.back().text, std::u16string(LoadLangString(c.refusal).GetString()));
    }
    if (c.refusal == 422) continue;
    EXPECT_DOUBLE_EQ(dialog.m_dStartTime, c.startSeconds) << win32::ToUtf8(c.start);
    EXPECT_DOUBLE_EQ(dialog.m_dEndTime, c.endSeconds) << win32::ToUtf8(c.end);
  }
  CExportData dialog(true, CExportData::kModeFromSessionWindow, true, nullptr, nullptr);
  ASSERT_TRUE(dialog.ParseTimeText(u"12:00:00", true));
  EXPECT_EQ(dialog.m_strStartTime, CString(u"12:00:00.0000"));
}

TEST(ExportDataRange, OnlyTheNamesExtensionIsCut) {
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"C:\\exp\\a.b.txt", u"C:\\exp\\a"},
      {u"C:\\exp\\.txt", u"C:\\exp\\.txt"},
      {u"C:\\exp\\plain", u"C:\\exp\\plain"},
      {u"C:\\my.dir\\stats", u"C:\\my.dir\\stats"},
  };
  for (const auto& [path, cut] : cases) EXPECT_EQ(CExportData::WithoutExtension(path), CString(cut)) << win32::ToUtf8(path);
}

}  // namespace
