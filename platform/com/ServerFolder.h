// Finding the COM server libraries that come with a program.
//
// A program finds its in-process servers as an installed Windows program
// does after its installer ran each server's DllRegisterServer: the classes
// are in the registry. Here the installer step is one call at start-up over
// the program folder, so no program registers servers by hand and a server
// library dropped beside the program is found like the others.
#pragma once

#include <string>
#include <vector>

#include "com/ComTypes.h"

namespace com {

// The shared libraries of `folder` (a Windows-style path) whose dynamic
// symbol table exports DllRegisterServer, as full paths in name order. The
// libraries are read, not loaded: nothing of them runs.
std::vector<std::u16string> FindServerLibraries(const std::u16string& folder);

// Whether the shared library at `path` (a Linux path) exports a defined
// function `symbol`.
bool LibraryExports(const std::string& path, const char* symbol);

// Loads each server library of `folder` and runs its DllRegisterServer;
// answers how many registered themselves. A library that does not load or
// whose registration fails is skipped: the others are still registered.
int RegisterFolderServers(const std::u16string& folder);

}  // namespace com
