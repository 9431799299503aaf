// The local network as the computer selection dialog sees it: a tree of
// network resources whose domain entries are the workgroups and whose
// server entries below a workgroup are its computers ("\\NAME"). The
// enumeration of one level is left to the kind of network: the machine's
// own (SMB browse lists, SmbBrowseNetwork) or a test's.
#pragma once

#include <vector>

#include "mfc/CString.h"
#include "win32/WinTypes.h"

class CSelectComputerNetwork {
 public:
  // A network resource: its description and its four texts, of which the
  // remote name is the one used.
  struct Resource {
    DWORD scope = 2;  // global
    DWORD type = 0;
    DWORD displayType = 0;
    DWORD usage = 0;
    CString localName;
    CString remoteName;
    CString comment;
    CString provider;
  };
  enum DisplayType : DWORD { kGeneric = 0, kDomain = 1, kServer = 2, kShare = 3, kNetwork = 6 };

  virtual ~CSelectComputerNetwork() = default;

  // The remote names of every workgroup; false when any level of the
  // network cannot be read.
  bool ListWorkgroups(std::vector<CString>* names);
  // The computers of the workgroup of that remote name (exact case), their
  // names without the leading two backslashes; false when the workgroup is
  // not found again or cannot be read.
  bool ListComputers(const CString& workgroup, std::vector<CString>* computers);

 protected:
  // The entries of one level, the root when parent is null; false when the
  // level cannot be opened or read (a level with nothing in it is empty and
  // fine).
  virtual bool Enumerate(const Resource* parent, std::vector<Resource>* entries) = 0;

 private:
  bool FindWorkgroups(const Resource* parent, std::vector<Resource>* found);
};
