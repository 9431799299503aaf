// The program folder's control servers, registered once per test program
// into a registry of its own, for instruments that host a display control.
#pragma once

#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "com/ServerFolder.h"
#include "mfc/CWnd.h"
#include "win32/Path.h"

inline int RegisterProgramControls() {
  static TempDir registry;
  static ScopedEnvironment environment;
  static const int registered = [] {
    environment.Set("AURELON_REGISTRY_DIR", registry.path().string());
    return com::RegisterFolderServers(win32::WindowsPath(AURELON_PROGRAM_DIR));
  }();
  return registered;
}

// A property of a hosted display control, read through its dispatch.
template <class V>
V ReadProperty(CWnd& control, DISPID id, VARTYPE type) {
  V value{};
  control.GetProperty(id, type, &value);
  return value;
}
