/*
 * Checks how content items are packed into a package folder together with the files they depend
 * on. DataRootBuilder writes channel sets, screens, scripts and favourites below the data root
 * from template databases, the copy functions pack one of them, and the tests compare the
 * resulting tree with an exact set of names. The order inside a test matters: fixture files and
 * their databases are finished first, then a MessageLog is created to answer and record the
 * message boxes, then the copy runs. The data root is shared between tests, while the package
 * folder lies in a temporary folder of the fixture, so that stray files beside it can be noticed.
 */
#include <gtest/gtest.h>

#include "datafiles/MessageBoxes.h"

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ContentFixtures.h"
#include "TempDir.h"
#include "datafiles/ContentCopy.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/ScreenCopy.h"
#include "db/ScreenRecords.h"
#include "db/ScriptRecords.h"
#include "db/SettingsRecords.h"

namespace fs = std::filesystem;
using namespace testenv;

namespace {

// Every file and folder below root, relative, folders ending in "/".
std::set<std::string> TreeOf(const fs::path& root) {
  // Empty folders are listed too, so comparing against an exact set catches a folder created
  // needlessly as well as a missing or extra file. The root must exist, because this form of the
  // iterator throws otherwise.
  std::set<std::string> tree;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    // The generic form uses forward slashes on every platform, which is what the expected names
    // are written with.
    const std::string relative = fs::relative(entry.path(), root).generic_string();
    tree.insert(entry.is_directory() ? relative + "/" : relative);
  }
  return tree;
}

// The bytes matter where two files share a name or one is replaced: a test then reads the copy
// back to learn which source it came from.
void Touch(const fs::path& path, const std::string& bytes = "media") {
  fs::create_directories(path.parent_path());
  WriteFile(path, bytes);
}

// Content files of the data root, written through the record classes.
class DataRootBuilder {
 public:
  // The template is copied without adding a row; the tests need the file to exist under the right
  // name. MakeDatabase overwrites a file left at the same path.
  static void ChannelSet(const std::string& name) { MakeDatabase("ChannelSets.emp", DataRoot() / "Channels" / name); }

  // Each call starts from a fresh template, so building the same name twice leaves only the
  // components of the last call. The ASSERT macros need a function returning void, and a failure
  // in one ends this helper only, not the test that called it.
  static void Screen(const std::string& folder, const std::string& name, const CString& channelSet,
                     std::initializer_list<const TCHAR*> components) {
    CADODatabase database;
    // MakeDatabase has closed its own connection by the time it returns the path, so this one is
    // the only connection the fixture holds on the file.
    const CString path = MakeDatabase("Screens.emp", DataRoot() / "Screens" / folder / name);
    ASSERT_TRUE(database.Open(path));
    CRecScreenInfo info(&database, true);
    info.OpenTable(CADORecordset::openTable, false);
    info.AddNew();
    info.ChannelSet = channelSet;
    info.Description = _T("fixture screen");
    info.Update();
    CRecComponents rows(&database);
    rows.OpenTable(CADORecordset::openTable, false);
    for (const TCHAR* component : components) {
      rows.AddNew();
      rows.FileName = component;
      rows.Update();
    }
    // Both recordsets are closed before their database, and the database before the trailer is
    // written to the same file.
    info.Close();
    rows.Close();
    database.Close();
    // Current screens: the data-file check reads only their trailer.
    TScreenFileInfo trailer;
    // The trailer repeats the channel set of the information row, so the two sources agree
    // whichever of them is consulted.
    trailer.ChannelSet = channelSet;
    trailer.ScreenID = 1;
    ASSERT_TRUE(WriteScreenTrailer(trailer, path, true));
  }

  // Serves steps and prompts alike; for a prompt the screenType is not stored.
  struct ScriptStep {
    const TCHAR* voice;
    BYTE screenType;
    const TCHAR* screen;
  };

