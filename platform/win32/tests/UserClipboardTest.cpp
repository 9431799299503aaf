// The headless clipboard and cursor: one opener at a time, data owned and
// released by the clipboard, system cursors told apart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win32/Module.h"
#include "win32/User.h"

namespace {

std::vector<HANDLE> released;
// Notes the handle instead of freeing anything, since the handles in this test are plain numbers
// with no object behind them.
void RecordRelease(UINT, HANDLE data) { released.push_back(data); }

HANDLE Fake(uintptr_t value) { return reinterpret_cast<HANDLE>(value); }
HWND FakeWindow(uintptr_t value) { return reinterpret_cast<HWND>(value); }

TEST(UserClipboard, OneOpenerPutsDataThatTheClipboardOwnsAndReleases) {
  win32::InstallClipboardReleaser(RecordRelease);
  released.clear();
  EXPECT_EQ(SetClipboardData(CF_BITMAP, Fake(0x10)), nullptr) << "not open";
  ASSERT_TRUE(OpenClipboard(FakeWindow(1)));
  EXPECT_FALSE(OpenClipboard(FakeWindow(2))) << "another window has it open";
  // EmptyClipboard makes the window that opened the clipboard its owner, which is why the owner is
  // checked after this call and not after OpenClipboard.
  ASSERT_TRUE(EmptyClipboard());
  EXPECT_EQ(GetClipboardOwner(), FakeWindow(1));
  EXPECT_EQ(SetClipboardData(CF_BITMAP, Fake(0x10)), Fake(0x10));
  EXPECT_EQ(SetClipboardData(CF_BITMAP, Fake(0x20)), Fake(0x20));
  // Putting a second handle under the same format releases the first: 0x10 goes and 0x20 stays.
  EXPECT_EQ(released, std::vector<HANDLE>{Fake(0x10)}) << "replaced data is released";
  EXPECT_TRUE(CloseClipboard());
  EXPECT_FALSE(CloseClipboard());

  EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  EXPECT_EQ(GetClipboardData(CF_BITMAP), nullptr) << "reading needs the clipboard open";
  // No window is needed to open the clipboard for reading.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_EQ(GetClipboardData(CF_BITMAP), Fake(0x20));
  EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), nullptr);
  EXPECT_TRUE(EmptyClipboard());
  // Emptying releases the handle still held, so 0x20 follows the 0x10 that was replaced earlier.
  EXPECT_EQ(released, (std::vector<HANDLE>{Fake(0x10), Fake(0x20)}));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
  CloseClipboard();
  // The recorder is taken off before other tests put real memory blocks on the clipboard.
  win32::InstallClipboardReleaser(nullptr);
}

TEST(UserClipboard, GlobalMemoryBlocksRefuseHandlesTheyDidNotMake) {
  HGLOBAL block = GlobalAlloc(GHND, 6);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(GlobalSize(block), 6u);
  auto* bytes = static_cast<BYTE*>(GlobalLock(block));
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(std::vector<BYTE>(bytes, bytes + 6), std::vector<BYTE>(6, 0)) << "GHND zeroes";
  // GlobalUnlock answers FALSE when the lock count drops to zero, so after a single lock this is
  // the successful outcome.
  EXPECT_FALSE(GlobalUnlock(block)) << "no lock left";
  // GlobalFree answers null when it succeeds and the handle itself when it fails, hence the
  // opposite expectation for the second free below.
  EXPECT_EQ(GlobalFree(block), nullptr);
  EXPECT_EQ(GlobalLock(block), nullptr) << "freed";
  EXPECT_EQ(GlobalSize(block), 0u);
  EXPECT_EQ(GlobalFree(block), block) << "freed twice";
  EXPECT_EQ(GlobalLock(Fake(0x30)), nullptr) << "never made";

  HGLOBAL text = win32::GlobalText(u"Relajación");
  // GlobalSize counts bytes: ten letters and the closing null make 11 units of two bytes, 22 in
  // all.
  EXPECT_EQ(GlobalSize(text), 11 * sizeof(char16_t)) << "ended by a null";
  EXPECT_EQ(win32::TextOfGlobal(text), u"Relajación");
  GlobalFree(text);
}

TEST(UserClipboard, RegisteredFormatsAreNumberedByNameWhateverTheCase) {
  const UINT format = RegisterClipboardFormat(u"Aurelon Screen");
  // Registered formats are numbered from 0xC000 up, apart from the standard ones such as CF_TEXT.
  EXPECT_GE(format, 0xC000u);
  EXPECT_EQ(RegisterClipboardFormat(u"aurelon screen"), format);
  EXPECT_NE(RegisterClipboardFormat(u"Aurelon Channel"), format);
  EXPECT_EQ(RegisterClipboardFormat(u""), 0u);
  char16_t name[8] = {};
  // Eight units hold seven characters and the null, so "Aurelon Screen" comes back as "Aurelon";
  // the null is not part of the returned count.
  EXPECT_EQ(GetClipboardFormatName(format, name, 8), 7) << "cut to the buffer";
  EXPECT_EQ(std::u16string(name), u"Aurelon");
  EXPECT_EQ(GetClipboardFormatName(CF_TEXT, name, 8), 0) << "a standard format has no name";
}

