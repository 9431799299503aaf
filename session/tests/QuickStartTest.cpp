// The quick start's choices: a single favourite or one named on the command
// line skips the favourite dialog, the command line's is used once, and a
// name that leads out of "Presets" is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "ConstantProbe.h"
#include "DialogDriving.h"
#include "LauncherSupport.h"
#include "SessionEnvironment.h"
#include "acquisition/AcquisitionValues.h"
#include "acquisition/CDBChannelSet.h"
#include "datafiles/CShowFileNamesPopup.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionValues.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "db/SettingsRecords.h"
#include "session/CQuickStart.h"
#include "session/CSelectClient.h"
#include "session/CStartSession.h"
#include "testsupport/DatabaseRows.h"
#include "win32/Utf.h"

namespace fs = std::filesystem;

namespace {

class QuickStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sessiontest::FreshDataRoot();
    const fs::path root = sessiontest::DataRoot();
    ASSERT_NO_FATAL_FAILURE(sessiontest::MakeClientDatabase(root / "csdb.qzr", Program().m_dbClients));
    const CString clients = sessiontest::SuitePath(root / "csdb.qzr");
    fixture::AddRow<CRecSettings>(clients, [](CRecSettings& row) { row.LastClientID = 3; });
    fixture::AddRow<CRecClients>(clients, [](CRecClients& row) {
      row.ClientID = 3;
      row.FirstName = u"Ana";
      row.LastName = u"Ruiz";
    }, false);
    fs::create_directories(root / "Presets");
    g_strCurrentFavourite.Empty();
  }
  void TearDown() override {
    Program().m_dbClients.Close();
    g_strCurrentFavourite.Empty();
  }

  void AddFavourite(const char* name) {
    const fs::path path = sessiontest::DataRoot() / "Presets" / name;
    fs::copy_file(sessiontest::AppFolder() / "Presets.emp", path);
    TFavouriteFileInfo info;
    info.Description = CString(name);
    ASSERT_TRUE(WriteFavouriteTrailer(info, sessiontest::SuitePath(path), true));
  }

  bool Ran(UINT dialog) const {
    const auto requests = responder_.Requests();
    return std::any_of(requests.begin(), requests.end(), [&](const win32::ModalRequest& r) {
      return r.kind == win32::ModalKind::Dialog && r.templateId == dialog;
    });
  }

  win32::ScriptedResponder responder_;
};

TEST_F(QuickStartTest, ASingleFavouriteAsksOnlyForTheClient) {
  ASSERT_NO_FATAL_FAILURE(AddFavourite("Only.fvr"));
  responder_.OnDialog(CSelectClient::IDD, IDCANCEL);
  CFocuslineDlg launcher(nullptr, nullptr);
  launcher.RunQuickStart();
  EXPECT_TRUE(Ran(CSelectClient::IDD));
  EXPECT_FALSE(Ran(CQuickStart::IDD));
  EXPECT_EQ(g_strCurrentFavourite, CString(u"Only.fvr"));
}

// No silent dead end: with no favourite (a folder named like one is not
// one) the user is told which folder was looked in, and nothing starts.
TEST_F(QuickStartTest, WithoutAFavouriteTheMessageSaysWhereItLookedAndNothingStarts) {
  fs::create_directories(sessiontest::DataRoot() / "Presets" / "Folder.fvr");
  responder_.OnMessageBox(u"", IDOK);
  CFocuslineDlg launcher(nullptr, nullptr);
  launcher.RunQuickStart();
  const auto requests = responder_.Requests();
  ASSERT_EQ(requests.size(), 1u) << "the message alone, no dialog";
  ASSERT_EQ(requests[0].kind, win32::ModalKind::MessageBox);
  const std::u16string folder = win32::FromUtf8((sessiontest::DataRoot() / "Presets").string());
  std::u16string expected = testsupport::Text(51002);
  const size_t insert = expected.find(u"%1");
  ASSERT_NE(insert, std::u16string::npos);
  expected.replace(insert, 2, folder);
  EXPECT_EQ(requests[0].text, testsupport::Text(2244) + u"\n\n" + expected) << win32::ToUtf8(requests[0].text);
  EXPECT_FALSE(g_bSessionStartPending);
  EXPECT_TRUE(Program().m_strCurrentChannelSetFile.IsEmpty());
}