  // Writes one protocol row, then the steps, then the prompts, each table through its own
  // recordset that is closed before the next is opened. An empty list still leaves a valid script,
  // just one without steps or prompts.
  static void Script(const std::string& name, const CString& channelSet, const CString& picture,
                     const CString& excel, std::initializer_list<ScriptStep> steps,
                     std::initializer_list<ScriptStep> prompts = {}) {
    CADODatabase database;
    ASSERT_TRUE(database.Open(MakeDatabase("Protocols.emp", DataRoot() / "Scripts" / name)));
    CRecProtocol protocol(&database, true);
    protocol.OpenTable(CADORecordset::openTable, false);
    protocol.AddNew();
    protocol.Description = _T("fixture script");
    protocol.ChannelSet = channelSet;
    protocol.MainBitmap = picture;
    protocol.ExcelFileName = excel;
    protocol.Update();
    protocol.Close();
    CRecStep step(&database);
    step.OpenTable(CADORecordset::openTable, false);
    short number = 0;
    for (const ScriptStep& s : steps) {
      step.AddNew();
      step.ActivityNumber = 1;
      step.StepNumber = ++number;
      step.Voice = s.voice;
      step.ScreenType = s.screenType;
      step.InstrumentScreen = s.screen;
      step.Update();
    }
    step.Close();
    CRecPrompt prompt(&database);
    prompt.OpenTable(CADORecordset::openTable, false);
    for (const ScriptStep& p : prompts) {
      prompt.AddNew();
      prompt.ActivityNumber = 1;
      prompt.StepNumber = 1;
      // The counter runs on from the steps and does not restart: after four steps the first prompt
      // gets PromptNumber 5. All prompts belong to step 1 of activity 1.
      prompt.PromptNumber = ++number;
      prompt.Voice = p.voice;
      prompt.InstrumentScreen = p.screen;
      prompt.Update();
    }
    prompt.Close();
    database.Close();
  }

  // The callback sets fields between AddNew and Update, so it fills exactly one row and must not
  // call either itself. Fields it leaves alone keep what AddNew gave them.
  static void Favourite(const std::string& name, const std::function<void(CRecPresetInfo&)>& fill) {
    CADODatabase database;
    ASSERT_TRUE(database.Open(MakeDatabase("Presets.emp", DataRoot() / "Presets" / name)));
    CRecPresetInfo preset(&database, true);
    preset.OpenTable(CADORecordset::openTable, false);
    preset.AddNew();
    fill(preset);
    preset.Update();
    preset.Close();
    database.Close();
  }
};

// Base of all tests here. It adds cleared media folders and an empty package folder to what
// ContentTest prepares.
class ContentCopy : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    g_nShowAutoModifyMessage = 0;  // files of the fixture get their trailers without a question
    // The media folders are shared by every test of the data root.
    for (const char* folder : {"AVI", "Flash", "MIDI", "Pictures", "Stims", "Waves", "Sounds", "HTML5",
                               "Prompts", "ExcelReports", "Externals"}) {
      // A folder that does not exist is no error for remove_all. Channels, Screens, Scripts and
      // Presets are not cleared here, so a test should use names of its own for what it builds
      // there.
      fs::remove_all(DataRoot() / folder);
    }
    destination_ = outside_.path() / "package";
    fs::create_directories(destination_);
  }

  CString Destination() const { return SuitePath(destination_); }
  // Nothing was written beside the destination root, in its parent.
  void ExpectNothingOutsideTheDestination() const {
    // The tree covers every depth, including the package itself, whereas the loop after it looks
    // only at direct children of the temporary folder and accepts none but the package.
    EXPECT_EQ(TreeOf(outside_.path()).count("escape.wav"), 0u);
    for (const auto& entry : fs::directory_iterator(outside_.path())) EXPECT_EQ(entry.path(), destination_);
  }

  TempDir outside_;
  // A direct child of outside_, so a name climbing one level out of the package would land where
  // the check above looks.
  fs::path destination_;
};

