// The browser's settings and tools, and the client search box over its
// client list.
#include "BrowserTest.h"
#include "HelpKeys.h"
#include "win32/Path.h"
#include "clients/CInactivitySetting.h"
#include "dialogs/CInputString.h"

namespace {

using namespace browsertest;
using Dlg = CMainDatabaseDlg;

// The message is sent, not posted, so the dialog has finished with the OK when this returns. A
// refused text leaves the dialog open, which lets a caller try a bad value and then a good one.
void TypeAndOk(HWND dialog, int edit, const TCHAR* text) {
  ::SetDlgItemText(dialog, edit, text);
  ::SendMessage(dialog, WM_COMMAND, IDOK, 0);
}

void Command(HWND dialog, UINT command) { ::SendMessage(dialog, WM_COMMAND, command, 0); }

TEST_F(BrowserTest, InactivityPeriodTakes365RefusesAbove365AndRefillsTheMarks) {
  WriteSettings(0, 0);
  AddClients({{_T("Ana"), _T("Ruiz"), 100}});
  responder.OnDialog(CInactivitySetting::IDD, [](HWND dialog) -> win32::ModalAnswer {
    // 366 is one above kMaxPeriod. It brings up the refusal and leaves the dialog open for the 30
    // that follows.
    TypeAndOk(dialog, CInactivitySetting::kPeriodId, _T("366"));
    TypeAndOk(dialog, CInactivitySetting::kPeriodId, _T("30"));
    return std::nullopt;
  });
  RunBrowser([](Dlg& browser, HWND hwnd) {
    // The mark column is read before and after the command in the same open browser, so the star
    // can only come from the command refilling the list.
    EXPECT_EQ(Column(hwnd, Dlg::kClientList, 3)[0], CString());
    Command(hwnd, Dlg::kInactivityCommand);
    EXPECT_EQ(browser.m_nInactivityPeriod, 30);
    EXPECT_EQ(Column(hwnd, Dlg::kClientList, 3)[0], CString(_T("*")));
  });
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], Text(115));
  // The period is read back from the settings row as well, since the browser's member alone would
  // not show that it was stored.
  CADODatabase database;
  ASSERT_TRUE(database.Open(clients));
  CRecSettings row(&database);
  row.OpenTable(CADORecordset::openTable, true);
  EXPECT_EQ(row.InactivityPeriod, 30);
}

TEST(InactivitySetting, ThePeriodRangeIsZeroTo365) {
  EXPECT_EQ(CInactivitySetting::kMaxPeriod, 365);
  // Both ends belong to the range: with a seed of 17, the numbers 17 and 2000000000 pass while 16
  // and 2000000001 fail.
  EXPECT_TRUE(CInputString::AcceptsStartingId(_T("2000000000"), 17));
  EXPECT_FALSE(CInputString::AcceptsStartingId(_T("2000000001"), 17));
  EXPECT_FALSE(CInputString::AcceptsStartingId(_T("16"), 17));
  EXPECT_TRUE(CInputString::AcceptsStartingId(_T("17"), 17));
  EXPECT_FALSE(CInputString::AcceptsStartingId(_T(""), 17));
  // Too large for 32 bits. Cut down to them it would be 9999999999 - 2 * 4294967296 = 1410065407,
  // which lies inside the range, so a conversion that wraps would wrongly accept it.
  EXPECT_FALSE(CInputString::AcceptsStartingId(_T("9999999999"), 17));
}

