// Menu 140 of the canvas and its screen-wide option commands, sent as the
// menu sends them: which change marks the screen, what the menu checks, and
// what the program-wide graph mode and time frame become.
#include <gtest/gtest.h>

#include <functional>

#include "BmpFile.h"
#include "DesignerFixture.h"
#include "DesignerRun.h"
#include "db/CADODatabase.h"
#include "DialogDriving.h"
#include "charts/Chart2D.h"
#include "db/ScreenRecords.h"
#include "designer/CScreenAttributes.h"
#include "designer/CScreenBackground.h"
#include "designer/design_time/CFilledGraphInstrument.h"
#include "designer/design_time/CPeriodicInstrument.h"
#include "gdi/Gdi.h"
#include "gdi/WindowDc.h"
#include "instruments/ReviewState.h"
#include "win32/Responder.h"
#include "win32/UserMenu.h"
#include "win32/Utf.h"

using namespace designertest;

namespace {

// Members are destroyed in reverse order of declaration, so run ends before root takes its data
// folder away. canvas is borrowed from run: after run.reset() it dangles until the test fetches
// the new run's canvas.
class DesignerScreenOptions : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadDesignerTexts();
    root.AddScreen("Calm.scr", {0, 0, 900, 500}, u"Calm");
    run = std::make_unique<HeldRun>(CString(u"Calm.scr Home Set.chs 16"));
    // A fatal failure in SetUp keeps the test body from running, so the tests may use canvas
    // without checking it first.
    ASSERT_NE(run->Canvas(), nullptr);
    canvas = run->Canvas();
  }
  // SendMessage returns when the command has been handled, so a test can look at the canvas on the
  // very next line. The zero high word and zero lParam are what a menu choice carries.
  void Send(UINT command) { canvas->SendMessage(WM_COMMAND, command, 0); }
  // Looking up by command also searches the popups, so a test needs no path to the item. The
  // zeroed buffer gives an empty string when nothing is found, which then fails the comparison
  // with the expected text.
  std::u16string MenuText(UINT command) {
    char16_t text[128] = {};
    ::GetMenuString(::GetMenu(canvas->m_hWnd), command, text, 128, MF_BYCOMMAND);
    return text;
  }
  // The popups of the menu bar carry no command of their own, so they are found by their place,
  // counted from 0.
  std::u16string PopupText(UINT position) {
    char16_t text[128] = {};
    ::GetMenuString(::GetMenu(canvas->m_hWnd), position, text, 128, MF_BYPOSITION);
    return text;
  }
  bool Checked(UINT command) {
    return (::GetMenuState(::GetMenu(canvas->m_hWnd), command, MF_BYCOMMAND) & MF_CHECKED) != 0;
  }

  DataRoot root;
  std::unique_ptr<HeldRun> run;
  CEditor* canvas = nullptr;
};

TEST_F(DesignerScreenOptions, TheMenuTakesItsTextsFromTheDesignersLibrary) {
  // The entries of a list have consecutive commands, so an offset is the entry's index: +13 is
  // still in seconds (30 sec), +14 starts the minutes, and +19 is the last one tested.
  const std::pair<UINT, const char16_t*> items[] = {
      {CEditor::kNewCommand, u"&New"},
      {CEditor::kSaveAsCommand, u"Save &As..."},
      {CEditor::kSoundManagerCommand, u"&Sound Manager..."},
      {CEditor::kFirstTimeFrameCommand, u"1 sec"},
      {CEditor::kFirstTimeFrameCommand + 13, u"30 sec"},
      {CEditor::kFirstTimeFrameCommand + 14, u"1 min"},
      {CEditor::kFirstTimeFrameCommand + 19, u"60 min"},
      {CEditor::kFirstReviewFrameCommand + 10, u"12 sec"},
      {CEditor::kFirstReviewFrameCommand + 20, u"Size to activity (Script sessions only)"},
      {CEditor::kFirstReviewFrameCommand + 21, u"Size to session"},
  };
  for (const auto& [command, text] : items) EXPECT_EQ(MenuText(command), text) << command;
  const char16_t* popups[] = {u"&Screen", u"&Edit", u"&Tools", u"&Options", u"&Help"};
  for (UINT i = 0; i < 5; ++i) EXPECT_EQ(PopupText(i), popups[i]);
}