TEST_F(ContentCopy, ScreenPackageHoldsItsChannelSetMediaAnimationsThumbnailAndDocument) {
  DataRootBuilder::ChannelSet("Pack.chs");
  // Seven components, one for each way a name can be treated. Gauge has no extension and is found
  // as an animation folder; plain has none either but matches no folder, and notes.png exists
  // nowhere. Those last two are passed over without a message, unlike a missing sound, which ends
  // the copy.
  DataRootBuilder::Screen("Pack", "Bars.scr", _T("Pack.chs"),
                          {_T("Chime.WAV"), _T("intro.avi"), _T("Rain.mid"), _T("Gauge"), _T("notes.png"),
                           _T("plain"), _T("Back.bmp")});
  Touch(DataRoot() / "Stims" / "Chime.WAV");         // a sound found only among the stimuli
  Touch(DataRoot() / "AVI" / "Linear" / "intro.avi");  // a video found only in a sub-folder
  Touch(DataRoot() / "MIDI" / "Rain.mid");
  Touch(DataRoot() / "Pictures" / "Back.bmp");
  Touch(DataRoot() / "Stims" / "Back.bmp", "the stimulus copy is not taken");
  Touch(DataRoot() / "HTML5" / "Linear" / "Gauge" / "index.html");
  Touch(DataRoot() / "HTML5" / "Linear" / "Gauge" / "img" / "needle.png");
  // A second Gauge with a different file in it: taking the wrong folder, or merging both, would
  // bring other.html into the tree.
  Touch(DataRoot() / "HTML5" / "Other" / "Gauge" / "other.html");
  Touch(DataRoot() / "Screens" / "Pack" / "Bars.jpg");
  Touch(DataRoot() / "Screens" / "Pack" / "Bars.pdf");
  // Present beside the pdf but absent from the expected tree: only the pdf is packed.
  Touch(DataRoot() / "Screens" / "Pack" / "Bars.doc");
  // Takes away just the write bits and leaves the file readable, so that the permission check
  // after the copy has something to detect.
  fs::permissions(DataRoot() / "MIDI" / "Rain.mid", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);

  MessageLog messages;
  EXPECT_TRUE(CopyContentItemWithDependencies(_T("Pack\\Bars.scr"), Destination(), contentItemScreen));
  EXPECT_TRUE(messages.texts.empty()) << CString(messages.texts.empty() ? CString() : messages.texts[0]);
  // Waves/ is expected although nothing lands in it, as the chime exists only among the stimuli.
  // The Linear sub-folder of the video is kept in the package and not flattened.
  const std::set<std::string> expected = {
      "Channels/", "Channels/Pack.chs",
      "Screens/", "Screens/Pack/", "Screens/Pack/Bars.scr", "Screens/Pack/Bars.jpg", "Screens/Pack/Bars.pdf",
      "Waves/", "Stims/", "Stims/Chime.WAV",
      "AVI/", "AVI/Linear/", "AVI/Linear/intro.avi",
      "MIDI/", "MIDI/Rain.mid",
      "Pictures/", "Pictures/Back.bmp",
      "HTML5/", "HTML5/Linear/", "HTML5/Linear/Gauge/", "HTML5/Linear/Gauge/index.html",
      "HTML5/Linear/Gauge/img/", "HTML5/Linear/Gauge/img/needle.png"};
  EXPECT_EQ(TreeOf(destination_), expected);
  EXPECT_EQ(ReadFile(destination_ / "Pictures" / "Back.bmp"), "media");
  // The read-only media file was made writable before it was copied.
  for (const fs::path& file : {DataRoot() / "MIDI" / "Rain.mid", destination_ / "MIDI" / "Rain.mid"})
    EXPECT_NE(fs::status(file).permissions() & fs::perms::owner_write, fs::perms::none) << file;

  // A second copy replaces what the first wrote.
  Touch(DataRoot() / "MIDI" / "Rain.mid", "newer");
  // The direct call takes file name and folder apart, where the item call above takes them joined
  // as Pack\Bars.scr.
  EXPECT_TRUE(CopyScreenWithDependencies(_T("Bars.scr"), Destination(), _T("Pack")));
  EXPECT_EQ(ReadFile(destination_ / "MIDI" / "Rain.mid"), "newer");
}

