// The tree keeps the folders' one-way order (cmake/FolderLayers.txt), and the
// check that says so finds an include against the order where one is planted.
#include "IncludeLayers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "TempDir.h"

namespace {

const std::filesystem::path kSourceDir = AURELON_SOURCE_DIR;

std::string Listed(const std::vector<UpwardInclude>& found) {
  std::string text;
  for (const UpwardInclude& entry : found) text += entry.file + " includes \"" + entry.include + "\"\n";
  return text;
}

class FixtureTree : public ::testing::Test {
 protected:
  void Write(const std::string& file, const std::string& text) {
    const auto path = dir_.path() / file;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }
  std::vector<UpwardInclude> Check() { return FindUpwardIncludes(dir_.path(), {"platform", "db", "datafiles", "session"}); }

  TempDir dir_;
};

// Every include against the order fails.
TEST(IncludeLayers, TheTreeIncludesOnlyDownward) {
  const auto order = ReadFolderLayers(kSourceDir / "cmake" / "FolderLayers.txt");
  ASSERT_GE(order.size(), 20u);
  EXPECT_EQ(order.front(), "platform");
  for (const std::string& folder : order)
    EXPECT_EQ(std::count(order.begin(), order.end(), folder), 1) << folder << " is listed twice";
  EXPECT_EQ(Listed(FindUpwardIncludes(kSourceDir, order)), "")
      << "Includes against the folder order of cmake/FolderLayers.txt";
}

TEST_F(FixtureTree, DownwardAndOwnFolderIncludesPass) {
  Write("db/Records.h", "#include \"mfc/CString.h\"\n#include <vector>\n");
  Write("datafiles/Files.cpp", "#include \"datafiles/Files.h\"\n#include \"db/Records.h\"\n");
  Write("session/Window.cpp", "#  include \"datafiles/Files.h\"\n#include \"../db/Records.h\"\n");
  // Tests and folders outside the order may include anything.
  Write("db/tests/RecordsTest.cpp", "#include \"session/Window.h\"\n");
  Write("db/sub/tests/DeepTest.cpp", "#include \"session/Window.h\"\n");
  Write("bench/Load.cpp", "#include \"session/Window.h\"\n");
  EXPECT_EQ(Listed(Check()), "");
}

TEST_F(FixtureTree, PlantedUpwardIncludesAreNamed) {
  Write("datafiles/Files.cpp", "#include \"db/Records.h\"\n");
  Write("db/Records.cpp", "#include \"db/Records.h\"\n#include \"session/Options.h\"\n");
  Write("db/tools/Make.cpp", "// a comment\n  #include \"datafiles/Files.h\"\n");
  Write("db/sub/Near.h", "#include \"../../session/Options.h\"\n");
  Write("platform/win32/Path.h", "#include \"datafiles/Files.h\"\n");
  EXPECT_EQ(Listed(Check()),
            "platform/win32/Path.h includes \"datafiles/Files.h\"\n"
            "db/Records.cpp includes \"session/Options.h\"\n"
            "db/sub/Near.h includes \"../../session/Options.h\"\n"
            "db/tools/Make.cpp includes \"datafiles/Files.h\"\n");
}

}  // namespace
