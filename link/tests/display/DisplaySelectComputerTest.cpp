// The computer selection dialog on its own X server, walked with real X
// mouse input on a network of the test's making: the workgroup icon in the
// combo box field, a workgroup picked from its dropped list, the listed
// computers with their icon, one chosen and OK. The screenshots stay in the
// renders folder.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "CSelectComputerDialog.h"
#include "ClickAt.h"
#include "FakeNetwork.h"
#include "PumpUntil.h"
#include "XvfbServer.h"
#include "display/DisplayHost.h"
#include "display/ScreenCapture.h"
#include "mfc/CListCtrl.h"
#include "win32/Input.h"
#include "win32/Window.h"

namespace {

using link_test::ClickAt;
using link_test::Entry;
using link_test::PumpUntil;

// The icons' own colours: the computer's screen and the workgroup's line.
constexpr COLORREF kComputerScreen = RGB(40, 110, 220);
constexpr COLORREF kWorkgroupLine = RGB(0, 150, 60);

// Pixels of a colour within a window's client rectangle on the screen.
int CountOnScreen(HWND window, RECT area, COLORREF colour, const std::string& shot) {
  display::FlushDisplay();
  const display::ScreenCapture screen = display::ScreenCapture::Take();
  std::filesystem::create_directories(AURELON_RENDER_DIR);
  screen.SavePng(std::filesystem::path(AURELON_RENDER_DIR) / (shot + ".png"));
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&area), 2);
  int count = 0;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) count += screen.At(x, y) == colour;
  return count;
}

TEST(DisplaySelectComputer, AWorkgroupAndAComputerAreChosenWithRealInput) {
  testx::XvfbServer xvfb;
  ASSERT_EQ(display::StartDisplayHost(), "");
  link_test::FakeNetwork network;
  network.levels[u""] = {Entry(CSelectComputerNetwork::kDomain, u"WORKGROUP"),
                         Entry(CSelectComputerNetwork::kDomain, u"LAB")};
  network.levels[u"LAB"] = {Entry(CSelectComputerNetwork::kServer, u"\\\\BETA"),
                            Entry(CSelectComputerNetwork::kServer, u"\\\\GAMMA")};
  {
    CSelectComputerDialog dialog(&network);
    ASSERT_TRUE(dialog.Create(CSelectComputerDialog::IDD));
    dialog.SetWindowPos(nullptr, 60, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    dialog.ShowWindow(SW_SHOW);
    const HWND window = dialog.m_hWnd;
    ASSERT_TRUE(PumpUntil([window] { return display::XWindowOf(window) != 0; }));
    CWnd& workgroups = *dialog.GetDlgItem(flashplayer::kWorkgroups);
    auto& computers = *static_cast<CListCtrl*>(dialog.GetDlgItem(flashplayer::kComputerList));
    CRect field;
    workgroups.GetWindowRect(&field);
    dialog.ScreenToClient(&field);
    const int fieldHeight = static_cast<int>(workgroups.SendMessage(CB_GETITEMHEIGHT, static_cast<WPARAM>(-1)));
    const int rowHeight = static_cast<int>(workgroups.SendMessage(CB_GETITEMHEIGHT, 0));
    field.bottom = field.top + fieldHeight;
    // The dialog is walked once the screen shows it drawn in its place.
    ASSERT_TRUE(PumpUntil([&] { return CountOnScreen(window, field, kWorkgroupLine, "link_SelectComputerOpened") > 5; }))
        << "the workgroup icon before the first workgroup";

    // The field drops its list; the second row is LAB.
    ASSERT_TRUE(ClickAt(window, {field.left + 20, field.top + fieldHeight / 2}));
    ASSERT_TRUE(PumpUntil([&] { return workgroups.SendMessage(CB_GETDROPPEDSTATE) != 0; }));
    ASSERT_TRUE(ClickAt(window, {field.left + 40, field.bottom + rowHeight + rowHeight / 2}));
    ASSERT_TRUE(PumpUntil([&] { return workgroups.SendMessage(CB_GETDROPPEDSTATE) == 0; }));
    EXPECT_EQ(workgroups.SendMessage(CB_GETCURSEL), 1);

    CRect button;
    dialog.GetDlgItem(flashplayer::kListComputers)->GetWindowRect(&button);
    dialog.ScreenToClient(&button);
    ASSERT_TRUE(ClickAt(window, button.CenterPoint()));
    ASSERT_TRUE(PumpUntil([&] { return computers.GetItemCount() == 2; }));
    EXPECT_EQ(computers.GetItemText(0, 0), CString(u"BETA"));
    CRect list;
    computers.GetWindowRect(&list);
    dialog.ScreenToClient(&list);
    EXPECT_GT(CountOnScreen(window, list, kComputerScreen, "link_SelectComputerListed"), 2 * 40)
        << "the computer icon on both rows";
    // Closed, the workgroups' list leaves no row behind over the computers.
    const CRect dropped(field.left, field.bottom, field.right, field.bottom + 2 * rowHeight);
    EXPECT_EQ(CountOnScreen(window, dropped, GetSysColor(COLOR_HIGHLIGHT), "link_SelectComputerListed"), 0);

    CRect row;
    row.left = LVIR_LABEL;
    ASSERT_TRUE(computers.SendMessage(LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row)));
    computers.ClientToScreen(&row);
    dialog.ScreenToClient(&row);
    ASSERT_TRUE(ClickAt(window, row.CenterPoint()));
    ASSERT_TRUE(PumpUntil([&] { return dialog.GetDlgItem(IDOK)->IsWindowEnabled() != FALSE; }));
    CountOnScreen(window, list, kComputerScreen, "link_SelectComputerChosen");
    CRect ok;
    dialog.GetDlgItem(IDOK)->GetWindowRect(&ok);
    dialog.ScreenToClient(&ok);
    ASSERT_TRUE(ClickAt(window, ok.CenterPoint()));
    ASSERT_TRUE(PumpUntil([&] { return !dialog.Chosen().empty(); }));
    EXPECT_EQ(dialog.Chosen().front().first, CString(u"GAMMA"));
    EXPECT_EQ(dialog.Chosen().front().second, CString(u"LAB"));
    if (dialog.m_hWnd) dialog.DestroyWindow();
  }
  display::StopDisplayHost();
}

}  // namespace
