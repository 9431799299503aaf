// The canvas of the open-and-save run, held before its start-up timer
// fires: what its creation made of the screen, the working copy and the
// channel set, and what its close leaves.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "DesignerFixture.h"
#include "DesignerRun.h"
#include "designer/CPanelsmithApp.h"
#include "designer/CanvasKeyboardHook.h"
#include "designer/InstrumentCommands.h"
#include "db/ChannelSetRecords.h"
#include "db/CADORecordset.h"
#include "gdi/Gdi.h"
#include "gdi/WindowDc.h"
#include "instruments/CInstrument.h"
#include "win32/CtlConstants.h"
#include "win32/DisplayHooks.h"
#include "win32/Hook.h"
#include "win32/HtmlHelp.h"
#include "win32/Message.h"
#include "win32/Responder.h"
#include "win32/UserCursor.h"
#include "win32/Utf.h"

using namespace designertest;

namespace {

// Gives the tests a data folder but no run, because each test lays out its screen and channel set
// first and then makes a HeldRun on them. A file added after the run is made comes too late for
// the loading.
class DesignerCanvas : public ::testing::Test {
 protected:
  void SetUp() override { LoadDesignerTexts(); }
  static CString Line(const std::string& screen) {
    // Builds the line the run is started with, for example "Calm.scr Home Set.chs 16". Both file
    // names may hold spaces and are not quoted.
    return CString(win32::FromUtf8(screen).c_str()) + u" " + CString(u"Home Set.chs") + u" 16";
  }
  // The control ids of the working copy's [ControlInfo] rows.
  std::vector<int> WorkingCopyControls() {
    // Opens its own connection to the working copy, so it must be called while the run is held;
    // the close removes that file. A failed open gives an empty list, which fails the comparison
    // in the test.
    CADODatabase database;
    std::vector<int> ids;
    if (!database.Open(SuitePath(root.WorkingCopy()))) return ids;
    CRecControlInfo rows(&database);
    if (!rows.OpenTable(CADORecordset::openTable, true)) return ids;
    for (; !rows.IsEOF(); rows.MoveNext()) ids.push_back(rows.ControlID);
    return ids;
  }
  // Writes a type's general row and, if withRows is set, the text and label rows that go with it.
  // Without them the row stands for an instrument whose own data cannot be loaded.
  void AddLabel(const fs::path& screen, int id, int type, bool withRows) {
    AddRow<CRecControlInfo>(SuitePath(screen), [&](CRecControlInfo& r) {
      r.ControlID = short(id);
      r.Type = BYTE(type);
      // The place follows from the id: label 1 lies at 10, 10 and label 2 at 20, 10, both 80 x 30.
      // Tests that check positions count on this.
      r.Left = 10 * id;
      r.Top = 10;
      r.Width = 80;
      r.Height = 30;
    });
    if (!withRows) return;
    AddRow<CRecTextInstr>(SuitePath(screen), [&](CRecTextInstr& r) {
      r.ControlID = short(id);
      r.ForeColor = RGB(0, 0, 160);
      r.BackgroundColor = RGB(255, 255, 255);
      // A negative height asks for the height of the characters, not of the whole cell.
      r.LogfonHeight = -16;
      r.LogfonFaceName = u"DejaVu Sans";
    });
    AddRow<CRecLabelInfo>(SuitePath(screen), [&](CRecLabelInfo& r) {
      r.ControlID = short(id);
      r.Text = u"Relax";
    });
  }

  // Keys pressed and let go as a keyboard would, in order, on the canvas's
  // thread; every message they make is taken and dispatched.
  static void Press(CEditor& canvas, std::initializer_list<WORD> keys) {
    // All keys go down before the first is let go, and they come up in reverse. {VK_CONTROL, 'C'}
    // gives Ctrl down, C down, C up, Ctrl up, so Ctrl is held while C is pressed.
    for (win32::DeviceEvent event : {win32::DeviceEvent::KeyDown, win32::DeviceEvent::KeyUp}) {
      const bool down = event == win32::DeviceEvent::KeyDown;
      std::vector<WORD> order(keys);
      if (!down) std::reverse(order.begin(), order.end());
      for (WORD key : order) {
        win32::DeviceInput input;
        input.event = event;
        input.top = canvas.m_hWnd;
        input.virtualKey = key;
        // Stops this helper only; the checks after the call in the test still run.
        ASSERT_TRUE(win32::PostDeviceInput(input));
      }
    }
    MSG message;
    // The null window takes messages for any window of the thread, so a key that goes to a window
    // outside the canvas is dispatched as well. The queue is empty on return, so the tests can
    // check the effect at once.
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessage(&message);
    }
  }
  // The place is given in the client window's coordinates, so moving the canvas window itself does
  // not change it.
  static CPoint PlaceOf(CEditor& canvas, CInstrument& instrument) {
    CRect rect;
    instrument.GetWindowRect(&rect);
    canvas.ClientWindow()->ScreenToClient(&rect);
    return rect.TopLeft();
  }

  // Belongs to the fixture, so the folders outlast a HeldRun made inside a test body.
  DataRoot root;
};

