// The browser's way to the home trainer's drive: the removable drive the
// trainer's folder "QZHomeTrainer" lies on is chosen (the last one used is
// remembered in "HomeTrainer.qzr"), the report dialog runs over that folder,
// and the folder is emptied and removed when the dialog has closed.
#include "clients/CHomeTrainerReport.h"
#include "clients/CMainDatabaseDlg.h"
#include "clients/RemovableDrives.h"
#include "datafiles/BusyCursor.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/FolderChoosers.h"
#include "datafiles/Folders.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/TextNumbers.h"
#include "db/CADOException.h"
#include "db/ClientRecords.h"
#include "win32/Drives.h"
#include "win32/FileApi.h"
#include "win32/WinError.h"

namespace {

constexpr int kTextNoTrainerFolder = 2359;
constexpr int kTextCopyFailed = 634;
constexpr int kTextOutdatedFile = 1422;
constexpr int kTextChooseTrainerFolder = 451;
constexpr int kTextNotRemovable = 691;

bool IsFolder(const CString& path) {
  const DWORD attributes = ::GetFileAttributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The root ("E:\") of the drive that holds the folder; the folder chooser
// answers paths of mounted drives without their letter.
CString DriveRootOf(const CString& folder) {
  TCHAR volume[MAX_PATH] = {};
  return ::GetVolumePathName(folder, volume, MAX_PATH) ? CString(volume) : CString();
}

// The trainer's settings: "HomeTrainer.qzr" of the data root, made from
// its template when missing, with its HTSettings table open for writing.
class TrainerSettings {
 public:
  bool Open(HWND owner) {
    const CString path = g_strDataRoot + _T("\\HomeTrainer.qzr");
    if (!FileExists(path) && !::CopyFile(g_strAppFolder + _T("\\HomeTrainer.emp"), path, TRUE)) {
      CString text;
      text.Format(LoadLangString(kTextCopyFailed), static_cast<int>(::GetLastError()));
      ShowAppMessage(owner, text, MB_OK | MB_ICONWARNING);
      return false;
    }
    // A settings file that cannot be opened only costs the remembered drive.
    if (!OpenDataFile(m_database, path)) return true;
    try {
      m_settings.Open(CADORecordset::openTable, m_settings.GetTableName(), false);
      m_open = true;
    } catch (CADOException* error) {
      error->Delete();
      CString text;
      text.Format(LoadLangString(kTextOutdatedFile), _T("HomeTrainer.qzr"));
      ShowAppMessage(owner, text, MB_OK | MB_ICONWARNING);
      return false;
    }
    return true;
  }

  CString RememberedDrive() {
    if (!m_open || m_settings.IsEOF()) return CString();
    m_settings.MoveFirst();
    return m_settings.RemovableDrive;
  }

  void Remember(const CString& root) {
    if (!m_open) return;
    if (m_settings.IsEOF()) {
      m_settings.AddNew();
    } else {
      m_settings.MoveFirst();
      m_settings.Edit();
    }
    m_settings.RemovableDrive = root;
    m_settings.Update();
    m_settings.Close();
    m_database.Close();
    m_open = false;
  }

 private:
  CADODatabase m_database;
  CRecHTSettings m_settings{&m_database};
  bool m_open = false;
};

}  // namespace

bool CMainDatabaseDlg::ChooseHomeTrainerDrive(CString& folder) {
  TrainerSettings settings;
  if (!settings.Open(m_hWnd)) return false;
  CString start = settings.RememberedDrive();
  if (start.IsEmpty() || ::GetDriveType(start) != DRIVE_REMOVABLE) {
    TCHAR drive = 0;
    start = FindRemovableDrive(drive) ? DriveRoot(drive) : CString(_T("C:\\"));
  }
  const CString chosen = BrowseForFolder(m_hWnd, start, kTextChooseTrainerFolder);
  if (chosen.IsEmpty()) return false;
  folder = chosen;
  const CString root = DriveRootOf(chosen);
  if (root.IsEmpty() || ::GetDriveType(root) != DRIVE_REMOVABLE) {
    ShowErrorMessageId(m_hWnd, kTextNotRemovable);
    return false;
  }
  settings.Remember(root);
  return true;
}

void CMainDatabaseDlg::OnShowHomeTrainerReport() {
  CString trainerFolder;
  for (;;) {
    CString chosen;
    if (!ChooseHomeTrainerDrive(chosen)) return;
    trainerFolder = chosen + (chosen.Right(1) == _T("\\") ? _T("QZHomeTrainer") : _T("\\QZHomeTrainer"));
    if (IsFolder(trainerFolder)) break;
    if (ShowAppMessage(m_hWnd, LoadLangString(kTextNoTrainerFolder), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) !=
        IDYES)
      return;
  }
  UpdateWindow();
  const CString database = trainerFolder + _T("\\Clients.dat");
  if (!FileExists(database)) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextCannotOpen) + database, MB_OK | MB_ICONWARNING);
    return;
  }
  UpdateWindow();
  CHomeTrainerReport report(this);
  report.m_strTrainerFolder = trainerFolder;
  // Only the close check ends the report with IDOK: a report that could not
  // load its clients leaves the stick as it was, with nothing imported yet.
  if (report.DoModal() != IDOK) return;
  UpdateWindow();
  const CBusyCursor busy;
  CleanExportFolder(trainerFolder, true);
  ::RemoveDirectory(trainerFolder);
}
