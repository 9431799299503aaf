// The designer's start: its command line, the files of the data root it
// makes, clears and writes, its own texts, and the exchange file.
#include <gtest/gtest.h>

#include "DesignerFixture.h"
#include "DesignerRun.h"
#include "datafiles/Folders.h"
#include "datafiles/Formatting.h"
#include "designer/CAboutDlg.h"
#include "designer/CPanelsmithApp.h"
#include "designer/DesignerCommandLine.h"
#include "designer/ExchangeFile.h"
#include "designer/PanelsmithTextNumbers.h"
#include "gdi/Gdi.h"
#include "gdi/WindowDc.h"
#include "win32/Responder.h"
#include "win32/Utf.h"

using namespace designertest;

namespace {

// The first dot marks the end of the screen name's stem, the next blank ends the name, and the
// last blank of the line starts the number; what lies between is the set. "Calm.scr My Home
// Set.chs 16" gives "Calm.scr", "My Home Set.chs" and 16. Blanks before the first dot stay in the
// screen name, as in "Deep calm.scr". Without a dot there is no exchange mode and the fields stay
// empty or 0.
TEST(DesignerStart, CommandLinesSplitAtTheFirstDotsBlankAndTheLastBlank) {
  struct Case {
    const char16_t* line;
    bool exchange;
    const char16_t* screen;
    const char16_t* set;
    int number;
  } cases[] = {
      {u"", false, u"", u"", 0},
      {u"no dot at all", false, u"", u"", 0},
      {u"Calm.scr Home.chs 16", true, u"Calm.scr", u"Home.chs", 16},
      {u"Deep calm.scr Home.chs 8", true, u"Deep calm.scr", u"Home.chs", 8},
      {u"Calm.scr My Home Set.chs 16", true, u"Calm.scr", u"My Home Set.chs", 16},
      {u"QZREmptyScreen.emp Home.chs 32", true, u"QZREmptyScreen.emp", u"Home.chs", 32},
      {u"Calm.scr", true, u"Calm.scr", u"", 0},
  };
  for (const Case& c : cases) {
    const DesignerCommandLine line = ParseDesignerCommandLine(c.line);
    EXPECT_EQ(line.exchangeFileMode, c.exchange) << win32::ToUtf8(c.line);
    EXPECT_EQ(line.screen, CString(c.screen)) << win32::ToUtf8(c.line);
    EXPECT_EQ(line.channelSet, CString(c.set)) << win32::ToUtf8(c.line);
    EXPECT_EQ(line.number, c.number) << win32::ToUtf8(c.line);
  }
}

// The file is a fixed record of 260 two-byte units, 520 bytes, zero-filled after the name. At
// least one unit must stay zero as the terminator, so 259 is the longest name taken and 260 is
// refused.
TEST(DesignerStart, TheExchangeFileIsWrittenWholeOrNotAtAll) {
  TempDir dir;
  const fs::path file = dir.path() / "Trans.tmp";
  struct Case {
    size_t units;
    bool written;
  } cases[] = {{0, true}, {9, true}, {259, true}, {260, false}, {300, false}};
  for (const Case& c : cases) {
    // The older content shows two things: a written name must replace it completely, and a refused
    // name must remove the file.
    WriteBytes(file, "an older name");
    const std::u16string name(c.units, u'n');
    EXPECT_EQ(WriteExchangeFile(SuitePath(file), name.c_str()), c.written) << c.units;
    if (!c.written) {
      EXPECT_FALSE(fs::exists(file)) << c.units << ": no stale name is left";
      continue;
    }
    const std::string bytes = ReadBytes(file);
    ASSERT_EQ(bytes.size(), 520u) << c.units;
    // In UTF-16 an 'n' is the byte 'n' followed by a zero byte. The length 2 is given because the
    // string constructor would otherwise stop at that zero.
    for (size_t i = 0; i < c.units; ++i) ASSERT_EQ(bytes.substr(2 * i, 2), std::string("n\0", 2)) << c.units;
    EXPECT_EQ(bytes.substr(2 * c.units), std::string(520 - 2 * c.units, '\0')) << c.units;
  }
}

// OLE that will not start: the box says so under the program's own name,
// as no language library gives the title yet, and the program ends.
TEST(DesignerStart, OleThatWillNotStartIsToldUnderTheProgramsName) {
  // Only the OLE step is replaced, so InitInstance runs its real path up to the failure and
  // through the message that follows.
  class CWithoutOle : public CPanelsmithApp {
   protected:
    HRESULT InitializeOle() override { return E_FAIL; }
  };
  CWithoutOle application;
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"", IDOK);
  EXPECT_FALSE(application.InitInstance());
  ASSERT_EQ(responder.Requests().size(), 1u);
  const win32::ModalRequest box = responder.Requests()[0];
  EXPECT_EQ(box.text, CPanelsmithApp::kOleFailedText);
  EXPECT_EQ(box.caption, u"Panelsmith");
  // The type also carries the button bits, so the icon bits are masked out before the comparison.
  EXPECT_EQ(box.type & MB_ICONMASK, UINT(MB_ICONWARNING));
}

