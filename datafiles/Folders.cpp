/*
 * Finds and prepares the folders the suite works in, and offers the existence tests, copies and
 * deletions built on them. The application folder is read once and kept in a function-local
 * static, while data-root paths are built on g_strDataRoot. Folders are made one level at a time,
 * so a parent has to be made before its child. Existence is asked through file searches, and a
 * search that finds something must be closed again. Most failures come back as a code or false;
 * only the two Ensure functions show the user a message.
 */
#include "datafiles/Folders.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "win32/FileApi.h"
#include "win32/FileFind.h"
#include "win32/KnownFolders.h"
#include "win32/Path.h"
#include "win32/Registry.h"
#include "win32/WinError.h"

namespace {

// Empty means not read yet, so a failed read is tried again at the next call.
CString& RememberedProgramFolder() {
  static CString folder;
  return folder;
}

// Null becomes an empty path, which GrantEveryoneFullAccess then refuses.
std::string Native(LPCTSTR path) { return win32::NativePath(path != nullptr ? path : u""); }

// The path with the name appended, cut to the buffer as the folder
// functions cut their texts.
CString Joined(const CString& folder, LPCTSTR name, int bufferSize) {
  // The cut leaves room for the closing zero: with bufferSize 10 at most 9 characters stay. A size
  // of zero or less means no cut.
  CString joined = folder + name;
  if (bufferSize > 0 && joined.GetLength() >= bufferSize) joined = joined.Left(bufferSize - 1);
  return joined;
}

// Writes a text that is always closed by a zero: "abcdef" into a buffer of 4 gives "abc". A null
// buffer or a size below 1 writes nothing.
void CopyToBuffer(const CString& text, int bufferSize, LPTSTR buffer) {
  if (buffer == nullptr || bufferSize <= 0) return;
  const int length = std::min(text.GetLength(), bufferSize - 1);
  std::copy_n(text.GetString(), length, buffer);
  buffer[length] = 0;
}

// The result of CreateDirectory is dropped; the callers notice a failure at their next step, when
// they set the access or look for the folder again.
void CreateMissingFolder(const CString& path) {
  if (!IsExistingFolder(path)) CreateDirectory(path, nullptr);
}

}  // namespace

int GetProgramFolder(LPTSTR buffer) {
  CString& remembered = RememberedProgramFolder();
  if (remembered.IsEmpty()) {
    TCHAR current[MAX_PATH] = {};
    const DWORD length = GetCurrentDirectory(MAX_PATH, current);
    // For a buffer that is too small the call answers the size it needs, not a length, so a value
    // of MAX_PATH or more is a failure like 0. Nothing is remembered then.
    if (length == 0 || length >= MAX_PATH) return 0;
    remembered = current;
  }
  CopyToBuffer(remembered, MAX_PATH, buffer);
  return remembered.GetLength();
}

CString GetProgramFolderText() {
  TCHAR folder[MAX_PATH] = {};
  return GetProgramFolder(folder) != 0 ? CString(folder) : CString();
}

CString DataRootFile(LPCTSTR name) { return g_strDataRoot + _T("\\") + name; }

int GetDataFolder(int bufferSize, LPTSTR buffer, bool local) {
  TCHAR appData[MAX_PATH] = {};
  const int folderId = local ? CSIDL_LOCAL_APPDATA : CSIDL_COMMON_APPDATA;
  // On 2 and 3 the buffer is left untouched.
  if (FAILED(SHGetFolderPath(nullptr, folderId, nullptr, SHGFP_TYPE_CURRENT, appData))) return local ? 2 : 3;
  const CString maker = Joined(appData, _T("\\Veltrane"), bufferSize);
  CreateMissingFolder(maker);
  const bool makerAccessible = GrantEveryoneFullAccess(maker, false);
  const CString root = Joined(maker, _T("\\Aurelon"), bufferSize);
  CopyToBuffer(root, bufferSize, buffer);
  // With 4 the data root is named in the buffer but no attempt is made to create it; with 5 that
  // attempt has been made.
  if (!makerAccessible) return 4;
  CreateMissingFolder(root);
  return GrantEveryoneFullAccess(root, true) ? 1 : 5;
}

int GetCommonDataFolder(int bufferSize, LPTSTR buffer) { return GetDataFolder(bufferSize, buffer, false); }

