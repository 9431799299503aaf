// The favourites editor: its suite-name and category filters, the sorted
// list, the one components warning of an opening, and deleting favourites
// with their links.
#include <gtest/gtest.h>

#include "FavouriteLinks.h"
#include "FavouritesFixture.h"
#include "datafiles/SessionValues.h"
#include "library/CFavouritesEditor.h"
#include "session/CSaveFavourite.h"

namespace {

using namespace favouritestest;
using namespace reviewtest;
using Editor = CFavouritesEditor;

// The combo boxes' built-in entries carry a leading space, and the expected lists have them ahead
// of the names taken from the favourites.
CString Blank(int text) { return _T(" ") + LoadLangString(text); }

class FavouritesEditorTest : public FavouritesTest {
 protected:
  // Warnings are answered OK; the delete question (169) `deleteAnswer`.
  void Open(const std::function<void(HWND)>& drive, INT_PTR deleteAnswer = IDNO) {
    // The question is recognised by its text up to the %d, because the number of files is already
    // filled in when the box appears.
    moreRules = [deleteAnswer](win32::ScriptedResponder& responder) {
      responder.OnMessageBox(Text(169).substr(0, Text(169).find(u"%d")), deleteAnswer);
    };
    Editor editor(nullptr, &RunSaveFavouriteDialog);
    // Returns once the editor has closed, so callers can check the boxes and the files on disk
    // straight after Open.
    Run(editor, Editor::IDD, drive);
  }
};

TEST_F(FavouritesEditorTest, MissingOrEmptyPresetsShowsNothingAndMakesTheFolder) {
  // The order matters: the first pass removes the folder and the editor makes it again, and the
  // second pass then finds that folder there and empty.
  for (const bool missing : {true, false}) {
    if (missing) fs::remove_all(Presets());
    Open([](HWND hwnd) {
      // Without favourites even the built-in entries for all and for none are absent.
      EXPECT_EQ(ComboOf(hwnd, Editor::kSuite).GetCount(), 0);
      EXPECT_EQ(ComboOf(hwnd, Editor::kCategory).GetCount(), 0);
      EXPECT_EQ(ListOf(hwnd, Editor::kList).GetItemCount(), 0);
    });
    EXPECT_TRUE(fs::is_directory(Presets()));
    EXPECT_TRUE(boxes.empty());
  }
}

// The menu bar sits above the template's client area, so the row of
// buttons along the bottom shows whole.
TEST_F(FavouritesEditorTest, TheMenuBarLeavesTheButtonsWhole) {
  bool barShown = false;
  // Starts with a value that cannot match the expected empty list, so the test fails if the window
  // was never driven.
  std::vector<int> cut{-1};
  Open([&](HWND hwnd) {
    barShown = ::GetMenu(hwnd) != nullptr;
    cut = testsupport::ControlsCutOffAtTheBottom(hwnd);
  });
  EXPECT_TRUE(barShown);
  EXPECT_EQ(cut, std::vector<int>{});
}

TEST_F(FavouritesEditorTest, SuiteNameAndCategoryFilterTheList) {
  // Sleep and SLEEP differ only in case and must give one entry. The other two favourites have no
  // suite name, and none.fvr has no category either, which brings in the entries for an empty
  // value.
  SaveFavourite({"sleep1.fvr", _T("Deep"), _T("Relax"), _T("Sleep")});
  SaveFavourite({"sleep2.fvr", _T("Light"), _T("Train"), _T("SLEEP")});
  SaveFavourite({"plain.fvr", _T("Plain"), _T("Focus")});
  SaveFavourite({"none.fvr", _T("Bare")});
  Open([](HWND hwnd) {
    EXPECT_EQ(ComboTexts(hwnd, Editor::kSuite), (std::vector<CString>{Blank(956), Blank(966), _T("Sleep")}))
        << "a suite name once whatever its case, the empty one as its entry";
    EXPECT_EQ(SelectedComboText(hwnd, Editor::kSuite), Blank(956));
    EXPECT_EQ(Column(hwnd, Editor::kList, 1).size(), 4u);
    // Each step starts from the state the step before it left, so the steps cannot be reordered or
    // run alone.
    struct Step {
      int combo;
      CString pick;
      std::vector<CString> categories;  // of the combo after the pick
      CString chosenCategory;
      std::vector<CString> files;  // listed, by description
    };
    // Files are expected in the order of their descriptions: for all suite names Bare, Deep,
    // Light, Plain gives none, sleep1, sleep2, plain. The entry for an empty category is there
    // only if a favourite of the chosen suite name has none, so it is absent under Sleep, where
    // the two have Relax and Train.
    const Step steps[] = {
        {Editor::kSuite, Blank(966), {Blank(1403), Blank(933), _T("Focus")}, Blank(1403), {_T("none.fvr"), _T("plain.fvr")}},
        {Editor::kCategory, _T("Focus"), {Blank(1403), Blank(933), _T("Focus")}, _T("Focus"), {_T("plain.fvr")}},
        {Editor::kCategory, Blank(933), {Blank(1403), Blank(933), _T("Focus")}, Blank(933), {_T("none.fvr")}},
        {Editor::kSuite, _T("Sleep"), {Blank(1403), _T("Relax"), _T("Train")}, Blank(1403),
         {_T("sleep1.fvr"), _T("sleep2.fvr")}},
        {Editor::kCategory, _T("Train"), {Blank(1403), _T("Relax"), _T("Train")}, _T("Train"), {_T("sleep2.fvr")}},
        // The category is not under this suite name: the filter falls back to all.
        {Editor::kSuite, Blank(966), {Blank(1403), Blank(933), _T("Focus")}, Blank(1403), {_T("none.fvr"), _T("plain.fvr")}},
        {Editor::kSuite, Blank(956), {Blank(1403), Blank(933), _T("Focus"), _T("Relax"), _T("Train")}, Blank(1403),
         {_T("none.fvr"), _T("sleep1.fvr"), _T("sleep2.fvr"), _T("plain.fvr")}},
    };
    for (const Step& step : steps) {
      PickComboEntry(hwnd, step.combo, step.pick);
      EXPECT_EQ(ComboTexts(hwnd, Editor::kCategory), step.categories) << CString(step.pick);
      EXPECT_EQ(SelectedComboText(hwnd, Editor::kCategory), step.chosenCategory) << CString(step.pick);
      EXPECT_EQ(Column(hwnd, Editor::kList, 1), step.files) << CString(step.pick);
    }
  });
  EXPECT_TRUE(boxes.empty());
}

TEST_F(FavouritesEditorTest, CurrentFavouriteChoosesItsSuiteNameAndCategory) {
  SaveFavourite({"a.fvr", _T("A"), _T("Relax"), _T("Sleep")});
  SaveFavourite({"b.fvr", _T("B"), _T("Focus"), _T("Work")});
  // Set before the editor opens, since the filters are expected to be on this favourite from the
  // start; a.fvr is then filtered out.
  g_strCurrentFavourite = _T("b.fvr");
  Open([](HWND hwnd) {
    EXPECT_EQ(SelectedComboText(hwnd, Editor::kSuite), _T("Work"));
    EXPECT_EQ(SelectedComboText(hwnd, Editor::kCategory), _T("Focus"));
    EXPECT_EQ(Column(hwnd, Editor::kList, 1), std::vector<CString>{_T("b.fvr")});
  });
  // The variable is global, so a name left in it would preset the filters in later tests.
  g_strCurrentFavourite.Empty();
}

TEST_F(FavouritesEditorTest, ListIsSortedByDescriptionAndByTheClickedColumn) {
  SaveFavourite({"1.fvr", _T("beta"), _T(""), _T(""), true, 46002.0});
  SaveFavourite({"2.fvr", _T("Alpha"), _T(""), _T(""), true, 46003.0});
  SaveFavourite({"3.fvr", _T("gamma"), _T(""), _T(""), true, 46001.0});
  Open([](HWND hwnd) {
    EXPECT_EQ(Column(hwnd, Editor::kList, 0), (std::vector<CString>{_T("Alpha"), _T("beta"), _T("gamma")}))
        << "ascending, without regard to case";
    EXPECT_EQ(Column(hwnd, Editor::kList, 2), std::vector<CString>(3, LoadLangString(2140)));
    struct Click {
      int column;
      std::vector<CString> files;
    };
    // Each click builds on the one before. The list opens ascending by column 0, so the first
    // click turns it round: gamma, beta, Alpha is 3, 1, 2. By date 46001, 46002, 46003 is also 3,
    // 1, 2, and the second click on that column gives 2, 1, 3.
    const Click clicks[] = {
        {0, {_T("3.fvr"), _T("1.fvr"), _T("2.fvr")}},  // the same column again: descending
        {3, {_T("3.fvr"), _T("1.fvr"), _T("2.fvr")}},  // another column: ascending by date
        {3, {_T("2.fvr"), _T("1.fvr"), _T("3.fvr")}},
        {1, {_T("1.fvr"), _T("2.fvr"), _T("3.fvr")}},
    };
    for (const Click& click : clicks) {
      ClickColumn(hwnd, Editor::kList, click.column);
      EXPECT_EQ(Column(hwnd, Editor::kList, 1), click.files) << "column " << click.column;
    }
    Render(hwnd, "FavouritesEditor.png");
  });
}

// Missing and unreadable components of every favourite in one warning,
// once per opening.
TEST_F(FavouritesEditorTest, ComponentsAreCheckedOnceWithOneWarning) {
  SaveFavourite({"open.fvr", _T("Open"), _T("Relax"), _T(""), true, 46000.0,
                 _T("ODChannelSetFileName = 'set.chs', RRChannelSetFileName = 'set.chs', ")
                 _T("ODScreen1FileName = 'gone.scr', ODScreen2FileName = 'broken.scr'")});
  // Names the same missing script twice, while the expected warning lists calm.prt once.
  SaveFavourite({"script.fvr", _T("Script"), _T("Focus"), _T(""), false, 46000.0,
                 _T("ScriptFileName = 'calm.prt', ReviewScriptFileName = 'calm.prt'")});
  // The file has to exist with contents that are no screen, so that it is reported as unreadable;
  // gone.scr is never made and counts as missing.
  sessiontest::WriteFile(ScreenFolder() / "broken.scr", "not a screen");
  Open([](HWND hwnd) {
    EXPECT_EQ(Column(hwnd, Editor::kList, 1), (std::vector<CString>{_T("open.fvr"), _T("script.fvr")}))
        << "listed all the same";
    EXPECT_EQ(Column(hwnd, Editor::kList, 2), (std::vector<CString>{LoadLangString(2140), LoadLangString(167)}));
    // Picking a category fills the list again, which must not bring up a second warning.
    PickComboEntry(hwnd, Editor::kCategory, _T("Focus"));
    EXPECT_EQ(Column(hwnd, Editor::kList, 1), std::vector<CString>{_T("script.fvr")});
  });
  ASSERT_EQ(boxes.size(), 1u) << "one warning, and none at the second fill";
  // The exact layout is checked: a heading, an empty line, then one name to a line after a tab,
  // with the missing files of all favourites ahead of the unreadable ones.
  const std::u16string missing = Text(6331) + u"\n\n\tgone.scr\n\tcalm.prt\n";
  const std::u16string unreadable = Text(189) + u"\n\n\tbroken.scr\n";
  EXPECT_EQ(boxes[0], missing + u"\n\n" + unreadable);
}

// Adds three favourites and a desktop and program menu of its own under the data root, so that
// removing links touches nothing outside the test's folders.
class FavouriteDeleteTest : public FavouritesEditorTest {
 protected:
  void SetUp() override {
    FavouritesEditorTest::SetUp();
    home = sessiontest::DataRoot() / "home";
    fs::create_directories(home / "Desktop");
    // QuickStarts is worked out from home, so home must be set before this call.
    fs::create_directories(QuickStarts());
    ::setenv("AURELON_COMMON_PROGRAMS", (home / "applications").c_str(), 1);
    ::setenv("AURELON_COMMON_DESKTOP", (home / "Desktop").c_str(), 1);
    ::setenv("AURELON_APPDATA", (home / "config").c_str(), 1);  // the menu's merge file
    // The link to the shortcut program is made only if absent, since creating it a second time
    // would throw. Deleting a favourite runs this program to remove its links, and it inherits the
    // environment variables set above.
    const fs::path program = sessiontest::AppFolder() / "Shortcut";
    if (!fs::is_symlink(program)) fs::create_symlink(fs::path(AURELON_PROGRAM_DIR) / "Shortcut", program);
    for (const char* file : {"calm.fvr", "deep.fvr", "kept.fvr"}) SaveFavourite({file, _T("x")});
  }
  void TearDown() override {
    ::unsetenv("AURELON_COMMON_PROGRAMS");
    ::unsetenv("AURELON_COMMON_DESKTOP");
    ::unsetenv("AURELON_APPDATA");
    FavouritesEditorTest::TearDown();
  }
  fs::path QuickStarts() const { return home / "applications" / "Veltrane" / "Aurelon" / "Quick Starts"; }

