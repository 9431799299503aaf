// A GTK widget in a child window's native slot: it shows at the child's
// place and moves and hides with the child.
#include <gtk/gtk.h>

#include "DisplayTestSupport.h"

namespace {

constexpr COLORREF kSlotRed = RGB(255, 0, 0);

gboolean PaintSlotRed(GtkWidget*, cairo_t* cr, gpointer) {
  cairo_set_source_rgb(cr, 1, 0, 0);
  cairo_paint(cr);
  return TRUE;
}

GtkWidget* RedWidget() {
  GtkWidget* area = gtk_drawing_area_new();
  g_signal_connect(area, "draw", G_CALLBACK(PaintSlotRed), nullptr);
  return area;
}

// The screen in the middle of a child window's place, once the display has
// caught up with the window system.
COLORREF ScreenAtChildMiddle(HWND child, const RECT& placeInParent) {
  POINT middle{(placeInParent.left + placeInParent.right) / 2, (placeInParent.top + placeInParent.bottom) / 2};
  return displaytest::ScreenAtClient(GetParent(child), middle);
}

bool PumpUntilScreenShows(HWND child, const RECT& place, bool red) {
  return displaytest::PumpUntil([&] { return (ScreenAtChildMiddle(child, place) == kSlotRed) == red; });
}

TEST(DisplayNativeSlot, AWidgetShowsAtItsChildAndMovesAndHidesWithIt) {
  HWND frame = painttest::MakeWindow(GetSysColor(COLOR_WINDOW), RECT{150, 150, 550, 450}, WS_OVERLAPPEDWINDOW);
  const RECT first{20, 20, 140, 100}, second{200, 120, 320, 200};
  HWND child = painttest::MakeWindow(RGB(0, 0, 255), first, WS_CHILD | WS_VISIBLE, frame);
  ShowWindow(frame, SW_SHOW);
  ASSERT_TRUE(displaytest::PumpUntil([&] { return display::XWindowOf(frame) != 0; }));
  display::HostWidget(child, RedWidget);
  EXPECT_TRUE(PumpUntilScreenShows(child, first, true)) << "the widget is not at its child";
  display::ScreenCapture::Take().SavePng(AURELON_RENDER_DIR "/display-native-slot.png");

  SetWindowPos(child, nullptr, second.left, second.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_TRUE(PumpUntilScreenShows(child, second, true)) << "the widget did not move with its child";
  EXPECT_TRUE(PumpUntilScreenShows(child, first, false)) << "the widget stayed where the child was";

  ShowWindow(child, SW_HIDE);
  EXPECT_TRUE(PumpUntilScreenShows(child, second, false)) << "the widget stayed with its child hidden";
  ShowWindow(child, SW_SHOW);
  EXPECT_TRUE(PumpUntilScreenShows(child, second, true)) << "the widget did not come back with its child";
  EXPECT_NE(display::NativeSlotWindow(child), 0u);
  DestroyWindow(frame);
}

}  // namespace