int GetLocalDataFolder(int bufferSize, LPTSTR buffer) { return GetDataFolder(bufferSize, buffer, true); }

bool ReadInstallFolderFromKey(LPTSTR buffer, HKEY key) {
  if (key == nullptr) return false;
  DWORD type = 0;
  DWORD size = MAX_PATH * sizeof(TCHAR);
  if (RegQueryValueEx(key, _T("AurelonDir"), nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &size) != ERROR_SUCCESS ||
      type != REG_SZ)
    return false;
  // Registry text need not be stored with a closing zero, so one is set behind the bytes read.
  // "AB" stored without it has 4 bytes, which puts the zero at index 2. The cap keeps the index
  // inside the buffer when the value fills it.
  buffer[std::min<DWORD>(size / sizeof(TCHAR), MAX_PATH - 1)] = 0;
  return true;
}

bool GrantEveryoneFullAccess(LPCTSTR path, bool inheritable) {
  const std::string native = Native(path);
  struct stat info {};
  if (native.empty() || ::stat(native.c_str(), &info) != 0) return false;
  const bool folder = S_ISDIR(info.st_mode);
  const mode_t full = folder ? (S_IRWXU | S_IRWXG) : (S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP);
  const mode_t inherit = folder && inheritable ? S_ISGID : 0;
  // Worked through: an inheritable folder of mode 0755 becomes 02770, a file of mode 0644 becomes
  // 0660. S_ISGID on a folder is what hands its group to new entries.
  const mode_t wanted = (info.st_mode & ~(S_IRWXO | S_ISGID)) | full | inherit;
  const bool granted = (info.st_mode & full) == full && (info.st_mode & S_IRWXO) == 0;
  // Only the owner or root may change a mode. Without this early answer, another member of the
  // group would get false for a folder that is already open to the group.
  if (granted) return true;
  // The mask drops the file-type bits that st_mode also carries.
  return ::chmod(native.c_str(), wanted & 07777) == 0;
}

int GetCommonDocumentsFolder(CString& folder) {
  TCHAR documents[MAX_PATH] = {};
  if (FAILED(SHGetFolderPath(nullptr, CSIDL_COMMON_DOCUMENTS, nullptr, SHGFP_TYPE_CURRENT, documents))) return 1;
  folder = CString(documents) + _T("\\Veltrane");
  CreateMissingFolder(folder);
  // Looking again, rather than using the result of the creation, also counts a folder that another
  // process made in between. The caller's folder text is set on 2 as well, but not on 1.
  return IsExistingFolder(folder) ? 0 : 2;
}

