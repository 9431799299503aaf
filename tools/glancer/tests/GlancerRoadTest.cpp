// The real Glancer from the program folder walked by X input alone on its
// own X server, with the real live control against the simulated older
// encoder on a pseudo-terminal known as COM3: connect, show channel A's plot
// window (a trace and a spectrum), record channels A and B, disconnect; then
// a recorded session file played back by its typed path; closing saves the
// settings and a restart shows them. The screenshots stay in the renders
// folder.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <thread>

#include "CGlancerDlg.h"
#include "ChildProcess.h"
#include "GlancerTemplates.h"
#include "mfc/CMenu.h"
#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "XvfbServer.h"
#include "devices/simulators/EncoderServers.h"
#include "devices/simulators/MultiplexedStream.h"
#include "devices/simulators/SessionCardBuilder.h"
#include "display/ScreenCapture.h"
#include "win32/Registry.h"
#include "win32/Utf.h"
#include "win32/WinError.h"

namespace {

using namespace std::chrono_literals;

struct Place {
  int x = 0, y = 0, width = 0, height = 0;
};

std::optional<Place> WindowPlace(const std::string& name) {
  const std::string found = testx::XdoOutput("search --onlyvisible --name '^" + name + "$'");
  if (found.empty()) return std::nullopt;
  const std::string geometry = testx::XdoOutput("getwindowgeometry " + found.substr(0, found.find('\n')));
  Place p;
  const auto position = geometry.find("Position:"), size = geometry.find("Geometry:");
  if (position == std::string::npos || size == std::string::npos ||
      std::sscanf(geometry.c_str() + position, "Position: %d,%d", &p.x, &p.y) != 2 ||
      std::sscanf(geometry.c_str() + size, "Geometry: %dx%d", &p.width, &p.height) != 2)
    return std::nullopt;
  return p;
}

// The window once it has settled in its place.
std::optional<Place> AwaitWindow(const std::string& name, std::chrono::milliseconds patience = 40s) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  std::optional<Place> before;
  while (std::chrono::steady_clock::now() < deadline) {
    const auto now = WindowPlace(name);
    if (now && before && now->x == before->x && now->y == before->y && now->width == before->width) return now;
    before = now;
    std::this_thread::sleep_for(100ms);
  }
  return std::nullopt;
}

bool AwaitGone(const std::string& name, std::chrono::milliseconds patience = 20s) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (std::chrono::steady_clock::now() < deadline) {
    if (!WindowPlace(name)) return true;
    std::this_thread::sleep_for(100ms);
  }
  return false;
}

// Where the main dialog's controls are, relative to its window's corner: the
// same template laid out in this process, with the program's menu bar.
class DialogPlaces {
 public:
  explicit DialogPlaces(UINT id) : dialog_(id) {
    glancer::RegisterGlancerTemplates();
    dialog_.Create(id);
    CMenu menu;
    if (menu.LoadMenu(glancer::kMenuId)) {
      dialog_.SetMenu(&menu);
      menu.Detach();
    }
  }
  ~DialogPlaces() { dialog_.DestroyWindow(); }
  RECT Item(int id) const {
    RECT control{}, corner{};
    ::GetWindowRect(::GetDlgItem(dialog_.m_hWnd, id), &control);
    ::GetWindowRect(dialog_.m_hWnd, &corner);
    return RECT{control.left - corner.left, control.top - corner.top, control.right - corner.left,
                control.bottom - corner.top};
  }

 private:
  CDialog dialog_;
};

class GlancerWalk {
 public:
  explicit GlancerWalk(const Place& window) : window_(window), places_(CGlancerDlg::IDD) {}
  bool Click(int id) {
    const RECT r = places_.Item(id);
    return ClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  // Replaces the text of an edit (or an editable combo box) by typing.
  bool Type(int id, const std::string& text) {
    const RECT r = places_.Item(id);
    return ClickAt(r.left + 8, (r.top + std::min<LONG>(r.bottom, r.top + 12)) / 2 + 1) && testx::Xdo("key End") &&
           testx::Xdo("key --delay 2 --repeat 300 BackSpace") && testx::Xdo("type --delay 5 '" + text + "'") &&
           testx::Xdo("key Tab");
  }
  // The control's pixels on a screenshot.
  RECT OnScreen(int id) const {
    const RECT r = places_.Item(id);
    return RECT{window_.x + r.left, window_.y + r.top, window_.x + r.right, window_.y + r.bottom};
  }
  // The text of a combo box's edit, without its button and its list.
  RECT EditOnScreen(int id) const {
    const RECT r = OnScreen(id);
    return RECT{r.left + 3, r.top + 3, r.right - 20, r.top + 17};
  }

 private:
  bool ClickAt(int x, int y) {
    return testx::Xdo("mousemove " + std::to_string(window_.x + x) + " " + std::to_string(window_.y + y) + " click 1");
  }
  Place window_;
  DialogPlaces places_;
};

void SaveScreen(const display::ScreenCapture& screen, const std::string& name) {
  std::filesystem::create_directories(AURELON_RENDER_DIR);
  screen.SavePng(std::filesystem::path(AURELON_RENDER_DIR) / name);
}

int CountColour(const display::ScreenCapture& screen, const RECT& r, COLORREF colour) {
  int count = 0;
  for (int y = std::max<LONG>(r.top, 0); y < std::min<LONG>(r.bottom, screen.Height()); ++y)
    for (int x = std::max<LONG>(r.left, 0); x < std::min<LONG>(r.right, screen.Width()); ++x) count += (screen.At(x, y) & 0xFFFFFF) == colour;
  return count;
}

// A fingerprint of the pixels of a region, to see whether what it shows
// changed.
std::string Pixels(const display::ScreenCapture& screen, const RECT& r) {
  std::string bytes;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) bytes += std::to_string(screen.At(x, y) & 0xFFFFFF) + ",";
  return bytes;
}

