// The main window headless against the recorder simulator, reached through
// the wearable library's network emulator: the boxes answered by a
// responder, the library's waits on a fast clock. Scanning, opening and
// listing, the download queue, Stop Download, deletion, a lost connection,
// and the window rendered during a download.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <thread>

#include "CAboutDlg.h"
#include "CORVOFIleInfo.h"
#include "COrvoDownloadDlg.h"
#include "DialogTextFit.h"
#include "DownloadFolder.h"
#include "gdi/ImageFiles.h"
#include "OrvoDownloadTestSupport.h"
#include "OrvoDownloadTexts.h"
#include "PumpPendingMessages.h"
#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "devices/simulators/WearableSessionFile.h"
#include "devices/wearable/tests/OrvoTestSupport.h"
#include "gdi/Gdi.h"
#include "gdi/Icons.h"
#include "mfc/CStatusBar.h"
#include "mfc/CWinApp.h"
#include "win32/Responder.h"
#include "win32/ShellBrowse.h"
#include "win32/Timer.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using D = COrvoDownloadDlg;

std::u16string Text(int number) { return std::u16string(OrvoText(number).GetString()); }

// Text beyond 511 characters is cut, as the buffer also holds the terminator.
std::u16string WindowItemText(HWND dialog, int id) {
  char16_t text[512] = {};
  GetDlgItemText(dialog, id, text, 512);
  return text;
}

bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }

