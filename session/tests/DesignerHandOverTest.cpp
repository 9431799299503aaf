// The screen designer hand-over: what "Trans.tmp" may name, the real
// designer started with the screen and polled until it ends, the saved name
// taken into the session, and a designer that runs already.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "ChildProcess.h"
#include "ScopedEnvironment.h"
#include "SessionEnvironment.h"
#include "SessionWindowSupport.h"
#include "TestSet.h"
#include "XvfbServer.h"
#include "DialogDriving.h"
#include "datafiles/CShowFileNamesPopup.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/GlobalOptions.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "instruments/CConnectionInstrument.h"
#include "link/ConnectionServerApi.h"
#include "link/tests/LinkPeers.h"
#include "db/ChannelSetRecords.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "db/ScreenRecords.h"
#include "review/SessionWindowIds.h"
#include "session/DesignerHandOver.h"
#include "testsupport/DatabaseRows.h"
#include "testsupport/VideoDvdSystem.h"
#include "win32/Responder.h"
#include "win32/Wait.h"

using namespace sessionwnd;

namespace {

namespace fs = std::filesystem;

// UTF-16 bytes of a name, zero-padded or cut to a length in bytes.
std::string HandOverBytes(const std::u16string& name, size_t bytes) {
  std::string data(bytes, '\0');
  for (size_t i = 0; i < name.size() && 2 * i + 1 < bytes; ++i) {
    data[2 * i] = static_cast<char>(name[i] & 0xFF);
    data[2 * i + 1] = static_cast<char>(name[i] >> 8);
  }
  return data;
}

class DesignerHandOver : public ::testing::Test {
 protected:
  void SetUp() override {
    sessiontest::FreshDataRoot();
    TheReviewState() = ReviewState{};
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove(sessiontest::AppFolder() / "Panelsmith", ignored);
    TheReviewState() = ReviewState{};
  }
  static fs::path HandOver() { return sessiontest::DataRoot() / "Trans.tmp"; }
  static std::optional<CString> Read() { return ReadDesignerHandOver(sessiontest::SuitePath(HandOver())); }
  static std::u16string ReadHandOver() {
    const std::optional<CString> name = Read();
    return name ? std::u16string(name->GetString()) : u"(none)";
  }
  // A channel set of the data root and a screen of it, made from the
  // program's templates and stamped as the suite stamps them; the screen's
  // folder.
  static fs::path AddDesignerScreen(const std::string& set, const std::string& screen) {
    const fs::path root = sessiontest::DataRoot();
    const fs::path channels = root / "Channels" / set;
    const fs::path folder = root / "Screens" / set.substr(0, set.size() - 4);
    fs::create_directories(channels.parent_path());
    fs::create_directories(folder);
    fs::create_directories(root / "temp");
    fs::copy_file(sessiontest::AppFolder() / "ChannelSets.emp", channels);
    EXPECT_TRUE(WriteChannelSetTrailer(TChannelSetFileInfo{}, sessiontest::SuitePath(channels), true));
    fs::copy_file(sessiontest::AppFolder() / "Screens.emp", folder / screen);
    fixture::AddRow<CRecScreenInfo>(sessiontest::SuitePath(folder / screen), [](CRecScreenInfo& row) {
      row.Right = 800;
      row.Bottom = 600;
      row.BackgroundType = 1;
      row.BackgroundColor = RGB(0, 0, 255);
    }, true);
    EXPECT_TRUE(WriteScreenTrailer(TScreenFileInfo{}, sessiontest::SuitePath(folder / screen), true));
    return folder;
  }
  // The real designer in the program folder, the set "Run set.chs" with its
  // screen "Mi pantalla.scr" as the current channel set, and the client
  // database with its Settings row as `settings` fills it; the screen's
  // folder.
  static fs::path PrepareDesigner(const std::function<void(CRecSettings&)>& settings) {
    fs::create_symlink(AURELON_PANELSMITH, sessiontest::AppFolder() / "Panelsmith");
    const fs::path screens = AddDesignerScreen("Run set.chs", "Mi pantalla.scr");
    sessiontest::OpenClientDatabaseWith(7, u"Ortiz");
    fixture::AddRow<CRecSettings>(sessiontest::SuitePath(sessiontest::DataRoot() / "csdb.qzr"), settings);
    Program().m_strCurrentChannelSetFile = u"Run set.chs";
    return screens;
  }
  // A session window of the mode showing "Mi pantalla.scr" as its last
  // screen, in the slot given (from 1).
  static CMainFrame* OpenScreenWindow(int mode, int slot) {
    CMainFrame* frame = NewSessionWindow(mode, true);
    EXPECT_TRUE(frame->Create(nullptr, u"Session"));
    frame->m_bInitialised = true;
    frame->m_nScreenCount = slot;
    frame->m_strScreenFiles[slot - 1] = u"Mi pantalla.scr";
    frame->m_nCurrentScreen = slot;
    frame->m_strScreenName = u"Mi pantalla.scr";
    return frame;
  }
  // The started designer's end, as the window's poll sees it.
  static void AwaitDesignerEnd(CMainFrame& frame) {
    ASSERT_EQ(WaitForSingleObject(frame.m_hDesigner, 60000), WAIT_OBJECT_0);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (frame.m_hDesigner && std::chrono::steady_clock::now() < until) {
      MSG message;
      if (GetMessage(&message, nullptr, 0, 0) > 0) DispatchMessage(&message);
    }
    ASSERT_EQ(frame.m_hDesigner, nullptr) << "the designer's end was seen";
  }
};

TEST_F(DesignerHandOver, OnlyAFullBlockWithAPlainNameIsTaken) {
  struct Case {
    const char* what;
    std::u16string name;
    size_t bytes;
    std::optional<std::u16string> taken;
  };
  const std::u16string longest(kHandOverUnits, u'a');
  const Case cases[] = {
      {"a new name", u"Nueva.scr", 520, u"Nueva.scr"},
      {"one byte short", u"Nueva.scr", 519, std::nullopt},
      {"no terminator", longest, 520, longest},
      {"empty", u"", 520, std::nullopt},
      {"a folder separator", u"..\\Otra.scr", 520, std::nullopt},
      {"a forward separator", u"sub/Otra.scr", 520, std::nullopt},
      {"a parent reference", u"..", 520, std::nullopt},
  };
  for (const Case& c : cases) {
    sessiontest::WriteFile(HandOver(), HandOverBytes(c.name, c.bytes));
    const std::optional<CString> taken = Read();
    EXPECT_EQ(taken.has_value(), c.taken.has_value()) << c.what;
    if (taken && c.taken) EXPECT_EQ(std::u16string(taken->GetString()), *c.taken) << c.what;
  }
  fs::remove(HandOver());
  EXPECT_FALSE(Read()) << "no file";
}

// In review, the designer is warned of first while the preference asks
// for it, for a new screen as for the one shown: the hint names what
// switching costs, and No keeps the designer from starting; its box,
// ticked, turns the warning off in the Settings row too, and the next edit
// asks nothing.
TEST_F(DesignerHandOver, AReviewWarnsBeforeTheDesignerUntilTheHintIsToldNotTo) {
  ScopedEnvironment headless;
  headless.Set("DISPLAY", std::nullopt);
  PrepareDesigner([](CRecSettings& row) { row.SwitchingWarning = TRUE; });
  GlobalOptions.SwitchingWarning = 1;
  acqtest::FakeDevices fakes;
  CDBChannelSet set;
  BoundChannelSet bound(set);
  CMainFrame* frame = OpenScreenWindow(kSessionReview, 1);
  win32::ScriptedResponder responder;
  std::vector<std::u16string> hints;
  bool tick = false;
  responder.OnDialog(CShowFileNamesPopup::IDD, [&](HWND hint) -> win32::ModalAnswer {
    hints.push_back(testsupport::DialogItemText(hint, CShowFileNamesPopup::kMessageId));
    CheckDlgButton(hint, CShowFileNamesPopup::kDontShowAgainId, tick ? BST_CHECKED : BST_UNCHECKED);
    testsupport::ClickButton(hint, IDCANCEL);
    return std::nullopt;
  });
  responder.OnMessageBox(u"", IDOK);  // the screen shown again after the designer

  frame->SendMessage(WM_COMMAND, kNewScreen, 0);
  ASSERT_EQ(hints.size(), 1u) << "no warning";
  EXPECT_EQ(hints[0], testsupport::Text(444));
  EXPECT_EQ(frame->m_hDesigner, nullptr) << "No keeps the designer from starting";
  EXPECT_EQ(GlobalOptions.SwitchingWarning, 1);

  tick = true;
  frame->SendMessage(WM_COMMAND, kEditScreen, 0);
  ASSERT_EQ(hints.size(), 2u);
  EXPECT_EQ(GlobalOptions.SwitchingWarning, 0);
  {
    CRecSettings row(&Program().m_dbClients);
    ASSERT_TRUE(CADORecordset::OpenTableChecked(&row, true));
    EXPECT_FALSE(row.SwitchingWarning) << "the preference is stored at once";
    row.Close();
  }
  frame->SendMessage(WM_COMMAND, kEditScreen, 0);
  EXPECT_EQ(hints.size(), 2u) << "warned again";
  ASSERT_NE(frame->m_hDesigner, nullptr) << "the designer started";
  AwaitDesignerEnd(*frame);
  frame->DestroyWindow();
  GlobalOptions.SwitchingWarning = 1;
}

// The screen to edit is checked before the designer starts: a missing file
// and one whose information cannot be read are named, and nothing starts.
TEST_F(DesignerHandOver, AScreenFileMissingOrUnreadableIsNamedAndTheDesignerNotStarted) {
  const struct {
    const char* what;
    bool present;
    int text;
  } cases[] = {{"missing", false, 6331}, {"unreadable", true, 189}};
  fs::create_symlink(AURELON_PANELSMITH, sessiontest::AppFolder() / "Panelsmith");
  for (const auto& c : cases) {
    sessiontest::FreshDataRoot();
    const fs::path folder = AddDesignerScreen("Run set.chs", "Other.scr");
    if (c.present) std::ofstream(folder / "Mi pantalla.scr") << "no screen";
    Program().m_strCurrentChannelSetFile = u"Run set.chs";
    acqtest::FakeDevices fakes;
    CDBChannelSet set;
    BoundChannelSet bound(set);
    CMainFrame* frame = OpenScreenWindow(kSessionLive, 1);
    win32::ScriptedResponder responder;
    responder.OnMessageBox(u"", IDOK);
    frame->SendMessage(WM_COMMAND, kEditScreen, 0);
    const std::vector<win32::ModalRequest> asked = responder.Requests();
    ASSERT_EQ(asked.size(), 1u) << c.what;
    EXPECT_EQ(asked[0].text, std::u16string(testsupport::Text(c.text)) + u"Mi pantalla.scr") << c.what;
    EXPECT_EQ(frame->m_hDesigner, nullptr) << c.what;
    frame->DestroyWindow();
  }
}

// The shown screen's connection link stops while the designer is started
// and listens again on its port afterwards, whatever the start came to; a
// port taken meanwhile is told to the user.
TEST_F(DesignerHandOver, TheScreensConnectionLinkStopsForTheDesignerAndListensAgain) {
  ScopedEnvironment headless;
  headless.Set("DISPLAY", std::nullopt);
  PrepareDesigner([](CRecSettings& row) { row.SwitchingWarning = TRUE; });
  GlobalOptions.SwitchingWarning = 1;
  const uint16_t port = link_test::FreePort();
  fs::create_directories(sessiontest::DataRoot() / "Externals");
  std::ofstream(sessiontest::DataRoot() / "Externals" / "Target.xml")
      << "<Target><TCPPort>" << port << "</TCPPort></Target>";
  acqtest::FakeDevices fakes;
  CDBChannelSet set;
  BoundChannelSet bound(set);
  CMainFrame* frame = OpenScreenWindow(kSessionReview, 1);
  auto link = std::make_unique<CConnectionInstrument>(frame);
  link->m_targetApplication = u"Target.xml";
  link->ListenToCalls();
  ASSERT_TRUE(cxsIsRunning());

  win32::ScriptedResponder responder;
  bool takePort = false;
  bool linkedDuringTheWarning = true;
  int blocker = -1;
  responder.OnDialog(CShowFileNamesPopup::IDD, [&](HWND hint) -> win32::ModalAnswer {
    linkedDuringTheWarning = cxsIsRunning() != 0;
    if (takePort) {
      blocker = ::socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in address = link_test::Address("127.0.0.1", port);
      EXPECT_EQ(::bind(blocker, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
      EXPECT_EQ(::listen(blocker, 1), 0);
    }
    testsupport::ClickButton(hint, IDCANCEL);
    return std::nullopt;
  });
  responder.OnMessageBox(testsupport::Text(2645), IDOK);

  frame->SendMessage(WM_COMMAND, kEditScreen, 0);
  EXPECT_FALSE(linkedDuringTheWarning) << "the link stops before the designer's start";
  EXPECT_TRUE(cxsIsRunning()) << "and listens again after it";
  EXPECT_TRUE(link_test::Peer::Connect(port).Open());
  EXPECT_TRUE(responder.Requests().size() == 1) << "no box but the warning";

  takePort = true;
  frame->SendMessage(WM_COMMAND, kEditScreen, 0);
  EXPECT_FALSE(cxsIsRunning());
  ASSERT_EQ(responder.Requests().size(), 3u);
  EXPECT_EQ(responder.Requests()[2].text, std::u16string(testsupport::Text(2645)));
  ::close(blocker);
  link.reset();
  frame->DestroyWindow();
}

// The real designer, started by the window with names that hold blanks,
// gets each name whole: it opens the screen of the set, writes its picture
// and hands the screen's name back. A name it saved the screen under
// instead (written into "Trans.tmp" here, before the window looks) is taken
// into the session and the Settings row.
TEST_F(DesignerHandOver, ANameSavedByTheDesignerReplacesTheShownScreen) {
  ScopedEnvironment headless;
  headless.Set("DISPLAY", std::nullopt);
  const fs::path screens = PrepareDesigner([](CRecSettings& row) { row.ODScreen2FileName = u"Mi pantalla.scr"; });
  acqtest::FakeDevices fakes;
  CDBChannelSet set;
  BoundChannelSet bound(set);
  CMainFrame* frame = OpenScreenWindow(kSessionLive, 2);
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"", IDOK);  // the new screen's file is not there to be shown

  frame->SendMessage(WM_COMMAND, kEditScreen, 0);
  ASSERT_NE(frame->m_hDesigner, nullptr) << "the designer started";
  EXPECT_FALSE(frame->IsWindowEnabled()) << "the window waits for the designer";
  // The designer's end, before the window's poll sees it.
  ASSERT_EQ(WaitForSingleObject(frame->m_hDesigner, 60000), WAIT_OBJECT_0);
  EXPECT_EQ(ReadHandOver(), u"Mi pantalla.scr") << "each name arrived whole";
  EXPECT_TRUE(fs::exists(screens / "Mi pantalla.jpg")) << "the designer opened the screen of the set";
  sessiontest::WriteFile(HandOver(), HandOverBytes(u"Nueva.scr", 520));
  AwaitDesignerEnd(*frame);
  EXPECT_TRUE(frame->IsWindowEnabled());
  EXPECT_EQ(frame->m_strScreenFiles[1], u"Nueva.scr");
  EXPECT_FALSE(fs::exists(HandOver()));
  CRecSettings row(&Program().m_dbClients);
  ASSERT_TRUE(CADORecordset::OpenTableChecked(&row, true));
  EXPECT_EQ(row.ODScreen2FileName, u"Nueva.scr");
  row.Close();
  frame->DestroyWindow();
}

// A session that plays a DVD lets its tray go while the designer runs.
TEST_F(DesignerHandOver, TheDvdTrayIsFreeWhileTheDesignerRuns) {
  ScopedEnvironment headless;
  headless.Set("DISPLAY", std::nullopt);
  PrepareDesigner([](CRecSettings& row) { row.ODScreen1FileName = u"Mi pantalla.scr"; });
  const testsupport::VideoDvdSystem computer(sessiontest::DataRoot() / "dvdsystem");
  acqtest::FakeDevices fakes;
  CDBChannelSet set;
  BoundChannelSet bound(set);
  CMainFrame* frame = OpenScreenWindow(kSessionLive, 1);
  frame->m_bUsesDvd = true;  // its screen has a DVD instrument
  LockDvdTray(1);
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"", IDOK);

  frame->SendMessage(WM_COMMAND, kEditScreen, 0);
  ASSERT_NE(frame->m_hDesigner, nullptr) << "the designer started";
  EXPECT_FALSE(IsDvdTrayLocked());
  EXPECT_EQ(testsupport::VideoDvdSystem::TrayRequests(), (std::vector<bool>{true, false}));
  AwaitDesignerEnd(*frame);
  frame->DestroyWindow();
}

// A designer that runs already is not started a second time: the real one,
// on the test's X server, held by its message about a channel set whose
// z-score form it cannot tell until the user answers it.
TEST_F(DesignerHandOver, ADesignerAlreadyRunningIsToldAndNotStartedAgain) {
  AddDesignerScreen("Held set.chs", "Calm.scr");
  const CString set = sessiontest::SuitePath(sessiontest::DataRoot() / "Channels" / "Held set.chs");
  fixture::AddRow<CRecVirtChan>(set, [](CRecVirtChan& r) {
    r.VChannelNumber = 101;
    r.AlgorithmID = 57;
  });
  fixture::AddRow<CRecAlgSettings>(set, [](CRecAlgSettings& r) {
    r.VChannelNumber = 101;
    r.NumberOfFilterCoefficients = 5;
  });
  testx::XvfbServer server;
  testx::ChildProcess running(AURELON_PANELSMITH, {"Calm.scr", "Held set.chs", "16"});
  ASSERT_FALSE(testx::XdoOutput("search --sync --onlyvisible --name '^Panelsmith$'").empty())
      << "the designer's message on the display";
  EXPECT_TRUE(CMainFrame::IsScreenDesignerRunning());
  acqtest::FakeDevices fakes;
  CDBChannelSet channels;
  BoundChannelSet bound(channels);
  CMainFrame* frame = NewSessionWindow(kSessionLive, true);
  ASSERT_TRUE(frame->Create(nullptr, u"Session"));
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"", IDOK);
  frame->LaunchScreenDesigner(u"Panelsmith.exe");
  EXPECT_EQ(frame->m_hDesigner, nullptr);
  ASSERT_EQ(responder.Requests().size(), 1u);
  EXPECT_EQ(CString(responder.Requests().back().text.c_str()), LoadLangString(2065));
  frame->DestroyWindow();
  // Enter on the designer's message, once it has the focus, lets it end.
  EXPECT_TRUE(testx::Xdo("search --onlyvisible --name '^Panelsmith$' windowfocus %1"));
  EXPECT_TRUE(testx::Xdo("key Return"));
  EXPECT_EQ(running.WaitFor(std::chrono::seconds(30)), 0);
}

}  // namespace
