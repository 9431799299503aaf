// Walking the real Focusline on its private X server: waiting for what it
// shows, following its top-level windows as they come and go, finding a
// dialog's controls where the program lays them out, and clicking them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <functional>
#include <future>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "FocuslineOnScreen.h"
#include "datafiles/LanguageTexts.h"
#include "mfc/CDialog.h"
#include "win32/Utf.h"

namespace focuslinex {

// The waits are long for a busy machine; each ends as soon as it can.
inline constexpr std::chrono::milliseconds kPatience{90000};

// The screenshot being written, if any: it is waited for before the next
// is, and at the test program's end.
inline std::future<bool>& ShotBeingWritten() {
  static std::future<bool> writing;
  return writing;
}

// A screenshot for looking at, in the build's renders folder. The screen is
// taken at once; its file is written while the walk goes on (a PNG of the
// whole screen takes several captures' time to compress).
inline void SaveScreen(const std::string& fileName) {
  std::filesystem::create_directories(AURELON_RENDER_DIR);
  std::future<bool>& writing = ShotBeingWritten();
  if (writing.valid()) writing.wait();
  writing = std::async(std::launch::async,
                       [shot = display::ScreenCapture::Take(), path = std::filesystem::path(AURELON_RENDER_DIR) / fileName] {
                         return shot.SavePng(path);
                       });
}

inline bool AwaitScreen(const std::function<bool(const display::ScreenCapture&)>& shows,
                        std::chrono::milliseconds span = kPatience) {
  const auto deadline = std::chrono::steady_clock::now() + span;
  while (std::chrono::steady_clock::now() < deadline) {
    if (shows(display::ScreenCapture::Take())) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }
  return false;
}

// The place of the first window `search` finds once it has settled: a
// window may show before it is moved to its place.
inline std::optional<ScreenRect> AwaitWindow(const std::string& search) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  std::optional<ScreenRect> before;
  while (std::chrono::steady_clock::now() < deadline) {
    auto rect = FindWindowRect(search);
    if (rect && before && SamePlace(*rect, *before)) return rect;
    before = rect;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return std::nullopt;
}

// Waits until `search` finds no shown window.
inline bool AwaitNoWindow(const std::string& search) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (FindWindowRect(search)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }
  return true;
}

// xdotool's search for the window whose caption is exactly the numbered text.
inline std::string CaptionSearch(int text) {
  return "--name '^" + win32::ToUtf8(LoadLangString(text).GetString()) + "$'";
}

inline std::optional<ScreenRect> AwaitCaption(int text) { return AwaitWindow(CaptionSearch(text)); }

inline bool ClickIn(const ScreenRect& window, POINT at) { return ClickAt(window.x + at.x, window.y + at.y); }

// ---- The file-names hint of a first start ----

// The grey face of a dialog.
inline bool IsDialogFace(COLORREF colour) {
  return GetRValue(colour) > 180 && GetGValue(colour) > 180 && GetBValue(colour) > 180;
}

// The hint shows over the launcher's top left.
inline bool HintShown(const display::ScreenCapture& screen) { return IsDialogFace(screen.At(150, 150)); }

// The hint is answered with OK, its "do not show again" ticked first when
// asked, and waited out.
inline testing::AssertionResult DismissFileNamesHint(bool notAgain) {
  if (!AwaitScreen(HintShown)) return testing::AssertionFailure() << "no file-names hint";
  const auto hint = AwaitWindow("--name 'Mostrar los nombres'");
  if (!hint) return testing::AssertionFailure() << "the hint has no window";
  if (notAgain && !ClickIn(*hint, POINT{24, 127})) return testing::AssertionFailure() << "no tick";
  if (!ClickIn(*hint, POINT{250, 160})) return testing::AssertionFailure() << "no click on OK";
  if (!AwaitScreen([](const display::ScreenCapture& screen) { return !HintShown(screen); }))
    return testing::AssertionFailure() << "the hint stayed";
  return testing::AssertionSuccess();
}

// ---- The program's windows ----

// A shown window of the program.
struct Shown {
  std::string id;
  ScreenRect rect;
};

inline bool ClickIn(const Shown& window, POINT at) { return ClickIn(window.rect, at); }

inline std::string XdoLine(const std::string& arguments) {
  std::string line = testx::XdoOutput(arguments);
  if (!line.empty() && line.back() == '\n') line.pop_back();
  return line;
}

