#include "CSuiteMoverDlg.h"

#include <algorithm>
#include <iterator>

#include "datafiles/Folders.h"
#include "datafiles/LanguageTexts.h"
#include "mfc/CFileFind.h"
#include "win32/FileApi.h"
#include "win32/Path.h"
#include "win32/Registry.h"
#include "win32/WinError.h"

const UpgradeValues CSuiteMoverDlg::kValues = {
    _T("relocation.log"), 10027, 10028, 0x800C, _T("Moving files"), 1001, 1002, 1000, 10029,
    &CSuiteMoverDlg::RelocationThread, UpgradeValues::kSpacedThreadFailureLine, true, true, {0, 0, 63, 54}, true,
};

void CSuiteMoverDlg::RelocationThread(CUpgradeDlg& dialog) { static_cast<CSuiteMoverDlg&>(dialog).UpgradeThreadProc(); }

namespace {

const TCHAR* const kProductKey = _T("SOFTWARE\\Veltrane\\Somnexa Aurelon");
constexpr DWORD kDataRootVersion = 500;
// Levels of folders whose files move: the known folder and two below it.
constexpr int kLevels = 3;

const TCHAR* const kRelocated[] = {
    _T("AVI"),      _T("Channels"), _T("ExcelReports"), _T("Externals"), _T("Flash"),   _T("MIDI"),
    _T("Palette"),  _T("Pictures"), _T("Presets"),      _T("Prompts"),   _T("Screens"), _T("Scripts"),
    _T("Sounds"),   _T("Stims"),    _T("Templates"),    _T("Waves"),
};

// The entries of a folder other than "." and "..", in the order the file
// system lists them: each name and whether it is a folder.
std::vector<std::pair<CString, bool>> Entries(const CString& folder) {
  std::vector<std::pair<CString, bool>> entries;
  CFileFind finder;
  for (BOOL more = finder.FindFile(folder + _T("\\*.*")); more;) {
    more = finder.FindNextFile();
    if (!finder.IsDots()) entries.emplace_back(finder.GetFileName(), finder.IsDirectory() != FALSE);
  }
  return entries;
}

bool IsFolder(const CString& path) {
  const DWORD attributes = GetFileAttributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Steps of the walk besides the files, whose kind is their level.
enum WalkStep { kFolderEntered = kLevels + 1, kFolderLeft, kClientDatabase, kDataRootRights };

}  // namespace

CSuiteMoverDlg::CSuiteMoverDlg(const CString& commandLine, CWnd* owner) : CUpgradeDlg(kValues, commandLine, owner) {}

bool CSuiteMoverDlg::IsRelocatedFolder(const CString& name) {
  return std::any_of(std::begin(kRelocated), std::end(kRelocated),
                     [&](const TCHAR* known) { return name.CompareNoCase(known) == 0; });
}

// The product key is read first: without it the data root is neither
// asked about nor made.
bool CSuiteMoverDlg::BeforeDataRoot() { return ReadProductKey(); }

// A data root short of its rights is refused, since the moved files must
// reach every user of the suite.
bool CSuiteMoverDlg::AcceptsDataRoot(int status) {
  if (status == 1) return true;
  const int known = std::clamp(status, 3, 5) - 3;
  MessageBox(LoadLangString(kDataRootTexts[known]), _T(""), MB_OK);
  return false;
}

// The machine's key first, then the user's.
bool CSuiteMoverDlg::ReadProductKey() {
  TCHAR folder[MAX_PATH] = {};
  HKEY key = nullptr;
  bool found = false;
  for (HKEY hive : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
    if (RegOpenKeyEx(hive, kProductKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
      key = nullptr;
      if (hive == HKEY_CURRENT_USER) break;
      continue;
    }
    found = ReadInstallFolderFromKey(folder, key);
    if (found) break;
    if (hive == HKEY_CURRENT_USER) break;
    RegCloseKey(key);
    key = nullptr;
  }
  if (!found) {
    if (key != nullptr) RegCloseKey(key);
    MessageBox(LoadLangString(key == nullptr ? kNoKeyText : kNoFolderText), LoadLangString(kValues.titleText),
               MB_OK | MB_ICONSTOP);
    return false;
  }
  m_strOldFolder = folder;
  DWORD type = 0, version = 0, size = sizeof version;
  m_bVersion500 = RegQueryValueEx(key, _T("VersionNum"), nullptr, &type, reinterpret_cast<LPBYTE>(&version), &size) ==
                      ERROR_SUCCESS &&
                  type == REG_DWORD && size == sizeof version && version >= kDataRootVersion;
  RegCloseKey(key);
  return true;
}

void CSuiteMoverDlg::GrantFolder(const CString& path) {
  if (!GrantEveryoneFullAccess(path, true)) FailWith(_T("Cannot set full access security for folder %s\n"), path);
}

// The old pure tones are not moved: their files go, and the folder with
// them unless it holds folders.
void CSuiteMoverDlg::DeleteOldPureTones() {
  for (const auto& [name, folder] : Entries(m_strOldFolder)) {
    if (!folder || name.CompareNoCase(_T("PureTones")) != 0) continue;
    const CString path = m_strOldFolder + _T("\\") + name;
    GrantFolder(path);
    for (const auto& [file, isFolder] : Entries(path))
      if (!isFolder) DeleteFile(path + _T("\\") + file);
    RemoveDirectory(path);
  }
}

// The worker starts in the earlier folder, and the old pure tones are gone
// before anything is counted.
void CSuiteMoverDlg::BeforeWalk() {
  SetCurrentDirectory(m_strOldFolder);
  DeleteOldPureTones();
}

// The walk goes down each known folder as the file system lists it: the
// folder is made under the data root when entered, its files and folders
// follow in their order, and it is removed once left (which fails while it
// still holds anything). The data root's rights come last.
std::vector<UpgradeWalkFile> CSuiteMoverDlg::WalkFiles() {
  std::vector<UpgradeWalkFile> steps;
  for (const auto& [name, folder] : Entries(m_strOldFolder)) {
    const CString path = m_strOldFolder + _T("\\") + name;
    if (folder && IsRelocatedFolder(name))
      WalkFolder(name, 1, steps);
    else if (!folder && m_bVersion500 && name.CompareNoCase(_T("csdb.qzr")) == 0)
      steps.push_back({name, path, kClientDatabase, false});
  }
  steps.push_back({CString(), m_strDataRoot, kDataRootRights, false});
  return steps;
}

void CSuiteMoverDlg::WalkFolder(const CString& relative, int level, std::vector<UpgradeWalkFile>& steps) const {
  const CString path = m_strOldFolder + _T("\\") + relative;
  steps.push_back({relative, path, kFolderEntered, false});
  // A later installation's third-level files are only deleted: they count
  // in the total, but no number is shown for them.
  const bool numbered = !(level == kLevels && m_bVersion500);
  for (const auto& [name, folder] : Entries(path)) {
    if (!folder)
      steps.push_back({relative + _T("\\") + name, path + _T("\\") + name, level, true, numbered});
    else if (level < kLevels)
      WalkFolder(relative + _T("\\") + name, level + 1, steps);
  }
  steps.push_back({relative, path, kFolderLeft, false});
}

void CSuiteMoverDlg::UpgradeFile(const UpgradeWalkFile& step) {
  const CString target = m_strDataRoot + _T("\\") + step.name;
  switch (step.kind) {
    case kFolderEntered:
      if (!IsFolder(target)) CreateDirectory(target, nullptr);
      GrantFolder(target);
      GrantFolder(step.path);
      return;
    case kFolderLeft:
      RemoveDirectory(step.path);
      return;
    case kClientDatabase:
      DeleteOldCopy(step.path, target);
      return;
    case kDataRootRights:
      GrantFolder(m_strDataRoot);
      return;
    default:
      MoveOrDelete(step, target);
  }
}

void CSuiteMoverDlg::MoveOrDelete(const UpgradeWalkFile& file, const CString& target) {
  if (file.kind == kLevels && m_bVersion500) {
    DeleteOldCopy(file.path, target);
    return;
  }
  if (!MoveFile(file.path, target)) {
    CString line;
    line.Format(_T("Cannot move file %s. Error %d\n"), file.path.GetString(), static_cast<int>(GetLastError()));
    Fail(line);
  }
}

// The data root of a later installation holds its own copy, which the old
// one only repeats; an old file it does not hold is the only copy left,
// kept and logged.
void CSuiteMoverDlg::DeleteOldCopy(const CString& oldPath, const CString& newPath) {
  if (FileExists(newPath)) {
    DeleteFile(oldPath);
    return;
  }
  FailWith(_T("Kept file %s: the data root holds no copy of it\n"), oldPath);
}
