/*
 * Checks how folder ids become paths, from the program's own override variables through the XDG
 * settings down to defaults under the home folder. Each test points HOME into a temporary folder
 * and clears the XDG variables first, so that the expected paths can be built from root_. Folder()
 * turns a result or an error code into text for comparing.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "ScopedEnvironment.h"
#include "win32/Path.h"
#include "win32/KnownFolders.h"
#include "win32/Utf.h"

namespace {

class KnownFoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/folders-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    // Defaults must come from this test's home, never the real one.
    env_.Set("HOME", root_ + "/home");
    // Values from the session running the tests would otherwise win over the defaults under HOME.
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR", "XDG_DESKTOP_DIR"}) {
      env_.Set(name, std::nullopt);
    }
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  // The folder's path, or the failing HRESULT as text.
  static std::string Folder(int csidl) {
    TCHAR path[MAX_PATH] = {};
    const HRESULT hr = SHGetFolderPath(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
    // The "failed" text can never equal an expected path, so an error shows its code in the failed
    // comparison.
    return SUCCEEDED(hr) ? win32::NativePath(path) : "failed " + std::to_string(hr);
  }

  std::string root_;
  ScopedEnvironment env_;
};

TEST_F(KnownFoldersTest, OverridesWinAndMissingFoldersAreCreated) {
  const struct {
    int csidl;
    const char* variable;
  } cases[] = {
      {CSIDL_COMMON_APPDATA, "AURELON_COMMON_APPDATA"},
      {CSIDL_LOCAL_APPDATA, "AURELON_LOCAL_APPDATA"},
      {CSIDL_APPDATA, "AURELON_APPDATA"},
      {CSIDL_PERSONAL, "AURELON_DOCUMENTS"},
      {CSIDL_COMMON_DOCUMENTS, "AURELON_COMMON_DOCUMENTS"},
      {CSIDL_PROGRAM_FILES, "AURELON_PROGRAM_FILES"},
      {CSIDL_DESKTOPDIRECTORY, "AURELON_DESKTOP"},
      {CSIDL_COMMON_DESKTOPDIRECTORY, "AURELON_COMMON_DESKTOP"},
      {CSIDL_COMMON_PROGRAMS, "AURELON_COMMON_PROGRAMS"},
  };
  for (const auto& c : cases) {
    // The variable's name keeps the cases in separate folders. The space and the accent must
    // survive the conversion to UTF-16 and back.
    const std::string folder = root_ + "/override/" + c.variable + "/Datos de la sesión";
    // The override ends in a slash, which the returned path must not have.
    env_.Set(c.variable, folder + "/");
    // Neither the folder nor its parents exist yet, so the create flag has to make the whole
    // chain.
    EXPECT_EQ(Folder(c.csidl | CSIDL_FLAG_CREATE), folder) << c.variable;
    EXPECT_TRUE(std::filesystem::is_directory(folder)) << c.variable;
  }
}

TEST_F(KnownFoldersTest, DefaultsFollowXdgConventions) {
  for (const char* name : {"AURELON_COMMON_APPDATA", "AURELON_APPDATA", "AURELON_DOCUMENTS", "AURELON_DESKTOP",
                           "AURELON_PROGRAM_FILES"}) {
    // An override would hide the default being tested.
    env_.Set(name, std::nullopt);
  }
  EXPECT_EQ(Folder(CSIDL_COMMON_APPDATA), root_ + "/home/.local/share");
  EXPECT_EQ(Folder(CSIDL_APPDATA), root_ + "/home/.config");
  EXPECT_EQ(Folder(CSIDL_DESKTOPDIRECTORY), root_ + "/home/Desktop");

  env_.Set("XDG_DATA_HOME", root_ + "/data");
  EXPECT_EQ(Folder(CSIDL_COMMON_APPDATA), root_ + "/data");

  std::filesystem::create_directories(root_ + "/home/.config");
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // lookup reads it. The lookup must skip the comment line and expand $HOME.
  std::ofstream(root_ + "/home/.config/user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                        << "XDG_DOCUMENTS_DIR=\"$HOME/Documentos\"\n";
  EXPECT_EQ(Folder(CSIDL_PERSONAL), root_ + "/home/Documentos");

  const auto program = std::filesystem::read_symlink("/proc/self/exe");
  // Two levels up from the executable: a program at /a/bin/test gives /a.
  EXPECT_EQ(Folder(CSIDL_PROGRAM_FILES), program.parent_path().parent_path().string());
}

TEST_F(KnownFoldersTest, UnknownFolderIsAnInvalidArgument) {
  TCHAR path[MAX_PATH];
  EXPECT_EQ(SHGetFolderPath(nullptr, 0x7f, nullptr, SHGFP_TYPE_CURRENT, path), E_INVALIDARG);
  // Here the id is valid and only the missing buffer is wrong, while the call above has a buffer
  // but an unknown id.
  EXPECT_EQ(SHGetFolderPath(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, nullptr), E_INVALIDARG);
}

}  // namespace