TEST_F(DesignerScreenOptions, OnlyAChangedOptionMarksTheScreen) {
  // The cases with marks false send the option the stored screen already has. They show that the
  // mark comes from a changed value and not from the command as such.
  struct Case {
    const char* what;
    UINT command;
    bool marks;
  } cases[] = {
      {"the time frame already set", CEditor::kFirstTimeFrameCommand + 4, false},  // 5 sec
      // The stored screen has the column's default graph mode.
      {"moving trace, already set", CEditor::kMovingTraceCommand, false},
      {"general, already set", CEditor::kGeneralScreenCommand, false},
      {"another time frame", CEditor::kFirstTimeFrameCommand + 14, true},
      {"moving paper", CEditor::kMovingPaperCommand, true},
      {"script only", CEditor::kScriptOnlyScreenCommand, true},
      {"a review time frame", CEditor::kFirstReviewFrameCommand + 21, true},
  };
  for (const Case& c : cases) {
    // Each case needs a canvas without a mark, since one case's change would hide whether the next
    // one marks. The old run is ended first, because a plain assignment would build the new run
    // while the old one still held the screen.
    run.reset();
    run = std::make_unique<HeldRun>(CString(u"Calm.scr Home Set.chs 16"));
    canvas = run->Canvas();
    ASSERT_NE(canvas, nullptr);
    ASSERT_FALSE(canvas->IsModified()) << c.what;
    Send(c.command);
    EXPECT_EQ(canvas->IsModified(), c.marks) << c.what;
    // The check is expected in the unmarked cases too: choosing the present option again must
    // leave its item checked.
    EXPECT_TRUE(Checked(c.command)) << c.what;
  }
}

TEST_F(DesignerScreenOptions, TheTimeFrameAndGraphModeBecomeTheProgramsOwn) {
  // Offset 14 is 1 min and 16 is 5 min, so the canvas must report 5 * 60 = 300 seconds, and the
  // program-wide time window must take the same number.
  Send(CEditor::kFirstTimeFrameCommand + 16);  // 5 min
  EXPECT_EQ(canvas->TimeFrameSeconds(), 300);
  EXPECT_EQ(TheReviewState().timeWindow, 300.0);
  EXPECT_TRUE(Checked(CEditor::kFirstTimeFrameCommand + 16));
  // Offset 4 is 5 sec, the frame the screen started with. Its check has to go when another item of
  // the list gets one.
  EXPECT_FALSE(Checked(CEditor::kFirstTimeFrameCommand + 4));
  Send(CEditor::kMovingPaperCommand);
  // Moving paper is display mode 0 in the program-wide state.
  EXPECT_EQ(TheReviewState().displayMode, 0);
  EXPECT_TRUE(Checked(CEditor::kMovingPaperCommand));
  EXPECT_FALSE(Checked(CEditor::kMovingTraceCommand));
  // Offset 20 is "Size to activity", which is kept as -1 and not as a number of seconds.
  Send(CEditor::kFirstReviewFrameCommand + 20);
  EXPECT_EQ(canvas->ReviewTimeFrameSeconds(), -1);
  EXPECT_EQ(canvas->TimeFrameSeconds(), 300) << "the review frame is the screen's own";
}