TEST_F(DesignerCanvas, ANewScreenStartsModifiedWithItsInformationRowAndHandsBackNoName) {
  // No answer is registered; it is here to show at the end that the whole run asked nothing.
  win32::ScriptedResponder responder;
  HeldRun run(Line("QZREmptyScreen.emp"));
  ASSERT_TRUE(run.Created());
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  CString title;
  canvas->GetWindowText(title);
  EXPECT_EQ(title, CString(u"[New Screen] *"));
  EXPECT_TRUE(canvas->IsModified());
  EXPECT_TRUE(canvas->m_designMode);
  EXPECT_FALSE(run.Dialog().IsWindowEnabled()) << "the main window waits for its canvas";
  {
    // The block closes the connection before the run ends, because the close has to delete this
    // file.
    CADODatabase database;
    ASSERT_TRUE(database.Open(SuitePath(root.WorkingCopy())));
    CRecScreenInfo info(&database, true);
    ASSERT_TRUE(info.OpenTable(CADORecordset::openTable, true));
    ASSERT_FALSE(info.IsEOF());
    EXPECT_EQ(info.BackgroundType, 1);
    EXPECT_EQ(info.BackgroundColor, 12618603);
    EXPECT_EQ(info.ChannelSet, CString(u"Home Set.chs"));
  }
  run.RunToEnd();
  EXPECT_EQ(root.ExchangedName(), u"");
  // The exchange file has its full size even though the name in it is empty.
  EXPECT_EQ(fs::file_size(root.ExchangeFile()), 520u);
  EXPECT_TRUE(fs::is_empty(root.ScreensFolder())) << "a screen without a name has no picture";
  EXPECT_FALSE(fs::exists(root.WorkingCopy()));
  EXPECT_TRUE(responder.Requests().empty());
}

TEST_F(DesignerCanvas, TheDescriptionFallsBackOnTheFileName) {
  struct Case {
    std::string file;
    const char16_t* stored;
    const char16_t* shown;
  } cases[] = {
      {"Calm.scr", u"", u"Calm"},
      {"Deep calm.scr", u"Breathing", u"Breathing"},
      {".scr", u"", u""},  // four characters: nothing to take
  };
  for (const Case& c : cases) {
    root.AddScreen(c.file, {0, 0, 900, 500}, c.stored);
    HeldRun run(Line(c.file));
    ASSERT_NE(run.Canvas(), nullptr) << c.file;
    EXPECT_EQ(run.Canvas()->Description(), CString(c.shown)) << c.file;
    run.RunToEnd();
    // The name handed back is the file's, whatever description was shown.
    EXPECT_EQ(root.ExchangedName(), win32::FromUtf8(c.file)) << c.file;
  }
}

TEST_F(DesignerCanvas, LoadingSkipsUnknownTypesAndDropsFailedRowsFromTheWorkingCopyOnly) {
  const fs::path screen = root.AddScreen("Rows.scr");
  AddLabel(screen, 1, 1, true);
  AddLabel(screen, 2, 42, false);  // no class in the designer: skipped, the row stays
  AddLabel(screen, 3, 1, true);
  AddLabel(screen, 4, 0, false);   // a prompt without its row: dropped
  // Taken after the rows are added and before the run starts, so a difference at the end can come
  // from the run only.
  const std::string before = ReadBytes(screen);
  HeldRun run(Line("Rows.scr"));
  ASSERT_NE(run.Canvas(), nullptr);
  std::vector<int> loaded;
  // Compared in the canvas's order, which follows the rows: 1, then 3.
  for (CInstrument* instrument : run.Canvas()->Instruments()) loaded.push_back(instrument->m_controlId);
  EXPECT_EQ(loaded, (std::vector<int>{1, 3}));
  for (CInstrument* instrument : run.Canvas()->Instruments()) EXPECT_TRUE(instrument->m_bHasRecord);
  // Row 2 has a type the designer cannot make and survives, so saving the screen does not lose it.
  // Row 4 has a known type but failed to load, and it is gone.
  EXPECT_EQ(WorkingCopyControls(), (std::vector<int>{1, 2, 3}));
  run.RunToEnd();
  EXPECT_EQ(ReadBytes(screen), before) << "the screen file is never written by the run";
}

TEST_F(DesignerCanvas, AChannelSetTheCanvasCannotUseEndsItsCreationThroughTheClose) {
  struct Case {
    const char* what;
    // Damages the data folder it is given. It works on a folder of the case's own, so the two
    // kinds of damage never meet.
    std::function<void(DataRoot&)> spoil;
    const char16_t* message;
  } cases[] = {
      {"not a database", [](DataRoot& root) {
         WriteBytes(root.ChannelSet(), std::string(8192, 'x'));
         WriteChannelSetTrailer(TChannelSetFileInfo{}, SuitePath(root.ChannelSet()), true);
       },
       u"Internal error. Cannot open the Channel Set file."},
      {"z-score of no known form", AddZScoreOfNoKnownForm, u"Z-Score configuration is not determined."},
  };
  for (const Case& c : cases) {
    DataRoot fresh;
    fresh.AddScreen("Calm.scr");
    // Runs before the canvas exists. The first case fills the set with 8192 letters and then
    // writes a valid trailer, so the file information is there and it is the opening of the
    // database that fails.
    c.spoil(fresh);
    win32::ScriptedResponder responder;
    responder.OnMessageBox(c.message, IDOK);
    HeldRun run(Line("Calm.scr"));
    EXPECT_EQ(run.Canvas(), nullptr) << c.what;
    EXPECT_EQ(responder.Requests().size(), 1u) << c.what;
    // Checked before RunToEnd, which shows that the failed creation itself went through the close
    // and did not wait for the timer.
    EXPECT_EQ(fresh.ExchangedName(), u"Calm.scr") << c.what << ": the close wrote the exchange file";
    run.RunToEnd();
    EXPECT_TRUE(run.Dialog().HasEnded()) << c.what;
  }
}

