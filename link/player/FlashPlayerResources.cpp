#include "FlashPlayerResources.h"

#include "win32/Ctl.h"
#include "win32/DialogTemplate.h"
#include "win32/UserMenu.h"

namespace flashplayer {
namespace {

using win32::DialogItemTemplate;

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
  d.items.push_back(Item(kFlashControl, kFlashClassId, u"", WS_VISIBLE | WS_TABSTOP, 0, 0, 320, 225));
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

void RegisterSelectComputerDialog() {
  win32::DialogTemplate d;
  d.caption = u"Select Computer";
  d.cx = 260;
  d.cy = 200;
  auto& it = d.items;
  it.push_back(Item(kConnectToMyComputer, u"Button", u"Connect to my computer", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                    7, 7, 150, 10));
  it.push_back(Item(kWorkgroupLabel, u"Static", u"&Choose workgroup:", WS_VISIBLE | SS_LEFT, 7, 24, 70, 8));
  it.push_back(Item(kWorkgroups, u"ComboBox", u"", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 80, 22,
                    110, 100));
  it.push_back(Item(kListComputers, u"Button", u"List computers", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 195, 21, 58,
                    14));
  it.push_back(Item(kComputerList, WC_LISTVIEW, u"",
                    WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 7, 40, 246,
                    132));
  it.push_back(Item(IDOK, u"Button", u"OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 149, 179, 50, 14));
  it.push_back(Item(IDCANCEL, u"Button", u"Cancel", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 203, 179, 50, 14));
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(kSelectComputerDialog), std::move(d));
}

void RegisterMenu() {
  using win32::MenuResourceItem;
  win32::RegisterMenuResource(
      MAKEINTRESOURCE(kMainMenu),
      {MenuResourceItem{u"File", 0, MF_STRING, {{u"Load Flash", kLoadFlash}, {u"Exit", kExit}}},
       MenuResourceItem{u"Connection", 0, MF_STRING, {{u"Connect to PC", kConnectToPc}, {u"Disconnect", kDisconnect}}},
       MenuResourceItem{u"Options", 0, MF_STRING, {{u"Always On Top", kAlwaysOnTop}}},
       MenuResourceItem{u"Help", 0, MF_STRING, {{u"About", kAbout}}}});
}

}  // namespace

void RegisterFlashPlayerResources() {
  static const bool registered = [] {
    RegisterMainDialog();
    RegisterAboutBox();
    RegisterSelectComputerDialog();
    RegisterMenu();
    return true;
  }();
  (void)registered;
}

}  // namespace flashplayer
