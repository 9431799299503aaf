// The starter content the program folder brings, and its installation: the
// files read back through the program's own readers, each screen, script
// and favourite naming what the content holds; a first start on a data root
// without channel sets installs the content, and a data root that has its
// own is left as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "LauncherSupport.h"
#include "SessionEnvironment.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/FileInfoReaders.h"
#include "db/CADODatabase.h"
#include "db/ScriptRecords.h"
#include "db/SettingsRecords.h"
#include "win32/Utf.h"

namespace fs = std::filesystem;
using namespace sessiontest;

namespace {

const fs::path kContent = fs::path(AURELON_PROGRAM_DIR) / "Content";

std::vector<fs::path> FilesOf(const fs::path& folder, const char* extension) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.path().extension() == extension) files.push_back(entry.path());
  return files;
}

std::string Name(const CString& text) { return win32::ToUtf8(text.GetString()); }

TEST(StarterContent, EveryFileReadsBackAndNamesWhatTheContentHolds) {
  // One channel set for each encoder model the simulator speaks.
  std::set<std::string> sets;
  for (const fs::path& file : FilesOf(kContent / "Channels", ".chs")) {
    TChannelSetFileInfo info;
    ASSERT_TRUE(ReadChannelSetFileInfo(info, SuitePath(file), true)) << file;
    EXPECT_FALSE(info.Description.IsEmpty()) << file;
    EXPECT_EQ(info.SetID, 1) << file << ": open to the user's changes";
    EXPECT_NE(info.EncoderPhysChanStatus[0], 0) << file << ": inputs in use";
    sets.insert(file.stem().string());
  }
  EXPECT_EQ(sets, (std::set<std::string>{"AurelonFlex", "AurelonPro", "AurelonPro8", "Corvix3", "OskrEEG",
                                         "QuorvelBrevant", "QuorvelLumeric", "QuorvelSomnexa", "QuorvelVoradori",
                                         "Zentr"}));
  // A handful of screens for each, in the folder of their set and naming it.
  for (const std::string& set : sets) {
    const std::vector<fs::path> screens = FilesOf(kContent / "Screens" / set, ".scr");
    EXPECT_EQ(screens.size(), 3u) << set;
    for (const fs::path& screen : screens) {
      TScreenFileInfo info;
      ASSERT_TRUE(ReadScreenFileInfo(info, SuitePath(screen), true)) << screen;
      EXPECT_EQ(Name(info.ChannelSet), set + ".chs") << screen;
    }
  }
  // The script: two activities, each step on a screen of its set.
  const fs::path script = kContent / "Scripts" / "Relajacion.prt";
  TScriptFileInfo scriptInfo;
  ASSERT_TRUE(ReadScriptFileInfo(scriptInfo, SuitePath(script), true));
  EXPECT_EQ(scriptInfo.NumberOfActivities, 2);
  const fs::path scriptScreens = kContent / "Screens" / fs::path(Name(scriptInfo.ChannelSet)).stem();
  CADODatabase database;
  ASSERT_TRUE(database.Open(SuitePath(script)));
  CRecStep steps(&database);
  ASSERT_TRUE(steps.Open(CADORecordset::openTable, _T("[Step]"), true));
  int stepCount = 0;
  for (; !steps.IsEOF(); steps.MoveNext(), ++stepCount)
    EXPECT_TRUE(fs::exists(scriptScreens / Name(steps.InstrumentScreen))) << Name(steps.InstrumentScreen);
  EXPECT_EQ(stepCount, 2);
  steps.Close();
  database.Close();
  // The favourite: an open-display session on a set and screen that exist.
  const fs::path favourite = kContent / "Presets" / "Inicio.fvr";
  TFavouriteFileInfo favouriteInfo;
  ASSERT_TRUE(ReadFavouriteFileInfo(favouriteInfo, SuitePath(favourite), true));
  EXPECT_EQ(favouriteInfo.OpenSession, 1);
  ASSERT_TRUE(database.Open(SuitePath(favourite)));
  CRecPresetInfo preset(&database, false);
  ASSERT_TRUE(preset.Open(CADORecordset::openTable, _T("[PresetInfo]"), true));
  ASSERT_FALSE(preset.IsEOF());
  EXPECT_TRUE(fs::exists(kContent / "Channels" / Name(preset.ODChannelSetFileName)));
  EXPECT_TRUE(fs::exists(kContent / "Screens" / fs::path(Name(preset.ODChannelSetFileName)).stem() /
                         Name(preset.ODScreen1FileName)));
  preset.Close();
}

// The program folder with its content, for the launcher's start.
class ContentInProgramFolder {
 public:
  ContentInProgramFolder() { fs::create_directory_symlink(kContent, link_); }
  ~ContentInProgramFolder() { fs::remove(link_); }

 private:
  fs::path link_ = AppFolder() / "Content";
};

TEST(StarterContent, AFirstStartWithoutChannelSetsInstallsItAndADataRootWithContentIsLeftAlone) {
  const ContentInProgramFolder content;
  struct Case {
    const char* name;
    std::vector<const char*> before;  // files of the data root before the start
  };
  const Case cases[] = {{"empty data root", {}},
                        {"only a screen folder", {"Screens/Mine/own.scr"}},
                        {"a channel set of the user's", {"Channels/Mine.chs"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshDataRoot();
    for (const char* file : c.before) {
      fs::create_directories((DataRoot() / file).parent_path());
      WriteFile(DataRoot() / file, "the user's");
    }
    win32::ScriptedResponder responder;
    responder.OnMessageBox(u"", IDOK);
    RunLauncher(responder);
    const bool installs = c.before.empty() || std::string(c.before[0]).starts_with("Screens");
    for (const char* file : {"Channels/QuorvelLumeric.chs", "Screens/QuorvelLumeric/BarrasLineas.scr",
                             "Scripts/Relajacion.prt", "Presets/Inicio.fvr"}) {
      EXPECT_EQ(fs::exists(DataRoot() / file), installs) << file;
      if (installs) EXPECT_EQ(ReadFile(DataRoot() / file), ReadFile(kContent / file)) << file;
    }
    for (const char* file : c.before) EXPECT_EQ(ReadFile(DataRoot() / file), "the user's") << "never touched: " << file;
  }
}

}  // namespace