// The canvas is made under the wait cursor, as the boxes its creation
// shows have it; the earlier cursor is back after.
TEST_F(DesignerCanvas, TheWaitCursorShowsWhileTheCanvasIsMade) {
  // The spoiled set is used as a probe: it makes the creation show a box, and the answer to that
  // box can read the cursor at this moment.
  AddZScoreOfNoKnownForm(root);
  root.AddScreen("Calm.scr");
  ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
  std::vector<UINT_PTR> atBoxes;
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"Z-Score configuration is not determined.", [&] {
    // Runs while the box is up, in the middle of the creation.
    atBoxes.push_back(win32::ShownCursorShape());
    return INT_PTR(IDOK);
  });
  HeldRun run(Line("Calm.scr"));
  // One entry proves that the box came up exactly once, so the check cannot pass on an empty list.
  EXPECT_EQ(atBoxes, std::vector<UINT_PTR>{reinterpret_cast<UINT_PTR>(IDC_WAIT)});
  EXPECT_EQ(win32::ShownCursorShape(), reinterpret_cast<UINT_PTR>(IDC_ARROW));
  run.RunToEnd();
}

// Refuses every tool-tip window the thread makes.
LRESULT CALLBACK RefuseToolTips(int code, WPARAM wParam, LPARAM lParam) {
  // Zeroed, so the name compares as an empty text if the class cannot be read.
  char16_t name[64] = {};
  // For HCBT_CREATEWND, wParam is the handle of the new window, and a nonzero result makes its
  // creation fail. Other windows pass on to the next hook, so the canvas itself can still be made.
  if (code == HCBT_CREATEWND && ::GetClassName(reinterpret_cast<HWND>(wParam), name, 64) > 0 &&
      std::u16string(name) == TOOLTIPS_CLASS)
    return 1;
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(DesignerCanvas, NoToolTipsOrAnUnreadableSoundTableEndTheCreationWithoutAMessage) {
  struct Case {
    const char* what;
    bool refuseToolTips;
    bool dropSound;
  } cases[] = {{"the tool tips cannot be made", true, false}, {"the screen has no [Sound]", false, true}};
  for (const Case& c : cases) {
    DataRoot fresh;
    const fs::path screen = fresh.AddScreen("Calm.scr");
    // The table is dropped from the screen file before the run, so the working copy made from it
    // lacks the table too.
    if (c.dropSound) {
      CADODatabase database;
      ASSERT_TRUE(database.Open(SuitePath(screen)));
      database.Execute(u"DROP TABLE Sound");
    }
    win32::ScriptedResponder responder;
    // Bound to this thread and in place just while the HeldRun is constructed, which is when the
    // canvas makes its tool tips.
    const HHOOK hook =
        c.refuseToolTips ? SetWindowsHookEx(WH_CBT, RefuseToolTips, nullptr, GetCurrentThreadId()) : nullptr;
    HeldRun run(Line("Calm.scr"));
    if (hook) UnhookWindowsHookEx(hook);
    EXPECT_EQ(run.Canvas(), nullptr) << c.what;
    // Unlike an unusable channel set, these two failures end the creation without a box.
    EXPECT_TRUE(responder.Requests().empty()) << c.what;
    run.RunToEnd();
    EXPECT_TRUE(run.Dialog().HasEnded()) << c.what;
  }
}

}  // namespace

namespace {

TEST_F(DesignerCanvas, TheTypeTableServesZeroToFortyOneWithTheFlashAnimation) {
  HeldRun run(Line("QZREmptyScreen.emp"));
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  // Starts one below the range and ends past it, so both edges of the table are tried.
  for (int type = -1; type <= 43; ++type) {
    CInstrument* instrument = canvas->CreateInstrument(type);
    const bool served = type >= 0 && type <= CEditor::kHighestType;
    EXPECT_EQ(instrument != nullptr, served) << type;
    if (!instrument) continue;
    EXPECT_EQ(instrument->GetInstrumentType(), type) << type;
    EXPECT_EQ(instrument->m_screen, canvas) << type;
    // The type name is the mangled one: N opens a nested name and 6 is the length of "design". The
    // check holds for compilers that mangle names this way.
    EXPECT_EQ(std::string(typeid(*instrument).name()).rfind("N6design", 0), 0u)
        << type << ": the canvas makes the design-time half, " << typeid(*instrument).name();
    // Taken off the canvas before the delete, so that the canvas keeps no pointer to a deleted
    // instrument.
    canvas->RemoveInstrument(instrument);
    delete instrument;
  }
  run.RunToEnd();
}

}  // namespace

namespace {

TEST_F(DesignerCanvas, ToolBarCommandsArmAPlacementThatEscapeDrops) {
  HeldRun run(Line("QZREmptyScreen.emp"));
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  CToolBar& bar = canvas->InstrumentToolBar();
  ASSERT_EQ(bar.GetButtonCount(), 44);
  EXPECT_EQ(canvas->ToolTips().GetToolCount(), 34);
  EXPECT_GT(canvas->GetControlBarHeight(), 0) << "the client window starts below the tool bar";
  struct Case {
    const char* what;
    UINT command;
    int type;
    // A button of its own is remembered by its command so it can be released later. An item from a
    // drop-down menu has no such button, and -1 stands for that.
    int toolCommand;
  } cases[] = {
      {"the bar graph's button", 32842, 5, 32842},
      {"the line graphs' drop-down item", 32971, 6, -1},
      {"the Flash animation's drop-down item", 32977, 35, -1},
      {"the video stream's button", 33081, 41, 33081},
  };
  for (const Case& c : cases) {
    // Sends the command as a click would, but without touching the button.
    canvas->SendMessage(WM_COMMAND, c.command, 0);
    EXPECT_EQ(canvas->PendingInstrumentType(), c.type) << c.what;
    EXPECT_EQ(canvas->PendingToolCommand(), c.toolCommand) << c.what;
    // A real click would leave the button pressed. It is pressed by hand here, so that Escape has
    // something to release.
    if (c.toolCommand != -1) bar.CheckButton(c.toolCommand, TRUE);
    canvas->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(canvas->PendingInstrumentType(), -1) << c.what;
    EXPECT_EQ(canvas->PendingToolCommand(), -1) << c.what;
    if (c.toolCommand != -1) EXPECT_FALSE(bar.IsButtonChecked(c.toolCommand)) << c.what << ": the button popped up";
  }
  run.RunToEnd();
}

}  // namespace

