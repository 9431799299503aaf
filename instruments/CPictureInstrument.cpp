/*
 * Shows one image file inside an instrument frame and lets the user replace or hide it. Loading
 * copies a database row into the members, and ShowPicture then passes those members to a picture
 * control that it creates on first use. FitPicture lays that control over the whole client area,
 * both after loading and on WM_SIZE once the dialog is initialised. ChoosePicture changes the
 * members alone, so a new choice becomes visible when ShowPicture runs again.
 */
#include "instruments/CPictureInstrument.h"

#include "datafiles/Folders.h"
#include "db/ScreenRecords.h"
#include "dialogs/CSelectPicture.h"
#include "instruments/CScreen.h"
#include "instruments/InstrumentRows.h"
#include "mfc/CMenu.h"
#include "win32/DialogTemplate.h"
#include "win32/UserMenu.h"

namespace {

constexpr int kHideText = 2307;
// Design-time broadcasts the picture takes without acting on them.
constexpr int kPictureIgnoredCommands[] = {6001, 6002, 6007, 6020};

void RegisterPictureTemplate() {
  win32::DialogTemplate dialog;
  dialog.style = WS_CHILD | DS_SETFONT;
  dialog.cx = 186;
  dialog.cy = 100;
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CPictureInstrument::kTemplateId), std::move(dialog));
}

}  // namespace

CPictureInstrument::CPictureInstrument(CScreen* host) : CInstrument(kTemplateId, host) {
  // The comma expression runs the registration once, when the first instrument is constructed. The
  // template has to be registered before LoadFromDatabase calls Create with its id.
  static const bool registered = (RegisterPictureTemplate(), true);
  (void)registered;
  if (host) m_backgroundColor = host->m_backgroundColor;
}

BOOL CPictureInstrument::OnInitDialog() {
  CInstrument::OnInitDialog();
  // Until this is set, WindowProc does not pass WM_SIZE on to FitPicture.
  m_initialised = true;
  return TRUE;
}

int CPictureInstrument::LoadFromDatabase(int controlId) {
  CRecPictureInstrument row(&m_screen->ScreenDatabase());
  const int found = OpenInstrumentRow(row, controlId);
  if (found != kLoaded) return found;
  // Check mode stops once the row is found: no window is created and no row value is copied to the
  // members.
  if (m_screen->m_checkMode) return kLoaded;
  if (!Create(kTemplateId, m_screen->ClientWindow())) return kLoadNoWindow;
  m_fileName = row.Picture;
  m_stretch = row.Stretch != 0;
  m_keepRatio = row.KeepRatio != 0;
  m_backgroundColor = static_cast<COLORREF>(row.BackgroundColor);
  ShowPicture();
  return kLoaded;
}

void CPictureInstrument::WriteRow(CRecPictureInstrument& row) const {
  row.Picture = m_fileName;
  row.Stretch = m_stretch;
  row.KeepRatio = m_keepRatio;
  row.BackgroundColor = static_cast<int>(m_backgroundColor);
}

bool CPictureInstrument::ChoosePicture() {
  CSelectPicture dialog(0, GetDialogOwner());
  dialog.m_fileName = m_fileName;
  dialog.m_stretch = m_stretch ? BST_CHECKED : BST_UNCHECKED;
  dialog.m_keepProportions = m_keepRatio ? BST_CHECKED : BST_UNCHECKED;
  dialog.m_backColor = m_backgroundColor;
  dialog.m_instrumentId = m_controlId;
  // Any answer but OK leaves the members untouched. The background colour goes into the dialog but
  // is not read back.
  if (dialog.DoModal() != IDOK) return false;
  m_fileName = dialog.m_fileName;
  m_stretch = dialog.m_stretch == BST_CHECKED;
  m_keepRatio = dialog.m_keepProportions == BST_CHECKED;
  return true;
}

void CPictureInstrument::ShowPicture() {
  // The control is created once with an empty rectangle and reused afterwards; FitPicture gives it
  // its size.
  if (!m_picture) {
    m_picture = std::make_unique<CPictureCtrlEx>(IsDesignMode(), true);
    m_picture->Create(u"", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(0, 0, 0, 0), this, kPictureId);
  }
  // A picture that cannot be read is not reported: the background shows.
  m_picture->Invalidate();
  m_picture->m_Picture.LoadFromFile(g_strDataRoot + _T("\\Pictures\\") + m_fileName);
  m_picture->SetDrawMode(m_stretch ? CPictureCtrlEx::drawFit : CPictureCtrlEx::drawCentre);
  m_picture->SetReservedMode(0);
  m_picture->SetBackColor(m_backgroundColor);
  FitPicture();
}

void CPictureInstrument::FitPicture() {
  // A WM_SIZE can arrive before ShowPicture has created the control.
  if (!m_picture || !m_picture->m_hWnd) return;
  CRect client;
  GetClientRect(&client);
  m_picture->MoveWindow(&client);
  m_picture->ShowWindow(SW_SHOW);
  m_picture->Invalidate(FALSE);
}

bool CPictureInstrument::RegisterMediaFiles() {
  m_screen->RegisterComponent(m_fileName);
  return true;
}

void CPictureInstrument::OnContextMenu(CPoint point) {
  // The picture's menu holds only the hide command.
  CMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING, kHide, LoadLangString(kHideText));
  // Windows reports (-1, -1) when the menu is opened from the keyboard.
  if (point.x == -1 && point.y == -1) point = CPoint(0, 0);
  // TrackPopupMenu returns only when the menu has closed, so the flag is true for as long as the
  // menu is up. The chosen command arrives as a WM_COMMAND in WindowProc.
  m_bMenuShown = true;
  ::TrackPopupMenu(menu.m_hMenu, TPM_RIGHTBUTTON, point.x, point.y, 0, m_hWnd, nullptr);
  m_bMenuShown = false;
}

LRESULT CPictureInstrument::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Menu commands have a zero high word. So does a click on the picture control, but its id
  // matches nothing below and goes on to the base class.
  if (message == WM_COMMAND && HIWORD(wParam) == 0) {
    const int command = LOWORD(wParam);
    if (command == kHide) {
      HideFromScreen();
      return 0;
    }
    for (const int ignored : kPictureIgnoredCommands)
      if (command == ignored) return 0;
  }
  // The base class handles the message before the two additions below, and its result is the one
  // returned.
  const LRESULT result = CInstrument::WindowProc(message, wParam, lParam);
  if (message == WM_CONTEXTMENU) OnContextMenu(m_contextMenuPoint);
  if (message == WM_SIZE && m_initialised) FitPicture();
  return result;
}