// The message is sent, not posted, so the handler has finished when this returns. It goes straight
// to the dialog and does not ask whether the button is enabled; tests that care check Enabled
// themselves.
void Command(HWND dialog, int id) {
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// Pumps the window's thread until `done`, at most `patience`.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds patience = 30s) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  // The condition is tried before the deadline is looked at, so one that already holds succeeds at
  // once, and one that comes true during the last sleep still counts.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    // The window lives on this thread, so its timers and posted messages get handled only while
    // messages are pumped here. Sleeping without pumping would leave it standing still.
    PumpPendingMessages();
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

HWND SessionList(HWND dialog) { return GetDlgItem(dialog, D::kSessionList); }
int Rows(HWND dialog) { return static_cast<int>(SendMessage(SessionList(dialog), LVM_GETITEMCOUNT, 0, 0)); }

// The row travels in the message and the column in the item. A cell without text leaves the zeroed
// buffer, so the answer is an empty string.
std::u16string Cell(HWND dialog, int row, int column) {
  char16_t text[256] = {};
  LVITEM item{};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = 256;
  SendMessage(SessionList(dialog), LVM_GETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  return text;
}

void SelectRows(HWND dialog, std::initializer_list<int> rows) {
  LVITEM item{};
  // The mask limits the change to the selection bit. Rows selected earlier stay selected, so calls
  // add to the selection and do not replace it.
  item.stateMask = LVIS_SELECTED;
  for (int row : rows) {
    item.state = LVIS_SELECTED;
    SendMessage(SessionList(dialog), LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  }
}

std::u16string PaneText(HWND dialog, int pane) {
  // The message carries no buffer length, so the buffer has to be larger than the longest pane
  // text.
  char16_t text[256] = {};
  SendMessage(GetDlgItem(dialog, AFX_IDW_STATUS_BAR), SB_GETTEXT, static_cast<WPARAM>(pane),
              reinterpret_cast<LPARAM>(text));
  return text;
}

size_t CountRequests(sim::WearableRecorderSim& recorder, const std::string& id) {
  size_t count = 0;
  for (const std::string& text : recorder.Requests()) {
    // With exceptions turned off, text that is not JSON gives a discarded value, which is no
    // object. The object test has to come first, because value() throws on anything else.
    const auto request = nlohmann::json::parse(text, nullptr, false);
    count += request.is_object() && request.value("ID", "") == id;
  }
  return count;
}

// Builds the bytes of a stored session. Type 1 is the kind the window lists; another type makes a
// session it leaves out. A patient name longer than the header's field is cut and still
// terminated.
std::vector<uint8_t> Session(const char* patient, size_t frames, int32_t type = 1) {
  sim::WearableSessionFile file = sim::WearableSessionFile::Simple(frames);
  std::snprintf(file.Header().patientId, sizeof file.Header().patientId, "%s", patient);
  file.Header().dateTime = 1577874030;
  file.Header().sessionType = type;
  return file.Bytes();
}

std::vector<uint8_t> Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Looks into subfolders too and counts the folders themselves, so a file that landed deeper, or a
// stray folder, changes the number the tests expect.
std::vector<fs::path> FilesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) files.push_back(entry.path());
  return files;
}

// The window as it shows a download, rendered: the progress bar filled, the
// percentage in its pane, the selected row marked.
void ProbeDownloadingWindow(HWND dialog) {
  fs::create_directories(AURELON_RENDER_DIR);
  RenderWindowToPng(dialog, fs::path(AURELON_RENDER_DIR) / "OrvoDownloadWindow.png");
  const HBITMAP shot = RenderWindowToBitmap(dialog);
  const HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ old = SelectObject(dc, shot);
  RECT window{};
  GetWindowRect(dialog, &window);
  // Window rectangles are in screen coordinates while the picture starts at the window's own
  // corner, so that corner is subtracted.
  const auto inWindow = [&](int id) {
    RECT r{};
    GetWindowRect(GetDlgItem(dialog, id), &r);
    OffsetRect(&r, -window.left, -window.top);
    return r;
  };
  const auto count = [&](RECT r, const std::function<bool(COLORREF)>& wanted) {
    int n = 0;
    // Two pixels on each side are left out to keep a control's border from being counted.
    for (int y = r.top + 2; y < r.bottom - 2; ++y)
      for (int x = r.left + 2; x < r.right - 2; ++x) n += wanted(GetPixel(dc, x, y));
    return n;
  };
  const auto dark = [](COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c) < 250; };
  const COLORREF fill = GetSysColor(COLOR_HIGHLIGHT);
  const RECT progress = inWindow(D::kProgress);
  const int filled = count(progress, [&](COLORREF c) { return c == fill; });
  // The same two-pixel margins are taken off here, so a completely filled bar would give exactly
  // this number.
  const int inside = (progress.right - progress.left - 4) * (progress.bottom - progress.top - 4);
  EXPECT_GT(filled, inside * 8 / 10) << "nearly all of the session has come";
  EXPECT_LT(filled, inside) << "but not all";
  EXPECT_GT(count(inWindow(D::kPercent), dark), 20) << "the percentage is drawn";
  RECT firstRow{};
  // The zeroed left field of the rectangle is also the message's input and asks for the bounds of
  // the whole row.
  SendMessage(SessionList(dialog), LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&firstRow));
  const RECT list = inWindow(D::kSessionList);
  // The row's rectangle is relative to the inside of the list, so the list's place in the window
  // and its two-pixel border are added.
  OffsetRect(&firstRow, list.left + 2, list.top + 2);
  firstRow.right = firstRow.left + 100;
  // Dark pixels are the text and white ones the plain background; what remains is the colour of
  // the selection mark.
  EXPECT_GT(count(firstRow, [&](COLORREF c) { return !dark(c) && c != RGB(255, 255, 255); }), 100)
      << "the selected row is marked";
  // The bitmap has to leave the device context before it can be deleted, so the old object goes
  // back first.
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(shot);
}

