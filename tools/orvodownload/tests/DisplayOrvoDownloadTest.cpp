// The real OrvoDownload from the program folder on its own X server,
// reaching the recorder simulator through the wearable library's network
// emulator (the settings file in its working folder), walked by X input
// alone: a session selected by a click and downloaded with RAW into the
// user's documents, the row naming the file it went to, a file
// dropped from another program, Escape and the close box; and the program
// without its language library. The screenshots stay in the renders folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <numeric>
#include <optional>
#include <thread>
#include <vector>

#include "COrvoDownloadDlg.h"
#include "ChildProcess.h"
#include "OrvoDownloadTemplates.h"
#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "XvfbServer.h"
#include "devices/simulators/WearableSessionFile.h"
#include "devices/wearable/tests/OrvoTestSupport.h"
#include "display/ScreenCapture.h"
#include "gdi/WindowDc.h"
#include "mfc/CListCtrl.h"
#include "platform/display/tests/PeerProcess.h"
#include "win32/Utf.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct ScreenPlace {
  int x = 0, y = 0, width = 0, height = 0;
};

std::optional<ScreenPlace> PlaceOf(const std::string& name) {
  const std::string found = testx::XdoOutput("search --onlyvisible --name '^" + name + "$'");
  if (found.empty()) return std::nullopt;
  const std::string geometry = testx::XdoOutput("getwindowgeometry " + found.substr(0, found.find('\n')));
  ScreenPlace p;
  const auto position = geometry.find("Position:"), size = geometry.find("Geometry:");
  if (position == std::string::npos || size == std::string::npos ||
      std::sscanf(geometry.c_str() + position, "Position: %d,%d", &p.x, &p.y) != 2 ||
      std::sscanf(geometry.c_str() + size, "Geometry: %dx%d", &p.width, &p.height) != 2)
    return std::nullopt;
  return p;
}

// The window once it has settled in its place.
std::optional<ScreenPlace> AwaitPlace(const std::string& name, std::chrono::milliseconds patience = 40s) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  std::optional<ScreenPlace> before;
  while (std::chrono::steady_clock::now() < deadline) {
    const auto now = PlaceOf(name);
    if (now && before && now->x == before->x && now->y == before->y && now->width == before->width) return now;
    before = now;
    std::this_thread::sleep_for(100ms);
  }
  return std::nullopt;
}

bool AwaitNoWindow(const std::string& name, std::chrono::milliseconds patience = 20s) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (std::chrono::steady_clock::now() < deadline) {
    if (!PlaceOf(name)) return true;
    std::this_thread::sleep_for(100ms);
  }
  return false;
}

bool Await(const std::function<bool()>& done, std::chrono::milliseconds patience = 30s) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (std::chrono::steady_clock::now() < deadline) {
    if (done()) return true;
    std::this_thread::sleep_for(100ms);
  }
  return false;
}

// Where the main window's controls and the session list's rows are,
// relative to its window's corner: the same layout made in this process.
class MainWindowPlaces {
 public:
  MainWindowPlaces() : dialog_(COrvoDownloadDlg::IDD) {
    orvodownload::RegisterOrvoDownloadTemplates();
    dialog_.Create(COrvoDownloadDlg::IDD);
    ::GetWindowRect(dialog_.m_hWnd, &corner_);
    CListCtrl list;
    list.Attach(::GetDlgItem(dialog_.m_hWnd, COrvoDownloadDlg::kSessionList));
    list.ModifyStyle(LVS_TYPEMASK, LVS_REPORT);
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    for (int column = 0; column < 4; ++column) list.InsertColumn(column, u"Column", LVCFMT_LEFT, 120);
    for (int row = 0; row < 2; ++row) {
      list.InsertItem(row, u"Row");
      RECT r{};
      list.GetItemRect(row, &r, LVIR_BOUNDS);
      POINT origin{0, 0};
      ::ClientToScreen(list.m_hWnd, &origin);
      rows_[row] = RECT{r.left + origin.x - corner_.left, r.top + origin.y - corner_.top,
                        r.right + origin.x - corner_.left, r.bottom + origin.y - corner_.top};
    }
    list.Detach();
  }
  ~MainWindowPlaces() { dialog_.DestroyWindow(); }
  RECT Item(int id) const {
    RECT control{};
    ::GetWindowRect(::GetDlgItem(dialog_.m_hWnd, id), &control);
    return RECT{control.left - corner_.left, control.top - corner_.top, control.right - corner_.left,
                control.bottom - corner_.top};
  }
  RECT Row(int row) const { return rows_[row]; }
  // The ink a cell of the session list shows with a text, in this layout,
  // strip by strip.
  std::vector<int> CellInk(int row, int column, const std::u16string& text) const;
  // Inside a cell of a row, clear of the grid lines: the columns are 120
  // pixels wide.
  RECT Cell(int row, int column) const {
    const RECT r = rows_[row];
    return RECT{r.left + 120 * column + 3, r.top + 2, r.left + 120 * column + 100, r.bottom - 2};
  }