  fs::path home;
};

TEST_F(FavouriteDeleteTest, DeletedFavouritesGoWithTheirLinks) {
  // deep.fvr has links in both places and calm.fvr has none, so deletion is tried with and without
  // them. The link of kept.fvr must survive.
  WriteFavouriteLink(home / "Desktop" / "deep.desktop");
  WriteFavouriteLink(QuickStarts() / "deep.desktop");
  WriteFavouriteLink(home / "Desktop" / "kept.desktop");
  Open(
      [](HWND hwnd) {
        // The first click comes with no row selected and brings text 170 instead of the question.
        Click(hwnd, Editor::kDelete);
        SelectFiles(hwnd, Editor::kList, {_T("calm.fvr"), _T("deep.fvr")});
        Click(hwnd, Editor::kDelete);
        EXPECT_EQ(Column(hwnd, Editor::kList, 1), std::vector<CString>{_T("kept.fvr")});
      },
      IDYES);
  // The 2 passed to replace is the length of "%d", and u"2" is the number of favourites selected.
  EXPECT_EQ(boxes, (std::vector<std::u16string>{Text(170), Text(169).replace(Text(169).find(u"%d"), 2, u"2")}));
  EXPECT_FALSE(fs::exists(Presets() / "calm.fvr"));
  EXPECT_FALSE(fs::exists(Presets() / "deep.fvr"));
  EXPECT_FALSE(fs::exists(home / "Desktop" / "deep.desktop")) << "the shortcut program ran";
  EXPECT_FALSE(fs::exists(QuickStarts() / "deep.desktop"));
  EXPECT_TRUE(fs::exists(home / "Desktop" / "kept.desktop"));
  EXPECT_TRUE(fs::exists(Presets() / "kept.fvr"));
}

// No keeps every file; a file that can no longer be removed is reported,
// stays listed, and the other one still goes.
TEST_F(FavouriteDeleteTest, NoKeepsThemAndAFileThatCannotGoIsReported) {
  Open(
      [](HWND hwnd) {
        SelectFiles(hwnd, Editor::kList, {_T("calm.fvr")});
        Click(hwnd, Editor::kDelete);
      },
      IDNO);
  EXPECT_TRUE(fs::exists(Presets() / "calm.fvr"));
  Open(
      [](HWND hwnd) {
        // Done after the list was filled: a folder that is not empty takes the file's name, and an
        // ordinary file removal cannot delete it.
        fs::remove(Presets() / "calm.fvr");
        fs::create_directories(Presets() / "calm.fvr" / "held");
        SelectFiles(hwnd, Editor::kList, {_T("calm.fvr"), _T("deep.fvr")});
        ::SendMessage(hwnd, WM_COMMAND, Editor::kDeleteCommand, 0);
        // calm.fvr keeps its row because it is still on disk, while deep.fvr is gone although it
        // was deleted in the same round.
        EXPECT_EQ(Column(hwnd, Editor::kList, 1), (std::vector<CString>{_T("calm.fvr"), _T("kept.fvr")}));
      },
      IDYES);
  // The question and the report of the second opening. The question answered No in the first
  // opening is not among them, so boxes holds those of the latest run.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NE(boxes[1].find(u"calm.fvr"), std::u16string::npos) << "the file is named";
  EXPECT_FALSE(fs::exists(Presets() / "deep.fvr"));
}

}  // namespace