TEST_F(BrowserTest, AStartingIdBelowTheSeedIsRefusedAnd2000000000IsKept) {
  WriteSettings(0, 0);
  AddClients({{_T("Ana"), _T("Ruiz")}, {_T("Eva"), _T("Gómez")}});
  responder.OnDialog(CInputString::IDD, [](HWND dialog) -> win32::ModalAnswer {
    // The two clients hold the numbers 1 and 2, so the box offers 3 as the lowest free one. 2 is
    // therefore refused, and the refusal names 3.
    EXPECT_EQ(reviewtest::ItemText(dialog, CInputString::kEditId), u"3");
    TypeAndOk(dialog, CInputString::kEditId, _T("2"));
    TypeAndOk(dialog, CInputString::kEditId, _T("2000000000"));
    return std::nullopt;
  });
  RunBrowser([](Dlg&, HWND hwnd) { Command(hwnd, Dlg::kStartingIdCommand); });
  ASSERT_EQ(boxes.size(), 1u);
  CString refusal;
  refusal.Format(LoadLangString(2389), 3u);
  EXPECT_EQ(boxes[0], std::u16string(refusal.GetString()));
  // A client added after the browser has closed must get the chosen number, which shows that the
  // seed was kept in the database.
  AddClients({{_T("New"), _T("Client")}});
  EXPECT_EQ(CountRows(_T("SELECT * FROM Clients WHERE ClientID = 2000000000")), 1);
}

TEST_F(BrowserTest, ConfidentialModeTwiceRestoresThePlainNamesAndKeepsTheClientSelected) {
  WriteSettings(0, 1);
  AddClients({{_T("Ana"), _T("Ruiz")}, {_T("Eva"), _T("Gómez")}});
  RunBrowser([](Dlg&, HWND hwnd) {
    Command(hwnd, Dlg::kConfidentialCommand);
    EXPECT_TRUE(g_bConfidential);
    // Row 1 is Ana because Gómez sorts before Ruiz. The expected text comes from FormatClientName,
    // so the test does not depend on how a hidden name is written.
    EXPECT_EQ(Column(hwnd, Dlg::kClientList, 0)[1], FormatClientName(true, _T("Ana"), _T("Ruiz")));
    EXPECT_EQ(::GetMenuState(::GetMenu(hwnd), Dlg::kConfidentialCommand, MF_BYCOMMAND) & MF_CHECKED, UINT(MF_CHECKED));
    Command(hwnd, Dlg::kConfidentialCommand);
    EXPECT_EQ(Column(hwnd, Dlg::kClientList, 0)[1], CString(_T("Ruiz, Ana")));
    EXPECT_EQ(ListOf(hwnd, Dlg::kClientList).GetNextItem(-1, LVNI_SELECTED), 1);
  });
  // The flag is global and outlives the browser, so the second command has to leave it cleared.
  EXPECT_FALSE(g_bConfidential);
}

// The search box over the browser's list (sorted: Gómez, Eva; Ruiz, Ana;
// Smith, John).
class ClientSearch : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    WriteSettings(0, 0);
    AddClients({{_T("Ana"), _T("Ruiz")}, {_T("John"), _T("Smith")}, {_T("Eva"), _T("Gómez")}});
  }
  // Opens the box, types, presses Next or Previous; answers the row then
  // selected and closes the box.
  static int Find(Dlg& browser, HWND hwnd, const TCHAR* typed, bool forward) {
    Click(hwnd, Dlg::kClientSearch);
    // The search box is a top-level window known by its title. Find closes it before returning, so
    // that the next call cannot pick up an old one.
    const HWND box = ::FindWindow(nullptr, LoadLangString(2688));
    EXPECT_NE(box, nullptr);
    ::SetDlgItemText(box, CClientSearch::kNameId, typed);
    Click(box, forward ? CClientSearch::kNextId : CClientSearch::kPreviousId);
    Click(box, IDCANCEL);
    return ListOf(hwnd, Dlg::kClientList).GetNextItem(-1, LVNI_SELECTED);
  }
};

