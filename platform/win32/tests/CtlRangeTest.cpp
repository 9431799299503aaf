// The range controls: up-down with its buddy, trackbar, progress bar and
// scroll bar, and what they tell their parent when the user moves them.
#include "CtlTestSupport.h"

namespace {

using ctltest::Notice;
using ctltest::Parent;
namespace input = win32::test;

// Each test sets a range and position by message, moves the control with simulated clicks, keys or
// drags, and compares the resulting position with the codes the parent recorded. Mouse points are
// client coordinates that depend on the sizes given to Make, so changing a size shifts what a
// click hits. Recorded notices accumulate, and the longer tests clear them between steps to check
// each action alone.
constexpr int kBuddy = 501;
constexpr int kSpin = 502;

TEST(CtlUpDown, ArrowClicksAskTheParentAndUpdateTheBuddy) {
  Parent parent;
  std::vector<std::pair<int, int>> deltas;
  // Captured by reference, so setting it later changes the answer of the hook already installed.
  bool refuse = false;
  parent.onNotify = [&](const NMHDR& header) -> std::optional<LRESULT> {
    if (header.code != UDN_DELTAPOS) return 0;
    const auto& notice = reinterpret_cast<const NMUPDOWN&>(header);
    deltas.emplace_back(notice.iPos, notice.iDelta);
    // A nonzero answer to UDN_DELTAPOS cancels the step. The delta is recorded before that, so
    // refused steps are seen too.
    return refuse ? TRUE : 0;
  };
  HWND edit = parent.Make(u"Edit", WS_BORDER, kBuddy, {0, 0, 80, 20});
  // UDS_AUTOBUDDY takes the previous window in z-order as buddy, so the edit has to be made first.
  HWND spin = parent.Make(UPDOWN_CLASS, UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT, kSpin, {80, 0, 96, 20});
  ASSERT_EQ(reinterpret_cast<HWND>(SendMessage(spin, UDM_GETBUDDY, 0, 0)), edit);
  SendMessage(spin, UDM_SETRANGE32, 0, 1500);
  SendMessage(spin, UDM_SETPOS32, 0, 999);
  EXPECT_EQ(ctltest::WindowText(edit), u"999");

  input::Click(spin, POINT{8, 2});  // the up arrow
  EXPECT_EQ(SendMessage(spin, UDM_GETPOS32, 0, 0), 1000);
  // Crossing from 999 to 1000 brings in the thousands separator, which UDS_SETBUDDYINT writes
  // unless UDS_NOTHOUSANDS is set.
  EXPECT_EQ(ctltest::WindowText(edit), u"1,000");
  EXPECT_EQ(deltas, (std::vector<std::pair<int, int>>{{999, 1}}));
  EXPECT_EQ(parent.Codes(WM_VSCROLL), (std::vector<int>{SB_THUMBPOSITION, SB_ENDSCROLL}));

  // The buddy's text is the position the next step starts from.
  SetWindowText(edit, u"20");
  input::Click(spin, POINT{8, 18});  // the down arrow
  EXPECT_EQ(SendMessage(spin, UDM_GETPOS32, 0, 0), 19);
  refuse = true;
  input::Click(spin, POINT{8, 18});
  EXPECT_EQ(SendMessage(spin, UDM_GETPOS32, 0, 0), 19);
  // The refused step was still proposed, from 19 by -1, while the position stayed.
  EXPECT_EQ(deltas.back(), (std::pair<int, int>{19, -1}));

  SetWindowText(edit, u"abc");
  BOOL error = FALSE;
  // The buddy's text is no number, so the position can't be read and the flag passed through
  // lParam is set.
  SendMessage(spin, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error));
  EXPECT_TRUE(error);
}

TEST(CtlUpDown, LimitsAndWrapping) {
  Parent parent;
  HWND plain = parent.Make(UPDOWN_CLASS, 0, kSpin, {0, 0, 16, 20});
  HWND wrapping = parent.Make(UPDOWN_CLASS, UDS_WRAP, kSpin + 1, {20, 0, 36, 20});
  for (HWND spin : {plain, wrapping}) {
    // Both controls start at the upper limit, so one step up either stays at 3 or wraps to 1.
    SendMessage(spin, UDM_SETRANGE, 0, MAKELPARAM(3, 1));  // upper 3, lower 1
    SendMessage(spin, UDM_SETPOS, 0, MAKELPARAM(3, 0));
    input::PressKey(spin, VK_UP);
  }
  EXPECT_EQ(LOWORD(SendMessage(plain, UDM_GETPOS, 0, 0)), 3);
  EXPECT_EQ(LOWORD(SendMessage(wrapping, UDM_GETPOS, 0, 0)), 1);
  EXPECT_EQ(SendMessage(plain, UDM_GETRANGE, 0, 0), MAKELONG(3, 1));
}

constexpr int kSlider = 601;

