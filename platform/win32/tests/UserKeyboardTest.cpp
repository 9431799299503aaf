// Key state: what GetKeyState and GetAsyncKeyState say while injected input
// is handled, and the characters TranslateMessage makes with it.
#include <gtest/gtest.h>

#include <thread>

#include "UserTestSupport.h"
#include "win32/Input.h"

namespace {

namespace input = win32::test;
using usertest::CreateTestWindow;
using usertest::Handler;

// Tests the high bit alone. The low bit means something else: toggled for GetKeyState, pressed
// since the last look for GetAsyncKeyState.
bool Down(SHORT state) { return (state & 0x8000) != 0; }

// What the window saw of the modifier keys when a button went down.
struct ClickSeen {
  int clicks = 0;
  bool ctrl = false;
  bool shift = false;
  bool asyncCtrl = false;
  UINT flags = 0;
};

// The handler keeps a reference to seen and the pointer typed, so both must outlive the window. It
// samples the key state while the click is being handled, since afterwards the modifiers are up
// again. With typed null, characters are not recorded.
HWND RecordingWindow(ClickSeen& seen, std::u16string* typed = nullptr) {
  Handler handler = [&seen, typed](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_LBUTTONDOWN) {
      ++seen.clicks;
      seen.ctrl = Down(GetKeyState(VK_CONTROL));
      seen.shift = Down(GetKeyState(VK_SHIFT));
      seen.asyncCtrl = Down(GetAsyncKeyState(VK_CONTROL));
      seen.flags = static_cast<UINT>(wParam);
    }
    if (message == WM_CHAR && typed) typed->push_back(static_cast<char16_t>(wParam));
    return std::nullopt;
  };
  return CreateTestWindow(handler);
}

TEST(UserKeyboard, ModifiersOfAClickAreDownWhileItIsHandledOnly) {
  ClickSeen seen;
  HWND hwnd = RecordingWindow(seen);
  // MK_CONTROL holds Ctrl for this one click: down inside the handler, up again once Click
  // returns.
  input::Click(hwnd, POINT{5, 5}, MK_CONTROL);
  EXPECT_EQ(seen.clicks, 1);
  EXPECT_TRUE(seen.ctrl);
  EXPECT_TRUE(seen.asyncCtrl);
  EXPECT_FALSE(seen.shift);
  EXPECT_FALSE(Down(GetKeyState(VK_CONTROL)));
  EXPECT_FALSE(Down(GetAsyncKeyState(VK_CONTROL)));

  // Shift held with a key: the click in between reports it in its flags
  // and in the key state; released, it is gone.
  input::KeyDown(hwnd, VK_SHIFT);
  EXPECT_TRUE(Down(GetKeyState(VK_SHIFT)));
  // Pressing the general Shift key also marks the left one as down.
  EXPECT_TRUE(Down(GetKeyState(VK_LSHIFT)));
  input::Click(hwnd, POINT{5, 5});
  EXPECT_TRUE(seen.shift);
  EXPECT_FALSE(seen.ctrl);
  // This click was given no modifier, so MK_SHIFT in its flags can come only from the key still
  // held.
  EXPECT_EQ(seen.flags & (MK_SHIFT | MK_CONTROL | MK_LBUTTON), static_cast<UINT>(MK_SHIFT | MK_LBUTTON));
  input::KeyUp(hwnd, VK_SHIFT);
  EXPECT_FALSE(Down(GetKeyState(VK_SHIFT)));
  input::Click(hwnd, POINT{5, 5});
  EXPECT_FALSE(seen.shift);
  DestroyWindow(hwnd);
}

