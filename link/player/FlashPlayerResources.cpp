/*
 * Builds the player's dialog templates, menu and icons in code and registers them under the
 * numbers from the header. RegisterFlashPlayerResources runs the registrations in one go on its
 * first call, and must have run before a dialog, menu or icon is asked for by number. The icons
 * are computed pixel by pixel into bitmap files in memory, which a loader function hands out on
 * request.
 */
#include "FlashPlayerResources.h"

#include <cstdlib>

#include "datafiles/DrawnBitmap.h"
#include "gdi/Gdi.h"
#include "mfc/CWinApp.h"
#include "win32/Ctl.h"
#include "win32/DialogTemplate.h"
#include "win32/UserMenu.h"

namespace flashplayer {
namespace {

using win32::DialogItemTemplate;

// The values are given by position, so their order must match the members of DialogItemTemplate.
DialogItemTemplate Item(int id, const char16_t* cls, const char16_t* text, DWORD style, short x, short y, short cx,
                        short cy) {
  return DialogItemTemplate{id, cls, text, style, 0, x, y, cx, cy};
}

void RegisterMainDialog() {
  win32::DialogTemplate d;
  d.caption = u"QZFlash Player";
  d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | DS_SETFONT;
  d.cx = 320;
  d.cy = 240;
  // The control is given by its class id in place of a window class name. It takes the full width
  // and leaves 240 - 225 = 15 units free at the bottom.
  d.items.push_back(Item(kFlashControl, kFlashClassId, u"", WS_VISIBLE | WS_TABSTOP, 0, 0, 320, 225));
  d.menu = kMainMenu;
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(kMainDialog), std::move(d));
}

void RegisterAboutBox() {
  win32::DialogTemplate d;
  d.caption = u"About QZFlashPlayer";
  d.cx = 235;
  d.cy = 55;
  d.items.push_back(Item(IDC_STATIC, u"Static", u"QZFlashPlayer Version 3.1.2", WS_VISIBLE | SS_LEFT, 40, 10, 119, 8));
  d.items.push_back(Item(IDOK, u"Button", u"OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 178, 7, 50, 14));
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(kAboutDialog), std::move(d));
}

// CSelectComputerDialog::OnInitDialog sets the caption and the label and button texts again, so a
// text changed only here does not show in that dialog.
void RegisterSelectComputerDialog() {
  win32::DialogTemplate d;
  d.caption = u"Select Computer";
  d.cx = 260;
  d.cy = 200;
  // The order of the items is also the order in which the Tab key visits them.
  auto& it = d.items;
  // An auto checkbox has already changed its state when the click is reported, so
  // OnConnectToMyComputer reads the new state.
  it.push_back(Item(kConnectToMyComputer, u"Button", u"Connect to my computer", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                    7, 7, 150, 10));
  it.push_back(Item(kWorkgroupLabel, u"Static", u"&Choose workgroup:", WS_VISIBLE | SS_LEFT, 7, 24, 70, 8));
  // The height of 100 includes the dropped-down list, not just the closed box.
  it.push_back(Item(kWorkgroups, WC_COMBOBOXEX, u"", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 80, 22,
                    110, 100));
  it.push_back(Item(kListComputers, u"Button", u"List computers", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 195, 21, 58,
                    14));
  // Single selection means OnOK finds at most one computer. LVS_SHOWSELALWAYS keeps the selection
  // visible when the focus moves on to a button.
  it.push_back(Item(kComputerList, WC_LISTVIEW, u"",
                    WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 7, 40, 246,
                    132));
  it.push_back(Item(IDOK, u"Button", u"OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 149, 179, 50, 14));
  it.push_back(Item(IDCANCEL, u"Button", u"Cancel", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 203, 179, 50, 14));
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(kSelectComputerDialog), std::move(d));
}

void RegisterMenu() {
  using win32::MenuResourceItem;
  // The four heads carry 0 because they only open a popup; the entries inside carry the command
  // numbers the window receives.
  win32::RegisterMenuResource(
      MAKEINTRESOURCE(kMainMenu),
      {MenuResourceItem{u"File", 0, MF_STRING, {{u"Load Flash", kLoadFlash}, {u"Exit", kExit}}},
       MenuResourceItem{u"Connection", 0, MF_STRING, {{u"Connect to PC", kConnectToPc}, {u"Disconnect", kDisconnect}}},
       MenuResourceItem{u"Options", 0, MF_STRING, {{u"Always On Top", kAlwaysOnTop}}},
       MenuResourceItem{u"Help", 0, MF_STRING, {{u"About", kAbout}}}});
}

// The icons. A computer: a blue screen in a grey case on a foot.
COLORREF ComputerPixel(int x, int y) {
  // The case spans x 1 to 14 and y 1 to 10, the screen one pixel less on each side. So (1, 5) is
  // grey rim, (7, 5) is screen and (7, 11) is foot.
  const COLORREF white = RGB(255, 255, 255), grey = RGB(96, 96, 96), screen = RGB(40, 110, 220);
  if (y >= 1 && y <= 10 && x >= 1 && x <= 14) return (y >= 2 && y <= 9 && x >= 2 && x <= 13) ? screen : grey;
  if ((y == 11 || y == 12) && x >= 6 && x <= 9) return grey;
  if (y == 13 && x >= 3 && x <= 12) return grey;
  return white;
}

// A workgroup: three small computers side by side on a green line.
COLORREF WorkgroupPixel(int x, int y) {
  const COLORREF white = RGB(255, 255, 255), green = RGB(0, 150, 60), grey = RGB(96, 96, 96);
  if (y == 14 && x >= 1 && x <= 14) return green;
  const int left = (x / 5) * 5 + 1;
  if (x - left > 2 || x >= 15) return white;
  if (y >= 5 && y <= 9) return (y == 5 || y == 9 || x == left || x == left + 2) ? grey : RGB(40, 110, 220);
  if ((y == 10 || y == 11) && x == left + 1) return grey;
  if ((y == 12 || y == 13) && x == left + 1) return green;
  return white;
}

// The player: a white play triangle on a dark red disc.
COLORREF PlayerPixel(int x, int y) {
  // Distances are taken from the centre (16, 16) and compared as squares, which avoids a root; the
  // disc has radius 15.
  const int dx = x - 16, dy = y - 16;
  if (dx * dx + dy * dy > 15 * 15) return RGB(255, 255, 255);
  // The triangle's half height shrinks from left to right: 13 * 9 / 13 = 9 at x = 11, 4 * 9 / 13 =
  // 2 at x = 20 (rounded down), and 0 at the tip, x = 24.
  const bool play = x >= 11 && x <= 24 && std::abs(dy) <= (24 - x) * 9 / 13;
  return play ? RGB(255, 255, 255) : RGB(160, 20, 30);
}

void RegisterIcons() {
  const std::vector<uint8_t> computer = DrawnBmpFile(16, 16, ComputerPixel);
  const std::vector<uint8_t> workgroup = DrawnBmpFile(16, 16, WorkgroupPixel);
  const std::vector<uint8_t> player = DrawnBmpFile(32, 32, PlayerPixel);
  // The loader is called long after this function has returned, so it captures its own copies of
  // the three images.
  gdi::SetModuleImageResourceLoader(
      AfxGetInstanceHandle(), [=](HINSTANCE, LPCTSTR name) -> std::optional<std::vector<BYTE>> {
        // A resource name may be a number or a pointer to text. Only numbers are known here, and
        // text must not reach the switch, where its address would be cut down to a number.
        if (!IS_INTRESOURCE(name)) return std::nullopt;
        switch (static_cast<UINT>(reinterpret_cast<uintptr_t>(name))) {
          case kComputerIcon: return computer;
          case kWorkgroupIcon: return workgroup;
          case kMainIcon: return player;
          default: return std::nullopt;
        }
      });
}

}  // namespace

void RegisterFlashPlayerResources() {
  // A static local is initialised exactly once, even when several threads arrive together, so each
  // user of the resources can call this without checking.
  static const bool registered = [] {
    RegisterMainDialog();
    RegisterAboutBox();
    RegisterSelectComputerDialog();
    RegisterMenu();
    RegisterIcons();
    return true;
  }();
  (void)registered;
}

}  // namespace flashplayer
