/*
 * Collects the texts and the file name of a favourite and writes the texts into the working copy,
 * not into the file that is named. The string members and edit boxes are two copies of the same
 * data: the handlers fetch the boxes with UpdateData(TRUE), change one member and write all back
 * with UpdateData(FALSE). OnOK checks the description, then the file name, asks about overwriting,
 * stores, and makes the shortcuts last; a stop before the shortcuts leaves the dialog open.
 * RunSaveFavouriteDialog wraps this for the caller.
 */
#include "session/CSaveFavourite.h"

#include "datafiles/DataFileCheck.h"
#include "library/FavouriteWorkingCopy.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/FileInfoReaders.h"
#include "datafiles/FolderEntries.h"
#include "datafiles/Folders.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/WaitedPrograms.h"
#include "db/CADOException.h"
#include "db/SettingsRecords.h"
#include "dialogs/DialogItems.h"
#include "mfc/CDataExchange.h"
#include "win32/DialogTemplate.h"
#include "win32/FileApi.h"

namespace {

constexpr DWORD kSaveFavouriteHelpContext = 127;
// The longest wait for the shortcut maker: it only writes two small files.
constexpr DWORD kShortcutMakerTimeout = 60000;
// Windows bars these characters from file names, except for the percent sign, which is refused
// here as well. Refusing slashes keeps the name inside the folder, and refusing the double quote
// matters for the shortcut maker's command line, where the name stands in quotes.
const TCHAR kRefusedCharacters[] = _T("\\/:*?\"<>%|");

void RegisterSaveFavouriteTemplate() {
  using win32::DialogItemTemplate;
  using Dlg = CSaveFavourite;
  constexpr DWORD kEdit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
  constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
  constexpr DWORD kDropList = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_SORT;
  constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  win32::DialogTemplate dialog;
  dialog.cx = 300;
  dialog.cy = 260;
  dialog.items = {
      DialogItemTemplate{Dlg::kNoteId, u"Static", u"", kLabel, 0, 7, 4, 286, 8},
      DialogItemTemplate{Dlg::kDescriptionLabelId, u"Static", u"", kLabel, 0, 7, 14, 286, 8},
      DialogItemTemplate{Dlg::kDescriptionId, u"Edit", u"", kEdit, 0, 7, 24, 286, 13},
      DialogItemTemplate{Dlg::kSuiteLabelId, u"Static", u"", kLabel, 0, 7, 42, 140, 8},
      DialogItemTemplate{Dlg::kSuiteId, u"Edit", u"", kEdit, 0, 7, 52, 140, 13},
      DialogItemTemplate{Dlg::kSuiteListId, u"ComboBox", u"", kDropList, 0, 153, 52, 140, 100},
      DialogItemTemplate{Dlg::kCategoryLabelId, u"Static", u"", kLabel, 0, 7, 70, 140, 8},
      DialogItemTemplate{Dlg::kCategoryId, u"Edit", u"", kEdit, 0, 7, 80, 140, 13},
      DialogItemTemplate{Dlg::kCategoryListId, u"ComboBox", u"", kDropList, 0, 153, 80, 140, 100},
      DialogItemTemplate{Dlg::kFileLabelId, u"Static", u"", kLabel, 0, 7, 98, 286, 8},
      DialogItemTemplate{Dlg::kFileListId, WC_LISTVIEW, u"",
                         WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL |
                             LVS_SHOWSELALWAYS,
                         0, 7, 108, 286, 90},
      DialogItemTemplate{Dlg::kFileNameId, u"Edit", u"", kEdit, 0, 7, 202, 286, 13},
      DialogItemTemplate{Dlg::kShortcutId, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 7, 220,
                         286, 10},
      DialogItemTemplate{Dlg::kShortcutButtonId, u"Button", u"", kButton, 0, 7, 218, 286, 14},
      DialogItemTemplate{IDOK, u"Button", u"", kButton | BS_DEFPUSHBUTTON, 0, 90, 238, 60, 14},
      DialogItemTemplate{IDCANCEL, u"Button", u"", kButton, 0, 156, 238, 60, 14},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(Dlg::IDD), std::move(dialog));
}

void WarnSave(HWND owner, const CString& text) { ShowAppMessage(owner, text, MB_OK | MB_ICONWARNING); }

CString FavouriteFilesFolder() { return g_strDataRoot + _T("\\Presets"); }

// Calls visit(name) for the favourite files of "\Presets".
template <class Visit>
void ForEachFavouriteFile(Visit&& visit) {
  ForEachFolderEntry(FavouriteFilesFolder(), [&](const CString& name, bool isFolder) {
    if (!isFolder && name.GetLength() > 4 && name.Right(4).CompareNoCase(_T(".fvr")) == 0) visit(name);
  });
}

// Suites or categories that differ only in letter case are kept apart.
void AddUniqueExact(CComboBox& list, const CString& text) {
  if (FindExactEntry(list, text) == CB_ERR) list.AddString(text);
}

// If the text is not in the list, the search gives CB_ERR, which is -1, and SetCurSel(-1) leaves
// the box without a selection.
void SelectExact(CComboBox& list, const CString& text) { list.SetCurSel(FindExactEntry(list, text)); }

}  // namespace