// The window's icon of that kind drawn on grey: the teal disc, the white
// arrow in its middle, and the icon's white corners at its size.
void ProbeWindowIcon(HWND dialog, WPARAM kind, int size) {
  // The handle remains the window's, so it is not destroyed here.
  const auto icon = reinterpret_cast<HICON>(SendMessage(dialog, WM_GETICON, kind, 0));
  ASSERT_NE(icon, nullptr) << "icon kind " << kind;
  const HDC screen = GetDC(nullptr);
  const HDC dc = CreateCompatibleDC(screen);
  // Made from the screen's context because a fresh memory context holds a monochrome bitmap, and a
  // canvas compatible with that would have no colours.
  const HBITMAP canvas = CreateCompatibleBitmap(screen, 40, 40);
  ReleaseDC(nullptr, screen);
  const HGDIOBJ old = SelectObject(dc, canvas);
  RECT all{0, 0, 40, 40};
  const HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
  FillRect(dc, &all, grey);
  EXPECT_TRUE(DrawIcon(dc, 0, 0, icon));
  const auto teal = [](COLORREF c) { return GetRValue(c) < 40 && GetGValue(c) > 90 && GetBValue(c) > 110; };
  // The points scale with the size: for 32 the shaft is probed at (16, 6) and the bar at (16, 26),
  // for 16 at (8, 3) and (8, 13).
  EXPECT_EQ(GetPixel(dc, size / 2, size * 2 / 10), RGB(255, 255, 255)) << "the arrow's shaft";
  EXPECT_EQ(GetPixel(dc, size / 2, size * 83 / 100), RGB(255, 255, 255)) << "the bar under it";
  EXPECT_TRUE(teal(GetPixel(dc, size / 5, size / 2))) << "the disc";
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255)) << "outside the disc";
  EXPECT_EQ(GetPixel(dc, size - 1, size - 1), RGB(255, 255, 255)) << "the icon's last corner";
  // For the small icon this is pixel (17, 17), which has to keep the grey. The canvas of 40 leaves
  // room for the same probe beside the large one.
  EXPECT_EQ(GetPixel(dc, size + 1, size + 1), RGB(128, 128, 128)) << "nothing beyond its size";
  SelectObject(dc, old);
  DeleteObject(grey);
  DeleteObject(canvas);
  DeleteDC(dc);
}

// What a user does while a queue runs, tried at each tick until it is done.
constexpr UINT_PTR kQueueTimer = 87;
// Global because a timer procedure is given no pointer of the caller's. A function that answers
// false is called again at the next tick.
std::function<bool()> g_duringQueue;
void DuringQueue(HWND hwnd, UINT, UINT_PTR id, DWORD) {
  if (g_duringQueue && g_duringQueue()) {
    // Emptying the function stops further calls and also tells the test that its action was
    // carried out.
    g_duringQueue = nullptr;
    KillTimer(hwnd, id);
  }
}

}  // namespace

// Gives each test its own settings and download folder and a responder for the boxes. A test first
// sets up its recorders, then calls Run, whose window starts scanning by itself; the files and the
// recorded requests are checked after Run returns.
class OrvoDownloadWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the registry key and the download folder, so that the setting stored below lands
    // in the test's own folder.
    environment.Set("AURELON_REGISTRY_DIR", registry.path().string());
    app.SetRegistryKey(u"QZ Download Tool");
    SetDownloadFolder(app, orvotest::PathText(downloads.path()));
    // Has to come before the first use of Text. Being fatal in SetUp, a failure here also skips
    // the test's body.
    ASSERT_TRUE(LoadOrvoDownloadLanguage(CString(AURELON_PROGRAM_DIR)));
    gdi::ServeProgramIcons(AfxGetInstanceHandle(), CString(AURELON_PROGRAM_DIR).GetString(), u"OrvoDownload");
    // This box is answered in each test, so a test that counts boxes has to leave it out.
    responder.OnMessageBox(Text(2026), IDOK);
  }

  // Runs the window with the simulator's recorders; `drive` works it once
  // the modal loop is idle, then Exit closes it.
  void Run(const std::function<void(HWND)>& drive) {
    // The library is started before the window exists and ended after its modal loop has returned.
    ORVO_Init();
    responder.OnDialog(D::IDD, [&](HWND dialog) -> win32::ModalAnswer {
      drive(dialog);
      // A failed ASSERT inside `drive` leaves only that function, so Exit is still sent and
      // DoModal returns instead of waiting for ever.
      Command(dialog, IDOK);
      // No answer is given for the dialog itself, because the command above already closes it.
      return std::nullopt;
    });
    D window;
    EXPECT_EQ(window.DoModal(), IDOK);
    ORVO_End();
  }

  // Waits until the single recorder is open and its sessions listed.
  static void AwaitListed(HWND dialog) {
    // The status line alone is not enough: the tests go on to press RAW, so its button has to be
    // enabled as well.
    ASSERT_TRUE(PumpUntil([&] { return WindowItemText(dialog, D::kStatusLine) == Text(2010) && Enabled(dialog, D::kRaw); }))
        << "the recorder is opened and listed with no click";
  }

  orvotest::FastClock clock;
  TempDir registry, downloads;
  ScopedEnvironment environment;
  CWinApp app{u"OrvoDownload"};
  win32::ScriptedResponder responder;
};

