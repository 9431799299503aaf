// The step control: steps counted from items and their step length, the
// buttons each step leaves usable, and the event mode, which is centred
// over the session window and steps from the event at the review position.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "CurrentChannelSetTest.h"
#include "DialogTestSupport.h"
#include "dialogs/CVCRControl.h"

namespace vcrcontrol {

using namespace dialogtest;
using Vcr = CVCRControl;

// An owner that records the steps it is told, and for the event mode a
// list of event numbers with the review at one of them.
class Owner : public StepControlled {
 public:
  void ShowStep(int step) override {
    shown.push_back(step);
    review = step;
  }
  void OnStepControlClosed() override { control = nullptr; }
  int GetEventStepIndex(int direction) override { return std::clamp(review + direction, 1, events); }

  Vcr* control = nullptr;
  std::vector<int> shown;
  int events = 0;
  int review = 1;
};

class VCRControl : public CurrentChannelSetTest {
 public:
  void TearDown() override {
    if (owner.control) owner.control->DestroyWindow();
    parent.DestroyWindow();
    CurrentChannelSetTest::TearDown();
  }
  Vcr& Open(int step, int items, int perStep, Vcr::Mode mode, CPoint menuPoint = CPoint()) {
    if (!parent.m_hWnd) parent.CreateEx(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 100, 80, 600, 400, nullptr, nullptr);
    owner.control = new Vcr(&parent, &owner, step, items, perStep, mode);
    owner.control->SetMenuPoint(menuPoint);
    EXPECT_TRUE(owner.control->Create());
    // The control places and shows itself on its first timer tick.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!owner.control->IsWindowVisible() && std::chrono::steady_clock::now() < deadline) {
      MSG msg;
      while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return *owner.control;
  }
  // Which of First, Previous, Next, Last are usable: "FPNL", "-" for off.
  std::string Usable() const {
    std::string usable;
    const HWND hwnd = owner.control->m_hWnd;
    for (auto [id, letter] : {std::pair{Vcr::kFirstId, 'F'}, {Vcr::kPreviousId, 'P'}, {Vcr::kNextId, 'N'},
                              {Vcr::kLastId, 'L'}})
      usable += Enabled(hwnd, id) ? letter : '-';
    return usable;
  }

