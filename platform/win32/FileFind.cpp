/*
 * A search does all its disk work in FindFirstFile. It splits the argument into a folder and a
 * name, gathers the matching names either by reading the folder (MatchingNames) or by a plain path
 * lookup (ExactName), and turns each into a find record with DescribeFound. Names that can't be
 * described are dropped, and the remaining records move into a FindObject behind the new handle.
 * FindNextFile then only steps through those records, until FindClose gives the handle up.
 */
#include "win32/FileFind.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "win32/KernelObject.h"
#include "win32/Path.h"
#include "win32/Utf.h"
#include "win32/WinError.h"

namespace win32 {
namespace {

// The matches of one search, handed out one by one.
class FindObject final : public KernelObject {
 public:
  explicit FindObject(std::vector<WIN32_FIND_DATA> matches) : matches_(std::move(matches)) {}

  // At the end `data` is left untouched and the position stays put, so further calls keep
  // answering false.
  bool Next(WIN32_FIND_DATA& data) {
    if (next_ >= matches_.size()) return false;
    data = matches_[next_++];
    return true;
  }

 private:
  std::vector<WIN32_FIND_DATA> matches_;
  size_t next_ = 0;
};

// Lets unique_ptr close the folder on every way out of MatchingNames; unique_ptr skips the deleter
// for null, so a failed opendir is never closed.
struct FindDirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

bool HasWildcard(std::u16string_view name) { return name.find_first_of(u"*?") != std::u16string_view::npos; }

bool IsDotName(std::u16string_view name) { return name == u"." || name == u".."; }

// "." and ".." first, then by name without case, as NTFS lists a folder.
bool ListedBefore(const std::u16string& a, const std::u16string& b) {
  const auto rank = [](const std::u16string& name) { return name == u"." ? 0 : name == u".." ? 1 : 2; };
  const auto keyA = std::make_pair(rank(a), FoldCase(a));
  const auto keyB = std::make_pair(rank(b), FoldCase(b));
  // Linux can hold "A.txt" and "a.txt" side by side. Their folded keys are equal, so the exact
  // spelling decides and the order doesn't depend on how readdir delivered them.
  return keyA != keyB ? keyA < keyB : a < b;
}

// Find data for a file; false when it vanished (or is a dangling link).
bool DescribeFound(const std::string& folder, const std::u16string& name, WIN32_FIND_DATA& data) {
  WIN32_FILE_ATTRIBUTE_DATA info;
  // The root already ends with its separator: "/" and "etc" give "/etc", not "//etc".
  const std::string path = folder == "/" ? "/" + ToUtf8(name) : folder + "/" + ToUtf8(name);
  if (!QueryFileInfo(path, info)) return false;
  data = WIN32_FIND_DATA{};
  data.dwFileAttributes = info.dwFileAttributes;
  data.ftCreationTime = info.ftCreationTime;
  data.ftLastAccessTime = info.ftLastAccessTime;
  data.ftLastWriteTime = info.ftLastWriteTime;
  data.nFileSizeHigh = info.nFileSizeHigh;
  data.nFileSizeLow = info.nFileSizeLow;
  // A longer name is cut to leave the last element of cFileName at the zero set above, which
  // terminates the string.
  const size_t length = std::min<size_t>(name.size(), MAX_PATH - 1);
  std::copy_n(name.begin(), length, data.cFileName);
  return true;
}

// The names in a folder that match a pattern, in listing order; false with
// the last error set when the folder can't be read.
bool MatchingNames(const std::string& folder, std::u16string_view pattern, std::vector<std::u16string>& names) {
  std::unique_ptr<DIR, FindDirCloser> dir(opendir(folder.c_str()));
  if (!dir) {
    if (errno == ENOENT || errno == ENOTDIR) {
      SetLastError(ERROR_PATH_NOT_FOUND);
    } else {
      SetLastErrorFromErrno();
    }
    return false;
  }
  const bool root = folder == "/";
  while (const dirent* entry = readdir(dir.get())) {
    std::u16string name = FromUtf8(entry->d_name);
    if (root && IsDotName(name)) continue;
    if (MatchWildcard(pattern, name)) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end(), ListedBefore);
  return true;
}

// A plain name needs no listing: the path lookup already ignores case and
// answers the name as it is on disk.
std::vector<std::u16string> ExactName(const std::string& folder, std::u16string_view name) {
  // The name is resolved together with its folder, so the last part of the result carries the
  // spelling on disk: a search for "readme.TXT" answers "README.txt" if the file is called that.
  const std::string native = NativePath(WindowsPath(folder) + u"/" + std::u16string(name));
  struct stat st;
  // No last error is set here; an empty answer makes FindFirstFile choose one.
  if (stat(native.c_str(), &st) != 0) return {};
  return {FromUtf8(native.substr(native.rfind('/') + 1))};
}

}  // namespace
}  // namespace win32

HANDLE FindFirstFile(LPCTSTR fileName, LPWIN32_FIND_DATA findFileData) {
  if (!fileName || !findFileData) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  const std::u16string_view pattern = fileName;
  const size_t separator = pattern.find_last_of(u"\\/");
  // "data\*.txt" splits into "data" and "*.txt". With the only separator in front, as in "\*.txt",
  // that separator is kept as the folder, since an empty part would lose the root.
  const std::u16string_view folderPart =
      separator == std::u16string_view::npos ? u"." : pattern.substr(0, separator == 0 ? 1 : separator);
  const std::u16string_view namePart =
      separator == std::u16string_view::npos ? pattern : pattern.substr(separator + 1);
  const std::string folder = win32::NativePath(folderPart.empty() ? u"." : folderPart);

  std::vector<std::u16string> names;
  if (win32::HasWildcard(namePart) || win32::IsDotName(namePart) || namePart.empty()) {
    if (!win32::MatchingNames(folder, namePart, names)) return INVALID_HANDLE_VALUE;
  } else {
    names = win32::ExactName(folder, namePart);
  }
  std::vector<WIN32_FIND_DATA> matches;
  for (const auto& name : names) {
    if (win32::DescribeFound(folder, name, matches.emplace_back())) continue;
    matches.pop_back();
  }
  // Also reached when names matched but none could be described.
  if (matches.empty()) {
    struct stat st;
    const bool folderExists = stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    SetLastError(folderExists ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  auto find = std::make_shared<win32::FindObject>(std::move(matches));
  // The caller gets the first record here, so the first FindNextFile answers the second. The list
  // can't be empty at this point.
  find->Next(*findFileData);
  return win32::NewHandle(std::move(find));
}

BOOL FindNextFile(HANDLE findFile, LPWIN32_FIND_DATA findFileData) {
  const auto find = win32::LookupHandleAs<win32::FindObject>(findFile);
  if (!find || !findFileData) {
    // A bad handle is reported ahead of a null buffer when both are wrong.
    SetLastError(find ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!find->Next(*findFileData)) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  return TRUE;
}

BOOL FindClose(HANDLE findFile) {
  if (!win32::LookupHandleAs<win32::FindObject>(findFile)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  win32::RemoveHandle(findFile);
  return TRUE;
}
