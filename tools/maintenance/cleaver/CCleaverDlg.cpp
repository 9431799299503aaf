/*
 * Does the sorting inside a dialog, in one timer message. OnInitDialog sets the texts and starts
 * the timer; OnTimer finds the folders, opens the log, runs the screen, media and HTML5 passes in
 * turn and ends the dialog. A screen goes through OpenScreenDatabase, ReadSetName and
 * MoveScreenToSetFolder, which share m_database. The log and move helpers take the file name from
 * m_strCurrentFileName, so a pass must set it before calling them. RegisterTemplate has to run
 * before a dialog is created.
 */
#include "CCleaverDlg.h"

#include "datafiles/Folders.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "db/DatabaseMaintenance.h"
#include "db/ScreenRecords.h"
#include "mfc/CFileFind.h"
#include "mfc/Exceptions.h"
#include "tools/upgrade/frame/UpgradePicture.h"
#include "tools/upgrade/frame/UpgradeProgram.h"
#include "win32/CtlConstants.h"
#include "win32/DialogTemplate.h"
#include "win32/FileApi.h"
#include "win32/UserCursor.h"
#include "win32/WinError.h"

namespace {

constexpr UINT_PTR kStartTimer = 1;
// Milliseconds. The sorting blocks the message loop, so this wait gives the dialog time to paint
// first.
constexpr UINT kStartDelay = 500;

// The kind folders, created and searched in this order.
const TCHAR* const kKinds[] = {_T("Binary"), _T("Circular"), _T("Counter"), _T("Linear")};

// Media file names by their start (case ignored, first match wins); a
// puzzle is a counter animation.
struct MediaPrefix {
  const TCHAR* start;
  const TCHAR* kind;
};
const MediaPrefix kMediaPrefixes[] = {
    {_T("Binary"), _T("Binary")},   {_T("Puzzle"), _T("Counter")},    {_T("Linear"), _T("Linear")},
    {_T("Counter"), _T("Counter")}, {_T("Circular"), _T("Circular")},
};

// "LINEARsky.avi" against "Linear": 13 characters are enough for 6, and Left(6) gives "LINEAR",
// equal when case is ignored.
bool StartsWithNoCase(const CString& name, const CString& start) {
  return name.GetLength() >= start.GetLength() && name.Left(start.GetLength()).CompareNoCase(start) == 0;
}

// A set name that would lead out of the Screens folder is no folder name.
bool IsPlainFolderName(const CString& name) {
  // Refuses "a/b" and "..\Evil" for their separators and "C:" for its colon. An empty name passes
  // here; MoveScreenToSetFolder then fails to create its folder and logs that.
  return name.FindOneOf(_T("\\/:")) < 0 && name != _T("..") && name != _T(".");
}

// CreateDirectory makes a single level, so the parent must exist already. The result is dropped: a
// missing folder shows up later as a failed move.
void EnsureFolder(const CString& path) {
  if (!IsExistingFolder(path)) CreateDirectory(path, nullptr);
}

}  // namespace

BEGIN_MESSAGE_MAP(CCleaverDlg, CDialog)
  ON_WM_TIMER()
END_MESSAGE_MAP()

CCleaverDlg::CCleaverDlg(const CString& commandLine, CWnd* owner)
    : CDialog(IDD, owner), m_bHidden(!commandLine.IsEmpty()) {}

// The dialog owns the bitmap that ShowUpgradePicture returned and frees it here.
CCleaverDlg::~CCleaverDlg() {
  if (m_picture) DeleteObject(m_picture);
}

void CCleaverDlg::RegisterTemplate() {
  using win32::DialogItemTemplate;
  win32::DialogTemplate dialog = UtilityDialogFrame(54, kPictureId);
  dialog.items.insert(dialog.items.end(), {
      DialogItemTemplate{kMessageId, u"Static", u"Splitting screens. Please wait...", WS_VISIBLE | SS_LEFT, 0, 70,
                         7, 160, 16},
      DialogItemTemplate{kStatusId, u"Static", u"", WS_VISIBLE | SS_CENTER, 0, 70, 25, 160, 8},
      DialogItemTemplate{kProgressBarId, u"msctls_progress32", u"", WS_VISIBLE | PBS_SMOOTH | WS_BORDER, 0, 70, 35,
                         160, 12},
  });
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(IDD), std::move(dialog));
}

