/*
 * Answers both questions about the network by walking its resource tree from the root, one
 * Enumerate call per level.
 */
#include "CSelectComputerNetwork.h"

// Domains are collected and not entered; every other entry is descended into, so Enumerate must
// return an empty level for leaves to end the recursion. One unreadable level fails the whole
// walk.
bool CSelectComputerNetwork::FindWorkgroups(const Resource* parent, std::vector<Resource>* found) {
  std::vector<Resource> entries;
  if (!Enumerate(parent, &entries)) return false;
  for (const Resource& entry : entries) {
    if (entry.displayType == kDomain) {
      found->push_back(entry);
    } else if (!FindWorkgroups(&entry, found)) {
      return false;
    }
  }
  return true;
}

bool CSelectComputerNetwork::ListWorkgroups(std::vector<CString>* names) {
  std::vector<Resource> workgroups;
  if (!FindWorkgroups(nullptr, &workgroups)) return false;
  for (const Resource& workgroup : workgroups) names->push_back(workgroup.remoteName);
  return true;
}

// The tree is walked again because Enumerate needs the workgroup's Resource, not just its name.
// The first match decides.
bool CSelectComputerNetwork::ListComputers(const CString& workgroup, std::vector<CString>* computers) {
  std::vector<Resource> workgroups;
  if (!FindWorkgroups(nullptr, &workgroups)) return false;
  for (const Resource& candidate : workgroups) {
    if (candidate.remoteName != workgroup) continue;
    std::vector<Resource> entries;
    if (!Enumerate(&candidate, &entries)) return false;
    for (const Resource& entry : entries)
      if (entry.displayType == kServer) computers->push_back(entry.remoteName.Mid(2));
    return true;
  }
  return false;
}
