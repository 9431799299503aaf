#include "CSizewatchDlg.h"

#include "datafiles/Folders.h"
#include "mfc/CFileFind.h"
#include "win32/FileApi.h"

const UpgradeValues CSizewatchDlg::kValues = {
    _T("size.log"), 10037, 10038, 0x8011, _T("size check"), 1002, 1001, 1000, 10029, &CSizewatchDlg::SweepThread,
    UpgradeValues::kSpacedThreadFailureLine, true, true, {0, 0, 63, 54}, true,
};

void CSizewatchDlg::SweepThread(CUpgradeDlg& dialog) { static_cast<CSizewatchDlg&>(dialog).UpgradeThreadProc(); }

namespace {

struct SweptFolder {
  const TCHAR* name;
  int limit;  // the trailer size of the folder's kind
};

constexpr SweptFolder kSweptFolders[] = {
    {_T("Channels"), 1580},
    {_T("Clients"), 2088},
    {_T("Screens"), 2084},
    {_T("Scripts"), 2088},
};

// A session copy this long or shorter holds no database.
constexpr int kSessionCopyLimit = 4;
// Nothing below this level is visited.
constexpr int kDeepestLevel = 3;

int LimitOfFolder(const CString& name) {
  for (const SweptFolder& folder : kSweptFolders)
    if (name.CompareNoCase(folder.name) == 0) return folder.limit;
  return 0;
}

// The limit a file of a level is tested against; 0: not tested.
int LimitAtLevel(const CString& name, int level, int folderLimit) {
  if (level == 1) return folderLimit;
  if (level == 2) return name.GetLength() >= 3 && name.Right(3).CompareNoCase(_T("scr")) == 0 ? folderLimit : 0;
  const bool sessionCopy = name.CompareNoCase(_T("Settings.dat")) == 0 || name.CompareNoCase(_T("Protocol.dat")) == 0;
  return sessionCopy ? kSessionCopyLimit : 0;
}

}  // namespace

CSizewatchDlg::CSizewatchDlg(CWnd* owner) : CUpgradeDlg(kValues, CString(), owner) {}

int CSizewatchDlg::ExitCode() const { return CUpgradeDlg::ExitCode() == 2 ? 1 : 0; }

bool CSizewatchDlg::IsSweptFolder(const CString& name) { return LimitOfFolder(name) != 0; }

void CSizewatchDlg::Grant(const CString& path, const CString& named) {
  if (!GrantEveryoneFullAccess(path, true)) FailWith(_T("Cannot set full access security for folder %s\n"), named);
}

// Temp is emptied before the log opens, whether or not the sweep can start.
void CSizewatchDlg::PrepareDataRoot() { EmptyFolder(m_strDataRoot + _T("\\Temp")); }

void CSizewatchDlg::BeforeWalk() {
  SetCurrentDirectory(m_strDataRoot);
  const CString obsolete = m_strDataRoot + _T("\\Obsolete");
  if (!IsExistingFolder(obsolete)) CreateDirectory(obsolete, nullptr);
  Grant(obsolete, obsolete);
  Grant(m_strDataRoot, m_strDataRoot);
  CFileFind finder;
  for (BOOL more = finder.FindFile(m_strDataRoot + _T("\\*.*")); more;) {
    more = finder.FindNextFile();
    if (finder.IsDirectory() && !finder.IsDots() && IsSweptFolder(finder.GetFileName()))
      Grant(finder.GetFilePath(), finder.GetFileName());
  }
}

void CSizewatchDlg::WalkFolder(const CString& folder, int level, int limit, std::vector<UpgradeWalkFile>& files) const {
  CFileFind finder;
  for (BOOL more = finder.FindFile(folder + _T("\\*.*")); more;) {
    more = finder.FindNextFile();
    if (finder.IsDots()) continue;
    if (!finder.IsDirectory())
      files.push_back({finder.GetFileName(), finder.GetFilePath(), LimitAtLevel(finder.GetFileName(), level, limit)});
    else if (level < kDeepestLevel)
      WalkFolder(finder.GetFilePath(), level + 1, limit, files);
  }
}

std::vector<UpgradeWalkFile> CSizewatchDlg::WalkFiles() {
  std::vector<UpgradeWalkFile> files;
  CFileFind finder;
  for (BOOL more = finder.FindFile(m_strDataRoot + _T("\\*.*")); more;) {
    more = finder.FindNextFile();
    if (finder.IsDirectory() && !finder.IsDots() && IsSweptFolder(finder.GetFileName()))
      WalkFolder(finder.GetFilePath(), 1, LimitOfFolder(finder.GetFileName()), files);
  }
  return files;
}

void CSizewatchDlg::UpgradeFile(const UpgradeWalkFile& file) {
  if (file.kind == 0) return;
  const HANDLE handle =
      CreateFile(file.path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return;
  LARGE_INTEGER length{};
  const bool sized = GetFileSizeEx(handle, &length);
  CloseHandle(handle);
  if (!sized || length.QuadPart > file.kind) return;
  FailWith(_T("File %s is obsolete\n"), file.path);
  // The file keeps its place below the data root inside Obsolete; a file
  // set aside earlier under the same path is not replaced.
  const CString target = m_strDataRoot + _T("\\Obsolete") + file.path.Mid(m_strDataRoot.GetLength());
  MakeFolders(target.Left(target.ReverseFind(_T('\\'))));
  MoveFileEx(file.path, target, MOVEFILE_WRITE_THROUGH);
}

void CSizewatchDlg::MakeFolders(const CString& folder) const {
  if (folder.GetLength() <= m_strDataRoot.GetLength() || IsExistingFolder(folder)) return;
  MakeFolders(folder.Left(folder.ReverseFind(_T('\\'))));
  CreateDirectory(folder, nullptr);
}