 private:
  CDialog dialog_;
  RECT corner_{};
  RECT rows_[2]{};
};

// The dark pixels of each strip of a few columns across a place: where
// along a text its ink lies, so that two texts of about the same ink differ.
std::vector<int> InkStrips(const RECT& r, const std::function<COLORREF(int, int)>& at) {
  constexpr int kStrip = 8;
  std::vector<int> strips((r.right - r.left + kStrip - 1) / kStrip);
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      const COLORREF c = at(x, y);
      strips[(x - r.left) / kStrip] += GetRValue(c) + GetGValue(c) + GetBValue(c) < 250;
    }
  return strips;
}

int Total(const std::vector<int>& strips) { return std::accumulate(strips.begin(), strips.end(), 0); }

int Difference(const std::vector<int>& a, const std::vector<int>& b) {
  int difference = 0;
  for (size_t i = 0; i < std::max(a.size(), b.size()); ++i)
    difference += std::abs((i < a.size() ? a[i] : 0) - (i < b.size() ? b[i] : 0));
  return difference;
}

std::vector<int> MainWindowPlaces::CellInk(int row, int column, const std::u16string& text) const {
  const HWND list = ::GetDlgItem(dialog_.m_hWnd, COrvoDownloadDlg::kSessionList);
  LVITEM item{};
  item.iSubItem = column;
  item.pszText = const_cast<char16_t*>(text.c_str());
  ::SendMessage(list, LVM_SETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  // Selected, as the row clicked for its download, in a list without focus.
  LVITEM state{};
  state.stateMask = LVIS_SELECTED;
  state.state = LVIS_SELECTED;
  ::SendMessage(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&state));
  const HBITMAP picture = RenderWindowToBitmap(dialog_.m_hWnd);
  const HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ old = SelectObject(dc, picture);
  const std::vector<int> ink = InkStrips(Cell(row, column), [dc](int x, int y) { return GetPixel(dc, x, y); });
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(picture);
  return ink;
}

RECT OnScreen(const ScreenPlace& window, const RECT& r) {
  return RECT{window.x + r.left, window.y + r.top, window.x + r.right, window.y + r.bottom};
}

bool ClickAt(const ScreenPlace& window, const RECT& r) {
  return testx::Xdo("mousemove " + std::to_string(window.x + (r.left + r.right) / 2) + " " +
                    std::to_string(window.y + (r.top + r.bottom) / 2) + " click 1");
}

std::vector<int> DarkStrips(const display::ScreenCapture& screen, const RECT& r) {
  return InkStrips(r, [&screen](int x, int y) { return screen.At(x, y); });
}

int Dark(const display::ScreenCapture& screen, const RECT& r) { return Total(DarkStrips(screen, r)); }

int Coloured(const display::ScreenCapture& screen, const RECT& r, COLORREF colour) {
  int count = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) count += (screen.At(x, y) & 0xFFFFFF) == colour;
  return count;
}

void Save(const display::ScreenCapture& screen, const std::string& name) {
  fs::create_directories(AURELON_RENDER_DIR);
  screen.SavePng(fs::path(AURELON_RENDER_DIR) / name);
}

std::vector<uint8_t> SessionBytes(const char* patient, size_t frames) {
  sim::WearableSessionFile file = sim::WearableSessionFile::Simple(frames);
  std::snprintf(file.Header().patientId, sizeof file.Header().patientId, "%s", patient);
  file.Header().dateTime = 1577874030;
  return file.Bytes();
}

std::vector<uint8_t> FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<fs::path> Files(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
  return files;
}

}  // namespace