// The screen once what it shows in `area` has changed from `before` and then
// held still: what the program did there has been drawn.
std::optional<display::ScreenCapture> AwaitChange(const display::ScreenCapture& before, const RECT& area) {
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  std::string last = Pixels(before, area);
  bool changed = false;
  int still = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    display::ScreenCapture screen = display::ScreenCapture::Take();
    const std::string now = Pixels(screen, area);
    still = changed && now == last ? still + 1 : 0;
    changed = changed || now != last;
    last = now;
    if (still >= 2) return screen;
    std::this_thread::sleep_for(50ms);
  }
  return std::nullopt;
}

// The screen once `shows` holds for it, or the last one taken when it does
// not within `span`.
display::ScreenCapture ScreenWhen(const std::function<bool(const display::ScreenCapture&)>& shows,
                                  std::chrono::milliseconds span) {
  display::ScreenCapture screen = display::ScreenCapture::Take();
  for (const auto until = std::chrono::steady_clock::now() + span;
       !shows(screen) && std::chrono::steady_clock::now() < until;) {
    std::this_thread::sleep_for(50ms);
    screen = display::ScreenCapture::Take();
  }
  return screen;
}

std::string RoadFileText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

std::u16string RegistryText(const char16_t* section, const char16_t* entry) {
  HKEY key = nullptr;
  const std::u16string path = std::u16string(u"Software\\Veltrane Ltd\\Glancer\\") + section;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return u"";
  char16_t text[512] = {};
  DWORD size = sizeof text, type = 0;
  RegQueryValueEx(key, entry, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
  RegCloseKey(key);
  return text;
}

constexpr COLORREF kTrace = RGB(0, 0, 200);
constexpr COLORREF kSpectrum = RGB(0, 140, 0);

TEST(GlancerRoad, ConnectShowRecordDisconnectPlayBackAndRestartAsAUserDoes) {
  testx::XvfbServer server({"1600x1000x24"});
  TempDir registry, files;
  ScopedEnvironment environment;
  environment.Set("AURELON_REGISTRY_DIR", registry.path().string());
  environment.Set("SDL_AUDIODRIVER", "dummy");
  sim::LegacySettings legacy{321};
  sim::MultiplexedStream stream(sim::MultiplexedModel::Somnexa, legacy);
  sim::PtyEncoderServer serialLine(stream);
  ASSERT_TRUE(serialLine.Start());
  environment.Set("AURELON_COM_PORTS", "COM3=" + serialLine.SlavePath());

  auto program = std::make_unique<testx::ChildProcess>(AURELON_GLANCER);
  auto window = AwaitWindow("Glancer");
  ASSERT_TRUE(window) << "no main dialog";
  GlancerWalk walk(*window);
  SaveScreen(display::ScreenCapture::Take(), "glancer-1-start.png");

  // Connect to COM3 and show channel A beside the dialog.
  const std::string base = (files.path() / "Road").string();
  ASSERT_TRUE(walk.Type(CGlancerDlg::kConnectionType, "COM3"));
  ASSERT_TRUE(walk.Type(CGlancerDlg::kRecordName, base));
  // The status line tells when a connection has opened or closed.
  const RECT status = walk.OnScreen(CGlancerDlg::kStatus);
  const display::ScreenCapture unconnected = display::ScreenCapture::Take();
  ASSERT_TRUE(walk.Click(CGlancerDlg::kConnect));
  const auto connected = AwaitChange(unconnected, status);
  ASSERT_TRUE(connected) << "the status line did not tell of the connection";
  SaveScreen(*connected, "glancer-2-connected.png");
  ASSERT_TRUE(walk.Click(CGlancerDlg::kShowButtons[0]));
  ASSERT_TRUE(AwaitWindow("Channel A")) << "no plot window for channel A";
  // Back to the dialog (its caption): while it is active the plot windows
  // stand beside it.
  ASSERT_TRUE(testx::Xdo("mousemove " + std::to_string(window->x + 200) + " " + std::to_string(window->y + 8) + " click 1"));
  auto beside = [&](const std::optional<Place>& p) {
    return p && (p->x >= window->x + window->width || p->x + p->width <= window->x);
  };
  std::optional<Place> plot;
  for (auto until = std::chrono::steady_clock::now() + 15s; !beside(plot) && std::chrono::steady_clock::now() < until;) {
    std::this_thread::sleep_for(100ms);
    plot = WindowPlace("Channel A");
  }
  ASSERT_TRUE(beside(plot)) << "the plot window beside the dialog";
  // A trace and a spectrum once a buffering window has come.
  std::optional<display::ScreenCapture> shown;
  const RECT plotArea{plot->x, plot->y, plot->x + plot->width, plot->y + plot->height};
  for (auto until = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < until;) {
    std::this_thread::sleep_for(250ms);
    shown = display::ScreenCapture::Take();
    if (CountColour(*shown, plotArea, kTrace) > 50 && CountColour(*shown, plotArea, kSpectrum) > 20) break;
  }
  SaveScreen(*shown, "glancer-2-channel-A.png");
  EXPECT_GT(CountColour(*shown, plotArea, kTrace), 50) << "a trace on the time graph";
  EXPECT_GT(CountColour(*shown, plotArea, kSpectrum), 20) << "a spectrum";

  // Record channels A and B for about 3 s, then disconnect.
  ASSERT_TRUE(walk.Click(CGlancerDlg::kFirstRecordButton));
  ASSERT_TRUE(walk.Click(CGlancerDlg::kFirstRecordButton + 1));
  ASSERT_TRUE(walk.Click(CGlancerDlg::kRecord));
  std::this_thread::sleep_for(3000ms);
  ASSERT_TRUE(walk.Click(CGlancerDlg::kRecord));
  const display::ScreenCapture stopped = display::ScreenCapture::Take();
  SaveScreen(stopped, "glancer-3-recorded.png");
  // The disconnection closes the recording's files before it says so.
  ASSERT_TRUE(walk.Click(CGlancerDlg::kConnect));
  ASSERT_TRUE(AwaitChange(stopped, status)) << "the status line did not tell of the disconnection";
  for (const char* letter : {"A", "B"}) {
    const std::string text = RoadFileText(base + "_CH" + letter + ".csv");
    EXPECT_NE(text.find("Serial Number:,PC+00321\r\n"), std::string::npos) << letter << ": " << text.substr(0, 300);
    const size_t rateAt = text.find("Sample Rate:,");
    ASSERT_NE(rateAt, std::string::npos) << letter;
    const double rate = std::stod(text.substr(rateAt + 13));
    const size_t body = text.rfind(std::string(67, '_') + "\r\n") + 69;
    std::istringstream lines(text.substr(body));
    int count = 0, changes = 0;
    std::string line, previous;
    for (; std::getline(lines, line); ++count, previous = line) {
      ASSERT_NO_THROW((void)std::stod(line)) << line;
      changes += line != previous;
    }
    EXPECT_GT(count, rate) << letter << ": about 3 s of samples (at least one on a busy machine)";
    EXPECT_GT(changes, 20) << letter << ": the simulator's ramp";
  }

  // A recorded session played back by its typed path: the position moves.
  const std::filesystem::path session = files.path() / "played.ssf";
  sim::RecordedSession recorded = sim::TypicalSession(256 * 60);
  recorded.tuples.Add<uint32_t>(QZR_TID_DW_G_SESSION_SIZE, 256 * 60);
  ASSERT_TRUE(sim::WriteFileBytes(session.string(), sim::SessionBytes(recorded, 0)));
  ASSERT_TRUE(walk.Type(CGlancerDlg::kConnectionType, session.string()));
  const display::ScreenCapture disconnected = display::ScreenCapture::Take();
  ASSERT_TRUE(walk.Click(CGlancerDlg::kConnect));
  const auto playing = AwaitChange(disconnected, status);
  ASSERT_TRUE(playing) << "the status line did not tell of the session's connection";
  const RECT position = walk.OnScreen(CGlancerDlg::kPlaybackPosition);
  const display::ScreenCapture& first = *playing;
  const display::ScreenCapture second = ScreenWhen(
      [&](const display::ScreenCapture& screen) { return Pixels(first, position) != Pixels(screen, position); }, 15s);
  SaveScreen(second, "glancer-4-playback.png");
  EXPECT_TRUE(Pixels(first, position) != Pixels(second, position)) << "the playback position advances";

  // Closing (Escape: the dialog's Cancel) disconnects and saves the
  // settings; a restart shows them.
  const RECT typed = walk.EditOnScreen(CGlancerDlg::kConnectionType);
  const std::string typedPixels = Pixels(second, typed);
  ASSERT_TRUE(testx::Xdo("key Escape"));
  ASSERT_TRUE(program->WaitFor(20s)) << "the program did not end";
  EXPECT_EQ(RegistryText(u"Connection", u"szConnectionType"), win32::FromUtf8(session.string()));
  EXPECT_EQ(RegistryText(u"Playback", u"RecGenName"), win32::FromUtf8(base));
  program = std::make_unique<testx::ChildProcess>(AURELON_GLANCER);
  const auto again = AwaitWindow("Glancer");
  ASSERT_TRUE(again) << "no main dialog after the restart";
  // The focus leaves the connection box, whose text it selects at the start.
  ASSERT_TRUE(testx::Xdo("key Tab"));
  const RECT typedAgain = GlancerWalk(*again).EditOnScreen(CGlancerDlg::kConnectionType);
  const display::ScreenCapture restarted = ScreenWhen(
      [&](const display::ScreenCapture& screen) { return Pixels(screen, typedAgain) == typedPixels; }, 20s);
  SaveScreen(restarted, "glancer-5-restarted.png");
  EXPECT_TRUE(Pixels(restarted, typedAgain) == typedPixels) << "the session path shows again";
  ASSERT_TRUE(testx::Xdo("key Escape"));
  EXPECT_TRUE(program->WaitFor(20s));
}

// The session file chooser ("...") on the screen: the file the user picks
// in it fills the connection type box, which the program keeps as its
// connection when it closes.
TEST(GlancerRoad, TheSessionFileChooserFillsTheConnectionTypeBox) {
  testx::XvfbServer server({"1600x1000x24"});
  TempDir registry, files;
  ScopedEnvironment environment;
  environment.Set("AURELON_REGISTRY_DIR", registry.path().string());
  environment.Set("SDL_AUDIODRIVER", "dummy");
  const std::filesystem::path session = files.path() / "chosen.ssf";
  std::ofstream(session) << "session";
  testx::ChildProcess program(AURELON_GLANCER);
  const auto window = AwaitWindow("Glancer");
  ASSERT_TRUE(window) << "no main dialog";
  GlancerWalk walk(*window);
  const RECT box = walk.EditOnScreen(CGlancerDlg::kConnectionType);
  const std::string before = Pixels(display::ScreenCapture::Take(), box);
  ASSERT_TRUE(walk.Click(CGlancerDlg::kChooseSession));
  ASSERT_TRUE(AwaitWindow("Open")) << "no chooser";
  SaveScreen(display::ScreenCapture::Take(), "glancer-chooser-open.png");
  // The chooser takes the keyboard as a click on it would give it.
  const std::string chooser = testx::XdoOutput("search --onlyvisible --name '^Open$'");
  ASSERT_TRUE(testx::Xdo("windowfocus --sync " + chooser.substr(0, chooser.find('\n'))));
  ASSERT_TRUE(testx::Xdo("key --delay 80 ctrl+l"));
  ASSERT_TRUE(testx::Xdo("type --delay 20 '" + session.string() + "'"));
  ASSERT_TRUE(testx::Xdo("key Return"));
  ASSERT_TRUE(AwaitGone("Open")) << "the chooser stayed";
  // The box shows the path in place of the name it started with.
  std::optional<display::ScreenCapture> shown;
  for (auto until = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < until;) {
    shown = display::ScreenCapture::Take();
    if (Pixels(*shown, box) != before) break;
  }
  SaveScreen(*shown, "glancer-chooser-chosen.png");
  EXPECT_NE(Pixels(*shown, box), before) << "the chosen path shows in the box";
  // Back to the dialog (a click into a field of it), which Escape closes.
  const RECT field = walk.OnScreen(CGlancerDlg::kRecordName);
  ASSERT_TRUE(testx::Xdo("mousemove " + std::to_string(field.left + 20) + " " + std::to_string((field.top + field.bottom) / 2) +
                         " click 1"));
  ASSERT_TRUE(testx::Xdo("key Escape"));
  ASSERT_TRUE(program.WaitFor(20s)) << "the program did not end";
  EXPECT_EQ(RegistryText(u"Connection", u"szConnectionType"), win32::FromUtf8(session.string()));
}

// Without a display the program says so and ends.
TEST(GlancerProgram, SaysSoWithoutADisplay) {
  FILE* pipe = ::popen((std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") + AURELON_GLANCER + " 2>&1").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  const int status = ::pclose(pipe);
  EXPECT_NE(status, 0);
  EXPECT_NE(output.find("Glancer: no display"), std::string::npos) << output;
}

}  // namespace
