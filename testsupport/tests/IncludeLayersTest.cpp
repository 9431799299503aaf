// The tree keeps the folders' one-way order (cmake/FolderLayers.txt) in its
// includes and in its targets' links, and the checks that say so find an
// include or a link against the order where one is planted.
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

std::string Listed(const std::vector<UpwardLink>& found) {
  std::string text;
  for (const UpwardLink& entry : found) text += entry.target + " links " + entry.link + "\n";
  return text;
}

// The build's own list: every library of a code folder links only its own
// folder's and lower folders' libraries.
TEST(LinkLayers, TheBuildLinksOnlyDownward) {
  const auto order = ReadFolderLayers(kSourceDir / "cmake" / "FolderLayers.txt");
  const auto targets = ReadTargetLinks(AURELON_TARGET_LINKS);
  // The list is the build's: the libraries the web video code links are in
  // it, and the web view library, a folder above, is not among them.
  const auto media = std::find_if(targets.begin(), targets.end(), [](const TargetLinks& t) { return t.name == "media"; });
  ASSERT_NE(media, targets.end()) << AURELON_TARGET_LINKS;
  EXPECT_EQ(media->folder, "media");
  EXPECT_FALSE(media->free);
  EXPECT_NE(std::find(media->links.begin(), media->links.end(), "RenderEngine"), media->links.end());
  EXPECT_EQ(std::find(media->links.begin(), media->links.end(), "Webpane"), media->links.end());
  EXPECT_EQ(Listed(FindUpwardLinks(targets, order)), "") << "Links against the folder order of cmake/FolderLayers.txt";
}

TEST_F(FixtureTree, PlantedUpwardLinksAreNamed) {
  Write("TargetLinks.txt",
        "mfc\tplatform/mfc\tCODE\tThreads::Threads\n"
        "records\tdb\tCODE\tmfc;window\n"
        "files\tdatafiles\tCODE\trecords;mfc;libxml2\n"
        "window\tsession\tCODE\tfiles\n"
        "files_tests\tdatafiles\tFREE\tfiles;window\n"
        "near\tdb/sub\tCODE\twindow;records\n"
        "loader\tbench\tCODE\twindow\n"
        "broken line without fields\n");
  const auto targets = ReadTargetLinks(dir_.path() / "TargetLinks.txt");
  ASSERT_EQ(targets.size(), 7u);
  EXPECT_EQ(targets[2].links, (std::vector<std::string>{"records", "mfc", "libxml2"}));
  EXPECT_TRUE(targets[4].free);
  // Downward and own-folder links, links of free targets, of folders outside
  // the order and to libraries outside the build pass.
  EXPECT_EQ(Listed(FindUpwardLinks(targets, {"platform", "db", "datafiles", "session"})),
            "records links window\n"
            "near links window\n");
}

}  // namespace
