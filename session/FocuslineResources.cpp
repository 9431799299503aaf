#include "session/FocuslineResources.h"

#include <cstring>
#include <functional>
#include <vector>

#include "datafiles/DrawnBitmap.h"
#include "gdi/Gdi.h"
#include "session/CFocuslineDlg.h"
#include "session/CGlobalPreferences.h"
#include "win32/CtlConstants.h"
#include "win32/DialogTemplate.h"
#include "win32/UserMenu.h"

namespace {

using win32::DialogItemTemplate;
using win32::DialogTemplate;

constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON;
constexpr DWORD kCheck = WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX;
constexpr DWORD kFirstRadio = WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON;
constexpr DWORD kRadio = WS_VISIBLE | BS_AUTORADIOBUTTON;
constexpr DWORD kGroup = WS_VISIBLE | WS_GROUP | BS_GROUPBOX;
constexpr DWORD kLabel = WS_VISIBLE | WS_GROUP | SS_LEFT;
// Pages are hidden children that hold controls of their own.
constexpr DWORD kPageStyle = WS_CHILD | DS_CONTROL | DS_SETFONT;

DialogItemTemplate DialogItem(int id, const char16_t* className, const char16_t* text, DWORD style, short x, short y,
                              short cx, short cy) {
  return DialogItemTemplate{id, className, text, style, 0, x, y, cx, cy};
}

// A group box with two or three radios side by side, of even widths unless
// given theirs.
void AddRadioGroup(std::vector<DialogItemTemplate>& items, int groupId, std::initializer_list<int> radios, short x,
                   short y, short cx, short cy, std::vector<short> widths = {}) {
  items.push_back(DialogItem(groupId, u"Button", u"", kGroup, x, y, cx, cy));
  if (widths.empty()) widths.assign(radios.size(), static_cast<short>((cx - 16) / static_cast<short>(radios.size())));
  short left = static_cast<short>(x + 8);
  size_t index = 0;
  for (int id : radios) {
    const short width = widths[index];
    items.push_back(
        DialogItem(id, u"Button", u"", index == 0 ? kFirstRadio : kRadio, left, static_cast<short>(y + 14), width, 10));
    left = static_cast<short>(left + width);
    ++index;
  }
}

void RegisterLauncher() {
  DialogTemplate dialog;
  dialog.caption = u"Focusline";
  dialog.style = 0x90CB00C8;
  dialog.cx = 679;
  dialog.cy = 420;
  const DWORD ownerDrawn = WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
  dialog.items = {
      DialogItem(CFocuslineDlg::kQuickStartButton, u"Button", u"Quick Start", ownerDrawn, 263, 123, 185, 24),
      DialogItem(CFocuslineDlg::kOpenDisplayButton, u"Button", u"Start Open Display Session", ownerDrawn, 263, 171, 183,
                 24),
      DialogItem(CFocuslineDlg::kScriptButton, u"Button", u"Start Script Session", ownerDrawn, 263, 219, 183, 24),
      DialogItem(CFocuslineDlg::kDatabaseButton, u"Button", u"Database", ownerDrawn, 263, 267, 183, 24),
      DialogItem(CFocuslineDlg::kDownloadOptionsButton, u"Button", u"qaSession Downloading Options", ownerDrawn, 263,
                 315, 183, 24),
      DialogItem(CFocuslineDlg::kExitButton, u"Button", u"Exit", ownerDrawn, 263, 363, 183, 24),
      DialogItem(CFocuslineDlg::kMeasuringLabel, u"Static", u"Test", SS_LEFT, 7, 7, 15, 8),
  };
  dialog.menu = CFocuslineDlg::kMenuId;
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CFocuslineDlg::IDD), std::move(dialog));
}

void RegisterLauncherMenu() {
  using DialogItem = win32::MenuResourceItem;
  win32::RegisterMenuResource(
      MAKEINTRESOURCE(CFocuslineDlg::kMenuId),
      {
          DialogItem(u"Application", 0, MF_POPUP, {DialogItem(u"Exit", CFocuslineDlg::kExitCommand)}),
          DialogItem(u"Start", 0, MF_POPUP,
                     {DialogItem(u"Quick Start", CFocuslineDlg::kQuickStartCommand),
                      DialogItem(u"Open Display Session", CFocuslineDlg::kOpenDisplayCommand),
                      DialogItem(u"Script Session", CFocuslineDlg::kScriptCommand),
                      DialogItem(u"Database", CFocuslineDlg::kDatabaseCommand)}),
          DialogItem(u"Tools", 0, MF_POPUP,
                     {DialogItem(u"Favourites Editor", CFocuslineDlg::kFavouritesEditorCommand),
                      DialogItem(u"Descriptions and Categories Editor", CFocuslineDlg::kCategoryEditorCommand),
                      DialogItem(u"Video Storage Editor", CFocuslineDlg::kStorageEditorCommand),
                      DialogItem(u"Session Downloading Options", 0, MF_POPUP,
                                 {DialogItem(u"Compact Flash Options", CFocuslineDlg::kRecorderCardCommand),
                                  DialogItem(u"Downloading from Tessaly", CFocuslineDlg::kWearableDownloadCommand)}),
                      DialogItem(u"Event Marker Labels", CFocuslineDlg::kLabelsCommand),
                      DialogItem(u"Event Type Settings", CFocuslineDlg::kEventTypesCommand),
                      DialogItem(u"Preferences...", CFocuslineDlg::kPreferencesCommand)}),
          DialogItem(u"Help", 0, MF_POPUP,
                     {DialogItem(u"Contents", CFocuslineDlg::kHelpContentsCommand),
                      DialogItem(u"Online Tutorials", CFocuslineDlg::kTutorialsCommand),
                      DialogItem(u"Check for Updates", CFocuslineDlg::kUpdatesCommand),
                      DialogItem(u"About", CFocuslineDlg::kAboutCommand)}),
      });
}