BOOL CCleaverDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The texts come from the language library and replace the template's English, so the library
  // has to be loaded before the dialog opens.
  ShowUpgradeIcon(m_hWnd);
  m_picture = ShowUpgradePicture(m_hWnd, kPictureId);
  SetWindowText(LoadLangString(10008));
  SetDlgItemText(kMessageId, LoadLangString(10009));
  // The bar keeps the classic look where the system themes its controls.
  SetWindowThemeDynamic(::GetDlgItem(m_hWnd, kProgressBarId), false);
  m_nTimer = SetTimer(kStartTimer, kStartDelay);
  if (m_bHidden) {
    // WS_EX_APPWINDOW would give the window a taskbar button, so it goes before the window is
    // hidden.
    ModifyStyleEx(WS_EX_APPWINDOW, 0);
    ShowWindow(SW_HIDE);
    ::SetWindowPos(m_hWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOACTIVATE);
  }
  return TRUE;
}

void CCleaverDlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kStartTimer) {
    CDialog::OnTimer(nIDEvent);
    return;
  }
  // A window timer repeats until it is killed; stopping it first makes the sorting run once.
  KillTimer(m_nTimer);
  const HCURSOR previous = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
  m_strAppFolder = GetProgramFolderText();
  // Zeroed, so that the root reads as empty if GetCommonDataFolder writes nothing.
  TCHAR root[MAX_PATH] = {};
  GetCommonDataFolder(MAX_PATH, root);
  m_strDataRoot = root;
  // Without a data root there is nothing to sort, and nowhere to log.
  if (!m_strDataRoot.IsEmpty() && m_log.Open(m_strDataRoot + _T("\\splits.log"))) SortScreensAndMedia();
  if (m_database.IsOpen()) m_database.Close();
  m_log.Close();
  ::SetCursor(previous);
  // The dialog result is 0 even when single files failed; those are told only in the log.
  EndDialog(0);
}

void CCleaverDlg::SortScreensAndMedia() {
  SortScreens();
  SortMedia(_T("\\AVI"), _T("\\*.avi"));
  SortMedia(_T("\\Flash"), _T("\\*.swf"));
  // SortMedia leaves its media folder as the current directory. Windows will not remove or rename
  // a process's current directory, so it is given up here.
  SetCurrentDirectory(m_strAppFolder);
  SortHtml5Folders();
}

void CCleaverDlg::SortScreens() {
  const CString screens = m_strDataRoot + _T("\\Screens");
  SetCurrentDirectory(screens);
  CFileFind finder;
  // FindNextFile comes before the entry is read, as CFileFind requires, and its result says
  // whether another follows. Because it stands first, each "continue" below still moves on. The
  // search does not enter subfolders, so a moved screen is not met again.
  for (BOOL more = finder.FindFile(screens + _T("\\*.scr")); more;) {
    more = finder.FindNextFile();
    if (finder.IsDirectory() || !OpenScreenDatabase(screens + _T("\\") + finder.GetFileName())) continue;
    // Set only after the open, which is why OpenScreenDatabase logs the name from its own path
    // argument.
    m_strCurrentFileName = finder.GetFileName();
    CString setName;
    if (!ReadSetName(setName)) continue;
    // A screen whose set name is refused stays where it is, without a log line.
    if (IsPlainFolderName(setName)) MoveScreenToSetFolder(setName);
  }
  finder.Close();
  SetCurrentDirectory(m_strAppFolder);
}

// Leaves m_database open on true; ReadSetName closes it again.
bool CCleaverDlg::OpenScreenDatabase(const CString& path) {
  if (m_database.IsOpen()) m_database.Close();
  try {
    // A screen of the earlier installation is in Jet's own format: it is
    // converted in place first, and a failed conversion leaves it alone.
    if (IsJetFormatFile(path) && !ImportJetDatabaseFile(path, m_strDataRoot)) {
      m_log.Write(CString(_T("Cannot open database ")) + FileNameOfPath(path) + _T("\n"));
      return false;
    }
    m_database.Open(path);
  } catch (CADOException* e) {
    // MFC exceptions are thrown as pointers, and the catcher must free them with Delete.
    e->Delete();
    m_log.Write(CString(_T("Cannot open database ")) + FileNameOfPath(path) + _T("\n"));
    return false;
  }
  return m_database.IsOpen();
}

