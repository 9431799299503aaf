// The animation player's main window, headless, on the Flash stand-in of
// the program folder and the real link against the real server library:
// the movie's FSCommand calls answered through the control's event, the
// settings file of a first run, caption and menu rules, the missing movie,
// the poll, and the status panes' colours on a render.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "CFlashPluginDlg.h"
#include "CSelectComputerNetwork.h"
#include "DialogDriving.h"
#include "DialogTextFit.h"
#include "LinkPeers.h"
#include "MovieCalls.h"
#include "SteppedClock.h"
#include "com/Bstr.h"
#include "com/ServerFolder.h"
#include "gdi/Gdi.h"
#include "gdi/WindowDc.h"
#include "link/ConnectionServerApi.h"
#include "mfc/CMenu.h"
#include "win32/Path.h"
#include "win32/Profile.h"
#include "win32/Responder.h"

namespace {

using link_test::Floats;
using link_test::Ints;

// One data root per test program: the data folders are looked up once.
const std::filesystem::path& DataFolder() {
  static TempDir folder;
  static ScopedEnvironment environment;
  // Runs once, and in this order: the data root and the private registry are set first, so that
  // registering the folder servers already works on the test's own folders.
  static const bool set = [] {
    environment.Set("AURELON_COMMON_APPDATA", folder.path().string());
    link_test::PrivateRegistry();
    com::RegisterFolderServers(win32::WindowsPath(AURELON_PROGRAM_DIR));
    return true;
  }();
  (void)set;
  return folder.path();
}

std::filesystem::path SettingsPath() { return DataFolder() / "Veltrane" / "Aurelon" / "Externals" / "QZFlashPlayer.ini"; }

// Each test starts without a settings file and with one movie on disk. SetUp builds no dialog, so
// that a test can start a server and write settings before Open, when the player reads its port
// and last movie.
class FlashPlayer : public ::testing::Test {
 protected:
  void SetUp() override {
    DataFolder();
    // The data root is shared by the tests of this program, so settings left by the one before
    // would turn up here. Removing a file that is not there is no error.
    std::filesystem::remove(SettingsPath());
    movies_ = std::filesystem::path(DataFolder()) / "movies";
    std::filesystem::create_directories(movies_);
    std::ofstream(movies_ / "bars.swf") << "FWS";
    responder_.OnMessageBox(u"", IDOK);
  }
  void TearDown() override {
    // The player goes before its server, so that its link is closed while the other side still
    // answers. serverStop_ is null in tests that start no server; a test that stopped the server
    // itself gets a second call here.
    Close();
    if (serverStop_) serverStop_();
  }

