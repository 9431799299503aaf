/*
 * A modal dialog wraps one CVideoList in library mode and passes its buttons, check box and kind
 * choice on to that list. The first construction registers the dialog's template in code;
 * OnInitDialog then makes sure of the storage folders, fills in the texts and creates the list
 * where the frame control stands. The list reports double-clicks back through the owner interface,
 * and the dialog opens the player that suits the entry's kind. Edits go through the list to the
 * library, so the dialog keeps no entries of its own.
 */
#include "CStorageEditor.h"

#include "CVideoStreamPreview.h"
#include "CYTPlayerDlg.h"
#include "datafiles/Folders.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "mfc/MessageMap.h"
#include "win32/DialogTemplate.h"
#include "win32/FileApi.h"

namespace {

// Positions are in dialog units and the captions stay empty until SetTexts fills them. The list
// frame has no WS_VISIBLE: it just marks the place where OnInitDialog puts the list.
void RegisterStorageEditorTemplate() {
  using win32::DialogItemTemplate;
  const DWORD button = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  win32::DialogTemplate dialog;
  dialog.cx = 420;
  dialog.cy = 290;
  dialog.items = {
      DialogItemTemplate{CStorageEditor::kTypeLabel, u"Static", u"", WS_VISIBLE | SS_LEFT, 0, 7, 9, 120, 10},
      DialogItemTemplate{CStorageEditor::kTypeChoice, u"ComboBox", u"",
                         WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, 130, 7, 110, 80},
      DialogItemTemplate{CStorageEditor::kPictureView, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0,
                         300, 8, 113, 12},
      DialogItemTemplate{CStorageEditor::kHint, u"Static", u"", WS_VISIBLE | SS_LEFT, 0, 7, 25, 406, 10},
      DialogItemTemplate{CStorageEditor::kListFrame, u"Static", u"", SS_BLACKFRAME, 0, 7, 38, 406, 222},
      DialogItemTemplate{CStorageEditor::kAdd, u"Button", u"", button, 0, 7, 268, 56, 15},
      DialogItemTemplate{CStorageEditor::kEdit, u"Button", u"", button, 0, 68, 268, 56, 15},
      DialogItemTemplate{CStorageEditor::kDelete, u"Button", u"", button, 0, 129, 268, 56, 15},
      DialogItemTemplate{CStorageEditor::kClose, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 357,
                         268, 56, 15},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CStorageEditor::IDD), std::move(dialog));
}

bool EnsureFolder(CWnd* window, const CString& folder) {
  const DWORD attributes = GetFileAttributes(folder);
  // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit too, so it must be ruled out
  // first. A plain file of that name falls through to CreateDirectory, which fails, and the user
  // is told.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return true;
  if (CreateDirectory(folder, nullptr)) return true;
  CString message;
  message.Format(LoadLangString(3334), folder.GetString());
  ::MessageBox(window ? window->GetSafeHwnd() : nullptr, message, LoadLangString(102), MB_OK | MB_ICONEXCLAMATION);
  return false;
}

}  // namespace

bool EnsureStorageFolders(CWnd* window) {
  TCHAR root[MAX_PATH] = {};
  GetCommonDataFolder(MAX_PATH, root);
  const CString video = CString(root) + _T("\\Video");
  // CreateDirectory makes one level at a time, so the parent comes first; if it fails, "meta" is
  // not tried and one message appears.
  return EnsureFolder(window, video) && EnsureFolder(window, video + _T("\\meta"));
}

BEGIN_MESSAGE_MAP(CStorageEditor, CDialog)
  ON_BN_CLICKED(CStorageEditor::kPictureView, &CStorageEditor::OnPictureView)
  ON_CBN_SELCHANGE(CStorageEditor::kTypeChoice, &CStorageEditor::OnTypeChange)
  ON_BN_CLICKED(CStorageEditor::kAdd, &CStorageEditor::OnAdd)
  ON_BN_CLICKED(CStorageEditor::kEdit, &CStorageEditor::OnEdit)
  ON_BN_CLICKED(CStorageEditor::kDelete, &CStorageEditor::OnDelete)
  ON_BN_CLICKED(CStorageEditor::kClose, &CStorageEditor::OnClose)
  ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CStorageEditor::CStorageEditor(CWnd* parent, CMediaLibrary* library) : CDialog(IDD, parent), m_list(library) {
  // The initialiser of the static runs at the first construction only, so further editors reuse
  // the registered template.
  static const bool registered = (RegisterStorageEditorTemplate(), true);
  (void)registered;
}

