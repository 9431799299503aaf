// The line template editor's frame around its curve: the menu and what it
// greys, the orientation, the pointer's shapes over the plot, the layout at
// any size and the help key.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DesignerFixture.h"
#include "charts/ChartWindow.h"
#include "designer/CTemplateEditor.h"
#include "win32/HtmlHelp.h"
#include "win32/Module.h"
#include "win32/Responder.h"
#include "win32/UserCursor.h"
#include "win32/UserMenu.h"

namespace {

using designertest::DataRoot;
using E = CTemplateEditor;

// Drives the modal template editor through window messages and checks its menu, bars, cursors,
// layout and keys while it is open. Run scripts the answers first, then calls DoModal; the
// responder hands the open window to the test's lambda and afterwards sends IDCANCEL. Checks on
// controls therefore belong inside the lambda, while the editor object can also be read after the
// window has gone. A failed ASSERT leaves only the lambda, so the editor is still closed.
class DesignerTemplateView : public ::testing::Test {
 protected:
  void SetUp() override { designertest::LoadDesignerTexts(); }

  // Runs the editor with `drive` on its window, then closes it.
  void Run(const std::function<void(HWND)>& drive) { Run(editor_, drive); }
  // Static and given its editor, so that a test can run several fresh ones. The lambdas hold
  // references to locals, which is sound because DoModal returns before these go out of scope. The
  // question about changes is answered No, so points set by a test do not hold up the closing.
  static void Run(E& editor, const std::function<void(HWND)>& drive) {
    win32::ScriptedResponder responder;
    responder.OnMessageBox(u"Do you want to save your changes?", IDNO);
    responder.OnDialog(E::IDD, [&](HWND window) -> win32::ModalAnswer {
      drive(window);
      SendMessage(window, WM_COMMAND, IDCANCEL, 0);
      return std::nullopt;
    });
    editor.DoModal();
  }
  static void Command(HWND window, UINT command) { SendMessage(window, WM_COMMAND, command, 0); }
  // Sends the parent the notification a button would send, but leaves the button's own check mark
  // alone. For a check box or radio button the caller sets the mark first.
  static void Click(HWND window, int button) {
    SendMessage(window, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, button)));
  }
  // The buffer starts zeroed, so an item that isn't found gives an empty text. Texts are cut at 63
  // characters, leaving room for the terminator.
  static std::u16string MenuText(HMENU menu, UINT item, UINT flags) {
    char16_t text[64] = {};
    GetMenuString(menu, item, text, 64, flags);
    return text;
  }
  // GetMenuState returns all bits set for an item that doesn't exist, which would read as greyed
  // here and as checked below. Pass only items the menu has.
  static bool Greyed(HMENU menu, UINT item, UINT flags) { return (GetMenuState(menu, item, flags) & MF_GRAYED) != 0; }
  static bool Checked(HMENU menu, UINT command) { return (GetMenuState(menu, command, MF_BYCOMMAND) & MF_CHECKED) != 0; }
  static CRect RectIn(HWND window, int id) {
    CRect rect;
    GetWindowRect(GetDlgItem(window, id), &rect);
    // A RECT is laid out as two POINTs, hence the count of 2: both corners go from screen to
    // client coordinates of the window in one call.
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
  }

  // Members are built in this order and destroyed in reverse, so the data root is there before the
  // editor and outlives it. Both exist before SetUp loads the texts.
  DataRoot root_;
  E editor_{nullptr};
};

