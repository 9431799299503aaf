/*
 * Runs the recorder card dialog, where each task first settles on a master file and only then
 * calls the device bridge. The file comes from a removable drive the user confirms or from a file
 * dialog; a new one also needs its folder emptied first. A refusal or cancel at any step returns
 * early, before the bridge is called. Errors the bridge raises during a rebuild or clock setting
 * are caught here and shown as messages.
 */
#include "clients/CCompactFlash.h"

#include "clients/CCompactFlashRebuild.h"
#include "clients/RemovableDrives.h"

#include "acquisition/AcquisitionValues.h"
#include "com/ComError.h"
#include "datafiles/BusyCursor.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionValues.h"
#include "db/ProgramObjects.h"
#include "dialogs/CInputString.h"
#include "mfc/COleDateTime.h"
#include "mfc/CFileDialog.h"
#include "win32/DialogTemplate.h"
#include "win32/Drives.h"
#include "win32/FileApi.h"
#include "win32/FileFind.h"
#include "win32/HtmlHelp.h"

namespace {

constexpr DWORD kCardHelpContext = 21;
constexpr int kFileNameLength = 255;
constexpr int kClockTextLength = 22;

// Builds the dialog's layout in code. The texts are left empty because ApplyLanguageTexts fills
// them by control id, so both must use the same ids.
void RegisterCardTemplate() {
  using win32::DialogItemTemplate;
  constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_MULTILINE;
  win32::DialogTemplate dialog;
  dialog.cx = 374;
  dialog.cy = 75;
  dialog.items = {
      DialogItemTemplate{CCompactFlash::kPromptId, u"Static", u"", WS_VISIBLE | SS_CENTER, 0, 7, 7, 360, 12},
      DialogItemTemplate{CCompactFlash::kDownloadButton, u"Button", u"", kButton, 0, 7, 24, 116, 24},
      DialogItemTemplate{CCompactFlash::kPrepareButton, u"Button", u"", kButton, 0, 129, 24, 116, 24},
      DialogItemTemplate{CCompactFlash::kClockButton, u"Button", u"", kButton, 0, 251, 24, 116, 24},
      DialogItemTemplate{IDCANCEL, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 160, 55, 54, 14},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CCompactFlash::IDD), std::move(dialog));
}

// The first master file in a drive's root, by name.
bool FindMasterFileOn(TCHAR drive, CString& name) {
  WIN32_FIND_DATA found{};
  const HANDLE search = ::FindFirstFile(DriveRoot(drive) + _T("*.msf"), &found);
  // The name stays untouched when nothing matches; ChooseNewMasterFile relies on this to keep its
  // default name.
  if (search == INVALID_HANDLE_VALUE) return false;
  ::FindClose(search);
  name = found.cFileName;
  return true;
}

// A folder whose name ends in ".msf" does not count, nor does a path whose attributes cannot be
// read.
bool IsExistingFile(const CString& path) {
  const DWORD attributes = ::GetFileAttributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A Windows file dialog can change the process's current directory, so this is called after each
// one, whether or not a file was chosen.
void BackToApplicationFolder() { ::SetCurrentDirectory(g_strAppFolder); }

// Deletes every entry directly inside a folder, then the folder; deeper
// levels are not walked, so a nested folder makes it fail.
bool RemoveShallowFolder(const CString& folder) {
  WIN32_FIND_DATA found{};
  const HANDLE search = ::FindFirstFile(folder + _T("\\*.*"), &found);
  bool removed = true;
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const CString name(found.cFileName);
      if (name == _T(".") || name == _T("..")) continue;
      // DeleteFile stands before the earlier result, so the remaining entries are still tried
      // after one fails.
      removed = ::DeleteFile(folder + _T("\\") + name) && removed;
    } while (::FindNextFile(search, &found));
    ::FindClose(search);
  }
  return removed && ::RemoveDirectory(folder);
}

// Looked up at each call and not kept, since a download unloads and reloads the bridge while the
// dialog is open.
const DeviceFunctionTable& Bridge() { return acq::Acquisition().m_deviceFunctions; }

}  // namespace

BEGIN_MESSAGE_MAP(CCompactFlash, CDialog)
  ON_BN_CLICKED(CCompactFlash::kDownloadButton, &CCompactFlash::OnDownloadSession)
  ON_BN_CLICKED(CCompactFlash::kPrepareButton, &CCompactFlash::OnPrepareCard)
  ON_BN_CLICKED(CCompactFlash::kClockButton, &CCompactFlash::OnSetCardClock)
  ON_MESSAGE(WM_HELP, &CCompactFlash::OnHelpRequest)
END_MESSAGE_MAP()

CCompactFlash::CCompactFlash(CWnd* owner) : CDialog(IDD, owner), m_pOwner(owner) {
  // The static makes the registration happen once, at the first construction, however often the
  // dialog is opened.
  static const bool registered = (RegisterCardTemplate(), true);
  (void)registered;
}

