// Cleaver run as the installation runs it: the program of the program
// folder on a data root of the test's own, headless.
#include <algorithm>
#include <sstream>

#include "JetFixtures.h"
#include "JetFileWriter.h"
#include "UpgradeTestSupport.h"

namespace {

using namespace upgradetest;

// Each test lays out files under Root(), runs the program and then checks where the files ended up
// and what splits.log holds.
class Cleaver : public DataRootTest {
 protected:
  fs::path Screens() const { return Root() / "Screens"; }

  // A screen made from the template whose ScreenInfo row names the set.
  fs::path Screen(const std::string& name, const std::u16string& channelSet) {
    const fs::path path = FromTemplate("Screens.emp", Screens() / name);
    const std::u16string insert = u"INSERT INTO ScreenInfo (ChannelSet) VALUES ('" + channelSet + u"')";
    Execute(path, {insert.c_str()});
    return path;
  }

  // Sorted, because the order in which a folder search returns files is not fixed. getline removes
  // only the "\n", so the lines keep the "\r" that the expectations below include.
  std::vector<std::string> LogLines() {
    std::vector<std::string> lines;
    std::istringstream log(ReadFile(Root() / "splits.log"));
    for (std::string line; std::getline(log, line);) lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
  }
};

TEST_F(Cleaver, ScreensMoveIntoTheirSetFolders) {
  Screen("Calm.scr", u"Relax.chs");
  Screen("Deep.scr", u"Relax.chs");
  Screen("Climb.scr", u"..\\Evil.chs");
  Screen("Slash.scr", u"a/b.chs");
  Screen("Short.scr", u"chs");  // four characters or fewer: no set name
  Screen("Twice.scr", u"Focus.chs");
  // Takes the target name in advance, so the move of Twice.scr must fail and leave both files as
  // they were.
  WriteFile(Screens() / "Focus" / "Twice.scr", "already there");
  FromTemplate("Screens.emp", Screens() / "Empty.scr");  // no ScreenInfo row
  WriteFile(Screens() / "Broken.scr", "not a database");
  Screen("Kept/Inner.scr", u"Relax.chs");  // in a folder already

  // A screen of the earlier installation, in Jet's own format (its
  // ScreenInfo table is what Cleaver reads).
  const fs::path old = Screen("Old.scr", u"Relax.chs");
  // Reads the ScreenInfo table back from the file just made and writes it over the same path in
  // Jet 4 format. The screen then has to pass through ImportJetDatabaseFile before its set name
  // can be read.
  testsupport::JetFileWriter writer(testsupport::JetVersion::Jet4);
  for (auto table : testsupport::JetTablesOf(win32::WindowsPath(old.string())))
    if (table.name == u"ScreenInfo") writer.AddTable(table);
  writer.Write(old.string());

  EXPECT_EQ(Run("Cleaver", {"x"}), 0) << "any command line runs hidden";
  for (const char* moved : {"Relax/Calm.scr", "Relax/Deep.scr", "Relax/Old.scr"})
    EXPECT_TRUE(fs::exists(Screens() / moved)) << moved;
  for (const char* kept : {"Climb.scr", "Slash.scr", "Short.scr", "Twice.scr", "Empty.scr", "Broken.scr", "Kept/Inner.scr"})
    EXPECT_TRUE(fs::exists(Screens() / kept)) << kept;
  EXPECT_EQ(ReadFile(Screens() / "Focus" / "Twice.scr"), "already there");
  EXPECT_FALSE(fs::exists(Root() / "Evil")) << "a set name never leads out of the Screens folder";
  const std::vector<std::string> lines = LogLines();
  // Empty.scr, Short.scr and Twice.scr give one line each. Broken.scr and the two refused set
  // names, Climb.scr and Slash.scr, add none. After sorting, "Cannot create" comes before "Cannot
  // move", which fixes the indexes.
  ASSERT_EQ(lines.size(), 3u) << ::testing::PrintToString(lines);
  // Nothing follows "directory " because the set name is empty.
  EXPECT_EQ(lines[0], "Cannot create directory \r") << "Empty.scr";
  EXPECT_EQ(lines[1], "Cannot create directory \r") << "Short.scr";
  EXPECT_EQ(lines[2].rfind("Cannot move file 'Twice.scr'. Error Code = ", 0), 0u) << lines[2];
  // A code of 0 would mean that the error was lost before LogMoveFailure read it.
  EXPECT_NE(lines[2], "Cannot move file 'Twice.scr'. Error Code = 0\r");
}

TEST_F(Cleaver, MediaAndAnimationFoldersGoToTheirKinds) {
  struct Case {
    const char* from;
    const char* to;  // nullptr: stays
  };
  // The cases cover the puzzle rule, ignored case, a wrong extension, a folder among the media,
  // and an HTML5 folder named exactly like a kind.
  const Case cases[] = {
      {"AVI/PuzzleGarden.avi", "AVI/Counter/PuzzleGarden.avi"},
      {"AVI/Binary.avi", "AVI/Binary/Binary.avi"},
      {"AVI/LINEARsky.avi", "AVI/Linear/LINEARsky.avi"},
      {"AVI/Bars.avi", nullptr},
      {"AVI/CircularWaves.swf", nullptr},  // not a video
      {"AVI/BinaryClips.avi/clip.txt", "AVI/Binary/BinaryClips.avi/clip.txt"},  // whatever the entry is
      {"Flash/counterX.swf", "Flash/Counter/counterX.swf"},
      {"Flash/Circular1.swf", "Flash/Circular/Circular1.swf"},
      {"HTML5/Other/CircularWaves/index.html", "HTML5/Circular/CircularWaves/index.html"},
      {"HTML5/Other/binaryBits/index.html", "HTML5/Binary/binaryBits/index.html"},
      {"HTML5/Other/Circular/index.html", nullptr},
      {"HTML5/Other/Misc/index.html", nullptr},
  };
  // Each file holds its own starting path, so its content at the target proves which file arrived
  // there.
  for (const Case& c : cases) WriteFile(Root() / c.from, c.from);
  EXPECT_EQ(Run("Cleaver"), 0) << "without a display the shown run goes unattended";
  for (const Case& c : cases) {
    // The old path must exist exactly when no target is given; a copy left behind would fail too.
    EXPECT_EQ(fs::exists(Root() / c.from), c.to == nullptr) << c.from;
    if (c.to) EXPECT_EQ(ReadFile(Root() / c.to), c.from);
  }
  for (const char* media : {"AVI", "Flash"})
    for (const char* kind : {"Binary", "Circular", "Counter", "Linear"})
      EXPECT_TRUE(fs::is_directory(Root() / media / kind)) << media << "/" << kind;
  // Entries without a known start are no failures. The log file itself exists all the same, since
  // OnTimer opens it before sorting.
  EXPECT_TRUE(LogLines().empty());
  EXPECT_TRUE(fs::exists(Root() / "splits.log"));
}

}  // namespace