// "Relax.chs" has 9 characters, so Left(5) gives "Relax". "chs" gives max(0, -1) = 0 and so an
// empty name, which still counts as read.
bool CCleaverDlg::ReadSetName(CString& setName) {
  bool read = false;
  try {
    CRecScreenInfo info(&m_database, false);
    info.OpenTable(CADORecordset::openTable, false);
    // The channel set's file name without its ".chs".
    setName = info.ChannelSet.Left(std::max(0, info.ChannelSet.GetLength() - 4));
    info.Close();
    read = true;
  } catch (CADOException* e) {
    e->Delete();
    m_log.Write(CString(_T("Cannot open ScreenInfo recordset in database ")) + m_strCurrentFileName + _T("\n"));
  }
  // Closed on success and failure alike: Windows would refuse to move the screen while its
  // database is open.
  m_database.Close();
  return read;
}

void CCleaverDlg::MoveScreenToSetFolder(const CString& setName) {
  const CString screens = m_strDataRoot + _T("\\Screens");
  const CString setFolder = screens + _T("\\") + setName;
  if (!IsExistingFolder(setFolder) && !CreateDirectory(setFolder, nullptr)) {
    m_log.Write(CString(_T("Cannot create directory ")) + setName + _T("\n"));
    return;
  }
  // MoveFile does not overwrite. If the set folder holds a screen of that name, both files stay
  // and the failure is logged.
  if (!MoveFile(screens + _T("\\") + m_strCurrentFileName, setFolder + _T("\\") + m_strCurrentFileName))
    LogMoveFailure();
}

void CCleaverDlg::SortMedia(LPCTSTR mediaFolder, LPCTSTR pattern) {
  const CString folder = m_strDataRoot + mediaFolder;
  SetCurrentDirectory(folder);
  // All four folders are made even when no media matches.
  for (const TCHAR* kind : kKinds) EnsureFolder(folder + _T("\\") + kind);
  CFileFind finder;
  // Folders are not filtered out, so a folder named "BinaryClips.avi" moves whole, like a file.
  for (BOOL more = finder.FindFile(folder + pattern); more;) {
    more = finder.FindNextFile();
    m_strCurrentFileName = finder.GetFileName();
    for (const MediaPrefix& prefix : kMediaPrefixes) {
      if (!StartsWithNoCase(m_strCurrentFileName, prefix.start)) continue;
      MoveMediaToKindFolder(prefix.kind, mediaFolder);
      // One move per entry; after it the old path is gone. A name with no known start, such as
      // "Bars.avi", stays unlogged.
      break;
    }
  }
}

void CCleaverDlg::MoveMediaToKindFolder(LPCTSTR kind, LPCTSTR mediaFolder) {
  const CString folder = m_strDataRoot + mediaFolder;
  if (!MoveFile(folder + _T("\\") + m_strCurrentFileName, folder + _T("\\") + kind + _T("\\") + m_strCurrentFileName))
    LogMoveFailure();
}

// Call it straight after the failed move, since a later system call may replace the error code.
void CCleaverDlg::LogMoveFailure() {
  CString line;
  line.Format(_T("Cannot move file '%s'. Error Code = %d\n"), m_strCurrentFileName.GetString(),
              static_cast<int>(GetLastError()));
  m_log.Write(line);
}

void CCleaverDlg::SortHtml5Folders() {
  const CString html5 = m_strDataRoot + _T("\\HTML5");
  const CString source = html5 + _T("\\Other");
  CFileFind finder;
  for (BOOL more = finder.FindFile(source + _T("\\*")); more;) {
    more = finder.FindNextFile();
    if (finder.IsDots() || !finder.IsDirectory()) continue;
    const CString name = finder.GetFileName();
    // Compares with the kinds themselves, not kMediaPrefixes, so a "Puzzle" folder is not taken
    // for a counter here.
    for (const TCHAR* kind : kKinds) {
      // A folder named exactly like a kind is not one of its animations.
      if (name.GetLength() <= CString(kind).GetLength() || !StartsWithNoCase(name, kind)) continue;
      const CString target = html5 + _T("\\") + kind;
      // Made only once an animation needs it, unlike the media folders.
      EnsureFolder(target);
      MoveFileEx(source + _T("\\") + name, target + _T("\\") + name, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
      break;
    }
  }
  finder.Close();
  SetCurrentDirectory(m_strAppFolder);
}
