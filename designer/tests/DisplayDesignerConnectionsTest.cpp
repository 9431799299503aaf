// The connection instrument made on a real X display (a private Xvfb), the
// canvas built in the test's process with its start-up timer held: the
// user clicks its tool bar button and the canvas, chooses the target in
// its settings and gives two of the target's actions an instrument each;
// the saved screen holds the target list.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "DesignerFixture.h"
#include "DesignerRun.h"
#include "DisplayDesignerTest.h"
#include "XvfbServer.h"
#include "db/ScreenRecords.h"
#include "designer/design_time/CConnectionInstrument.h"
#include "designer/settings/CConnectionSettings.h"
#include "designer/settings/CConnectionTarget.h"
#include "display/DisplayHost.h"
#include "instruments/InstrumentRows.h"

using namespace designertest;

namespace {

using CS = CConnectionSettings;

// The rectangle is in screen coordinates; the click lands on its centre as real pointer input
// through the X server, not as a posted message.
bool ClickAt(const CRect& rect) { return testx::Xdo("mousemove " + At(rect.CenterPoint()) + " click 1"); }

CRect ScreenRectOf(HWND window) {
  CRect rect;
  ::GetWindowRect(window, &rect);
  return rect;
}

// The user's side: waits for a window of the title to be shown.
HWND AwaitWindow(const char16_t* title) {
  // Bounded at 20 seconds so that a window that never comes yields null and the user's thread can
  // end, instead of blocking the join later.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    const HWND found = ::FindWindow(nullptr, title);
    // A visible window is not enough: the click goes through the X server, so the window must also
    // have its X counterpart there.
    if (found && ::IsWindowVisible(found) && display::XWindowOf(found) != 0) return found;
    std::this_thread::yield();
  }
  return nullptr;
}

