#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "win32/Module.h"
#include "win32/Path.h"
#include "win32/Utf.h"
#include "win32/WinError.h"

namespace {

// The test library lies beside this program as libAurelonTestModule.so.
constexpr const char16_t* kLibraryName = u"AurelonTestModule.dll";

using Add = int (*)(int, int);
using Negate = int (*)(int);

// The program's path as GetModuleFileName hands it to the suite.
std::string ProgramPath() {
  return win32::ToUtf8(win32::WindowsPath(std::filesystem::read_symlink("/proc/self/exe").string()));
}

std::string FileName(HMODULE module) {
  char16_t buffer[MAX_PATH * 4];
  const DWORD length = GetModuleFileName(module, buffer, MAX_PATH * 4);
  return win32::ToUtf8(std::u16string_view(buffer, length));
}

TEST(ModuleTest, LoadsByWindowsNameAndFindsExports) {
  EXPECT_EQ(GetModuleHandle(kLibraryName), nullptr);
  HMODULE module = LoadLibrary(kLibraryName);
  ASSERT_NE(module, nullptr);
  // Any case finds the same library; so does its path.
  EXPECT_EQ(LoadLibrary(u"AURELONTESTMODULE.DLL"), module);
  EXPECT_EQ(LoadLibrary(win32::FromUtf8(AURELON_TEST_MODULE).c_str()), module);
  EXPECT_EQ(GetModuleHandle(u"aurelontestmodule"), module);
  EXPECT_EQ(FileName(module),
            win32::ToUtf8(win32::WindowsPath(std::filesystem::canonical(AURELON_TEST_MODULE).string())));

  const auto add = reinterpret_cast<Add>(GetProcAddress(module, "AurelonTestAdd"));
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add(2, 3), 5);
  const auto negate = reinterpret_cast<Negate>(GetProcAddress(module, reinterpret_cast<LPCSTR>(7)));
  ASSERT_NE(negate, nullptr);
  EXPECT_EQ(negate(4), -4);

  for (const LPCSTR missing : {"AurelonTestMissing", reinterpret_cast<LPCSTR>(2)}) {
    SetLastError(0);
    EXPECT_EQ(GetProcAddress(module, missing), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  }

  // Three loads, three frees; after that the handle is no longer valid.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(FreeLibrary(module)) << i;
  EXPECT_FALSE(FreeLibrary(module));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(GetModuleHandle(kLibraryName), nullptr);
}

TEST(ModuleTest, ALibraryMayFreeAnotherWhileItIsUnloaded) {
  HMODULE held = LoadLibrary(win32::FromUtf8(AURELON_TEST_MODULE).c_str());
  HMODULE module = LoadLibrary(kLibraryName);
  ASSERT_NE(module, nullptr);
  ASSERT_EQ(module, held);
  using Hold = void (*)(HMODULE);
  const auto hold = reinterpret_cast<Hold>(GetProcAddress(module, "AurelonTestHoldUntilUnload"));
  ASSERT_NE(hold, nullptr);
  // The library's unload frees a module handle of its own: the layer must
  // not hold its table across the unload (this hung before).
  hold(GetModuleHandle(nullptr));
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_TRUE(FreeLibrary(held));
  EXPECT_EQ(GetModuleHandle(kLibraryName), nullptr);
}

// A library's attach runs at its first load only, and one that refuses
// leaves no library loaded.
TEST(ModuleTest, LibraryAttachRunsOnceAndMayRefuseTheLoad) {
  ::setenv("AURELON_TEST_MODULE_REFUSE", "1", 1);
  SetLastError(0);
  EXPECT_EQ(LoadLibrary(kLibraryName), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DLL_INIT_FAILED));
  EXPECT_EQ(GetModuleHandle(kLibraryName), nullptr);
  ::unsetenv("AURELON_TEST_MODULE_REFUSE");

  HMODULE module = LoadLibrary(kLibraryName);
  ASSERT_NE(module, nullptr);
  using Count = int (*)();
  const auto attachCount = reinterpret_cast<Count>(GetProcAddress(module, "AurelonTestAttachCount"));
  ASSERT_NE(attachCount, nullptr);
  EXPECT_EQ(attachCount(), 1);
  EXPECT_EQ(LoadLibrary(kLibraryName), module);
  EXPECT_EQ(attachCount(), 1) << "a second load of a loaded library attaches nothing";
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_TRUE(FreeLibrary(module));
}

TEST(ModuleTest, MissingLibraryIsReported) {
  for (const char16_t* name : {u"AurelonNoSuchModule.dll", u"C:\\nowhere\\AurelonTestModule.dll"}) {
    SetLastError(0);
    EXPECT_EQ(LoadLibrary(name), nullptr) << win32::ToUtf8(name);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND)) << win32::ToUtf8(name);
  }
}

TEST(ModuleTest, ProgramModuleAndItsFileName) {
  HMODULE program = GetModuleHandle(nullptr);
  ASSERT_NE(program, nullptr);
  EXPECT_EQ(FileName(nullptr), ProgramPath());
  EXPECT_EQ(FileName(program), ProgramPath());

  // A buffer too small gets what fits, terminated, and the error.
  char16_t small[8];
  SetLastError(0);
  EXPECT_EQ(GetModuleFileName(nullptr, small, 8), 8u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(win32::ToUtf8(small), ProgramPath().substr(0, 7));
}

}  // namespace