// A session started from the launcher, quickly or through the start
// dialog, takes the values it is given even after a review on another
// channel set had the channel set keep its own.
TEST_F(QuickStartTest, AStartFromTheLauncherEndsTheFrozenValuesOfAnEarlierReview) {
  responder_.OnMessageBox(u"", IDOK);
  responder_.OnDialog(CStartSession::IDD, IDCANCEL);
  const std::function<void(CFocuslineDlg&)> roads[] = {
      [](CFocuslineDlg& launcher) { launcher.RunQuickStart(); },
      [](CFocuslineDlg& launcher) { launcher.StartSessionFromLauncher(true); },
  };
  for (size_t road = 0; road < std::size(roads); ++road) {
    acq::Acquisition().m_values.settingsFrozen = true;
    CFocuslineDlg launcher(nullptr, nullptr);
    roads[road](launcher);
    const float value = acqtest::ConstantAfterGivingNine();
    acq::Acquisition().m_values.settingsFrozen = false;
    EXPECT_FLOAT_EQ(value, 9.0f) << "road " << road;
  }
}

TEST_F(QuickStartTest, ACommandLineFavouriteIsUsedOnceAndOneLeadingOutOfPresetsIsRefused) {
  ASSERT_NO_FATAL_FAILURE(AddFavourite("First.fvr"));
  ASSERT_NO_FATAL_FAILURE(AddFavourite("Second.fvr"));
  ASSERT_NO_FATAL_FAILURE(AddFavourite("x"));
  fs::create_directories(sessiontest::DataRoot() / "Elsewhere");
  responder_.OnDialog(CSelectClient::IDD, [](HWND dialog) -> win32::ModalAnswer {
    testsupport::ClickButton(dialog, IDOK);
    return std::nullopt;
  });
  responder_.OnMessageBox(u"", IDOK);
  responder_.OnDialog(CQuickStart::IDD, IDCANCEL);
  CFocuslineDlg launcher(u"..\\Presets\\x", nullptr);
  launcher.RunQuickStart();
  ASSERT_TRUE(Ran(CSelectClient::IDD));
  EXPECT_FALSE(Ran(CQuickStart::IDD));
  const auto requests = responder_.Requests();
  ASSERT_EQ(requests.back().kind, win32::ModalKind::MessageBox);
  EXPECT_EQ(requests.back().text, testsupport::Text(189) + u"..\\Presets\\x");
  EXPECT_TRUE(Program().m_strCurrentChannelSetFile.IsEmpty());

  // The next quick start chooses among the favourites again.
  launcher.RunQuickStart();
  EXPECT_TRUE(Ran(CQuickStart::IDD));
}

}  // namespace

namespace {

TEST_F(QuickStartTest, TheDialogOffersEverySuitesFavouritesAndTakesTheChosenOne) {
  ASSERT_NO_FATAL_FAILURE(AddFavourite("Calm.fvr"));
  ASSERT_NO_FATAL_FAILURE(AddFavourite("Alert.fvr"));
  g_nCurrentClientID = 3;
  responder_.OnDialog(CQuickStart::IDD, [](HWND dialog) -> win32::ModalAnswer {
    const HWND list = ::GetDlgItem(dialog, CQuickStart::kFavouriteListId);
    EXPECT_EQ(::SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 2);
    // Sorted by description: "Alert.fvr" first.
    LVITEM item{};
    item.stateMask = item.state = LVIS_SELECTED;
    ::SendMessage(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item));
    testsupport::ClickButton(dialog, IDOK);
    return std::nullopt;
  });
  CQuickStart choice(nullptr);
  EXPECT_EQ(choice.DoModal(), IDOK);
  EXPECT_EQ(g_strCurrentFavourite, CString(u"Alert.fvr"));
  EXPECT_EQ(g_nCurrentClientID, 3);
}

// The find-client box opens beside the client list: 10 pixels right of its
// right edge and 5 below its top, wherever the mouse is.
TEST_F(QuickStartTest, TheFindClientBoxOpensBesideTheClientList) {
  ASSERT_NO_FATAL_FAILURE(AddFavourite("Calm.fvr"));
  responder_.OnDialog(CQuickStart::IDD, [](HWND dialog) -> win32::ModalAnswer {
    testsupport::ClickButton(dialog, CQuickStart::kSearchId);
    const HWND box = ::FindWindow(u"#32770", testsupport::Text(2688).c_str());
    EXPECT_NE(box, nullptr);
    if (box == nullptr) return IDCANCEL;
    RECT list{}, placed{};
    ::GetWindowRect(::GetDlgItem(dialog, CQuickStart::kClientListId), &list);
    ::GetWindowRect(box, &placed);
    EXPECT_EQ(placed.left, list.right + 10);
    EXPECT_EQ(placed.top, list.top + 5);
    ::SendMessage(box, WM_CLOSE, 0, 0);
    return IDCANCEL;
  });
  CQuickStart choice(nullptr);
  choice.DoModal();
}

