#include "datafiles/ProductKey.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "win32/KnownFolders.h"
#include "win32/Path.h"
#include "win32/Utf.h"

namespace {

constexpr const TCHAR* kProductKey = _T("SOFTWARE\\Veltrane\\Somnexa Aurelon");

// The trash that Linux desktops share, below the user's data
// folder: the item goes to "files", a note of where it came from to "info".
std::filesystem::path TrashFolder() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  if (dataHome != nullptr && *dataHome != 0) return std::filesystem::path(dataHome) / "Trash";
  return std::filesystem::path(home != nullptr ? home : "/tmp") / ".local" / "share" / "Trash";
}

// A name not yet used in the trash.
std::string FreeTrashName(const std::filesystem::path& files, const std::string& name) {
  std::string candidate = name;
  for (int n = 2; std::filesystem::exists(files / candidate); ++n) candidate = name + "." + std::to_string(n);
  return candidate;
}

std::string DeletionDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  return text;
}

}  // namespace

bool OpenProductKey(HKEY root, HKEY& key) {
  CloseProductKey(key);
  return RegOpenKeyEx(root, kProductKey, 0, KEY_QUERY_VALUE, &key) == ERROR_SUCCESS;
}

int OpenProductKeyIn(bool machine, HKEY& key) {
  if (!OpenProductKey(machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER, key)) return -1;
  return machine ? 1 : 0;
}

void CloseProductKey(HKEY& key) {
  if (key == nullptr) return;
  RegCloseKey(key);
  key = nullptr;
}

bool IsProductVersionAtLeast500(HKEY key) {
  DWORD version = 0;
  DWORD size = sizeof version;
  DWORD type = 0;
  if (RegQueryValueEx(key, _T("VersionNum"), nullptr, &type, reinterpret_cast<LPBYTE>(&version), &size) !=
      ERROR_SUCCESS) {
    return false;
  }
  return type == REG_DWORD && size == sizeof version && version >= 500;
}

bool ReadProductFolder(LPTSTR buffer, HKEY key) {
  buffer[0] = 0;
  if (key == nullptr) return false;
  DWORD size = MAX_PATH;  // bytes, as the value was always read
  if (RegQueryValueEx(key, _T("AurelonDir"), nullptr, nullptr, reinterpret_cast<LPBYTE>(buffer), &size) !=
      ERROR_SUCCESS) {
    buffer[0] = 0;
    return false;
  }
  buffer[std::min<DWORD>(size / sizeof(TCHAR), MAX_PATH - 1)] = 0;
  return true;
}

bool MoveToRecycleBin(LPCTSTR path) {
  if (path == nullptr || std::char_traits<char16_t>::length(path) > 259) return false;
  namespace fs = std::filesystem;
  const fs::path item(win32::NativePath(path));
  std::error_code error;
  if (!fs::exists(item, error)) return false;
  const fs::path trash = TrashFolder();
  fs::create_directories(trash / "files", error);
  fs::create_directories(trash / "info", error);
  const std::string name = FreeTrashName(trash / "files", item.filename().string());
  std::ofstream(trash / "info" / (name + ".trashinfo"))
      << "[Trash Info]\nPath=" << fs::absolute(item).string() << "\nDeletionDate=" << DeletionDate() << "\n";
  fs::rename(item, trash / "files" / name, error);
  if (!error) return true;
  fs::remove(trash / "info" / (name + ".trashinfo"), error);
  return false;
}
