#include "OrvoDownloadTemplates.h"

#include "CORVOFIleInfo.h"
#include "win32/Ctl.h"
#include "win32/DialogTemplate.h"

namespace orvodownload {
namespace {

using win32::DialogItemTemplate;

constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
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
  for (short row = 0; row < 3; ++row) {
    const short y = static_cast<short>(8 + 18 * row);
    d.items.push_back(Item(IDC_STATIC, u"Static", labels[row], kLabel, 7, static_cast<short>(y + 2), 56, 9));
    d.items.push_back(Item(fields[row], u"Edit", u"", kReadOnly, 66, y, 157, 13));
  }
  d.items.push_back(Item(IDOK, u"Button", u"OK", kButton, 173, 65, 50, 14));
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CORVOFIleInfo::IDD), std::move(d));
}

}  // namespace

void RegisterOrvoDownloadTemplates() {
  static const bool registered = [] {
    RegisterFileInfoDialog();
    return true;
  }();
  (void)registered;
}

}  // namespace orvodownload