  CWnd parent;
  Owner owner;
};

TEST_F(VCRControl, SegmentsOfAnInstrumentAreCountedAndSteppedThrough) {
  Vcr& control = Open(1, 25, 10, Vcr::Mode::kInstrument);
  EXPECT_EQ(control.StepCount(), 3);
  EXPECT_EQ(Usable(), "--NL");
  control.Press(Vcr::kLastId);
  EXPECT_EQ(Usable(), "FP--");
  control.Press(Vcr::kNextId);  // disabled: nothing happens
  control.Press(Vcr::kAllId);
  EXPECT_EQ(Usable(), "F--L");
  control.Press(Vcr::kFirstId);
  control.Press(Vcr::kNextId);
  EXPECT_EQ(owner.shown, (std::vector<int>{3, 0, 1, 2}));
  EXPECT_EQ(Usable(), "FPNL");
  ClickButton(control.m_hWnd, IDOK);
  EXPECT_EQ(owner.control, nullptr);
}

TEST_F(VCRControl, ASingleStepLeavesAnInstrumentOnlyAllAndTheEventsFirstAndLast) {
  Open(0, 7, 10, Vcr::Mode::kInstrument);
  EXPECT_EQ(Usable(), "----");
  EXPECT_TRUE(Enabled(owner.control->m_hWnd, Vcr::kAllId));
  owner.control->DestroyWindow();
  owner.events = 1;
  Open(0, 1, 1, Vcr::Mode::kEvents);
  EXPECT_EQ(Usable(), "F--L");
  EXPECT_FALSE(Visible(owner.control->m_hWnd, Vcr::kAllId));
}

// Each button shows its icon centred on its face: dark where the icon's
// arrow, bar or tiles are (grey on a disabled button), the face beside
// them.
TEST_F(VCRControl, TheButtonsShowTheirIcons) {
  Vcr& control = Open(1, 30, 10, Vcr::Mode::kInstrument);  // First and Previous disabled
  const Picture picture(control.m_hWnd, "dialogs_VCRControl");
  const COLORREF face = GetSysColor(COLOR_BTNFACE), black = RGB(0, 0, 0), grey = GetSysColor(COLOR_GRAYTEXT);
  const struct {
    int id;
    POINT dark, light;  // inside the 16 x 16 icon
    COLORREF drawn;
  } cases[] = {
      {Vcr::kFirstId, {3, 7}, {5, 7}, grey},   {Vcr::kPreviousId, {5, 7}, {3, 7}, grey},
      {Vcr::kNextId, {10, 7}, {12, 7}, black}, {Vcr::kLastId, {12, 7}, {10, 3}, black},
      {Vcr::kAllId, {4, 4}, {7, 7}, black},
  };
  for (const auto& c : cases) {
    EXPECT_NE(::SendDlgItemMessage(control.m_hWnd, c.id, BM_GETIMAGE, IMAGE_ICON, 0), 0) << c.id;
    CRect button;
    ::GetClientRect(::GetDlgItem(control.m_hWnd, c.id), &button);
    const int left = (button.Width() - 16) / 2, top = (button.Height() - 16) / 2;
    EXPECT_EQ(picture.InItem(c.id, left + c.dark.x, top + c.dark.y), c.drawn) << c.id;
    EXPECT_EQ(picture.InItem(c.id, left + c.light.x, top + c.light.y), face) << c.id;
  }
}

// An instrument's control opens where the instrument's menu was opened,
// wherever the mouse has gone since; at the screen's right edge it opens to
// the left of that point.
TEST_F(VCRControl, AnInstrumentsControlOpensAtItsMenuPoint) {
  const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
  ::SetCursorPos(5, 5);
  Vcr& control = Open(1, 30, 10, Vcr::Mode::kInstrument, CPoint(300, 200));
  CRect window;
  control.GetWindowRect(&window);
  EXPECT_EQ(window.TopLeft(), CPoint(300, 200));
  control.DestroyWindow();
  Vcr& atEdge = Open(1, 30, 10, Vcr::Mode::kInstrument, CPoint(screenWidth - 10, 200));
  atEdge.GetWindowRect(&window);
  EXPECT_EQ(window.right, screenWidth - 10);
  EXPECT_EQ(window.top, 200);
}

TEST_F(VCRControl, TheEventModeIsCentredAndFollowsTheReviewMovedMeanwhile) {
  owner.events = 6;
  owner.review = 2;
  Vcr& control = Open(0, 6, 1, Vcr::Mode::kEvents);
  EXPECT_EQ(DialogItemText(control.m_hWnd, IDOK), Text(1004));
  EXPECT_EQ(control.CurrentStep(), 2);
  CRect window, over;
  control.GetWindowRect(&window);
  parent.GetWindowRect(&over);
  EXPECT_NEAR(window.CenterPoint().x, over.CenterPoint().x, 1);
  EXPECT_NEAR(window.CenterPoint().y, over.CenterPoint().y, 1);
  // The review moves to event 5: Next goes to 6, then stops there.
  owner.review = 5;
  Click(control.m_hWnd, Vcr::kNextId);
  EXPECT_EQ(control.CurrentStep(), 6);
  EXPECT_EQ(Usable(), "FP--");
  // Moved back to event 1: Previous still goes no further than 1.
  owner.review = 1;
  Click(control.m_hWnd, Vcr::kPreviousId);
  EXPECT_EQ(owner.shown, (std::vector<int>{6, 1}));
  ::SendMessage(control.m_hWnd, WM_CLOSE, 0, 0);
  EXPECT_EQ(owner.control, nullptr);
}

}  // namespace vcrcontrol
