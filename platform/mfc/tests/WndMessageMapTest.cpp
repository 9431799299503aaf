/*
 * Creates real windows and checks that messages sent to them end in the handlers their message
 * maps name. CRecordingWnd logs calls in seen or answers with a computed result, CDerivedWnd
 * replaces one of its entries, and CCountingEdit sits in front of an existing edit control.
 * SendMessage runs the handler before it returns, so seen lists the calls in the order the test
 * made them; the timer test pumps the message queue instead.
 */
#include <gtest/gtest.h>

#include <vector>

#include "mfc/AfxWin.h"

namespace {

constexpr UINT kButton = 2001;
constexpr UINT kFirstTool = 3000;
constexpr UINT kLastTool = 3009;
// The system assigns this id at run time, so it is a variable and cannot be a constant like the
// ids above.
UINT registeredPing = RegisterWindowMessage(u"WndMessageMapTest.Ping");

// A window that records what its map sent where.
class CRecordingWnd : public CWnd {
 public:
  // One label and number per recorded call, in order. OnUser and OnPing leave no entry; their
  // return values are checked instead.
  std::vector<std::pair<const char*, UINT_PTR>> seen;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT create) {
    seen.emplace_back("create", 0);
    return CWnd::OnCreate(create);
  }
  afx_msg void OnTimer(UINT_PTR id) { seen.emplace_back("timer", id); }
  afx_msg LRESULT OnUser(WPARAM wParam, LPARAM) { return static_cast<LRESULT>(wParam) + 1; }
  afx_msg LRESULT OnPing(WPARAM, LPARAM) { return 99; }
  afx_msg void OnButton() { seen.emplace_back("button", kButton); }
  afx_msg void OnTool(UINT id) { seen.emplace_back("tool", id); }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRecordingWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_TIMER()
  ON_MESSAGE(WM_USER + 1, &CRecordingWnd::OnUser)
  ON_REGISTERED_MESSAGE(registeredPing, &CRecordingWnd::OnPing)
  ON_BN_CLICKED(kButton, &CRecordingWnd::OnButton)
  ON_COMMAND_RANGE(kFirstTool, kLastTool, &CRecordingWnd::OnTool)
END_MESSAGE_MAP()

// A derived map takes over one entry and keeps the rest of its base's.
class CDerivedWnd : public CRecordingWnd {
 protected:
  afx_msg void OnTimer(UINT_PTR id) { seen.emplace_back("derived timer", id); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDerivedWnd, CRecordingWnd)
  ON_WM_TIMER()
END_MESSAGE_MAP()

TEST(WndMessageMap, MessagesCommandsAndNotificationsReachTheirMembers) {
  CRecordingWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"Recorder", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, 0));
  EXPECT_EQ(CWnd::FromHandlePermanent(wnd.m_hWnd), &wnd);
  EXPECT_EQ(wnd.SendMessage(WM_TIMER, 5), 0);
  EXPECT_EQ(wnd.SendMessage(WM_USER + 1, 41), 42);
  EXPECT_EQ(wnd.SendMessage(registeredPing), 99);

  CButton button;
  ASSERT_TRUE(button.Create(u"Go", WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 80, 30), &wnd, kButton));
  // BM_CLICK makes the button send its parent a WM_COMMAND with BN_CLICKED, so the click is tested
  // from the control through to OnButton.
  button.SendMessage(BM_CLICK);
  wnd.SendMessage(WM_COMMAND, MAKEWPARAM(kFirstTool + 3, 0));
  wnd.SendMessage(WM_COMMAND, MAKEWPARAM(kLastTool + 1, 0));  // outside the range: nobody

  // What the map leaves alone goes to the default procedure.
  wnd.SetWindowText(u"through Default");
  CString text;
  wnd.GetWindowText(text);
  EXPECT_EQ(text, u"through Default");
  EXPECT_EQ(wnd.seen, (std::vector<std::pair<const char*, UINT_PTR>>{
                          {"create", 0}, {"timer", 5}, {"button", kButton}, {"tool", kFirstTool + 3}}));
  wnd.DestroyWindow();
  EXPECT_EQ(wnd.m_hWnd, nullptr);
}

TEST(WndMessageMap, ADerivedMapOverridesOneEntryAndInheritsTheRest) {
  CDerivedWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  wnd.SendMessage(WM_TIMER, 7);
  EXPECT_EQ(wnd.SendMessage(WM_USER + 1, 1), 2);
  // The WM_USER + 1 message came later but records nothing, so the timer entry is still the last.
  EXPECT_EQ(wnd.seen.back(), (std::pair<const char*, UINT_PTR>{"derived timer", 7}));
}

TEST(WndMessageMap, TimersOfAWindowArriveThroughItsMap) {
  CRecordingWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  wnd.SetTimer(3, 10);
  // WM_TIMER comes through the queue, so the loop dispatches until OnTimer has run. OnCreate has
  // already added an entry, which makes back() valid on the first pass.
  MSG msg;
  while (wnd.seen.back().first != std::string_view("timer") && ::GetMessage(&msg, nullptr, 0, 0)) ::DispatchMessage(&msg);
  EXPECT_EQ(wnd.seen.back().second, 3u);
  wnd.KillTimer(3);
}

// Subclassing an existing control: the CWnd sees its messages first and
// hands them on to the control's own procedure.
class CCountingEdit : public CEdit {
 public:
  int characters = 0;

 protected:
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    ++characters;
    if (nChar != 'x') CEdit::OnChar(nChar, nRepCnt, nFlags);  // 'x' never reaches the control
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCountingEdit, CEdit)
  ON_WM_CHAR()
END_MESSAGE_MAP()

TEST(WndMessageMap, ASubclassedControlChainsToItsOwnProcedure) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, u"", WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0));
  HWND edit = ::CreateWindowEx(0, u"Edit", u"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, parent.m_hWnd,
                               reinterpret_cast<HMENU>(10), nullptr, nullptr);
  CCountingEdit counting;
  ASSERT_TRUE(counting.SubclassWindow(edit));
  // All three characters are counted, but 'x' is held back, so the control's text becomes "ab".
  for (char16_t c : std::u16string(u"axb")) ::SendMessage(edit, WM_CHAR, c, 0);
  CString text;
  counting.GetWindowText(text);
  EXPECT_EQ(text, u"ab");
  EXPECT_EQ(counting.characters, 3);
  EXPECT_EQ(counting.UnsubclassWindow(), edit);
  ::SendMessage(edit, WM_CHAR, 'c', 0);
  // With the control's own procedure restored, 'c' reaches the edit control without passing
  // OnChar, so the count stays at 3.
  EXPECT_EQ(counting.characters, 3);
}

}  // namespace