TEST_F(ContentCopy, MissingPiecesEndTheCopyWithTheirMessage) {
  DataRootBuilder::ChannelSet("Lost.chs");
  // The order of the components is the point: one that can be found, the missing one, and another
  // that can be found but must no longer be reached.
  DataRootBuilder::Screen("Lost", "Gone.scr", _T("Lost.chs"), {_T("here.mp3"), _T("lost.wav"), _T("after.mp3")});
  DataRootBuilder::Screen("Lost", "NoSet.scr", _T("Nowhere.chs"), {});
  Touch(DataRoot() / "Sounds" / "here.mp3");
  Touch(DataRoot() / "Sounds" / "after.mp3");
  fs::create_directories(destination_ / "Channels");
  fs::create_directories(destination_ / "Screens");
  MessageLog messages;

  // The component missing from all its folders is named, not a path; what
  // came before it stays, nothing after it (the screen itself last) is copied.
  EXPECT_FALSE(CopyScreenWithDependencies(_T("Gone.scr"), Destination(), _T("Lost")));
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(messages.texts[0], LoadLangString(3335) + _T("lost.wav"));
  EXPECT_TRUE(fs::exists(destination_ / "Channels" / "Lost.chs"));
  EXPECT_TRUE(fs::exists(destination_ / "Sounds" / "here.mp3"));
  // The folder for the missing sound is there even though no file was copied into it.
  EXPECT_TRUE(fs::is_directory(destination_ / "Waves"));
  EXPECT_FALSE(fs::exists(destination_ / "Sounds" / "after.mp3"));
  EXPECT_FALSE(fs::exists(destination_ / "Screens" / "Lost" / "Gone.scr"));

  // A missing channel set and a missing screen name their full source paths.
  EXPECT_FALSE(CopyScreenWithDependencies(_T("NoSet.scr"), Destination(), _T("Lost")));
  EXPECT_FALSE(CopyScreenWithDependencies(_T("Absent.scr"), Destination(), _T("Lost")));
  // The log keeps collecting across calls, so the two later failures are entries 1 and 2. ASSERT
  // rather than EXPECT stops the test before an index beyond the end is used.
  ASSERT_EQ(messages.texts.size(), 3u);
  EXPECT_EQ(messages.texts[1], LoadLangString(3335) + ShownPath(g_strDataRoot + _T("\\Channels\\Nowhere.chs")));
  EXPECT_EQ(messages.texts[2], LoadLangString(3335) + ShownPath(g_strDataRoot + _T("\\Screens\\Lost\\Absent.scr")));
  EXPECT_FALSE(fs::exists(destination_ / "Screens" / "Lost" / "NoSet.scr"));
}

TEST_F(ContentCopy, NamesThatLeadOutOfTheirFoldersAreRefused) {
  // Each of these exists where the name would lead below the data root.
  Touch(DataRoot().parent_path() / "escape.wav", "outside the data root");
  Touch(DataRoot() / "escape.wav", "in the data root itself");
  Touch(DataRoot() / "Waves" / "sub" / "x.wav");
  // The channel set exists, which leaves the component as the only reason for the refusals in the
  // loop.
  DataRootBuilder::ChannelSet("Hostile.chs.set");
  // Taken from the Waves folder, ..\..\escape.wav leads to the parent of the data root and
  // ../escape.wav to the data root itself, and both files exist there. sub\x.wav never leaves
  // Waves and exists too, yet is refused: a component must be a plain name, with either kind of
  // slash ruled out.
  const struct {
    const TCHAR* component;
  } cases[] = {{_T("..\\..\\escape.wav")}, {_T("../escape.wav")}, {_T("sub\\x.wav")}, {_T("..")}, {_T("sub/x.wav")}};
  for (const auto& c : cases) {
    SCOPED_TRACE(CString(c.component));
    // Each case starts from an empty package, so that files of an earlier one cannot hide or cause
    // a failure.
    fs::remove_all(destination_);
    fs::create_directories(destination_ / "Channels");
    fs::create_directories(destination_ / "Screens");
    DataRootBuilder::Screen("Hostile", "Evil.scr", _T("Hostile.chs.set"), {c.component});
    // Created inside the loop, after the screen is built, so that the count of one covers a single
    // copy. The destructor puts the previous responder back before the next round.
    MessageLog messages;
    EXPECT_FALSE(CopyScreenWithDependencies(_T("Evil.scr"), Destination(), _T("Hostile")));
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_GE(messages.texts[0].Find(c.component), 0);
    EXPECT_GE(messages.texts[0].Find(_T("123")), 0);  // the invalid-name code of the copy-error report
    EXPECT_FALSE(fs::exists(destination_ / "Screens" / "Hostile" / "Evil.scr"));
    const auto tree = TreeOf(destination_);
    for (const std::string& entry : tree) EXPECT_EQ(entry.find("escape"), std::string::npos) << entry;
    EXPECT_EQ(tree.count("Waves/sub/x.wav"), 0u);
    ExpectNothingOutsideTheDestination();
  }
  // A hostile channel set named by a screen, and a hostile screen item.
  fs::remove_all(destination_);
  fs::create_directories(destination_ / "Channels");
  fs::create_directories(destination_ / "Screens");
  // From the Channels folder this name leads straight back to an existing file, so the refusal
  // comes from the form of the name and not from a missing file. The item below does the same from
  // Screens\Hostile.
  DataRootBuilder::Screen("Hostile", "Set.scr", _T("..\\Channels\\Hostile.chs.set"), {});
  MessageLog messages;
  EXPECT_FALSE(CopyScreenWithDependencies(_T("Set.scr"), Destination(), _T("Hostile")));
  EXPECT_FALSE(CopyContentItemWithDependencies(_T("Hostile\\..\\..\\Channels\\Hostile.chs.set"), Destination(),
                                               contentItemScreen));
  ASSERT_EQ(messages.texts.size(), 2u);
  EXPECT_GE(messages.texts[0].Find(_T("..\\Channels\\Hostile.chs.set")), 0);
  EXPECT_GE(messages.texts[1].Find(_T("..\\..\\Channels\\Hostile.chs.set")), 0);
  // The screen's folder may have been created by then, but no file may be in any of the three.
  EXPECT_EQ(TreeOf(destination_), (std::set<std::string>{"Channels/", "Screens/", "Screens/Hostile/"}));
  ExpectNothingOutsideTheDestination();
}

