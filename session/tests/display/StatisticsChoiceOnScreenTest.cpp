// The statistics choice of a first session's review on a real X display,
// where the first session's walk does not go: the starter set's virtual
// channels listed, none of them chosen yet; OK with none chosen asks
// "¡Ningún canal virtual seleccionado!" with Yes and No, No keeps the
// choice open, and OK after a row is clicked closes it with the channel
// written as a review statistic, no question asked.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <utility>

#include "DialogsOnScreen.h"
#include "ScopedEnvironment.h"
#include "SessionEnvironment.h"
#include "StarterContentFiles.h"
#include "XvfbServer.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionSettingsTemp.h"
#include "datafiles/SessionValues.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "db/SettingsRecords.h"
#include "display/DisplayHost.h"
#include "review/CSetODStatistics.h"
#include "testsupport/DatabaseRows.h"

namespace statisticschoiceonscreen {

namespace fs = std::filesystem;
using namespace dialogsonscreen;
using namespace std::chrono_literals;

constexpr int kReviewMode = 1;
constexpr const char* kSet = "QuorvelLumeric.chs";

// The message box the dialog's thread shows, once it is on the X screen
// with its buttons.
HWND AwaitBox() {
  for (int i = 0; i < 800; ++i) {
    const HWND box = ::FindWindow(u"AurelonMessageBox", g_strAppTitle.GetString());
    if (box && display::XWindowOf(box) && ::GetDlgItem(box, IDNO))
      return focuslinex::AwaitSettled(std::to_string(display::XWindowOf(box))) ? box : nullptr;
    std::this_thread::sleep_for(25ms);
  }
  return nullptr;
}

bool Gone(HWND window) {
  for (int i = 0; i < 400 && ::IsWindow(window); ++i) std::this_thread::sleep_for(25ms);
  return !::IsWindow(window);
}

bool ClickButton(HWND box, int id) {
  display::FlushDisplay();
  RECT button{};
  ::GetWindowRect(::GetDlgItem(box, id), &button);
  return focuslinex::ClickAt((button.left + button.right) / 2, (button.top + button.bottom) / 2);
}

// The first row of the list, clicked.
bool ClickFirstRow(HWND dialog) {
  RECT row{LVIR_LABEL, 0, 0, 0};
  ::SendDlgItemMessage(dialog, CSetODStatistics::kListId, LVM_GETITEMRECT, 0, LPARAM(&row));
  HWND list = ::GetDlgItem(dialog, CSetODStatistics::kListId);
  RECT outer{};
  ::GetWindowRect(list, &outer);
  POINT origin{0, 0};
  ::ClientToScreen(list, &origin);
  return ClickOn(dialog, CSetODStatistics::kListId, origin.x - outer.left + (row.left + row.right) / 2,
                 origin.y - outer.top + (row.top + row.bottom) / 2);
}

// The channels of the review set of a settings file.
std::vector<int> ReviewStatistics(const fs::path& file) {
  CADODatabase database;
  EXPECT_TRUE(database.Open(sessiontest::SuitePath(file)));
  CRecODStatistics rows(&database, false);
  rows.Open(CADORecordset::openQuery, u"SELECT * FROM ODStatistics WHERE Review = TRUE", true);
  std::vector<int> channels;
  for (; !rows.IsEOF(); rows.MoveNext()) channels.push_back(rows.VirtualChannelNumber);
  return channels;
}

TEST(StatisticsChoiceOnScreen, OkWithNoChannelChosenAsksAndAClickedRowIsWritten) {
  // A first session of the starter content's set: its working settings as
  // the start made them, its session folder's copy, and no statistics yet.
  sessiontest::FreshDataRoot();
  fs::create_directories(sessiontest::DataRoot() / "Channels");
  fs::copy_file(starter::kContent / "Channels" / kSet, sessiontest::DataRoot() / "Channels" / kSet);
  Program().m_strCurrentChannelSetFile = kSet;
  ASSERT_TRUE(CreateSessionSettingsTemp(nullptr, CString()));
  const int client = std::exchange(g_nCurrentClientID, 1), sessionNumber = std::exchange(g_nCurrentSessionID, 1);
  const fs::path session = sessiontest::DataRoot() / "Clients" / "1" / "Sess0001" / "Settings.dat";
  fs::create_directories(session.parent_path());
  fs::copy_file(sessiontest::DataRoot() / "SettingsTemp.dat", session);
  ASSERT_NO_FATAL_FAILURE(sessiontest::OpenClientDatabaseWith(1, u"Prado"));
  fixture::AddRow<CRecSettings>(sessiontest::SuitePath(sessiontest::DataRoot() / "csdb.qzr"),
                                [](CRecSettings& row) { row.ShowAll = 1; });

  testx::XvfbServer server;
  ASSERT_EQ(display::StartDisplayHost(), "");
  struct HostStop {
    ~HostStop() { display::StopDisplayHost(); }
  } hostStop;

  CSetODStatistics dialog(nullptr, kReviewMode, TRUE);
  std::atomic<bool> asked{false}, keptOpen{false}, askedAgain{false};
  int rows = 0;
  bool walked = false;
  const INT_PTR result = RunWalked(dialog, [&](HWND hwnd) {
    rows = static_cast<int>(::SendDlgItemMessage(hwnd, CSetODStatistics::kListId, LVM_GETITEMCOUNT, 0, 0));
    Shot("statistics-choice-1-none-chosen");
    ClickOn(hwnd, IDOK, 20, 8);
    const HWND box = AwaitBox();
    asked = box != nullptr && ::GetDlgItem(box, IDYES) != nullptr;
    Shot("statistics-choice-2-question");
    if (!box) return;
    ClickButton(box, IDNO);
    keptOpen = Gone(box) && ::IsWindowVisible(hwnd);
    ClickFirstRow(hwnd);
    AwaitDrawn(hwnd);
    Shot("statistics-choice-3-row-clicked");
    ClickOn(hwnd, IDOK, 20, 8);
    askedAgain = !Gone(hwnd);
    if (askedAgain) ::PostMessage(hwnd, WM_COMMAND, IDCANCEL, 0);
  }, &walked);
  Program().m_dbClients.Close();
  Program().m_strCurrentChannelSetFile.Empty();
  g_nCurrentClientID = client;
  g_nCurrentSessionID = sessionNumber;

  ASSERT_TRUE(walked) << "the choice never showed";
  // The set's single-value channels: the EEG and the EMG in µV, the EMG's
  // amplitude and the alpha power, and the four statistics of each of the
  // two (the spectrum gives an array, which no statistic is).
  EXPECT_EQ(rows, 12);
  EXPECT_TRUE(asked) << "no Yes/No question for OK with nothing chosen";
  EXPECT_TRUE(keptOpen) << "No did not keep the choice open";
  EXPECT_FALSE(askedAgain) << "OK with a row clicked did not close the choice";
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(ReviewStatistics(sessiontest::DataRoot() / "SettingsTemp.dat"), std::vector<int>{101});
  EXPECT_EQ(ReviewStatistics(session), std::vector<int>{101});
}

}  // namespace statisticschoiceonscreen