namespace {

TEST_F(DesignerCanvas, StoringTheScreenInformationFillsTheRowAndTheTrailerInformation) {
  struct Case {
    const char* what;
    bool moved;
    bool maximised;
  } cases[] = {
      {"neither moved nor new: the rectangle stays", false, false},
      {"moved", true, false},
      {"moved and maximised: five pixels narrower and shorter", true, true},
  };
  // The three cases share one file name; AddScreen writes the screen anew, so each starts from the
  // same rectangle.
  for (const Case& c : cases) {
    root.AddScreen("Calm.scr", {10, 20, 910, 620});
    HeldRun run(Line("Calm.scr"));
    CEditor* canvas = run.Canvas();
    ASSERT_NE(canvas, nullptr) << c.what;
    if (c.moved) {
      // Plays the messages of a drag by the user in their usual order: the move begins, the window
      // changes place, WM_MOVING reports it, the move ends.
      canvas->SendMessage(WM_ENTERSIZEMOVE, 0, 0);
      canvas->MoveWindow(30, 40, 900, 600);
      // The same place as in the MoveWindow call, given as corners: 30 + 900 = 930 and 40 + 600 =
      // 640.
      RECT moving{30, 40, 930, 640};
      canvas->SendMessage(WM_MOVING, 0, reinterpret_cast<LPARAM>(&moving));
      canvas->SendMessage(WM_EXITSIZEMOVE, 0, 0);
      EXPECT_TRUE(canvas->IsModified()) << c.what;
    }
    if (c.maximised) canvas->ShowWindow(SW_MAXIMIZE);
    CRect expected(10, 20, 910, 620);
    // Read after the window is maximised, so in the last case it is the maximised rectangle that
    // loses five pixels at the right and bottom.
    if (c.moved) canvas->GetWindowRect(&expected);
    if (c.maximised) {
      expected.right -= 5;
      expected.bottom -= 5;
    }
    TScreenFileInfo info;
    // The stored description is empty, so "Calm.scr" supplies "Calm" for both the trailer
    // information and the row.
    ASSERT_TRUE(canvas->StoreScreenInfo(u"Calm.scr", info)) << c.what;
    EXPECT_EQ(info.Description, CString(u"Calm")) << c.what << ": the file name stands in";
    EXPECT_EQ(info.ChannelSet, CString(u"Home Set.chs")) << c.what;
    CRecScreenInfo& row = canvas->ScreenInfoRecord();
    // Opened again to read the values back from the table, and closed below before the run ends.
    ASSERT_TRUE(CADORecordset::OpenTableChecked(&row, true));
    EXPECT_TRUE(CRect(row.Left, row.Top, row.Right, row.Bottom) == expected)
        << c.what << ": " << row.Left << "," << row.Top << "," << row.Right << "," << row.Bottom;
    EXPECT_EQ(row.Description, CString(u"Calm")) << c.what;
    row.Close();
    run.RunToEnd();
  }
}

}  // namespace

namespace {

// Every command of a menu and its sub-popups.
void CollectCommands(HMENU menu, std::vector<UINT>& commands) {
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    // An entry that opens a popup has no command of its own, so its items are collected in its
    // place.
    if (HMENU sub = GetSubMenu(menu, i)) {
      CollectCommands(sub, commands);
      continue;
    }
    commands.push_back(GetMenuItemID(menu, i));
  }
}

