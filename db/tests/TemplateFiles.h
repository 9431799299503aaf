// The generated templates of the build, and fresh copies of them for tests
// that write.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "TempDir.h"
#include "db/DatabaseTemplates.h"
#include "win32/FileApi.h"
#include "win32/Path.h"
#include "win32/Utf.h"

inline std::u16string GeneratedFile(const char16_t* name) {
  return win32::WindowsPath(AURELON_PROGRAM_DIR) + u"\\" + name;
}

// Copies a generated file into dir and answers the copy's path.
inline std::u16string CopyOfGenerated(const TempDir& dir, const char16_t* name) {
  const std::u16string copy = dir.File("copy.mdb");
  EXPECT_TRUE(CopyFile(GeneratedFile(name).c_str(), copy.c_str(), FALSE)) << "missing " << win32::ToUtf8(name);
  return copy;
}