// Script, channel set and favourite choices made before the dialog opened are dropped, so none of
// them carries over into a card task.
BOOL CCompactFlash::OnInitDialog() {
  CDialog::OnInitDialog();
  ApplyLanguageTexts();
  Program().m_strCurrentScriptFile.Empty();
  Program().m_strCurrentChannelSetFile.Empty();
  g_strCurrentFavourite.Empty();
  return TRUE;
}

void CCompactFlash::ApplyLanguageTexts() {
  SetWindowText(LoadLangString(676));
  SetDlgItemText(kPromptId, LoadLangString(524));
  SetDlgItemText(kDownloadButton, LoadLangString(499));
  SetDlgItemText(kPrepareButton, LoadLangString(677));
  SetDlgItemText(kClockButton, LoadLangString(678));
  SetDlgItemText(IDCANCEL, LoadLangString(1004));
}

int CCompactFlash::Ask(const CString& text, UINT type) { return ShowAppMessage(m_hWnd, text, type); }

bool CCompactFlash::FindCardDrive(TCHAR& drive, bool ask) {
  for (const TCHAR letter : RemovableDrives()) {
    // Without asking, no master file is looked for: a card about to be prepared may be blank.
    if (!ask) {
      drive = letter;
      return true;
    }
    CString file;
    if (!FindMasterFileOn(letter, file)) continue;
    CString question;
    question.Format(LoadLangString(2213), static_cast<LPCTSTR>(DriveRoot(letter) + file));
    // A No moves on to the next drive: with master files on E and F, No then Yes yields F. The
    // drive is left unset when none is accepted.
    if (Ask(question, MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) == IDYES) {
      drive = letter;
      return true;
    }
  }
  return false;
}

bool CCompactFlash::LocateMasterFile(CString& path, const CString& startFolder) {
  TCHAR drive = 0;
  CString file;
  // A given start folder skips the search, so a retry goes straight to the file dialog and does
  // not repeat the drive questions.
  if (startFolder.IsEmpty() && FindCardDrive(drive, true) && FindMasterFileOn(drive, file)) {
    path = DriveRoot(drive) + file;
    return true;
  }
  const CString filter = LoadLangString(548) + _T(" (*.msf)|*.msf||");
  CFileDialog dialog(TRUE, _T("msf"), nullptr, OFN_HIDEREADONLY, filter, this);
  // The dialog structure keeps only pointers to these texts, so they are named variables that live
  // until DoModal has returned.
  const CString title = LoadLangString(547);
  const CString initialFolder = startFolder.IsEmpty() ? CString(_T("C:\\")) : startFolder;
  TCHAR name[kFileNameLength + 1] = {};
  dialog.m_ofn.lpstrTitle = title;
  dialog.m_ofn.lpstrInitialDir = initialFolder;
  dialog.m_ofn.lpstrFile = name;
  dialog.m_ofn.nMaxFile = kFileNameLength;
  const bool chosen = dialog.DoModal() == IDOK;
  if (chosen) path = dialog.GetPathName();
  BackToApplicationFolder();
  return chosen;
}

bool CCompactFlash::LocateExistingMasterFile(CString& path) {
  CString startFolder;
  for (;;) {
    if (!LocateMasterFile(path, startFolder)) return false;
    if (IsExistingFile(path)) return true;
    ShowAppMessage(m_hWnd, LoadLangString(189) + path, MB_OK | MB_ICONWARNING);
    // The drive's root, "E:\" from "E:\rec.msf". Being non-empty, it also makes the next round
    // open the file dialog there.
    startFolder = path.Left(3);
  }
}

bool CCompactFlash::ChooseNewMasterFile(CString& path) {
  CString defaultName;
  defaultName.Format(_T("%s.msf"), static_cast<LPCTSTR>(LoadLangString(321)));
  CString initialFolder = _T("C:\\");
  TCHAR drive = 0;
  if (FindCardDrive(drive, false)) {
    initialFolder = DriveRoot(drive);
    FindMasterFileOn(drive, defaultName);
  }
  const CString filter =
      LoadLangString(481) + _T(" (*.msf)|*.*|") + LoadLangString(680) + _T(" (*.msf)|*.msf||");
  CFileDialog dialog(FALSE, _T("msf"), defaultName, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter, this);
  dialog.m_ofn.lpstrInitialDir = initialFolder;
  const bool chosen = dialog.DoModal() == IDOK;
  BackToApplicationFolder();
  if (!chosen) return false;
  path = dialog.GetPathName();
  // Keeps the trailing backslash, "E:\card\" from "E:\card\new.msf", because EmptyCardFolder
  // appends names directly to it.
  const CString folder = path.Left(path.ReverseFind(_T('\\')) + 1);
  // Must come before the emptying, or a folder picked on a fixed disk would lose its contents.
  if (!IsRemovableFolder(folder)) {
    ShowAppMessage(m_hWnd, LoadLangString(691), MB_OK | MB_ICONSTOP);
    return false;
  }
  return EmptyCardFolder(folder);
}

