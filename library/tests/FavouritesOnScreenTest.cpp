// The favourites editor in the real Focusline on a private X server: opened
// by the launcher's Tools menu from the keyboard, its Add command starting
// the edit flow with the welcome dialog, which Cancel leaves; then a new
// open-display favourite added through every dialog of the flow and saved,
// all by real X input.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "ChildProcess.h"
#include "FocuslineWalk.h"
#include "ScopedEnvironment.h"
#include "ScreenFixtures.h"
#include "XvfbServer.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/FileInfoReaders.h"
#include "datafiles/LanguageTexts.h"
#include "db/SettingsRecords.h"
#include "library/CFavouriteEditorWelcome.h"
#include "review/CScreenPreviewList.h"
#include "review/CSelectChannelSet.h"
#include "review/CSelectRejectionChannels.h"
#include "review/CSelectReviewScreens.h"
#include "review/CSelectScreens.h"
#include "review/CSetODStatistics.h"
#include "session/CSaveFavourite.h"

namespace {

namespace fs = std::filesystem;
using namespace focuslinex;
using namespace std::chrono_literals;
using testx::ChildProcess;
using testx::Xdo;

void SaveStep(const std::string& name) { SaveScreen("favourites-on-screen-" + name + ".png"); }

// A channel set with a value to take statistics of and one of its screens,
// made where the in-process tests make them, before the program's data
// root takes over the environment.
void WriteContent() {
  sessiontest::FreshDataRoot();
  const CString set = reviewtest::MakeChannelSet();
  reviewtest::AddVirtualChannel(set, 103, 0, 0, _T("Alpha"));
  TChannelSetFileInfo info;
  info.Description = _T("Set");
  ASSERT_TRUE(WriteChannelSetTrailer(info, set, true));
  reviewtest::MakeScreen({"a.scr", _T("Alpha")});
}

void CarryContent(const fs::path& root) {
  fs::create_directories(root);
  for (const char* folder : {"Channels", "Screens"})
    fs::copy(sessiontest::DataRoot() / folder, root / folder, fs::copy_options::recursive);
}

// The next window the program shows with the numbered caption.
std::optional<Shown> Next(ProgramWindows& windows, int caption, const char* step) {
  auto shown = windows.AwaitNew(Captioned(caption));
  if (!shown) {
    SaveStep(std::string("missing-") + step);
    ADD_FAILURE() << "no window " << caption << " at " << step;
    return std::nullopt;
  }
  SaveStep(step);
  return shown;
}

// A button of the dialog clicked, and the dialog gone.
testing::AssertionResult Press(ProgramWindows& windows, const Shown& dialog, UINT templateId, int button) {
  if (!ClickIn(dialog, TemplatePlaces(templateId).Centre(button))) return testing::AssertionFailure() << "no click";
  if (!windows.AwaitGone(dialog)) {
    SaveStep("stayed");
    return testing::AssertionFailure() << "the dialog stayed";
  }
  return testing::AssertionSuccess();
}

// The next dialog, which must have the numbered caption, the first row of
// its list picked, and OK.
testing::AssertionResult PickFirstThenOk(ProgramWindows& windows, int caption, const char* step, UINT templateId,
                                         int listId) {
  const auto dialog = Next(windows, caption, step);
  if (!dialog) return testing::AssertionFailure() << "no dialog";
  const testing::AssertionResult picked = PickFirstRow(*dialog, templateId, listId);
  if (!picked) return picked;
  return Press(windows, *dialog, templateId, IDOK);
}

TEST(FavouritesOnScreen, TheLauncherOpensTheEditorWhereAFavouriteIsAddedAndSaved) {
  testx::XvfbServer server({focuslinex::kScreen});
  ASSERT_NO_FATAL_FAILURE(WriteContent());
  EmptyDataRoot dataRoot;
  const fs::path root = dataRoot.Path();
  ASSERT_NO_FATAL_FAILURE(CarryContent(root));
  // Links a favourite may get stay in the test's own folders.
  ScopedEnvironment links;
  links.Set("AURELON_COMMON_PROGRAMS", (root / "menu").string());
  links.Set("AURELON_COMMON_DESKTOP", (root / "desktop").string());
  links.Set("AURELON_APPDATA", (root / "config").string());

  // The dialogs' templates, for the places of their controls.
  { CFavouriteEditorWelcome registers(nullptr); }
  { CSelectScreens registers(nullptr, 1); }
  { CSetODStatistics registers(nullptr, 4, FALSE); }
  { CSelectChannelSet registers(0, nullptr, 1); }
  { CSelectReviewScreens registers(nullptr, true, 2, true); }
  { CSelectRejectionChannels registers(nullptr, 1, nullptr); }
  { CSaveFavourite registers(nullptr, true, CString()); }

  ChildProcess program(AURELON_FOCUSLINE);
  ProgramWindows windows(program.Pid());
  ASSERT_TRUE(WaitForLauncher(std::chrono::steady_clock::now(), kPatience));
  ASSERT_TRUE(DismissFileNamesHint(false));
  ASSERT_TRUE(AwaitScreen(LauncherShown));
  windows.KnowAllShown();

  // Tools by its underlined letter, then Favourites Editor.
  ASSERT_TRUE(ClickAt(300, 300));
  ASSERT_TRUE(Xdo("key alt+h"));
  ASSERT_TRUE(AwaitWindow("--classname AurelonPopupMenu")) << "Tools did not drop down";
  // Favourites Editor is the first item, highlighted when the menu opens.
  ASSERT_TRUE(Xdo("key Return"));
  const auto editor = AwaitCaption(2227);
  SaveScreen("favourites-editor-on-screen.png");
  ASSERT_TRUE(editor) << "the favourites editor did not open";
  EXPECT_TRUE(fs::is_directory(root / "Presets")) << "made when missing";
  windows.KnowAllShown();

  // Favourite, then Add Favourite: the editor steps aside for the welcome.
  const auto addFavourite = [&] {
    ASSERT_TRUE(Xdo("key alt+f"));
    ASSERT_TRUE(AwaitWindow("--classname AurelonPopupMenu")) << "Favourite did not drop down";
    ASSERT_TRUE(Xdo("key Return"));
  };
  ASSERT_NO_FATAL_FAILURE(addFavourite());
  const auto welcome = AwaitCaption(2228);
  ASSERT_TRUE(welcome) << "the welcome dialog did not open";
  SaveScreen("favourites-welcome-on-screen.png");
  // Cancel brings the editor back.
  ASSERT_TRUE(Xdo("key Escape"));
  const auto back = AwaitShownCaption(2227);
  ASSERT_TRUE(back) << "the editor did not come back";
  ASSERT_TRUE(AwaitFocus(*back)) << "the editor did not take the keyboard back";
  windows.KnowAllShown();

  // Again, now walked to the end: an open-display favourite (the welcome's
  // first choice) of the set's one screen.
  ASSERT_NO_FATAL_FAILURE(addFavourite());
  const auto kind = Next(windows, 2228, "1-welcome");
  ASSERT_TRUE(kind);
  ASSERT_TRUE(Press(windows, *kind, CFavouriteEditorWelcome::IDD, IDOK));

  const auto screens = Next(windows, 196, "2-screens");
  ASSERT_TRUE(screens);
  ASSERT_TRUE(PickFirstRow(*screens, CSelectScreens::IDD, CSelectScreens::kSetListId));
  ASSERT_TRUE(PickFirstRow(*screens, CSelectScreens::IDD, CScreenPreviewList::kListId));
  ASSERT_TRUE(Press(windows, *screens, CSelectScreens::IDD, IDOK));

  // One screen needs no order: the recording statistics come next, where
  // the set's one value is chosen; then the review's channel set.
  ASSERT_TRUE(PickFirstThenOk(windows, 644, "3-recording-statistics", CSetODStatistics::IDD, CSetODStatistics::kListId));
  ASSERT_TRUE(PickFirstThenOk(windows, 750, "4-review-channel-set", CSelectChannelSet::IDD, CSelectChannelSet::kListId));

  // A new favourite reviewed with its recording set starts from the
  // recording's statistics; Cancel goes on without review statistics.
  const auto review = Next(windows, 644, "5-review-statistics");
  ASSERT_TRUE(review);
  EXPECT_TRUE(OnlyFirstRowMarked(*review, CSetODStatistics::IDD, CSetODStatistics::kListId, 185));
  ASSERT_TRUE(Press(windows, *review, CSetODStatistics::IDD, IDCANCEL));

  ASSERT_TRUE(PickFirstThenOk(windows, 2035, "6-review-screens", CSelectReviewScreens::IDD, CScreenPreviewList::kListId));

  // No rejection rules: Cancel.
  const auto rejection = Next(windows, 431, "7-rejection");
  ASSERT_TRUE(rejection);
  ASSERT_TRUE(Press(windows, *rejection, CSelectRejectionChannels::IDD, IDCANCEL));

  // Keep the favourite: Yes.
  const auto keep = windows.AwaitNew(ProgramMessage());
  ASSERT_TRUE(keep) << "no question whether to keep the favourite";
  SaveStep("8-keep");
  ASSERT_TRUE(ClickIn(*keep, MessageBoxButton(*keep, 0, 2)));
  ASSERT_TRUE(windows.AwaitGone(*keep));

  const auto save = Next(windows, 2236, "9-save");
  ASSERT_TRUE(save);
  const TemplatePlaces savePlaces(CSaveFavourite::IDD);
  ASSERT_TRUE(TypeIntoEmptyField(*save, savePlaces, CSaveFavourite::kDescriptionId, "Calm walk"));
  ASSERT_TRUE(TypeIntoEmptyField(*save, savePlaces, CSaveFavourite::kFileNameId, "calm"));
  SaveStep("10-save-typed");
  ASSERT_TRUE(Press(windows, *save, CSaveFavourite::IDD, IDOK));

  // The saved favourite is whole in "Presets" with what was chosen.
  const fs::path saved = root / "Presets" / "calm.fvr";
  ASSERT_TRUE(AwaitScreen([&](const display::ScreenCapture&) { return fs::exists(saved); })) << saved;
  const auto withFavourite = AwaitShownCaption(2227);
  ASSERT_TRUE(withFavourite) << "the editor did not come back";
  SaveStep("11-editor-with-favourite");
  TFavouriteFileInfo info;
  ASSERT_TRUE(ReadFavouriteFileInfo(info, sessiontest::SuitePath(saved), true));
  EXPECT_EQ(info.Description, CString(_T("Calm walk")));
  EXPECT_EQ(info.OpenSession, 1);
  {
    CADODatabase database;
    ASSERT_TRUE(database.Open(sessiontest::SuitePath(saved)));
    CRecPresetInfo row(&database, false);
    row.OpenTable(CADORecordset::openTable, true);
    ASSERT_FALSE(row.IsEOF());
    EXPECT_EQ(CString(row.ODChannelSetFileName), CString(_T("set.chs")));
    EXPECT_EQ(CString(row.ODScreen1FileName), CString(_T("a.scr")));
    EXPECT_EQ(CString(row.RRScreen1FileName), CString(_T("a.scr")));
    CADORecordset statistics(&database);
    statistics.Open(CADORecordset::openQuery, _T("SELECT * FROM ODStatistics WHERE VirtualChannelNumber = 103"), true);
    EXPECT_EQ(statistics.GetRecordCount(), 1) << "the recording's statistic";
  }

  ASSERT_TRUE(AwaitFocus(*withFavourite)) << "the editor did not take the keyboard back";
  ASSERT_TRUE(Xdo("key Escape"));
  ASSERT_TRUE(AwaitScreen(LauncherShown)) << "the launcher did not come back";
  const POINT exit = focuslinex::kButtonFaces[5];
  ASSERT_TRUE(ClickAt(exit.x + 20, exit.y));
  EXPECT_EQ(program.WaitFor(kPatience), std::optional<int>(0));
}

}  // namespace