TEST_F(ContentCopy, ScriptPackageHoldsItsPictureTemplateVoicesAndScreens) {
  DataRootBuilder::ChannelSet("Calm.chs");
  DataRootBuilder::Screen("Calm", "One.scr", _T("Calm.chs"), {});
  DataRootBuilder::Screen("Calm", "Two.scr", _T("Calm.chs"), {});
  DataRootBuilder::Screen("Calm", "Skipped.scr", _T("Calm.chs"), {});
  // One.scr and hello.wav are each named twice and packed once. The second step has its voice
  // packed though its screen is left out. Missing.scr is reported, but the remaining steps and
  // prompts are still handled and the copy succeeds.
  DataRootBuilder::Script("Calm.prt", _T("Calm.chs"), _T("cover.jpg"), _T("report.xls"),
                          {{_T("hello.wav"), 0, _T("One.scr")},
                           {_T("hello.wav"), 1, _T("Skipped.scr")},  // screen type 1 shows no instrument screen
                           {_T("silent.wav"), 0, _T("Missing.scr")},
                           {_T(""), 0, _T("One.scr")}},
                          {{_T("prompt.wav"), 0, _T("Two.scr")}});
  Touch(DataRoot() / "Pictures" / "cover.jpg");
  Touch(DataRoot() / "ExcelReports" / "report.xls");
  Touch(DataRoot() / "Prompts" / "hello.wav");
  Touch(DataRoot() / "Prompts" / "prompt.wav");  // silent.wav is missing: skipped without a message
  fs::create_directories(destination_ / "Channels");
  fs::create_directories(destination_ / "Screens");

  MessageLog messages;
  EXPECT_TRUE(CopyScriptWithDependencies(_T("Calm.prt"), Destination(), scriptCopyNamed));
  // Only the screen missing below the data root was told.
  ASSERT_EQ(messages.texts.size(), 1u);
  // The step gives only a file name; the folder Calm comes from the script's channel set Calm.chs.
  EXPECT_EQ(messages.texts[0], LoadLangString(3335) + ShownPath(g_strDataRoot + _T("\\Screens\\Calm\\Missing.scr")));
  const std::set<std::string> expected = {
      "Channels/", "Channels/Calm.chs", "Screens/", "Screens/Calm/", "Screens/Calm/One.scr", "Screens/Calm/Two.scr",
      "Scripts/", "Scripts/Calm.prt", "Pictures/", "Pictures/cover.jpg", "ExcelReports/", "ExcelReports/report.xls",
      "Prompts/", "Prompts/hello.wav", "Prompts/prompt.wav"};
  EXPECT_EQ(TreeOf(destination_), expected);
}

