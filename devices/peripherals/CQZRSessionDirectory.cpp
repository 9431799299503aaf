#include "devices/peripherals/CQZRSessionDirectory.h"

#include <cstring>

#include "devices/live/CQZRAPI_Exception.h"
#include "win32/FileApi.h"
#include "win32/FileFind.h"
#include "win32/WinError.h"

namespace {

constexpr const TCHAR* kCopyMethod = u"TranscribeSession(CQZRSession*,TCHAR*,LONG)";

std::u16string SessionFileNameOf(const std::u16string& path) {
  const size_t separator = path.find_last_of(u"\\/");
  return separator == std::u16string::npos ? path : path.substr(separator + 1);
}

}  // namespace

CQZRSessionDirectory::CQZRSessionDirectory() {
  SetClassName(u"CQZRSessionDirectory");
  m_type = kDirectory;
}

void CQZRSessionDirectory::Open(const TCHAR* path) {
  Reset();
  m_path = path ? path : u"";
  std::u16string folder = m_path;
  if (folder.empty() || folder.back() != u'\\') folder += u'\\';
  WIN32_FIND_DATA found;
  const HANDLE search = FindFirstFile((folder + u"*.ssf").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    auto session = std::make_unique<CQZRSession>();
    try {
      session->Open((folder + found.cFileName).c_str());
      session->Close();
    } catch (const CQZRAPI_Exception&) {
      continue;
    }
    m_sessions.push_back(std::move(session));
  } while (FindNextFile(search, &found));
  FindClose(search);
  m_selected = m_sessions.empty() ? -1 : 0;
}

void CQZRSessionDirectory::DeleteSession() {
  CQZRSession* session = GetSelectedSession();
  if (!session) return;
  const std::u16string file = session->GetFileName();
  RemoveSelectedSession();
  if (!DeleteFile(file.c_str())) Throw(u"DeleteSession(void)", QZRAPI_E_FILE_SYSTEM, GetLastError());
}

void CQZRSessionDirectory::DeleteSessions() {
  m_selected = 0;
  while (GetSessionCount() > 0) {
    m_selected = 0;
    DeleteSession();
  }
  m_selected = -1;
}

void CQZRSessionDirectory::GetMSFH(T_MSFH2* header) const { std::memset(header, 0, sizeof *header); }

void CQZRSessionDirectory::Copy(const CQZRSession& session, const std::u16string& destination, int32_t mode) {
  if (mode < QZRAPI_TSM_NORMAL || mode > QZRAPI_TSM_SKIP) Throw(kCopyMethod, QZRAPI_E_MODE);
  if (CopyFile(session.GetFileName().c_str(), destination.c_str(), mode != QZRAPI_TSM_OVERWRITE)) return;
  const DWORD error = GetLastError();
  if (mode == QZRAPI_TSM_SKIP && error == ERROR_FILE_EXISTS) return;
  Throw(kCopyMethod, QZRAPI_E_FILE_SYSTEM, error);
}

void CQZRSessionDirectory::TranscribeSession(const TCHAR* destination, int32_t mode) {
  if (const CQZRSession* session = GetSelectedSession()) Copy(*session, destination ? destination : u"", mode);
}

void CQZRSessionDirectory::TranscribeSessions(const TCHAR* prefix, int32_t mode) {
  const std::u16string base = prefix ? prefix : u"";
  for (const auto& session : m_sessions) Copy(*session, base + SessionFileNameOf(session->GetFileName()), mode);
}
