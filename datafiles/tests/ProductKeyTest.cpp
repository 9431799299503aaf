#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "TestEnvironment.h"
#include "datafiles/ProductKey.h"

namespace fs = std::filesystem;
using testenv::SuitePath;

namespace {

TEST(ProductKey, VersionAndFolder) {
  ::setenv("AURELON_REGISTRY_DIR", (testenv::FreshFolder("registry")).c_str(), 1);
  HKEY key = nullptr;
  EXPECT_EQ(OpenProductKeyIn(true, key), -1);
  HKEY writable = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, _T("SOFTWARE\\Veltrane\\Somnexa Aurelon"), 0, nullptr, 0, KEY_ALL_ACCESS,
                           nullptr, &writable, nullptr),
            ERROR_SUCCESS);
  const DWORD version = 612;
  RegSetValueEx(writable, _T("VersionNum"), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&version), sizeof version);
  const TCHAR folder[] = _T("C:\\Aurelon");
  RegSetValueEx(writable, _T("AurelonDir"), 0, REG_SZ, reinterpret_cast<const BYTE*>(folder), sizeof folder);
  RegCloseKey(writable);

  EXPECT_EQ(OpenProductKeyIn(false, key), 0);
  EXPECT_TRUE(IsProductVersionAtLeast500(key));
  TCHAR buffer[MAX_PATH] = {};
  ASSERT_TRUE(ReadProductFolder(buffer, key));
  EXPECT_EQ(CString(buffer), CString(folder));
  CloseProductKey(key);
  EXPECT_EQ(key, nullptr);
  EXPECT_FALSE(ReadProductFolder(buffer, key));
  EXPECT_EQ(buffer[0], 0);
  ::unsetenv("AURELON_REGISTRY_DIR");
}

TEST(RecycleBin, MovesToTheUserTrash) {
  const fs::path folder = testenv::FreshFolder("recycle");
  ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
  testenv::WriteFile(folder / "old.log", "x");
  EXPECT_TRUE(MoveToRecycleBin(SuitePath(folder / "old.log")));
  EXPECT_FALSE(fs::exists(folder / "old.log"));
  EXPECT_TRUE(fs::exists(folder / "data" / "Trash" / "files" / "old.log"));
  EXPECT_NE(testenv::ReadFile(folder / "data" / "Trash" / "info" / "old.log.trashinfo").find("Path="), std::string::npos);
  EXPECT_FALSE(MoveToRecycleBin(SuitePath(folder / "old.log")));
  EXPECT_FALSE(MoveToRecycleBin(CString(_T('a'), 260)));
  ::unsetenv("XDG_DATA_HOME");
}

}  // namespace
