#include "win32/Msi.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "win32/WinError.h"

namespace {

using Properties = std::map<std::string, std::string>;

struct Sessions {
  std::mutex lock;
  std::map<MSIHANDLE, Properties> open;
  MSIHANDLE next = 1;
};

Sessions& AllSessions() {
  static Sessions sessions;
  return sessions;
}

}  // namespace

MSIHANDLE MsiOpenInstallSession() {
  Sessions& sessions = AllSessions();
  std::lock_guard guard(sessions.lock);
  const MSIHANDLE handle = sessions.next++;
  sessions.open[handle];
  return handle;
}

UINT MsiCloseHandle(MSIHANDLE handle) {
  Sessions& sessions = AllSessions();
  std::lock_guard guard(sessions.lock);
  return sessions.open.erase(handle) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

UINT MsiSetPropertyA(MSIHANDLE handle, LPCSTR name, LPCSTR value) {
  Sessions& sessions = AllSessions();
  std::lock_guard guard(sessions.lock);
  const auto session = sessions.open.find(handle);
  if (session == sessions.open.end()) return ERROR_INVALID_HANDLE;
  if (name == nullptr || *name == '\0') return ERROR_INVALID_PARAMETER;
  if (value == nullptr || *value == '\0')
    session->second.erase(name);
  else
    session->second[name] = value;
  return ERROR_SUCCESS;
}

UINT MsiGetPropertyA(MSIHANDLE handle, LPCSTR name, LPSTR value, DWORD* size) {
  Sessions& sessions = AllSessions();
  std::lock_guard guard(sessions.lock);
  const auto session = sessions.open.find(handle);
  if (session == sessions.open.end()) return ERROR_INVALID_HANDLE;
  if (name == nullptr || size == nullptr) return ERROR_INVALID_PARAMETER;
  const auto found = session->second.find(name);
  const std::string text = found == session->second.end() ? std::string() : found->second;
  const DWORD room = *size;
  *size = static_cast<DWORD>(text.size());
  if (value != nullptr && room > 0) {
    const size_t copied = std::min<size_t>(text.size(), room - 1);
    std::memcpy(value, text.data(), copied);
    value[copied] = '\0';
  }
  return text.size() < room ? ERROR_SUCCESS : ERROR_MORE_DATA;
}