// gtest builds a new fixture object for each test, so files left in one data root cannot reach the
// next test.
class DesignerStartFiles : public ::testing::Test {
 protected:
  void SetUp() override { LoadDesignerTexts(); }
  DataRoot root;
};

TEST_F(DesignerStartFiles, AMissingSettingsFileIsMadeAndAnExistingOneKept) {
  const fs::path ini = root.Root() / "Panelsmith.ini";
  {
    // The block destroys this run before the settings file is replaced and the second run starts,
    // so the two runs never overlap.
    HeldRun run(u"");
    ASSERT_TRUE(run.Created());
    EXPECT_TRUE(run.Dialog().HasEnded()) << "no screen: the run ends at once";
    EXPECT_TRUE(fs::is_directory(root.Root() / "temp" / "reports")) << "a fresh data root gets its reports folder";
  }
  const std::u16string expected = u"\xFEFF[SHOW_ALL_CHANNEL_SETS]\r\nShow_All=1\r\n";
  // The bytes are compared raw, two per unit, so the byte order mark and the line ends count as
  // well.
  EXPECT_EQ(ReadBytes(ini), std::string(reinterpret_cast<const char*>(expected.data()), 2 * expected.size()));
  // These four bytes are not settings at all. Finding them unchanged shows that the file's
  // existence alone keeps it from being written again.
  WriteBytes(ini, "kept");
  HeldRun again(u"");
  EXPECT_EQ(ReadBytes(ini), "kept");
}

TEST_F(DesignerStartFiles, WorkingFilesAndTheTempFolderAreClearedAndTheColoursKept) {
  for (const char* name : {"Temp.ldb", "Temp.scr", "ScrTemp.ldb", "ScrTemp.stl"}) WriteBytes(root.Root() / name, "x");
  // A file inside a nested folder makes sure the clearing goes down into subfolders and does not
  // stop at the files directly in temp.
  fs::create_directories(root.Root() / "temp" / "sub");
  WriteBytes(root.Root() / "temp" / "sub" / "a.txt", "x");
  WriteBytes(root.Root() / "temp" / "b.txt", "x");
  root.AddScreen("Calm.scr");
  HeldRun run(u"Calm.scr Home Set.chs 16");
  ASSERT_NE(run.Canvas(), nullptr);
  // Temp.scr is not in this list, as a run with a screen has a working copy of its own, which is
  // checked next.
  for (const char* name : {"Temp.ldb", "ScrTemp.ldb", "ScrTemp.stl"})
    EXPECT_FALSE(fs::exists(root.Root() / name)) << name;
  EXPECT_TRUE(fs::exists(root.WorkingCopy())) << "the screen's copy, made for the canvas";
  EXPECT_FALSE(fs::exists(root.Root() / "temp" / "sub"));
  EXPECT_FALSE(fs::exists(root.Root() / "temp" / "b.txt"));
  EXPECT_TRUE(fs::is_directory(root.Root() / "temp" / "reports"));
  // The colour is set after the start has finished. Set earlier it would be lost, because the
  // start fills the palette itself.
  g_CustomColors[3] = RGB(1, 2, 3);
  run.RunToEnd();
  EXPECT_FALSE(fs::exists(root.WorkingCopy()));
  std::string colours(64, '\0');
  // The file holds sixteen colours of four bytes, 64 in all. Entry 3 begins at byte 12, and RGB
  // keeps red in the lowest byte, so red, green and blue land in bytes 12, 13 and 14 while byte 15
  // stays 0.
  colours[12] = 1;
  colours[13] = 2;
  colours[14] = 3;
  EXPECT_EQ(ReadBytes(root.Root() / "colors.ini"), colours);
}

TEST_F(DesignerStartFiles, MissingColoursAreSixteenBlackOnes) {
  // This leftover in the global palette must be wiped by the start when there is no colors.ini;
  // otherwise the first three bytes written at the end would be 9.
  g_CustomColors[0] = RGB(9, 9, 9);
  root.AddScreen("Calm.scr");
  HeldRun run(u"Calm.scr Home Set.chs 16");
  run.RunToEnd();
  EXPECT_EQ(ReadBytes(root.Root() / "colors.ini"), std::string(64, '\0'));
}