TEST_F(ContentCopy, SessionModeCopiesTheScriptTheSessionRanWithItsRecordedScreens) {
  DataRootBuilder::ChannelSet("Ran.chs");
  DataRootBuilder::Screen("Ran", "Shown.scr", _T("Ran.chs"), {});
  DataRootBuilder::Screen("Ran", "Prompted.scr", _T("Ran.chs"), {});
  DataRootBuilder::Screen("Ran", "Feedback.scr", _T("Ran.chs"), {});
  // The step names a screen that the session did not record, so Feedback.scr in the package would
  // mean the steps had been read instead of the session.
  DataRootBuilder::Script("Ran.prt", _T("Ran.chs"), _T(""), _T(""), {{_T(""), 0, _T("Feedback.scr")}});
  // Its channel set does not exist. The copy still succeeds without a message, which shows that
  // nothing this script depends on is packed.
  DataRootBuilder::Script("Named.prt", _T("Missing.chs"), _T(""), _T(""), {});
  // These two globals select the session folder: client 4 and session 2 give Clients\4\Sess0002,
  // the session number padded to four digits.
  g_nCurrentClientID = 4;
  g_nCurrentSessionID = 2;
  CADODatabase working;
  ASSERT_TRUE(working.Open(MakeDatabase("Protocol.emp", DataRoot() / "Clients" / "4" / "Sess0002" / "Protocol.dat")));
  CRecProtocolInfo info(&working);
  info.OpenTable(CADORecordset::openTable, false);
  info.AddNew();
  info.ProtocolFileName = _T("Ran.prt");
  info.Update();
  info.Close();
  CRecStepDurations steps(&working);
  steps.OpenTable(CADORecordset::openTable, false);
  // Hidden.scr is never built. Its step type 1 must make the copy pass over it; otherwise the
  // missing file would be reported and the empty log below would fail.
  for (const auto& [type, screen] : {std::pair<BYTE, const TCHAR*>{0, _T("Shown.scr")}, {1, _T("Hidden.scr")}}) {
    steps.AddNew();
    steps.StepType = type;
    steps.ScreenName = screen;
    steps.Update();
  }
  steps.Close();
  CRecPromptDurations prompts(&working);
  prompts.OpenTable(CADORecordset::openTable, false);
  prompts.AddNew();
  prompts.ScreenName = _T("Prompted.scr");
  prompts.Update();
  prompts.Close();
  // The working file has to be closed before the copy reads the recorded screens from it.
  working.Close();
  fs::create_directories(destination_ / "Channels");
  fs::create_directories(destination_ / "Screens");

  // The name passed in must exist; the one the session ran is copied, with
  // the screens the session recorded, not those of the script's steps.
  MessageLog messages;
  EXPECT_TRUE(CopyScriptWithDependencies(_T("Named.prt"), Destination(), scriptCopyCurrentSession));
  EXPECT_TRUE(messages.texts.empty());
  EXPECT_EQ(TreeOf(destination_),
            (std::set<std::string>{"Channels/", "Channels/Ran.chs", "Screens/", "Screens/Ran/", "Screens/Ran/Shown.scr",
                                   "Screens/Ran/Prompted.scr", "Scripts/", "Scripts/Ran.prt"}));
  // The globals outlive the test, so they go back to 0 for the tests that follow.
  g_nCurrentClientID = 0;
  g_nCurrentSessionID = 0;
}