BEGIN_MESSAGE_MAP(CSaveFavourite, CReviewListDialog)
  ON_CBN_SELCHANGE(CSaveFavourite::kSuiteListId, &CSaveFavourite::OnSuiteChosen)
  ON_CBN_SELCHANGE(CSaveFavourite::kCategoryListId, &CSaveFavourite::OnCategoryChosen)
  ON_NOTIFY(LVN_ITEMCHANGED, CSaveFavourite::kFileListId, &CSaveFavourite::OnFileItemChanged)
END_MESSAGE_MAP()

CSaveFavourite::CSaveFavourite(CWnd* parent, bool newFavourite, const CString& fileName)
    : CReviewListDialog(IDD, parent, kSaveFavouriteHelpContext),
      m_strFileName(newFavourite ? CString() : fileName),
      m_bNewFavourite(newFavourite) {
  static const bool registered = (RegisterSaveFavouriteTemplate(), true);
  (void)registered;
}

// The DDX_Text lines work in both directions, as UpdateData decides. A text added to the dialog
// needs its line here, or it is neither shown nor read.
void CSaveFavourite::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kSuiteListId, m_suiteList);
  DDX_Control(pDX, kCategoryListId, m_categoryList);
  DDX_Control(pDX, kFileListId, m_fileList);
  DDX_Control(pDX, kShortcutId, m_shortcut);
  DDX_Text(pDX, kFileNameId, m_strFileName);
  DDX_Text(pDX, kDescriptionId, m_strDescription);
  DDX_Text(pDX, kCategoryId, m_strCategory);
  DDX_Text(pDX, kSuiteId, m_strSuiteName);
}

