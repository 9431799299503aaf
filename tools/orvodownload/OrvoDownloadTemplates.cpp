/*
 * Builds the tool's three dialog layouts in memory and registers each under the IDD of its dialog
 * class. Each builder fills a template with caption, style, size and controls, then moves it into
 * the registration call. Control ids come from the dialog classes, so a layout and the code that
 * handles it share the same numbers. The one public function runs all three builders, and has to
 * run before a dialog is created from these templates.
 */
#include "OrvoDownloadTemplates.h"

#include "CAboutDlg.h"
#include "COrvoDownloadDlg.h"
#include "CORVOFIleInfo.h"
#include "win32/Ctl.h"
#include "win32/DialogTemplate.h"

namespace orvodownload {
namespace {

using win32::DialogItemTemplate;

constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
// Read-only edit boxes rather than labels: the text can still be selected and copied, and a value
// wider than the box can be scrolled.
constexpr DWORD kReadOnly = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_READONLY;
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;

DialogItemTemplate Item(int id, const char16_t* cls, const char16_t* text, DWORD style, short x, short y, short cx,
                        short cy) {
  return DialogItemTemplate{id, cls, text, style, 0, x, y, cx, cy};
}

void RegisterFileInfoDialog() {
  win32::DialogTemplate d;
  d.caption = u"Session file";
  d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
  d.cx = 230;
  d.cy = 86;
  const int fields[] = {CORVOFIleInfo::kPatient, CORVOFIleInfo::kStart, CORVOFIleInfo::kDuration};
  const char16_t* labels[] = {u"Patient:", u"Date and time:", u"Duration:"};
  // Labels and fields pair up by index, so both arrays must keep the same order. The rows start at
  // y 8, 26 and 44; the last field ends at 57, clear of the button at 65. Labels sit 2 units lower
  // to line up with the text inside the bordered fields.
  for (short row = 0; row < 3; ++row) {
    const short y = static_cast<short>(8 + 18 * row);
    d.items.push_back(Item(IDC_STATIC, u"Static", labels[row], kLabel, 7, static_cast<short>(y + 2), 56, 9));
    d.items.push_back(Item(fields[row], u"Edit", u"", kReadOnly, 66, y, 157, 13));
  }
  d.items.push_back(Item(IDOK, u"Button", u"OK", kButton, 173, 65, 50, 14));
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CORVOFIleInfo::IDD), std::move(d));
}

void RegisterMainWindow() {
  using D = COrvoDownloadDlg;
  win32::DialogTemplate d;
  d.caption = u"Session download";
  // WS_VISIBLE makes the window appear as soon as it is created; the other two dialogs leave it
  // out.
  d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_VISIBLE;
  d.exStyle = WS_EX_APPWINDOW;
  d.cx = 440;
  d.cy = 196;
  // LBS_NOINTEGRALHEIGHT keeps the list box from shrinking to whole rows, so its bottom edge stays
  // level with the session list beside it (18 + 124 = 142).
  constexpr DWORD kList = WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
  // LVS_SHOWSELALWAYS keeps the picked session marked after the focus moves to a button such as
  // RAW.
  constexpr DWORD kSessions =
      WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS;
  constexpr DWORD kPush = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  // Refresh, Open and Close share one place, and only Refresh starts visible, so whoever shows one
  // must hide the others. The buttons that act on sessions or a download start disabled. The about
  // button carries IDCANCEL, which is also what a dialog gets for Escape, so Escape leads to the
  // same command as that button. The order of the items is also the tab order.
  d.items = {
      Item(D::kDeviceLabel, u"Static", u"Recorders", kLabel, 7, 7, 110, 9),
      Item(D::kDeviceList, u"ListBox", u"", kList, 7, 18, 110, 124),
      Item(D::kSessionLabel, u"Static", u"Sessions", kLabel, 124, 7, 200, 9),
      Item(D::kSessionList, u"SysListView32", u"", kSessions, 124, 18, 309, 124),
      Item(D::kStatusLine, u"Static", u"", kLabel, 7, 146, 426, 9),
      Item(D::kRefresh, u"Button", u"Refresh", kPush, 7, 160, 48, 14),
      Item(D::kOpen, u"Button", u"Open", WS_TABSTOP | BS_PUSHBUTTON, 7, 160, 48, 14),
      Item(D::kClose, u"Button", u"Close", WS_TABSTOP | BS_PUSHBUTTON, 7, 160, 48, 14),
      Item(D::kRaw, u"Button", u"RAW", kPush | WS_DISABLED, 61, 160, 48, 14),
      Item(D::kStopDownload, u"Button", u"Stop Download", kPush | WS_DISABLED, 115, 160, 58, 14),
      Item(D::kDelete, u"Button", u"Delete", kPush | WS_DISABLED, 179, 160, 48, 14),
      Item(D::kDeleteAll, u"Button", u"Delete All", kPush | WS_DISABLED, 233, 160, 48, 14),
      Item(D::kDefaultFolder, u"Button", u"Default folder", kPush, 287, 160, 58, 14),
      Item(IDOK, u"Button", u"Exit", kPush, 351, 160, 38, 14),
      Item(IDCANCEL, u"Button", u"about", kPush, 395, 160, 38, 14),
      Item(D::kProgress, u"msctls_progress32", u"", WS_VISIBLE | PBS_SMOOTH, 7, 180, 100, 8),
      Item(D::kPercent, u"Static", u"0%", WS_VISIBLE | SS_CENTER, 110, 180, 40, 8),
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(D::IDD), std::move(d));
}

void RegisterAboutBox() {
  using A = CAboutDlg;
  win32::DialogTemplate d;
  d.caption = u"About";
  d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
  d.cx = 230;
  d.cy = 104;
  // The library and language lines lack WS_VISIBLE, unlike their neighbours, and stay hidden
  // unless the dialog shows them.
  d.items = {
      Item(A::kProgramName, u"Static", u"", kLabel, 10, 10, 210, 9),
      Item(A::kProgramLabel, u"Static", u"", kLabel, 10, 26, 100, 9),
      Item(A::kProgramVersion, u"Static", u"", kLabel, 114, 26, 106, 9),
      Item(A::kLibraryLabel, u"Static", u"", SS_LEFT, 10, 38, 100, 9),
      Item(A::kLibraryVersion, u"Static", u"", SS_LEFT, 114, 38, 106, 9),
      Item(A::kLanguageLabel, u"Static", u"", SS_LEFT, 10, 50, 100, 9),
      Item(A::kLanguageVersion, u"Static", u"", SS_LEFT, 114, 50, 106, 9),
      Item(A::kNotice, u"Static", u"", kLabel, 10, 64, 210, 9),
      Item(IDOK, u"Button", u"OK", kButton, 173, 83, 50, 14),
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(A::IDD), std::move(d));
}

}  // namespace

void RegisterOrvoDownloadTemplates() {
  // A local static is initialised once even when several threads arrive together, so repeated
  // calls register nothing twice.
  static const bool registered = [] {
    RegisterFileInfoDialog();
    RegisterMainWindow();
    RegisterAboutBox();
    return true;
  }();
  (void)registered;
}

}  // namespace orvodownload