TEST_F(ClientSearch, NamesMatchWithAndWithoutTheirCommaInAnyCase) {
  RunBrowser([](Dlg& browser, HWND hwnd) {
    EXPECT_EQ(Find(browser, hwnd, _T("SMITH JOHN"), true), 2);
    // Starting again from row 0 makes the spelling with the comma find row 2 by itself. The last
    // search then goes backwards from row 2 to row 1, and no search needs a message.
    SelectRows(hwnd, Dlg::kClientList, {0});
    EXPECT_EQ(Find(browser, hwnd, _T("smith, john"), true), 2);
    EXPECT_EQ(Find(browser, hwnd, _T("ruiz"), false), 1);
  });
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ClientSearch, TheOnlyMatchAtTheStartTellsNoOtherAndAMissWrapsOnce) {
  RunBrowser(
      [](Dlg& browser, HWND hwnd) {
        SelectRows(hwnd, Dlg::kClientList, {0});
        EXPECT_EQ(Find(browser, hwnd, _T("gómez"), true), 0);
        SelectRows(hwnd, Dlg::kClientList, {});
        EXPECT_EQ(Find(browser, hwnd, _T("nobody"), false), -1);  // Previous with nothing selected
        // No name matches, yet row 2, the last of the list, is selected afterwards.
        EXPECT_EQ(Find(browser, hwnd, _T("nobody"), true), 2);
      },
      IDYES);
  CString notFound;
  notFound.Format(LoadLangString(2701), _T("nobody"));
  // One box for each search. A second pass that asked again after the miss would add a fourth.
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0], Text(2702));
  EXPECT_EQ(boxes[1], Text(2690));
  EXPECT_EQ(boxes[2], std::u16string((notFound + _T(" ") + LoadLangString(2703)).GetString()));
}

TEST_F(ClientSearch, TheBrowserStaysOpenWhileTheBoxIsOpen) {
  RunBrowser([](Dlg& browser, HWND hwnd) {
    Click(hwnd, Dlg::kClientSearch);
    ::SendMessage(hwnd, WM_COMMAND, IDCANCEL, 0);
    // The cancel was refused: the browser's modal loop still runs, and message 2696 is the only
    // box shown.
    EXPECT_TRUE(browser.ContinueModal());
    const HWND box = ::FindWindow(nullptr, LoadLangString(2688));
    Click(box, IDCANCEL);
  });
  EXPECT_EQ(boxes, std::vector<std::u16string>{Text(2696)});
}

// Replay and Review / Report end the browser even with the box open: the
// box goes with it and the browser forgets it.
TEST_F(ClientSearch, TheBoxGoesWithTheBrowser) {
  EXPECT_EQ(RunBrowser([](Dlg& browser, HWND hwnd) {
              Click(hwnd, Dlg::kClientSearch);
              // EndDialog ends the browser directly, without the cancel command that is refused
              // while the box is open.
              browser.EndDialog(IDOK);
            }),
            IDOK);
  EXPECT_EQ(::FindWindow(nullptr, LoadLangString(2688)), nullptr);
}

// The direction buttons show their arrows centred on their faces: Previous
// points left, Next right, dark ink where the arrow is and the face beside
// its tip.
TEST_F(ClientSearch, PreviousAndNextShowTheirArrows) {
  RunBrowser([](Dlg&, HWND hwnd) {
    Click(hwnd, Dlg::kClientSearch);
    const HWND box = ::FindWindow(nullptr, LoadLangString(2688));
    ASSERT_NE(box, nullptr);
    std::filesystem::create_directories(AURELON_RENDER_DIR);
    EXPECT_TRUE(RenderWindowToPng(box, fs::path(AURELON_RENDER_DIR) / "ClientSearch.png"));
    const HBITMAP shot = RenderWindowToBitmap(box);
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, shot);
    RECT window{};
    ::GetWindowRect(box, &window);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const struct {
      int id;
      // The two pairs mirror each other across the 16 pixel icon: 15 - 5 = 10 for the ink and 15 -
      // 3 = 12 for the face beyond the tip. An arrow pointing the wrong way fails.
      POINT dark, light;  // inside the 16 x 16 icon
    } cases[] = {{CClientSearch::kPreviousId, {5, 7}, {3, 7}}, {CClientSearch::kNextId, {10, 7}, {12, 7}}};
    for (const auto& c : cases) {
      EXPECT_NE(::SendDlgItemMessage(box, c.id, BM_GETIMAGE, IMAGE_ICON, 0), 0) << c.id;
      RECT button{};
      ::GetWindowRect(::GetDlgItem(box, c.id), &button);
      // Button and window are both in screen coordinates, so the difference gives the place in the
      // bitmap. A button 40 wide that starts 100 from the window's edge has its icon at 100 + (40
      // - 16) / 2 = 112.
      const int left = button.left - window.left + (button.right - button.left - CClientSearch::kIconSize) / 2;
      const int top = button.top - window.top + (button.bottom - button.top - CClientSearch::kIconSize) / 2;
      EXPECT_EQ(GetPixel(dc, left + c.dark.x, top + c.dark.y), RGB(0, 0, 0)) << c.id;
      EXPECT_EQ(GetPixel(dc, left + c.light.x, top + c.light.y), face) << c.id;
    }
    // The bitmap must be out of the device context before it can be deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(shot);
    Click(box, IDCANCEL);
  });
}