// The review time frame stored with the screen checks its item; a value
// not in the list checks none.
TEST_F(DesignerScreenOptions, AStoredReviewTimeFrameChecksItsItemOrNone) {
  // Offsets 0 to 21: the timed entries come first, then "Size to activity" at 20 and "Size to
  // session" at 21.
  constexpr UINT kReviewItems = 22;
  struct Case {
    short stored;
    // The two special entries are stored as negative numbers, -1 for index 20 and -2 for index 21;
    // the others as their seconds, so 12 finds "12 sec" at index 10. Near misses such as 11, 0 and
    // -3 find nothing.
    int checked;  // the item's index in the popup, -1 none
  } cases[] = {{-2, 21}, {-1, 20}, {12, 10}, {3600, 19}, {11, -1}, {0, -1}, {-3, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // The run is ended before the file is changed behind its back, and the new run then reads the
    // changed value.
    run.reset();
    {
      // The inner scope destroys this database object before the next run opens the same file.
      CADODatabase database;
      ASSERT_TRUE(database.Open(SuitePath(root.ScreensFolder() / "Calm.scr")));
      CString sql;
      sql.Format(u"UPDATE ScreenInfo SET ReviewTimeFrame = %d", int(c.stored));
      database.Execute(sql);
    }
    run = std::make_unique<HeldRun>(CString(u"Calm.scr Home Set.chs 16"));
    canvas = run->Canvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->ReviewTimeFrameSeconds(), c.stored);
    // All the items are looked at, so a second check left on another item fails as well. With
    // checked at -1 no index matches, and every item must be unchecked.
    for (UINT item = 0; item < kReviewItems; ++item)
      EXPECT_EQ(Checked(CEditor::kFirstReviewFrameCommand + item), int(item) == c.checked) << item;
  }
}

TEST_F(DesignerScreenOptions, TheCanvasCannotBeMadeSmallerThanEightHundredByTwoHundredForty) {
  // The structure starts at zero, so the 800 by 240 found in it must have been filled in while the
  // message was handled.
  MINMAXINFO limits{};
  canvas->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
  EXPECT_EQ(CPoint(limits.ptMinTrackSize), CPoint(800, 240));
}

// A new time frame lays the time axis of every time-based graph out again,
// with the designer's sample curve over the whole new window.
TEST_F(DesignerScreenOptions, ANewTimeFrameReachesFilledAndTimeLineGraphs) {
  const CString screen = SuitePath(root.ScreensFolder() / "Calm.scr");
  // Control 1 is the filled graph and control 2 the time line. Their left edges are 10 and 330, so
  // with a width of 300 they lie side by side. The lambda copies id and type by name because C++17
  // cannot capture structured bindings directly.
  for (const auto& [id, type] : {std::pair{1, 25}, std::pair{2, 38}})
    AddRow<CRecControlInfo>(screen, [id = id, type = type](CRecControlInfo& r) {
      r.ControlID = short(id);
      r.Type = BYTE(type);
      r.Left = 10 + 320 * (id - 1);
      r.Top = 10;
      r.Width = 300;
      r.Height = 200;
    });
  // An instrument needs this row of its own kind besides the [ControlInfo] row; ControlID joins
  // the two.
  AddRow<CRecFilledGraph>(screen, [](CRecFilledGraph& r) {
    r.ControlID = 1;
    r.ChannelNumber = 5;
    r.YMax = 100;
  });
  AddRow<CRecPeriodicInstrument>(screen, [](CRecPeriodicInstrument& r) {
    r.ControlID = 2;
    r.ChannelNumber = 130;
    r.GraphType = 2;  // a time line
    r.YMax = 100;
    r.XMax = 10;
  });
  // The fixture's run opened the screen before these rows existed, so the screen has to be opened
  // again to load them.
  run.reset();
  run = std::make_unique<HeldRun>(CString(u"Calm.scr Home Set.chs 16"));
  canvas = run->Canvas();
  ASSERT_NE(canvas, nullptr);
  // The cast gives null for an instrument of another class, so the assertions below also prove
  // that the types 25 and 38 made the classes expected.
  auto* filled = dynamic_cast<design::CFilledGraphInstrument*>(canvas->FindInstrument(-1, 1, true));
  auto* periodic = dynamic_cast<design::CPeriodicInstrument*>(canvas->FindInstrument(-1, 2, true));
  ASSERT_NE(filled, nullptr);
  ASSERT_NE(periodic, nullptr);
  Send(CEditor::kFirstTimeFrameCommand + 9);  // 10 sec
  struct Case {
    const char* what;
    charts::Chart2D* chart;
  } cases[] = {{"the filled graph", filled->Chart()}, {"the time line", periodic->Chart()}};
  for (const Case& c : cases) {
    ASSERT_NE(c.chart, nullptr) << c.what;
    // The length of the axis is compared and not its ends, since the window may begin at any time.
    EXPECT_EQ(c.chart->Axis(charts::AxisId::X).maximum - c.chart->Axis(charts::AxisId::X).minimum, 10.0) << c.what;
    const charts::ChartData& curve = c.chart->Data(1);
    // Points are numbered from 1, so the first is X(1, 1) and the last X(1, points). With fewer
    // than two points the span would say nothing, hence the assertion before it.
    const int points = curve.Points(1);
    ASSERT_GT(points, 1) << c.what << ": the sample curve is drawn";
    EXPECT_DOUBLE_EQ(curve.X(1, points) - curve.X(1, 1), 10.0) << c.what << ": over the whole window";
  }
}