bool CCompactFlash::EmptyCardFolder(const CString& folder) {
  WIN32_FIND_DATA found{};
  const HANDLE search = ::FindFirstFile(folder + _T("*.*"), &found);
  // Nothing found counts as already empty.
  if (search == INVALID_HANDLE_VALUE) return true;
  bool asked = false, emptied = true;
  do {
    const CString name(found.cFileName);
    if (name == _T(".") || name == _T("..")) continue;
    // The question comes once, at the first real entry, so an empty folder passes without one.
    if (!asked) {
      CString question;
      question.Format(LoadLangString(690), static_cast<LPCTSTR>(folder));
      if (Ask(question, MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) != IDYES) {
        ::FindClose(search);
        return false;
      }
      asked = true;
    }
    const CString entry = folder + name;
    // The first entry that cannot be deleted ends the loop; what was deleted before it stays
    // deleted.
    emptied = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? RemoveShallowFolder(entry) : ::DeleteFile(entry);
  } while (emptied && ::FindNextFile(search, &found));
  ::FindClose(search);
  if (!emptied) ShowAppMessage(m_hWnd, LoadLangString(686), MB_OK | MB_ICONSTOP);
  return emptied;
}

// Only create mode may name a new file; the other choice works on a master file that already
// exists. Both meet at a last confirmation before the rebuild.
void CCompactFlash::OnPrepareCard() {
  CCompactFlashRebuild choice(this);
  if (choice.DoModal() != IDOK) return;
  const int mode = choice.m_nRebuildMode;
  CString path;
  if (mode == CCompactFlashRebuild::kCreateMode) {
    if (Ask(LoadLangString(679), MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) != IDYES) return;
    if (!ChooseNewMasterFile(path)) return;
  } else if (!LocateExistingMasterFile(path)) {
    return;
  }
  if (Ask(LoadLangString(687), MB_OKCANCEL | MB_DEFBUTTON2 | MB_ICONQUESTION) != IDOK) return;
  RebuildMasterFile(path, mode);
}

// The card's session manager reports a failing rebuild by raising; that is
// shown instead of the "ready" message, which would be false.
void CCompactFlash::RebuildMasterFile(const CString& path, int mode) {
  // Both windows are repainted now because the rebuild runs on this thread and holds up their
  // messages until it returns.
  if (m_pOwner) m_pOwner->UpdateWindow();
  UpdateWindow();
  try {
    // Lives only inside the try block, so it is gone before either message appears.
    CBusyCursor busy;
    Bridge().RebuildMasterSessionFile(path, mode);
  } catch (const _com_error& error) {
    ShowAppMessage(m_hWnd, error.ErrorMessage(), MB_OK | MB_ICONSTOP);
    return;
  }
  ShowAppMessage(m_hWnd, LoadLangString(688), MB_OK | MB_ICONWARNING);
}

void CCompactFlash::OnSetCardClock() {
  CString path;
  if (!LocateExistingMasterFile(path)) return;
  // The bridge has to accept the card's master file before the clock is touched.
  if (!Bridge().SetRecordedSessionRoot(path)) return;
  try {
    SetRecorderClock();
  } catch (const _com_error& error) {
    ShowAppMessage(m_hWnd, error.ErrorMessage(), MB_OK | MB_ICONSTOP);
  }
}

void CCompactFlash::SetRecorderClock() {
  Bridge().SetRtcSettingState(1);
  CInputString input(this, CInputString::kDateMode, kClockTextLength);
  input.m_strPrompt = LoadLangString(689);
  if (input.DoModal() != IDOK) return;
  // The box lets an empty text through; the clock is set only to a time.
  COleDateTime time;
  if (!time.ParseDateTime(input.m_strText) || time.GetStatus() != COleDateTime::valid) return;
  Bridge().SetRtcSettingValue(time);
  // Read back from the bridge, so the message shows the time it reports and not the text typed.
  const COleDateTime recorder(Bridge().GetRtcSettingValue());
  ShowAppMessage(m_hWnd, LoadLangString(705) + recorder.Format(), MB_OK | MB_ICONWARNING);
}

// Opens the card topic only for help asked on a window or control, not on a menu, and reports the
// message as handled either way.
LRESULT CCompactFlash::OnHelpRequest(WPARAM, LPARAM lParam) {
  const auto* info = reinterpret_cast<const HELPINFO*>(lParam);
  if (info != nullptr && info->iContextType == HELPINFO_WINDOW)
    HtmlHelp(m_hWnd, g_strHelpFilePath, HH_HELP_CONTEXT, kCardHelpContext);
  return TRUE;
}
