// The real Focusline on a private X server: an empty data root for it, the
// pixels that tell its launcher is shown, and where its windows are.
#pragma once

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include "ScopedEnvironment.h"
#include "XvfbServer.h"
#include "display/ScreenCapture.h"

namespace focuslinex {

// The screen the launcher is maximised on; its button column's places
// below hold for this size.
inline const std::string kScreen = "1280x1024x24";

// A point near the left end of each launcher button face, top to bottom,
// and one of the background picture below them.
inline constexpr POINT kButtonFaces[6] = {{940, 236}, {940, 317}, {940, 398}, {940, 479}, {940, 560}, {940, 641}};
inline constexpr POINT kBackground{100, 900};

// The button faces are the teal bitmap: green and blue alike and bright,
// little red. The background picture is a darker blue-green.
inline bool IsButtonFace(COLORREF colour) {
  const int red = GetRValue(colour), green = GetGValue(colour), blue = GetBValue(colour);
  return red < 60 && green > 140 && std::abs(green - blue) < 6;
}

inline bool IsBackground(COLORREF colour) {
  const int red = GetRValue(colour), green = GetGValue(colour), blue = GetBValue(colour);
  return red < 30 && green > 40 && blue > green && blue < 140;
}

inline bool LauncherShown(const display::ScreenCapture& screen) {
  if (!IsBackground(screen.At(kBackground.x, kBackground.y))) return false;
  for (const POINT& face : kButtonFaces)
    if (!IsButtonFace(screen.At(face.x, face.y))) return false;
  return true;
}

// Polls the screen until the launcher shows, at most `span`; answers how
// long it took, or nothing.
inline std::optional<std::chrono::milliseconds> WaitForLauncher(std::chrono::steady_clock::time_point since,
                                                                std::chrono::milliseconds span) {
  const auto deadline = since + span;
  while (std::chrono::steady_clock::now() < deadline) {
    if (LauncherShown(display::ScreenCapture::Take())) {
      return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return std::nullopt;
}

// A fresh, empty data root, registry and runtime folder for the programs
// this process starts; all of it goes with the object. Their launcher warns
// of a screen designer running anywhere: while the object lives, tests that
// run one wait.
class EmptyDataRoot {
 public:
  EmptyDataRoot() {
    std::string pattern = (std::filesystem::temp_directory_path() / "focusline-x-XXXXXX").string();
    base_ = ::mkdtemp(pattern.data());
    for (const char* folder : {"common", "documents", "registry", "runtime"})
      std::filesystem::create_directories(base_ / folder);
    std::filesystem::permissions(base_ / "runtime", std::filesystem::perms::owner_all);
    environment_.Set("AURELON_COMMON_APPDATA", (base_ / "common").string());
    environment_.Set("AURELON_DOCUMENTS", (base_ / "documents").string());
    environment_.Set("AURELON_REGISTRY_DIR", (base_ / "registry").string());
    // Where the running programs publish their windows to each other.
    environment_.Set("XDG_RUNTIME_DIR", (base_ / "runtime").string());
    environment_.Set("AURELON_LOCALE", "es_ES.UTF-8");
  }
  ~EmptyDataRoot() {
    std::error_code ignored;
    std::filesystem::remove_all(base_, ignored);
  }
  EmptyDataRoot(const EmptyDataRoot&) = delete;
  EmptyDataRoot& operator=(const EmptyDataRoot&) = delete;

  std::filesystem::path Path() const { return base_ / "common" / "Veltrane" / "Aurelon"; }

 private:
  std::filesystem::path base_;
  ScopedEnvironment environment_;
};

// Where a top-level X window is on the screen.
struct ScreenRect {
  int x = 0, y = 0, width = 0, height = 0;
};

// Where the X window of that id is.
inline std::optional<ScreenRect> GeometryOf(const std::string& window) {
  const std::string geometry = testx::XdoOutput("getwindowgeometry " + window);
  const auto position = geometry.find("Position:");
  const auto size = geometry.find("Geometry:");
  if (position == std::string::npos || size == std::string::npos) return std::nullopt;
  ScreenRect rect;
  if (std::sscanf(geometry.c_str() + position, "Position: %d,%d", &rect.x, &rect.y) != 2 ||
      std::sscanf(geometry.c_str() + size, "Geometry: %dx%d", &rect.width, &rect.height) != 2) {
    return std::nullopt;
  }
  return rect;
}

// The place of the first shown X window that `search` (xdotool's search
// options) finds.
inline std::optional<ScreenRect> FindWindowRect(const std::string& search) {
  const std::string window = testx::XdoOutput("search --onlyvisible " + search);
  if (window.empty()) return std::nullopt;
  return GeometryOf(window.substr(0, window.find('\n')));
}

inline bool SamePlace(const ScreenRect& a, const ScreenRect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// Waits until the X window of that id is at the same place in two readings
// running: a window may show before it is moved to its place.
inline bool AwaitSettled(const std::string& window) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  std::optional<ScreenRect> before;
  while (std::chrono::steady_clock::now() < deadline) {
    const auto now = GeometryOf(window);
    if (now && before && SamePlace(*now, *before)) return true;
    before = now;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  return false;
}

// A left click of the mouse at a point of the screen. xdotool waits its
// repeat delay after every click, even a single one (100 ms unless told):
// no wait here, each step waits on what the click brings.
inline bool ClickAt(int x, int y) {
  return testx::Xdo("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click --delay 0 1");
}

// A file's whole content.
inline std::string Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace focuslinex