TEST_F(DesignerCanvas, TheContextMenuOffersTheInstrumentsWhoseButtonsAreEnabled) {
  HeldRun run(Line("QZREmptyScreen.emp"));
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  // The button is 32945 and the menu command 32946. Disabling the one must remove the other from
  // the menu, which is checked further down.
  canvas->InstrumentToolBar().EnableButton(32945, FALSE);  // the screen holds its DVD instrument
  // The menu is read while it is open: it goes when it closes.
  std::vector<UINT> commands;
  int menus = 0;
  // The instruments popup and its sub-popups line up marks and pictures in
  // one column; the menu itself keeps the plain style.
  std::vector<DWORD> styles;
  const auto styleOf = [](HMENU menu) {
    MENUINFO info{};
    // Windows requires the structure's size to be set before the call.
    info.cbSize = sizeof info;
    info.fMask = MIM_STYLE;
    ::GetMenuInfo(menu, &info);
    return info.dwStyle;
  };
  // Answers in place of the user. The popup is examined while it is open, and 0 closes it with
  // nothing chosen; other boxes are cancelled.
  const win32::ModalResponder previous =
      win32::SetModalResponder([&](const win32::ModalRequest& request) -> win32::ModalAnswer {
        if (request.kind != win32::ModalKind::PopupMenu) return IDCANCEL;
        ++menus;
        CollectCommands(request.menu, commands);
        const HMENU instruments = ::GetSubMenu(request.menu, 3);
        // The order is used below: entry 0 is the menu itself, entry 1 the instruments popup, and
        // its sub-popups follow.
        styles = {styleOf(request.menu), styleOf(instruments)};
        for (int i = 0; i < ::GetMenuItemCount(instruments); ++i)
          if (const HMENU sub = ::GetSubMenu(instruments, i)) styles.push_back(styleOf(sub));
        return 0;
      });
  CRect client;
  canvas->ClientWindow()->GetWindowRect(&client);
  // The message carries screen coordinates, and the canvas keeps the point relative to its client
  // window. The offsets 40 and 24 must therefore come back as the menu point.
  canvas->SendMessage(WM_CONTEXTMENU, 0, MAKELPARAM(client.left + 40, client.top + 24));
  ASSERT_GT(styles.size(), 2u) << "the instruments popup has sub-popups";
  EXPECT_EQ(styles[0], 0u);
  // Starts at 1 to leave out the menu itself, which has style 0.
  for (size_t i = 1; i < styles.size(); ++i) EXPECT_EQ(styles[i], static_cast<DWORD>(MNS_CHECKORBMP)) << i;
  win32::SetModalResponder(previous);
  ASSERT_EQ(menus, 1);
  auto offers = [&](UINT command) { return std::find(commands.begin(), commands.end(), command) != commands.end(); };
  EXPECT_TRUE(offers(32790) && offers(33022)) << "background and select all";
  EXPECT_FALSE(offers(32946)) << "no second DVD instrument";
  for (UINT command : {32872u, 32865u, 32879u, 33079u, 32975u, 33062u})
    EXPECT_TRUE(offers(command)) << command;
  EXPECT_EQ(canvas->ContextMenuPoint(), CPoint(40, 24));
  run.RunToEnd();
}

}  // namespace

namespace {

TEST_F(DesignerCanvas, DropDownMenusOpenBelowTheirButtonsWithTheirItems) {
  HeldRun run(Line("QZREmptyScreen.emp"));
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  struct Case {
    UINT button;
    std::vector<UINT> items;
  } cases[] = {
      {32844, {33060, 33061}},
      {32810, {32969, 32971, 32970, 32972}},
      {32979, {32978, 32976, 32977}},
      {32897, {32965, 32966, 32983}},
      {32980, {33063, 33064}},
      {32842, {}},  // a plain button has none
  };
  for (const Case& c : cases) {
    std::vector<UINT> commands;
    POINT at{};
    const win32::ModalResponder previous =
        win32::SetModalResponder([&](const win32::ModalRequest& request) -> win32::ModalAnswer {
          if (request.kind != win32::ModalKind::PopupMenu) return IDCANCEL;
          CollectCommands(request.menu, commands);
          at = request.point;
          return 0;
        });
    canvas->OpenDropDownMenu(c.button);
    win32::SetModalResponder(previous);
    // Both lists are sorted on copies, so the test checks which items are there and not their
    // order.
    std::vector<UINT> sorted = c.items, got = commands;
    std::sort(sorted.begin(), sorted.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, sorted) << c.button;
    // The plain button opened no menu, so there is no point to compare.
    if (c.items.empty()) continue;
    CRect button;
    CToolBar& bar = canvas->InstrumentToolBar();
    bar.GetItemRect(bar.CommandToIndex(c.button), &button);
    bar.ClientToScreen(&button);
    // The menu's corner is the lower left corner of the button in screen coordinates, hence the
    // conversion of the button's rectangle first.
    EXPECT_EQ(CPoint(at), CPoint(button.left, button.bottom)) << c.button;
  }
  run.RunToEnd();
}

}  // namespace

namespace {

TEST_F(DesignerCanvas, TheStatusBarDrawsThePositionAndSizePanesItself) {
  HeldRun run(Line("QZREmptyScreen.emp"));
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  CEditorStatusBar& bar = canvas->StatusBar();
  // These values are drawn by the bar itself, so they are read with PaneValue, while the id pane
  // is read as ordinary pane text.
  bar.ShowInstrumentPosition(12, 20);
  bar.ShowInstrumentSize(80, 30);
  bar.ShowInstrumentId(3);
  EXPECT_EQ(bar.PaneValue(CEditorStatusBar::kPositionPane), CString(u"12, 20"));
  EXPECT_EQ(bar.PaneValue(CEditorStatusBar::kSizePane), CString(u"80 x 30"));
  EXPECT_EQ(bar.GetPaneText(CEditorStatusBar::kIdPane), CString(u"Instrument ID: 3"));
  // Paints the bar into a bitmap, so its pixels can be read whether or not the window is visible
  // on the screen.
  const HBITMAP shown = RenderWindowToBitmap(bar.m_hWnd);
  ASSERT_NE(shown, nullptr);
  const HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ old = SelectObject(dc, shown);
  for (int pane : {0, 1}) {
    RECT rect{};
    bar.GetRect(pane, &rect);
    // Right of the picture, left of the right-aligned value.
    EXPECT_EQ(GetPixel(dc, rect.left + 20, rect.top + 3), RGB(0, 255, 255)) << pane;
  }
  // The bitmap must leave the DC before it can be deleted.
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(shown);
  // The bar's own repaint shows the canvas window's place and size while
  // the window is moved or sized, and nothing otherwise.
  struct Case {
    const char* what;
    UINT message;
    bool geometry;
  } cases[] = {{"a repaint", 0, false},
               {"while moved or sized", WM_ENTERSIZEMOVE, true},
               {"once released", WM_EXITSIZEMOVE, false}};
  // The cases build on each other: the canvas stays in its moving state from the second case until
  // the third ends it. The first also shows that a plain repaint drops the 12, 20 and 80 x 30 set
  // above.
  for (const Case& c : cases) {
    // 0 stands for no message; that case is a repaint alone.
    if (c.message) canvas->SendMessage(c.message, 0, 0);
    // Made for the repaint it causes; the picture is not needed.
    DeleteObject(RenderWindowToBitmap(bar.m_hWnd));
    CRect window;
    canvas->GetWindowRect(&window);
    // Left empty unless the window's geometry is expected, so both panes must be blank in the
    // other cases.
    CString place, size;
    if (c.geometry) {
      place.Format(u"%ld, %ld", long(window.left), long(window.top));
      size.Format(u"%ld x %ld", long(window.Width()), long(window.Height()));
    }
    EXPECT_EQ(bar.PaneValue(CEditorStatusBar::kPositionPane), place) << c.what;
    EXPECT_EQ(bar.PaneValue(CEditorStatusBar::kSizePane), size) << c.what;
  }
  bar.ShowInstrumentPosition(12, 20);
  // With false as its last argument the call empties the position pane, whatever was shown before.
  bar.ShowCursor(0, 0, false);
  EXPECT_EQ(bar.PaneValue(CEditorStatusBar::kPositionPane), CString());
  run.RunToEnd();
}

}  // namespace

