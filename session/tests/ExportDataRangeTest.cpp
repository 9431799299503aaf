// The export of a range of the session shown: a recording made from a real
// polysomnography (EEG at 256 samples/s, chest respiration at 32/s) is
// replayed through the session's channel set and written at 32 rows a
// second; every exported value is checked against the recording's own
// samples as this test resamples them.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstring>
#include <functional>
#include <tuple>
#include <map>
#include <numeric>
#include <sstream>

#include "RecordedSession.h"
#include "ScopedEnvironment.h"
#include "ScrollRepaint.h"
#include "SessionEnvironment.h"
#include "SessionWindowSupport.h"
#include "SharedData.h"
#include "SimulatorRecording.h"
#include "TestSet.h"
#include "clients/CMainDatabaseDlg.h"
#include "datafiles/CSaveFileDialog.h"
#include "datafiles/Formatting.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/ExportTextWriter.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "db/ChannelSetRecords.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionValues.h"
#include "db/ScriptRecords.h"
#include "db/SettingsRecords.h"
#include "devices/simulators/EdfSignals.h"
#include "export/CExportData.h"
#include "export/CExportSEAData.h"
#include "datafiles/SessionFolders.h"
#include "datafiles/SessionValues.h"
#include "acquisition/ComputationLibrary.h"
#include "acquisition/CVirtChannel.h"
#include "datafiles/ClientSessionTexts.h"
#include "datafiles/SettingChanges.h"
#include "db/CADODatabase.h"
#include "review/CSelectExportType.h"
#include "datafiles/GlobalOptions.h"
#include "datafiles/SessionEventFiles.h"
#include "datafiles/SessionEventRecords.h"
#include "datafiles/SessionEventStore.h"
#include "testsupport/DatabaseRows.h"
#include "testsupport/DialogDriving.h"
#include "win32/Locale.h"
#include "review/CSegmentTime.h"
#include "win32/Responder.h"
#include "win32/Utf.h"

namespace {

namespace fs = std::filesystem;

using acqtest::FakeBridge;
using sessiontest::SuitePath;
using testsupport::Click;
using testsupport::Enabled;

// A value as the export writes it: every digit the value holds, the
// shortest decimal that reads back as it, and never fewer than three
// decimals.
std::string AllDigits(float value) {
  char digits[64];
  const auto written = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
  std::string text(digits, written.ptr);
  if (text.find('.') == std::string::npos) text += '.';
  while (text.size() - text.find('.') <= 3) text += '0';
  return text;
}

constexpr int kEeg = 1, kChest = 13;  // signals of the recording
constexpr uint32_t kEegRate = 256, kChestRate = 32;
constexpr int kBlocks = 64;  // four seconds

// The export dialog set to both channels at 32 samples a second, with the
// time column.
void ChooseBothChannelsAt32WithTime(HWND dialog) {
  CListCtrl list;
  list.m_hWnd = ::GetDlgItem(dialog, CExportData::kChannelList);
  list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  list.Detach();
  Click(dialog, CExportData::kRate32);
  Click(dialog, CExportData::kExportTime);
}

class ExportDataRangeTest : public ::testing::Test {
 protected:
  // The client's fully saved session of "Sleep.chs" in the client database.
  static void AddSessionRow(int number, double day, float seconds) {
    fixture::AddRow<CRecSessions>(SuitePath(sessiontest::DataRoot() / "csdb.qzr"), [&](CRecSessions& r) {
      r.ClientID = 1;
      r.SessionID = number;
      r.FileName = u"Sleep.chs";
      r.OpenSession = TRUE;
      r.FullSaving = TRUE;
      r.DateTime = COleDateTime(day);
      r.Duration = seconds;
    });
  }

  // Answers the session browser: it picks the first client, shows its
  // session list to `read`, selects every session and asks for their export.
  static void ExportEverySessionOfTheFirstClient(win32::ScriptedResponder& responder,
                                                 const std::function<void(CListCtrl&)>& read) {
    responder.OnDialog(CMainDatabaseDlg::IDD, [read](HWND dialog) -> win32::ModalAnswer {
      CListCtrl clientList, sessionList;
      clientList.m_hWnd = ::GetDlgItem(dialog, CMainDatabaseDlg::kClientList);
      sessionList.m_hWnd = ::GetDlgItem(dialog, CMainDatabaseDlg::kSessionList);
      clientList.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
      read(sessionList);
      for (int row = 0; row < sessionList.GetItemCount(); ++row)
        sessionList.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
      clientList.Detach();
      sessionList.Detach();
      testsupport::ClickButton(dialog, CMainDatabaseDlg::kExportData);
      ::SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
      return std::nullopt;
    });
  }

  // The browser exports in the text-report encoding of the preferences.
  static void BrowseInUtf8() {
    GlobalOptions.FileTextFormat = 65001;
    {
      CMainDatabaseDlg browser(nullptr);
      browser.DoModal();
    }
    GlobalOptions.FileTextFormat = 0;
  }

  void SetUp() override {
    LoadSignals();
    if (IsSkipped() || HasFatalFailure()) return;
    sessiontest::FreshDataRoot();
    g_chDecimalSeparator = _T('.');
    g_chListSeparator = _T(',');
    g_nExportCodePage = 65001;
    g_bExportHeader = false;
    g_nCurrentClientID = 1;
    g_nCurrentSessionID = 1;
    FakeBridge::Instance().SetSource([this](int number, uint64_t index) { return Recorded(number, index); });
    MakeContent();
  }

  // The signals the session records: the polysomnography's EEG and chest.
  virtual void LoadSignals() {
    AURELON_REQUIRE_SHARED_DATA(edf.Load(std::string(AURELON_TEST_DATA_DIR) + "/Osas2002.edf"),
                                "the polysomnography recording");
    eeg = edf.Physical(kEeg);
    chest = edf.Physical(kChest);
    eegSourceRate = edf.SampleRate(kEeg);
    chestSourceRate = edf.SampleRate(kChest);
  }
  // Signals of the session where what they hold does not matter: an EEG
  // and a chest channel, both simple waves.
  void LoadSineWaves() {
    for (int n = 0; n < 400; ++n) {
      eeg.push_back(20.0 * std::sin(n * 0.37));
      chest.push_back(3.0 * std::sin(n * 0.05));
    }
    eegSourceRate = chestSourceRate = 100;
  }
  void TearDown() override {
    FakeBridge::Instance().SetSource(nullptr);
    Program().m_dbClients.Close();
    acq::Acquisition().m_values.reviewDuration = 0.0f;
    Program().m_strCurrentChannelSetFile.Empty();
  }