// The first window `search` finds, once it has settled in its place.
inline std::optional<Shown> AwaitShownWindow(const std::string& search) {
  const auto rect = AwaitWindow(search);
  if (!rect) return std::nullopt;
  const std::string ids = testx::XdoOutput("search --onlyvisible " + search);
  return Shown{ids.substr(0, ids.find('\n')), *rect};
}

// The program's launcher once it has settled in its place.
inline std::optional<Shown> ShownLauncher(pid_t pid) {
  return AwaitShownWindow("--all --pid " + std::to_string(pid) + " --classname '#32770'");
}

// The window whose caption is exactly the numbered text, once settled.
inline std::optional<Shown> AwaitShownCaption(int text) { return AwaitShownWindow(CaptionSearch(text)); }

// Whether keys typed now reach the window: the X keyboard focus is on it,
// or the focus follows the pointer (PointerRoot, or the root window, where
// the server reverts it when a focused window goes) and the pointer is
// over the window.
inline bool KeysReach(const Shown& window) {
  const std::string focus = XdoLine("getwindowfocus -f");
  if (focus == window.id) return true;
  const std::string root = XdoLine("search --maxdepth 0 --name ''");
  if (focus != "1" && focus != root) return false;
  int x = -1, y = -1;
  const std::string pointer = XdoLine("getmouselocation");
  if (std::sscanf(pointer.c_str(), "x:%d y:%d", &x, &y) != 2) return false;
  return x >= window.rect.x && x < window.rect.x + window.rect.width && y >= window.rect.y &&
         y < window.rect.y + window.rect.height;
}