BOOL CSaveFavourite::OnInitDialog() {
  CReviewListDialog::OnInitDialog();
  SetWindowText(LoadLangString(2236));
  SetDlgItemText(kDescriptionLabelId, LoadLangString(1025));
  SetDlgItemText(kSuiteLabelId, LoadLangString(6320));
  SetDlgItemText(kCategoryLabelId, LoadLangString(756));
  SetDlgItemText(kFileLabelId, LoadLangString(2237));
  SetDlgItemText(kShortcutId, LoadLangString(728));
  SetDlgItemText(kShortcutButtonId, LoadLangString(728));
  SetDlgItemText(IDOK, LoadLangString(1002));
  SetDlgItemText(IDCANCEL, LoadLangString(1003));
  // These limits hold for typing and pasting; they do not shorten a text that the program itself
  // puts in a box.
  SendDlgItemMessage(kDescriptionId, EM_LIMITTEXT, 255);
  SendDlgItemMessage(kFileNameId, EM_LIMITTEXT, 255);
  SendDlgItemMessage(kCategoryId, EM_LIMITTEXT, 50);
  SendDlgItemMessage(kSuiteId, EM_LIMITTEXT, 50);
  // The links go in the user's own menu and desktop, which need no other
  // rights: the check box is always offered.
  m_shortcut.SetCheck(BST_UNCHECKED);
  // The button occupies the same place as the check box, y 218 to 232 against 220 to 230, so only
  // one of the two can be on show.
  GetDlgItem(kShortcutButtonId)->ShowWindow(SW_HIDE);
  m_fileList.SetExtendedStyle(LVS_EX_LABELTIP | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  m_fileList.InsertColumn(0, _T(""), LVCFMT_LEFT, 408);
  // The lists have to be filled before the working copy is read, because ReadWorkingCopyInfo
  // selects its suite and category among their entries.
  FillInfoLists();
  if (!m_bNewFavourite) ReadWorkingCopyInfo();
  FillFileList();
  UpdateData(FALSE);
  return TRUE;
}

// The suite names and categories of the saved favourites.
void CSaveFavourite::FillInfoLists() {
  // A return inside the visitor skips one file, not the whole pass, so an unreadable favourite
  // costs a message and the others still supply their texts.
  ForEachFavouriteFile([&](const CString& name) {
    TFavouriteFileInfo info;
    if (!ReadFavouriteFileInfo(info, FavouriteFilesFolder() + _T("\\") + name, false)) {
      WarnSave(m_hWnd, LoadLangString(1044) + name);
      return;
    }
    // Only a favourite with neither text is passed over. One with a suite but no category also
    // offers its empty category as an entry.
    if (info.SuiteName.IsEmpty() && info.Category.IsEmpty()) return;
    AddUniqueExact(m_suiteList, info.SuiteName);
    AddUniqueExact(m_categoryList, info.Category);
  });
}

void CSaveFavourite::ReadWorkingCopyInfo() {
  TFavouriteFileInfo info;
  // A failure is reported but does not close the dialog; the three texts stay as they were.
  if (!ReadFavouriteFileInfo(info, g_strDataRoot + _T("\\PresetTemp.fvr"), false)) {
    WarnSave(m_hWnd, LoadLangString(189) + _T("PresetTemp.fvr"));
    return;
  }
  m_strSuiteName = info.SuiteName;
  m_strCategory = info.Category;
  m_strDescription = info.Description;
  SelectExact(m_suiteList, m_strSuiteName);
  SelectExact(m_categoryList, m_strCategory);
}

void CSaveFavourite::FillFileList() {
  ForEachFavouriteFile([&](const CString& name) {
    const int row = m_fileList.InsertItem(m_fileList.GetItemCount(), name);
    if (!m_bNewFavourite && name.CompareNoCase(m_strFileName) == 0) {
      m_fileList.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
      m_fileList.EnsureVisible(row, FALSE);
    }
  });
}

void CSaveFavourite::OnSuiteChosen() {
  // The boxes are read first, or the write-back below would replace what was just typed in the
  // other fields with older member values.
  UpdateData(TRUE);
  if (m_suiteList.GetCurSel() >= 0) m_suiteList.GetLBText(m_suiteList.GetCurSel(), m_strSuiteName);
  UpdateData(FALSE);
}

void CSaveFavourite::OnCategoryChosen() {
  UpdateData(TRUE);
  if (m_categoryList.GetCurSel() >= 0) m_categoryList.GetLBText(m_categoryList.GetCurSel(), m_strCategory);
  UpdateData(FALSE);
}

void CSaveFavourite::OnFileItemChanged(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto& change = *reinterpret_cast<const NMLISTVIEW*>(header);
  // The list also reports lost selections and focus changes. Only a row that is selected may
  // replace the file name, otherwise the row being left would do so too.
  if (!(change.uNewState & LVIS_SELECTED)) return;
  UpdateData(TRUE);
  m_strFileName = m_fileList.GetItemText(change.iItem, 0);
  UpdateData(FALSE);
}

// Works on its own copy of the typed name. "Tour" gives "Tour.fvr" and does not count as renamed,
// nor does "Tour.FVR", since case is ignored. " Tour.v2.txt " is trimmed and cut at the first dot,
// at index 4, to "Tour", which gives "Tour.fvr" with renamed set.
CSaveFavourite::FileNameCheck CSaveFavourite::CheckFileName(CString typed) {
  FileNameCheck check;
  typed.Trim();
  if (typed.FindOneOf(kRefusedCharacters) >= 0) {
    check.refusal = 2241;
    return check;
  }
  // With a leading dot ruled out here and the spaces trimmed above, the part before the first dot
  // has at least one character.
  if (typed.IsEmpty() || typed[0] == _T('.')) {
    check.refusal = 2239;
    return check;
  }
  const int dot = typed.Find(_T('.'));
  if (dot < 0) {
    check.stored = typed + _T(".fvr");
    return check;
  }
  CString base = typed.Left(dot);
  base.TrimRight();
  check.stored = base + _T(".fvr");
  check.renamed = check.stored.CompareNoCase(typed) != 0;
  return check;
}

void CSaveFavourite::OnOK() {
  UpdateData(TRUE);
  m_bMakeShortcut = m_shortcut.GetCheck() == BST_CHECKED;
  if (m_strDescription.IsEmpty()) {
    WarnSave(m_hWnd, LoadLangString(2238));
    return;
  }
  const FileNameCheck check = CheckFileName(m_strFileName);
  if (check.refusal != 0) {
    WarnSave(m_hWnd, LoadLangString(check.refusal));
    return;
  }
  // A changed name is announced, not refused: after the message, saving goes on under the new
  // name.
  if (check.renamed) {
    CString text;
    text.Format(LoadLangString(2240), check.stored.GetString());
    WarnSave(m_hWnd, text);
  }
  m_strFileName = check.stored;
  // The stored name goes into the box before the overwrite question, so it is what the user sees
  // there after answering No.
  UpdateData(FALSE);
  // The file list doubles as the list of taken names. Case is ignored, as Windows does for file
  // names, and the question also comes when a favourite is saved under its own name. No is the
  // default button, so a hasty Enter overwrites nothing.
  for (int row = 0; row < m_fileList.GetItemCount(); ++row) {
    if (m_fileList.GetItemText(row, 0).CompareNoCase(m_strFileName) != 0) continue;
    CString question;
    question.Format(LoadLangString(768), m_strFileName.GetString());
    if (ShowAppMessage(m_hWnd, question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return;
    break;
  }
  // The texts must be stored before any link is made; if that fails, the dialog stays open.
  if (!StoreWorkingCopyInfo()) return;
  // The result is not looked at: a failure has already shown its message, and the favourite's
  // texts are stored, so the dialog still ends with OK.
  if (m_bMakeShortcut) CreateFavouriteShortcuts(m_hWnd, m_strProgramFolderName, _T("focusline.exe"), m_strFileName);
  EndDialog(IDOK);
}

// The texts and the date into the working copy's [PresetInfo] row.
bool CSaveFavourite::StoreWorkingCopyInfo() {
  CADODatabase database;
  if (!OpenDataFile(database, g_strDataRoot + _T("\\PresetTemp.fvr"))) {
    WarnSave(m_hWnd, LoadLangString(189) + _T("PresetTemp.fvr"));
    return false;
  }
  CRecPresetInfo info(&database, false);
  if (!CADORecordset::OpenTableChecked(&info, false)) return false;
  // An empty table gets a new row to take the values; otherwise the row the table opens on is
  // overwritten.
  if (info.IsEOF()) info.AddNew();
  info.Edit();
  info.Description = m_strDescription;
  info.Category = m_strCategory;
  info.SuiteName = m_strSuiteName;
  // The clock is read once, so the date in the row and the one handed to the caller are the same.
  m_dateSaved = COleDateTime::GetCurrentTime();
  info.DateModified = m_dateSaved;
  const bool stored = info.Update();
  info.Close();
  return stored;
}

// Static, with the owner window passed in, so it can be used without this dialog being open.
bool CSaveFavourite::CreateFavouriteShortcuts(HWND owner, const CString& programFolderName, const CString& programFile,
                                              const CString& favourite) {
  if (favourite.IsEmpty()) {
    WarnSave(owner, LoadLangString(2290));
    return false;
  }
  // The maker is given the name without its extension: "Tour.fvr" becomes "Tour", and a name
  // without a dot is passed unchanged.
  const int dot = favourite.ReverseFind(_T('.'));
  const CString name = dot < 0 ? favourite : favourite.Left(dot);
  const CString maker = g_strAppFolder + _T("\\shortcut.exe");
  // Each argument quoted, as the maker takes them apart again.
  CString commandLine;
  commandLine.Format(_T("\"%s\" \"1\" \"%s\" \"%s\" \"%s\" \"%s\""), maker.GetString(),
                     programFolderName.GetString(), g_strAppFolder.GetString(), programFile.GetString(),
                     name.GetString());
  if (RunProgramAndWait(commandLine, g_strAppFolder, kShortcutMakerTimeout)) return true;
  // Looked up only after a failure, to choose the message: if the maker is missing under both
  // names, its path is added to the text.
  const bool found = FileExists(maker) || FileExists(g_strAppFolder + _T("\\shortcut"));
  WarnSave(owner, found ? LoadLangString(2290) : LoadLangString(2290) + _T("\n") + LoadLangString(1044) + maker);
  return false;
}

// The menu folder is set before DoModal because OnOK already uses it. On cancel the output is left
// untouched. The suite name is not among the results; it is found in the working copy's row.
bool RunSaveFavouriteDialog(CWnd* owner, bool adding, const CString& editedFile, const CString& startMenuFolder,
                            TFavouriteSave& chosen) {
  CSaveFavourite dialog(owner, adding, editedFile);
  dialog.m_strProgramFolderName = startMenuFolder;
  if (dialog.DoModal() != IDOK) return false;
  chosen = {dialog.m_strFileName, dialog.m_strDescription, dialog.m_strCategory, dialog.m_dateSaved};
  return true;
}