  // A server of the real library that the player's settings point at.
  void StartServer() {
    ASSERT_TRUE(server_.Loaded());
    // Taken before the start, so that TearDown can stop the server even when the check of cxsStart
    // fails.
    serverStop_ = server_.Get<decltype(cxsStop)>("cxsStop");
    serverSend_ = server_.Get<decltype(cxsSend)>("cxsSend");
    serverClients_ = server_.Get<decltype(cxsGetNumberOfConnectedClients)>("cxsGetNumberOfConnectedClients");
    const uint16_t port = link_test::FreePort();
    ASSERT_EQ(server_.Get<decltype(cxsStart)>("cxsStart")(port), 1);
    WriteSetting(u"Port", CString(std::to_string(port).c_str()));
  }
  void WriteSetting(const char16_t* key, const CString& value) {
    std::filesystem::create_directories(SettingsPath().parent_path());
    WritePrivateProfileString(u"QZ_FLASH_PLAYER", key, value, CFlashPluginDlg::SettingsFile());
  }
  int ReadSetting(const char16_t* key) {
    // The default -12345 marks a missing key, so that it cannot pass for a stored 0 or 1. The cast
    // gives negative values their sign back, as GetPrivateProfileInt returns an unsigned number.
    return static_cast<int>(GetPrivateProfileInt(u"QZ_FLASH_PLAYER", key, -12345, CFlashPluginDlg::SettingsFile()));
  }
  void Open(const CString& commandLine = CString()) {
    dialog_ = std::make_unique<CFlashPluginDlg>(commandLine);
    ASSERT_TRUE(dialog_->Create(CFlashPluginDlg::IDD));
  }
  void Close() {
    // WM_CLOSE takes the player's own way out, on which it saves its place; DestroyWindow follows
    // only if the window is still there. After the reset a second call does nothing, so a test may
    // close the player before TearDown does.
    if (dialog_ && dialog_->m_hWnd) dialog_->SendMessage(WM_CLOSE);
    if (dialog_ && dialog_->m_hWnd) dialog_->DestroyWindow();
    dialog_.reset();
  }
  CWnd* Flash() { return dialog_->GetDlgItem(flashplayer::kFlashControl); }
  // The movie's call, as the control fires it.
  void FSCommand(const char16_t* command, const char16_t* arguments) {
    link_test::FireFSCommand(Flash(), command, arguments);
  }
  CString Variable(const CString& name) { return link_test::MovieVariable(Flash(), name); }
  // The movie afresh: no variable set.
  void FreshMovie() { Flash()->SetProperty(102, VT_BSTR, dialog_->Movie().GetString()); }
  CString Caption() {
    CString text;
    dialog_->GetWindowText(text);
    return text;
  }
  UINT MenuState(UINT id) { return dialog_->GetMenu()->GetMenuState(id, MF_BYCOMMAND); }
  // Polls until the link's data has come in.
  void PollUntil(const std::function<bool()>& done) {
    ASSERT_TRUE(link_test::Eventually([&] {
      dialog_->Poll();
      return done();
    }));
  }
  CString Movie(const char* name) { return CString(win32::WindowsPath((movies_ / name).string()).c_str()); }