TEST_F(OrvoDownloadWindow, NoRecorderEndsAtItsTextWithOnlyTheUsableButtons) {
  orvotest::EmulatedRecorders none(0, 1);
  TempDir chosen;
  std::u16string opened, status;
  Run([&](HWND dialog) {
    ASSERT_TRUE(PumpUntil([&] { return WindowItemText(dialog, D::kStatusLine) == Text(2035); }));
    // The identifiers are converted to int so that the list has a single element type, IDOK
    // included.
    for (int id : {int{D::kDelete}, int{D::kDeleteAll}, int{D::kRaw}, int{D::kStopDownload}}) EXPECT_FALSE(Enabled(dialog, id)) << id;
    for (int id : {int{D::kRefresh}, IDOK, int{D::kDefaultFolder}}) EXPECT_TRUE(Enabled(dialog, id)) << id;
    EXPECT_EQ(SendDlgItemMessage(dialog, D::kDeviceList, LB_GETCOUNT, 0, 0), 0);
    ProbeWindowIcon(dialog, ICON_BIG, 32);
    ProbeWindowIcon(dialog, ICON_SMALL, 16);
    // Default folder: the browser opens on the current folder, shows the
    // selected path, and the chosen folder is kept.
    responder.OnCommonDialog(win32::kBrowseForFolderName, [&](HWND browser) -> win32::ModalAnswer {
      opened = win32::BrowseSelection(browser);
      EXPECT_TRUE(win32::BrowseSelectFolder(browser, orvotest::PathText(chosen.path()).GetString()));
      status = win32::BrowseStatusText(browser);
      return IDOK;
    });
    // This returns when the browser has closed, so the handler that answers it had to be
    // registered first.
    Command(dialog, D::kDefaultFolder);
  });
  // Compared as paths, since the texts may separate folders with backslashes. The browser opened
  // on the folder that SetUp stored.
  EXPECT_EQ(orvotest::LocalPath(CString(opened.c_str())), downloads.path());
  EXPECT_EQ(orvotest::LocalPath(CString(status.c_str())), chosen.path());
  EXPECT_EQ(orvotest::LocalPath(GetDownloadFolder(app)), chosen.path());
}

TEST_F(OrvoDownloadWindow, EveryTextOfItsDialogsShowsWhole) {
  orvotest::EmulatedRecorders none(0, 1);
  std::string clipped;
  Run([&](HWND dialog) {
    ASSERT_TRUE(PumpUntil([&] { return WindowItemText(dialog, D::kStatusLine) == Text(2035); }));
    // The texts are collected while the window is up and judged after it has closed, together with
    // those of the other dialogs.
    clipped = textfit::ClippedTexts(dialog, "download tool");
  });
  CAboutDlg about;
  // Created without a modal loop: the dialog needs only to exist while its texts are measured, and
  // is destroyed right after.
  ASSERT_TRUE(about.Create(CAboutDlg::IDD));
  clipped += textfit::ClippedTexts(about.m_hWnd, "about");
  about.DestroyWindow();
  CORVOFIleInfo info(SessionFileInfo{u"P-0042", u"01/01/2020 00:00:00", u"01:01:01"});
  ASSERT_TRUE(info.Create(CORVOFIleInfo::IDD));
  clipped += textfit::ClippedTexts(info.m_hWnd, "session file information");
  info.DestroyWindow();
  // Comparing with an empty string makes a failure print the clipped texts themselves.
  EXPECT_EQ(clipped, "") << "texts that do not fit their controls";
}