  // The recording's sample of a channel, held from the polysomnography's
  // own 100 samples a second.
  float Recorded(int number, uint64_t index) const {
    const auto& signal = number == 1 ? eeg : chest;
    const double rate = number == 1 ? kEegRate : kChestRate;
    const size_t at = size_t(double(index) * (number == 1 ? eegSourceRate : chestSourceRate) / rate) % signal.size();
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
    info.SetID = 7;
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
  std::string ExpectedRows(double from, double to) const {
    std::string rows;
    for (int m = int(from * 32); m < int(to * 32); ++m) {
      float sum = 0.0f;
      for (int k = 0; k < 8; ++k) {
        const float s = Recorded(1, uint64_t(8 * m + k));
        sum += s * s;
      }
      const float rms = static_cast<float>(std::sqrt(double(sum) / 8));
      CString time;
      time.Format(u"%.11f", double(float(m + 1) / 32.0f));
      rows += win32::ToUtf8(time.GetString()) + "," + AllDigits(rms) + "," + AllDigits(Recorded(2, uint64_t(m))) + "\r\n";
    }
    return rows;
  }

  // The session's recording opened for review through its channel set.
  void OpenReview(CDBChannelSet& review) const {
    acqtest::AddEncoder(review, 1, {{1, kEegRate, 3}, {2, kChestRate}});
    ASSERT_NO_FATAL_FAILURE(sessiontest::OpenStoredRecording(review, (session / "session.dat").u16string()));
  }

  // The export of the whole session as the client browser opens it: both
  // channels at 32 rows a second with the time column, one file per area;
  // the file chosen is "areas.txt" in the export folder.
  INT_PTR ExportAreasAsBrowser(CDBChannelSet& review, win32::ScriptedResponder& responder) const {
    return ExportAsBrowser(review, responder, "areas.txt", {CExportData::kUseDefinedAreas});
  }

  // The same export into `file` with the check `boxes` ticked besides.
  INT_PTR ExportAsBrowser(CDBChannelSet& review, win32::ScriptedResponder& responder, const char* file,
                          std::initializer_list<int> boxes) const {
    responder.OnCommonDialog(u"Save As", [&](HWND) -> win32::ModalAnswer {
      CSaveFileDialog::Active()->SetTypedFileName(SuitePath(sessiontest::DataRoot() / "Exports" / file));
      return IDOK;
    }, 1);
    responder.OnMessageBox(std::u16string(LoadLangString(427).GetString()), IDYES, 1);
    responder.OnDialog(CExportData::IDD, [&](HWND dialog) -> win32::ModalAnswer {
      ChooseBothChannelsAt32WithTime(dialog);
      for (const int box : boxes) {
        EXPECT_TRUE(Enabled(dialog, box)) << box;
        Click(dialog, box);
      }
      exportDialog = dialog;
      ::PostMessage(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
      return std::nullopt;
    });
    CExportData dialog(true, CExportData::kModeChannelData, true, &review, nullptr);
    dialog.m_dSessionDuration = kBlocks / 16.0;
    return dialog.DoModal();
  }

  // The files the export wrote, by name, without their byte-order marks.
  static std::map<std::string, std::string> ExportedFiles() {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(sessiontest::DataRoot() / "Exports"))
      files[entry.path().filename().string()] = sessiontest::ReadFile(entry.path()).substr(3);
    return files;
  }

  // A second stored session of the client, three seconds long.
  fs::path MakeSecondSession() const {
    const fs::path second = sessiontest::DataRoot() / "Clients" / "1" / "Sess0002";
    fs::create_directories(second);
    fs::copy_file(session / "Settings.dat", second / "Settings.dat");
    sessiontest::RecordFakeSession((second / "session.dat").u16string(), {{1, kEegRate, 3}, {2, kChestRate}}, 48);
    return second;
  }

  // Two areas, "Rest" from 0.5 s to 1 s and "Walk" from 1.5 s to 2 s, and a
  // marker at 2.5 s, saved as the folder's "Events.dat": five records, a
  // length that the older record form (80 bytes a record) fits too.
  static void SaveTwoAreasAndANote(const fs::path& folder) {
    ClearSessionEventList();
    AddSessionEvent(0.5, kEventAreaEntry, u"");
    AddSessionEvent(1.0, kEventAreaExit, u"Rest");
    AddSessionEvent(1.5, kEventAreaEntry, u"");
    AddSessionEvent(2.0, kEventAreaExit, u"Walk");
    AddSessionEvent(2.5, 1, u"note");
    ASSERT_TRUE(SaveSessionEventsFile(SuitePath(folder / "Events.dat")));
    ClearSessionEventList();
    const auto size = fs::file_size(folder / "Events.dat");
    ASSERT_TRUE(size % sizeof(TSessionEvent) == 0 && size % 80 == 0) << size;
  }

  // The browser's Export Data over the client's two sessions (4 s and 3 s,
  // the second made by MakeSecondSession): the export type dialog, then
  // the data export dialog worked by `choose`, the file chosen "two.txt".
  // Answers the sessions' durations by the date texts of their rows;
  // `shown` gets the texts of the message boxes.
  std::map<std::string, float> ExportTwoSessionsAsBrowser(const std::function<void(HWND)>& choose,
                                                          std::vector<std::u16string>& shown) const {
    for (const auto& [number, day, seconds] : {std::tuple{1, 45000.5, 4.0f}, {2, 45001.5, 3.0f}})
      AddSessionRow(number, day, seconds);
    std::map<std::string, float> durations;
    win32::ScriptedResponder responder;
    responder.OnCommonDialog(u"Save As", [&](HWND) -> win32::ModalAnswer {
      CSaveFileDialog::Active()->SetTypedFileName(SuitePath(sessiontest::DataRoot() / "Exports" / "two.txt"));
      return IDOK;
    }, 1);
    responder.OnMessageBox(std::u16string(LoadLangString(427).GetString()), IDYES);
    responder.OnMessageBox(std::u16string(LoadLangString(506).GetString()), IDOK, 1);
    responder.OnDialog(CSelectExportType::IDD, [&](HWND dialog) -> win32::ModalAnswer {
      ::SendDlgItemMessage(dialog, CSelectExportType::kTypeList, LB_SETCURSEL, 0, 0);
      ::PostMessage(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
      return std::nullopt;
    }, 1);
    responder.OnDialog(CExportData::IDD, [&](HWND dialog) -> win32::ModalAnswer {
      EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(dialog, CExportData::kStartEdit))) << "each session is exported whole";
      choose(dialog);
      ::PostMessage(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
      return std::nullopt;
    }, 1);
    ExportEverySessionOfTheFirstClient(responder, [&](CListCtrl& sessionList) {
      EXPECT_EQ(sessionList.GetItemCount(), 2);
      for (int row = 0; row < sessionList.GetItemCount(); ++row) {
        float seconds = 0;
        EXPECT_TRUE(ParseTimeHMS(sessionList.GetItemText(row, 3), seconds));
        durations[win32::ToUtf8(sessionList.GetItemText(row, 0).GetString())] = seconds;
      }
    });
    BrowseInUtf8();
    for (const win32::ModalRequest& request : responder.Requests())
      if (request.kind == win32::ModalKind::MessageBox) shown.push_back(request.text);
    return durations;
  }

  // The name of a session's file from the browser: "two", the date of its
  // row with the characters a file name cannot hold replaced, and `suffix`.
  static std::string BrowserFileName(const std::string& date, const std::string& suffix) {
    std::string name = "two " + date + suffix;
    std::replace(name.begin(), name.end(), '/', '_');
    std::replace(name.begin(), name.end(), ':', '_');
    return name;
  }

  mutable HWND exportDialog = nullptr;
  acqtest::FakeDevices fakes;
  sim::EdfSignals edf;
  std::vector<double> eeg, chest;
  double eegSourceRate = 0, chestSourceRate = 0;
  fs::path session;
};

TEST_F(ExportDataRangeTest, TheRangeIsReplayedThroughTheChannelSetAndWrittenAtTheChosenRate) {
  CDBChannelSet review;
  ASSERT_NO_FATAL_FAILURE(OpenReview(review));
  acq::Acquisition().m_values.reviewDuration = 4.0f;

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
  // The range is confirmed in the segment time dialog first: cancelled
  // there, nothing is exported; confirmed, the export dialog takes it.
  responder.OnDialog(CSegmentTime::IDD, IDCANCEL, 1);
  int confirmations = 0;
  responder.OnDialog(CSegmentTime::IDD, [&](HWND dialog) -> win32::ModalAnswer {
    ++confirmations;
    EXPECT_NE(::GetWindowLong(::GetDlgItem(dialog, CSegmentTime::kEncodingId), GWL_STYLE) & WS_VISIBLE, 0)
        << "the export road's notice";
    ::PostMessage(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
    return std::nullopt;
  });
  {
    BoundChannelSet bound(review);
    TestSessionWindow frame(kSessionReview);
    frame.ExportDataRange(1.0, 3.0);
    EXPECT_FALSE(shown) << "cancelled in the segment time dialog";
    frame.ExportDataRange(1.0, 3.0);
  }
  EXPECT_EQ(confirmations, 1);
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

// Areas marked in the session: the blocks from the entry marker to the
// exit marker go to a file named after the exit's label; the blocks before
// are replayed, not written. A label that cannot be part of a file name
// ends the export with the name refused.
TEST_F(ExportDataRangeTest, InOutAreasGoToAFileNamedAfterTheExitMarker) {
  CDBChannelSet review;
  ASSERT_NO_FATAL_FAILURE(OpenReview(review));
  ClearSessionEventList();
  AddSessionEvent(1.0, kEventAreaEntry, u"");
  AddSessionEvent(2.0, kEventAreaExit, u"Rest");
  AddSessionEvent(2.5, kEventAreaEntry, u"");
  AddSessionEvent(3.0, kEventAreaExit, u"../../out");
  ASSERT_TRUE(SaveSessionEventsFile(SuitePath(session / "Events.dat")));
  ClearSessionEventList();
  win32::ScriptedResponder responder;
  const std::u16string refusal(LoadLangString(189).GetString());
  // The failed export leaves the dialog open: the user cancels it then.
  responder.OnMessageBox(refusal, [&]() -> INT_PTR {
    ::PostMessage(exportDialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return IDOK;
  }, 1);
  EXPECT_EQ(ExportAreasAsBrowser(review, responder), IDCANCEL) << "the refused name fails the export";
  review.CloseDataFile(false, false);
  const std::u16string shown = responder.Requests().back().text;
  EXPECT_EQ(shown.rfind(refusal, 0), 0u);
  EXPECT_TRUE(shown.ends_with(u"areas_../../out.txt")) << win32::ToUtf8(shown);
  const auto files = ExportedFiles();
  ASSERT_EQ(files.size(), 1u) << "nothing but the first area's file";
  ASSERT_TRUE(files.count("areas_Rest.txt"));
  EXPECT_EQ(files.at("areas_Rest.txt"), ExpectedRows(1, 2));
  EXPECT_FALSE(fs::exists(sessiontest::DataRoot() / "out.txt"));
  EXPECT_EQ(GetSessionEventList().GetCount(), 0) << "the browser's lists are emptied";
}

// The events column: each event lands on the first row whose interval ends
// at or after it, events of one row are joined with "/", an unlabelled
// user marker reads UM and its number, and setting changes are left out.
// The rows between events end with the last row's events when events are
// padded ("NM" before the first), with a blank when they are not.
TEST_F(ExportDataRangeTest, EventsLandOnTheRowThatEndsAfterThemAndArePaddedAsChosen) {
  struct Case {
    bool padding;
    std::map<int, std::string> events;  // by row, from the first row on which they change
  };
  const Case cases[] = {
      {true, {{0, "NM"}, {15, "UM1"}, {31, "\"a\"/\"b\""}, {95, "UM2"}}},
      {false, {{0, " "}, {15, "UM1"}, {16, " "}, {31, "\"a\"/\"b\""}, {32, " "}, {95, "UM2"}, {96, " "}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.padding ? "padded" : "not padded");
    for (const auto& entry : fs::directory_iterator(sessiontest::DataRoot() / "Exports")) fs::remove(entry.path());
    ClearSessionEventList();
    AddSessionEvent(0.5, kEventUserMarker, u"");
    AddSessionEvent(0.99, kEventUserMarker, u"a");
    AddSessionEvent(0.995, kEventUserMarker, u"b");
    AddSessionEvent(2.0, kEventSettingsChanged, u"");
    AddSessionEvent(3.0, kEventUserMarker, u"");
    ASSERT_TRUE(SaveSessionEventsFile(SuitePath(session / "Events.dat")));
    ClearSessionEventList();
    CDBChannelSet review;
    ASSERT_NO_FATAL_FAILURE(OpenReview(review));
    win32::ScriptedResponder responder;
    std::initializer_list<int> padded = {CExportData::kExportEvents, CExportData::kPaddingEvents};
    std::initializer_list<int> plain = {CExportData::kExportEvents};
    EXPECT_EQ(ExportAsBrowser(review, responder, "events.txt", c.padding ? padded : plain), IDOK);
    review.CloseDataFile(false, false);
    std::istringstream rows(ExpectedRows(0, 4));
    std::string expected, line, events;
    for (int row = 0; std::getline(rows, line); ++row) {
      if (c.events.count(row)) events = c.events.at(row);
      expected += line.substr(0, line.size() - 1) + "," + events + "\r\n";
    }
    const auto files = ExportedFiles();
    ASSERT_TRUE(files.count("events.txt"));
    EXPECT_EQ(files.at("events.txt"), expected);
  }
}

// With the header, the file starts with the export's title at its rate, the
// client, the channel set, the session, the range, and the column titles
// and rates, the events column's among them; the rows follow.
TEST_F(ExportDataRangeTest, TheHeaderNamesTheExportTheSessionAndEveryColumn) {
  ClearSessionEventList();
  AddSessionEvent(0.5, kEventUserMarker, u"a");
  ASSERT_TRUE(SaveSessionEventsFile(SuitePath(session / "Events.dat")));
  ClearSessionEventList();
  CDBChannelSet review;
  ASSERT_NO_FATAL_FAILURE(OpenReview(review));
  win32::ScriptedResponder responder;
  EXPECT_EQ(ExportAsBrowser(review, responder, "header.txt", {CExportData::kExportHeader, CExportData::kExportEvents}),
            IDOK);
  review.CloseDataFile(false, false);
  const auto files = ExportedFiles();
  ASSERT_TRUE(files.count("header.txt"));
  std::istringstream file(files.at("header.txt"));
  std::vector<std::string> lines;
  for (std::string line; lines.size() < 9 && std::getline(file, line);) lines.push_back(line.substr(0, line.size() - 1));
  ASSERT_EQ(lines.size(), 9u);
  auto utf8 = [](const CString& text) { return win32::ToUtf8(text.GetString()); };
  CString title;
  title.Format(LoadLangString(426).GetString(), 32);
  EXPECT_EQ(lines[0], utf8(title));
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], utf8(QuoteCsvField(ClientDisplayName()) + u"\t" + QuoteCsvField(LoadLangString(187) + u": Sleep.chs")));
  EXPECT_EQ(lines[3], utf8(SessionHeaderText(1, 1)));
  EXPECT_EQ(lines[4].rfind(utf8(LoadLangString(414) + u": "), 0), 0u) << lines[4];
  EXPECT_NE(lines[4].find(utf8(u"\t\t" + LoadLangString(415) + u": ")), std::string::npos) << lines[4];
  EXPECT_EQ(lines[5], "");
  EXPECT_EQ(lines[6], utf8(LoadLangString(1305) + u",EEG C3,Chest," + LoadLangString(822)));
  EXPECT_EQ(lines[7], " ,256,32, ");
  EXPECT_EQ(lines[8].rfind(ExpectedRows(0, 1.0 / 32).substr(0, ExpectedRows(0, 1.0 / 32).size() - 2) + ", ", 0), 0u)
      << lines[8];
}

// Two areas whose exit markers carry one label, or none, each keep their
// own file: the second name takes the area's number.
TEST_F(ExportDataRangeTest, AreasOfOneLabelEachKeepTheirOwnFile) {
  struct Case {
    const char16_t* label;
    const char* first;
    const char* second;
  };
  const Case cases[] = {{u"Rest", "areas_Rest.txt", "areas_Rest2.txt"}, {u"", "areas_.txt", "areas_2.txt"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    for (const auto& entry : fs::directory_iterator(sessiontest::DataRoot() / "Exports")) fs::remove(entry.path());
    CDBChannelSet review;
    ASSERT_NO_FATAL_FAILURE(OpenReview(review));
    ClearSessionEventList();
    AddSessionEvent(1.0, kEventAreaEntry, u"");
    AddSessionEvent(1.5, kEventAreaExit, c.label);
    AddSessionEvent(2.5, kEventAreaEntry, u"");
    AddSessionEvent(3.0, kEventAreaExit, c.label);
    ASSERT_TRUE(SaveSessionEventsFile(SuitePath(session / "Events.dat")));
    ClearSessionEventList();
    win32::ScriptedResponder responder;
    EXPECT_EQ(ExportAreasAsBrowser(review, responder), IDOK);
    review.CloseDataFile(false, false);
    const auto files = ExportedFiles();
    ASSERT_EQ(files.size(), 2u);
    ASSERT_TRUE(files.count(c.first));
    ASSERT_TRUE(files.count(c.second));
    EXPECT_EQ(files.at(c.first), ExpectedRows(1, 1.5));
    EXPECT_EQ(files.at(c.second), ExpectedRows(2.5, 3));
  }
}

// Recorded setting changes cut the session into consecutive files, one
// from the start to the first change, one between changes, one to the end.
TEST_F(ExportDataRangeTest, SettingChangesCutTheSessionIntoNumberedAreaFiles) {
  struct Case {
    const char* name;
    std::vector<double> changes;
    std::vector<std::pair<double, double>> spans;  // of each file's rows; none: the header alone
  };
  const Case cases[] = {
      {"two changes", {1.5, 3.0}, {{0, 1.5}, {1.5, 3}, {3, 4}}},
      // The block from 1.5625 s is past both 1.51 s and 1.52 s: the area
      // between them gets no block.
      {"two changes within one block", {1.51, 1.52, 3.0}, {{0, 1.5625}, {0, 0}, {1.5625, 3}, {3, 4}}},
  };
  const std::string area = win32::ToUtf8(LoadLangString(1061).GetString());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(sessiontest::DataRoot() / "Exports");
    fs::create_directories(sessiontest::DataRoot() / "Exports");
    CDBChannelSet review;
    ASSERT_NO_FATAL_FAILURE(OpenReview(review));
    ClearMultiSettingsList();
    float value = 2.0f;
    for (const double time : c.changes) AddMultiSettingsEntry(time, 501, kMultiSettingsValue, TVirtChannelSettings{}, value++);
    g_bODMultiSetting = true;
    acq::Acquisition().m_values.applyRecordedChanges = true;
    win32::ScriptedResponder responder;
    EXPECT_EQ(ExportAreasAsBrowser(review, responder), IDOK);
    g_bODMultiSetting = false;
    acq::Acquisition().m_values.applyRecordedChanges = false;
    review.CloseDataFile(false, false);
    const auto files = ExportedFiles();
    ASSERT_EQ(files.size(), c.spans.size());
    for (size_t n = 1; n <= c.spans.size(); ++n) {
      const std::string name = "areas_" + area + std::to_string(n) + ".txt";
      ASSERT_TRUE(files.count(name)) << name;
      EXPECT_EQ(files.at(name), ExpectedRows(c.spans[n - 1].first, c.spans[n - 1].second)) << name;
    }
  }
}

// The browser's Export Data over two stored sessions of the client (4 s
// and 3 s): the export type dialog, then the data export with the channels
// chosen once; each session's recording is connected in turn and written
// to its own file, named after the date its row shows.
TEST_F(ExportDataRangeTest, TheBrowserExportsEachSelectedSessionToItsOwnFile) {
  ASSERT_NO_FATAL_FAILURE(MakeSecondSession());
  std::vector<std::u16string> shown;
  const std::map<std::string, float> durations = ExportTwoSessionsAsBrowser(ChooseBothChannelsAt32WithTime, shown);
  ASSERT_EQ(shown.size(), 3u) << "the RMS question for each session and the completion";
  EXPECT_EQ(shown.back(), std::u16string(LoadLangString(506).GetString()));
  const auto files = ExportedFiles();
  ASSERT_EQ(files.size(), 2u);
  for (const auto& [date, seconds] : durations) {
    const std::string name = BrowserFileName(date, ".txt");
    ASSERT_TRUE(files.count(name)) << name;
    EXPECT_EQ(files.at(name), ExpectedRows(0, seconds)) << name;
  }
}

// Each session's "Events.dat" is judged by that session's own length, not
// by that of whatever session was shown before (none here): five events,
// a file whose length the older record form fits too, still give each
// session its areas, from the browser's export of one session and of
// several.
TEST_F(ExportDataRangeTest, EachSessionsEventsAreReadByItsOwnLength) {
  fs::path second;
  ASSERT_NO_FATAL_FAILURE(second = MakeSecondSession());
  for (const fs::path& folder : {session, second}) ASSERT_NO_FATAL_FAILURE(SaveTwoAreasAndANote(folder));
  const double shownLength = SessionLength;
  SessionLength = 0.0;
  {
    SCOPED_TRACE("one session");
    CDBChannelSet review;
    ASSERT_NO_FATAL_FAILURE(OpenReview(review));
    win32::ScriptedResponder responder;
    EXPECT_EQ(ExportAreasAsBrowser(review, responder), IDOK);
    review.CloseDataFile(false, false);
    const auto files = ExportedFiles();
    EXPECT_EQ(files.size(), 2u);
    for (const auto& [name, from, to] : {std::tuple{"areas_Rest.txt", 0.5, 1.0}, {"areas_Walk.txt", 1.5, 2.0}}) {
      ASSERT_TRUE(files.count(name)) << name;
      EXPECT_EQ(files.at(name), ExpectedRows(from, to)) << name;
      fs::remove(sessiontest::DataRoot() / "Exports" / name);
    }
  }
  SCOPED_TRACE("two sessions");
  std::vector<std::u16string> shown;
  const std::map<std::string, float> durations = ExportTwoSessionsAsBrowser([](HWND dialog) {
    ChooseBothChannelsAt32WithTime(dialog);
    Click(dialog, CExportData::kUseDefinedAreas);
  }, shown);
  SessionLength = shownLength;
  EXPECT_EQ(shown.size(), 3u) << "the RMS question for each session and the completion";
  const auto files = ExportedFiles();
  EXPECT_EQ(files.size(), 4u);
  for (const auto& [date, seconds] : durations)
    for (const auto& [label, from, to] : {std::tuple{"_Rest", 0.5, 1.0}, {"_Walk", 1.5, 2.0}}) {
      const std::string name = BrowserFileName(date, std::string(label) + ".txt");
      ASSERT_TRUE(files.count(name)) << name;
      EXPECT_EQ(files.at(name), ExpectedRows(from, to)) << name;
    }
}

// A session in an older encoder's volts: an EEG of some ±20 mV and a
// chest signal of a few mV at 100 samples a second, values of which three
// decimals kept a digit or two.
class ExportInVoltsTest : public ExportDataRangeTest {
 protected:
  void LoadSignals() override {
    for (int n = 0; n < 400; ++n) {
      eeg.push_back(0.0192345 * std::sin(n * 0.37));
      chest.push_back(-0.0061993 + 0.0012345 * std::sin(n * 0.05));
    }
    eegSourceRate = chestSourceRate = 100;
  }
};

// An export from the browser under a locale of decimal commas: the dialog
// asks for its times in the form it shows them (the session's duration
// "00:00:04,0000"); Save As proposes the client's name and the session's
// date in the user's documents, where no export went before, and OK takes
// it; each value of the file reads back as the very sample recorded.
TEST_F(ExportInVoltsTest, TheFileKeepsEveryDigitUnderTheTimeFormAndTheNameTheUserIsShown) {
  const char* kept = std::setlocale(LC_NUMERIC, nullptr);
  const std::string numeric = kept ? kept : "C";
  ASSERT_NE(std::setlocale(LC_NUMERIC, "es_ES.UTF-8"), nullptr) << "es_ES.UTF-8 is not installed: run scripts/install-deps";
  g_chDecimalSeparator = _T(',');
  g_chListSeparator = _T(';');
  const fs::path documents = sessiontest::DataRoot() / "Documentos";
  fs::create_directories(documents);
  ScopedEnvironment environment;
  environment.Set("AURELON_DOCUMENTS", documents.string());
  const CString database = SuitePath(sessiontest::DataRoot() / "csdb.qzr");
  fixture::AddRow<CRecSessions>(database, [](CRecSessions& r) {
    r.ClientID = 1;
    r.SessionID = 1;
    r.FileName = u"Sleep.chs";
    r.OpenSession = TRUE;
    r.FullSaving = TRUE;
    r.DateTime = COleDateTime(2026, 12, 28, 10, 15, 30);
    r.Duration = 4.0f;
  });
  {
    CRecSettings settings(&Program().m_dbClients);
    ASSERT_TRUE(settings.OpenTable(CADORecordset::openTable, false));
    settings.Edit();
    settings.ExportPath = CString();
    settings.Update();
  }
  CDBChannelSet review;
  ASSERT_NO_FATAL_FAILURE(OpenReview(review));
  win32::ScriptedResponder responder;
  std::u16string hint, end, refusal;
  responder.OnDialog(CExportData::IDD, [&](HWND dialog) -> win32::ModalAnswer {
    char16_t text[256] = {};
    ::GetDlgItemText(dialog, CExportData::kRangeHint, text, 256);
    hint = text;
    ::GetDlgItemText(dialog, CExportData::kEndEdit, text, 256);
    end = text;
    CListCtrl list;
    list.m_hWnd = ::GetDlgItem(dialog, CExportData::kChannelList);
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    list.Detach();
    Click(dialog, CExportData::kRate32);
    // A time in another form is refused with the form the edits show.
    ::SetDlgItemText(dialog, CExportData::kStartEdit, u"00:00:00.5");
    ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
    ::SetDlgItemText(dialog, CExportData::kStartEdit, u"00:00:00,5");
    ::PostMessage(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
    return std::nullopt;
  });
  responder.OnMessageBox(u"", IDOK, 1);
  CString proposed;
  responder.OnCommonDialog(u"Save As", [&](HWND) -> win32::ModalAnswer {
    proposed = CSaveFileDialog::Active()->GetInitialFileName();
    return IDOK;
  }, 1);
  CExportData dialog(true, CExportData::kModeChannelData, true, &review, nullptr);
  dialog.m_dSessionDuration = kBlocks / 16.0;
  const INT_PTR result = dialog.DoModal();
  std::setlocale(LC_NUMERIC, numeric.c_str());
  ASSERT_EQ(result, IDOK);
  EXPECT_NE(hint.find(u"hh:mm:ss,dddd"), std::u16string::npos) << win32::ToUtf8(hint);
  EXPECT_NE(hint.find(u"00:00:04,0000"), std::u16string::npos) << win32::ToUtf8(hint);
  EXPECT_EQ(end, u"00:00:04,0000");
  std::vector<std::u16string> boxes;
  for (const win32::ModalRequest& request : responder.Requests())
    if (request.kind == win32::ModalKind::MessageBox) boxes.push_back(request.text);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find(u"hh:mm:ss,dddd"), std::u16string::npos) << win32::ToUtf8(boxes[0]);
  // The client has no first name: "Dormida", then the session's date and
  // time with what a file name cannot hold made '_'.
  std::u16string name = std::u16string(u"Dormida ") + SessionDateText(1, 1).GetString();
  for (char16_t& c : name)
    if (std::u16string_view(u"\\/:*?\"<>|.").find(c) != std::u16string_view::npos) c = u'_';
  EXPECT_EQ(proposed, SuitePath(documents) + _T("\\") + name.c_str() + _T(".txt"));
  const fs::path file = documents / (win32::ToUtf8(name) + ".txt");
  ASSERT_TRUE(fs::exists(file)) << file;
  // From half a second on, a row of 32 a second each: the chest's sample.
  std::istringstream rows(sessiontest::ReadFile(file).substr(3));
  int m = 16;
  for (std::string row; std::getline(rows, row); ++m) {
    row.pop_back();  // the carriage return
    std::replace(row.begin(), row.end(), ',', '.');
    float value = 0.0f;
    std::from_chars(row.data(), row.data() + row.size(), value);
    EXPECT_EQ(value, Recorded(2, uint64_t(m))) << "row " << m << ": " << row;
  }
  EXPECT_EQ(m, kBlocks * 2) << "to the end of the session";
}

// The dialog's channel list over a session of the EEG and the chest
// channel.
class ExportDialogListTest : public ExportDataRangeTest {
 protected:
  void LoadSignals() override { LoadSineWaves(); }

  // The channel set's virtual channels and the session's reaction-time
  // settings replaced by the rows given (number, algorithm, description).
  struct VirtualRow {
    int number, algorithm;
    const char16_t* description;
  };
  void SetVirtualRows(const std::vector<VirtualRow>& channels, const std::vector<VirtualRow>& settings) const {
    const CString set = SuitePath(sessiontest::DataRoot() / "Channels" / "Sleep.chs");
    const CString sessionSettings = SuitePath(session / "Settings.dat");
    {
      CADODatabase database;
      ASSERT_TRUE(database.Open(set));
      database.Execute(_T("DELETE FROM VirtualChannels"));
    }
    {
      CADODatabase database;
      ASSERT_TRUE(database.Open(sessionSettings));
      database.Execute(_T("DELETE FROM VCSettings"));
    }
    for (const VirtualRow& v : channels)
      fixture::AddRow<CRecVirtChan>(set, [&](CRecVirtChan& r) {
        r.VChannelNumber = short(v.number);
        r.AlgorithmID = v.algorithm;
        r.OutputType = 0;
        r.Description = v.description;
      });
    for (const VirtualRow& v : settings)
      fixture::AddRow<CRecVCSettings>(sessionSettings, [&](CRecVCSettings& r) {
        r.VChannelNumber = short(v.number);
        r.AlgorithmID = v.algorithm;
      });
    TChannelSetFileInfo info;
    info.Description = u"Sleep";
    info.NumberOfEncoders = 1;
    info.SetID = 7;
    ASSERT_TRUE(WriteChannelSetTrailer(info, set, true));
    ASSERT_TRUE(WriteSessionFileTrailer(sessionSettings, false, true));
  }

  static std::vector<std::u16string> ListColumn(HWND dialog, int column) {
    CListCtrl list;
    list.m_hWnd = ::GetDlgItem(dialog, CExportData::kChannelList);
    std::vector<std::u16string> texts;
    for (int row = 0; row < list.GetItemCount(); ++row) texts.emplace_back(list.GetItemText(row, column).GetString());
    list.Detach();
    return texts;
  }

  static void ClickListColumn(HWND dialog, int column) {
    NMLISTVIEW click{};
    click.hdr.hwndFrom = ::GetDlgItem(dialog, CExportData::kChannelList);
    click.hdr.idFrom = CExportData::kChannelList;
    click.hdr.code = LVN_COLUMNCLICK;
    click.iSubItem = column;
    ::SendMessage(dialog, WM_NOTIFY, CExportData::kChannelList, reinterpret_cast<LPARAM>(&click));
  }

  static std::vector<std::u16string> ShownBoxes(const win32::ScriptedResponder& responder) {
    std::vector<std::u16string> shown;
    for (const win32::ModalRequest& request : responder.Requests())
      if (request.kind == win32::ModalKind::MessageBox) shown.push_back(request.text);
    return shown;
  }
};

// A click on a column sorts the list by it, ascending first; a second
// click on it reverses the order, and a click on another column starts
// that one ascending again.
TEST_F(ExportDialogListTest, TheChannelColumnsSortByTheClickedOne) {
  CDBChannelSet review;
  ASSERT_NO_FATAL_FAILURE(OpenReview(review));
  win32::ScriptedResponder responder;
  std::vector<std::vector<std::u16string>> orders;
  responder.OnDialog(CExportData::IDD, [&](HWND dialog) -> win32::ModalAnswer {
    orders.push_back(ListColumn(dialog, 0));
    for (int column : {1, 1, 2, 0, 0}) {
      ClickListColumn(dialog, column);
      orders.push_back(ListColumn(dialog, 0));
    }
    EXPECT_EQ(ListColumn(dialog, 2), (std::vector<std::u16string>{u"32", u"256"})) << "the rates move with their rows";
    ::SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    return std::nullopt;
  });
  CExportData dialog(true, CExportData::kModeChannelData, true, &review, nullptr);
  dialog.m_dSessionDuration = kBlocks / 16.0;
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  review.CloseDataFile(false, false);
  using Rows = std::vector<std::u16string>;
  const Rows eegFirst{u"P 1", u"P 2"}, chestFirst{u"P 2", u"P 1"};
  // As filled; "Chest" before "EEG C3"; reversed; 32 before 256; channel
  // 1 first; reversed.
  EXPECT_EQ(orders, (std::vector<Rows>{eegFirst, chestFirst, eegFirst, chestFirst, eegFirst, chestFirst}));
}

// The rates offered go no faster than the fastest chosen channel; the
// slowest one is always there to choose, even for a channel whose rate
// the loaded set does not know, which leaves the choice as it was.
TEST_F(ExportDialogListTest, TheRatesOfferedFollowTheFastestChosenChannel) {
  CDBChannelSet review;
  ASSERT_NO_FATAL_FAILURE(OpenReview(review));
  ASSERT_NO_FATAL_FAILURE(SetVirtualRows({{101, 37, u"Unknown rate"}}, {}));
  using Radios = std::vector<bool>;  // 2048, 256, 128, 32, 16, 8
  struct Case {
    std::vector<int> rows;  // chosen, in the order of the cases
    Radios enabled;
    int checked;
  };
  const Case cases[] = {
      {{2}, {false, false, false, false, false, true}, CExportData::kRate256},
      {{0}, {false, true, true, true, true, true}, CExportData::kRate256},
      {{1}, {false, false, false, true, true, true}, CExportData::kRate32},
      {{1, 0}, {false, true, true, true, true, true}, CExportData::kRate256},
      {{}, {false, false, false, false, false, false}, CExportData::kRate256},
  };
  win32::ScriptedResponder responder;
  bool shown = false;
  responder.OnDialog(CExportData::IDD, [&](HWND dialog) -> win32::ModalAnswer {
    shown = true;
    EXPECT_EQ(ListColumn(dialog, 2), (std::vector<std::u16string>{u"256", u"32", u"0"}));
    CListCtrl list;
    list.m_hWnd = ::GetDlgItem(dialog, CExportData::kChannelList);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::PrintToString(c.rows));
      list.SetItemState(-1, 0, LVIS_SELECTED);
      for (int row : c.rows) list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
      Radios enabled;
      for (int id : {CExportData::kRate2048, CExportData::kRate256, CExportData::kRate128, CExportData::kRate32,
                     CExportData::kRate16, CExportData::kRate8})
        enabled.push_back(Enabled(dialog, id));
      EXPECT_EQ(enabled, c.enabled);
      EXPECT_EQ(::IsDlgButtonChecked(dialog, c.checked), BST_CHECKED);
    }
    list.Detach();
    ::SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    return std::nullopt;
  });
  CExportData dialog(true, CExportData::kModeChannelData, true, &review, nullptr);
  dialog.m_dSessionDuration = kBlocks / 16.0;
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  review.CloseDataFile(false, false);
  EXPECT_TRUE(shown);
}

// Stale rows never stay: the list is drawn anew at once as it scrolls.
TEST_F(ExportDialogListTest, TheChannelListIsRedrawnAtOnceAsItScrolls) {
  CDBChannelSet review;
  ASSERT_NO_FATAL_FAILURE(OpenReview(review));
  win32::ScriptedResponder responder;
  bool checked = false;
  responder.OnDialog(CExportData::IDD, [&](HWND dialog) -> win32::ModalAnswer {
    HWND list = ::GetDlgItem(dialog, CExportData::kChannelList);
    RECT rows{};
    ::GetClientRect(list, &rows);
    EXPECT_TRUE(testsupport::ScrollRepaintsAtOnce(list, list, POINT{rows.right / 2, rows.bottom - 4}));
    checked = true;
    ::SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    return std::nullopt;
  });
  CExportData dialog(true, CExportData::kModeChannelData, true, &review, nullptr);
  dialog.m_dSessionDuration = kBlocks / 16.0;
  dialog.DoModal();
  review.CloseDataFile(false, false);
  EXPECT_TRUE(checked);
}

// Interval data offers the virtual channels of the interval computations,
// reaction times those of algorithm 72 that the session's own settings
// hold (a setting without its channel row shows no description); each
// lists one row to choose and no rates. With nothing of the kind the
// dialog says so and ends before it is shown.
TEST_F(ExportDialogListTest, IntervalAndReactionTimeListsOfferTheirChannelsOrSayThereAreNone) {
  const std::vector<VirtualRow> mixed = {{101, 36, u"Below"}, {102, 37, u"Low"},  {103, 39, u"High"},
                                         {104, 40, u"Above"}, {105, 113, u"Last"}, {106, 72, u"Reaction"}};
  struct Case {
    const char* name;
    int mode;
    std::vector<VirtualRow> channels, settings;
    std::vector<std::u16string> labels, descriptions;
    int refusal;  // 0: the list is shown
  };
  const Case cases[] = {
      {"intervals", CExportData::kModeIntervals, mixed, {}, {u"V 2", u"V 3", u"V 5"}, {u"Low", u"High", u"Last"}, 0},
      {"no interval channel", CExportData::kModeIntervals, {{101, 36, u"Below"}, {106, 72, u"Reaction"}}, {}, {}, {},
       2269},
      {"reaction times", CExportData::kModeReactionTime, mixed, {{108, 72, u""}, {106, 72, u""}, {102, 37, u""}},
       {u"V 6", u"V 8"}, {u"Reaction", u""}, 0},
      {"no reaction-time setting", CExportData::kModeReactionTime, mixed, {{102, 37, u""}}, {}, {}, 2198},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(SetVirtualRows(c.channels, c.settings));
    win32::ScriptedResponder responder;
    responder.OnMessageBox(u"", IDOK);
    bool shown = false;
    responder.OnDialog(CExportData::IDD, [&](HWND dialog) -> win32::ModalAnswer {
      shown = true;
      EXPECT_EQ(ListColumn(dialog, 0), c.labels);
      EXPECT_EQ(ListColumn(dialog, 1), c.descriptions);
      const LONG style = ::GetWindowLong(::GetDlgItem(dialog, CExportData::kChannelList), GWL_STYLE);
      EXPECT_NE(style & LVS_SINGLESEL, 0) << "one row to choose";
      EXPECT_FALSE(testsupport::Visible(dialog, CExportData::kRate256));
      ::SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
      return std::nullopt;
    });
    CDBChannelSet none;
    CExportData dialog(true, c.mode, true, &none, nullptr);
    dialog.m_dSessionDuration = kBlocks / 16.0;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(shown, c.refusal == 0);
    const auto boxes = ShownBoxes(responder);
    if (c.refusal != 0)
      EXPECT_EQ(boxes, std::vector<std::u16string>{std::u16string(LoadLangString(c.refusal).GetString())});
    else
      EXPECT_TRUE(boxes.empty());
  }
}

// A typed fraction goes to the nearest block of the block rate in use:
// that of the session last recorded or replayed, whatever channel set the
// dialog holds.
TEST_F(ExportDialogListTest, RangeTextsFallOnTheGridOfTheBlockRateInUse) {
  g_chDecimalSeparator = _T('.');
  g_nProgramBlockRate = 32;  // as a session at 32 blocks a second left it
  CExportData dialog(true, CExportData::kModeFromSessionWindow, true, nullptr, nullptr);
  ASSERT_TRUE(dialog.ParseTimeText(u"00:00:10.04", true));
  EXPECT_DOUBLE_EQ(dialog.m_dStartTime, 10.03125) << "0.04 lies nearer to 1/32 than to 2/32";
  CDBChannelSet review;
  ASSERT_NO_FATAL_FAILURE(OpenReview(review));
  EXPECT_EQ(g_nProgramBlockRate, 16u) << "the replayed recording's rate";
  ASSERT_TRUE(dialog.ParseTimeText(u"00:00:10.04", true));
  EXPECT_DOUBLE_EQ(dialog.m_dStartTime, 10.0625);
  EXPECT_EQ(dialog.m_strStartTime, CString(u"00:00:10.0625"));
  review.CloseDataFile(false, false);
}

}  // namespace

namespace {

// The range texts at 16 blocks a second: the fraction goes to the nearest
// block, a tie to the earlier one; what is not "hh:mm:ss" with an optional
// fraction, or a range that is empty, reversed or longer than the session,
// is refused with the text that says why.
TEST(ExportDataRange, RangeTextsFallOnTheBlockGridAndBadRangesSayWhy) {
  g_chDecimalSeparator = _T('.');
  g_nProgramBlockRate = 16;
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
      // The form asked for is the one the edits show the times in.
      CString refusal = LoadLangString(c.refusal);
      refusal.Replace(u"hh:mm:ss.ddd", u"hh:mm:ss.dddd");
      EXPECT_EQ(requests.back().text, std::u16string(refusal.GetString()));
    }
    if (c.refusal == 422) continue;
    EXPECT_DOUBLE_EQ(dialog.m_dStartTime, c.startSeconds) << win32::ToUtf8(c.start);
    EXPECT_DOUBLE_EQ(dialog.m_dEndTime, c.endSeconds) << win32::ToUtf8(c.end);
  }
  CExportData dialog(true, CExportData::kModeFromSessionWindow, true, nullptr, nullptr);
  ASSERT_TRUE(dialog.ParseTimeText(u"12:00:00", true));
  EXPECT_EQ(dialog.m_strStartTime, CString(u"12:00:00.0000"));
}

