// Loads the language library and sets the program title, as the program
// does at start, for tests whose code shows texts.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"

inline void LoadProgramTexts() {
  // The language library is found in the program folder, which is the
  // folder the program starts in.
  ASSERT_EQ(::chdir(std::filesystem::path(AURELON_LANG_LIBRARY).parent_path().c_str()), 0);
  ASSERT_TRUE(LoadLanguageLibrary(_T("AurelonLang.dll")));
  g_strAppTitle = _T("Aurelon");
}
