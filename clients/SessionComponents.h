// What the session list says about the script or channel set of each of
// its sessions. A client's sessions mostly share a few scripts, so each file
// is checked once per fill instead of once per row.
#pragma once

#include <map>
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
