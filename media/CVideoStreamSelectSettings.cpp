/*
 * Lets the user assemble a play list by moving entries from one video list control to another, and
 * draws the icons of its buttons in code. The caller puts the ids into m_playlist before DoModal;
 * OnInitDialog loads them into the right-hand list, the buttons change that list only, and OnOK
 * writes its sequence back. Both lists report selections and double clicks to the dialog as their
 * owner, which keeps the library's selection in step with the play list and opens a player for a
 * double-clicked entry.
 */
#include "CVideoStreamSelectSettings.h"

#include <cstdlib>
#include <optional>

#include "CVideoStreamPreview.h"
#include "CYTPlayerDlg.h"
#include "datafiles/DrawnBitmap.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "gdi/Gdi.h"
#include "gdi/Icons.h"
#include "mfc/CWinApp.h"
#include "mfc/MessageMap.h"
#include "win32/DialogTemplate.h"

namespace {

constexpr int kIconSize = 16;

// An arrow along the u axis of a 16 x 16 icon (v across it): a shaft, then
// a head whose point is at u = 14.
bool OnArrow(int u, int v) {
  // The shaft is four pixels thick (v 6 to 9), centred on 7.5, the middle of 16 pixels. The head
  // narrows by one pixel on each side per step: at u = 9 the limit is 11, which gives v 2 to 13,
  // and at u = 14 it is 1, which leaves v 7 and 8.
  if (u >= 2 && u <= 8) return v >= 6 && v <= 9;
  return u > 8 && u <= 14 && std::abs(2 * v - 15) <= 2 * (14 - u) + 1;
}

// The buttons' icons are pictures of our own: Add an arrow towards the
// play list, Delete a cross, the moves arrows up and down, on the button
// face (icons are drawn whole).
COLORREF IconPixel(int icon, int x, int y) {
  constexpr COLORREF kArrow = RGB(0, 64, 160);
  using S = CVideoStreamSelectSettings;
  bool on = false;
  // One arrow serves three icons by exchanging axes. Add runs u along x and points right; Next
  // runs u along y and points down; Previous runs u against y, so its point at u = 14 falls on y =
  // 1.
  switch (icon) {
    case S::kAddIcon: on = OnArrow(x, y); break;
    case S::kPreviousIcon: on = OnArrow(kIconSize - 1 - y, x); break;
    case S::kNextIcon: on = OnArrow(y, x); break;
    case S::kDeleteIcon:
      // Both diagonals of the square from 3 to 12, each three pixels wide in a row: x = y is one,
      // x + y = 15 the other, since 3 + 12 = 15.
      if (x >= 3 && x <= 12 && y >= 3 && y <= 12 && (std::abs(x - y) <= 1 || std::abs(x + y - 15) <= 1))
        return RGB(192, 0, 0);
      break;
    default: break;
  }
  return on ? kArrow : GetSysColor(COLOR_BTNFACE);
}

void RegisterPlayListIcons() {
  gdi::SetModuleImageResourceLoader(
      AfxGetInstanceHandle(), [](HINSTANCE, LPCTSTR name) -> std::optional<std::vector<BYTE>> {
        // The name may be a real string pointer, so this test has to come before it is read as a
        // number. Names and foreign ids are answered with nullopt; only the four button icons,
        // which OnInitDialog requests by the same ids, are drawn here.
        if (!IS_INTRESOURCE(name)) return std::nullopt;
        const int icon = static_cast<int>(reinterpret_cast<uintptr_t>(name));
        using S = CVideoStreamSelectSettings;
        if (icon != S::kNextIcon && icon != S::kPreviousIcon && icon != S::kAddIcon && icon != S::kDeleteIcon)
          return std::nullopt;
        return DrawnBmpFile(kIconSize, kIconSize, [icon](int x, int y) { return IconPixel(icon, x, y); });
      });
}

void RegisterSelectSettingsTemplate() {
  using win32::DialogItemTemplate;
  using S = CVideoStreamSelectSettings;
  const DWORD button = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  const DWORD iconButton = button | BS_ICON;
  win32::DialogTemplate dialog;
  dialog.cx = 520;
  dialog.cy = 300;
  // The two list frames lack WS_VISIBLE on purpose: they only mark the rectangles in which
  // OnInitDialog creates the lists. Captions are empty because the texts come from the language
  // file.
  dialog.items = {
      DialogItemTemplate{S::kTypeLabel, u"Static", u"", WS_VISIBLE | SS_LEFT, 0, 7, 9, 120, 10},
      DialogItemTemplate{S::kTypeChoice, u"ComboBox", u"", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0,
                         130, 7, 110, 80},
      DialogItemTemplate{S::kPictureView, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 250, 8, 80,
                         12},
      DialogItemTemplate{S::kHint, u"Static", u"", WS_VISIBLE | SS_LEFT, 0, 7, 25, 330, 10},
      DialogItemTemplate{S::kLibraryFrame, u"Static", u"", SS_BLACKFRAME, 0, 7, 38, 330, 230},
      DialogItemTemplate{S::kPlaylistLabel, u"Static", u"", WS_VISIBLE | SS_LEFT, 0, 370, 25, 140, 10},
      DialogItemTemplate{S::kPlaylistFrame, u"Static", u"", SS_BLACKFRAME, 0, 370, 38, 143, 230},
      DialogItemTemplate{S::kAdd, u"Button", u"", iconButton, 0, 343, 100, 22, 16},
      DialogItemTemplate{S::kDelete, u"Button", u"", iconButton, 0, 343, 122, 22, 16},
      DialogItemTemplate{S::kPrevious, u"Button", u"", iconButton, 0, 343, 144, 22, 16},
      DialogItemTemplate{S::kNext, u"Button", u"", iconButton, 0, 343, 166, 22, 16},
      DialogItemTemplate{IDOK, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 400, 278, 52, 15},
      DialogItemTemplate{IDCANCEL, u"Button", u"", button, 0, 461, 278, 52, 15},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(S::IDD), std::move(dialog));
}

}  // namespace