  // Members are destroyed from the last to the first, so the dialog goes before the server
  // library, the responder and the clock.
  testsupport::SteppedClock clock_;
  win32::ScriptedResponder responder_;
  link_test::Library server_{AURELON_SERVER_LIBRARY};
  // These point into server_ and are null until StartServer has run.
  decltype(cxsStop)* serverStop_ = nullptr;
  decltype(cxsSend)* serverSend_ = nullptr;
  decltype(cxsGetNumberOfConnectedClients)* serverClients_ = nullptr;
  std::filesystem::path movies_;
  std::unique_ptr<CFlashPluginDlg> dialog_;
};

TEST_F(FlashPlayer, FirstRunWritesItsSettingsFileAndKeepsItsWindowOnTop) {
  Open();
  ASSERT_TRUE(std::filesystem::exists(SettingsPath()));
  std::ifstream file(SettingsPath(), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The file is UTF-16 with a byte order mark: 18 units, the mark and "[QZ_FLASH_PLAYER]", make 36
  // bytes to compare.
  const std::u16string start = u"\xFEFF[QZ_FLASH_PLAYER]";
  ASSERT_GE(bytes.size(), start.size() * 2);
  EXPECT_EQ(std::memcmp(bytes.data(), start.data(), start.size() * 2), 0);
  EXPECT_EQ(Caption(), CString(u"QZFlash Player"));
  EXPECT_NE(dialog_->GetIcon(TRUE), nullptr) << "icon 104";
  EXPECT_EQ(dialog_->GetIcon(FALSE), dialog_->GetIcon(TRUE));
  EXPECT_TRUE(MenuState(flashplayer::kAlwaysOnTop) & MF_CHECKED);
  EXPECT_TRUE(dialog_->GetExStyle() & WS_EX_TOPMOST);
  EXPECT_FALSE(dialog_->Connected()) << "no server listens";
  CRect window;
  dialog_->MoveWindow(40, 30, 500, 400);
  dialog_->GetWindowRect(&window);
  // The place is saved on closing, so the rectangle is taken before and the settings are read
  // after.
  Close();
  EXPECT_EQ(ReadSetting(u"AlwaysOnTop"), 1);
  EXPECT_EQ(ReadSetting(u"left"), window.left);
  EXPECT_EQ(ReadSetting(u"top"), window.top);
  EXPECT_EQ(ReadSetting(u"width"), window.Width());
  EXPECT_EQ(ReadSetting(u"height"), window.Height());
  // The next start takes its place and its last movie from there.
  WriteSetting(u"LastMovie", Movie("bars.swf"));
  WriteSetting(u"AlwaysOnTop", u"0");
  Open();
  dialog_->GetWindowRect(&window);
  EXPECT_EQ(window.left, 40);
  EXPECT_EQ(window.Width(), 500);
  EXPECT_FALSE(dialog_->GetExStyle() & WS_EX_TOPMOST);
  EXPECT_EQ(Caption(), CString(u"QZFlash Player:bars.swf"));
}

TEST_F(FlashPlayer, MovieOnTheCommandLine) {
  // A bare name is looked up in the current folder, and the check of property 102 below finds it
  // as a full path. The folder stays changed for the rest of the process.
  std::filesystem::current_path(movies_);
  Open(u"bars.swf");
  EXPECT_EQ(Caption(), CString(u"QZFlash Player:bars.swf"));
  EXPECT_TRUE(MenuState(flashplayer::kLoadFlash) & MF_GRAYED);
  CString movie;
  Flash()->GetProperty(102, VT_BSTR, &movie);
  EXPECT_EQ(movie, Movie("bars.swf"));
  Close();
  Open(u"missing.swf");
  const auto requests = responder_.Requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.back().text,
            u"Could not load provided Flash movie!\nFile: \"" + std::u16string(Movie("missing.swf").GetString()) +
                u"\" does not exist!");
  EXPECT_EQ(Caption(), CString(u"QZFlash Player"));
  EXPECT_FALSE(MenuState(flashplayer::kLoadFlash) & MF_GRAYED);
}

TEST_F(FlashPlayer, AnswersTheMovieWhileDisconnected) {
  clock_.Advance(std::chrono::milliseconds(1234));
  Open(Movie("bars.swf"));
  FSCommand(u"GetNewData", u"CurrentTickCount");
  // The count is read again after the movie's call, so the check needs a clock that stood still in
  // between.
  EXPECT_EQ(Variable(u"g_strCurrentTickCount"), CString(std::to_string(GetTickCount()).c_str()));
  EXPECT_EQ(Variable(u"g_strState"), CString(u"")) << "the tick count only";
  FSCommand(u"GetNewData", u"Connection7");
  EXPECT_EQ(Variable(u"g_strState"), CString(u"0"));
  // Without a link the values are written as "0" rather than left unset, and not just for the
  // channel asked for: Connection7 also sets g_strSignal63.
  for (const char16_t* name : {u"g_strSignal7", u"g_strThreshold7_1", u"g_strThreshold7_2", u"g_strScaleMin7",
                               u"g_strScaleMax7", u"g_strSignal63"})
    EXPECT_EQ(Variable(name), CString(u"0")) << CString(name);
}

TEST_F(FlashPlayer, AnswersTheMovieFromTheLink) {
  StartServer();
  Open(Movie("bars.swf"));
  ASSERT_TRUE(dialog_->Connected());
  const int32_t session[] = {1};
  // Sends go to the clients listed, ready or not: first the player is.
  ASSERT_TRUE(link_test::Eventually([&] { return serverClients_() == 1; }));
  // Repeated until cxsSend returns 1, so that the packets below are not sent before the client can
  // take them. The vector from Ints lives until the end of the full expression, long enough for
  // the call.
  ASSERT_TRUE(link_test::Eventually([&] { return serverSend_(9999, 6, Ints({42}).data(), 1) == 1; }));
  serverSend_(0, 14, session, 1);
  serverSend_(0, 13, session, 1);
  // The first argument is the channel, the second the kind of packet. By the checks below, 7 and 8
  // carry the ends of the scale, 4 and 5 the two thresholds and 3 the signal.
  serverSend_(7, 7, Floats({-10}).data(), 1);
  serverSend_(7, 8, Floats({90}).data(), 1);
  serverSend_(7, 4, Floats({20}).data(), 1);
  serverSend_(7, 5, Floats({70.126f}).data(), 1);
  // A channel's first value packet holds the poll until its second.
  serverSend_(7, 3, Floats({12.5f}).data(), 1);
  serverSend_(7, 3, Floats({12.5f}).data(), 1);
  serverSend_(8, 3, Floats({3}).data(), 1);
  serverSend_(8, 3, Floats({2}).data(), 1);
  // Channel 8's 2 is sent last, so once it shows, the packets before it have been taken in as
  // well.
  PollUntil([&] { return dialog_->Receiving() && dialog_->Entry(CFlashPluginDlg::kSignal, 8) == u"2.00"; });
  EXPECT_EQ(dialog_->Entry(CFlashPluginDlg::kSignal, 7), CString(u"12.50"));
  serverSend_(7, 3, Floats({1e38f}).data(), 1);  // no data: the text stays
  // Marks the end of the wait: when channel 8 shows 4.00, the packet before it has been handled,
  // and the unchanged 12.50 of channel 7 means something. Without it the check could come too
  // early.
  serverSend_(8, 3, Floats({4}).data(), 1);
  PollUntil([&] { return dialog_->Entry(CFlashPluginDlg::kSignal, 8) == u"4.00"; });
  EXPECT_EQ(dialog_->Entry(CFlashPluginDlg::kSignal, 7), CString(u"12.50"));

  struct Case {
    const char16_t* command;
    const char16_t* arguments;
    const char16_t* signal7;  // null: not set
    const char16_t* signal8;
  };
  // Names match whatever their case. Connection7 sets its own channel's signal and not channel
  // 8's, and CONNECTIONALL sets both. Channel 64, an unknown argument and an unknown command set
  // neither.
  const Case cases[] = {
      {u"GetNewData", u"Connection7", u"12.50", nullptr},
      {u"getnewdata", u"connection7", u"12.50", nullptr},
      {u"GetNewData", u"CONNECTIONALL", u"12.50", u"4.00"},
      {u"GetNewData", u"Connection64", nullptr, nullptr},
      {u"GetNewData", u"Other", nullptr, nullptr},
      {u"SomethingElse", u"Connection7", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    FreshMovie();
    FSCommand(c.command, c.arguments);
    const CString what = CString(c.command) + u" " + c.arguments;
    // The state is set for each row, even where the command or its argument is not known.
    EXPECT_EQ(Variable(u"g_strState"), CString(u"1")) << what;
    EXPECT_EQ(Variable(u"g_strSignal7"), CString(c.signal7 ? c.signal7 : u"")) << what;
    EXPECT_EQ(Variable(u"g_strSignal8"), CString(c.signal8 ? c.signal8 : u"")) << what;
  }
  FreshMovie();
  FSCommand(u"GetNewData", u"Connection7");
  EXPECT_EQ(Variable(u"g_strThreshold7_1"), CString(u"20.00"));
  // The 70.126 sent comes out with two decimals, rounded to 70.13.
  EXPECT_EQ(Variable(u"g_strThreshold7_2"), CString(u"70.13"));
  EXPECT_EQ(Variable(u"g_strScaleMin7"), CString(u"-10.00"));
  EXPECT_EQ(Variable(u"g_strScaleMax7"), CString(u"90.00"));

  // Stale: not receiving, and the signals go back to "0".
  clock_.Advance(std::chrono::milliseconds(600));
  // Nothing waits here: the clock jumps 600 ms and one poll finds the last data too old. The
  // signal falls back to "0", while the scale keeps the last value sent, 90.00.
  dialog_->Poll();
  EXPECT_FALSE(dialog_->Receiving());
  FreshMovie();
  FSCommand(u"GetNewData", u"Connection7");
  EXPECT_EQ(Variable(u"g_strState"), CString(u"0"));
  EXPECT_EQ(Variable(u"g_strSignal7"), CString(u"0"));
  EXPECT_EQ(Variable(u"g_strScaleMax7"), CString(u"90.00"));
}

// A network without workgroups: only this computer can be chosen.
class NoNetwork : public CSelectComputerNetwork {
 protected:
  // True with no entries means the level was read and is empty; false would mean that it could not
  // be read.
  bool Enumerate(const Resource*, std::vector<Resource>*) override { return true; }
};

TEST_F(FlashPlayer, MenuCommands) {
  StartServer();
  NoNetwork network;
  dialog_ = std::make_unique<CFlashPluginDlg>(CString(), &network);
  ASSERT_TRUE(dialog_->Create(CFlashPluginDlg::IDD));
  auto command = [&](UINT id) { dialog_->SendMessage(WM_COMMAND, id, 0); };

  command(flashplayer::kAlwaysOnTop);
  EXPECT_FALSE(MenuState(flashplayer::kAlwaysOnTop) & MF_CHECKED);
  EXPECT_FALSE(dialog_->GetExStyle() & WS_EX_TOPMOST);

  // The answer has to be in place before the command, since SendMessage returns only after the
  // file dialog has closed.
  responder_.OnFileDialog(u"Open", std::u16string(Movie("bars.swf").GetString()), 1);
  command(flashplayer::kLoadFlash);
  EXPECT_EQ(Caption(), CString(u"QZFlash Player:bars.swf"));
  TCHAR last[MAX_PATH] = {};
  GetPrivateProfileString(u"QZ_FLASH_PLAYER", u"LastMovie", u"", last, MAX_PATH, CFlashPluginDlg::SettingsFile());
  EXPECT_EQ(CString(last), Movie("bars.swf"));

  // Without this the later check of Connected would pass on the link made at the start.
  command(flashplayer::kDisconnect);
  EXPECT_FALSE(dialog_->Connected());
  EXPECT_EQ(dialog_->StatusBar().PaneText(0), CString(u"Disconnected"));

  // "Connect to PC": this computer, under its own name.
  responder_.OnDialog(flashplayer::kSelectComputerDialog, [](HWND dialog) -> win32::ModalAnswer {
    ::CheckDlgButton(dialog, flashplayer::kConnectToMyComputer, BST_CHECKED);
    ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(flashplayer::kConnectToMyComputer, BN_CLICKED), 0);
    ::SendMessage(dialog, WM_COMMAND, IDOK, 0);
    return std::nullopt;
  });
  command(flashplayer::kConnectToPc);
  EXPECT_TRUE(dialog_->Connected());
  char host[256] = {};
  ::gethostname(host, sizeof host);
  // A computer picked in the dialog is shown by its host name, while the link made at the start
  // shows as "Local PC".
  EXPECT_EQ(dialog_->StatusBar().PaneText(0), CString(u" Connected to: ") + CString(host));

  responder_.OnDialog(flashplayer::kAboutDialog, IDOK, 1);
  command(flashplayer::kAbout);
  EXPECT_EQ(responder_.Requests().back().templateId, flashplayer::kAboutDialog);
}

// A name typed in Load Flash that names no file: the player's own warning,
// the movie shown before stays, and the name is remembered all the same.
TEST_F(FlashPlayer, LoadFlashOfAMissingMovieWarnsAndRemembersIt) {
  Open(Movie("bars.swf"));
  const CString missing = Movie("gone.swf");
  const CString caption = Caption();
  responder_.OnFileDialog(u"Open", std::u16string(missing.GetString()), 1);
  dialog_->SendMessage(WM_COMMAND, flashplayer::kLoadFlash, 0);
  const auto requests = responder_.Requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.back().text,
            u"Could not load provided Flash movie!\nFile: \"" + std::u16string(missing.GetString()) + u"\" does not exist!");
  EXPECT_EQ(Caption(), caption);
  CString shown;
  Flash()->GetProperty(102, VT_BSTR, &shown);
  EXPECT_EQ(shown, Movie("bars.swf"));
  TCHAR last[MAX_PATH] = {};
  GetPrivateProfileString(u"QZ_FLASH_PLAYER", u"LastMovie", u"", last, MAX_PATH, CFlashPluginDlg::SettingsFile());
  EXPECT_EQ(CString(last), missing);
}