namespace {

// An instrument dragged or sized on the canvas shows in the status bar
// where it is going, in the client window's coordinates.
TEST_F(DesignerCanvas, AnInstrumentMovedOrSizedShowsWhereItGoesInTheStatusBar) {
  const fs::path screen = root.AddScreen("Keys.scr");
  AddLabel(screen, 1, 1, true);  // at 10, 10, 80 x 30
  HeldRun run(Line("Keys.scr"));
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  CInstrument* label = canvas->FindInstrument(-1, 1, true);
  ASSERT_NE(label, nullptr);
  struct Case {
    const char* what;
    // The low bits of the system command say where the drag takes hold: the caption for a move,
    // the lower right corner for sizing.
    WPARAM command;
    CPoint by;
    int pane;
    const char16_t* shown;
  } cases[] = {{"moved", SC_MOVE | HTCAPTION, {20, 8}, CEditorStatusBar::kPositionPane, u"30, 18"},
               {"sized at its corner", SC_SIZE | WMSZ_BOTTOMRIGHT, {16, 10}, CEditorStatusBar::kSizePane, u"96 x 40"}};
  // The label starts at 10, 10 with 80 x 30. Moving it by 20, 8 gives 30, 18, and sizing it by 16,
  // 10 gives 96 x 40.
  for (const Case& c : cases) {
    // A point inside the label, turned into screen coordinates because the system command expects
    // them.
    POINT start{5, 5};
    label->ClientToScreen(&start);
    // The button is let go where the drag ends.
    label->PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(5 + c.by.x, 5 + c.by.y));
    // Returns when the drag is over. The button release had to be posted before, since the drag
    // takes its messages from the queue and nothing could be posted while this call waits.
    label->SendMessage(WM_SYSCOMMAND, c.command, MAKELPARAM(start.x, start.y));
    EXPECT_EQ(canvas->StatusBar().PaneValue(c.pane), CString(c.shown)) << c.what;
  }
  run.RunToEnd();
}

TEST_F(DesignerCanvas, ClosingAnUnchangedScreenWritesTheExchangeFileButNoPicture) {
  // Both commands must lead to the same close.
  for (UINT command : {CEditor::kCloseEditorCommand, CEditor::kCloseCommand}) {
    root.AddScreen("Calm.scr");
    HeldRun run(Line("Calm.scr"));
    ASSERT_NE(run.Canvas(), nullptr) << command;
    EXPECT_FALSE(run.Canvas()->IsModified()) << command;
    run.Canvas()->SendMessage(WM_COMMAND, command, 0);
    // Gone as soon as the command returns, before the run is taken to its end.
    EXPECT_EQ(run.Canvas(), nullptr) << command << ": the canvas is gone";
    run.RunToEnd();
    EXPECT_EQ(root.ExchangedName(), u"Calm.scr") << command;
    EXPECT_FALSE(fs::exists(root.ScreensFolder() / "Calm.jpg")) << command;
    // Removed so that the second command cannot pass on the file the first one left.
    fs::remove(root.ExchangeFile());
  }
}

}  // namespace

