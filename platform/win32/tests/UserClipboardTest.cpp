// The headless clipboard and cursor: one opener at a time, data owned and
// released by the clipboard, system cursors told apart.
#include <gtest/gtest.h>

#include <vector>

#include "win32/User.h"

namespace {

std::vector<HANDLE> released;
void RecordRelease(UINT, HANDLE data) { released.push_back(data); }

HANDLE Fake(uintptr_t value) { return reinterpret_cast<HANDLE>(value); }
HWND FakeWindow(uintptr_t value) { return reinterpret_cast<HWND>(value); }

TEST(UserClipboard, OneOpenerPutsDataThatTheClipboardOwnsAndReleases) {
  win32::InstallClipboardReleaser(RecordRelease);
  released.clear();
  EXPECT_EQ(SetClipboardData(CF_BITMAP, Fake(0x10)), nullptr) << "not open";
  ASSERT_TRUE(OpenClipboard(FakeWindow(1)));
  EXPECT_FALSE(OpenClipboard(FakeWindow(2))) << "another window has it open";
  ASSERT_TRUE(EmptyClipboard());
  EXPECT_EQ(GetClipboardOwner(), FakeWindow(1));
  EXPECT_EQ(SetClipboardData(CF_BITMAP, Fake(0x10)), Fake(0x10));
  EXPECT_EQ(SetClipboardData(CF_BITMAP, Fake(0x20)), Fake(0x20));
  EXPECT_EQ(released, std::vector<HANDLE>{Fake(0x10)}) << "replaced data is released";
  EXPECT_TRUE(CloseClipboard());
  EXPECT_FALSE(CloseClipboard());

  EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  EXPECT_EQ(GetClipboardData(CF_BITMAP), nullptr) << "reading needs the clipboard open";
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_EQ(GetClipboardData(CF_BITMAP), Fake(0x20));
  EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), nullptr);
  EXPECT_TRUE(EmptyClipboard());
  EXPECT_EQ(released, (std::vector<HANDLE>{Fake(0x10), Fake(0x20)}));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
  CloseClipboard();
  win32::InstallClipboardReleaser(nullptr);
}

TEST(UserCursor, SystemCursorsAreDistinctAndSetCursorAnswersThePreviousOne) {
  HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
  HCURSOR cross = LoadCursor(nullptr, IDC_CROSS);
  ASSERT_NE(arrow, nullptr);
  EXPECT_NE(arrow, cross);
  EXPECT_EQ(LoadCursor(nullptr, IDC_CROSS), cross);
  const HCURSOR before = SetCursor(cross);
  EXPECT_EQ(GetCursor(), cross);
  EXPECT_EQ(SetCursor(before), cross);
  EXPECT_EQ(LoadCursor(nullptr, u"named"), nullptr) << "no cursor resources by name";
}

}  // namespace