bool FileExists(LPCTSTR path) {
  WIN32_FIND_DATA found{};
  const HANDLE search = FindFirstFile(path, &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return true;
}

bool IsExistingFolder(LPCTSTR path) {
  WIN32_FIND_DATA found{};
  const HANDLE search = FindFirstFile(path, &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

namespace {

// The lock file a word processor keeps beside a document it has open:
// ".~lock.<name>#" in the document's folder.
bool HasOfficeLockFile(const CString& path) {
  // Without a separator slash is -1, so the folder part is empty and the whole path is the name.
  // "C:\docs\a.odt" gives slash 7 and the lock file "C:\docs\.~lock.a.odt#".
  int slash = std::max(path.ReverseFind(_T('\\')), path.ReverseFind(_T('/')));
  const CString folder = path.Left(slash + 1);
  return FileExists(folder + _T(".~lock.") + path.Mid(slash + 1) + _T("#"));
}

}  // namespace

bool IsFileLocked(LPCTSTR path) {
  if (!FileExists(path)) return false;
  // Files here take no mandatory locks: a document held open by the word
  // processor shows itself by its lock file.
  if (HasOfficeLockFile(path)) return true;
  const HANDLE file = CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  // Any failure to open counts as locked, a missing read permission included.
  if (file == INVALID_HANDLE_VALUE) return true;
  CloseHandle(file);
  return false;
}

bool EnsureFolderExists(LPCTSTR path) {
  if (IsExistingFolder(path) || CreateDirectory(path, nullptr)) return true;
  // g_strMessage is shared by the program, so its earlier text is lost here.
  g_strMessage.Format(LoadLangString(3334).GetString(), path);
  ShowAppMessage(nullptr, g_strMessage, MB_OK | MB_ICONWARNING);
  return false;
}

bool EnsureDataRootSubfolder(LPCTSTR name, HWND owner, const CString& text) {
  const CString folder = g_strDataRoot + _T("\\") + name;
  if (IsExistingFolder(folder) || CreateDirectory(folder, nullptr)) return true;
  ShowAppMessage(owner, text + _T(" \\") + name, MB_OK | MB_ICONWARNING);
  return false;
}

void PrepareTempFolder() {
  const CString temp = g_strDataRoot + _T("\\temp");
  // A fresh data root has no "temp" yet: the reports folder goes in a new one.
  if (!IsExistingFolder(temp)) CreateDirectory(temp, nullptr);
  // Emptying has to come before "reports" is made, or the new folder would be deleted with the
  // rest.
  EmptyFolder(temp);
  const CString reports = temp + _T("\\reports");
  if (!IsExistingFolder(reports)) CreateDirectory(reports, nullptr);
}

void EmptyFolder(LPCTSTR path) {
  const CString folder(path);
  WIN32_FIND_DATA found{};
  const HANDLE search = FindFirstFile(folder + _T("\\*"), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const CString name(found.cFileName);
    const CString entry = folder + _T("\\") + name;
    // "." and ".." carry the folder attribute and so reach the second test. Without it the
    // recursion would climb into the parent folder and delete there too.
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
      DeleteFile(entry);
    } else if (name != _T(".") && name != _T("..")) {
      // RemoveDirectory takes only an empty folder, so the contents go first.
      EmptyFolder(entry);
      RemoveDirectory(entry);
    }
  } while (FindNextFile(search, &found));
  FindClose(search);
}

void CopyMissingFiles(LPCTSTR from, LPCTSTR to) {
  const CString source(from);
  const CString target(to);
  // Made before the walk, so each recursive call finds its parent in place.
  if (!IsExistingFolder(target)) CreateDirectory(target, nullptr);
  WIN32_FIND_DATA found{};
  const HANDLE search = FindFirstFile(source + _T("\\*"), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const CString name(found.cFileName);
    if (name == _T(".") || name == _T("..")) continue;
    // A folder present on both sides is still entered, so files missing deeper down are filled in.
    // The TRUE passed to CopyFile makes it fail on an existing target, which is what protects that
    // file.
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
      CopyMissingFiles(source + _T("\\") + name, target + _T("\\") + name);
    else
      CopyFile(source + _T("\\") + name, target + _T("\\") + name, TRUE);
  } while (FindNextFile(search, &found));
  FindClose(search);
}

bool DataRootHasChannelSets() {
  WIN32_FIND_DATA found{};
  const HANDLE search = FindFirstFile(g_strDataRoot + _T("\\Channels\\*.chs"), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return true;
}

// path is written only when the answer is 1.
int FindAnimationFolder(LPCTSTR name, LPTSTR path) {
  if (name == nullptr || name[0] == 0) return 2;
  static const TCHAR* const kinds[] = {_T("Circular\\"), _T("Linear\\"), _T("Binary\\"), _T("Counter\\"),
                                       _T("Other\\")};
  for (const TCHAR* kind : kinds) {
    const CString candidate = g_strDataRoot + _T("\\HTML5\\") + kind + name;
    if (!IsExistingFolder(candidate)) continue;
    CopyToBuffer(candidate, MAX_PATH, path);
    return 1;
  }
  return 2;
}

int CopyFolderTree(LPCTSTR source, LPCTSTR destinationParent) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path from(Native(source));
  const fs::path to = fs::path(Native(destinationParent)) / from.filename();
  fs::create_directories(to, error);
  if (error) std::cout << "CopyFolderTree: " << error.message() << '\n';
  // Unlike CopyMissingFiles this replaces files that are already there. The error_code overloads
  // report instead of throwing, and the copy is tried even after the folder could not be made.
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
  if (error) std::cout << "CopyFolderTree: " << error.message() << '\n';
  return 0;
}

// Without a backslash ReverseFind gives -1, so Mid starts at 0 and keeps everything.
CString FileNameOfPath(const CString& path) { return path.Mid(path.ReverseFind(_T('\\')) + 1); }

bool IsBareFileName(const CString& name) {
  // ".." is refused anywhere in the name, so "Set..1" fails as well.
  return !name.IsEmpty() && name != u"." && name.Find(u'\\') < 0 && name.Find(u'/') < 0 && name.Find(u"..") < 0 &&
         name.Find(u':') < 0;
}
