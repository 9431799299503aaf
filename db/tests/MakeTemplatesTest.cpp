// The template generator refuses a folder it cannot write into with a clear
// message and a failing status, and never writes anywhere else.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;
  std::string errors;
};

Outcome MakeTemplates(const std::string& folder) {
  const fs::path log = fs::temp_directory_path() / ("make-templates-" + std::to_string(getpid()) + ".log");
  // The tool runs in the program folder, where it finds the language library
  // that names the unit database's rows.
  const std::string command = std::string("cd '") + AURELON_PROGRAM_DIR + "' && '" + AURELON_MAKE_TEMPLATES + "' '" +
                              folder + "' 2>'" + log.string() + "'";
  const int raw = std::system(command.c_str());
  Outcome run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream in(log);
  std::getline(in, run.errors, '\0');
  fs::remove(log);
  return run;
}

TEST(MakeTemplatesProgram, RefusesFoldersItCannotWriteInto) {
  const fs::path dir = fs::temp_directory_path() / ("make-templates-" + std::to_string(getpid()));
  fs::create_directories(dir / "blocked" / "Main.emp");  // a folder where a template goes
  std::ofstream(dir / "file") << "not a folder";
  struct Case {
    std::string folder;
    int status;
    std::string message;
  };
  const Case cases[] = {
      {"", 2, "usage: MakeTemplates"},
      {(dir / "missing").string(), 2, "is not a folder"},
      {(dir / "file").string(), 2, "is not a folder"},
      {(dir / "blocked").string(), 1, "MakeTemplates: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("folder '" + c.folder + "'");
    const Outcome run = MakeTemplates(c.folder);
    EXPECT_EQ(run.status, c.status) << run.errors;
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
  }
  EXPECT_FALSE(fs::exists("/Main.emp"));
  EXPECT_EQ(MakeTemplates(dir.string()).status, 0);
  EXPECT_TRUE(fs::exists(dir / "Main.emp"));
  fs::remove_all(dir);
}

}  // namespace