TEST_F(DesignerTemplateView, TheMenuCarriesEveryCommandUnderItsText) {
  // Wrong texts are collected instead of checked one by one, so a single failure lists them all.
  std::vector<std::u16string> missing;
  Run([&](HWND window) {
    const HMENU menu = GetMenu(window);
    ASSERT_NE(menu, nullptr);
    const std::pair<UINT, const char16_t*> popups[] = {{0, u"&File"}, {1, u"&Scale"}, {2, u"&View"}, {3, u"&Test Options"}};
    for (const auto& [position, text] : popups) EXPECT_EQ(MenuText(menu, position, MF_BYPOSITION), text);
    // A popup has no command id, so it is looked up by its position within the Scale menu.
    EXPECT_EQ(MenuText(GetSubMenu(menu, 1), 1, MF_BYPOSITION), u"&Orientation");
    const std::pair<UINT, const char16_t*> commands[] = {
        {E::kNew, u"&New"},           {E::kOpen, u"&Open..."},         {E::kSave, u"&Save"},
        {E::kSaveAs, u"Save &As..."}, {E::kPrint, u"&Print"},          {E::kClose, u"&Close"},
        {E::kSetScales, u"&Set Scales"}, {E::kHorizontal, u"&Horizontal"}, {E::kVertical, u"&Vertical"},
        {E::kGraphView, u"&Graph"},   {E::kTableView, u"&Table"},      {E::kTestOptions, u"&Test Options"}};
    // MF_BYCOMMAND searches the submenus as well, so the menu bar's handle finds items at any
    // depth.
    for (const auto& [command, text] : commands)
      if (MenuText(menu, command, MF_BYCOMMAND) != text) missing.push_back(text);
    EXPECT_EQ(GetMenuItemID(GetSubMenu(menu, 0), E::kPrintItem), UINT(E::kPrint)) << "Print is the sixth item";
    EXPECT_TRUE(Checked(menu, E::kHorizontal));
    EXPECT_TRUE(Checked(menu, E::kGraphView));
  });
  EXPECT_EQ(missing, std::vector<std::u16string>{});
}