TEST(UserKeyboard, StateMovesWhenTheMessageIsTakenNotWhenPosted) {
  ClickSeen seen;
  HWND hwnd = RecordingWindow(seen);
  PostMessage(hwnd, WM_KEYDOWN, VK_CONTROL, 1);
  EXPECT_FALSE(Down(GetKeyState(VK_CONTROL)));
  MSG msg;
  // PM_NOREMOVE leaves the message queued, so the key still counts as up; the removing call below
  // is what moves the state.
  ASSERT_TRUE(PeekMessage(&msg, hwnd, 0, 0, PM_NOREMOVE));
  EXPECT_FALSE(Down(GetKeyState(VK_CONTROL)));
  ASSERT_TRUE(PeekMessage(&msg, hwnd, 0, 0, PM_REMOVE));
  EXPECT_TRUE(Down(GetKeyState(VK_CONTROL)));
  // The async state is the process's: another thread sees the key down, and
  // the "pressed since" bit only once; its own key state is untouched.
  std::thread other([] {
    // Key state belongs to the thread, and this one has taken no key message.
    EXPECT_FALSE(Down(GetKeyState(VK_CONTROL)));
    // 0x8000 is down and 0x0001 is pressed since the last look. The first read clears the low bit,
    // so the second gives 0x8000 alone.
    EXPECT_EQ(GetAsyncKeyState(VK_CONTROL) & 0x8001, 0x8001);
    EXPECT_EQ(GetAsyncKeyState(VK_CONTROL) & 0x8001, 0x8000);
  });
  other.join();
  input::KeyUp(hwnd, VK_CONTROL);
  EXPECT_FALSE(Down(GetAsyncKeyState(VK_CONTROL)));
  DestroyWindow(hwnd);
}

struct TypedCase {
  const char* name;
  WORD modifier;  // 0 for none
  WORD key;
  char16_t expected;
};

class UserKeyboardTyping : public ::testing::TestWithParam<TypedCase> {};

TEST_P(UserKeyboardTyping, TranslateMessageTypesWithTheModifierState) {
  const TypedCase& c = GetParam();
  ClickSeen seen;
  std::u16string typed;
  HWND hwnd = RecordingWindow(seen, &typed);
  // The modifier has to go down before the key and come up after it, or the character would be
  // made without it. A modifier of 0 skips both steps.
  if (c.modifier) input::KeyDown(hwnd, c.modifier);
  input::PressKey(hwnd, c.key);
  if (c.modifier) input::KeyUp(hwnd, c.modifier);
  // Comparing with a string of length one also proves that pressing the modifier types nothing by
  // itself.
  EXPECT_EQ(typed, std::u16string(1, c.expected));
  DestroyWindow(hwnd);
}

// Control turns a letter into its low five bits: 'C' is 0x43, which gives 0x03.
INSTANTIATE_TEST_SUITE_P(Keys, UserKeyboardTyping,
                         ::testing::Values(TypedCase{"Plain", 0, 'A', u'a'}, TypedCase{"Shifted", VK_SHIFT, 'A', u'A'},
                                           TypedCase{"Control", VK_CONTROL, 'C', u'\x03'},
                                           TypedCase{"ShiftedDigit", VK_SHIFT, '1', u'!'},
                                           TypedCase{"Digit", 0, '7', u'7'}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UserKeyboard, CapsLockTogglesOnEachPress) {
  ClickSeen seen;
  std::u16string typed;
  HWND hwnd = RecordingWindow(seen, &typed);
  // The low bit is the toggle. Its starting value is read, not assumed, because other tests on
  // this thread share the key state.
  const bool before = (GetKeyState(VK_CAPITAL) & 1) != 0;
  input::PressKey(hwnd, VK_CAPITAL);
  EXPECT_NE((GetKeyState(VK_CAPITAL) & 1) != 0, before);
  input::PressKey(hwnd, 'Q');
  input::KeyDown(hwnd, VK_SHIFT);
  input::PressKey(hwnd, 'Q');
  input::KeyUp(hwnd, VK_SHIFT);
  input::PressKey(hwnd, VK_CAPITAL);
  EXPECT_EQ((GetKeyState(VK_CAPITAL) & 1) != 0, before);
  // Starting with the lock off, the first press turns it on, so plain Q types 'Q' and Shift
  // reverses that to 'q'. Starting with it on gives the opposite pair.
  EXPECT_EQ(typed, before ? u"qQ" : u"Qq");
  DestroyWindow(hwnd);
}

TEST(UserKeyboard, KeyboardStateCanBeReadAndReplaced) {
  BYTE keys[256] = {};
  ASSERT_TRUE(GetKeyboardState(keys));
  BYTE changed[256] = {};
  std::copy(std::begin(keys), std::end(keys), changed);
  // In the byte array 0x80 is the down bit, which GetKeyState reports as 0x8000. The change is
  // made to a copy so that the original can be put back below.
  changed[VK_MENU] = 0x80;
  ASSERT_TRUE(SetKeyboardState(changed));
  EXPECT_TRUE(Down(GetKeyState(VK_MENU)));
  ASSERT_TRUE(SetKeyboardState(keys));
  EXPECT_FALSE(Down(GetKeyState(VK_MENU)));
  EXPECT_FALSE(GetKeyboardState(nullptr));
}

}  // namespace