// The background command stores the dialog's choice in the screen's
// [ScreenInfo] and the canvas shows it at once.
TEST_F(DesignerScreenOptions, TheBackgroundCommandStoresTheChoiceAndDrawsIt) {
  const fs::path pictures = root.Root() / "Pictures";
  fs::create_directories(pictures);
  // Every pixel of the picture has the same colour, so the one pixel read from the canvas later is
  // right wherever the tiles begin.
  ASSERT_TRUE(testbmp::WriteBmp((pictures / "Sky.bmp").string(), 8, 8, {}, [](int, int) { return 0x3060C0u; }));
  struct Case {
    const char* what;
    UINT command;
    std::function<void(HWND)> choose;
    bool pictureKind;
    const char16_t* picture;
    int layout;
    COLORREF shown;
  } cases[] = {
      {"a tiled picture, from the context menu", CEditor::kEditBackgroundCommand,
       [](HWND d) {
         // The radio button comes first, then the list and the combo box. LB_SETCURSEL and
         // CB_SETCURSEL do not notify the parent, so the change notifications a user's choice
         // would cause are sent by hand.
         testsupport::Click(d, CScreenBackground::kPictureRadioId);
         SendDlgItemMessage(d, CScreenBackground::kPictureListId, LB_SETCURSEL, 0, 0);
         SendMessage(d, WM_COMMAND, MAKEWPARAM(CScreenBackground::kPictureListId, LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(d, CScreenBackground::kPictureListId)));
         SendDlgItemMessage(d, CScreenBackground::kLayoutComboId, CB_SETCURSEL, 1, 0);
         SendMessage(d, WM_COMMAND, MAKEWPARAM(CScreenBackground::kLayoutComboId, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(d, CScreenBackground::kLayoutComboId)));
       },
       true, u"Sky.bmp", 1, RGB(0x30, 0x60, 0xC0)},
      {"a colour, from the menu", CEditor::kEditBackgroundMenuCommand,
       [](HWND d) {
         testsupport::Click(d, CScreenBackground::kColorRadioId);
         // The button opens the colour dialog, which the responder answers with RGB(200, 30, 30),
         // the colour expected in the row and on the canvas.
         testsupport::Click(d, CScreenBackground::kColorButtonId);
       },
       // The dialog keeps the last picture's name beside a colour.
       false, u"Sky.bmp", 1, RGB(200, 30, 30)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A responder for each case keeps the dialog handler of one case from answering in the next.
    win32::ScriptedResponder responder;
    responder.OnColorDialog(RGB(200, 30, 30));
    responder.OnDialog(CScreenBackground::IDD, [&](HWND d) -> win32::ModalAnswer {
      c.choose(d);
      testsupport::Click(d, IDOK);
      return std::nullopt;
    });
    Send(c.command);
    // The row is read through the canvas's own database, as the test has not saved the screen.
    CRecScreenInfo info(&canvas->ScreenDatabase(), true);
    ASSERT_TRUE(info.OpenTable(CADORecordset::openTable, true));
    ASSERT_FALSE(info.IsEOF());
    // Background type 0 means a picture, any other value a colour.
    EXPECT_EQ(info.BackgroundType == 0, c.pictureKind);
    EXPECT_EQ(info.Picture, CString(c.picture));
    EXPECT_EQ(int(info.DisplayMode), c.layout);
    if (!c.pictureKind) EXPECT_EQ(COLORREF(info.BackgroundColor), c.shown);
    info.Close();
    EXPECT_TRUE(canvas->IsModified());
    const HBITMAP drawn = RenderWindowToBitmap(canvas->ClientWindow()->m_hWnd);
    ASSERT_NE(drawn, nullptr);
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, drawn);
    // The mask leaves the three colour bytes. A failed GetPixel would become white, which neither
    // case expects, so it cannot pass unnoticed.
    EXPECT_EQ(GetPixel(dc, 40, 40) & 0xFFFFFF, c.shown) << "the canvas shows it";
    // A bitmap cannot be deleted while it is selected into a device context, so the old one is put
    // back first.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(drawn);
  }
}

