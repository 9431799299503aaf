// Minimising and restoring on the display, by the program and by the user.
#include <mutex>
#include <vector>

#include "DisplayTestSupport.h"

namespace {

using displaytest::PumpUntil;
using testx::Xdo;

// Both tests compare whole message lists, so a repeated, extra or out-of-order WM_SIZE or
// WM_SYSCOMMAND fails them as surely as a lost one.
class DisplayMinimize : public testing::Test {
 protected:
  void SetUp() override {
    frame_ = painttest::MakeWindow(RGB(0, 160, 80), RECT{150, 150, 450, 350}, WS_OVERLAPPEDWINDOW, nullptr,
                                   [this](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
                                     if (message == WM_SIZE) sizes_.push_back(wParam);
                                     // Windows keeps the low four bits of a WM_SYSCOMMAND wParam
                                     // for itself, so they are masked off before comparing: 0xF023
                                     // counts as 0xF020, SC_MINIMIZE.
                                     if (message == WM_SYSCOMMAND) commands_.push_back(wParam & 0xFFF0);
                                     return std::nullopt;
                                   });
    ShowWindow(frame_, SW_SHOW);
    ASSERT_TRUE(PumpUntil([&] { return display::XWindowOf(frame_) != 0; }));
    xid_ = std::to_string(display::XWindowOf(frame_));
    // Drops any WM_SIZE from creating and first showing the frame, which would otherwise head the
    // lists compared below.
    sizes_.clear();
  }
  void TearDown() override { DestroyWindow(frame_); }

  // Looks for the frame's own fill colour on the screen, so it needs the window painted there, not
  // merely mapped.
  bool ShowsFrame() { return displaytest::ScreenAtClient(frame_, POINT{20, 20}) == RGB(0, 160, 80); }

  HWND frame_ = nullptr;
  std::string xid_;
  std::vector<WPARAM> sizes_;
  std::vector<WPARAM> commands_;
};

TEST_F(DisplayMinimize, TheProgramMinimisesOffTheScreenAndRestoresOnIt) {
  ShowWindow(frame_, SW_MINIMIZE);
  EXPECT_TRUE(PumpUntil([&] { return display::XWindowOf(frame_) == 0; }));
  ShowWindow(frame_, SW_RESTORE);
  // A non-zero X window comes first, so the screen is read only once there is a window again.
  EXPECT_TRUE(PumpUntil([&] { return display::XWindowOf(frame_) != 0 && ShowsFrame(); }));
  EXPECT_EQ(sizes_, (std::vector<WPARAM>{SIZE_MINIMIZED, SIZE_RESTORED}));
}

TEST_F(DisplayMinimize, TheUsersMinimisingAndRestoringComeAsSystemCommands) {
  // Another client unmapping the window is how a window manager iconifies
  // it; mapping it again brings it back.
  ASSERT_TRUE(Xdo("windowunmap " + xid_));
  EXPECT_TRUE(PumpUntil([&] { return IsIconic(frame_) != FALSE; }));
  // Uses the id taken in SetUp, so the same X window must outlast being iconified.
  ASSERT_TRUE(Xdo("windowmap " + xid_));
  EXPECT_TRUE(PumpUntil([&] { return !IsIconic(frame_) && ShowsFrame(); }));
  EXPECT_EQ(commands_, (std::vector<WPARAM>{SC_MINIMIZE, SC_RESTORE}));
  EXPECT_EQ(sizes_, (std::vector<WPARAM>{SIZE_MINIMIZED, SIZE_RESTORED}));
}

}  // namespace
