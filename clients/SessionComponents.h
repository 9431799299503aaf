// What the session list says about the script or channel set of each of
// its sessions. A client's sessions mostly share a few scripts, so each file
// is checked once per fill instead of once per row.
#pragma once

#include <map>
#include <set>
#include <utility>

#include "mfc/CArray.h"
#include "mfc/CString.h"

struct ComponentState {
  int state = 0;       // 0 present, 1 unreadable, 2 missing
  bool found = false;  // present and its description read
  CString description;
};

class ComponentStateCache {
 public:
  // The names of missing and unreadable files go into these lists, once.
  ComponentStateCache(CStringArray& missing, CStringArray& unreadable) : m_missing(missing), m_unreadable(unreadable) {}

  // A script, or with openDisplay a channel set.
  const ComponentState& Of(const CString& fileName, bool openDisplay);

 private:
  ComponentState Check(const CString& fileName, bool openDisplay);

  CStringArray& m_missing;
  CStringArray& m_unreadable;
  std::map<std::pair<bool, CString>, ComponentState> m_states;
};

// Deletes "MultiSetting.dat" in the folders of the client's sessions
// numbered in sessions (script sessions keep no setting changes). The
// client folder is listed once, and only the session folders that exist
// are looked into: a fill of thousands of sessions asks the file system
// once per folder, not once per path component of each session.
void DeleteSettingChangeFiles(const CString& clientFolder, const std::set<int>& sessions);