void RegisterPreferences() {
  DialogTemplate dialog;
  dialog.caption = u"Preferences";
  dialog.cx = 163;
  dialog.cy = 87;
  dialog.items = {
      DialogItem(CGlobalPreferences::kTabId, WC_TABCONTROL, u"", WS_VISIBLE | WS_TABSTOP | WS_GROUP, 7, 7, 149, 52),
      DialogItem(IDOK, u"Button", u"OK", kButton | BS_DEFPUSHBUTTON, 6, 66, 50, 14),
      DialogItem(IDCANCEL, u"Button", u"Cancel", kButton, 106, 66, 50, 14),
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CGlobalPreferences::IDD), std::move(dialog));
}

void RegisterGeneralPage() {
  using P = COptionsPageGeneral;
  DialogTemplate page;
  page.style = kPageStyle;
  page.cx = 370;
  page.cy = 150;
  auto& items = page.items;
  AddRadioGroup(items, P::kPacerGroup, {P::kPacerSeconds, P::kPacerPercent}, 7, 7, 172, 32);
  AddRadioGroup(items, P::kForceGroup, {P::kKilograms, P::kPounds}, 7, 43, 172, 32);
  AddRadioGroup(items, P::kTemperatureGroup, {P::kCelsius, P::kFahrenheit}, 7, 79, 172, 32);
  AddRadioGroup(items, P::kCurrentGroup, {P::kAmperes, P::kMilliamperes}, 7, 115, 172, 32);
  items.push_back(DialogItem(P::kNotchGroup, u"Button", u"", kGroup, 187, 7, 176, 67));
  items.push_back(DialogItem(P::kFrequencyLabel, u"Static", u"", kLabel, 195, 21, 50, 8));
  items.push_back(DialogItem(P::kFifty, u"Button", u"", kFirstRadio, 250, 20, 50, 10));
  items.push_back(DialogItem(P::kSixty, u"Button", u"", kRadio, 305, 20, 50, 10));
  items.push_back(DialogItem(P::kSignalTypeLabel, u"Static", u"", kLabel, 195, 39, 80, 8));
  items.push_back(DialogItem(P::kNotchEEG, u"Button", u"EEG", kCheck, 195, 54, 50, 10));
  items.push_back(DialogItem(P::kNotchEKG, u"Button", u"EKG", kCheck, 250, 54, 50, 10));
  items.push_back(DialogItem(P::kNotchEMG, u"Button", u"EMG", kCheck, 305, 54, 50, 10));
  AddRadioGroup(items, P::kFileNamesGroup, {P::kHideFileNames, P::kShowFileNames}, 187, 79, 176, 32);
  // The word processor's name is longer than the two formats before it.
  AddRadioGroup(items, P::kReportGroup, {P::kHtml, P::kPdf, P::kWord}, 187, 115, 176, 32, {45, 45, 70});
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(P::IDD), std::move(page));
}

void RegisterNotificationsPage() {
  using P = COptionsPageNotifications;
  DialogTemplate page;
  page.style = kPageStyle;
  page.cx = 350;
  page.cy = 250;
  page.items.push_back(DialogItem(P::kHeading, u"Static", u"", kLabel, 7, 7, 336, 10));
  // Each warning's text beside its preview button, as tall as the button
  // and clear of it: a text too long for one line takes two.
  short y = 24;
  for (const P::Warning& warning : P::kWarnings) {
    page.items.push_back(DialogItem(warning.checkId, u"Button", u"", kCheck | BS_MULTILINE, 7, y, 276, 18));
    page.items.push_back(DialogItem(warning.previewId, u"Button", u"Preview", kButton, 290, y, 53, 18));
    y = static_cast<short>(y + 20);
  }
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(P::IDD), std::move(page));
}