// The main window's texts show whole: its own controls, and the link's
// state in the first status pane as the bar draws it.
TEST_F(FlashPlayer, EveryTextOfTheMainWindowShowsWhole) {
  StartServer();
  Open(Movie("bars.swf"));
  ASSERT_TRUE(dialog_->Connected());
  std::string clipped = textfit::ClippedTexts(dialog_->m_hWnd, "QZFlash Player");
  CColourStatusBar& bar = dialog_->StatusBar();
  RECT pane{};
  bar.SendMessage(SB_GETRECT, 0, reinterpret_cast<LPARAM>(&pane));
  const textfit::ControlDC dc(bar.m_hWnd);
  // DT_CALCRECT draws nothing and widens the rectangle to the text; as left is 0, right is the
  // width needed. A text of 120 px in a pane from 0 to 100 would be reported.
  RECT needed{0, 0, 0, 0};
  ::DrawText(dc.get(), bar.PaneText(0), -1, &needed, DT_SINGLELINE | DT_CALCRECT);
  EXPECT_GT(needed.right, 0) << "the pane's text was measured";
  if (needed.right > pane.right - pane.left)
    clipped += "\n  status pane 0, \"" + win32::ToUtf8(bar.PaneText(0).GetString()) + "\": needs " +
               std::to_string(needed.right) + " px across, has " + std::to_string(pane.right - pane.left);
  EXPECT_EQ(clipped, "") << "texts that do not fit their controls";
}

