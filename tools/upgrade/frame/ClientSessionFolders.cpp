#include "tools/upgrade/frame/ClientSessionFolders.h"

#include "mfc/CFileFind.h"

namespace {

std::vector<CString> SubFolderNames(const CString& folder) {
  std::vector<CString> names;
  CFileFind finder;
  for (BOOL more = finder.FindFile(folder + _T("\\*.*")); more;) {
    more = finder.FindNextFile();
    if (finder.IsDirectory() && !finder.IsDots()) names.push_back(finder.GetFileName());
  }
  return names;
}

}  // namespace

std::vector<CString> ClientSessionFolders(const CString& dataRoot) {
  std::vector<CString> folders;
  const CString clients = dataRoot + _T("\\Clients");
  for (const CString& client : SubFolderNames(clients))
    for (const CString& session : SubFolderNames(clients + _T("\\") + client))
      folders.push_back(clients + _T("\\") + client + _T("\\") + session);
  return folders;
}
