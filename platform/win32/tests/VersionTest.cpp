#include <gtest/gtest.h>
#include <dlfcn.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "TempDir.h"
#include "win32/Module.h"
#include "win32/Path.h"
#include "win32/Utf.h"
#include "win32/Version.h"
#include "win32/WinError.h"

// This test program carries version 4.3.2.1, Spanish, Unicode.
WIN32_VERSION_RESOURCE(4, 3, 2, 1, 0x0C0A, 1200, win32::kFileTypeApp);

namespace {

std::u16string ProgramModuleFileName() {
  char16_t path[MAX_PATH];
  EXPECT_GT(GetModuleFileName(nullptr, path, MAX_PATH), 0u);
  return path;
}

std::vector<uint8_t> VersionBlockOf(const std::u16string& path) {
  DWORD handle = 7;
  const DWORD size = GetFileVersionInfoSize(path.c_str(), &handle);
  EXPECT_EQ(handle, 0u);
  std::vector<uint8_t> block(size);
  if (size) EXPECT_TRUE(GetFileVersionInfo(path.c_str(), 0, size, block.data()));
  return block;
}

TEST(VersionResource, TheProgramReadsItsOwnVersionAndTranslation) {
  const auto block = VersionBlockOf(ProgramModuleFileName());
  ASSERT_EQ(block.size(), 160u);

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValue(block.data(), u"\\", reinterpret_cast<void**>(&fixed), &length));
  EXPECT_EQ(length, 52u);
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00040003u);
  EXPECT_EQ(fixed->dwFileVersionLS, 0x00020001u);

  uint16_t* translation = nullptr;
  ASSERT_TRUE(VerQueryValue(block.data(), u"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length));
  EXPECT_EQ(length, 4u);
  EXPECT_EQ(translation[0], 0x0C0A);
  EXPECT_EQ(translation[1], 1200);

  void* value = nullptr;
  for (const char16_t* missing : {u"\\VarFileInfo", u"\\StringFileInfo\\040904b0\\FileVersion", u"\\Nothing"}) {
    EXPECT_FALSE(VerQueryValue(block.data(), missing, &value, &length)) << win32::ToUtf8(missing);
  }
}

TEST(VersionResource, FilesWithoutOneAnswerWindowsErrors) {
  Dl_info info{};
  ASSERT_NE(dladdr(reinterpret_cast<void*>(&GetFileVersionInfoSize), &info), 0);
  const TempDir temp;
  const auto text = temp.path() / "notes.txt";
  std::ofstream(text) << "not a module";
  const struct {
    std::u16string path;
    DWORD error;
  } cases[] = {
      {win32::WindowsPath(info.dli_fname), ERROR_RESOURCE_TYPE_NOT_FOUND},  // a library without a version
      {win32::WindowsPath(text.string()), ERROR_RESOURCE_TYPE_NOT_FOUND},
      {win32::WindowsPath((temp.path() / "missing.dll").string()), ERROR_FILE_NOT_FOUND},
  };
  for (const auto& c : cases) {
    DWORD handle = 0;
    SetLastError(0);
    EXPECT_EQ(GetFileVersionInfoSize(c.path.c_str(), &handle), 0u) << win32::ToUtf8(c.path);
    EXPECT_EQ(GetLastError(), c.error) << win32::ToUtf8(c.path);
  }
}

}  // namespace