// The size estimate is nine bytes a value: a channel at 256 a second over
// 43,402 s stays below 100 MB and asks nothing; one second more asks, with
// the estimate in the text, Yes and No, No as the default.
TEST(ExportDataRange, AnExportAboveOneHundredMegabytesAsksFirstWithNoAsTheDefault) {
  struct Case {
    double seconds;
    INT_PTR answer;
    bool asked;
    bool goesOn;
  };
  const Case cases[] = {{43402, IDNO, false, true}, {43403, IDNO, true, false}, {43403, IDYES, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    win32::ScriptedResponder responder;
    responder.OnMessageBox(u"", c.answer);
    CExportData dialog(true, CExportData::kModeChannelData, true, nullptr, nullptr);
    dialog.m_dStartTime = 1.0;
    dialog.m_dEndTime = 1.0 + c.seconds;
    EXPECT_EQ(dialog.ConfirmExportSize(1, 256), c.goesOn);
    ASSERT_EQ(responder.Requests().size(), c.asked ? 1u : 0u);
    if (!c.asked) continue;
    const win32::ModalRequest& box = responder.Requests().front();
    CString text;
    text.Format(LoadLangString(743).GetString(), 100.000512);  // 9 bytes x 256 x 43,403 s
    EXPECT_EQ(box.text, std::u16string(text.GetString()));
    EXPECT_EQ(box.type & MB_TYPEMASK, UINT(MB_YESNO));
    EXPECT_EQ(box.type & MB_ICONMASK, UINT(MB_ICONQUESTION));
    EXPECT_EQ(box.type & MB_DEFMASK, UINT(MB_DEFBUTTON2));
  }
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

namespace {

struct MarkActivity {
  int number, cycles;
  float duration;
};
struct MarkStep {
  int activity, step;
  float duration;
  int type;
};
struct MarkPrompt {
  int activity, step, prompt;
  float duration;
};
struct ExpectedMark {
  double time;
  int type;
  std::u16string label;
};
struct ScriptMarksCase {
  const char* name;
  std::vector<MarkActivity> activities;
  std::vector<MarkStep> steps;
  std::vector<MarkPrompt> prompts;
  std::vector<std::pair<int, int>> transitions;
  std::vector<ExpectedMark> marks;
  const char16_t* scriptName = nullptr;  // the script the copy belongs to
};

// The working script copy holding only the timing tables of the case.
void WriteTimingTables(const ScriptMarksCase& c) {
  const fs::path copy = sessiontest::DataRoot() / "Protocol.dat";
  fs::remove(copy);
  fs::copy_file(sessiontest::AppFolder() / "Protocol.emp", copy);
  const CString path = SuitePath(copy);
  for (const MarkActivity& a : c.activities)
    fixture::AddRow<CRecActivityCycles>(path, [&](CRecActivityCycles& r) {
      r.ActivityNumber = short(a.number);
      r.NumberOfCycles = short(a.cycles);
      r.ActivityDuration = a.duration;
    });
  for (const MarkStep& s : c.steps)
    fixture::AddRow<CRecStepDurations>(path, [&](CRecStepDurations& r) {
      r.ActivityNumber = short(s.activity);
      r.StepNumber = short(s.step);
      r.StepDuration = s.duration;
      r.StepType = BYTE(s.type);
    });
  for (const MarkPrompt& p : c.prompts)
    fixture::AddRow<CRecPromptDurations>(path, [&](CRecPromptDurations& r) {
      r.ActivityNumber = short(p.activity);
      r.StepNumber = short(p.step);
      r.PromptNumber = short(p.prompt);
      r.PromptDuration = p.duration;
    });
  for (const auto& [from, to] : c.transitions)
    fixture::AddRow<CRecTransition>(path, [&, from = from, to = to](CRecTransition& r) {
      r.Activity = short(from);
      r.JumpedTo = short(to);
    });
  if (c.scriptName)
    fixture::AddRow<CRecProtocolInfo>(path, [&](CRecProtocolInfo& r) {
      r.ProtocolFileName = c.scriptName;
      r.Duration = 0;
      for (const MarkActivity& a : c.activities) r.Duration += a.duration;
    });
  ASSERT_TRUE(WriteSessionFileTrailer(path, true, true));
}

// The script itself, in the data root's "Scripts" folder: its activities and
// steps as the copy times them.
void WriteStoredScript(const ScriptMarksCase& c) {
  const fs::path file = sessiontest::DataRoot() / "Scripts" / win32::ToUtf8(c.scriptName);
  fs::create_directories(file.parent_path());
  fs::copy_file(sessiontest::AppFolder() / "Protocols.emp", file, fs::copy_options::overwrite_existing);
  const CString path = SuitePath(file);
  fixture::AddRow<CRecProtocol>(path, [&](CRecProtocol& r) {
    r.Description = u"Sleep walk";
    r.ChannelSet = u"Sleep.chs";
    r.NumberOfActivities = short(c.activities.size());
  }, true);
  for (const MarkActivity& a : c.activities)
    fixture::AddRow<CRecActivity>(path, [&](CRecActivity& r) {
      r.ActivityNumber = short(a.number);
      r.NumberOfCycles = short(a.cycles);
      r.Duration = a.duration;
      r.NumberOfSteps = short(std::count_if(c.steps.begin(), c.steps.end(),
                                            [&](const MarkStep& s) { return s.activity == a.number; }));
    });
  for (const MarkStep& s : c.steps)
    fixture::AddRow<CRecStep>(path, [&](CRecStep& r) {
      r.ActivityNumber = short(s.activity);
      r.StepNumber = short(s.step);
      r.Duration = s.duration;
      r.ScreenType = BYTE(s.type);
    });
  TScriptFileInfo info;
  info.NumberOfActivities = short(c.activities.size());
  info.ChannelSet = u"Sleep.chs";
  ASSERT_TRUE(WriteScriptTrailer(info, path, true));
}

// The script's marks on the session timeline, rebuilt for the events
// column: an activity's first step, the steps of every cycle, the prompts
// after the first, the jumps the run took.
TEST(ExportScriptMarks, TheScriptsTimingTablesGiveTheMarksOfTheRun) {
  sessiontest::FreshDataRoot();
  const std::u16string step(LoadLangString(188).GetString());
  const ScriptMarksCase cases[] = {
      {"two cycles of one step", {{1, 2, 60}}, {{1, 1, 60, 0}}, {}, {}, {{0, 2, u"A1" + step + u"S1"}, {30, 3, u"S1"}}},
      {"two steps in three cycles",
       {{1, 3, 90}},
       {{1, 1, 20, 0}, {1, 2, 10, 0}},
       {},
       {},
       {{0, 2, u"A1" + step + u"S1"}, {20, 3, u"S2"}, {30, 3, u"S1"}, {50, 3, u"S2"}, {60, 3, u"S1"}, {80, 3, u"S2"}}},
      {"prompts after the first",
       {{1, 1, 40}, {2, 1, 15}},
       {{1, 1, 40, 0}, {2, 3, 15, 1}},
       {{2, 3, 1, 5}, {2, 3, 2, 5}, {2, 3, 3, 5}},
       {},
       {{0, 2, u"A1" + step + u"S1"}, {40, 2, u"A2" + step + u"S3"}, {45, 4, u"A2, S3, P2"}, {50, 4, u"A2, S3, P3"}}},
      {"a jump back from activity 4 to 2, taken once",
       {{1, 1, 10}, {2, 1, 10}, {3, 1, 10}, {4, 1, 10}, {5, 1, 10}},
       {{1, 1, 10, 0}, {2, 1, 10, 0}, {3, 1, 10, 0}, {4, 1, 10, 0}, {5, 1, 10, 0}},
       {},
       {{4, 2}},
       {{0, 2, u"A1" + step + u"S1"},
        {10, 2, u"A2" + step + u"S1"},
        {20, 2, u"A3" + step + u"S1"},
        {30, 2, u"A2" + step + u"S1"},
        {40, 2, u"A3" + step + u"S1"},
        {50, 2, u"A4" + step + u"S1"},
        {60, 2, u"A5" + step + u"S1"}}},
      {"a prompted step without prompts takes no time",
       {{1, 1, 30}},
       {{1, 1, 10, 1}, {1, 2, 20, 0}},
       {},
       {},
       {{0, 2, u"A1" + step + u"S1"}, {0, 3, u"S2"}}},
      {"an activity without steps takes no time",
       {{1, 1, 30}, {2, 1, 20}},
       {{2, 1, 20, 0}},
       {},
       {},
       {{0, 2, u"A2" + step + u"S1"}}},
  };
  for (const ScriptMarksCase& c : cases) {
    ASSERT_NO_FATAL_FAILURE(WriteTimingTables(c));
    ClearSessionEventList();
    CExportData dialog(false, CExportData::kModeChannelData, true, nullptr, nullptr);
    dialog.AddScriptMarks();
    std::vector<ExpectedMark> marks;
    CPtrList& list = GetSessionEventList();
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
      const auto* event = static_cast<TSessionEvent*>(list.GetNext(pos));
      marks.push_back({event->time, event->type, std::u16string(EventLabelText(event->label).GetString())});
    }
    ASSERT_EQ(marks.size(), c.marks.size()) << c.name;
    for (size_t i = 0; i < marks.size(); ++i) {
      EXPECT_DOUBLE_EQ(marks[i].time, c.marks[i].time) << c.name << " mark " << i;
      EXPECT_EQ(marks[i].type, c.marks[i].type) << c.name << " mark " << i;
      EXPECT_EQ(marks[i].label, c.marks[i].label) << c.name << " mark " << i;
    }
  }
  ClearSessionEventList();
}

// The events an export showed with their type's default label keep it in
// the session's events file: unlabelled user markers are numbered in time
// order, a labelled one keeps its label and is not counted, and area
// markers (shown with their end's word) and types without a default stay
// unlabelled.
TEST(ExportEventLabels, UnlabelledEventsAreSavedWithTheDefaultLabelsTheExportShowed) {
  sessiontest::FreshDataRoot();
  struct Event {
    double time;
    int type;
    std::u16string label;
    std::u16string saved;
  };
  const auto text = [](int number) { return std::u16string(LoadLangString(number).GetString()); };
  const Event events[] = {
      {0.2, kEventUnspecified, u"", text(543)},
      {0.5, kEventUserMarker, u"Start", u"Start"},
      {1.0, kEventUserMarker, u"", u"UM1"},
      {1.5, kEventPause, u"", text(435)},
      {1.8, kEventPause, u"Coffee", u"Coffee"},
      {2.0, kEventUserMarker, u"", u"UM2"},
      {2.5, kEventScreenChanged, u"", text(442)},
      {3.0, kEventAreaEntry, u"", u""},
      {3.5, kEventAreaExit, u"", u""},
      {4.0, kEventSettingsChanged, u"", text(2412)},
      {4.5, kEventAVSync, u"", u""},
  };
  const fs::path file = sessiontest::DataRoot() / "Events.dat";
  ClearSessionEventList();
  for (const Event& e : events) AddSessionEvent(e.time, e.type, e.label.c_str());
  ASSERT_TRUE(SaveSessionEventsFile(SuitePath(file)));
  ClearSessionEventList();
  win32::ScriptedResponder responder;
  CExportData dialog(false, CExportData::kModeChannelData, true, nullptr, nullptr);
  dialog.m_dSessionDuration = 5.0;
  dialog.StoreDefaultEventLabels(SuitePath(file));
  EXPECT_TRUE(responder.Requests().empty());
  EXPECT_EQ(GetSessionEventList().GetCount(), 0) << "the program-wide list is emptied";
  const std::string bytes = sessiontest::ReadFile(file);
  ASSERT_EQ(bytes.size(), std::size(events) * sizeof(TSessionEvent));
  for (size_t i = 0; i < std::size(events); ++i) {
    TSessionEvent record;
    std::memcpy(&record, bytes.data() + i * sizeof record, sizeof record);
    EXPECT_EQ(record.time, events[i].time) << i;
    EXPECT_EQ(record.type, events[i].type) << i;
    EXPECT_EQ(std::u16string(record.label), events[i].saved) << "event at " << events[i].time;
  }
}

// An events file the store cannot read is left as it was, without a word.
TEST(ExportEventLabels, AnEventsFileThatCannotBeReadIsKept) {
  sessiontest::FreshDataRoot();
  const fs::path file = sessiontest::DataRoot() / "Events.dat";
  const std::string unreadable(5 * sizeof(TSessionEvent), '\xFF');  // no event type, in either record form
  sessiontest::WriteFile(file, unreadable);
  win32::ScriptedResponder responder;
  CExportData dialog(false, CExportData::kModeChannelData, true, nullptr, nullptr);
  dialog.m_dSessionDuration = 5.0;
  dialog.StoreDefaultEventLabels(SuitePath(file));
  EXPECT_TRUE(responder.Requests().empty());
  ASSERT_TRUE(fs::exists(file));
  EXPECT_EQ(sessiontest::ReadFile(file), unreadable);
}

// A script session exported with its events column: the run's marks,
// rebuilt from the script (its first step, then every step of each cycle),
// land on the first row at or after their time, beside the session's own
// events; the data are those of the recording.
TEST_F(ExportDataRangeTest, AScriptSessionsExportCarriesTheMarksOfItsRun) {
  const std::u16string step(LoadLangString(188).GetString());
  const ScriptMarksCase script{"walk", {{1, 2, 4}}, {{1, 1, 1, 0}, {1, 2, 1, 0}}, {}, {}, {}, u"walk.prt"};
  ASSERT_NO_FATAL_FAILURE(WriteTimingTables(script));
  ASSERT_NO_FATAL_FAILURE(WriteStoredScript(script));
  Program().m_strCurrentScriptFile = u"walk.prt";
  ClearSessionEventList();
  AddSessionEvent(0.5, kEventUserMarker, u"M1");
  ASSERT_TRUE(SaveSessionEventsFile(SuitePath(session / "Events.dat")));
  ClearSessionEventList();
  CDBChannelSet review;
  ASSERT_NO_FATAL_FAILURE(OpenReview(review));
  win32::ScriptedResponder responder;
  responder.OnCommonDialog(u"Save As", [&](HWND) -> win32::ModalAnswer {
    CSaveFileDialog::Active()->SetTypedFileName(SuitePath(sessiontest::DataRoot() / "Exports" / "walk.txt"));
    return IDOK;
  }, 1);
  responder.OnMessageBox(std::u16string(LoadLangString(427).GetString()), IDYES, 1);
  responder.OnDialog(CExportData::IDD, [&](HWND dialog) -> win32::ModalAnswer {
    ChooseBothChannelsAt32WithTime(dialog);
    Click(dialog, CExportData::kExportEvents);
    ::PostMessage(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
    return std::nullopt;
  });
  CExportData dialog(false, CExportData::kModeChannelData, true, &review, nullptr);
  dialog.m_dSessionDuration = kBlocks / 16.0;
  EXPECT_EQ(dialog.DoModal(), IDOK);
  review.CloseDataFile(false, false);
  Program().m_strCurrentScriptFile.Empty();
  // Row m ends at (m + 1) / 32 s: the events at 0, 0.5, 1, 2 and 3 s fall
  // on rows 0, 15, 31, 63 and 95.
  const std::map<int, std::string> events = {{0, "\"A1" + win32::ToUtf8(step) + "S1\""},
                                             {15, "\"M1\""},
                                             {31, "\"S2\""},
                                             {63, "\"S1\""},
                                             {95, "\"S2\""}};
  std::istringstream rows(ExpectedRows(0, 4));
  std::string expected;
  int m = 0;
  for (std::string row; std::getline(rows, row); ++m) {
    row.pop_back();  // the carriage return
    const auto at = events.find(m);
    expected += row + "," + (at == events.end() ? std::string(" ") : at->second) + "\r\n";
  }
  const auto files = ExportedFiles();
  ASSERT_TRUE(files.count("walk.txt"));
  EXPECT_EQ(files.at("walk.txt"), expected);
}

// Interval and reaction-time data: a row for each valid sample of the one
// chosen virtual channel as the replay computes it, timed from the start of
// its block at the channel's rate; an interval's sample ends its tick, a
// reaction's starts it. A sample with no value gives no row.
class ExportIntervalRowsTest : public ExportDataRangeTest {
 protected:
  static constexpr int kRateChannel = 101, kReactionChannel = 102;
  static constexpr uint32_t kPerMinute = 39, kReaction = 72;

  // Per minute from a period in milliseconds, nothing for a period of 0.
  struct PerMinuteComputation : acqtest::FakeComputation {
    static bool Ours(uint32_t algorithm) { return algorithm == kPerMinute || algorithm == kReaction; }
    int GetAlgorithmType(uint32_t algorithm) override {
      return Ours(algorithm) ? 0 : FakeComputation::GetAlgorithmType(algorithm);
    }
    int GetRequiredBufferLength(uint32_t algorithm, TVirtChannelSettings* settings, uint32_t rate,
                                int32_t length) override {
      return Ours(algorithm) ? 0 : FakeComputation::GetRequiredBufferLength(algorithm, settings, rate, length);
    }
    int ProcessVirtualChannel(uint32_t algorithm, float* input1, float* input2, float* output, uint32_t length1,
                              uint32_t length2, TVirtChannelSettings* settings, uint32_t rate,
                              TPrivateData** state) override {
      if (!Ours(algorithm))
        return FakeComputation::ProcessVirtualChannel(algorithm, input1, input2, output, length1, length2, settings,
                                                      rate, state);
      for (uint32_t i = 0; i < length1; ++i) output[i] = input1[i] == 0.0f ? acq::kNoData : 60000.0f / input1[i];
      return 0;
    }
  };

  // The chest channel carries periods in milliseconds, every fifth none.
  void LoadSignals() override {
    LoadSineWaves();
    chest.clear();
    for (int n = 0; n < 64; ++n) chest.push_back(n % 5 == 0 ? 0.0 : 3000.0 + 250.0 * (n % 7));
    chestSourceRate = kChestRate;
  }

  void SetUp() override {
    ExportDataRangeTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    acq::SetComputationLibrary(&computation);
    ASSERT_NO_FATAL_FAILURE(AddChestChannels());
  }
  void TearDown() override {
    acq::SetComputationLibrary(&fakes.computation);
    ExportDataRangeTest::TearDown();
  }

  // Both virtual channels over the chest, in the set and in the session's
  // settings: the interval list offers the first, the reaction-time list
  // the second.
  void AddChestChannels() const {
    const CString set = SuitePath(sessiontest::DataRoot() / "Channels" / "Sleep.chs");
    const CString settings = SuitePath(session / "Settings.dat");
    for (const auto& [number, algorithm, name] :
         {std::tuple{kRateChannel, kPerMinute, u"Breaths"}, {kReactionChannel, kReaction, u"Answers"}}) {
      fixture::AddRow<CRecVirtChan>(set, [&](CRecVirtChan& r) {
        r.VChannelNumber = short(number);
        r.AlgorithmID = int(algorithm);
        r.Input1 = 2;
        r.InputSamplingRate = r.SamplingRate = short(kChestRate);
        r.Description = name;
      });
      fixture::AddRow<CRecAlgSettings>(set, [&](CRecAlgSettings& r) { r.VChannelNumber = short(number); });
      fixture::AddRow<CRecVCSettings>(settings, [&](CRecVCSettings& r) {
        r.VChannelNumber = short(number);
        r.AlgorithmID = int(algorithm);
      });
    }
    TChannelSetFileInfo info;
    info.Description = u"Sleep";
    info.NumberOfEncoders = 1;
    info.SetID = 7;
    ASSERT_TRUE(WriteChannelSetTrailer(info, set, true));
    ASSERT_TRUE(WriteSessionFileTrailer(settings, false, true));
    fs::copy_file(session / "Settings.dat", sessiontest::DataRoot() / "SettingsTemp.dat",
                  fs::copy_options::overwrite_existing);
  }

  // The export of the session in the mode into `file`, the dialog worked
  // by `choose`; what the export wrote, without the byte-order mark.
  std::string Export(int mode, const char* file, const std::function<void(HWND)>& choose, bool openDisplay = true) {
    CDBChannelSet set;
    EXPECT_TRUE(OpenSessionDataForReview(nullptr, set, acq::kModeStored, SuitePath(session / "session.dat")));
    win32::ScriptedResponder responder;
    responder.OnCommonDialog(u"Save As", [&](HWND) -> win32::ModalAnswer {
      CSaveFileDialog::Active()->SetTypedFileName(SuitePath(sessiontest::DataRoot() / "Exports" / file));
      return IDOK;
    }, 1);
    responder.OnDialog(CExportData::IDD, [&](HWND dialog) -> win32::ModalAnswer {
      choose(dialog);
      ::PostMessage(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
      return std::nullopt;
    });
    CExportData dialog(openDisplay, mode, true, &set, nullptr);
    dialog.m_dSessionDuration = kBlocks / 16.0;
    dialog.DoModal();
    set.CloseDataFile(false, false);
    set.RemoveAll(true);
    return sessiontest::ReadFile(sessiontest::DataRoot() / "Exports" / file).substr(3);
  }

  // The list's row of the label chosen, with the time column.
  static void ChooseRowWithTime(HWND dialog, const char16_t* label) {
    CListCtrl list;
    list.m_hWnd = ::GetDlgItem(dialog, CExportData::kChannelList);
    for (int row = 0; row < list.GetItemCount(); ++row)
      if (list.GetItemText(row, 0) == CString(label)) list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    list.Detach();
    Click(dialog, CExportData::kExportTime);
  }

  // The rate channel's value of a sample: per minute from the chest's
  // period; none for a period of 0.
  float PerMinute(int sample) const {
    const float period = Recorded(2, uint64_t(sample));
    return period == 0.0f ? acq::kNoData : 60000.0f / period;
  }

  PerMinuteComputation computation;
};

TEST_F(ExportIntervalRowsTest, EachValidSampleIsARowTimedFromItsBlock) {
  struct Case {
    int mode;
    const char* file;
    int title;
    const char16_t* row;
    const char* channel;
    int tickEnds;  // 1: the row's time is the end of its sample's tick
  };
  const Case cases[] = {
      {CExportData::kModeIntervals, "intervals.txt", 866, u"V 1", "Breaths", 1},
      {CExportData::kModeReactionTime, "reactions.txt", 2167, u"V 2", "Answers", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string rows;
    for (int m = 0; m < kBlocks * 2; ++m) {  // two samples a block
      if (!acq::IsValid(PerMinute(m))) continue;
      char time[32];
      std::snprintf(time, sizeof time, "%.6f", double(m + c.tickEnds) / kChestRate);
      rows += std::string(time) + "," + AllDigits(PerMinute(m)) + "\r\n";
    }
    const std::string written = Export(c.mode, c.file, [&](HWND dialog) {
      // The header box starts as the last export left it.
      ::CheckDlgButton(dialog, CExportData::kExportHeader, BST_CHECKED);
      ChooseRowWithTime(dialog, c.row);
    });
    const std::string title = win32::ToUtf8(LoadLangString(c.title).GetString()) + "\r\n";
    EXPECT_EQ(written.substr(0, title.size()), title);
    const std::string columns = win32::ToUtf8(LoadLangString(1305).GetString()) + "," + c.channel + "\r\n";
    const size_t data = written.find(columns);
    ASSERT_NE(data, std::string::npos) << written.substr(0, 400);
    EXPECT_EQ(written.substr(data + columns.size()), rows);
  }
}

// A script session's rows: where each activity of the run starts, a value
// that is missing is no longer padded with the one before (0 stands in for
// none); an activity the run went through no times starts nothing. Activity 1 reads 0 to 1 s,
// activity 3 the rest; the rate channel's sample 74, at the start of the
// block at 2.3125 s, is missing.
TEST_F(ExportIntervalRowsTest, OnlyTheActivitiesTheRunWentThroughForgetTheLastValue) {
  const ScriptMarksCase script{"skipped",
                               {{1, 1, 1.0f}, {2, 0, 1.3125f}, {3, 1, 3.0f}},
                               {{1, 1, 1.0f, 0}, {2, 1, 1.3125f, 0}, {3, 1, 3.0f, 0}},
                               {}, {}, {}, u"skipped.prt"};
  ASSERT_NO_FATAL_FAILURE(WriteTimingTables(script));
  ASSERT_NO_FATAL_FAILURE(WriteStoredScript(script));
  ASSERT_FALSE(acq::IsValid(PerMinute(74)));
  std::string rows;
  float held = acq::kNoData;
  for (int m = 0; m < kBlocks * 2; ++m) {
    if (m == 0 || m == kChestRate) held = acq::kNoData;  // where activities 1 and 3 start
    if (acq::IsValid(PerMinute(m))) held = PerMinute(m);
    CString time;
    time.Format(u"%.11f", double(float(m + 1) / kChestRate));
    rows += win32::ToUtf8(time.GetString()) + "," + AllDigits(acq::IsValid(held) ? held : 0.0f) + "\r\n";
  }
  Program().m_strCurrentScriptFile = script.scriptName;
  const std::string written = Export(CExportData::kModeChannelData, "skipped.txt", [](HWND dialog) {
    ChooseRowWithTime(dialog, u"V 1");
    Click(dialog, CExportData::kRate32);
    Click(dialog, CExportData::kPaddingData);
  }, false);
  Program().m_strCurrentScriptFile.Empty();
  EXPECT_EQ(written, rows);
}

}  // namespace

namespace {

constexpr int kRises = 101, kAverage = 102;
constexpr int kGenerator = 103, kStimulusAverage = 104;  // the evoked-potential channels

std::u16string ExportText(int number) { return LoadLangString(number).GetString(); }

// A step of the channel set's own replay: read to its end (session time);
// where an activity starts, the evoked-potential generator takes the
// activity's seed first (none for 0).
struct ReplayStep {
  double end;
  bool activityStarts;
  int seed = 0;
};

// The event averages of the sleep recording: an event each time the EEG
// rises above the chest signal (algorithm 56), and the EEG averaged from
// 0.1 s before to 0.2 s after each event (algorithm 54, output type 4).
class ExportSEADataTest : public ExportDataRangeTest {
 protected:
  void SetUp() override {
    ExportDataRangeTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The averages come from the real computation library.
    acq::SetComputationLibrary(nullptr);
    const CString set = SuitePath(sessiontest::DataRoot() / "Channels" / "Sleep.chs");
    fixture::AddRow<CRecVirtChan>(set, [](CRecVirtChan& r) {
      r.VChannelNumber = kRises;
      r.AlgorithmID = 56;
      r.Input1 = 1;
      r.Input2 = 2;
      r.InputSamplingRate = r.SamplingRate = short(kEegRate);
      r.Description = u"rises";
    });
    fixture::AddRow<CRecVirtChan>(set, [](CRecVirtChan& r) {
      r.VChannelNumber = kAverage;
      r.AlgorithmID = 54;
      r.OutputType = 4;
      r.Input1 = 1;
      r.Input2 = kRises;
      r.InputSamplingRate = r.SamplingRate = short(kEegRate);
      r.Description = u"EEG \"average\"";
    });
    // The settings of both channels, in the set and in the session.
    fixture::AddRow<CRecAlgSettings>(set, [](CRecAlgSettings& r) { r.VChannelNumber = kRises; });
    fixture::AddRow<CRecAlgSettings>(set, [](CRecAlgSettings& r) {
      r.VChannelNumber = kAverage;
      r.Coefficient1 = 0.1f;
      r.Coefficient2 = 0.2f;
      r.Type = 1;
    });
    TChannelSetFileInfo info;
    info.Description = u"Sleep";
    info.NumberOfEncoders = 1;
    info.SetID = 7;
    ASSERT_TRUE(WriteChannelSetTrailer(info, set, true));
    const CString settings = SuitePath(session / "Settings.dat");
    fixture::AddRow<CRecVCSettings>(settings, [](CRecVCSettings& r) {
      r.VChannelNumber = kRises;
      r.AlgorithmID = 56;
    });
    fixture::AddRow<CRecVCSettings>(settings, [](CRecVCSettings& r) {
      r.VChannelNumber = kAverage;
      r.AlgorithmID = 54;
      r.Coefficient1 = 0.1f;
      r.Coefficient2 = 0.2f;
      r.Type = 1;  // the running average, given again at each new event
    });
    ASSERT_TRUE(WriteSessionFileTrailer(settings, false, true));
    fs::copy_file(session / "Settings.dat", sessiontest::DataRoot() / "SettingsTemp.dat",
                  fs::copy_options::overwrite_existing);
  }

  // The lines of the averages that the channel set gives in its own replay
  // of a session's recording, the time moment first: read to each step's
  // end with its virtual channels started again, and all of its
  // processing where an activity starts; by default the whole recording
  // as one.
  static std::string OwnReplay(const fs::path& folder, const std::vector<ReplayStep>& steps = {{1e9, true}},
                               int channel = kAverage) {
    CDBChannelSet set;
    EXPECT_TRUE(OpenSessionDataForReview(nullptr, set, acq::kModeStored, SuitePath(folder / "session.dat")));
    set.SeekTo(0.0, true);
    CChannel* average = set.FindChannel(channel);
    EXPECT_NE(average, nullptr);
    std::string lines;
    for (const auto& [end, activityStarts, seed] : steps) {
      if (seed != 0) {
        TVirtChannelSettings generator{};
        int algorithm = 0;
        EXPECT_TRUE(set.GetVirtChannelSettings(kGenerator, generator, algorithm));
        generator.InputMin = float(seed);
        set.StoreVirtChannelSettings(kGenerator, generator);
      }
      if (activityStarts) set.ResetAllProcessing();
      set.ResetVirtualChannels();
      while (average && set.position < set.dataSize && set.GetSessionTime() < end &&
             set.AcquireBlock(false, false) == 0) {
        if (!average->blockReady) continue;
        CString line = CExportSEAData::DataLine(average->data.data(), uint32_t(average->samplesPerBlock), 0, u',');
        line.Replace(u"\n", u"\r\n");
        lines += win32::ToUtf8(line.GetString());
      }
    }
    set.CloseDataFile(false, false);
    set.RemoveAll(true);
    return lines;
  }

  // The dialog run directly over the first session, as the browser binds
  // it; `drive` works the shown dialog.
  // The current session's recording is bound (`bound` while it runs).
  INT_PTR RunDialog(win32::ScriptedResponder& responder, const std::function<void(HWND)>& drive,
                    bool openDisplay = true) {
    responder.OnDialog(CExportSEAData::IDD, [&](HWND dialog) -> win32::ModalAnswer {
      shownDialogs++;
      drive(dialog);
      return std::nullopt;
    });
    CDBChannelSet set;
    EXPECT_TRUE(OpenSessionDataForReview(nullptr, set, acq::kModeStored, CurrentSessionFolder() + u"\\session.dat"));
    bound = &set;
    // The duration of the session the browser made current.
    g_fCurrentSessionDuration = kBlocks / 16.0f;
    CExportSEAData dialog(openDisplay, false, &set, nullptr);
    const INT_PTR result = dialog.DoModal();
    if (afterRun) afterRun();
    bound = nullptr;
    set.CloseDataFile(false, false);
    set.RemoveAll(true);
    return result;
  }

  // The event-average channel chosen, the time moment column, OK.
  static void ChooseWithTimeAndOk(HWND dialog) {
    ChooseFirstRow(dialog);
    Click(dialog, CExportSEAData::kExportTime);
    PressOk(dialog);
  }

  CDBChannelSet* bound = nullptr;
  std::function<void()> afterRun;  // with the set still bound

  static void SaveAs(win32::ScriptedResponder& responder, const char* name) {
    responder.OnCommonDialog(u"Save As", [name](HWND) -> win32::ModalAnswer {
      CSaveFileDialog::Active()->SetTypedFileName(SuitePath(sessiontest::DataRoot() / "Exports" / name));
      return IDOK;
    }, 1);
  }

  static void ChooseFirstRow(HWND dialog) { ChooseRow(dialog, 0); }
  static void ChooseRow(HWND dialog, int row) {
    CListCtrl list;
    list.m_hWnd = ::GetDlgItem(dialog, CExportSEAData::kChannelList);
    list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    list.Detach();
  }

  static void PressOk(HWND dialog) {
    ::PostMessage(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
  }

  static std::vector<std::u16string> Boxes(const win32::ScriptedResponder& responder) {
    std::vector<std::u16string> shown;
    for (const win32::ModalRequest& request : responder.Requests())
      if (request.kind == win32::ModalKind::MessageBox) shown.push_back(request.text);
    return shown;
  }

  // The folder of the client's stored session.
  static fs::path SessionFolder(int number) {
    char name[16];
    std::snprintf(name, sizeof name, "Sess%04d", number);
    return sessiontest::DataRoot() / "Clients" / "1" / name;
  }

  // A stored session of the client: its row in the client database and,
  // beyond the fixture's first, its folder with a recording of the blocks
  // given (none: no recording).
  void AddStoredSession(int number, double day, float seconds, int blocks,
                        const std::vector<acqtest::InputSpec>& inputs = {{1, kEegRate, 3}, {2, kChestRate}}) {
    AddSessionRow(number, day, seconds);
    if (number == 1) return;
    const fs::path folder = SessionFolder(number);
    fs::create_directories(folder);
    fs::copy_file(session / "Settings.dat", folder / "Settings.dat", fs::copy_options::overwrite_existing);
    if (blocks > 0)
      ASSERT_NO_FATAL_FAILURE(sessiontest::RecordFakeSession((folder / "session.dat").u16string(), inputs, blocks));
  }

  // The browser's Export Data over all the client's sessions, export kind
  // 1; `drive` works the event-average dialog. The date text of each row.
  std::vector<std::string> ExportAllFromBrowser(win32::ScriptedResponder& responder,
                                                const std::function<void(HWND)>& drive) {
    std::vector<std::string> dates;
    responder.OnDialog(CSelectExportType::IDD, [&](HWND dialog) -> win32::ModalAnswer {
      ::SendDlgItemMessage(dialog, CSelectExportType::kTypeList, LB_SETCURSEL, 1, 0);
      PressOk(dialog);
      return std::nullopt;
    }, 1);
    responder.OnDialog(CExportSEAData::IDD, [&](HWND dialog) -> win32::ModalAnswer {
      shownDialogs++;
      drive(dialog);
      return std::nullopt;
    });
    ExportEverySessionOfTheFirstClient(responder, [&](CListCtrl& sessionList) {
      for (int row = 0; row < sessionList.GetItemCount(); ++row)
        dates.push_back(win32::ToUtf8(sessionList.GetItemText(row, 0).GetString()));
    });
    BrowseInUtf8();
    return dates;
  }

  // The file a session's row gives beside the chosen "my.data.txt".
  static std::string SessionFileName(std::string date) {
    std::replace(date.begin(), date.end(), '/', '_');
    std::replace(date.begin(), date.end(), ':', '_');
    return "my " + date + ".txt";
  }

  // Export kind 1 of the browser over the client's two sessions, the
  // channel of the list's row chosen: each session's averages, as the
  // channel set computes them in its own replay (`own` of the session's
  // folder, by default the whole recording's of the first average), go to
  // a file named after the chosen name's stem and the session's row.
  void ExpectEachSessionsAveragesFromTheBrowser(int row = 0,
                                                const std::function<std::string(const fs::path&)>& own = nullptr) {
    win32::ScriptedResponder responder;
    SaveAs(responder, "my.data.txt");
    responder.OnMessageBox(ExportText(506), IDOK, 1);
    const auto dates = ExportAllFromBrowser(responder, [row](HWND dialog) {
      ChooseRow(dialog, row);
      Click(dialog, CExportSEAData::kExportTime);
      PressOk(dialog);
    });
    ASSERT_EQ(dates.size(), 2u);
    EXPECT_EQ(Boxes(responder), std::vector<std::u16string>({ExportText(506)}));
    const auto files = ExportedFiles();
    ASSERT_EQ(files.size(), 2u);
    const fs::path folders[] = {SessionFolder(1), SessionFolder(2)};
    for (size_t i = 0; i < 2; ++i) {
      const std::string name = SessionFileName(dates[i]);
      ASSERT_TRUE(files.count(name)) << name;
      const std::string expected = own ? own(folders[i]) : OwnReplay(folders[i]);
      EXPECT_GE(std::count(expected.begin(), expected.end(), '\n'), 2) << name;
      EXPECT_EQ(files.at(name), expected) << name;
    }
  }

  int shownDialogs = 0;
};

// The bytes of a text in an export encoding: UTF-8 and UTF-16 with their
// byte-order marks; the ANSI code page, Windows-1252, without one (its upper
// half holds the Spanish texts' letters where Latin-1 has them).
std::string Encoded(const std::u16string& text, int codePage) {
  if (codePage == 65001) return "\xEF\xBB\xBF" + win32::ToUtf8(text);
  std::string bytes = codePage == 1200 ? "\xFF\xFE" : "";
  for (char16_t c : text) {
    if (codePage == 1200) {
      bytes += std::string{char(c & 0xFF), char(c >> 8)};
    } else {
      EXPECT_TRUE(c < 0x80 || (c >= 0xA0 && c <= 0xFF)) << int(c);
      bytes += char(c);
    }
  }
  return bytes;
}

// One session, header on, in each export encoding, with the time column
// and without: the header lines, then one line per average, the time
// moment first or left out; the vectors are those the channel set computes
// in its own replay.
TEST_F(ExportSEADataTest, OneSessionsAveragesFollowTheHeaderInEachEncoding) {
  const std::string timed = OwnReplay(session);
  ASSERT_GE(std::count(timed.begin(), timed.end(), '\n'), 2) << "averages of more than one event";
  std::string untimed;  // the same lines without the time moment that leads each
  std::istringstream lines(timed);
  for (std::string line; std::getline(lines, line);) untimed += line.substr(line.find(',') + 1) + "\n";
  std::u16string header = ExportText(808) + u"\n\n\"" + std::u16string(ClientDisplayName().GetString()) + u"\"\t\"" +
                          ExportText(187) + u": Sleep.chs\"\n" + std::u16string(SessionHeaderText(1, 1).GetString()) +
                          u"\n" + ExportText(2022) + u": 4.000\n" + ExportText(2026) + u": \"EEG \"\"average\"\"\"\n";
  std::u16string crlfHeader;
  for (char16_t c : header) crlfHeader += c == u'\n' ? std::u16string(u"\r\n") : std::u16string(1, c);
  for (int codePage : {65001, 1200, 0}) {
    for (bool withTime : {true, false}) {
      g_nExportCodePage = codePage;
      fs::remove(sessiontest::DataRoot() / "Exports" / "one.txt");
      win32::ScriptedResponder responder;
      SaveAs(responder, "one.txt");
      EXPECT_EQ(RunDialog(responder, [withTime](HWND dialog) {
                  CListCtrl list;
                  list.m_hWnd = ::GetDlgItem(dialog, CExportSEAData::kChannelList);
                  EXPECT_EQ(list.GetItemCount(), 1) << "the output-type-4 channels only";
                  EXPECT_EQ(CString(list.GetItemText(0, 0)), CString(u"V 2"));
                  list.Detach();
                  ChooseFirstRow(dialog);
                  Click(dialog, CExportSEAData::kExportHeader);
                  if (withTime) Click(dialog, CExportSEAData::kExportTime);
                  PressOk(dialog);
                }),
                IDOK);
      const std::u16string text = crlfHeader + win32::FromUtf8(withTime ? timed : untimed);
      EXPECT_EQ(sessiontest::ReadFile(sessiontest::DataRoot() / "Exports" / "one.txt"), Encoded(text, codePage))
          << codePage << (withTime ? " with" : " without") << " the time column";
      EXPECT_TRUE(g_bExportHeader) << "the header choice is kept";
      g_bExportHeader = false;
    }
  }
  g_nExportCodePage = 65001;
}

// The user's locale as the program takes it at start-up: its numbers'
// decimal mark (the numeric locale) and its list separator between the
// values, none after the last. Spain writes "0,250;1,500", the United
// States "0.250,1.500".
TEST_F(ExportSEADataTest, TheUsersLocaleGivesTheDecimalMarkAndTheSeparator) {
  const std::string averages = OwnReplay(session);
  ASSERT_FALSE(averages.empty());
  std::string spanish = averages;
  for (char& c : spanish) c = c == ',' ? ';' : c == '.' ? ',' : c;
  const std::pair<const char*, std::string> cases[] = {{"es_ES.UTF-8", spanish}, {"en_US.UTF-8", averages}};
  g_nExportCodePage = 0;
  for (const auto& [locale, bytes] : cases) {
    ::setenv("AURELON_LOCALE", locale, 1);
    ASSERT_NE(_wsetlocale(LC_NUMERIC, u""), nullptr) << locale << " is not installed: run scripts/install-deps";
    TCHAR separator[4] = {};
    ASSERT_GT(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SLIST, separator, 4), 0);
    g_chListSeparator = separator[0];
    fs::remove(sessiontest::DataRoot() / "Exports" / "one.txt");
    win32::ScriptedResponder responder;
    SaveAs(responder, "one.txt");
    EXPECT_EQ(RunDialog(responder, [](HWND dialog) {
                ChooseFirstRow(dialog);
                Click(dialog, CExportSEAData::kExportTime);
                PressOk(dialog);
              }),
              IDOK);
    const std::string written = sessiontest::ReadFile(sessiontest::DataRoot() / "Exports" / "one.txt");
    EXPECT_EQ(written, bytes) << locale;
    EXPECT_EQ(written.find(std::string(1, char(separator[0])) + "\r\n"), std::string::npos) << locale;
  }
  ::unsetenv("AURELON_LOCALE");
  std::setlocale(LC_NUMERIC, "C");
  g_chListSeparator = _T(',');
  g_nExportCodePage = 65001;
}

// A script session: the averages of each step as the channel set gives
// them when its virtual channels start again at every step (and all of
// its processing at every activity) over that step's blocks, the steps that
// only wait for the user holding none of the recording. Activity 1 reads
// 0 to 1.5 s, waits, reads 1.5 to 2.5 s; activity 2 reads 2.5 to 4 s.
TEST_F(ExportSEADataTest, AScriptSessionsAveragesAreThoseOfEachStepStartedAgain) {
  const ScriptMarksCase steps{"steps",
                              {{1, 1, 3}, {2, 1, 1.5f}},
                              {{1, 1, 1.5f, 0}, {1, 2, 0.5f, 2}, {1, 3, 1.0f, 0}, {2, 1, 1.5f, 0}},
                              {}, {}, {}, u"steps.prt"};
  ASSERT_NO_FATAL_FAILURE(WriteTimingTables(steps));
  ASSERT_NO_FATAL_FAILURE(WriteStoredScript(steps));
  // Each step's end, and whether an activity starts with it.
  const std::string expected = OwnReplay(session, {{1.5, true}, {2.5, false}, {4.0, true}});
  ASSERT_GE(std::count(expected.begin(), expected.end(), '\n'), 2);
  Program().m_strCurrentScriptFile = u"steps.prt";
  win32::ScriptedResponder responder;
  SaveAs(responder, "steps.txt");
  responder.OnMessageBox(u"", IDOK);
  EXPECT_EQ(RunDialog(responder, ChooseWithTimeAndOk, false), IDOK);
  EXPECT_EQ(Boxes(responder), std::vector<std::u16string>{});
  Program().m_strCurrentScriptFile.Empty();
  EXPECT_EQ(sessiontest::ReadFile(sessiontest::DataRoot() / "Exports" / "steps.txt"), "\xEF\xBB\xBF" + expected);
}

// The event-average export of a session whose signals do not matter.
class ScriptSessionSEAExport : public ExportSEADataTest {
 protected:
  void LoadSignals() override { LoadSineWaves(); }
};

// A script session's file is made only once its script has loaded: a
// script that cannot be loaded is refused with text 723 and leaves no file.
// Loaded, the script's working copy gives the duration the header shows
// (activity 1 of 3 s and activity 2 of 1.5 s), whatever the duration the
// browser held.
TEST_F(ScriptSessionSEAExport, TheFileIsMadeOnceItsScriptLoadsAndShowsItsDuration) {
  const ScriptMarksCase steps{"steps",
                              {{1, 1, 3}, {2, 1, 1.5f}},
                              {{1, 1, 1.5f, 0}, {1, 2, 0.5f, 2}, {1, 3, 1.0f, 0}, {2, 1, 1.5f, 0}},
                              {}, {}, {}, u"steps.prt"};
  ASSERT_NO_FATAL_FAILURE(WriteTimingTables(steps));
  ASSERT_NO_FATAL_FAILURE(WriteStoredScript(steps));
  const auto withHeaderAndOk = [](HWND dialog) {
    Click(dialog, CExportSEAData::kExportHeader);
    ChooseWithTimeAndOk(dialog);
  };

  Program().m_strCurrentScriptFile = u"gone.prt";
  win32::ScriptedResponder refused;
  SaveAs(refused, "refused.txt");
  refused.OnMessageBox(u"", IDOK);
  EXPECT_EQ(RunDialog(refused, withHeaderAndOk, false), IDCANCEL);
  const auto boxes = Boxes(refused);
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back(), ExportText(723));
  EXPECT_FALSE(fs::exists(sessiontest::DataRoot() / "Exports" / "refused.txt")) << "not even the header";

  Program().m_strCurrentScriptFile = u"steps.prt";
  win32::ScriptedResponder responder;
  SaveAs(responder, "steps.txt");
  responder.OnMessageBox(u"", IDOK);
  EXPECT_EQ(RunDialog(responder, withHeaderAndOk, false), IDOK);
  Program().m_strCurrentScriptFile.Empty();
  g_bExportHeader = false;
  EXPECT_EQ(Boxes(responder), std::vector<std::u16string>{});
  const std::string written = sessiontest::ReadFile(sessiontest::DataRoot() / "Exports" / "steps.txt");
  EXPECT_NE(written.find(win32::ToUtf8(ExportText(2022)) + ": 4.500\r\n"), std::string::npos) << written.substr(0, 400);
}

// Without a chosen row OK says so and the dialog stays; without an
// event-average channel in the set the dialog ends before it is used.
TEST_F(ExportSEADataTest, NoRowChosenAndNoAverageChannelAreRefused) {
  win32::ScriptedResponder responder;
  HWND shown = nullptr;
  responder.OnMessageBox(ExportText(215), [&]() -> INT_PTR {
    ::PostMessage(shown, WM_COMMAND, IDCANCEL, 0);
    return IDOK;
  }, 1);
  EXPECT_EQ(RunDialog(responder, [&](HWND dialog) {
              shown = dialog;
              PressOk(dialog);
            }),
            IDCANCEL);
  EXPECT_EQ(Boxes(responder), std::vector<std::u16string>({ExportText(215)}));

  Program().m_strCurrentChannelSetFile = u"Plain.chs";
  fs::copy_file(sessiontest::DataRoot() / "Channels" / "Sleep.chs", sessiontest::DataRoot() / "Channels" / "Plain.chs");
  {
    CADODatabase plain;
    ASSERT_TRUE(plain.Open(SuitePath(sessiontest::DataRoot() / "Channels" / "Plain.chs")));
    plain.Execute(u"DELETE FROM VirtualChannels WHERE OutputType = 4");
  }
  win32::ScriptedResponder refused;
  refused.OnMessageBox(ExportText(807), IDOK, 1);
  EXPECT_EQ(RunDialog(refused, [](HWND dialog) { PressOk(dialog); }), IDCANCEL);
  EXPECT_EQ(Boxes(refused), std::vector<std::u16string>({ExportText(807)}));
  EXPECT_EQ(shownDialogs, 1) << "the refused dialog never shows";
}

// Export kind 1 of the browser over two sessions recorded by the fake
// bridge.
TEST_F(ExportSEADataTest, TheBrowserExportsEachSessionsAveragesToItsOwnFile) {
  AddStoredSession(1, 45000.5, 4.0f, 0);
  AddStoredSession(2, 45001.5, 3.0f, 48);
  ExpectEachSessionsAveragesFromTheBrowser();
}

// Sessions recorded live through the encoder simulators and the real device
// bridge, the Pro's inputs streaming the polysomnography's EEG (in counts);
// the events and their EEG averages come from the real computation library
// in each replay.
class SimulatorSessions : public ExportSEADataTest {
 protected:
  void SetUp() override {
    ExportSEADataTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(MatchTheSimulators());
  }

  // The stored sessions' recordings, each of its seconds, the Pro's inputs
  // carrying `samples`; the simulators stream `speed` times as fast as real
  // time.
  void Record(const std::vector<std::pair<int, double>>& sessions, const sim::SampleSource& samples,
              double speed = 1.0) {
    std::vector<acqtest::SimulatorSession> recordings;
    for (const auto& [number, seconds] : sessions)
      recordings.push_back({(SessionFolder(number) / "session.dat").u16string(), seconds});
    acq::Acquisition().m_values.apiFunctionOverride = nullptr;
    ASSERT_NO_FATAL_FAILURE(acqtest::RecordSimulatorSessions(recordings, samples, speed));
  }

  // "Sleep.chs" holds the simulators' inputs as they record them: the
  // chest signal on an EEG input, and the Flex's inputs 11 and 16.
  static void MatchTheSimulators() {
    const CString set = SuitePath(sessiontest::DataRoot() / "Channels" / "Sleep.chs");
    {
      CADODatabase database;
      ASSERT_TRUE(database.Open(set));
      ASSERT_TRUE(database.Execute(u"UPDATE PhysicalChannels SET SensorType = 3 WHERE PChannelNumber = 2"));
      ASSERT_TRUE(database.Execute(u"UPDATE SetInfo SET NumberOfEncoders = 2"));
      ASSERT_TRUE(database.Execute(u"UPDATE VirtualChannels SET InputSamplingRate = 2048, SamplingRate = 2048"));
    }
    for (const auto& [number, sensor] : {std::pair{11, 3}, {16, 7}})
      fixture::AddRow<CRecPhysChan>(set, [number = number, sensor = sensor](CRecPhysChan& row) {
        row.PChannelNumber = short(number);
        row.EncoderNumber = 2;
        row.SensorType = short(sensor);
        row.Description = u"input";
      });
    TChannelSetFileInfo info;
    info.Description = u"Sleep";
    info.NumberOfEncoders = 2;
    info.SetID = 7;
    ASSERT_TRUE(WriteChannelSetTrailer(info, set, true));
  }

  // The Pro's input A streams the sleep recording's EEG, held from its own
  // samples to the simulator's 2048 a second and played four times as fast
  // so that a second holds the events of four; input B streams it an eighth
  // of a second later, so each upswing of the EEG is an event. The other
  // inputs ramp.
  int16_t SleepCounts(int channel, uint32_t sequence) const {
    if (channel > 1) return sim::RampSample(channel, sequence);
    const uint32_t at = channel == 1 ? (sequence > 256 ? sequence - 256 : 0) : sequence;
    const size_t sample = size_t(double(at) * 4.0 * edf.SampleRate(kEeg) / 2048.0) % eeg.size();
    return int16_t(std::clamp(eeg[sample] * 100.0, -32000.0, 32000.0));
  }
};

// Two stored sessions, of 1 s and 0.75 s, whose events are the EEG's rises.
class SimulatorSEAExport : public SimulatorSessions {
 protected:
  void SetUp() override {
    SimulatorSessions::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    AddStoredSession(1, 45000.5, 1.0f, 0);
    AddStoredSession(2, 45001.5, 0.75f, 0);
    ASSERT_NO_FATAL_FAILURE(
        Record({{1, 1.0}, {2, 0.75}}, [this](int channel, uint32_t sequence) { return SleepCounts(channel, sequence); }));
  }
};

TEST_F(SimulatorSEAExport, TheBrowserExportsEachSessionsAveragesToItsOwnFile) {
  ExpectEachSessionsAveragesFromTheBrowser();
}

// Evoked potentials: the protocol generator (algorithm 64) shows a stimulus
// at each rise of input A above input B, of kind A or B as its random
// sequence draws them, and the stimulus average (algorithm 71, output type
// 4) averages the EEG from 0.1 s before to 0.2 s after each A stimulus,
// given again after each. A review draws the kinds from the seed the
// session stored in [VCSeeds]; the working settings carry none. In a
// review the generator waits half its start delay, 2.5 s of session time,
// before its first stimulus, so the sessions are several seconds long and
// the simulators record them sixteen times as fast as real time.
class EvokedPotentialSEAExport : public SimulatorSessions {
 protected:
  static constexpr double kSpeed = 16.0;

  void SetUp() override {
    SimulatorSessions::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    const CString set = SuitePath(sessiontest::DataRoot() / "Channels" / "Sleep.chs");
    const auto channel = [&](int number, int algorithm, int input2, int outputType, const char16_t* name) {
      fixture::AddRow<CRecVirtChan>(set, [&](CRecVirtChan& r) {
        r.VChannelNumber = short(number);
        r.AlgorithmID = BYTE(algorithm);
        r.OutputType = BYTE(outputType);
        r.Input1 = 1;
        r.Input2 = short(input2);
        r.InputSamplingRate = r.SamplingRate = 2048;
        r.Description = name;
      });
    };
    channel(kGenerator, 64, 2, 0, u"stimuli");
    channel(kStimulusAverage, 71, kGenerator, 4, u"evoked EEG");
    // Kinds A and B drawn at random at even odds, half a second between
    // trials; the set and the session hold the same settings.
    const auto generator = [](auto& r) {
      r.VChannelNumber = kGenerator;
      r.Type = 1;
      r.Ripple = 1.0f;
      r.Order = 1;
      r.NumberOfFilterCoefficients = 1;
      r.TimePeriod = 0.5f;
    };
    const auto average = [](auto& r) {
      r.VChannelNumber = kStimulusAverage;
      r.Coefficient1 = 0.1f;
      r.Coefficient2 = 0.2f;
      r.Type = 1;
    };
    fixture::AddRow<CRecAlgSettings>(set, generator);
    fixture::AddRow<CRecAlgSettings>(set, average);
    TChannelSetFileInfo info;
    info.Description = u"Sleep";
    info.NumberOfEncoders = 2;
    info.SetID = 7;
    ASSERT_TRUE(WriteChannelSetTrailer(info, set, true));
    const CString settings = SuitePath(session / "Settings.dat");
    fixture::AddRow<CRecVCSettings>(settings, [&](CRecVCSettings& r) {
      generator(r);
      r.AlgorithmID = 64;
    });
    fixture::AddRow<CRecVCSettings>(settings, [&](CRecVCSettings& r) {
      average(r);
      r.AlgorithmID = 71;
    });
    ASSERT_TRUE(WriteSessionFileTrailer(settings, false, true));
    fs::copy_file(session / "Settings.dat", sessiontest::DataRoot() / "SettingsTemp.dat",
                  fs::copy_options::overwrite_existing);
    for (double start : kWaves) {
      const auto first = eeg.begin() + long(start * edf.SampleRate(kEeg));
      waveMeans.push_back(std::accumulate(first, first + long(kWaveSeconds * edf.SampleRate(kEeg)), 0.0) /
                          (kWaveSeconds * edf.SampleRate(kEeg)));
    }
  }

  // The generator's seed of each activity, from the first, in the
  // session's "Settings.dat".
  void StoreSeeds(int number, const std::vector<int>& seeds) const {
    const CString settings = SuitePath(SessionFolder(number) / "Settings.dat");
    for (size_t a = 0; a < seeds.size(); ++a)
      fixture::AddRow<CRecVCSeeds>(settings, [&](CRecVCSeeds& r) {
        r.ActivityNumber = short(a + 1);
        r.VChannelNumber = kGenerator;
        r.Seed = seeds[a];
      });
    ASSERT_TRUE(WriteSessionFileTrailer(settings, false, true));
  }

  void Record(const std::vector<std::pair<int, double>>& sessions) {
    SimulatorSessions::Record(sessions, [this](int channel, uint32_t sequence) { return SlowWaves(channel, sequence); },
                              kSpeed);
  }

  // Input A plays half seconds of the EEG one after the other, each a slow
  // wave whose crest stands above the half second's mean for under a fifth
  // of it, less that mean; input B stays at 0. So nearly every half second
  // holds one rise, and no two epochs are alike.
  static constexpr double kWaves[] = {1.5, 13.2, 15.6, 17.9, 27.1, 30.4};  // their starts
  static constexpr double kWaveSeconds = 0.5;
  int16_t SlowWaves(int channel, uint32_t sequence) const {
    if (channel > 1) return sim::RampSample(channel, sequence);
    if (channel == 1) return 0;
    const double seconds = double(sequence) / 2048.0;
    const size_t wave = size_t(seconds / kWaveSeconds) % std::size(kWaves);
    const size_t sample = size_t((kWaves[wave] + std::fmod(seconds, kWaveSeconds)) * edf.SampleRate(kEeg));
    return int16_t(std::clamp((eeg[sample] - waveMeans[wave]) * 100.0, -32000.0, 32000.0));
  }

  std::vector<double> waveMeans;
};

// Two open-display sessions with their own seeds, exported together from
// the browser: each file holds the averages the channel set gives over
// the session's recording with that seed, and without the seed the
// generator would have averaged other stimuli.
TEST_F(EvokedPotentialSEAExport, TheBrowserExportsTheStimulusAveragesOfEachSessionsSeed) {
  AddStoredSession(1, 45000.5, 6.0f, 0);
  AddStoredSession(2, 45001.5, 5.0f, 0);
  ASSERT_NO_FATAL_FAILURE(StoreSeeds(1, {4711}));
  ASSERT_NO_FATAL_FAILURE(StoreSeeds(2, {815}));
  ASSERT_NO_FATAL_FAILURE(Record({{1, 6.0}, {2, 5.0}}));
  const std::map<fs::path, int> seeds = {{SessionFolder(1), 4711}, {SessionFolder(2), 815}};
  for (const auto& [folder, seed] : seeds)
    EXPECT_NE(OwnReplay(folder, {{1e9, true, seed}}, kStimulusAverage), OwnReplay(folder, {{1e9, true}}, kStimulusAverage))
        << "the seed decides which stimuli are of kind A";
  ExpectEachSessionsAveragesFromTheBrowser(1, [&](const fs::path& folder) {
    return OwnReplay(folder, {{1e9, true, seeds.at(folder)}}, kStimulusAverage);
  });
}

// A script session of three activities of one step each, the first ending
// before the generator's first stimulus: the first activity's seed is
// given to the generator before its first call and decides its kinds;
// later activities' seeds are stored as settings, which a generator
// already running keeps to its own sequence, as it did while the session
// ran.
TEST_F(EvokedPotentialSEAExport, AScriptSessionsAveragesFollowTheSeedsItStored) {
  AddStoredSession(1, 45000.5, 8.0f, 0);
  const std::vector<int> seeds = {101, 202, 303};
  ASSERT_NO_FATAL_FAILURE(StoreSeeds(1, seeds));
  const ScriptMarksCase script{"evoked",
                               {{1, 1, 2.5f}, {2, 1, 2.5f}, {3, 1, 3.0f}},
                               {{1, 1, 2.5f, 0}, {2, 1, 2.5f, 0}, {3, 1, 3.0f, 0}},
                               {}, {}, {}, u"evoked.prt"};
  ASSERT_NO_FATAL_FAILURE(WriteTimingTables(script));
  ASSERT_NO_FATAL_FAILURE(WriteStoredScript(script));
  ASSERT_NO_FATAL_FAILURE(Record({{1, 8.0}}));
  const std::string expected =
      OwnReplay(session, {{2.5, true, seeds[0]}, {5.0, true, seeds[1]}, {8.0, true, seeds[2]}}, kStimulusAverage);
  EXPECT_GE(std::count(expected.begin(), expected.end(), '\n'), 2);
  EXPECT_NE(expected, OwnReplay(session, {{2.5, true, 7}, {5.0, true, seeds[1]}, {8.0, true, seeds[2]}},
                                kStimulusAverage))
      << "the first activity's seed";
  Program().m_strCurrentScriptFile = u"evoked.prt";
  win32::ScriptedResponder responder;
  SaveAs(responder, "evoked.txt");
  EXPECT_EQ(RunDialog(responder, [](HWND dialog) {
              ChooseRow(dialog, 1);
              Click(dialog, CExportSEAData::kExportTime);
              PressOk(dialog);
            }, false),
            IDOK);
  Program().m_strCurrentScriptFile.Empty();
  EXPECT_EQ(Boxes(responder), std::vector<std::u16string>{});
  EXPECT_EQ(sessiontest::ReadFile(sessiontest::DataRoot() / "Exports" / "evoked.txt"), "\xEF\xBB\xBF" + expected);
}

// Three sessions, the second of which cannot be connected (its recording
// lacks a channel of the set): text 725 once, the first and third written,
// and the export completes. With the working settings copy unwritable
// the sessions that connect are passed over with text 262 each, and
// nothing completes.
TEST_F(ExportSEADataTest, ASessionThatFailsIsPassedOverForTheNext) {
  AddStoredSession(1, 45000.5, 4.0f, 0);
  AddStoredSession(2, 45001.5, 3.0f, 48, {{1, kEegRate, 3}});
  AddStoredSession(3, 45002.5, 3.0f, 48);
  const auto chooseAndOk = [](HWND dialog) {
    ChooseFirstRow(dialog);
    PressOk(dialog);
  };
  win32::ScriptedResponder responder;
  SaveAs(responder, "my.data.txt");
  responder.OnMessageBox(u"", IDOK);
  const auto dates = ExportAllFromBrowser(responder, chooseAndOk);
  ASSERT_EQ(dates.size(), 3u);
  // The channel set says what it could not load; the export adds 725.
  const auto boxes = Boxes(responder);
  EXPECT_EQ(std::count(boxes.begin(), boxes.end(), ExportText(725)), 1);
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back(), ExportText(506));
  auto files = ExportedFiles();
  EXPECT_EQ(files.size(), 2u);
  EXPECT_TRUE(files.count(SessionFileName(dates[0])));
  EXPECT_TRUE(files.count(SessionFileName(dates[2])));

  for (const auto& entry : fs::directory_iterator(sessiontest::DataRoot() / "Exports")) fs::remove(entry.path());
  win32::ScriptedResponder unwritable;
  SaveAs(unwritable, "my.data.txt");
  unwritable.OnMessageBox(u"", IDOK);
  // The browser writes the first session's copy itself; the export's own
  // copies then find a folder in its place.
  ExportAllFromBrowser(unwritable, [&](HWND dialog) {
    fs::remove(sessiontest::DataRoot() / "SettingsTemp.dat");
    fs::create_directories(sessiontest::DataRoot() / "SettingsTemp.dat" / "held");
    chooseAndOk(dialog);
  });
  const auto refused = Boxes(unwritable);
  EXPECT_EQ(std::count(refused.begin(), refused.end(), ExportText(262)), 2) << "the first and the third session";
  EXPECT_EQ(std::count(refused.begin(), refused.end(), ExportText(506)), 0) << "nothing exported";
  EXPECT_TRUE(ExportedFiles().empty());
}

// What the replay leaves without a line: a recording shorter than one
// averaging period (the header alone, or with the header off nothing but
// the encoding's mark), and a script whose steps all wait for the user
// (no block is read).
TEST_F(ExportSEADataTest, ExportsWithoutAnAverageWriteTheHeaderAlone) {
  AddStoredSession(2, 45001.5, 0.125f, 2);
  g_nCurrentSessionID = 2;
  const std::string header = "\xEF\xBB\xBF" + win32::ToUtf8(ExportText(808)) + "\r\n\r\n";
  for (bool withHeader : {true, false}) {
    fs::remove(sessiontest::DataRoot() / "Exports" / "short.txt");
    win32::ScriptedResponder responder;
    SaveAs(responder, "short.txt");
    EXPECT_EQ(RunDialog(responder, [&](HWND dialog) {
                if (withHeader) Click(dialog, CExportSEAData::kExportHeader);
                ChooseWithTimeAndOk(dialog);
              }),
              IDOK) << "a file without averages is an export all the same";
    const std::string written = sessiontest::ReadFile(sessiontest::DataRoot() / "Exports" / "short.txt");
    if (withHeader) {
      EXPECT_EQ(written.rfind(header, 0), 0u);
      EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 6) << "the six header lines";
    } else {
      EXPECT_EQ(written, "\xEF\xBB\xBF");
    }
    g_bExportHeader = false;
  }

  g_nCurrentSessionID = 1;
  const ScriptMarksCase waiting{"waits", {{1, 1, 4}}, {{1, 1, 4, 2}}, {}, {}, {}, u"waits.prt"};
  ASSERT_NO_FATAL_FAILURE(WriteTimingTables(waiting));
  ASSERT_NO_FATAL_FAILURE(WriteStoredScript(waiting));
  Program().m_strCurrentScriptFile = u"waits.prt";
  win32::ScriptedResponder responder;
  SaveAs(responder, "waits.txt");
  EXPECT_EQ(RunDialog(responder, ChooseWithTimeAndOk, false), IDOK);
  Program().m_strCurrentScriptFile.Empty();
  EXPECT_EQ(sessiontest::ReadFile(sessiontest::DataRoot() / "Exports" / "waits.txt"), "\xEF\xBB\xBF");
}

// The set connected for the run no longer holds the chosen channel (its
// file changed after the list was filled): the session is refused with
// text 807 and no file is written.
TEST_F(ExportSEADataTest, AChosenChannelTheSetNoLongerHoldsWritesNoFile) {
  win32::ScriptedResponder responder;
  SaveAs(responder, "gone.txt");
  responder.OnMessageBox(ExportText(807), IDOK, 1);
  EXPECT_EQ(RunDialog(responder, [&](HWND dialog) {
              bound->RemoveAll(true);
              ChooseWithTimeAndOk(dialog);
            }),
            IDCANCEL);
  EXPECT_EQ(Boxes(responder), std::vector<std::u16string>({ExportText(807)}));
  EXPECT_FALSE(fs::exists(sessiontest::DataRoot() / "Exports" / "gone.txt"));
}

// A script session whose script runs longer than its recording (three
// activities of 4 s over 4 s of data): the later activities read nothing,
// yet the seed the session stored for each of them still goes to the
// evoked-potential generator, as it did while the session ran.
TEST_F(ExportSEADataTest, ARecordingShorterThanTheScriptStillTakesTheLaterSeeds) {
  const CString set = SuitePath(sessiontest::DataRoot() / "Channels" / "Sleep.chs");
  fixture::AddRow<CRecVirtChan>(set, [](CRecVirtChan& r) {
    r.VChannelNumber = kGenerator;
    r.AlgorithmID = 64;
    r.Input1 = 1;
    r.InputSamplingRate = r.SamplingRate = short(kEegRate);
    r.Description = u"stimulus";
  });
  fixture::AddRow<CRecAlgSettings>(set, [](CRecAlgSettings& r) { r.VChannelNumber = kGenerator; });
  TChannelSetFileInfo info;
  info.Description = u"Sleep";
  info.NumberOfEncoders = 1;
  info.SetID = 7;
  ASSERT_TRUE(WriteChannelSetTrailer(info, set, true));
  const CString settings = SuitePath(session / "Settings.dat");
  fixture::AddRow<CRecVCSettings>(settings, [](CRecVCSettings& r) {
    r.VChannelNumber = kGenerator;
    r.AlgorithmID = 64;
  });
  for (int activity = 1; activity <= 3; ++activity)
    fixture::AddRow<CRecVCSeeds>(settings, [activity](CRecVCSeeds& r) {
      r.ActivityNumber = short(activity);
      r.VChannelNumber = kGenerator;
      r.Seed = 11 * activity;
    });
  ASSERT_TRUE(WriteSessionFileTrailer(settings, false, true));
  fs::copy_file(session / "Settings.dat", sessiontest::DataRoot() / "SettingsTemp.dat",
                fs::copy_options::overwrite_existing);
  const ScriptMarksCase longer{
      "longer", {{1, 1, 4}, {2, 1, 4}, {3, 1, 4}}, {{1, 1, 4, 0}, {2, 1, 4, 0}, {3, 1, 4, 0}}, {}, {}, {}, u"long.prt"};
  ASSERT_NO_FATAL_FAILURE(WriteTimingTables(longer));
  ASSERT_NO_FATAL_FAILURE(WriteStoredScript(longer));
  Program().m_strCurrentScriptFile = u"long.prt";
  win32::ScriptedResponder responder;
  SaveAs(responder, "long.txt");
  float lastSeed = 0.0f;
  afterRun = [&] {
    const CVirtChannel* generator = AsVirtual(bound->FindChannel(kGenerator));
    if (generator && generator->editedSettings) lastSeed = generator->editedSettings->InputMin;
  };
  EXPECT_EQ(RunDialog(responder, ChooseWithTimeAndOk, false), IDOK);
  Program().m_strCurrentScriptFile.Empty();
  EXPECT_EQ(lastSeed, 33.0f) << "the third activity's seed";
  const std::string written = sessiontest::ReadFile(sessiontest::DataRoot() / "Exports" / "long.txt");
  EXPECT_GT(std::count(written.begin(), written.end(), '\n'), 0) << "the first activity's averages";
}

}  // namespace
