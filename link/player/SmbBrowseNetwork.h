// The machine's network through the SMB browse lists (libsmbclient):
// "smb://" lists the workgroups, "smb://WORKGROUP" its computers. Every
// look is bounded by a time limit, so that a network without a browser
// answers "nothing found" rather than hanging the dialog.
#pragma once

#include "CSelectComputerNetwork.h"

class SmbBrowseNetwork : public CSelectComputerNetwork {
 public:
  static constexpr int kTimeLimitMs = 5000;

 protected:
  bool Enumerate(const Resource* parent, std::vector<Resource>* entries) override;
};
