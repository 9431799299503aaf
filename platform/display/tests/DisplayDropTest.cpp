// Files dragged from another program (XDND) and dropped on our windows.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "DisplayTestSupport.h"
#include "PeerProcess.h"
#include "win32/ShellDrop.h"
#include "win32/Utf.h"

namespace {

namespace fs = std::filesystem;
using testx::Xdo;

struct DroppedFiles {
  std::mutex mutex;
  std::vector<std::u16string> names;
  POINT point{};
  bool inClient = false;
};

// Takes a drop as a window that accepts files does, and frees it.
void TakeDrop(HDROP drop, DroppedFiles& dropped) {
  std::lock_guard lock(dropped.mutex);
  for (UINT i = 0; i < DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0); ++i) {
    char16_t name[MAX_PATH] = {};
    DragQueryFile(drop, i, name, MAX_PATH);
    dropped.names.push_back(name);
  }
  dropped.inClient = DragQueryPoint(drop, &dropped.point) != FALSE;
  DragFinish(drop);
}

// The user drags from the other program's window to a screen point, in
// steps as a hand does.
void DragFromPeerTo(POINT target) {
  Xdo("mousemove 700 475 mousedown 1");
  for (int step = 1; step <= 12; ++step) {
    const int x = 700 + (target.x - 700) * step / 12, y = 475 + (target.y - 475) * step / 12;
    Xdo("mousemove " + std::to_string(x) + " " + std::to_string(y));
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  Xdo("mouseup 1");
}

TEST(DisplayDrop, AFileDraggedFromAnotherProgramReachesTheWindowThatTakesFiles) {
  const fs::path file = fs::temp_directory_path() / ("Sesión " + std::to_string(::getpid()) + ".qzr");
  std::ofstream(file) << "session";
  DroppedFiles dropped;
  HWND frame = painttest::MakeWindow(GetSysColor(COLOR_WINDOW), RECT{100, 100, 460, 360}, WS_OVERLAPPEDWINDOW, nullptr,
                                     [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
                                       if (message != WM_DROPFILES) return std::nullopt;
                                       TakeDrop(reinterpret_cast<HDROP>(wParam), dropped);
                                       return 0;
                                     });
  DragAcceptFiles(frame, TRUE);
  // A child that takes no files: its parent gets what is dropped on it.
  HWND child = painttest::MakeWindow(RGB(0, 128, 0), RECT{40, 40, 200, 160}, WS_CHILD | WS_VISIBLE, frame);
  ShowWindow(frame, SW_SHOW);
  ASSERT_TRUE(displaytest::PumpUntil([&] { return display::XWindowOf(frame) != 0; }));
  displaytest::PeerProcess peer({"drag-file", file.string()});
  ASSERT_TRUE(peer.Ready());
  POINT onChild{60, 50};
  ClientToScreen(child, &onChild);
  std::thread user(DragFromPeerTo, onChild);
  const bool arrived = displaytest::PumpUntil([&] {
    std::lock_guard lock(dropped.mutex);
    return !dropped.names.empty();
  });
  user.join();
  EXPECT_TRUE(arrived);
  std::lock_guard lock(dropped.mutex);
  EXPECT_EQ(dropped.names, std::vector<std::u16string>{win32::FromUtf8(file.string())});
  POINT expected = onChild;
  ScreenToClient(frame, &expected);
  EXPECT_TRUE(dropped.inClient);
  EXPECT_NEAR(dropped.point.x, expected.x, 1);
  EXPECT_NEAR(dropped.point.y, expected.y, 1);
  DestroyWindow(frame);
  fs::remove(file);
}

}  // namespace
