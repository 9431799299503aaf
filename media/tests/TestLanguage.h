// The language library for the media tests that show texts: loaded from the
// program folder, as the program does at start, and then back to the folder
// the test runs in.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "datafiles/LanguageTexts.h"

inline void LoadTestLanguage() {
  const std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::current_path(std::filesystem::path(AURELON_LANG_LIBRARY).parent_path());
  ASSERT_TRUE(LoadLanguageLibrary(_T("AurelonLang.dll")));
  std::filesystem::current_path(here);
}
