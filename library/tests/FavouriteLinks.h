// A favourite's link as the link maker leaves it, for the tests of its
// removal: the maker removes only links of its own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "SessionEnvironment.h"
#include "win32/ShellLink.h"

inline void WriteFavouriteLink(const std::filesystem::path& path) {
  win32::ShellLink link;
  link.target = u"focusline.exe";
  std::filesystem::create_directories(path.parent_path());
  ASSERT_TRUE(win32::SaveShellLink(link, sessiontest::SuitePath(path).GetString()));
}