TEST_F(OrvoDownloadWindow, ASingleAutonomousRecorderIsOpenedAndListsItsLiveBiofeedbackSessions) {
  orvotest::EmulatedRecorders recorders(1);
  sim::WearableReply autonomous;
  // The recorder reports that it runs on its own and with raw EMG, unlike the configuration the
  // window is expected to send further down.
  autonomous.content = nlohmann::json{{"OperationMode", "Autonomous"}, {"EMGType", "RAW"}, {"NotchFreq", 50},
                                      {"Bandpass", true}, {"Harmonics", false}};
  recorders[0].SetReply("GetConnectionConfig", autonomous);
  // Index 0 is marked deleted, index 1 is no biofeedback session.
  recorders[0].AddStoredSession(Session("Gone", 100));
  sim::WearableReply deleted;
  deleted.content = nlohmann::json{{"Index", 0}, {"SessionType", 1}, {"Deleted", 1}};
  // Used for a single request, the one for index 0. The later indexes get the simulator's own
  // answers; otherwise they would be reported as deleted too.
  deleted.times = 1;
  recorders[0].SetReply("GetStoredSessionInfo", deleted);
  recorders[0].AddStoredSession(Session("Stim", 100, 2));
  std::vector<uint8_t> hour = Session("Ana", 100);
  // Overwrites the raw sample count at offset 4, low byte first: 00 80 70 00 is 0x00708000.
  // Divided by 2048 that is 3600 s, so the row shows one hour although the session holds 100
  // frames.
  std::memcpy(hour.data() + 4, "\x00\x80\x70\x00", 4);  // 7,372,800 raw samples
  recorders[0].AddStoredSession(hour);
  Run([&](HWND dialog) {
    AwaitListed(dialog);
    char16_t name[64] = {};
    SendDlgItemMessage(dialog, D::kDeviceList, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(name));
    EXPECT_EQ(std::u16string(name), u"TSL-2") << "the recorder's device name";
    // Of the three stored sessions one is deleted and one is of type 2, so a single row remains,
    // and the third session stands in row 0.
    ASSERT_EQ(Rows(dialog), 1);
    EXPECT_EQ(Cell(dialog, 0, 1), u"Ana");
    EXPECT_EQ(Cell(dialog, 0, 2), u"1h:0m:0s:0ms");
    EXPECT_EQ(SendMessage(SessionList(dialog), LVM_GETITEMSTATE, 0, 0), 0);
    // The JSON library writes object keys in alphabetical order, so the whole text can be compared
    // whatever order they were set in.
    EXPECT_EQ(orvotest::LastContent(recorders[0], "OpenConnection").dump(),
              R"({"Bandpass":true,"EMGType":"RMS","Harmonics":false,"NotchFreq":0,"OperationMode":"Computerized"})");
    // Selecting the recorder that is open does nothing.
    const size_t opens = CountRequests(recorders[0], "GetStoredSessionCount");
    SendDlgItemMessage(dialog, D::kDeviceList, LB_SETCURSEL, 0, 0);
    // Setting the selection by message does not notify the dialog, so the notification a click
    // would cause is sent by hand.
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(D::kDeviceList, LBN_SELCHANGE),
                reinterpret_cast<LPARAM>(GetDlgItem(dialog, D::kDeviceList)));
    // The condition never holds, so this simply pumps for 300 ms, long enough for an unwanted
    // second opening to show up as a request. The false it returns is expected.
    PumpUntil([] { return false; }, 300ms);
    EXPECT_EQ(CountRequests(recorders[0], "GetStoredSessionCount"), opens);
    EXPECT_EQ(Rows(dialog), 1);
    EXPECT_EQ(WindowItemText(dialog, D::kStatusLine), Text(2010));
  });
}