TEST(DisplayOrvoDownload, TheProgramDownloadsAClickedSessionShowsADroppedFileAndClosesAsAUserDoes) {
  testx::XvfbServer server({"1280x1024x24"});
  // No download folder is set: the sessions go to the user's documents, a
  // folder of the test's own.
  TempDir registry, downloads;
  ScopedEnvironment environment;
  environment.Set("AURELON_REGISTRY_DIR", registry.path().string());
  environment.Set("AURELON_ORVO_EMULATOR", "1");
  environment.Set("AURELON_DOCUMENTS", std::nullopt);
  environment.Set("XDG_DOCUMENTS_DIR", downloads.path().string());
  orvotest::EmulatedRecorders recorders(1);
  const std::vector<uint8_t> first = SessionBytes("Ana", 40000), second = SessionBytes("Luis", 20000);
  recorders[0].AddStoredSession(first);
  recorders[0].AddStoredSession(second);
  // The first download stalls before its last batch, so that its progress
  // stays on the screen until Stop Download.
  const size_t batches = (first.size() + 999) / 1000;
  std::vector<uint32_t> allButLast;
  for (uint32_t n = 1; n < batches; ++n) allButLast.push_back(n);
  recorders[0].SetDownloadScript({allButLast});

  testx::ChildProcess program(AURELON_ORVO_DOWNLOAD);
  // The information at start, then the window.
  ASSERT_TRUE(AwaitPlace("Session download")) << "no start message";
  ASSERT_TRUE(testx::Xdo("key Return"));
  const MainWindowPlaces places;
  std::optional<ScreenPlace> window;
  ASSERT_TRUE(Await([&] {
    window = PlaceOf("Session download");
    return window && window->width > 400 && Dark(display::ScreenCapture::Take(), OnScreen(*window, places.Cell(1, 1))) > 10;
  }, 60s)) << "the single recorder is opened and its two sessions listed";
  Save(display::ScreenCapture::Take(), "orvodownload-1-listed.png");

  // Click the first session, then RAW once the row shows itself picked.
  const COLORREF fill = GetSysColor(COLOR_HIGHLIGHT) & 0xFFFFFF;
  const auto picked = [&](int row) {
    return Await([&] { return Coloured(display::ScreenCapture::Take(), OnScreen(*window, places.Row(row)), fill) > 300; });
  };
  ASSERT_TRUE(ClickAt(*window, places.Row(0)));
  ASSERT_TRUE(picked(0)) << "the first row is picked";
  ASSERT_TRUE(ClickAt(*window, places.Item(COrvoDownloadDlg::kRaw)));
  const RECT progressPane{window->x + 8, window->y + window->height - 24, window->x + window->width - 8,
                          window->y + window->height - 4};
  ASSERT_TRUE(Await([&] { return Coloured(display::ScreenCapture::Take(), progressPane, fill) > 300; }))
      << "the progress bar fills";
  Await([&] { return Dark(display::ScreenCapture::Take(), OnScreen(*window, places.Cell(0, 3))) > 10; });
  const display::ScreenCapture stalled = display::ScreenCapture::Take();
  Save(stalled, "orvodownload-2-downloading.png");
  EXPECT_GT(Dark(stalled, OnScreen(*window, places.Cell(0, 3))), 10) << "the row says it is downloading";
  // The percentage pane, right of the progress bar's: "97.6%" has more ink
  // than the "0%" it shows when idle.
  const RECT percentPane{window->x + window->width - 100, progressPane.top, window->x + window->width - 8,
                         progressPane.bottom};
  const int percentInk = Dark(stalled, percentPane);
  ASSERT_EQ(Files(downloads.path()).size(), 1u);

  // Stop Download removes the unfinished file; the second session then
  // downloads whole.
  ASSERT_TRUE(ClickAt(*window, places.Item(COrvoDownloadDlg::kStopDownload)));
  ASSERT_TRUE(Await([&] { return Files(downloads.path()).empty(); })) << "the partial file is removed";
  recorders[0].SetDownloadScript({});
  Await([&] { return Dark(display::ScreenCapture::Take(), OnScreen(*window, places.Cell(1, 3))) == 0; });
  EXPECT_EQ(Dark(display::ScreenCapture::Take(), OnScreen(*window, places.Cell(1, 3))), 0);
  ASSERT_TRUE(ClickAt(*window, places.Row(1)));
  ASSERT_TRUE(picked(1)) << "the second row is picked";
  ASSERT_TRUE(ClickAt(*window, places.Item(COrvoDownloadDlg::kRaw)));
  ASSERT_TRUE(Await([&] {
    const auto files = Files(downloads.path());
    return files.size() == 1 && FileBytes(files[0]) == second;
  })) << "the downloaded file equals the stored session";
  ASSERT_TRUE(Await([&] { return Dark(display::ScreenCapture::Take(), OnScreen(*window, places.Cell(1, 3))) > 10; }))
      << "the row says it is downloaded";
  // The row says only that it is downloaded: its cell shows the ink of
  // "Downloaded" as this layout draws it, not the file's path beside it (the
  // status line named the file while it was downloading).
  const fs::path file = Files(downloads.path())[0];
  const std::vector<int> word = places.CellInk(1, 3, u"Downloaded");
  const std::vector<int> named = places.CellInk(1, 3, u"Downloaded " + win32::FromUtf8(file.string()));
  const std::vector<int> shown = DarkStrips(display::ScreenCapture::Take(), OnScreen(*window, places.Cell(1, 3)));
  ASSERT_GT(Total(named), Total(word) + 20) << "a path would have ink of its own";
  EXPECT_LE(Difference(shown, word), 8) << "the cell shows the word alone";
  // The row is marked before the window goes back to its idle state: on a
  // slow machine the last percentage may still be shown for a while.
  EXPECT_TRUE(Await([&] { return percentInk > Dark(display::ScreenCapture::Take(), percentPane) + 20; }))
      << "the percentage was shown, and its idle text has less ink";
  Save(display::ScreenCapture::Take(), "orvodownload-3-downloaded.png");

  // A session file dragged from another program onto the device list.
  const fs::path dropped = downloads.path() / "dropped.zsw";
  std::ofstream(dropped, std::ios::binary).write(reinterpret_cast<const char*>(second.data()), 400);
  displaytest::PeerProcess peer({"drag-file", dropped.string()});
  ASSERT_TRUE(peer.Ready());
  const RECT list = places.Item(COrvoDownloadDlg::kDeviceList);
  const int toX = window->x + (list.left + list.right) / 2, toY = window->y + list.bottom - 20;
  displaytest::DragFromPeerTo(POINT{toX, toY});
  const auto information = AwaitPlace("Session file", 20s);
  ASSERT_TRUE(information) << "the dropped file's information";
  Save(display::ScreenCapture::Take(), "orvodownload-4-dropped.png");
  ASSERT_TRUE(testx::Xdo("key Return"));
  ASSERT_TRUE(AwaitNoWindow("Session file"));

  // Escape shows the About box instead of closing; the close box exits.
  ASSERT_TRUE(ClickAt(*window, places.Item(COrvoDownloadDlg::kStatusLine)));
  ASSERT_TRUE(testx::Xdo("key Escape"));
  ASSERT_TRUE(AwaitPlace("About Session download", 20s)) << "Escape opens the About box";
  Save(display::ScreenCapture::Take(), "orvodownload-5-about.png");
  ASSERT_TRUE(testx::Xdo("key Return"));
  ASSERT_TRUE(AwaitNoWindow("About Session download"));
  EXPECT_TRUE(PlaceOf("Session download")) << "the window stays";
  ASSERT_TRUE(testx::Xdo("key alt+F4"));
  EXPECT_EQ(program.WaitFor(20s), 0);
}

TEST(DisplayOrvoDownload, WithoutItsLanguageLibraryTheProgramSaysSoAndEnds) {
  testx::XvfbServer server({"1024x768x24"});
  TempDir folder;
  const fs::path copy = folder.path() / "OrvoDownload";
  fs::copy_file(AURELON_ORVO_DOWNLOAD, copy);
  testx::ChildProcess program(copy.string());
  ASSERT_TRUE(AwaitPlace("Error", 20s)) << "the box about the missing library";
  Save(display::ScreenCapture::Take(), "orvodownload-6-no-language.png");
  ASSERT_TRUE(testx::Xdo("key Return"));
  const auto status = program.WaitFor(20s);
  ASSERT_TRUE(status.has_value());
  EXPECT_NE(*status, 0);
}