// OK without a client or without a favourite names what is missing and
// keeps the dialog open: a later OK with both takes them.
TEST_F(QuickStartTest, OkNamesTheMissingChoiceAndKeepsTheDialogOpen) {
  ASSERT_NO_FATAL_FAILURE(AddFavourite("Calm.fvr"));
  const struct {
    int client;
    int text;
  } cases[] = {{3, 2248}, {0, 155}};
  responder_.OnMessageBox(u"", IDOK);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    g_nCurrentClientID = c.client;
    g_strCurrentFavourite.Empty();
    responder_.OnDialog(CQuickStart::IDD, [&](HWND dialog) -> win32::ModalAnswer {
      testsupport::ClickButton(dialog, IDOK);
      const auto requests = responder_.Requests();
      EXPECT_EQ(requests.back().kind, win32::ModalKind::MessageBox);
      EXPECT_EQ(requests.back().text, testsupport::Text(c.text));
      EXPECT_TRUE(::IsWindowVisible(dialog));
      LVITEM item{};
      item.stateMask = item.state = LVIS_SELECTED;
      for (const int list : {CQuickStart::kClientListId, CQuickStart::kFavouriteListId})
        ::SendMessage(::GetDlgItem(dialog, list), LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item));
      testsupport::ClickButton(dialog, IDOK);
      return std::nullopt;
    }, 1);
    CQuickStart choice(nullptr);
    EXPECT_EQ(choice.DoModal(), IDOK);
    EXPECT_EQ(g_strCurrentFavourite, CString(u"Calm.fvr"));
    EXPECT_EQ(g_nCurrentClientID, 3);
  }
}

// A favourite of an earlier version among those the dialog lists is only
// reported: the dialog offers no upgrade while it fills, names the file it
// could not read and lists the others.
TEST_F(QuickStartTest, AnOutdatedFavouriteInTheListIsReportedNotUpgraded) {
  ASSERT_NO_FATAL_FAILURE(AddFavourite("Calm.fvr"));
  const fs::path old = sessiontest::DataRoot() / "Presets" / "Old.fvr";
  fs::copy_file(sessiontest::AppFolder() / "Presets.emp", old);  // no trailer: an earlier version's file
  const std::string before = sessiontest::ReadFile(old);
  g_nShowAutoModifyMessage = 1;
  g_bAutoModifyDeclined = false;
  std::fill(std::begin(g_bOutdatedKindReported), std::end(g_bOutdatedKindReported), false);
  responder_.OnMessageBox(u"", IDOK);
  responder_.OnDialog(CShowFileNamesPopup::IDD, IDOK);
  int listed = -1;
  responder_.OnDialog(CQuickStart::IDD, [&listed](HWND dialog) -> win32::ModalAnswer {
    listed = static_cast<int>(::SendDlgItemMessage(dialog, CQuickStart::kFavouriteListId, LVM_GETITEMCOUNT, 0, 0));
    return IDCANCEL;
  });
  CQuickStart choice(nullptr);
  choice.DoModal();
  EXPECT_EQ(listed, 1);
  EXPECT_FALSE(Ran(CShowFileNamesPopup::IDD)) << "an upgrade was offered while the list filled";
  std::vector<std::u16string> boxes;
  for (const auto& request : responder_.Requests())
    if (request.kind == win32::ModalKind::MessageBox) boxes.push_back(request.text);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].rfind(testsupport::Text(1052), 0), 0u) << "told as a file of an earlier version";
  EXPECT_EQ(boxes[1], testsupport::Text(189) + (g_strDataRoot + u"\\Presets\\Old.fvr").GetString());
  EXPECT_TRUE(sessiontest::ReadFile(old) == before);
}

}  // namespace

namespace {

// A favourite of an earlier version met by the quick start: the notice asks
// before it is upgraded; after a No the road ends, and the next quick start
// asks again instead of refusing the file unasked.
TEST_F(QuickStartTest, AnOutdatedFavouriteAsksOnEveryQuickStart) {
  const fs::path path = sessiontest::DataRoot() / "Presets" / "Old.fvr";
  fs::copy_file(sessiontest::AppFolder() / "Presets.emp", path);  // no trailer: an earlier version's file
  g_nShowAutoModifyMessage = 1;
  g_bAutoModifyDeclined = false;
  int notices = 0;
  responder_.OnDialog(CShowFileNamesPopup::IDD, [&notices](HWND popup) -> win32::ModalAnswer {
    ++notices;
    ::SendDlgItemMessage(popup, IDCANCEL, BM_CLICK, 0, 0);
    return std::nullopt;
  });
  responder_.OnDialog(CSelectClient::IDD, [](HWND dialog) -> win32::ModalAnswer {
    testsupport::ClickButton(dialog, IDOK);
    return std::nullopt;
  });
  responder_.OnMessageBox(u"", IDOK);
  CFocuslineDlg launcher(nullptr, nullptr);
  launcher.RunQuickStart();
  EXPECT_EQ(notices, 1);
  EXPECT_FALSE(g_bSessionStartPending) << "the road ended";
  launcher.RunQuickStart();
  EXPECT_EQ(notices, 2) << "the next start asks again";
  EXPECT_FALSE(g_bSessionStartPending);
}

}  // namespace