TEST_F(OrvoDownloadWindow, AQueueDownloadsEachSessionIntoItsOwnFileInsideTheFolder) {
  orvotest::EmulatedRecorders recorders(1);
  const char* hostile[] = {"../x", "a/b", "C:\\y", "bad\x01name"};
  std::vector<std::vector<uint8_t>> stored;
  for (size_t i = 0; i < 4; ++i) {
    // The lengths run from 3000 to 4500 frames, so no two sessions have equal bytes and a session
    // written twice would be noticed in the set below.
    stored.push_back(Session(hostile[i], 3000 + 500 * i));
    recorders[0].AddStoredSession(stored.back());
  }
  std::vector<std::u16string> statuses;
  Run([&](HWND dialog) {
    AwaitListed(dialog);
    ASSERT_EQ(Rows(dialog), 4);
    SelectRows(dialog, {0, 1, 2, 3});
    Command(dialog, D::kRaw);
    // RAW enabled with Stop Download disabled marks the end of the whole queue.
    ASSERT_TRUE(PumpUntil([&] { return Enabled(dialog, D::kRaw) && !Enabled(dialog, D::kStopDownload); }));
    for (int row = 0; row < 4; ++row) statuses.push_back(Cell(dialog, row, 3));
  });
  const auto files = FilesIn(downloads.path());
  ASSERT_EQ(files.size(), 4u);
  // Each row says it is downloaded, and nothing more.
  for (const std::u16string& status : statuses) EXPECT_EQ(status, Text(2020)) << win32::ToUtf8(status);
  std::set<std::vector<uint8_t>> contents;
  std::set<std::string> names;
  for (const fs::path& file : files) {
    // The direct parent has to be the download folder, whatever separators the patient's name
    // held.
    EXPECT_EQ(file.parent_path(), downloads.path());
    contents.insert(Bytes(file));
    names.insert(file.filename().string());
  }
  // Sets are compared because the order in which a folder lists its files is not fixed.
  EXPECT_EQ(contents, std::set<std::vector<uint8_t>>(stored.begin(), stored.end()));
  EXPECT_EQ(names.size(), 4u);
}

TEST_F(OrvoDownloadWindow, StopDownloadRemovesTheUnfinishedFileAndLeavesTheRestOfTheQueue) {
  orvotest::EmulatedRecorders recorders(1);
  const std::vector<uint8_t> first = Session("Ana", 40000);
  recorders[0].AddStoredSession(first);
  recorders[0].AddStoredSession(Session("Luis", 4000));
  std::vector<uint32_t> allButLast;
  // The session goes out in blocks of 1000 bytes, counted from 1 and rounded up. The loop stops
  // one short: 2500 bytes would make three blocks, and the list would hold 1 and 2.
  for (uint32_t n = 1; n < (first.size() + 999) / 1000; ++n) allButLast.push_back(n);
  // Without its last block the first download cannot finish, so the window stays in that state
  // until Stop Download is pressed.
  recorders[0].SetDownloadScript({allButLast});
  Run([&](HWND dialog) {
    AwaitListed(dialog);
    SelectRows(dialog, {0, 1});
    // RAW waits for the queue while the window works: what the user does
    // meanwhile comes from a timer on the window's thread.
    std::optional<std::chrono::steady_clock::time_point> running;
    // The function refers to locals of this block, so it must have been cleared before the block
    // ends; the check after RAW confirms that it was.
    g_duringQueue = [&] {
      if (WindowItemText(dialog, D::kPercent) == u"0%") return false;
      if (!running) running = std::chrono::steady_clock::now();
      // Counted from the first tick that saw progress, this gives the remaining blocks time to
      // arrive, so that the bar is nearly full when it is probed.
      if (std::chrono::steady_clock::now() - *running < 400ms) return false;
      EXPECT_EQ(Cell(dialog, 0, 3), Text(2006));
      EXPECT_EQ(Cell(dialog, 1, 3), Text(2021));
      // The waiting session has no file yet: a name is taken when its download begins, not when it
      // is queued.
      EXPECT_EQ(FilesIn(downloads.path()).size(), 1u);
      ProbeDownloadingWindow(dialog);
      Command(dialog, D::kStopDownload);
      return true;
    };
    // Started before RAW, because RAW does not return until the queue has ended.
    SetTimer(dialog, kQueueTimer, 20, &DuringQueue);
    Command(dialog, D::kRaw);
    EXPECT_FALSE(g_duringQueue) << "the download ran and was stopped";
    EXPECT_TRUE(Enabled(dialog, D::kRaw));
    // After the stop, neither the row that was loading nor the one that was waiting keeps a
    // status.
    EXPECT_EQ(Cell(dialog, 0, 3), u"");
    EXPECT_EQ(Cell(dialog, 1, 3), u"");
  });
  EXPECT_TRUE(FilesIn(downloads.path()).empty()) << "the unfinished file is removed";
  // A second request would mean that the queue had gone on to the next session.
  EXPECT_EQ(CountRequests(recorders[0], "DownloadStoredSession"), 1u) << "the queue ends";
}

