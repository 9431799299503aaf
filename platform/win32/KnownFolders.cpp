/*
 * Answers a shell folder id with a directory that exists when the call succeeds. SHGetFolderPath
 * strips the flag bits and looks the id up in a rule table; the rule's own environment variable
 * wins, otherwise its fallback function works out a path from the XDG settings, the home folder or
 * the program's location. The folder is then created if missing, and only after that is its path
 * converted and copied out. Nothing is cached, so a changed environment counts from the next call.
 */
#include "win32/KnownFolders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "win32/Path.h"

namespace win32 {
namespace {

// An unset variable and an empty one both come out empty, so callers fall back in either case.
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string Home() {
  std::string home = Environment("HOME");
  if (!home.empty()) return home;
  const passwd* user = getpwuid(getuid());
  return user && user->pw_dir ? user->pw_dir : "/";
}

std::string XdgFolder(const char* variable, const char* fallback) {
  const std::string value = Environment(variable);
  return value.empty() ? Home() + "/" + fallback : value;
}

std::string DataHome() { return XdgFolder("XDG_DATA_HOME", ".local/share"); }
std::string ConfigHome() { return XdgFolder("XDG_CONFIG_HOME", ".config"); }

// A user folder (XDG_DOCUMENTS_DIR, XDG_DESKTOP_DIR) from the environment or
// from user-dirs.dirs, whose lines read: XDG_DOCUMENTS_DIR="$HOME/Documents".
std::string UserFolder(const std::string& key, const char* fallback) {
  std::string value = Environment(key.c_str());
  if (!value.empty()) return value;
  std::ifstream file(ConfigHome() + "/user-dirs.dirs");
  const std::string prefix = key + "=\"";
  for (std::string line; std::getline(file, line);) {
    // The prefix test comes first, so back() is never called on an empty line.
    if (line.rfind(prefix, 0) != 0 || line.back() != '"') continue;
    value = line.substr(prefix.size(), line.size() - prefix.size() - 1);
    // The text is not expanded by a shell, so a leading $HOME is replaced here: "$HOME/Documents"
    // keeps "/Documents" after its first five characters.
    if (value.rfind("$HOME", 0) == 0) value = Home() + value.substr(5);
    return value;
  }
  return Home() + "/" + fallback;
}

std::string ProgramFiles() {
  std::string program(4096, '\0');
  // readlink writes no terminator; the returned length is what cuts the buffer to size.
  const ssize_t length = readlink("/proc/self/exe", program.data(), program.size());
  if (length <= 0) return "/";
  program.resize(length);
  const std::string folder = program.substr(0, program.rfind('/'));
  const size_t slash = folder.rfind('/');
  // Two levels are removed: "/opt/x/bin/program" gives "/opt/x". A program in "/bin" or directly
  // in the root has no such parent and gives "/".
  return slash == 0 || slash == std::string::npos ? "/" : folder.substr(0, slash);
}

struct FolderRule {
  int id;
  const char* override;
  std::string (*fallback)();
};

const FolderRule kFolders[] = {
    {CSIDL_COMMON_APPDATA, "AURELON_COMMON_APPDATA", DataHome},
    {CSIDL_LOCAL_APPDATA, "AURELON_LOCAL_APPDATA", DataHome},
    {CSIDL_APPDATA, "AURELON_APPDATA", ConfigHome},
    {CSIDL_PERSONAL, "AURELON_DOCUMENTS", [] { return UserFolder("XDG_DOCUMENTS_DIR", "Documents"); }},
    {CSIDL_COMMON_DOCUMENTS, "AURELON_COMMON_DOCUMENTS",
     [] { return UserFolder("XDG_DOCUMENTS_DIR", "Documents"); }},
    {CSIDL_DESKTOPDIRECTORY, "AURELON_DESKTOP", [] { return UserFolder("XDG_DESKTOP_DIR", "Desktop"); }},
    {CSIDL_COMMON_DESKTOPDIRECTORY, "AURELON_COMMON_DESKTOP",
     [] { return UserFolder("XDG_DESKTOP_DIR", "Desktop"); }},
    {CSIDL_COMMON_PROGRAMS, "AURELON_COMMON_PROGRAMS", [] { return DataHome() + "/applications"; }},
    {CSIDL_PROGRAM_FILES, "AURELON_PROGRAM_FILES", ProgramFiles},
};

std::optional<std::string> FolderPath(int id) {
  const auto rule = std::find_if(std::begin(kFolders), std::end(kFolders),
                                 [id](const FolderRule& r) { return r.id == id; });
  if (rule == std::end(kFolders)) return std::nullopt;
  std::string path = Environment(rule->override);
  if (path.empty()) path = rule->fallback();
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

bool IsKnownFolderPresent(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Works like mkdir -p: "/a/b" tries "/a", then "/a/b". The search starts at 1 to pass over the
// leading slash. EEXIST is accepted on the way, but a plain file gives it too, hence the directory
// check at the end.
bool CreateFolders(const std::string& path) {
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string prefix = path.substr(0, slash);
    if (mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return IsKnownFolderPresent(path);
  }
}

}  // namespace
}  // namespace win32

HRESULT SHGetFolderPath(HWND, int folder, HANDLE, DWORD, LPTSTR path) {
  if (!path) return E_INVALIDARG;
  // An id may carry flags in its high byte: 0x801a becomes 0x001a, CSIDL_APPDATA.
  const auto native = win32::FolderPath(folder & ~CSIDL_FLAG_MASK);
  if (!native) return E_INVALIDARG;
  // Later failures leave the caller with an empty string.
  path[0] = u'\0';
  // Windows always has these folders; a fresh Linux account may not yet.
  if (!win32::IsKnownFolderPresent(*native) && !win32::CreateFolders(*native)) return E_FAIL;
  const std::u16string text = win32::WindowsPath(*native);
  // The terminator needs a place too, so the longest text is MAX_PATH - 1 characters.
  if (text.size() >= MAX_PATH) return E_FAIL;
  std::copy(text.begin(), text.end(), path);
  path[text.size()] = u'\0';
  return S_OK;
}