BOOL CStorageEditor::OnInitDialog() {
  CDialog::OnInitDialog();
  if (!EnsureStorageFolders(this)) {
    // Without the folders the dialog closes before the list is created.
    EndDialog(IDCANCEL);
    return TRUE;
  }
  SetTexts();
  CRect place;
  GetDlgItem(kListFrame)->GetWindowRect(&place);
  // GetWindowRect answers in screen coordinates, but a child window is placed in its parent's
  // client coordinates.
  ScreenToClient(&place);
  m_list.SetOwner(this);
  // The check box and the SetPictureView call below must agree, since OnPictureView later copies
  // the box's state to the list.
  CheckDlgButton(kPictureView, BST_CHECKED);
  m_list.Create(WS_CHILD | WS_VISIBLE, place, this, false, kListFrame + 1);
  m_list.SetPictureView(true);
  return TRUE;
}

void CStorageEditor::SetTexts() {
  SetWindowText(LoadLangString(2668));
  const std::pair<int, int> texts[] = {{kTypeLabel, 2669}, {kHint, 2672},  {kPictureView, 959}, {kAdd, 383},
                                       {kEdit, 458},       {kDelete, 384}, {kClose, 1004}};
  for (const auto& [id, number] : texts) SetDlgItemText(id, LoadLangString(number));
  // The order matters: OnTypeChange hands the chosen index to the list as its filter number.
  // CB_SETCURSEL sends no selection notice, so the filter is not applied here, before the list
  // exists.
  for (int number : {2673, 2671, 2670})
    SendDlgItemMessage(kTypeChoice, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LoadLangString(number).GetString()));
  SendDlgItemMessage(kTypeChoice, CB_SETCURSEL, 0, 0);
}

void CStorageEditor::OnPictureView() { m_list.SetPictureView(IsDlgButtonChecked(kPictureView) == BST_CHECKED); }

void CStorageEditor::OnTypeChange() {
  m_list.ApplyTypeFilter(static_cast<int>(SendDlgItemMessage(kTypeChoice, CB_GETCURSEL, 0, 0)), true);
}

void CStorageEditor::OnAdd() { m_list.AddNewEntry(); }
void CStorageEditor::OnEdit() { m_list.EditSelected(); }
void CStorageEditor::OnDelete() { m_list.DeleteSelected(true); }
void CStorageEditor::OnClose() { EndDialog(0); }

BOOL CStorageEditor::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  // While the page player is open the wait cursor replaces the normal one; answering TRUE stops
  // further handling from setting another.
  if (!m_busy) return CDialog::OnSetCursor(window, hitTest, message);
  SetCursor(LoadCursor(nullptr, IDC_WAIT));
  return TRUE;
}

void CStorageEditor::OnVideoDoubleClicked(CVideoList*, const TMediaItem& entry) {
  if (entry.type == kMediaWebVideo) {
    PlayWebVideo(entry);
    return;
  }
  CVideoStreamPreview preview(this);
  preview.m_path = entry.path;
  preview.m_background = RGB(0, 0, 0);
  preview.m_startSeconds = 0;
  preview.DoModal();
}

void CStorageEditor::PlayWebVideo(const TMediaItem& entry) {
  // DoModal runs its own message loop, so this dialog still gets cursor messages while the player
  // is open; the flag is for OnSetCursor.
  m_busy = true;
  CYTPlayerDlg player(this, entry, true);
  player.DoModal();
  m_busy = false;
  // Only a page that played knows the video's duration; a snapshot taken
  // before is not kept either.
  if (player.ProgressSeen()) m_list.Library().UpdateItem(player.Entry(), kMediaUpdateThumbnail);
}