TEST_F(DesignerScreenOptions, TheDefaultInstrumentBackgroundChangesOnlyForAnotherColour) {
  // The order matters: the canvas's present colour comes first and must leave the screen unmarked,
  // then another colour marks it. The list is built before the loop, so its first entry is the
  // starting colour.
  for (const COLORREF chosen : {canvas->m_defaultInstrumentColor, COLORREF(RGB(10, 200, 30))}) {
    win32::ScriptedResponder responder;
    responder.OnColorDialog(chosen);
    Send(CEditor::kDefaultBackgroundCommand);
    EXPECT_EQ(canvas->m_defaultInstrumentColor, chosen);
    EXPECT_EQ(canvas->IsModified(), chosen == RGB(10, 200, 30));
  }
  CString title;
  canvas->GetWindowText(title);
  EXPECT_EQ(title, CString(u"Calm.scr")) << "the colour leaves the title as it was";
}

TEST_F(DesignerScreenOptions, ScreenAttributesStartFromTheWindowAndMoveIt) {
  // The normal window comes first, while its size is still the restored one; the second pass
  // maximises it and looks at the sizes the dialog offers.
  for (const bool maximised : {false, true}) {
    if (maximised) canvas->ShowWindow(SW_SHOWMAXIMIZED);
    CRect window;
    canvas->GetWindowRect(&window);
    // For a maximised window the dialog offers a size 5 smaller each way: a width of 1280 would
    // read 1275.
    const int shrink = maximised ? 5 : 0;
    win32::ScriptedResponder responder;
    responder.OnDialog(CScreenAttributes::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
      // The edit ids go left, top, width, height. Entries 2 and 3 are read before all four are
      // overwritten.
      char16_t text[32] = {};
      ::GetDlgItemText(hwnd, CScreenAttributes::kEditIds[2], text, 32);
      EXPECT_EQ(std::u16string(text), win32::FromUtf8(std::to_string(window.Width() - shrink))) << maximised;
      ::GetDlgItemText(hwnd, CScreenAttributes::kEditIds[3], text, 32);
      EXPECT_EQ(std::u16string(text), win32::FromUtf8(std::to_string(window.Height() - shrink))) << maximised;
      ::SetDlgItemText(hwnd, CScreenAttributes::kEditIds[0], u"30");
      ::SetDlgItemText(hwnd, CScreenAttributes::kEditIds[1], u"40");
      ::SetDlgItemText(hwnd, CScreenAttributes::kEditIds[2], u"850");
      ::SetDlgItemText(hwnd, CScreenAttributes::kEditIds[3], u"450");
      testsupport::Click(hwnd, IDOK);
      return std::nullopt;
    });
    Send(CEditor::kScreenAttributesCommand);
    if (maximised) continue;
    canvas->GetWindowRect(&window);
    // The right and bottom edges are position plus size: 30 + 850 = 880 and 40 + 450 = 490.
    EXPECT_EQ(window, CRect(30, 40, 880, 490));
    EXPECT_TRUE(canvas->IsModified());
  }
}

TEST_F(DesignerScreenOptions, TheSoundManagerGivesWayToAMidiSplitter) {
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"There is a MIDI Splitter instrument", IDOK);
  TheReviewState().splitterPresent = true;
  Send(CEditor::kSoundManagerCommand);
  // The flag is program-wide, so it is cleared before the assertion, which would leave the test at
  // once if it failed.
  TheReviewState().splitterPresent = false;
  // A single request, the message box, shows that no sound manager dialog was opened after it.
  ASSERT_EQ(responder.Requests().size(), 1u);
  EXPECT_EQ(responder.Requests()[0].kind, win32::ModalKind::MessageBox);
}

}  // namespace