void RegisterAdvancedPage() {
  using P = COptionsPageAdvanced;
  DialogTemplate page;
  page.style = kPageStyle;
  page.cx = 370;
  page.cy = 250;
  auto& items = page.items;
  items.push_back(DialogItem(P::kOpenDisplayGroup, u"Button", u"", kGroup, 7, 7, 176, 48));
  items.push_back(DialogItem(P::kFinalSettings, u"Button", u"", kFirstRadio, 15, 21, 160, 10));
  items.push_back(DialogItem(P::kMultiSettings, u"Button", u"", kRadio, 15, 37, 160, 10));
  items.push_back(DialogItem(P::kPauseGroup, u"Button", u"", kGroup, 7, 61, 176, 80));
  items.push_back(DialogItem(P::kProcessingInPause, u"Button", u"", kCheck | BS_MULTILINE, 15, 75, 160, 20));
  items.push_back(DialogItem(P::kAutoPause, u"Button", u"", kCheck, 15, 99, 160, 10));
  items.push_back(DialogItem(P::kPeriodLabel, u"Static", u"", kLabel, 15, 117, 90, 8));
  items.push_back(DialogItem(P::kPeriod, u"Edit", u"", WS_VISIBLE | WS_TABSTOP | WS_GROUP | WS_BORDER | ES_AUTOHSCROLL,
                             108, 115, 45, 12));
  items.push_back(DialogItem(P::kPeriodUnit, u"Static", u"", kLabel, 156, 117, 20, 8));
  items.push_back(DialogItem(P::kResizingGroup, u"Button", u"", kGroup, 7, 147, 176, 96));
  items.push_back(DialogItem(P::kAutoResizing, u"Button", u"", kCheck | BS_MULTILINE, 15, 161, 160, 20));
  items.push_back(DialogItem(P::kPictureGroup, u"Button", u"", kGroup, 15, 187, 160, 48));
  items.push_back(DialogItem(P::kKeepPicture, u"Button", u"", kFirstRadio, 23, 201, 145, 10));
  items.push_back(DialogItem(P::kStretchPicture, u"Button", u"", kRadio, 23, 217, 145, 10));
  items.push_back(DialogItem(P::kDvdGroup, u"Button", u"", kGroup, 191, 7, 172, 70));
  items.push_back(DialogItem(P::kVlcDvd, u"Button", u"", kFirstRadio, 199, 21, 158, 10));
  items.push_back(DialogItem(P::kCodecDvd, u"Button", u"", kRadio, 199, 37, 158, 10));
  items.push_back(DialogItem(P::kDvdCodecs, u"Button", u"", kButton, 199, 53, 90, 16));
  // The code page labels are long enough to take two lines.
  items.push_back(DialogItem(P::kTextCodePageLabel, u"Static", u"", kLabel, 191, 79, 172, 16));
  items.push_back(DialogItem(P::kTextCodePage, WC_COMBOBOX, u"", WS_VISIBLE | WS_TABSTOP | WS_GROUP | CBS_DROPDOWNLIST,
                             191, 96, 172, 80));
  items.push_back(DialogItem(P::kExcelCodePageLabel, u"Static", u"", kLabel, 191, 112, 172, 16));
  items.push_back(DialogItem(P::kExcelCodePage, WC_COMBOBOX, u"", WS_VISIBLE | WS_TABSTOP | WS_GROUP | CBS_DROPDOWNLIST,
                             191, 129, 172, 80));
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(P::IDD), std::move(page));
}

}  // namespace

// A teal disc with a pale pulse line across it.
std::vector<uint8_t> DrawLauncherIcon() {
  return DrawnBmpFile(32, 32, [](int x, int y) -> COLORREF {
    const int dx = x - 16;
    const int dy = y - 16;
    if (dx * dx + dy * dy > 15 * 15) return RGB(255, 255, 255);
    const int pulse = x < 12 || x > 20 ? 16 : 16 - (x % 2 == 0 ? 7 : -5);
    if (std::abs(y - pulse) <= 1) return RGB(224, 247, 247);
    return RGB(0, 123, 123);
  });
}

// The buttons' face: a vertical teal gradient, lighter at the top, which the
// buttons stretch over their whole face.
std::vector<uint8_t> DrawButtonFace() {
  constexpr int kHeight = 48;
  return DrawnBmpFile(8, kHeight, [](int, int y) -> COLORREF {
    const int lift = 60 * (kHeight - 1 - y) / (kHeight - 1);
    return RGB(lift / 2, 123 + lift, 123 + lift);
  });
}

void RegisterFocuslineResources() {
  static const bool registered = [] {
    RegisterLauncher();
    RegisterLauncherMenu();
    RegisterPreferences();
    RegisterGeneralPage();
    RegisterNotificationsPage();
    RegisterAdvancedPage();
    const std::vector<uint8_t> icon = DrawLauncherIcon();
    const std::vector<uint8_t> face = DrawButtonFace();
    gdi::SetImageResourceLoader([icon, face](HINSTANCE, LPCTSTR name) -> std::optional<std::vector<BYTE>> {
      if (!IS_INTRESOURCE(name)) return std::nullopt;
      const auto id = static_cast<UINT>(reinterpret_cast<uintptr_t>(name));
      if (id == CFocuslineDlg::kIconId) return icon;
      if (id == CFocuslineDlg::kButtonBitmapId) return face;
      return std::nullopt;
    });
    return true;
  }();
  (void)registered;
}