// A box that would cross the right edge of the cursor's screen moves left by its own width instead
// of stopping at the edge: 900 + 200 passes 1000, so it goes to 700, not 800. At -100 it would
// cross 0, the right edge of a screen to the left, and goes to -300; at -300 it ends at -100 and
// stays.
TEST(ClientSearchPlacement, TheBoxStaysOnTheScreenOfTheCursor) {
  struct Case {
    int x, expected;
  };
  // Primary screen 1000 wide, desktop 2000, box 200.
  for (const Case& c : {Case{100, 100}, Case{900, 700}, Case{1500, 1500}, Case{1900, 1700}, Case{-100, -300},
                        Case{-300, -300}})
    EXPECT_EQ(CClientSearch::PlaceLeftEdge(c.x, 200, 1000, 2000), c.expected) << c.x;
}

// The home trainer's report is 33111 and its trend 33112; the menu keeps
// text 2357 on the report and 2356 on the trend, the trend above the report
// under the packager and the criteria.
TEST_F(BrowserTest, TheHomeTrainerMenuNamesItsReportAndTrend) {
  WriteSettings(0, 0);
  // The menu is there where the home trainer's packager is installed.
  const fs::path packager = win32::NativePath((g_strAppFolder + _T("\\prescription_packager.exe")).GetString());
  // An empty file is enough, but it has to exist before the browser opens.
  sessiontest::WriteFile(packager, "");
  RunBrowser([](Dlg&, HWND hwnd) {
    char16_t text[128] = {};
    ::GetMenuString(::GetMenu(hwnd), 33111, text, 128, MF_BYCOMMAND);
    EXPECT_EQ(std::u16string(text), Text(2357));
    ::GetMenuString(::GetMenu(hwnd), 33112, text, 128, MF_BYCOMMAND);
    EXPECT_EQ(std::u16string(text), Text(2356));
    // Positions count from 0, so this is the fourth menu of the bar.
    const HMENU homeTrainer = ::GetSubMenu(::GetMenu(hwnd), 3);
    std::vector<UINT> items;
    for (int position = 0; position < ::GetMenuItemCount(homeTrainer); ++position)
      items.push_back(::GetMenuItemID(homeTrainer, position));
    EXPECT_EQ(items, (std::vector<UINT>{33103, 33106, 33112, 33111}));
  });
  // Left behind, the file would give the menu to later tests that use the same folder.
  fs::remove(packager);
}

// F1 on one of the browser's windows asks topic 4; a request for a menu
// item asks nothing.
TEST_F(BrowserTest, HelpRequestsFromItsWindowsOpenTopicFour) {
  WriteSettings(0, 0);
  // Must exist before the browser runs, as it collects the help requests made meanwhile.
  testsupport::HelpRequests help;
  RunBrowser([](Dlg&, HWND hwnd) {
    HELPINFO window{sizeof(HELPINFO), HELPINFO_WINDOW};
    HELPINFO menu{sizeof(HELPINFO), HELPINFO_MENUITEM};
    // Both messages are answered TRUE, so the return value does not tell them apart; only the
    // count of collected requests does.
    EXPECT_EQ(::SendMessage(hwnd, WM_HELP, 0, LPARAM(&menu)), TRUE);
    EXPECT_EQ(::SendMessage(hwnd, WM_HELP, 0, LPARAM(&window)), TRUE);
  });
  ASSERT_EQ(help.seen.size(), 1u);
  EXPECT_EQ(help.seen[0].data, 4u);
}

}  // namespace