// The menu bar sits above the client area: the movie and the status bar
// below it show whole.
TEST_F(FlashPlayer, TheMenuBarLeavesTheStatusBarWhole) {
  StartServer();
  Open();
  EXPECT_EQ(::GetMenuItemCount(::GetMenu(dialog_->m_hWnd)), 4);
  EXPECT_EQ(testsupport::ControlsCutOffAtTheBottom(dialog_->m_hWnd), std::vector<int>{});
}

TEST_F(FlashPlayer, StatusPanesShowTheLink) {
  StartServer();
  Open();
  auto paneColours = [&] {
    // Each call renders afresh and saves over the same picture, so the file left at the end shows
    // the disconnected bar.
    HBITMAP bitmap = RenderWindowToBitmap(dialog_->StatusBar().m_hWnd);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    CRect bar;
    // For a bar 400 px wide the samples lie at x = 192 and x = 300, both at half height. The mask
    // keeps the three colour bytes.
    dialog_->StatusBar().GetClientRect(&bar);
    // Beside the texts: the first pane's ends before the middle.
    const std::pair<COLORREF, COLORREF> colours{GetPixel(dc, bar.Width() / 2 - 8, bar.Height() / 2) & 0xFFFFFF,
                                                GetPixel(dc, bar.Width() * 3 / 4, bar.Height() / 2) & 0xFFFFFF};
    std::filesystem::create_directories(AURELON_RENDER_DIR);
    gdi::SaveBitmapToPng(bitmap, std::filesystem::path(AURELON_RENDER_DIR) / "flashplayer-status.png");
    // A bitmap cannot be deleted while it is selected into a device context, so the old object
    // goes back first.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
    return colours;
  };
  ASSERT_TRUE(dialog_->Connected());
  EXPECT_EQ(dialog_->StatusBar().PaneText(0), CString(u" Connected to: Local PC"));
  EXPECT_EQ(paneColours().first, CFlashPluginDlg::kConnectedColour);
  EXPECT_EQ(paneColours().second, CColourStatusBar::kBarColour);
  // The server goes: the next poll finds the link lost and disconnects.
  serverStop_();
  PollUntil([&] { return !dialog_->Connected(); });
  EXPECT_EQ(dialog_->StatusBar().PaneText(0), CString(u"Disconnected"));
  EXPECT_EQ(paneColours().first, CFlashPluginDlg::kDisconnectedColour);
}

}  // namespace
