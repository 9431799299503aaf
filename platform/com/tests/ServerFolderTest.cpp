// A program folder's server libraries found by their exports and registered
// in one call, with real libraries beside files that only look like them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ComTestSupport.h"
#include "com/ComPtr.h"
#include "com/ServerFolder.h"
#include "win32/Module.h"
#include "win32/Path.h"
#include "win32/Utf.h"

namespace {

using com::testing::TemporaryRegistry;

std::filesystem::path ModulePath(HMODULE module) {
  char16_t path[4096] = {};
  GetModuleFileName(module, path, 4096);
  return win32::NativePath(path);
}

class ServerFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "servers-XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
    HMODULE server = LoadLibrary(kTestServerLibrary);
    ASSERT_NE(server, nullptr);
    const std::filesystem::path serverPath = ModulePath(server);
    FreeLibrary(server);
    // The server under another name: what registers must be this copy.
    std::filesystem::copy_file(serverPath, folder_ / "libCopiedServer.so");
    // A real shared object without the export: the test program itself.
    std::filesystem::copy_file(ModulePath(nullptr), folder_ / "libNotAServer.so");
    // Text dressed as a library, and a library cut short after its header.
    std::ofstream(folder_ / "libText.so") << "DllRegisterServer";
    std::ifstream whole(serverPath, std::ios::binary);
    std::vector<char> head(200);
    whole.read(head.data(), static_cast<std::streamsize>(head.size()));
    std::ofstream(folder_ / "libTruncated.so", std::ios::binary).write(head.data(), static_cast<std::streamsize>(head.size()));
    std::filesystem::create_directory(folder_ / "libFolder.so");
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::u16string Folder() const { return win32::WindowsPath(folder_.string()); }

  std::filesystem::path folder_;
};

TEST_F(ServerFolderTest, OnlyLibrariesExportingTheRegistrationAreServers) {
  const auto servers = com::FindServerLibraries(Folder());
  ASSERT_EQ(servers.size(), 1u);
  EXPECT_EQ(std::filesystem::path(win32::NativePath(servers[0])).filename(), "libCopiedServer.so");
  EXPECT_TRUE(com::FindServerLibraries(u"/no/such/folder").empty());
}

TEST_F(ServerFolderTest, RegisteringTheFolderMakesItsClassesCreatableByProgId) {
  TemporaryRegistry registry;
  CLSID clsid{};
  ASSERT_NE(CLSIDFromProgID(kTestCounterProgId, &clsid), S_OK) << "nothing is registered yet";
  EXPECT_EQ(com::RegisterFolderServers(Folder()), 1);
  ASSERT_EQ(CLSIDFromProgID(kTestCounterProgId, &clsid), S_OK);
  EXPECT_TRUE(IsEqualGUID(clsid, CLSID_TestCounter));
  CComPtr<ITestCounter> counter;
  ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_ITestCounter, reinterpret_cast<void**>(&counter)), S_OK);
  EXPECT_NE(GetModuleHandle(win32::WindowsPath((folder_ / "libCopiedServer.so").string()).c_str()), nullptr)
      << "the object comes from the library found in the folder";
}

}  // namespace