TEST_F(OrvoDownloadWindow, DeleteAndDeleteAllAskFirstAndWarnWithoutAChoice) {
  orvotest::EmulatedRecorders recorders(1);
  for (const char* patient : {"Ana", "Luis", "Marta"}) recorders[0].AddStoredSession(Session(patient, 100));
  // Answers are found by the text of the box. A final 1 lets an answer serve once, so the same
  // question gets No the first time and Yes the second.
  responder.OnMessageBox(Text(2038), IDOK)
      .OnMessageBox(Text(2037), IDOK)
      .OnMessageBox(u"Delete 1 selected session(s) from the recorder?", IDNO, 1)
      .OnMessageBox(u"Delete 1 selected session(s) from the recorder?", IDYES, 1)
      .OnMessageBox(u"Delete 2 selected session(s) from the recorder?", IDNO, 1)
      .OnMessageBox(Text(2034), IDNO, 1)
      .OnMessageBox(Text(2034), IDYES, 1);
  Run([&](HWND dialog) {
    AwaitListed(dialog);
    Command(dialog, D::kDelete);  // nothing selected
    SelectRows(dialog, {1});
    Command(dialog, D::kDelete);  // No
    EXPECT_EQ(Rows(dialog), 3);
    // The row is still selected after the No, so it is not selected again.
    Command(dialog, D::kDelete);  // Yes
    ASSERT_EQ(Rows(dialog), 2);
    EXPECT_EQ(Cell(dialog, 0, 1), u"Ana");
    EXPECT_EQ(Cell(dialog, 1, 1), u"Marta");
    SelectRows(dialog, {0, 1});
    Command(dialog, D::kDelete);  // No, for two
    EXPECT_EQ(Rows(dialog), 2);
    Command(dialog, D::kDeleteAll);  // No
    EXPECT_EQ(Rows(dialog), 2);
    Command(dialog, D::kDeleteAll);  // Yes
    EXPECT_EQ(Rows(dialog), 0);
    Command(dialog, D::kDelete);  // an empty list
  });
  // The refused questions must send nothing, so each kind of request is seen once although each
  // was asked for more than once.
  EXPECT_EQ(CountRequests(recorders[0], "DeleteStoredSession"), 1u);
  EXPECT_EQ(CountRequests(recorders[0], "DeleteAllStoredSessions"), 1u);
  std::vector<std::u16string> boxes;
  for (const auto& request : responder.Requests())
    if (request.kind == win32::ModalKind::MessageBox && request.text != Text(2026)) boxes.push_back(request.text);
  // One warning without a selection, three questions about selected sessions, two about deleting
  // all and one warning for the empty list make seven, in that order.
  ASSERT_EQ(boxes.size(), 7u);
  EXPECT_EQ(boxes[0], Text(2038));
  EXPECT_EQ(boxes[1], u"Delete 1 selected session(s) from the recorder?");
  EXPECT_EQ(boxes[3], u"Delete 2 selected session(s) from the recorder?");
  EXPECT_EQ(boxes[6], Text(2037));
}

TEST_F(OrvoDownloadWindow, ALostConnectionIsShownAndEmptiesTheListUntilRefresh) {
  orvotest::EmulatedRecorders recorders(1);
  recorders[0].AddStoredSession(Session("Ana", 100));
  Run([&](HWND dialog) {
    AwaitListed(dialog);
    ASSERT_EQ(Rows(dialog), 1);
    recorders[0].ResetClient();
    ASSERT_TRUE(PumpUntil([&] { return PaneText(dialog, 0) == Text(2024); }));
    // The recorder stays known after the loss, so the line returns to the text for devices found,
    // not to the one for no device.
    ASSERT_TRUE(PumpUntil([&] { return Rows(dialog) == 0 && WindowItemText(dialog, D::kStatusLine) == Text(2008); }));
    EXPECT_FALSE(Enabled(dialog, D::kRaw));
    EXPECT_TRUE(Enabled(dialog, D::kRefresh));
    // Refresh scans again and opens the recorder that is back.
    Command(dialog, D::kRefresh);
    // The message about the loss is already gone when the command returns, before the new scan has
    // finished.
    EXPECT_EQ(PaneText(dialog, 0), u"");
    AwaitListed(dialog);
    EXPECT_EQ(Rows(dialog), 1);
  });
}
