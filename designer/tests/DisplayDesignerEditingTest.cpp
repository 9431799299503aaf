// Editing on a real X display (a private Xvfb), the canvas built in the
// test's process with its start-up timer held: the user drags the canvas
// larger, fits the screen, drags and sizes an instrument and saves the
// screen under a typed name, and the file and its picture show the
// instrument where it was left; the user copies an instrument to where the
// canvas was clicked and duplicates it beside itself, and types into a
// label, whose arrow keys then move the caret and not the label.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "DesignerFixture.h"
#include "DisplayDesignerTest.h"
#include "DesignerRun.h"
#include "DesignerUser.h"
#include "XvfbServer.h"
#include "designer/design_time/CTextInstrument.h"
#include "display/DisplayHost.h"
#include "instruments/CInstrument.h"
#include "win32/Utf.h"

using namespace designertest;

namespace {

constexpr COLORREF kEditedScreenBlue = RGB(0, 0, 255);
constexpr COLORREF kLabelWhite = RGB(255, 255, 255);

class DisplayDesignerEditing : public DisplayDesignerTest {
 protected:
  static CRect ScreenRectOf(CWnd* window) {
    CRect rect;
    window->GetWindowRect(&rect);
    return rect;
  }
  void AddLabel(const fs::path& screen) {
    AddRow<CRecControlInfo>(SuitePath(screen), [](CRecControlInfo& r) {
      r.ControlID = 1;
      r.Type = 1;
      r.Left = 40;
      r.Top = 40;
      r.Width = 320;
      r.Height = 160;
    });
    AddRow<CRecTextInstr>(SuitePath(screen), [](CRecTextInstr& r) {
      r.ControlID = 1;
      r.ForeColor = RGB(0, 0, 0);
      r.BackgroundColor = kLabelWhite;
      r.LogfonHeight = -24;
      r.LogfonFaceName = u"DejaVu Sans";
    });
    AddRow<CRecLabelInfo>(SuitePath(screen), [](CRecLabelInfo& r) {
      r.ControlID = 1;
      r.Text = u"Relax";
    });
  }

