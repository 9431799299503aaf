// The notification area's icons as the process keeps them: adding, changing
// and removing by window and number, the fields each change gives, and the
// icons of a destroyed window gone with it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UserTestSupport.h"
#include "win32/ShellNotifyIcon.h"

namespace {

// Fills in every field from its arguments, whether or not flags names it, so a test can pass
// values that the call has to ignore. tip and its terminator must fit into szTip, since the copied
// length comes from tip alone.
NOTIFYICONDATAW Data(HWND hwnd, UINT id, UINT flags, UINT message = 0, UINT icon = 0, const char16_t* tip = u"") {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = hwnd;
  data.uID = id;
  data.uFlags = flags;
  data.uCallbackMessage = message;
  data.hIcon = reinterpret_cast<HICON>(static_cast<uintptr_t>(icon));
  std::char_traits<char16_t>::copy(data.szTip, tip, std::char_traits<char16_t>::length(tip) + 1);
  return data;
}

std::vector<UINT> IdsOf(HWND hwnd) {
  std::vector<UINT> ids;
  // Keeps the order of NotifyIcons and leaves out other windows, so icons from elsewhere do not
  // disturb the comparison.
  for (const auto& icon : win32::NotifyIcons())
    if (icon.hwnd == hwnd) ids.push_back(icon.id);
  return ids;
}

TEST(ShellNotifyIcon, IconsAreAddedChangedAndRemovedByWindowAndNumber) {
  HWND window = usertest::CreateTestWindow();
  struct Step {
    DWORD message;
    NOTIFYICONDATAW data;
    BOOL answer;
    std::vector<UINT> ids;
  };
  // The steps run in order on the same icons, so each expected answer depends on those before it.
  // Changing or deleting number 7 fails until it is added, adding it twice fails, and a null
  // window is refused.
  const Step steps[] = {
      {NIM_MODIFY, Data(window, 7, NIF_ICON, 0, 1), FALSE, {}},
      {NIM_DELETE, Data(window, 7, 0), FALSE, {}},
      {NIM_ADD, Data(window, 7, NIF_MESSAGE | NIF_ICON | NIF_TIP, 0x8001, 1, u"Live"), TRUE, {7}},
      {NIM_ADD, Data(window, 7, NIF_ICON, 0, 2), FALSE, {7}},
      {NIM_ADD, Data(window, 8, NIF_ICON, 0, 3), TRUE, {7, 8}},
      {NIM_ADD, Data(nullptr, 9, NIF_ICON, 0, 3), FALSE, {7, 8}},
      {NIM_MODIFY, Data(window, 7, NIF_ICON, 0x9999, 2, u"ignored"), TRUE, {7, 8}},
      {NIM_DELETE, Data(window, 8, 0), TRUE, {7}},
      {NIM_DELETE, Data(window, 8, 0), FALSE, {7}},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    // The table is const but the call takes a pointer to mutable data, so each step passes a copy.
    NOTIFYICONDATAW data = steps[i].data;
    EXPECT_EQ(Shell_NotifyIcon(steps[i].message, &data), steps[i].answer) << "step " << i;
    EXPECT_EQ(IdsOf(window), steps[i].ids) << "step " << i;
  }
  // A change gives only the fields its flags name.
  const auto icon = win32::FindNotifyIcon(window, 7);
  ASSERT_TRUE(icon);
  // The last change of icon 7 named only NIF_ICON: its message 0x9999 and its tip must be dropped,
  // and only icon 2 taken over.
  EXPECT_EQ(icon->callbackMessage, 0x8001u);
  EXPECT_EQ(icon->icon, reinterpret_cast<HICON>(uintptr_t{2}));
  EXPECT_EQ(icon->tip, u"Live");

  DestroyWindow(window);
  // From here on the handle serves only as a key to look up; its window is gone.
  EXPECT_TRUE(IdsOf(window).empty());
  EXPECT_FALSE(win32::FindNotifyIcon(window, 7));
}

}  // namespace
