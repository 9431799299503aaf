// What the client database dialog needs of the window that opened it to
// bring clients in from an export folder or back from an archive: the
// client and session browser removes client folders with their rows,
// copies client folders and installs the content a session depends on.
#pragma once

#include "mfc/CString.h"

class CRecClients;
class CRecSessions;

class IClientImportOwner {
 public:
  // Removes clientsFolder\<id> and, when record sets are given, the
  // client's rows (its Clients row unless keepClientRow). False when the
  // Sessions query failed.
  virtual bool DeleteClientAndSessions(const CString& clientsFolder, const CString& clientId, CRecClients* clients,
                                       CRecSessions* sessions, bool keepClientRow, bool report) = 0;
  // Copies a client folder with its session folders (mode 2 also installs
  // each session's "Dependences"); false after the message of the failed
  // copy.
  virtual bool CopyClientSessionFolders(const CString& source, const CString& target, int mode) = 0;
  // Installs the content folders of a session's "Dependences" folder into
  // the data root.
  virtual void InstallDependencyFolder(const CString& folder) = 0;

 protected:
  ~IClientImportOwner() = default;
};
