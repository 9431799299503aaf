// Sizewatch run as its user runs it: the program of the program folder on a
// data root of the test's own, headless.
#include <algorithm>

#include "UpgradeTestSupport.h"
#include "../CSizewatchDlg.h"

namespace {

using namespace upgradetest;

class Sizewatch : public DataRootTest {
 protected:
  fs::path File(const std::string& relative, size_t size) {
    WriteFile(Root() / relative, std::string(size, 'x'));
    return Root() / relative;
  }
  std::vector<std::string> LogLines() {
    std::vector<std::string> lines;
    std::istringstream log(ReadFile(Root() / "size.log"));
    for (std::string line; std::getline(log, line);) lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
  }
  std::string Obsolete(const fs::path& file) {
    return "File " + win32::ToUtf8(Windows(file).GetString()) + " is obsolete\r";
  }
};

TEST_F(Sizewatch, SmallFilesOfTheTestedLevelsAreSetAsideUnderTheirPaths) {
  struct Case {
    const char* file;
    size_t size;
    bool setAside;
  };
  const Case cases[] = {
      {"Channels/Relax.chs", 1580, true},
      {"Channels/Calm.chs", 1581, false},
      {"Screens/Relax/Calm.scr", 2084, true},
      {"Screens/Relax/Notes.txt", 10, false},  // level 2 tests names ending in "scr" only
      {"Screens/Notes.txt", 10, true},         // level 1 tests every file
      {"Scripts/Breath.PRT", 2088, true},
      {"Scripts/Breath2.prt", 2089, false},
      {"Clients/Mia/1/Settings.dat", 4, true},
      {"Clients/Mia/2/Settings.dat", 0, true},  // the same name, kept apart
      {"Clients/Mia/3/settings.DAT", 5, false},
      {"Clients/Mia/4/Protocol.dat", 0, true},
      {"Clients/Mia/Settings.dat", 0, false},          // level 2
      {"Clients/Mia/4/Deep/Protocol.dat", 0, false},  // below level 3
      {"Clients/Mia/4/Notes.dat", 0, false},
      {"Presets/Empty.fvr", 0, false},  // not a swept folder
  };
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    const fs::path file = File(c.file, c.size);
    if (c.setAside) expected.push_back(Obsolete(file));
  }
  std::sort(expected.begin(), expected.end());
  File("Temp/Left/over.tmp", 3);

  EXPECT_EQ(Run("Sizewatch"), 0);
  for (const Case& c : cases) {
    EXPECT_EQ(fs::exists(Root() / c.file), !c.setAside) << c.file;
    EXPECT_EQ(fs::exists(Root() / "Obsolete" / c.file), c.setAside) << c.file;
  }
  EXPECT_EQ(LogLines(), expected);
  EXPECT_TRUE(fs::is_empty(Root() / "Temp")) << "Temp is emptied";
  EXPECT_EQ(fs::status(Root() / "Obsolete").permissions() & fs::perms::group_all, fs::perms::group_all);
}

TEST_F(Sizewatch, NothingReplacedInObsolete) {
  File("Obsolete/Channels/Relax.chs", 7);
  const fs::path again = File("Channels/Relax.chs", 0);
  EXPECT_EQ(Run("Sizewatch"), 0);
  EXPECT_EQ(fs::file_size(Root() / "Obsolete/Channels/Relax.chs"), 7u) << "the earlier file stays";
  EXPECT_TRUE(fs::exists(again)) << "and the new one stays where it was";
  EXPECT_EQ(LogLines(), std::vector<std::string>{Obsolete(again)});
}

TEST_F(Sizewatch, WithoutADataRootNothingIsTouched) {
  const fs::path blocker = dir_.path() / "not-a-folder";
  WriteFile(blocker, "x");
  environment_.Set("AURELON_COMMON_APPDATA", blocker.string());
  const auto before = fs::directory_iterator(ProgramDir());
  const size_t programFiles = std::distance(fs::begin(before), fs::end(before));
  EXPECT_EQ(Run("Sizewatch"), 1);
  EXPECT_FALSE(fs::exists(ProgramDir() / "size.log"));
  const auto after = fs::directory_iterator(ProgramDir());
  EXPECT_EQ(size_t(std::distance(fs::begin(after), fs::end(after))), programFiles);
}

TEST_F(Sizewatch, SweepThatCannotStartSaysSoAndSetsNothingAside) {
  const fs::path small = File("Channels/Relax.chs", 0);
  RunWithPreload("Sizewatch", AURELON_REFUSED_THREADS_LIBRARY);
  EXPECT_EQ(ReadFile(Root() / "size.log"), "Could not create modifier thread. Modify will exit now. \r\n");
  EXPECT_TRUE(fs::exists(small));
}

// Temp is emptied before the sweep is started, so also when it cannot be.
TEST_F(Sizewatch, TempIsEmptiedEvenWhenTheSweepCannotStart) {
  File("Temp/Left/over.tmp", 3);
  RunWithPreload("Sizewatch", AURELON_REFUSED_THREADS_LIBRARY);
  EXPECT_TRUE(fs::is_empty(Root() / "Temp"));
}

TEST(SizewatchFolders, SweptFoldersByNameCaseIgnored) {
  for (const char16_t* name : {u"Channels", u"clients", u"SCREENS", u"Scripts"}) EXPECT_TRUE(CSizewatchDlg::IsSweptFolder(name));
  for (const char16_t* name : {u"Presets", u"Obsolete", u"Screen", u""}) EXPECT_FALSE(CSizewatchDlg::IsSweptFolder(name));
}

}  // namespace