  DataRoot root;
};

TEST_F(DisplayDesignerEditing, DraggedInstrumentsAreSavedWhereTheyWereLeft) {
  const fs::path screen = root.AddScreen("Calm.scr", {100, 100, 900, 700});
  AddLabel(screen);
  HeldRun run(u"Calm.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  const HWND window = canvas->m_hWnd;
  ASSERT_TRUE(PumpUntil([window] { return display::XWindowOf(window) != 0; }));
  CInstrument* label = canvas->FindInstrument(-1, 1, true);
  ASSERT_NE(label, nullptr);

  // The canvas's frame corner dragged 100 pixels wider, then the fit.
  const CRect before = ScreenRectOf(canvas);
  ASSERT_TRUE(Drag(CPoint(before.right - 2, before.bottom - 2), CPoint(before.right + 98, before.bottom - 2)));
  ASSERT_TRUE(PumpUntil([&] { return ScreenRectOf(canvas).Width() == before.Width() + 100; }))
      << ScreenRectOf(canvas).Width();
  canvas->SendMessage(WM_COMMAND, CEditor::kFitToScreenCommand, 0);
  CRect fitted = ScreenRectOf(label);
  canvas->ClientWindow()->ScreenToClient(&fitted);
  EXPECT_EQ(fitted.left, 40 * 900 / 800 / 4 * 4);
  EXPECT_EQ(fitted.Width(), 320 * 900 / 800 / 4 * 4);

  // The label dragged by its inside, then sized by its lower right corner.
  const CRect start = ScreenRectOf(label);
  ASSERT_TRUE(Drag(CPoint(start.left + 100, start.top + 60), CPoint(start.left + 180, start.top + 100)));
  ASSERT_TRUE(PumpUntil([&] { return ScreenRectOf(label).left > start.left + 40; }));
  const CRect moved = ScreenRectOf(label);
  EXPECT_EQ(moved.TopLeft(), start.TopLeft() + CSize(80, 40)) << "moved as far as dragged";
  ASSERT_TRUE(Drag(CPoint(moved.right - 2, moved.bottom - 2), CPoint(moved.right + 38, moved.bottom + 18)));
  ASSERT_TRUE(PumpUntil([&] { return ScreenRectOf(label).Width() > moved.Width() + 20; }));
  EXPECT_EQ(ScreenRectOf(label), CRect(moved.TopLeft(), moved.Size() + CSize(40, 20))) << "sized as far as dragged";
  CRect dropped = ScreenRectOf(label);
  const CPoint centre = dropped.CenterPoint();
  canvas->ClientWindow()->ScreenToClient(&dropped);

  // Save As, the name typed into the dialog on the screen.
  std::thread user([] {
    testx::Xdo("search --sync --name \"Save Screen As\"");
    testx::Xdo("type --delay 40 Dragged");
    testx::Xdo("key Return");
  });
  canvas->PostMessage(WM_COMMAND, CEditor::kSaveAsCommand, 0);
  const fs::path saved = root.ScreensFolder() / "Dragged.scr";
  EXPECT_TRUE(PumpUntil([&] { return fs::exists(saved) && !canvas->IsModified(); }));
  user.join();
  ASSERT_TRUE(fs::exists(saved));

  CADODatabase database;
  ASSERT_TRUE(database.Open(SuitePath(saved)));
  CRecControlInfo row(&database);
  ASSERT_TRUE(row.OpenTable(CADORecordset::openTable, true));
  ASSERT_TRUE(row.Find(u"ControlID = 1"));
  EXPECT_EQ(CRect(row.Left, row.Top, row.Left + row.Width, row.Top + row.Height), dropped);
  row.Close();
  database.Close();

  // The picture shows the canvas's client window in miniature: found by
  // its blue, the label's place within it is where it was dropped, and
  // where it lay before is blue again.
  Picture picture(root.ScreensFolder() / "Dragged.jpg");
  ASSERT_TRUE(picture.Loaded());
  fs::create_directories(AURELON_RENDER_DIR);
  fs::copy_file(root.ScreensFolder() / "Dragged.jpg", fs::path(AURELON_RENDER_DIR) / "DisplayDesignerEditing.jpg",
                fs::copy_options::overwrite_existing);
  CRect blue(picture.Width(), picture.Height(), 0, 0);
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      if (!picture.Near(x, y, kEditedScreenBlue, 24)) continue;
      blue.left = std::min<LONG>(blue.left, x);
      blue.top = std::min<LONG>(blue.top, y);
      blue.right = std::max<LONG>(blue.right, x + 1);
      blue.bottom = std::max<LONG>(blue.bottom, y + 1);
    }
  ASSERT_FALSE(blue.IsRectEmpty());
  CRect clientWindow;
  canvas->ClientWindow()->GetWindowRect(&clientWindow);
  const auto inPicture = [&](CPoint p) {
    return CPoint(blue.left + (p.x - clientWindow.left) * blue.Width() / clientWindow.Width(),
                  blue.top + (p.y - clientWindow.top) * blue.Height() / clientWindow.Height());
  };
  const CPoint dropPoint = inPicture(centre);
  EXPECT_TRUE(picture.Near(dropPoint.x, dropPoint.y, kLabelWhite)) << std::hex << picture.At(dropPoint.x, dropPoint.y);
  // The corner the label left: outside where it lies now.
  const CPoint formerPoint = inPicture(start.TopLeft() + CSize(20, 20));
  ASSERT_FALSE(ScreenRectOf(label).PtInRect(start.TopLeft() + CSize(20, 20)));
  EXPECT_TRUE(picture.Near(formerPoint.x, formerPoint.y, kEditedScreenBlue))
      << std::hex << picture.At(formerPoint.x, formerPoint.y);
  run.RunToEnd();
}

TEST_F(DisplayDesignerEditing, ACopyGoesWhereTheCanvasWasClickedAndADuplicateBesideItsOriginal) {
  const fs::path screen = root.AddScreen("Copies.scr", {100, 100, 900, 700});
  AddLabel(screen);
  HeldRun run(u"Copies.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_TRUE(ShownOnScreen(canvas));
  CWnd* client = canvas->ClientWindow();
  CInstrument* label = canvas->FindInstrument(-1, 1, true);
  ASSERT_NE(label, nullptr);
  const CRect original = ScreenRectOf(label);
  const auto onScreen = [client](CPoint point) {
    client->ClientToScreen(&point);
    return point;
  };
  const auto shown = [](CPoint point) {
    display::FlushDisplay();
    return display::ScreenCapture::Take().At(point.x, point.y);
  };

  // Ctrl+C on the chosen label, a click on an empty place of the canvas,
  // Ctrl+V: the copy stands at the click, on the canvas's 4-pixel grid.
  const CPoint empty = onScreen(CPoint(403, 302));
  ASSERT_EQ(shown(empty), kEditedScreenBlue);
  ASSERT_TRUE(Step([&] { return User::Click(original.CenterPoint()) && User::Keys("ctrl+c") && User::Click(empty) &&
                                User::Keys("ctrl+v"); },
                   [&] { return canvas->Instruments().size() == 2; }))
      << "the copy was pasted";
  CRect pasted = ScreenRectOf(canvas->Instruments().back());
  EXPECT_EQ(pasted.Size(), original.Size());
  EXPECT_EQ(pasted.TopLeft(), onScreen(CPoint(400, 300)));
  EXPECT_TRUE(PumpUntil([&] { return shown(pasted.BottomRight() - CSize(6, 6)) == kLabelWhite; }))
      << "the copy shows there";
  EXPECT_EQ(shown(pasted.TopLeft() - CSize(3, 3)), kEditedScreenBlue);

  // "Duplicate Instrument", the last item of the label's menu: the copy
  // stands 12 pixels right of and below the original, whose corner shows.
  ASSERT_TRUE(Step([&] { return User::Click(original.CenterPoint(), 3) && User::AwaitMenu() && User::Keys("Up Return"); },
                   [&] { return canvas->Instruments().size() == 3; }))
      << "the label was duplicated";
  const CRect duplicate = ScreenRectOf(canvas->Instruments().back());
  EXPECT_EQ(duplicate, CRect(original.TopLeft() + CSize(12, 12), original.Size()));
  EXPECT_TRUE(PumpUntil([&] { return shown(original.BottomRight() + CSize(6, 6)) == kLabelWhite; }))
      << "the duplicate reaches beyond the original";
  EXPECT_EQ(shown(CPoint(original.left + 6, original.bottom - 6)), kLabelWhite) << "the original's corner";
  EXPECT_EQ(shown(original.BottomRight() + CSize(16, 16)), kEditedScreenBlue);
  run.RunToEnd();
}

// "Set Text" on the label's menu, the text typed on: the arrow keys move
// the caret within it, and the label stays where it stood.
TEST_F(DisplayDesignerEditing, ALabelWhoseTextIsTypedStaysWhereItIsUnderTheArrowKeys) {
  const fs::path screen = root.AddScreen("Typed.scr", {100, 100, 900, 700});
  AddLabel(screen);
  HeldRun run(u"Typed.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_TRUE(ShownOnScreen(canvas));
  auto* label = dynamic_cast<design::CTextInstrument*>(canvas->FindInstrument(-1, 1, true));
  ASSERT_NE(label, nullptr);
  const CRect before = ScreenRectOf(label);
  const auto typed = [label] {
    CString text;
    label->TextControl.GetWindowText(text);
    return text;
  };
  // The label chosen, then "Set Text": the eighth line of its menu, the
  // separator passed over.
  ASSERT_TRUE(Step([&] { return User::Click(before.CenterPoint()) && User::Click(before.CenterPoint(), 3) &&
                                User::AwaitMenu() && User::Keys("Down Down Down Down Down Down Down Return"); },
                   [&] { return label->IsEditingText(); }))
      << "the label takes the typing";
  ASSERT_TRUE(Step([&] { return User::Keys("End") && User::Type("ed") && User::Keys("Left Left") && User::Type("!"); },
                   [&] { return typed() == u"Relax!ed"; }))
      << win32::ToUtf8(typed().GetString());
  EXPECT_EQ(ScreenRectOf(label), before) << "the arrows moved the caret, not the label";
  run.RunToEnd();
}

}  // namespace