BEGIN_MESSAGE_MAP(CVideoStreamSelectSettings, CDialog)
  ON_BN_CLICKED(CVideoStreamSelectSettings::kPictureView, &CVideoStreamSelectSettings::OnPictureView)
  ON_CBN_SELCHANGE(CVideoStreamSelectSettings::kTypeChoice, &CVideoStreamSelectSettings::OnTypeChange)
  ON_BN_CLICKED(CVideoStreamSelectSettings::kAdd, &CVideoStreamSelectSettings::OnAdd)
  ON_BN_CLICKED(CVideoStreamSelectSettings::kDelete, &CVideoStreamSelectSettings::OnDelete)
  ON_BN_CLICKED(CVideoStreamSelectSettings::kPrevious, &CVideoStreamSelectSettings::OnPrevious)
  ON_BN_CLICKED(CVideoStreamSelectSettings::kNext, &CVideoStreamSelectSettings::OnNext)
END_MESSAGE_MAP()

CVideoStreamSelectSettings::CVideoStreamSelectSettings(CWnd* parent, CMediaLibrary* library)
    : CDialog(IDD, parent), m_library(library), m_list(library) {
  static const bool registered = (RegisterSelectSettingsTemplate(), RegisterPlayListIcons(), true);
  (void)registered;
}