TEST_F(DesignerStartFiles, ASecondDesignerIsRefusedAndTheFirstLeftAlone) {
  root.AddScreen("Calm.scr");
  HeldRun first(u"Calm.scr Home Set.chs 16");
  ASSERT_NE(first.Canvas(), nullptr);
  // The responder is made after the first run is up, so the single request counted below belongs
  // to the second one.
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"The Panelsmith is already running.", IDOK);
  HeldRun second(u"Calm.scr Home Set.chs 16");
  EXPECT_TRUE(second.Dialog().HasEnded());
  EXPECT_EQ(second.Canvas(), nullptr);
  EXPECT_EQ(responder.Requests().size(), 1u);
  EXPECT_TRUE(fs::exists(root.WorkingCopy())) << "the first run's working copy stays";
  // The first run still ends normally and hands over its screen name, so the refused start has not
  // disturbed its exchange.
  first.RunToEnd();
  EXPECT_EQ(root.ExchangedName(), u"Calm.scr");
}

TEST_F(DesignerStartFiles, SharedFolderHelpersShowTheDesignersOwnText) {
  // A plain file already has the parent's name, so the folder cannot be made at the first level.
  // The message still names the whole relative path.
  WriteBytes(root.Root() / "Blocked", "a file where the folder would go");
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"Problem creating the folder! \\Blocked\\Inner", IDOK);
  EXPECT_FALSE(EnsureDataRootSubfolder(u"Blocked\\Inner", nullptr, PanelsmithText(panelsmith::kFolderProblemText)));
  EXPECT_EQ(responder.Requests().size(), 1u);
}

}  // namespace

namespace {

// The About box over its picture (resource 539, a dusk from dark at the top
// to a lighter blue at the bottom); the windows carry icon 128.
TEST_F(DesignerStartFiles, TheAboutBoxShowsTheVersionWithoutItsThirdPartOverItsPicture) {
  EXPECT_EQ(CAboutDlg::VersionLine(6, 2, 1), CString(u"Version 6.2.1"));
  root.AddScreen("Calm.scr");
  HeldRun run(u"Calm.scr Home Set.chs 16");
  ASSERT_NE(run.Canvas(), nullptr);
  EXPECT_NE(run.Canvas()->SendMessage(WM_GETICON, ICON_BIG), 0) << "the canvas's icon";
  EXPECT_NE(run.Dialog().SendMessage(WM_GETICON, ICON_BIG), 0) << "the main window's icon";
  CString title, ok;
  COLORREF top = 0, bottom = 0;
  std::vector<COLORREF> fieldColours;
  win32::ScriptedResponder responder;
  // The handler runs while the box is up and copies what it reads into the locals outside; its
  // IDOK then ends the box.
  responder.OnDialog(CAboutDlg::IDD, [&](HWND dialog) -> win32::ModalAnswer {
    CWnd::FromHandle(dialog)->GetWindowText(title);
    CWnd::FromHandle(dialog)->GetDlgItemText(IDOK, ok);
    // The rendering covers the whole window, its frame and caption too.
    RECT client, window;
    GetClientRect(dialog, &client);
    GetWindowRect(dialog, &window);
    POINT origin{0, 0};
    ClientToScreen(dialog, &origin);
    // The bitmap starts at the window's corner, not the client area's. With the window at x 100
    // and the client area at 108, dx is 8, and the sample at dx + 3 lies three pixels inside the
    // client area.
    const int dx = origin.x - window.left, dy = origin.y - window.top;
    const HBITMAP shot = RenderWindowToBitmap(dialog);
    HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, shot);
    top = GetPixel(dc, dx + 3, dy + 3);
    bottom = GetPixel(dc, dx + 3, dy + client.bottom - 3);
    // The fields stand in the window colour over the picture.
    for (const int id : CAboutDlg::kFieldIds) {
      RECT field;
      GetWindowRect(GetDlgItem(dialog, id), &field);
      // The field's rectangle is in screen coordinates, so the window's corner is subtracted; one
      // pixel further in avoids the field's edge. The mask keeps the three colour bytes.
      fieldColours.push_back(GetPixel(dc, field.left - window.left + 1, field.top - window.top + 1) & 0xFFFFFF);
    }
    // The bitmap has to leave the device context before it can be deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(shot);
    return IDOK;
  });
  // SendMessage returns after the modal box has closed, so the captured values are complete from
  // here on.
  run.Canvas()->SendMessage(WM_COMMAND, CEditor::kAboutCommand, 0);
  EXPECT_EQ(title, CString(u"About Panelsmith"));
  EXPECT_EQ(ok, CString(u"OK"));
  EXPECT_LT(GetBValue(top), 80) << std::hex << top;
  EXPECT_GT(GetBValue(bottom), 150) << std::hex << bottom;
  EXPECT_GT(GetBValue(bottom), GetRValue(bottom)) << "a blue dusk";
  EXPECT_EQ(fieldColours, std::vector<COLORREF>(4, GetSysColor(COLOR_WINDOW) & 0xFFFFFF));
  run.RunToEnd();
}

}  // namespace
