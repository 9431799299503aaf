/*
 * Makes one temporary folder tree for the whole run before the first test, and gives each test its
 * own numbered folders inside it. The environment object fills the application folder with links,
 * loads the language texts and sets the program's global texts; its teardown removes the tree. A
 * test calls FreshDataRoot first, because DataRoot and the client database helper follow the
 * number it advances. The remaining helpers read and write whole files as bytes and turn paths and
 * texts into the forms the program takes.
 */
#include "SessionEnvironment.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "datafiles/Folders.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "session/FocuslineResources.h"
#include "testsupport/DatabaseRows.h"
#include "win32/Path.h"

namespace fs = std::filesystem;

namespace sessiontest {
namespace {

// Empty until the environment's SetUp has run, so paths built from it during static initialisation
// would be relative ones.
fs::path& Base() {
  static fs::path base;
  return base;
}

int& TestNumber() {
  static int number = 0;
  return number;
}

class Environment : public ::testing::Environment {
 public:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's in place, which is why the pattern is a string
    // that can be modified.
    std::string pattern = (fs::temp_directory_path() / "session-test-XXXXXX").string();
    Base() = ::mkdtemp(pattern.data());
    fs::create_directories(AppFolder());
    fs::create_symlink(AURELON_LANG_LIBRARY, AppFolder() / fs::path(AURELON_LANG_LIBRARY).filename());
    for (const auto& entry : fs::directory_iterator(AURELON_PROGRAM_DIR)) {
      const auto extension = entry.path().extension();
      if (extension == ".emp" || extension == ".xml" || extension == ".jpg" || extension == ".dat" ||
          extension == ".html" || entry.path().filename() == "Resources" ||
          entry.path().filename() == "PrintTemplates") {
        // These are links, not copies: a test that writes through one changes the program's own
        // file.
        fs::create_symlink(entry.path(), AppFolder() / entry.path().filename());
      }
    }
    fs::current_path(AppFolder());
    g_strAppFolder = GetProgramFolderText();
    Program();
    ASSERT_TRUE(LoadLanguageLibrary(_T("AurelonLang.dll")));
    g_strAppTitle = LoadLangString(102);
    RegisterFocuslineResources();
  }
  void TearDown() override {
    // The process leaves the folder before it is removed, and errors are dropped so that a failed
    // cleanup cannot throw. remove_all deletes the links themselves, not what they point to.
    std::error_code ignored;
    fs::current_path(fs::temp_directory_path(), ignored);
    fs::remove_all(Base(), ignored);
  }
};

// Registered while statics are initialised, before the tests run; GoogleTest owns the object and
// deletes it.
const auto* const registered = ::testing::AddGlobalTestEnvironment(new Environment);

fs::path CommonFolder() { return Base() / ("common" + std::to_string(TestNumber())); }

}  // namespace

fs::path AppFolder() { return Base() / "app"; }
// Worked out anew at each call, so a path kept from before a FreshDataRoot still names the
// previous folder.
fs::path DataRoot() { return CommonFolder() / "Veltrane" / "Aurelon"; }

void FreshDataRoot(const std::string& locale) {
  // The database may still be open in the previous test's folder, so it is closed before the
  // number moves on.
  Program().m_dbClients.Close();
  ++TestNumber();
  fs::create_directories(CommonFolder());
  fs::create_directories(Base() / ("documents" + std::to_string(TestNumber())));
  ::setenv("AURELON_COMMON_APPDATA", CommonFolder().c_str(), 1);
  ::setenv("AURELON_DOCUMENTS", (Base() / ("documents" + std::to_string(TestNumber()))).c_str(), 1);
  ::setenv("AURELON_LOCALE", locale.c_str(), 1);
  // A session window opens the sound system as it is created; the tests
  // have no sound device.
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  TCHAR root[MAX_PATH] = {};
  GetCommonDataFolder(MAX_PATH, root);
  g_strDataRoot = root;
}

CString SuitePath(const fs::path& path) { return CString(std::u16string_view(win32::WindowsPath(path.string()))); }

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string Utf16(const std::string& text) {
  std::string bytes;
  // "ab" becomes the four bytes 61 00 62 00; the zero high byte is right for ASCII only.
  for (char c : text) {
    bytes += c;
    bytes += '\0';
  }
  return bytes;
}

void OpenClientDatabaseWith(int clientId, const CString& lastName) {
  fs::create_directories(DataRoot());
  const fs::path database = DataRoot() / "csdb.qzr";
  // copy_file throws when the target exists, so this can run once per FreshDataRoot.
  fs::copy_file(AppFolder() / "Main.emp", database);
  fixture::AddRow<CRecClients>(SuitePath(database), [&](CRecClients& row) {
    row.ClientID = clientId;
    row.LastName = lastName;
  }, false);
  // A failed ASSERT leaves only this function; callers need ASSERT_NO_FATAL_FAILURE to stop as
  // well.
  ASSERT_TRUE(Program().m_dbClients.Open(SuitePath(database)));
}

}  // namespace sessiontest