BOOL CVideoStreamSelectSettings::OnInitDialog() {
  CDialog::OnInitDialog();
  // Reading the library and its pictures into the lists takes a moment.
  const HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
  // Gives a frame's rectangle in the dialog's client coordinates, which a child window is created
  // with; GetWindowRect alone yields screen coordinates.
  auto placeOf = [this](int frame) {
    CRect place;
    GetDlgItem(frame)->GetWindowRect(&place);
    ScreenToClient(&place);
    return place;
  };
  // The owner is set before the window is created and filled, so the list has it from the start.
  // The control id is the frame's plus one, which keeps it apart from the placeholder.
  m_library.SetOwner(this);
  m_library.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, placeOf(kLibraryFrame), this, false, kLibraryFrame + 1);
  m_list.SetOwner(this);
  m_list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, placeOf(kPlaylistFrame), this, true, kPlaylistFrame + 1);
  m_list.LoadPlaylist(m_playlist);
  SetWindowText(LoadLangString(2674));
  const std::pair<int, int> texts[] = {{kTypeLabel, 2669}, {kHint, 2672}, {kPictureView, 959},
                                       {kPlaylistLabel, 2646}, {IDOK, 1002}, {IDCANCEL, 1003}};
  for (const auto& [id, number] : texts) SetDlgItemText(id, LoadLangString(number));
  const std::pair<int, int> icons[] = {
      {kAdd, kAddIcon}, {kDelete, kDeleteIcon}, {kPrevious, kPreviousIcon}, {kNext, kNextIcon}};
  for (const auto& [id, icon] : icons)
    SendDlgItemMessage(id, BM_SETIMAGE, IMAGE_ICON,
                       reinterpret_cast<LPARAM>(LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(icon))));
  // The order matters: the box does not sort, and OnTypeChange hands the bare index of the choice
  // to ApplyTypeFilter. Selecting index 0 by message sends no CBN_SELCHANGE, so OnTypeChange does
  // not run here.
  for (int number : {2673, 2671, 2670})
    SendDlgItemMessage(kTypeChoice, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LoadLangString(number).GetString()));
  SendDlgItemMessage(kTypeChoice, CB_SETCURSEL, 0, 0);
  // Checking the box from code sends no click, so the library has to be switched to the picture
  // view separately.
  CheckDlgButton(kPictureView, BST_CHECKED);
  m_library.SetPictureView(true);
  SetCursor(previous);
  return TRUE;
}

void CVideoStreamSelectSettings::OnPictureView() {
  // The box is an automatic one and has already toggled when the click arrives, so this reads the
  // new state.
  m_library.SetPictureView(IsDlgButtonChecked(kPictureView) == BST_CHECKED);
}

void CVideoStreamSelectSettings::OnTypeChange() {
  m_library.ApplyTypeFilter(static_cast<int>(SendDlgItemMessage(kTypeChoice, CB_GETCURSEL, 0, 0)), false);
}

void CVideoStreamSelectSettings::OnAdd() {
  bool refused = false;
  // A refused entry does not stop the others: with three selected and the second refused, the
  // first and third are still added, and one message follows, however many were refused.
  for (const TMediaItem& entry : m_library.GetSelectedEntries())
    if (!m_list.AddById(entry.id)) refused = true;
  if (refused) ::MessageBox(m_hWnd, LoadLangString(50006), nullptr, MB_OK);
}

void CVideoStreamSelectSettings::OnOK() {
  std::vector<CString> ids;
  for (const TMediaItem& entry : m_list.Sequence()) ids.push_back(entry.id);
  // An empty play list is accepted only after a Yes; No is the default button, and any answer but
  // Yes leaves the dialog open. m_playlist is written only past this point, so after a cancel the
  // caller still finds its own list.
  if (ids.empty()) {
    const CString question = LoadLangString(6293) + u" " + LoadLangString(711);
    if (::MessageBox(m_hWnd, question, g_strAppTitle, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return;
  }
  m_playlist = std::move(ids);
  EndDialog(IDOK);
}

void CVideoStreamSelectSettings::OnVideoSelected(CVideoList* list, const TMediaItem& entry) {
  // Works in one direction only. A selection in the library is ignored, so SelectById cannot set
  // off a round of mutual selections should it report back here.
  if (list == &m_list) m_library.SelectById(entry.id);
}

void CVideoStreamSelectSettings::OnVideoDoubleClicked(CVideoList*, const TMediaItem& entry) {
  if (entry.type == kMediaWebVideo) {
    // A look at the video only: the page player works on a copy, and what
    // it learns is not stored from here.
    CYTPlayerDlg player(this, entry, false);
    player.DoModal();
    return;
  }
  CVideoStreamPreview preview(this);
  // The preview reads these fields in its OnInitDialog, so they are set before DoModal.
  preview.m_path = entry.path;
  preview.m_background = m_backgroundColor;
  preview.m_startSeconds = 0;
  preview.DoModal();
}
