#include "CSuiteMoverDlg.h"

#include <algorithm>
#include <fstream>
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

// The entries of a folder other than "." and "..": sub-folders or files.
std::vector<CString> Entries(const CString& folder, bool folders) {
  std::vector<CString> names;
  CFileFind finder;
  for (BOOL more = finder.FindFile(folder + _T("\\*.*")); more;) {
    more = finder.FindNextFile();
    if (finder.IsDots() || (finder.IsDirectory() != FALSE) != folders) continue;
    names.push_back(finder.GetFileName());
  }
  return names;
}

bool IsFolder(const CString& path) {
  const DWORD attributes = GetFileAttributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool SameBytes(const CString& first, const CString& second) {
  std::ifstream a(win32::NativePath(first.GetString()), std::ios::binary);
  std::ifstream b(win32::NativePath(second.GetString()), std::ios::binary);
  if (!a || !b) return false;
  return std::equal(std::istreambuf_iterator<char>(a), {}, std::istreambuf_iterator<char>(b), {});
}

int LevelOf(CString relative) { return relative.Remove(_T('\\')) + 1; }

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

bool CSuiteMoverDlg::OpenRunDatabases() {
  m_bRelocating = true;
  return true;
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
  for (const CString& name : Entries(m_strOldFolder, true)) {
    if (name.CompareNoCase(_T("PureTones")) != 0) continue;
    const CString folder = m_strOldFolder + _T("\\") + name;
    GrantFolder(folder);
    for (const CString& file : Entries(folder, false)) DeleteFile(folder + _T("\\") + file);
    RemoveDirectory(folder);
  }
}

std::vector<CString> CSuiteMoverDlg::RelocatedFolders() const {
  std::vector<CString> folders;
  for (const CString& name : Entries(m_strOldFolder, true))
    if (IsRelocatedFolder(name)) folders.push_back(name);
  for (size_t i = 0; i < folders.size(); ++i) {
    if (LevelOf(folders[i]) == kLevels) continue;
    for (const CString& sub : Entries(m_strOldFolder + _T("\\") + folders[i], true))
      folders.push_back(folders[i] + _T("\\") + sub);
  }
  return folders;
}

// Every folder that files move from gets its twin under the data root
// first, both made accessible to the suite's users.
void CSuiteMoverDlg::BeforeWalk() {
  DeleteOldPureTones();
  for (const CString& relative : RelocatedFolders()) {
    const CString target = m_strDataRoot + _T("\\") + relative;
    if (!IsFolder(target)) CreateDirectory(target, nullptr);
    GrantFolder(target);
    GrantFolder(m_strOldFolder + _T("\\") + relative);
  }
}

std::vector<UpgradeWalkFile> CSuiteMoverDlg::WalkFiles() {
  std::vector<UpgradeWalkFile> files;
  for (const CString& relative : RelocatedFolders()) {
    const int level = LevelOf(relative);
    // A later installation's third-level files are only deleted: they count
    // in the total, but no number is shown for them.
    const bool numbered = !(level == kLevels && m_bVersion500);
    for (const CString& name : Entries(m_strOldFolder + _T("\\") + relative, false))
      files.push_back({relative + _T("\\") + name, m_strOldFolder + _T("\\") + relative + _T("\\") + name, level,
                       true, numbered});
  }
  return files;
}

void CSuiteMoverDlg::UpgradeFile(const UpgradeWalkFile& file) {
  const CString target = m_strDataRoot + _T("\\") + file.name;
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

void CSuiteMoverDlg::DeleteOldCopy(const CString& oldPath, const CString& newPath) {
  if (SameBytes(oldPath, newPath)) {
    DeleteFile(oldPath);
    return;
  }
  FailWith(_T("Kept file %s: the data root holds no identical copy of it\n"), oldPath);
}

// After the walk: the emptied old folders go, deepest first; the old
// client database of a later installation goes when the data root holds
// it; the data root is made accessible again.
void CSuiteMoverDlg::CloseRunDatabases() {
  if (!m_bRelocating) return;
  std::vector<CString> folders = RelocatedFolders();
  std::stable_sort(folders.begin(), folders.end(),
                   [](const CString& a, const CString& b) { return LevelOf(a) > LevelOf(b); });
  for (const CString& relative : folders) RemoveDirectory(m_strOldFolder + _T("\\") + relative);
  if (m_bVersion500) {
    for (const CString& name : Entries(m_strOldFolder, false))
      if (name.CompareNoCase(_T("csdb.qzr")) == 0)
        DeleteOldCopy(m_strOldFolder + _T("\\") + name, m_strDataRoot + _T("\\csdb.qzr"));
  }
  GrantFolder(m_strDataRoot);
}