// Print needs the chart; testing locks the File and View menus until the
// test ends.
TEST_F(DesignerTemplateView, TheTableGreysPrintAndTestingGreysTheFileAndViewMenus) {
  Run([&](HWND window) {
    const HMENU menu = GetMenu(window);
    const HMENU file = GetSubMenu(menu, E::kFileMenu);
    Command(window, E::kTableView);
    EXPECT_TRUE(Checked(menu, E::kTableView));
    EXPECT_FALSE(Checked(menu, E::kGraphView));
    EXPECT_TRUE(Greyed(file, E::kPrintItem, MF_BYPOSITION));
    Command(window, E::kGraphView);
    EXPECT_TRUE(Checked(menu, E::kGraphView));
    EXPECT_FALSE(Greyed(file, E::kPrintItem, MF_BYPOSITION));

    int x = 0, y = 0;
    const HWND chart = GetDlgItem(window, E::kChartId);
    ASSERT_TRUE(charts::Chart2DOf(chart)->DataToPixel(1, 20, 50, x, y));
    // A press and release at time 20, amplitude 50 goes in before testing is switched on.
    SendMessage(chart, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessage(chart, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    // CheckDlgButton changes the mark without notifying the editor; Click then delivers the
    // notification. Both are needed, in this order, to act as a user's click.
    CheckDlgButton(window, E::kTestId, BST_CHECKED);
    Click(window, E::kTestId);
    EXPECT_TRUE(Greyed(menu, E::kFileMenu, MF_BYPOSITION));
    EXPECT_TRUE(Greyed(menu, E::kViewMenu, MF_BYPOSITION));
    // The Scale menu stays usable while a test runs.
    EXPECT_FALSE(Greyed(menu, E::kScaleMenu, MF_BYPOSITION));
    CheckDlgButton(window, E::kTestId, BST_UNCHECKED);
    Click(window, E::kTestId);
    EXPECT_FALSE(Greyed(menu, E::kFileMenu, MF_BYPOSITION));
    EXPECT_FALSE(Greyed(menu, E::kViewMenu, MF_BYPOSITION));
  });
}

// The ranges 0 to 60 and 0 to 100: the bars trade ranges and positions
// once, and the chart draws X upright.
TEST_F(DesignerTemplateView, VerticalSwapsTheChartsAxesAndTradesTheBarsOnce) {
  Run([&](HWND window) {
    const HMENU menu = GetMenu(window);
    const HWND chart = GetDlgItem(window, E::kChartId);
    const auto position = [window](int bar) { return GetScrollPos(GetDlgItem(window, bar), SB_CTL); };
    // The second pass repeats the command while the editor is already vertical. Were the bars
    // traded again, the X pair would be back at a maximum of 60 instead of 100.
    for (int pass = 0; pass < 2; ++pass) {
      Command(window, E::kVertical);
      EXPECT_TRUE(Checked(menu, E::kVertical));
      EXPECT_FALSE(Checked(menu, E::kHorizontal));
      EXPECT_TRUE(editor_.Vertical());
      // The two flags are named from opposite sides: the editor is vertical when its chart's area
      // is horizontal.
      EXPECT_TRUE(charts::Chart2DOf(chart)->Area().horizontal);
      int minimum = 0, maximum = 0;
      GetScrollRange(GetDlgItem(window, TemplateAxisBars::kXMinimum), SB_CTL, &minimum, &maximum);
      EXPECT_EQ(maximum, 100) << "the horizontal pair takes the vertical range, pass " << pass;
      EXPECT_EQ(position(TemplateAxisBars::kXMinimum), 0) << pass;     // 100 - 100
      EXPECT_EQ(position(TemplateAxisBars::kXMaximum), 100) << pass;   // 100 - 0
      EXPECT_EQ(position(TemplateAxisBars::kYMinimum), 60) << pass;    // 60 - 0
      EXPECT_EQ(position(TemplateAxisBars::kYMaximum), 0) << pass;     // 60 - 60
    }
    Command(window, E::kHorizontal);
    EXPECT_TRUE(Checked(menu, E::kHorizontal));
    EXPECT_FALSE(charts::Chart2DOf(chart)->Area().horizontal);
    // Back in the first orientation the X pair reads straight, so a maximum of 60 sits at 60. The
    // Y pair counts from the top: 100 - 0 puts its minimum at 100.
    EXPECT_EQ(position(TemplateAxisBars::kXMaximum), 60);
    EXPECT_EQ(position(TemplateAxisBars::kYMinimum), 100);
  });
}

// With X drawn upright a click still sets the point under the pointer.
TEST_F(DesignerTemplateView, APointClickedWithTheAxesSwappedIsWhereItWasClicked) {
  Run([&](HWND window) {
    Command(window, E::kVertical);
    const HWND chart = GetDlgItem(window, E::kChartId);
    int x = 0, y = 0;
    // The arguments stay time, then amplitude, whatever the orientation. With the axes swapped the
    // amplitude 30 decides x and the time 45 decides y.
    ASSERT_TRUE(charts::Chart2DOf(chart)->DataToPixel(1, 45, 30, x, y));
    int otherX = 0, otherY = 0;
    ASSERT_TRUE(charts::Chart2DOf(chart)->DataToPixel(1, 15, 30, otherX, otherY));
    EXPECT_EQ(otherX, x) << "equal amplitudes lie on one column";
    // Pixel rows count downwards, so the earlier time 15 has the greater y.
    EXPECT_GT(otherY, y) << "a later time lies higher up";
    SendMessage(chart, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y - 1));
    SendMessage(chart, WM_LBUTTONUP, 0, MAKELPARAM(x, y - 1));
    ASSERT_EQ(editor_.Drawing().Points().size(), 1u);
    // The press lands on a whole pixel, one above the computed one, so the point is compared
    // within a tolerance instead of exactly.
    EXPECT_NEAR(editor_.Drawing().Points()[0].time, 45, 0.3);
    EXPECT_NEAR(editor_.Drawing().Points()[0].value, 30, 0.5);
  });
}

// What the pointer shows over the chart, after it moved there.
TEST_F(DesignerTemplateView, ThePointerShowsThePointCursorsOnlyOverThePlot) {
  const HINSTANCE program = GetModuleHandle(nullptr);
  // Cursors loaded from resources are shared: loading the same one again gives the same handle,
  // which is why handles can be compared with what GetCursor returns.
  const HCURSOR setPoint = LoadCursor(program, MAKEINTRESOURCE(E::kSetPointCursor));
  const HCURSOR erasePoint = LoadCursor(program, MAKEINTRESOURCE(E::kErasePointCursor));
  const HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
  struct Case {
    const char* name;
    int action;  // the radio clicked first, 0 for none
    bool inPlot;
    HCURSOR expected;
  };
  const Case cases[] = {{"set, in the plot", 0, true, setPoint},
                        {"set, in the chart's margin", 0, false, arrow},
                        {"erase, in the plot", E::kDeletePointId, true, erasePoint},
                        {"move, in the plot", E::kMovePointId, true, arrow}};
  for (const Case& c : cases) {
    HCURSOR shown = nullptr;
    // A new editor for each case, so the mode chosen in one doesn't carry over into the next.
    E editor(nullptr);
    Run(editor, [&](HWND window) {
      if (c.action) {
        // Clears the marks on the ids from kSetPointId to kDeletePointId and sets the chosen one,
        // so the action has to lie in that range. Click then tells the editor.
        CheckRadioButton(window, E::kSetPointId, E::kDeletePointId, c.action);
        Click(window, c.action);
      }
      const HWND chart = GetDlgItem(window, E::kChartId);
      const RECT plot = charts::Chart2DOf(chart)->PlotRect();
      // Coordinates are the chart's own: the middle of the plot, or a spot two pixels from the
      // chart's corner, which lies in the margin.
      const POINT at = c.inPlot ? POINT{(plot.left + plot.right) / 2, (plot.top + plot.bottom) / 2} : POINT{2, 2};
      SendMessage(chart, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
      // WM_SETCURSOR carries a hit-test code and a message number but no position, so the move has
      // to be sent before it.
      SendMessage(chart, WM_SETCURSOR, reinterpret_cast<WPARAM>(chart), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
      shown = GetCursor();
      // Straight onto the Close button, with no move seen outside the plot.
      const HWND close = GetDlgItem(window, IDCANCEL);
      // The last move the chart saw was still inside the plot in three of the cases; the point
      // cursor must give way over the button even so.
      SendMessage(close, WM_SETCURSOR, reinterpret_cast<WPARAM>(close), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
      EXPECT_EQ(GetCursor(), arrow) << c.name << ": over the button";
    });
    EXPECT_EQ(shown, c.expected) << c.name;
  }
  // If the program's cursors failed to load, null could equal null in the loop above. These checks
  // rule that out and make sure that set and erase can be told apart.
  ASSERT_NE(setPoint, nullptr);
  EXPECT_NE(setPoint, erasePoint);
}

// Made larger, the chart and its bars take the room; the buttons keep to
// the bottom right corner and the table takes the chart's place.
TEST_F(DesignerTemplateView, TheChartTakesTheRoomTheEditorIsGiven) {
  Run([&](HWND window) {
    const CRect before = RectIn(window, E::kChartId);
    const CRect barBefore = RectIn(window, TemplateAxisBars::kYMaximum);
    // Only the size changes. 1100 by 800 includes frame and menu, so the expectations below use
    // the measured client area instead.
    SetWindowPos(window, nullptr, 0, 0, 1100, 800, SWP_NOMOVE | SWP_NOZORDER);
    CRect client;
    GetClientRect(window, &client);
    const CRect chart = RectIn(window, E::kChartId);
    const CRect yMaximum = RectIn(window, TemplateAxisBars::kYMaximum);
    const CRect yMinimum = RectIn(window, TemplateAxisBars::kYMinimum);
    const CRect xMinimum = RectIn(window, TemplateAxisBars::kXMinimum);
    const CRect xMaximum = RectIn(window, TemplateAxisBars::kXMaximum);
    const CRect close = RectIn(window, IDCANCEL);
    const CRect table = RectIn(window, E::kTableId);
    // Taken before the resize from the left edge of the Y maximum bar; the same distance is then
    // expected at the right and bottom edges.
    const int margin = barBefore.left;
    EXPECT_GT(chart.Width(), before.Width());
    EXPECT_GT(chart.Height(), before.Height());
    EXPECT_EQ(yMaximum.TopLeft(), barBefore.TopLeft()) << "the bar sets the margin and the top";
    EXPECT_EQ(chart.left, yMaximum.right);
    EXPECT_EQ(chart.right, client.right - margin);
    EXPECT_EQ(yMinimum.top, yMaximum.bottom);
    // One pixel may be left over, as when two equal bars share an odd height: 200 + 200 under a
    // chart of 401.
    EXPECT_LE(chart.bottom - yMinimum.bottom, 1) << "the pair spans the chart";
    EXPECT_EQ(xMinimum.top, chart.bottom);
    EXPECT_EQ(xMaximum.left, xMinimum.right);
    EXPECT_LE(chart.right - xMaximum.right, 1);
    EXPECT_EQ(close.right, chart.right);
    EXPECT_EQ(close.bottom, client.bottom - margin);
    EXPECT_EQ(RectIn(window, E::kTestId).right, close.left);
    // The table covers more than the chart: it starts at the margin, where the Y bars stand, and
    // reaches down to the bottom of the X bars.
    EXPECT_EQ(table.TopLeft(), CPoint(margin, chart.top));
    EXPECT_EQ(table.bottom, xMinimum.bottom);
    EXPECT_LT(RectIn(window, E::kXEditId).bottom, client.bottom);

    // The plot the mouse uses follows the chart: a press at the far end of
    // the time axis still lands.
    int x = 0, y = 0;
    const HWND chartWindow = GetDlgItem(window, E::kChartId);
    ASSERT_TRUE(charts::Chart2DOf(chartWindow)->DataToPixel(1, 59, 50, x, y));
    SendMessage(chartWindow, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y - 1));
    SendMessage(chartWindow, WM_LBUTTONUP, 0, MAKELPARAM(x, y - 1));
    ASSERT_EQ(editor_.Drawing().Points().size(), 1u);
    EXPECT_NEAR(editor_.Drawing().Points()[0].time, 59, 0.2);
  });
}

TEST_F(DesignerTemplateView, HelpOnAWindowOfTheEditorOpensItsTopic) {
  std::vector<win32::HelpRequest> seen;
  // The hook writes to the local vector, so the previous one is put back below before the vector
  // goes away.
  const win32::HelpRequestHook previous =
      win32::SetHelpRequestHook([&seen](const win32::HelpRequest& request) { seen.push_back(request); });
  Run([&](HWND window) {
    // The context id in the request is 0, so the topic 14 expected below has to come from the
    // editor, not from the message.
    HELPINFO info{sizeof(HELPINFO), HELPINFO_WINDOW, E::kChartId, GetDlgItem(window, E::kChartId), 0, {}};
    SendMessage(window, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
    // The same request again with only the type changed, so the type alone decides that no help
    // opens.
    info.iContextType = HELPINFO_MENUITEM;
    SendMessage(window, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
  });
  win32::SetHelpRequestHook(previous);
  ASSERT_EQ(seen.size(), 1u) << "a menu item's help opens nothing";
  EXPECT_EQ(seen[0].command, UINT(HH_HELP_CONTEXT));
  EXPECT_EQ(seen[0].data, DWORD_PTR(14));
  EXPECT_TRUE(seen[0].file.ends_with(u"\\PanelsmithHelp.chm"));
}

// The keyboard steers the bars only in the editor itself: the keys of its
// own dialogs (the editor is disabled while one is open) and of the
// table's edits stay where they are typed.
TEST_F(DesignerTemplateView, ShiftPullsNoFocusFromTheEditorsDialogsOrItsTable) {
  Run([&](HWND window) {
    const HWND edit = GetDlgItem(window, E::kXEditId);
    const double top = editor_.Drawing().Axes().yMaximum;
    // Does to the editor what an open modal dialog does to its owner. Focus stays on the edit, so
    // a pull by Shift would show.
    EnableWindow(window, FALSE);
    SetFocus(edit);
    EXPECT_FALSE(editor_.SteerByKey(VK_SHIFT, true, false));
    EXPECT_FALSE(editor_.SteerByKey(VK_DOWN, true, false));
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(editor_.Drawing().Axes().yMaximum, top);
    EXPECT_FALSE(editor_.SteerByKey(VK_SHIFT, false, false));
    EnableWindow(window, TRUE);

    // Shift went down in the editor and came up in one of its dialogs:
    // it is not held afterwards.
    editor_.SteerByKey(VK_SHIFT, true, false);
    EnableWindow(window, FALSE);
    // The release returns no sign of being used, yet it must still end the held state even though
    // the editor is disabled.
    editor_.SteerByKey(VK_SHIFT, false, false);
    EnableWindow(window, TRUE);
    // With Shift no longer held, Down alone is not taken and the axis keeps its maximum.
    EXPECT_FALSE(editor_.SteerByKey(VK_DOWN, true, false));
    EXPECT_EQ(editor_.Drawing().Axes().yMaximum, top);

    Command(window, E::kTableView);
    SetFocus(edit);
    EXPECT_FALSE(editor_.SteerByKey(VK_SHIFT, true, false)) << "the edit gets its key";
    EXPECT_EQ(GetFocus(), edit);
    editor_.SteerByKey(VK_SHIFT, false, false);

    // In the graph, Shift+Down moves Y maximum and the key is kept.
    Command(window, E::kGraphView);
    // True means the editor has used the key itself and it should go no further. Shift has to be
    // down first, since Down steers only while it is held.
    EXPECT_TRUE(editor_.SteerByKey(VK_SHIFT, true, false));
    EXPECT_TRUE(editor_.SteerByKey(VK_DOWN, true, false));
    editor_.SteerByKey(VK_SHIFT, false, false);
    // One line is 0.5 here, so 100.5 becomes 100. Both values are exact in binary, which lets
    // doubles be compared with EXPECT_EQ.
    EXPECT_EQ(editor_.Drawing().Axes().yMaximum, 100);  // 100.5 after the graph view, one line down
  });
}

// The editor makes the templates folder it saves to; where it cannot, the
// user hears of it and the editor opens all the same.
TEST_F(DesignerTemplateView, ATemplatesFolderThatCannotBeMadeIsToldOnce) {
  // A plain file takes the name the folder needs, so creating the folder fails.
  designertest::WriteBytes(root_.Root() / "Templates", "not a folder");
  std::vector<std::u16string> told;
  bool opened = false;
  // Scripted by hand instead of through Run, because the folder message needs an answer as well.
  // That answer also counts how often the message appears.
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"Problem creating the folder!", [&told] {
    told.push_back(u"told");
    return INT_PTR(IDOK);
  });
  responder.OnDialog(E::IDD, [&](HWND window) -> win32::ModalAnswer {
    // The chart control exists only while the dialog is open, so it is checked here and the result
    // kept for after DoModal. If the dialog never came up, opened would stay false.
    opened = IsWindow(GetDlgItem(window, E::kChartId)) != 0;
    SendMessage(window, WM_COMMAND, IDCANCEL, 0);
    return std::nullopt;
  });
  editor_.DoModal();
  EXPECT_EQ(told.size(), 1u);
  EXPECT_TRUE(opened);
}

}  // namespace