// The text an edit shows.
std::u16string EditText(HWND edit) {
  char16_t text[64] = {};
  GetWindowText(edit, text, 64);
  return text;
}

std::u16string ClipboardText() {
  // The helper opens and closes the clipboard itself, and takes the text into its own string
  // before closing.
  OpenClipboard(nullptr);
  std::u16string text = win32::TextOfGlobal(GetClipboardData(CF_UNICODETEXT));
  CloseClipboard();
  return text;
}

TEST(UserClipboard, EditsCopyCutAndPasteTheirSelection) {
  HWND edit = CreateWindowEx(0, u"Edit", u"Relajación 20", WS_POPUP, 0, 0, 200, 20, nullptr, nullptr, nullptr, nullptr);
  // A selection runs from its start up to, but not including, its end: 0 to 10 is "Relajación",
  // and 10 to 13 below is " 20".
  SendMessage(edit, EM_SETSEL, 0, 10);
  SendMessage(edit, WM_CHAR, 0x03, 0);  // Ctrl+C
  EXPECT_EQ(ClipboardText(), u"Relajación");
  EXPECT_EQ(EditText(edit), u"Relajación 20");
  SendMessage(edit, EM_SETSEL, 10, 13);
  SendMessage(edit, WM_CUT, 0, 0);
  EXPECT_EQ(ClipboardText(), u" 20");
  EXPECT_EQ(EditText(edit), u"Relajación");
  // An empty selection at the front makes the paste insert there instead of replacing text.
  SendMessage(edit, EM_SETSEL, 0, 0);
  SendMessage(edit, WM_CHAR, 0x16, 0);  // Ctrl+V
  EXPECT_EQ(EditText(edit), u" 20Relajación");

  // A single-line edit pastes the first line only; a password is never copied.
  OpenClipboard(nullptr);
  EmptyClipboard();
  SetClipboardData(CF_UNICODETEXT, win32::GlobalText(u"uno\r\ndos"));
  CloseClipboard();
  SendMessage(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u""));
  SendMessage(edit, WM_PASTE, 0, 0);
  EXPECT_EQ(EditText(edit), u"uno");
  SetWindowLongPtr(edit, GWL_STYLE, GetWindowLongPtr(edit, GWL_STYLE) | ES_PASSWORD);
  // From 0 to -1 selects the whole text, so the copy is refused because of the password style and
  // not for want of a selection.
  SendMessage(edit, EM_SETSEL, 0, -1);
  SendMessage(edit, WM_COPY, 0, 0);
  // The text put there before the paste is still on the clipboard, with both its lines.
  EXPECT_EQ(ClipboardText(), u"uno\r\ndos");
  DestroyWindow(edit);
}

TEST(UserCursor, SystemCursorsAreDistinctAndSetCursorAnswersThePreviousOne) {
  HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
  HCURSOR cross = LoadCursor(nullptr, IDC_CROSS);
  ASSERT_NE(arrow, nullptr);
  EXPECT_NE(arrow, cross);
  EXPECT_EQ(LoadCursor(nullptr, IDC_CROSS), cross);
  const HCURSOR before = SetCursor(cross);
  EXPECT_EQ(GetCursor(), cross);
  // Puts the earlier cursor back and, in the same call, shows that SetCursor answers the one it
  // replaced.
  EXPECT_EQ(SetCursor(before), cross);
  EXPECT_EQ(LoadCursor(nullptr, u"named"), nullptr) << "no cursor resources by name";
}

TEST(UserCursor, AProgramsCursorResourceHasItsOwnHandleAndShowsAsItsShape) {
  const HINSTANCE program = GetModuleHandle(nullptr);
  // This has to come before the registration below, after which the same number yields a handle.
  EXPECT_EQ(LoadCursor(program, MAKEINTRESOURCE(7301)), nullptr) << "not registered";
  win32::RegisterCursorResource(7301, IDC_CROSS);
  const HCURSOR own = LoadCursor(program, MAKEINTRESOURCE(7301));
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, LoadCursor(nullptr, IDC_CROSS));
  EXPECT_EQ(LoadCursor(program, MAKEINTRESOURCE(7301)), own);
  const HCURSOR before = SetCursor(own);
  // IDC_CROSS is a small number dressed as a string pointer, so the shape is compared as a number.
  EXPECT_EQ(win32::ShownCursorShape(), reinterpret_cast<UINT_PTR>(IDC_CROSS));
  SetCursor(before);
}

}  // namespace
