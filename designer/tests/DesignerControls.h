// The program folder's controls (the MIDI player among them), registered
// once per test program into a registry of its own, for the designer's
// tests that place instruments holding one.
#pragma once

#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "com/ServerFolder.h"
#include "win32/Path.h"

namespace designertest {

inline int RegisterDesignerControls() {
  static TempDir registry;
  static ScopedEnvironment environment;
  static const int registered = [] {
    environment.Set("AURELON_REGISTRY_DIR", registry.path().string());
    return com::RegisterFolderServers(win32::WindowsPath(AURELON_PROGRAM_DIR));
  }();
  return registered;
}

}  // namespace designertest
