// A program folder for the benchmarks that run the program's own dialogs:
// the language library and the installation's templates linked into a
// folder of the benchmark's, the program started there with its language,
// and the data root beside it.
#pragma once

#include <cstdlib>
#include <filesystem>

#include "datafiles/Folders.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "db/ProgramObjects.h"
#include "win32/Path.h"

// Answers the data root as a path of this machine; it is made.
inline std::filesystem::path StartProgramIn(const std::filesystem::path& base) {
  namespace fs = std::filesystem;
  const fs::path app = base / "app";
  fs::create_directories(app);
  fs::create_symlink(AURELON_LANG_LIBRARY, app / fs::path(AURELON_LANG_LIBRARY).filename());
  for (const auto& entry : fs::directory_iterator(AURELON_PROGRAM_DIR))
    if (entry.path().extension() == ".emp") fs::create_symlink(entry.path(), app / entry.path().filename());
  fs::current_path(app);
  g_strAppFolder = GetProgramFolderText();
  Program();
  LoadLanguageLibrary(_T("AurelonLang.dll"));
  ::setenv("AURELON_COMMON_APPDATA", base.c_str(), 1);
  TCHAR root[MAX_PATH] = {};
  GetCommonDataFolder(MAX_PATH, root);
  g_strDataRoot = root;
  const fs::path data = win32::NativePath(std::u16string_view(root));
  fs::create_directories(data);
  return data;
}