namespace {

TEST_F(DesignerCanvas, TheKeyboardHookMovesCopiesAndDeletesTheCurrentInstrumentOnly) {
  const fs::path screen = root.AddScreen("Keys.scr");
  AddLabel(screen, 1, 1, true);
  AddLabel(screen, 2, 1, true);
  HeldRun run(Line("Keys.scr"));
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  EXPECT_TRUE(panelsmith::CanvasKeyboardHook::IsInstalled()) << "the loaded screen installs it";
  canvas->SetFocus();
  ASSERT_TRUE(canvas->SelectInstrumentById(1));
  CInstrument* label = canvas->FindInstrument(-1, 1, true);
  ASSERT_NE(label, nullptr);
  // Selecting the instrument may leave the focus elsewhere, and the keys below are meant for the
  // canvas.
  canvas->SetFocus();
  const CPoint start = PlaceOf(*canvas, *label);

  // The offsets are counted from the starting place, not from the last step: right gives 1, 0,
  // down 1, 1, left 0, 1, and up brings the label back to 0, 0. The letter must not move it.
  struct Case {
    const char* what;
    std::initializer_list<WORD> keys;
    CPoint moved;
  } moves[] = {
      {"right", {VK_RIGHT}, CPoint(1, 0)},
      {"down", {VK_DOWN}, CPoint(1, 1)},
      {"left", {VK_LEFT}, CPoint(0, 1)},
      {"up", {VK_UP}, CPoint(0, 0)},
      {"a letter", {'A'}, CPoint(0, 0)},
  };
  for (const Case& c : moves) {
    Press(*canvas, c.keys);
    EXPECT_EQ(PlaceOf(*canvas, *label), start + c.moved) << c.what;
  }
  EXPECT_TRUE(canvas->IsModified()) << "a move changes the screen";
  EXPECT_TRUE(label->m_bModified);

  // An instrument busy with a modal interaction of its own is left alone.
  label->m_bReady = false;
  Press(*canvas, {VK_RIGHT});
  // The label is back at its start after the moves above, so a key that got through would show as
  // one pixel to the right.
  EXPECT_EQ(PlaceOf(*canvas, *label), start);
  label->m_bReady = true;

  Press(*canvas, {VK_CONTROL, 'C'});
  EXPECT_EQ(canvas->CopiedInstrument(), label);

  // A key meant for a window outside the canvas is not the canvas's.
  CWnd other;
  // A top-level window without a parent, so it is no part of the canvas though it runs on the same
  // thread.
  ASSERT_TRUE(other.CreateEx(0, u"Edit", u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 80, 20), nullptr, 0));
  other.SetFocus();
  win32::ScriptedResponder responder;
  // Yes is ready for any question, so the label does not survive the first Delete merely because a
  // confirmation was refused. The same answer serves the second Delete, which must remove it.
  responder.OnMessageBox(u"", IDYES);
  Press(*canvas, {VK_DELETE});
  EXPECT_NE(canvas->FindInstrument(-1, 1, true), nullptr);
  other.DestroyWindow();

  canvas->SetFocus();
  Press(*canvas, {VK_DELETE});
  EXPECT_EQ(canvas->FindInstrument(-1, 1, true), nullptr) << "Delete takes the current instrument";
  EXPECT_NE(canvas->FindInstrument(-1, 2, true), nullptr) << "and only that one";
  run.RunToEnd();
  EXPECT_FALSE(panelsmith::CanvasKeyboardHook::IsInstalled()) << "the close removes it";
}

TEST_F(DesignerCanvas, EveryHelpRequestOpensTheDesignersHelpFile) {
  root.AddScreen("Help.scr");
  CPanelsmithApp application;
  HeldRun run(Line("Help.scr"));
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  // Lets the framework's help reach the run's dialog as the main window of the program.
  application.m_pMainWnd = &run.Dialog();  // as the program's start makes it
  std::vector<win32::HelpRequest> requests;
  // Records the requests, so no help window opens. The hook refers to the local vector and has to
  // be put back before the test ends.
  const win32::HelpRequestHook previous =
      win32::SetHelpRequestHook([&requests](const win32::HelpRequest& request) { requests.push_back(request); });
  HELPINFO info{};
  info.cbSize = sizeof info;
  info.iContextType = HELPINFO_WINDOW;
  struct Case {
    const char* what;
    std::function<void()> ask;
    UINT command;
    DWORD_PTR context;
  } cases[] = {
      {"Contents", [&] { canvas->SendMessage(WM_COMMAND, CEditor::kContentsCommand); }, HH_HELP_CONTEXT, 1},
      {"F1 on the canvas", [&] { canvas->SendMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&info)); }, HH_HELP_CONTEXT,
       5},
      {"the framework's help command", [&] { canvas->SendMessage(WM_COMMAND, CPanelsmithApp::kHelpCommand); },
       HH_DISPLAY_TOPIC, 0},
      {"F1 on the main window, which has no help of its own",
       [&] { run.Dialog().SendMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&info)); }, HH_DISPLAY_TOPIC, 0},
  };
  for (const Case& c : cases) {
    // Emptied for each case, so the count of one belongs to that request alone.
    requests.clear();
    c.ask();
    ASSERT_EQ(requests.size(), 1u) << c.what;
    EXPECT_TRUE(requests[0].file.ends_with(u"PanelsmithHelp.chm")) << c.what;
    EXPECT_EQ(requests[0].command, c.command) << c.what;
    EXPECT_EQ(requests[0].data, c.context) << c.what;
  }
  win32::SetHelpRequestHook(previous);
  // The application was made before the run and so outlives it; without this it would keep a
  // pointer to a dialog that is gone.
  application.m_pMainWnd = nullptr;
  run.RunToEnd();
}

}  // namespace