// Keys typed from now on reach the window. The program moves the focus
// when it has taken a click that activates a window, after the click has
// gone.
inline bool AwaitFocus(const Shown& window) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < deadline) {
    if (KeysReach(window)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// The window's picture once it has stopped changing: the same in several
// captures running (a window paints its controls one after another).
inline bool AwaitStillPicture(const Shown& window) {
  const RECT whole{window.rect.x, window.rect.y, window.rect.x + window.rect.width, window.rect.y + window.rect.height};
  std::optional<display::ScreenCapture> before;
  int sameRunning = 0;
  return AwaitScreen([&](const display::ScreenCapture& screen) {
    bool same = before.has_value();
    for (LONG y = whole.top; same && y < whole.bottom; ++y)
      for (LONG x = whole.left; same && x < whole.right; ++x) same = screen.At(x, y) == before->At(x, y);
    sameRunning = same ? sameRunning + 1 : 0;
    before = screen;
    return sameRunning >= 3;
  });
}

// ---- Menus from the keyboard ----

// The letter underlined in a menu bar text.
inline std::string Mnemonic(int text) {
  const std::string caption = win32::ToUtf8(LoadLangString(text).GetString());
  const size_t at = caption.find('&');
  return at == std::string::npos ? std::string(1, char(std::tolower(caption[0])))
                                 : std::string(1, char(std::tolower(caption[at + 1])));
}

// A drop-down of the window's menu bar opened from the keyboard, its first
// item highlighted, then `keys` (xdotool's names, space-separated); done
// once the menus have closed. Once a menu is up it takes every key in the
// order typed, wherever the focus is, and opens a submenu as it takes the
// key that asks for one: the keys go in one stroke.
inline testing::AssertionResult MenuKeys(const Shown& window, int barText, const std::string& keys) {
  if (!ClickIn(window, POINT{window.rect.width / 2, 8})) return testing::AssertionFailure() << "no click";
  if (!AwaitFocus(window)) return testing::AssertionFailure() << "the window did not take the keyboard";
  if (!testx::Xdo("key alt+" + Mnemonic(barText))) return testing::AssertionFailure() << "no menu key";
  if (!AwaitWindow("--classname AurelonPopupMenu")) return testing::AssertionFailure() << "no drop-down";
  if (!testx::Xdo("key " + keys)) return testing::AssertionFailure() << "no keys " << keys;
  // The drop-downs close before the command's window shows.
  if (!AwaitNoWindow("--classname AurelonPopupMenu")) return testing::AssertionFailure() << "the menu stayed";
  return testing::AssertionSuccess();
}

// Whether the window's caption is the numbered text.
inline bool HasCaption(const std::string& id, int text) {
  return XdoLine("getwindowname " + id) == win32::ToUtf8(LoadLangString(text).GetString());
}
inline bool HasCaption(const Shown& window, int text) { return HasCaption(window.id, text); }

// A property of a shown X window as xprop prints it after its name (the
// class: "\"AurelonMessageBox\", \"AurelonMessageBox\""); empty when the
// window has none.
inline std::string WindowProperty(const std::string& id, const std::string& property) {
  const std::string command = "xprop -notype -id " + id + " " + property + " 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return {};
  std::string line;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) line += buffer;
  ::pclose(pipe);
  const std::string prefix = property + " = ";
  if (line.rfind(prefix, 0) != 0) return {};
  line.erase(0, prefix.size());
  if (!line.empty() && line.back() == '\n') line.pop_back();
  return line;
}

// The window a step of a walk waits for, told by what the display gives
// the program's window: a dialog by its template (the role of its X
// window is the template's number), a message box by its class and
// caption, a frame window by its class, any window by its caption.
using Wanted = std::function<bool(const std::string& id)>;

inline Wanted DialogOf(UINT templateId) {
  const std::string role = "\"" + std::to_string(templateId) + "\"";
  return [role](const std::string& id) { return WindowProperty(id, "WM_WINDOW_ROLE") == role; };
}

inline Wanted MessageBoxCaptioned(int text) {
  return [text](const std::string& id) {
    return WindowProperty(id, "WM_CLASS") == "\"AurelonMessageBox\", \"AurelonMessageBox\"" && HasCaption(id, text);
  };
}

// The program's own message box, captioned with its title.
inline Wanted ProgramMessage() { return MessageBoxCaptioned(102); }

inline Wanted Captioned(int text) {
  return [text](const std::string& id) { return HasCaption(id, text); };
}

inline Wanted Named(const std::string& name) {
  return [name](const std::string& id) { return XdoLine("getwindowname " + id) == name; };
}

// A frame window of the framework (the session, replay and review
// windows): its class is one the framework registers.
inline Wanted FrameWindow() {
  return [](const std::string& id) { return WindowProperty(id, "WM_CLASS").rfind("\"Afx:", 0) == 0; };
}

// Follows the program's top-level windows as they come and go.
class ProgramWindows {
 public:
  explicit ProgramWindows(pid_t pid) : pid_(pid) {}

  // The next window the program shows, beside those known, that is the
  // one wanted, once it has settled in its place; it is known from then
  // on. Whatever else shows first or meanwhile (a progress box, the
  // processor-load warning a busy machine brings at any step, a wait box)
  // is passed by and stays unknown.
  std::optional<Shown> AwaitNew(const Wanted& wanted) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    std::optional<Shown> before;
    while (std::chrono::steady_clock::now() < deadline) {
      const std::optional<Shown> now = FirstNew(wanted);
      if (now && before && now->id == before->id && SamePlace(now->rect, before->rect)) {
        known_.insert(now->id);
        return now;
      }
      before = now;
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    return std::nullopt;
  }
  // Whether a window not known shows now that is one `wanted` tells.
  bool ShowsNew(const Wanted& wanted) const { return FirstNew(wanted).has_value(); }
  // Waits until the window is no longer shown.
  bool AwaitGone(const Shown& window) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
      if (!Visible().count(window.id)) {
        known_.erase(window.id);
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  void KnowAllShown() {
    for (const std::string& id : Visible()) known_.insert(id);
  }

 private:
  std::set<std::string> Visible() const {
    std::istringstream lines(testx::XdoOutput("search --onlyvisible --pid " + std::to_string(pid_)));
    std::set<std::string> ids;
    for (std::string line; std::getline(lines, line);)
      if (!line.empty()) ids.insert(line);
    return ids;
  }

  std::optional<Shown> FirstNew(const Wanted& wanted) const {
    for (const std::string& id : Visible()) {
      if (known_.count(id) || !wanted(id)) continue;
      if (auto rect = GeometryOf(id)) return Shown{id, *rect};
    }
    return std::nullopt;
  }

  pid_t pid_;
  std::set<std::string> known_;
};

// Where a dialog's controls sit, relative to its window's corner, as its
// template lays them out: a plain dialog of the same template in this
// process (the dialog's class registers its template when first made).
class TemplatePlaces {
 public:
  explicit TemplatePlaces(UINT templateId) : dialog_(templateId) { dialog_.Create(templateId); }
  ~TemplatePlaces() { dialog_.DestroyWindow(); }
  TemplatePlaces(const TemplatePlaces&) = delete;
  TemplatePlaces& operator=(const TemplatePlaces&) = delete;

  POINT Centre(int id) const {
    const RECT r = Item(id);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  // A point (dx, dy) from the control's top left corner.
  POINT Inside(int id, int dx, int dy) const {
    const RECT r = Item(id);
    return POINT{r.left + dx, r.top + dy};
  }
  // The control's rectangle from the window's top left corner.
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

// Whether the control shows dark text on its face (its border left out):
// dark pixels in several columns, so that a caret alone is no text.
inline bool ShowsText(const display::ScreenCapture& screen, const Shown& window, const RECT& control) {
  int darkColumns = 0;
  for (int x = control.left + 3; x < control.right - 3; ++x)
    for (int y = control.top + 3; y < control.bottom - 3; ++y) {
      const COLORREF c = screen.At(window.rect.x + x, window.rect.y + y);
      if (GetRValue(c) < 100 && GetGValue(c) < 100 && GetBValue(c) < 100) {
        ++darkColumns;
        break;
      }
    }
  return darkColumns >= 4;
}

// Types into an empty edit control and waits until the text shows. A busy
// program may take the keys before its dialog has the keyboard focus, and
// lose them: the field then stays empty, and the click and the keys are
// given again.
inline testing::AssertionResult TypeIntoEmptyField(const Shown& window, const TemplatePlaces& places, int id,
                                                   const std::string& text) {
  const RECT field = places.Item(id);
  const auto shown = [&](const display::ScreenCapture& screen) { return ShowsText(screen, window, field); };
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (!ClickIn(window, places.Centre(id))) return testing::AssertionFailure() << "no click in the field";
    if (!testx::Xdo("type '" + text + "'")) return testing::AssertionFailure() << "no typing";
    if (AwaitScreen(shown, std::chrono::milliseconds(8000))) return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << "the typed text never showed";
}

// The buttons of a message box, left to right, sit centred on its bottom
// row: 75 pixels wide with 6 between them.
inline POINT MessageBoxButton(const Shown& box, int index, int count) {
  const int row = count * 75 + (count - 1) * 6;
  return POINT{box.rect.width / 2 - row / 2 + index * 81 + 37, box.rect.height - 25};
}

// ---- Choosing in a dialog's lists ----

// A list row's background: white, or marked as selected (the dark
// highlight blue with the focus, a grey without).
inline bool IsWhite(COLORREF colour) { return colour == RGB(255, 255, 255); }
inline bool IsMarkedRow(COLORREF colour) {
  const int red = GetRValue(colour), green = GetGValue(colour), blue = GetBValue(colour);
  const bool highlight = blue > 90 && blue - red > 60;
  const bool grey = std::max({red, green, blue}) - std::min({red, green, blue}) < 20 && red > 150 && red < 245;
  return highlight || grey;
}

// A list of a dialog holds one row, marked as chosen: its first row is
// marked, the second white (probed at `x`, in a cell clear of any text).
inline testing::AssertionResult OnlyFirstRowMarked(const Shown& dialog, UINT templateId, int listId, int x) {
  const TemplatePlaces places(templateId);
  const POINT first = places.Inside(listId, x, 28);
  const POINT second = places.Inside(listId, x, 46);
  COLORREF firstColour = 0, secondColour = 0;
  const bool marked = AwaitScreen([&](const display::ScreenCapture& screen) {
    firstColour = screen.At(dialog.rect.x + first.x, dialog.rect.y + first.y);
    secondColour = screen.At(dialog.rect.x + second.x, dialog.rect.y + second.y);
    return IsMarkedRow(firstColour) && IsWhite(secondColour);
  });
  if (marked) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "the first row is not the one chosen: " << std::hex << firstColour << " "
                                     << secondColour;
}

// The first row of a list shows its text: dark pixels near its left end.
inline testing::AssertionResult FirstRowFilled(const Shown& dialog, UINT templateId, int listId) {
  const POINT corner = TemplatePlaces(templateId).Inside(listId, 0, 20);
  const bool filled = AwaitScreen([&](const display::ScreenCapture& screen) {
    for (int y = 2; y < 14; ++y)
      for (int x = 4; x < 60; ++x)
        if (GetGValue(screen.At(dialog.rect.x + corner.x + x, dialog.rect.y + corner.y + y)) < 80) return true;
    return false;
  });
  return filled ? testing::AssertionSuccess() : testing::AssertionFailure() << "the list stayed empty";
}

// The first row of a dialog's list picked with the mouse.
inline testing::AssertionResult PickFirstRow(const Shown& dialog, UINT templateId, int listId) {
  if (!FirstRowFilled(dialog, templateId, listId)) return testing::AssertionFailure() << "nothing to pick";
  if (!ClickIn(dialog, TemplatePlaces(templateId).Inside(listId, 30, 28)))
    return testing::AssertionFailure() << "no click";
  return OnlyFirstRowMarked(dialog, templateId, listId, 185);
}

}  // namespace focuslinex