TEST_F(ContentCopy, AScreenOfAnOlderLayoutIsReportedAsOutdated) {
  DataRootBuilder::ChannelSet("Old.chs");
  DataRootBuilder::Screen("Old", "Old.scr", _T("Old.chs"), {});
  CADODatabase database;
  ASSERT_TRUE(database.Open(SuitePath(DataRoot() / "Screens" / "Old" / "Old.scr")));
  // Only the component table goes; the information row with its channel set is left in place.
  ASSERT_TRUE(database.Execute(_T("DROP TABLE Components")));
  database.Close();
  fs::create_directories(destination_ / "Screens");
  MessageLog messages;
  EXPECT_FALSE(CopyScreenWithDependencies(_T("Old.scr"), Destination(), _T("Old")));
  ASSERT_EQ(messages.texts.size(), 1u);
  // Looks just for the name of the utility, so the wording around it may change with the language
  // texts.
  EXPECT_GE(messages.texts[0].Find(_T("ScreenMender")), 0) << messages.texts[0];
  EXPECT_FALSE(fs::exists(destination_ / "Screens" / "Old" / "Old.scr"));
}

TEST_F(ContentCopy, ScriptFailuresAndHostileVoices) {
  DataRootBuilder::Script("NoSet.prt", _T("Absent.chs"), _T(""), _T(""), {});
  DataRootBuilder::ChannelSet("Voice.chs");
  // Screen type 1 and an empty screen name leave the voice as the only thing that can fail. A
  // voice that is merely missing is skipped silently, but one whose name climbs out of its folder
  // ends the copy with a message.
  DataRootBuilder::Script("Voice.prt", _T("Voice.chs"), _T(""), _T(""), {{_T("..\\..\\escape.wav"), 1, _T("")}});
  Touch(DataRoot().parent_path() / "escape.wav");
  fs::create_directories(destination_ / "Channels");
  fs::create_directories(destination_ / "Screens");
  MessageLog messages;
  EXPECT_FALSE(CopyScriptWithDependencies(_T("NoSet.prt"), Destination(), scriptCopyNamed));
  EXPECT_FALSE(CopyScriptWithDependencies(_T("Voice.prt"), Destination(), scriptCopyNamed));
  ASSERT_EQ(messages.texts.size(), 2u);
  EXPECT_EQ(messages.texts[0], LoadLangString(3335) + ShownPath(g_strDataRoot + _T("\\Channels\\Absent.chs")));
  EXPECT_GE(messages.texts[1].Find(_T("..\\..\\escape.wav")), 0);
  // Neither script reached the destination; the hostile voice went nowhere.
  EXPECT_FALSE(fs::exists(destination_ / "Scripts" / "NoSet.prt"));
  EXPECT_FALSE(fs::exists(destination_ / "Scripts" / "Voice.prt"));
  ExpectNothingOutsideTheDestination();
}