namespace {

// The pixel of a bitmap, read through a memory DC.
COLORREF BitmapPixel(HBITMAP bitmap, int x, int y) {
  const HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ old = SelectObject(dc, bitmap);
  const COLORREF pixel = GetPixel(dc, x, y);
  // A bitmap can be selected into one DC at a time, so it is released for the next reader before
  // the DC goes.
  SelectObject(dc, old);
  DeleteDC(dc);
  return pixel;
}

// The picture and text an item of an open menu shows.
struct ShownItem {
  HBITMAP picture = nullptr;
  CString text;
};

// item is a command id or a position, as byPosition says. Popups are looked up by position, as the
// Trends one is below.
ShownItem ItemShown(HMENU menu, UINT item, BOOL byPosition) {
  TCHAR text[128] = {};
  MENUITEMINFO info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_BITMAP | MIIM_STRING;
  info.dwTypeData = text;
  // The room in text, in characters, including the terminating null.
  info.cch = 128;
  // An item that is not in the menu gives no picture and an empty text, which the checks in the
  // test then report.
  if (!GetMenuItemInfo(menu, item, byPosition, &info)) return {};
  return {info.hbmpItem, CString(text)};
}

TEST_F(DesignerCanvas, InstrumentMenuItemsShowTheirToolBarImagesAndTexts) {
  HeldRun run(Line("QZREmptyScreen.emp"));
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  struct Case {
    UINT item;       // the context menu's command
    UINT image;      // the tool bar command whose image it shows
    UINT toolBar;    // 137 the instrument bar, 138 the image bar
    int text;
  } cases[] = {
      {32872, 32784, 137, 32784},  // a top-level item: its own button
      {32865, 32842, 137, 32842},
      {32864, 32780, 138, 32780},  // a line graph in its sub-popup
      {32968, 32808, 138, 32968},  // the template line graph's own image
      {32898, 33030, 138, 728},    // the child instruments
      {32984, 33032, 138, 906},
      {32958, 33033, 138, 6100},   // the pacers
      {33062, 33034, 138, 6101},
  };
  // Filled by two openings of the menu. Equal handles in both show that the pictures are kept and
  // not made again.
  std::vector<ShownItem> first(std::size(cases)), again(std::size(cases));
  ShownItem trends;
  auto open = [&](std::vector<ShownItem>& shown) {
    const win32::ModalResponder previous =
        win32::SetModalResponder([&](const win32::ModalRequest& request) -> win32::ModalAnswer {
          if (request.kind != win32::ModalKind::PopupMenu) return IDCANCEL;
          for (size_t i = 0; i < std::size(cases); ++i) shown[i] = ItemShown(request.menu, cases[i].item, FALSE);
          // The instruments popup is the last entry of the context menu.
          HMENU instruments = GetSubMenu(request.menu, GetMenuItemCount(request.menu) - 1);
          for (int i = 0; i < GetMenuItemCount(instruments); ++i)
            if (GetSubMenu(instruments, i) && ItemShown(instruments, i, TRUE).text == PanelsmithText(32844))
              trends = ItemShown(instruments, i, TRUE);
          return 0;
        });
    // -1, -1 is the point Windows sends when the menu is called up from the keyboard.
    canvas->SendMessage(WM_CONTEXTMENU, 0, MAKELPARAM(-1, -1));
    win32::SetModalResponder(previous);
  };
  open(first);
  open(again);
  // The line graphs' drop-down button shows the same pictures on its arming
  // commands.
  ShownItem dropped;
  const win32::ModalResponder previous =
      win32::SetModalResponder([&](const win32::ModalRequest& request) -> win32::ModalAnswer {
        if (request.kind == win32::ModalKind::PopupMenu) dropped = ItemShown(request.menu, 32972, FALSE);
        return 0;
      });
  canvas->OpenDropDownMenu(32810);
  win32::SetModalResponder(previous);
  EXPECT_EQ(dropped.text, PanelsmithText(32968));
  EXPECT_NE(dropped.picture, nullptr);
  // The drop-down's arming command 32972 and the context menu's 32968 share one picture, which the
  // canvas holds under 32808.
  EXPECT_EQ(dropped.picture, canvas->HeldMenuBitmap(32808));
  EXPECT_NE(trends.picture, nullptr) << "the Trends sub-popup";
  EXPECT_EQ(trends.picture, canvas->HeldMenuBitmap(32844));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    ASSERT_NE(first[i].picture, nullptr) << c.item;
    EXPECT_EQ(first[i].text, PanelsmithText(c.text)) << c.item;
    EXPECT_EQ(first[i].picture, canvas->HeldMenuBitmap(c.image)) << c.item;
    EXPECT_EQ(again[i].picture, first[i].picture) << c.item << ": made once";
    // The pixels are the bar's image for that command, its transparent
    // background on the menu's colour.
    const auto items = c.toolBar == 137 ? InstrumentToolBarItems() : ImageToolBarItems();
    // Counts the images before the wanted one. A 0 in the list is an entry without an image and is
    // not counted: in the list a, 0, b the image of b has index 1.
    int index = 0;
    for (UINT command : items) {
      if (command == c.image) break;
      if (command != 0) ++index;
    }
    HBITMAP strip = LoadBitmap(nullptr, MAKEINTRESOURCE(c.toolBar));
    ASSERT_NE(strip, nullptr);
    // Counts the pixels that are not background; a blank image would otherwise pass the
    // comparison.
    int drawn = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        // The images lie side by side, 16 pixels wide, so index 2 covers the columns 32 to 47.
        const COLORREF source = BitmapPixel(strip, index * 16 + x, y);
        const COLORREF shown = BitmapPixel(first[i].picture, x, y);
        // This grey is the transparent colour of the strip and must have given way to the menu's
        // colour; other pixels are copied unchanged.
        if (source == 0xC0C0C0) {
          EXPECT_EQ(shown, GetSysColor(COLOR_MENU)) << c.item << " at " << x << "," << y;
        } else {
          EXPECT_EQ(shown, source) << c.item << " at " << x << "," << y;
          ++drawn;
        }
      }
    EXPECT_GT(drawn, 0) << c.item;
    // The strip was loaded by the test and is its own to delete, while the menu pictures are held
    // by the canvas.
    DeleteObject(strip);
  }
  run.RunToEnd();
}

}  // namespace
