// Files dragged from another program (XDND) and dropped on our windows.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "DisplayTestSupport.h"
#include "PeerProcess.h"
#include "mfc/COleDropTarget.h"
#include "mfc/CWnd.h"
#include "win32/ShellDrop.h"
#include "win32/UserClipboard.h"
#include "win32/Utf.h"

namespace {

namespace fs = std::filesystem;
using testx::Xdo;

// What the window procedure stores and the test reads back. The mutex guards the names and the
// point; `point` is in client coordinates of the window that got the drop.
struct DroppedFiles {
  std::mutex mutex;
  std::vector<std::u16string> names;
  POINT point{};
  bool inClient = false;
};

// Takes a drop as a window that accepts files does, and frees it.
void TakeDrop(HDROP drop, DroppedFiles& dropped) {
  std::lock_guard lock(dropped.mutex);
  // The index 0xFFFFFFFF asks for the number of files instead of a name, so a drop of two files
  // runs this loop for 0 and 1.
  for (UINT i = 0; i < DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0); ++i) {
    char16_t name[MAX_PATH] = {};
    DragQueryFile(drop, i, name, MAX_PATH);
    dropped.names.push_back(name);
  }
  // The point has to be read before DragFinish, which frees the memory behind `drop`. The result
  // is FALSE when the drop fell outside the client area.
  dropped.inClient = DragQueryPoint(drop, &dropped.point) != FALSE;
  DragFinish(drop);
}

TEST(DisplayDrop, AFileDraggedFromAnotherProgramReachesTheWindowThatTakesFiles) {
  // The process id keeps runs side by side from sharing a file, and the accented letter makes the
  // path differ between UTF-8 and UTF-16, so a wrong conversion would show in the name.
  const fs::path file = fs::temp_directory_path() / ("Sesión " + std::to_string(::getpid()) + ".qzr");
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // anyone drags it.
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
  // The drag runs on its own thread because this one has to keep pumping messages for the window
  // while the drag goes on. The thread gets its own copy of the point.
  std::thread user(displaytest::DragFromPeerTo, onChild);
  const bool arrived = displaytest::PumpUntil([&] {
    std::lock_guard lock(dropped.mutex);
    return !dropped.names.empty();
  });
  // Joined before any check: a std::thread destroyed while still joinable ends the whole process.
  user.join();
  EXPECT_TRUE(arrived);
  std::lock_guard lock(dropped.mutex);
  EXPECT_EQ(dropped.names, std::vector<std::u16string>{win32::FromUtf8(file.string())});
  // The child sits at 40,40 in the frame and has no border, so its point 60,50 is 100,90 in the
  // frame, the window that takes the drop.
  POINT expected = onChild;
  ScreenToClient(frame, &expected);
  EXPECT_TRUE(dropped.inClient);
  EXPECT_NEAR(dropped.point.x, expected.x, 1);
  EXPECT_NEAR(dropped.point.y, expected.y, 1);
  DestroyWindow(frame);
  fs::remove(file);
}

// A drop target as a list of the program's registers it: it takes copies
// of anything, and reads the formats on offer in their order.
class RecordingTarget : public COleDropTarget {
 public:
  DROPEFFECT OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) override { return DROPEFFECT_COPY; }
  DROPEFFECT OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) override { return DROPEFFECT_COPY; }
  BOOL OnDrop(CWnd*, COleDataObject* data, DROPEFFECT, CPoint at) override {
    std::lock_guard lock(mutex);
    point = at;
    FORMATETC format{};
    // Each format that is read adds its own entry, so `received` shows which formats came and in
    // what order.
    while (data->GetNextFormat(&format)) {
      const HGLOBAL block = data->GetGlobalData(format.cfFormat);
      if (format.cfFormat == CF_HDROP) {
        // TakeDrop locks the mutex of this local object, not the target's, which is already held
        // here and can't be locked twice by one thread. It also frees the block through
        // DragFinish, whereas the text branch frees its block itself.
        DroppedFiles files;
        TakeDrop(block, files);
        for (const std::u16string& name : files.names) received.push_back(u"file:" + name);
      } else if (format.cfFormat == CF_UNICODETEXT) {
        received.push_back(u"text:" + win32::TextOfGlobal(block));
        GlobalFree(block);
      }
    }
    return TRUE;
  }
  std::mutex mutex;
  std::vector<std::u16string> received;
  POINT point{};
};

// Files and texts dragged from another program reach the drop target of
// the window under the pointer (here through a child without one), before
// any WM_DROPFILES.
TEST(DisplayDrop, AFileOrTextDraggedFromAnotherProgramReachesTheDropTarget) {
  const fs::path file = fs::temp_directory_path() / ("Vídeo " + std::to_string(::getpid()) + ".mp4");
  std::ofstream(file) << "video";
  const std::string text = "https://www.example.org/watch?v=Relajación€";
  struct Case {
    std::string peerCommand, offered;
    std::u16string expected;
  };
  // The prefix in `expected` tells which branch of OnDrop ran, so a file that arrived as plain
  // text would fail the comparison.
  const Case cases[] = {{"drag-file", file.string(), u"file:" + win32::FromUtf8(file.string())},
                        {"drag-text", text, u"text:" + win32::FromUtf8(text)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.peerCommand);
    bool droppedFiles = false;
    HWND frame = painttest::MakeWindow(GetSysColor(COLOR_WINDOW), RECT{100, 100, 460, 360}, WS_OVERLAPPEDWINDOW,
                                       nullptr, [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
                                         if (message != WM_DROPFILES) return std::nullopt;
                                         droppedFiles = true;
                                         DragFinish(reinterpret_cast<HDROP>(wParam));
                                         return 0;
                                       });
    // The frame takes WM_DROPFILES as well, so both ways are open and `droppedFiles` staying false
    // shows that the drop target went first.
    DragAcceptFiles(frame, TRUE);
    RecordingTarget target;
    ASSERT_TRUE(target.Register(CWnd::FromHandle(frame)));
    // A window has one drop target at a time, so registering again is refused.
    EXPECT_FALSE(target.Register(CWnd::FromHandle(frame)));
    HWND child = painttest::MakeWindow(RGB(0, 128, 0), RECT{40, 40, 200, 160}, WS_CHILD | WS_VISIBLE, frame);
    ShowWindow(frame, SW_SHOW);
    ASSERT_TRUE(displaytest::PumpUntil([&] { return display::XWindowOf(frame) != 0; }));
    displaytest::PeerProcess peer({c.peerCommand, c.offered});
    ASSERT_TRUE(peer.Ready());
    POINT onChild{60, 50};
    ClientToScreen(child, &onChild);
    std::thread user(displaytest::DragFromPeerTo, onChild);
    const bool arrived = displaytest::PumpUntil([&] {
      std::lock_guard lock(target.mutex);
      return !target.received.empty();
    });
    user.join();
    EXPECT_TRUE(arrived);
    {
      std::lock_guard lock(target.mutex);
      EXPECT_EQ(target.received, std::vector<std::u16string>{c.expected});
      POINT expected = onChild;
      ScreenToClient(frame, &expected);
      EXPECT_NEAR(target.point.x, expected.x, 1);
      EXPECT_NEAR(target.point.y, expected.y, 1);
    }
    EXPECT_FALSE(droppedFiles);
    DestroyWindow(frame);
  }
  fs::remove(file);
}

}  // namespace