TEST_F(ContentCopy, FavouritesCopyTheirSetsScreensAndScripts) {
  DataRootBuilder::ChannelSet("Fav.chs");
  DataRootBuilder::ChannelSet("Review.chs");
  DataRootBuilder::Screen("Fav", "A.scr", _T("Fav.chs"), {});
  DataRootBuilder::Screen("Fav", "B.scr", _T("Fav.chs"), {});
  DataRootBuilder::Screen("Review", "R.scr", _T("Review.chs"), {});
  // The script's screen is looked up in Screens\Fav because its channel set is Fav.chs, even
  // though the script itself is called Run.
  DataRootBuilder::Script("Run.prt", _T("Fav.chs"), _T(""), _T(""), {{_T(""), 0, _T("A.scr")}});
  // The screen counts decide which names are used. With ODScreenNumber 1 only A.scr is taken from
  // the first list, so B.scr reaches the package solely through the second list, whose count is 2.
  DataRootBuilder::Favourite("Open.fvr", [](CRecPresetInfo& p) {
    p.OpenSession = TRUE;
    p.ODChannelSetFileName = _T("Fav.chs");
    p.ODScreenNumber = 1;
    p.ODScreen1FileName = _T("A.scr");
    p.ODScreen2FileName = _T("B.scr");  // beyond the count: not copied
    p.RRChannelSetFileName = _T("Fav.chs");
    p.RRScreenNumber = 2;
    p.RRScreen1FileName = _T("A.scr");  // already packed: not copied again
    p.RRScreen2FileName = _T("B.scr");
    p.ExcelFileName = _T("missing.xls");  // a missing template is no failure
  });
  // Names the same script for both roles, and it appears once in the package. Fav.chs and A.scr
  // are not named here at all; they arrive as dependencies of Run.prt, while the Review files come
  // from the favourite's own fields.
  DataRootBuilder::Favourite("Scripted.fvr", [](CRecPresetInfo& p) {
    p.ScriptFileName = _T("Run.prt");
    p.ReviewScriptFileName = _T("Run.prt");
    p.RRChannelSetFileName = _T("Review.chs");
    p.RRScreenNumber = 1;
    p.RRScreen1FileName = _T("R.scr");
  });
  // Made straight from the template, without the row that Favourite would add.
  MakeDatabase("Presets.emp", DataRoot() / "Presets" / "Empty.fvr");

  MessageLog messages;
  EXPECT_TRUE(CopyContentItemWithDependencies(_T("Open.fvr"), Destination(), contentItemFavourite));
  EXPECT_TRUE(messages.texts.empty());
  // ExcelReports/ is expected empty, because the template named by the favourite does not exist.
  // The second favourite names no template, and its tree has no such folder.
  EXPECT_EQ(TreeOf(destination_), (std::set<std::string>{"Channels/", "Channels/Fav.chs", "Screens/", "Screens/Fav/",
                                                          "Screens/Fav/A.scr", "Screens/Fav/B.scr", "Presets/",
                                                          "Presets/Open.fvr", "ExcelReports/"}));

  // The package folder is not created again, so the item copy has to make it along with every
  // folder below it.
  fs::remove_all(destination_);
  EXPECT_TRUE(CopyContentItemWithDependencies(_T("Scripted.fvr"), Destination(), contentItemFavourite));
  EXPECT_TRUE(messages.texts.empty());
  EXPECT_EQ(TreeOf(destination_),
            (std::set<std::string>{"Channels/", "Channels/Fav.chs", "Channels/Review.chs", "Screens/",
                                   "Screens/Fav/", "Screens/Fav/A.scr", "Screens/Review/", "Screens/Review/R.scr",
                                   "Scripts/", "Scripts/Run.prt", "Presets/", "Presets/Scripted.fvr"}));

  // The favourite is packed before its empty information table is found.
  EXPECT_FALSE(CopyFavouriteWithDependencies(_T("Empty.fvr"), Destination()));
  // Both earlier copies left the shared log empty, so the single entry belongs to the last call.
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(messages.texts[0], LoadLangString(3338));
  EXPECT_TRUE(fs::exists(destination_ / "Presets" / "Empty.fvr"));
}

TEST_F(ContentCopy, ContentItemsByKindOnAWorkerThread) {
  DataRootBuilder::ChannelSet("Item.chs");
  DataRootBuilder::Screen("Item", "S.scr", _T("Item.chs"), {});
  // Lies directly in Screens, outside any channel set's folder. It exists, and so gets a different
  // message from None.scr, which does not.
  Touch(DataRoot() / "Screens" / "Loose.scr");
  MessageLog messages;
  // The packagers call from their worker threads; the messages block there.
  std::vector<bool> answers;
  // Only the worker writes the answers, and they are read after join, so no lock is needed. The
  // log belongs to the main thread but outlives the worker, whose message boxes it answers.
  std::thread worker([&] {
    answers.push_back(CopyContentItemWithDependencies(_T("Item\\S.scr"), Destination(), contentItemScreen));
    answers.push_back(CopyContentItemWithDependencies(_T("Loose.scr"), Destination(), contentItemScreen));
    answers.push_back(CopyContentItemWithDependencies(_T("None.scr"), Destination(), contentItemScreen));
    // Kind 4 matches none of the kinds used here and is turned down without a message, even though
    // the screen itself exists. That is why three failures leave only two texts.
    answers.push_back(CopyContentItemWithDependencies(_T("Item\\S.scr"), Destination(), 4));
  });
  worker.join();
  EXPECT_EQ(answers, (std::vector<bool>{true, false, false, false}));
  ASSERT_EQ(messages.texts.size(), 2u);
  EXPECT_EQ(messages.texts[0], LoadLangString(3337));
  EXPECT_EQ(messages.texts[1], LoadLangString(3335) + ShownPath(g_strDataRoot + _T("\\Screens\\None.scr")));
  EXPECT_TRUE(fs::exists(destination_ / "Screens" / "Item" / "S.scr"));
}

}  // namespace