class DisplayDesignerConnections : public DisplayDesignerTest {
 protected:
  // As PumpUntil, the canvas seeing each message first, as the designer's
  // own message loop lets it (a click on the canvas places an instrument).
  static bool PumpThroughCanvas(CEditor& canvas, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      MSG msg;
      while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // A message the canvas takes is finished here; translating and dispatching it as well
        // would handle it twice.
        if (canvas.PreTranslateMessage(&msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
      if (done()) return true;
      std::this_thread::yield();
    }
    // Asked once more, since the last messages pumped before the deadline may have met the
    // condition.
    return done();
  }

  DataRoot root;
};

TEST_F(DisplayDesignerConnections, AConnectionInstrumentIsPlacedSetUpAndSavedByTheUser) {
  const fs::path screen = root.AddScreen("Linked.scr", {100, 100, 900, 700});
  for (int id : {1, 2}) {
    // The bars stand side by side: id 1 from x 100 to 160, id 2 from x 180 to 240, both from y 20
    // to 140.
    AddRow<CRecControlInfo>(SuitePath(screen), [id](CRecControlInfo& r) {
      r.ControlID = short(id);
      r.Type = 5;
      r.Left = 20 + 80 * id;
      r.Top = 20;
      r.Width = 60;
      r.Height = 120;
      r.Name = id == 1 ? u"Alpha bar" : u"Beta bar";
    });
    AddRow<CRecBargraph>(SuitePath(screen), [id](CRecBargraph& r) {
      r.ControlID = short(id);
      r.ChannelNumber = 1;
      r.YMax = 100;
    });
  }
  fs::create_directories(root.Root() / "Externals");
  WriteBytes(root.Root() / "Externals" / "Player.xml",
             "<Target><Action><ID>0</ID><Description>Speed</Description></Action>"
             "<Action><ID>1</ID><Description>Height</Description></Action></Target>");
  HeldRun run(u"Linked.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  canvas->m_maxControlId = 2;
  for (int id : {1, 2}) canvas->FindInstrument(-1, id, true)->m_name = id == 1 ? u"Alpha bar" : u"Beta bar";
  const HWND window = canvas->m_hWnd;
  ASSERT_TRUE(PumpUntil([window] { return display::XWindowOf(window) != 0; }));

  // The user: the settings' target, then two actions with a mode and an
  // instrument each, then OK.
  std::atomic<bool> userDone{false};
  // Written by the user's thread and read by the test's, hence atomic; it only serves to tell in
  // the failure message how far the user got.
  std::atomic<int> stage{0};
  // The user needs a thread of its own because the test's thread has to keep pumping messages
  // while the windows are being clicked. An early return leaves userDone false, so the wait below
  // runs into its deadline and fails.
  std::thread user([&] {
    const HWND settings = AwaitWindow(u"Connection Settings");
    if (!settings) return;
    stage = 1;
    ClickAt(ScreenRectOf(::GetDlgItem(settings, CS::kSelectTarget)));
    const HWND target = AwaitWindow(u"Select Application");
    if (!target) return;
    stage = 2;
    ClickAt(ScreenRectOf(::GetDlgItem(target, IDOK)));
    const HWND actions = ::GetDlgItem(settings, CS::kActions);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The list fills only after the target is accepted, and both of Player.xml's actions must be
    // there before their rows can be clicked.
    while (::SendMessage(actions, LVM_GETITEMCOUNT, 0, 0) < 2 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::yield();
    stage = 3;
    // Row 0 gets one Down for its mode and row 1 two, so the two actions end up with different
    // modes.
    for (auto [row, modeDowns] : {std::pair{0, 1}, std::pair{1, 2}}) {
      // LVM_GETITEMRECT reads from the rectangle's left member which part of the item is wanted,
      // so LVIR_BOUNDS goes in there before the call overwrites it.
      CRect item(LVIR_BOUNDS, 0, 0, 0);
      ::SendMessage(actions, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
      CRect list = ScreenRectOf(actions);
      // The item's rectangle is relative to the list, while the click needs screen coordinates.
      item.OffsetRect(list.TopLeft());
      ClickAt(item);
      CRect mode = ScreenRectOf(::GetDlgItem(settings, CS::kModes));
      // Cut to the top 12 pixels, so the click lands 6 pixels below the control's upper edge
      // however tall its window is.
      mode.bottom = mode.top + 12;
      ClickAt(mode);
      for (int i = 0; i < modeDowns; ++i) testx::Xdo("key Down");
      testx::Xdo("key Return");
      CRect instrument = ScreenRectOf(::GetDlgItem(settings, CS::kInstruments));
      instrument.bottom = instrument.top + 12;
      ClickAt(instrument);
      // One Down for row 0 and two for row 1, which gives each action a different bar.
      for (int i = 0; i < row + 1; ++i) testx::Xdo("key Down");
      testx::Xdo("key Return");
    }
    ClickAt(ScreenRectOf(::GetDlgItem(settings, IDOK)));
    userDone = true;
  });

  // The tool bar's connection button, then a click on the canvas.
  CToolBar& bar = canvas->InstrumentToolBar();
  CRect button;
  // The button is looked up by its command, so its position in the bar may change; the rectangle
  // is in the bar's own coordinates until converted.
  bar.GetItemRect(bar.CommandToIndex(design::CConnectionInstrument::kToolButton), &button);
  bar.ClientToScreen(&button);
  ASSERT_TRUE(ClickAt(button));
  // The canvas click places an instrument only once the button's type is pending, so the click
  // must wait for this.
  ASSERT_TRUE(PumpUntil([&] { return canvas->PendingInstrumentType() == CConnectionInstrument::kType; }));
  CRect client;
  canvas->ClientWindow()->GetWindowRect(&client);
  // The point (500, 300) is clear of both bars, which end at x 240 and y 140.
  ASSERT_TRUE(testx::Xdo("mousemove " + std::to_string(client.left + 500) + " " + std::to_string(client.top + 300) +
                         " click 1"));
  // Both conditions are needed: the instrument may be counted while the user is still busy in its
  // settings.
  const bool placed =
      PumpThroughCanvas(*canvas, [&] { return canvas->CountInstrumentsOfType(CConnectionInstrument::kType) == 1 && userDone; });
  // Joined before the assertion, because a return with the thread still joinable would terminate
  // the process.
  user.join();
  ASSERT_TRUE(placed) << "the user got to step " << stage.load() << ", pending " << canvas->PendingInstrumentType()
                      << ", instruments " << canvas->Instruments().size();
  auto* connection = dynamic_cast<design::CConnectionInstrument*>(canvas->FindInstrument(30, -1, false));
  ASSERT_NE(connection, nullptr);
  EXPECT_EQ(connection->m_targetApplication, u"Player.xml");
  // With a connection on the canvas its tool button is disabled.
  EXPECT_FALSE(canvas->InstrumentToolBar().GetToolBarCtrl().IsButtonEnabled(design::CConnectionInstrument::kToolButton));
  ASSERT_TRUE(canvas->SaveScreen(true, u"Linked.scr"));

  CADODatabase database;
  // The row is read back from the file, so the check covers what was saved and not just the
  // instrument in memory.
  ASSERT_TRUE(database.Open(SuitePath(root.ScreensFolder() / "Linked.scr")));
  CRecConnection row(&database);
  ASSERT_EQ(OpenInstrumentRow(row, connection->m_controlId), CInstrument::kLoaded);
  // Two groups of three, each led by the action's ID from Player.xml: 0 1 1 for Speed, 1 2 2 for
  // Height.
  EXPECT_EQ(row.InputInstruments, u"<< 0 1 1 1 2 2 >>") << "Speed from the first bar in full, Height from the second "
                                                           "in percentage";
  EXPECT_EQ(row.TargetApplication, u"Player.xml");
  row.Close();
  database.Close();
  run.RunToEnd();
}

}  // namespace