TEST(CtlTrackbar, KeysClicksAndDragsReportWithHScroll) {
  Parent parent;
  HWND slider = parent.Make(TRACKBAR_CLASS, TBS_HORZ | TBS_AUTOTICKS, kSlider, {0, 0, 216, 30});
  SendMessage(slider, TBM_SETRANGE, TRUE, MAKELPARAM(0, 200));
  SendMessage(slider, TBM_SETPOS, TRUE, 50);
  SendMessage(slider, TBM_SETPAGESIZE, 0, 40);
  EXPECT_EQ(SendMessage(slider, TBM_GETPOS, 0, 0), 50);
  EXPECT_TRUE(parent.notices.empty());  // program moves are silent

  input::PressKey(slider, VK_RIGHT);
  EXPECT_EQ(SendMessage(slider, TBM_GETPOS, 0, 0), 51);
  input::PressKey(slider, VK_NEXT);
  EXPECT_EQ(SendMessage(slider, TBM_GETPOS, 0, 0), 91);
  input::PressKey(slider, VK_END);
  EXPECT_EQ(SendMessage(slider, TBM_GETPOS, 0, 0), 200);
  // Each key sends its own code followed by TB_ENDTRACK: 50 + 1 = 51, a page of 40 gives 91, and
  // End goes to 200.
  EXPECT_EQ(parent.Codes(WM_HSCROLL), (std::vector<int>{TB_LINEDOWN, TB_ENDTRACK, TB_PAGEDOWN, TB_ENDTRACK,
                                                        TB_BOTTOM, TB_ENDTRACK}));

  parent.notices.clear();
  input::Click(slider, POINT{20, 15});  // left of the thumb: a page toward the click
  // One page back from 200 is 160, however far left the click was.
  EXPECT_EQ(SendMessage(slider, TBM_GETPOS, 0, 0), 160);
  EXPECT_EQ(parent.Codes(WM_HSCROLL), (std::vector<int>{TB_PAGEUP, TB_ENDTRACK}));

  parent.notices.clear();
  // The channel runs from 8 to 208: position 160 sits at 168, 100 at 108.
  input::Drag(slider, POINT{168, 15}, POINT{108, 15});
  EXPECT_EQ(SendMessage(slider, TBM_GETPOS, 0, 0), 100);
  EXPECT_EQ(parent.Codes(WM_HSCROLL), (std::vector<int>{TB_THUMBTRACK, TB_THUMBPOSITION, TB_ENDTRACK}));
  for (const auto& notice : parent.notices) EXPECT_EQ(notice.id, kSlider);

  SendMessage(slider, TBM_SETTICFREQ, 50, 0);
  EXPECT_EQ(SendMessage(slider, TBM_GETNUMTICS, 0, 0), 5);  // 50, 100, 150 and the two ends
  // The index counts from zero and leaves out the end ticks: 0 is 50 and 1 is 100.
  EXPECT_EQ(SendMessage(slider, TBM_GETTIC, 1, 0), 100);
}

TEST(CtlProgress, RangeStepAndWrap) {
  Parent parent;
  HWND bar = parent.Make(PROGRESS_CLASS, 0, 701, {0, 0, 100, 10});
  // Setting the range returns the previous one, here the default 0 to 100 packed into two words.
  EXPECT_EQ(SendMessage(bar, PBM_SETRANGE32, 10, 50), MAKELONG(0, 100));
  EXPECT_EQ(SendMessage(bar, PBM_GETPOS, 0, 0), 10);  // kept inside the new range
  EXPECT_EQ(SendMessage(bar, PBM_SETSTEP, 15, 0), 10);
  // PBM_STEPIT returns the position before the step, so the results 10, 25 and 40 lag one step
  // behind.
  EXPECT_EQ(SendMessage(bar, PBM_STEPIT, 0, 0), 10);
  EXPECT_EQ(SendMessage(bar, PBM_STEPIT, 0, 0), 25);
  EXPECT_EQ(SendMessage(bar, PBM_STEPIT, 0, 0), 40);
  // 55 is 5 past the end at 50, and that excess is carried on from the start: 10 + 5 = 15.
  EXPECT_EQ(SendMessage(bar, PBM_GETPOS, 0, 0), 15);  // 55 went past the end and started over
  // Unlike stepping, setting a position clamps: 99 becomes 50.
  EXPECT_EQ(SendMessage(bar, PBM_SETPOS, 99, 0), 15);
  EXPECT_EQ(SendMessage(bar, PBM_GETPOS, 0, 0), 50);
  PBRANGE range{};
  EXPECT_EQ(SendMessage(bar, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range)), 10);
  EXPECT_EQ(range.iHigh, 50);
}

TEST(CtlScrollBar, UserActionsTellTheParentWhichMovesIt) {
  Parent parent;
  HWND bar = parent.Make(WC_SCROLLBAR, SBS_VERT, 801, {0, 0, 16, 232});
  SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 200, 0};
  // The last position is 99 - 10 + 1 = 90, where the page just reaches the maximum; the 200 asked
  // for is cut to it.
  EXPECT_EQ(SendMessage(bar, SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&info)), 90);  // clamped to max - page + 1

  input::Click(bar, POINT{8, 4});  // the up arrow
  EXPECT_EQ(SendMessage(bar, SBM_GETPOS, 0, 0), 90);  // the bar itself stays
  EXPECT_EQ(parent.Codes(WM_VSCROLL), (std::vector<int>{SB_LINEUP, SB_ENDSCROLL}));
  parent.notices.clear();
  // At position 90 the thumb sits at the bottom end, so y = 40 lies in the track above it.
  input::Click(bar, POINT{8, 40});  // the track above the thumb
  EXPECT_EQ(parent.Codes(WM_VSCROLL), (std::vector<int>{SB_PAGEUP, SB_ENDSCROLL}));

  // Moves the thumb to the top of the track, so that the drag below starts on it.
  SendMessage(bar, SBM_SETPOS, 0, TRUE);
  parent.notices.clear();
  input::Drag(bar, POINT{8, 20}, POINT{8, 120});
  EXPECT_EQ(parent.Codes(WM_VSCROLL), (std::vector<int>{SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL}));
  SCROLLINFO read{sizeof read, SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(SendMessage(bar, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&read)));
  // The drag was reported to the parent, which set no new position, so the bar still stands at 0.
  EXPECT_EQ(read.nPos, 0);
  EXPECT_EQ(read.nPage, 10u);
  EXPECT_EQ(read.nMax, 99);
}

}  // namespace
