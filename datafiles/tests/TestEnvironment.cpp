/*
 * Builds a temporary folder tree once per test run, points the suite's folder globals at it and
 * removes it at the end. A global GoogleTest environment creates the base folder, fills the
 * application folder with symbolic links and sets the environment variables before it asks the
 * suite for its data folder. The path helpers all derive from that base, so they are of use only
 * once the set-up has run.
 */
#include "TestEnvironment.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "datafiles/Folders.h"
#include "datafiles/ProgramTexts.h"
#include "win32/Path.h"

namespace fs = std::filesystem;

namespace testenv {
namespace {

fs::path& Base() {
  static fs::path base;
  return base;
}

const char* const kUtilities[] = {"ChansetMender", "ScreenMender",   "ScriptMender",        "PresetMender",
                                  "SessionMender", "SettingsMender", "SessionScriptMender", "EngineMender"};

class Environment : public ::testing::Environment {
 public:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer.
    std::string pattern = (fs::temp_directory_path() / "datafiles-test-XXXXXX").string();
    Base() = ::mkdtemp(pattern.data());
    fs::create_directories(AppFolder());
    fs::create_directories(Base() / "common");
    fs::create_symlink(AURELON_LANG_LIBRARY, AppFolder() / fs::path(AURELON_LANG_LIBRARY).filename());
    for (const auto& entry : fs::directory_iterator(AURELON_PROGRAM_DIR)) {
      if (entry.path().extension() == ".emp") fs::create_symlink(entry.path(), AppFolder() / entry.path().filename());
    }
    for (const char* utility : kUtilities) fs::create_symlink(AURELON_STAND_IN_MENDER, AppFolder() / utility);
    ::setenv("AURELON_COMMON_APPDATA", (Base() / "common").c_str(), 1);
    ::setenv("AURELON_LOCAL_APPDATA", (Base() / "local").c_str(), 1);
    ::setenv("AURELON_COMMON_DOCUMENTS", (Base() / "documents").c_str(), 1);
    ::setenv("AURELON_TEST_DATA_ROOT", DataRoot().c_str(), 1);
    fs::current_path(AppFolder());
    g_strAppFolder = GetProgramFolderText();
    TCHAR root[MAX_PATH] = {};
    ASSERT_EQ(GetCommonDataFolder(MAX_PATH, root), 1);
    g_strDataRoot = root;
    g_strAppTitle = _T("Aurelon");
  }
  void TearDown() override {
    // The overloads that take an error code do not throw, so a failed removal cannot fail the run.
    // The process leaves the tree first because its current folder lies inside.
    std::error_code ignored;
    fs::current_path(fs::temp_directory_path(), ignored);
    fs::remove_all(Base(), ignored);
  }
};

// Registration happens during static initialisation, before the tests run. GoogleTest takes
// ownership of the object, so it must not be deleted here.
const auto* const registered = ::testing::AddGlobalTestEnvironment(new Environment);

}  // namespace

fs::path AppFolder() { return Base() / "app"; }
fs::path DataRoot() { return Base() / "common" / "Veltrane" / "Aurelon"; }

CString SuitePath(const fs::path& path) { return CString(std::u16string_view(win32::WindowsPath(path.string()))); }

CString DataPath(const char* relative) { return g_strDataRoot + _T("\\") + CString(relative); }

fs::path FreshFolder(const std::string& name) {
  const fs::path folder = DataRoot() / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace testenv
