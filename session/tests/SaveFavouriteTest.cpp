// The save-favourite dialog: the file name rules, the working copy's
// [PresetInfo] row and the shortcut maker run as a program, its links
// written into a test home.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "SessionEnvironment.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "db/SettingsRecords.h"
#include "session/CSaveFavourite.h"
#include "testsupport/DatabaseRows.h"
#include "win32/Responder.h"
#include "win32/ShellLink.h"

namespace {

namespace fs = std::filesystem;
using SaveDlg = CSaveFavourite;

// Checks the name rules directly on the static check, then drives the real dialog over a data root
// built from templates. A callback given to the responder runs while DoModal is in progress: it
// types, clicks and sends commands, and returns nullopt when the dialog's own commands have ended
// it, or an answer that ends it. What happened is read afterwards from the responder's requests,
// the working copy's row and the link files. The fixture must have set the folder variables before
// a dialog or the shortcut maker runs, because the links are expected under those folders.
TEST(SaveFavouriteNames, TypedNamesAreStoredAsFavouriteFiles) {
  struct Case {
    const TCHAR* typed;
    int refusal;
    const TCHAR* stored;
    bool renamed;
  };
  // The stored name is the part before the first dot, trimmed, plus a lower-case extension: "Deep
  // sleep .v2.x" gives "Deep sleep.fvr". Only a foreign extension counts as renamed, so neither a
  // missing one nor another letter case does. A name with nothing before the dot gives 2239, a
  // forbidden character 2241, and a refusal stores nothing.
  const Case cases[] = {
      {_T("Relax.training"), 0, _T("Relax.fvr"), true}, {_T("relax.FVR"), 0, _T("relax.fvr"), false},
      {_T("  Relax  "), 0, _T("Relax.fvr"), false},      {_T("Deep sleep .v2.x"), 0, _T("Deep sleep.fvr"), true},
      {_T("50%"), 2241, _T(""), false},                  {_T("a/b"), 2241, _T(""), false},
      {_T("   "), 2239, _T(""), false},                  {_T(".fvr"), 2239, _T(""), false},
  };
  for (const Case& c : cases) {
    const SaveDlg::FileNameCheck check = SaveDlg::CheckFileName(c.typed);
    EXPECT_EQ(check.refusal, c.refusal) << CString(c.typed);
    EXPECT_EQ(check.stored, CString(c.stored)) << CString(c.typed);
    EXPECT_EQ(check.renamed, c.renamed) << CString(c.typed);
  }
}

class SaveFavouriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes first, since the folders and files made below lie under the data root.
    sessiontest::FreshDataRoot();
    home = sessiontest::DataRoot() / "home";
    // Both link folders must exist even if nothing is written to them: fs::is_empty throws on a
    // missing path.
    fs::create_directories(home / "applications");
    fs::create_directories(home / "Desktop");
    ::setenv("AURELON_COMMON_PROGRAMS", (home / "applications").c_str(), 1);
    ::setenv("AURELON_COMMON_DESKTOP", (home / "Desktop").c_str(), 1);
    ::setenv("AURELON_APPDATA", (home / "config").c_str(), 1);  // the menu's merge file
    const fs::path maker = sessiontest::AppFolder() / "Shortcut";
    // Creating a link over an existing name throws, so a maker already in the program folder is
    // kept.
    if (!fs::exists(maker)) fs::create_symlink(fs::path(AURELON_PROGRAM_DIR) / "Shortcut", maker);
    // The working copy lies outside Presets, so its suite and category are not among those the
    // dialog's lists offer.
    working = MakeFavourite(sessiontest::DataRoot() / "PresetTemp.fvr", _T("Old text"), _T("Sleep"), _T("Night"));
    MakeFavourite(sessiontest::DataRoot() / "Presets" / "Relax.fvr", _T("Relax"), _T("Calm"), _T("Day"));
  }
  void TearDown() override {
    ::unsetenv("AURELON_COMMON_PROGRAMS");
    ::unsetenv("AURELON_COMMON_DESKTOP");
    ::unsetenv("AURELON_APPDATA");
  }

  // Makes a favourite from the empty template and fills its information row. Overwriting lets a
  // test reuse a path, and the returned path is in the form the database classes take.
  static CString MakeFavourite(const fs::path& path, const TCHAR* description, const TCHAR* category,
                               const TCHAR* suite) {
    fs::create_directories(path.parent_path());
    fs::copy_file(sessiontest::AppFolder() / "Presets.emp", path, fs::copy_options::overwrite_existing);
    const CString file = sessiontest::SuitePath(path);
    fixture::AddRow<CRecPresetInfo>(file, [&](CRecPresetInfo& row) {
      row.Description = description;
      row.Category = category;
      row.SuiteName = suite;
    }, true);
    return file;
  }

  // The database is the caller's, because the returned record was made with its address and must
  // not outlive it. The open is only EXPECTed, since a fatal assertion cannot be used in a
  // function that returns a value.
  CRecPresetInfo WorkingInfo(CADODatabase& database) {
    EXPECT_TRUE(database.Open(working));
    CRecPresetInfo row(&database, false);
    row.OpenTable(CADORecordset::openTable, true);
    return row;
  }

  fs::path home;
  CString working;
  win32::ScriptedResponder responder;
};

TEST_F(SaveFavouriteTest, OkStoresTheTextsAndTheMakerWritesBothLinks) {
  responder.OnMessageBox(u"", IDYES);
  SaveDlg dialog(nullptr, false, _T("Sleep.fvr"));
  // The backslash makes two group levels, which become nested folders in the menu path checked
  // below.
  dialog.m_strProgramFolderName = _T("Somnexa\\Aurelon");
  responder.OnDialog(SaveDlg::IDD, [&](HWND window) -> win32::ModalAnswer {
    char16_t shown[64] = {};
    ::GetDlgItemText(window, SaveDlg::kSuiteId, shown, 64);
    EXPECT_EQ(std::u16string(shown), u"Night") << "an edited favourite starts from its working copy";
    ::SetDlgItemText(window, SaveDlg::kDescriptionId, u"Evening relaxation");
    ::SetDlgItemText(window, SaveDlg::kFileNameId, u"relax.FVR");
    ::CheckDlgButton(window, SaveDlg::kShortcutId, BST_CHECKED);
    ::SendMessage(window, WM_COMMAND, IDOK, 0);
    return std::nullopt;
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  // The name is in the list already: text 768 asked first.
  ASSERT_EQ(responder.Requests().size(), 2u);
  // Request 0 is the dialog itself and request 1 the question. The saved file is "Relax.fvr" and
  // the typed name "relax.FVR", so the clash is found without regard to case, while the question
  // shows the name as it would be stored.
  CString replace;
  replace.Format(LoadLangString(768), _T("relax.fvr"));
  EXPECT_EQ(responder.Requests()[1].text, std::u16string(replace.GetString()));
  EXPECT_EQ(dialog.m_strFileName, CString(_T("relax.fvr")));
  CADODatabase database;
  CRecPresetInfo info = WorkingInfo(database);
  EXPECT_EQ(info.Description, CString(_T("Evening relaxation")));
  EXPECT_EQ(info.SuiteName, CString(_T("Night")));
  // Only a lower bound, since the test cannot know the exact moment at which OK stamped the row.
  EXPECT_GT(double(info.DateModified), 46000.0);
  win32::ShellLink link;
  // The link is named after the stored file without its extension, and its argument is the full
  // stored name.
  const fs::path menuLink = home / "applications" / "Somnexa" / "Aurelon" / "Quick Starts" / "relax.desktop";
  ASSERT_TRUE(win32::LoadShellLink(sessiontest::SuitePath(menuLink).GetString(), link)) << menuLink;
  EXPECT_EQ(link.arguments, u"relax.fvr");
  EXPECT_EQ(link.target, std::u16string((g_strAppFolder + _T("\\focusline.exe")).GetString()));
  EXPECT_TRUE(fs::exists(home / "Desktop" / "relax.desktop"));
}

TEST_F(SaveFavouriteTest, RefusalsKeepTheDialogOpen) {
  // No goes to the question about replacing a file and OK to the notice about the missing
  // description.
  responder.OnMessageBox(u"Ya existe", IDNO).OnMessageBox(u"", IDOK);
  SaveDlg dialog(nullptr, true, CString());
  std::vector<bool> open;
  responder.OnDialog(SaveDlg::IDD, [&](HWND window) -> win32::ModalAnswer {
    EXPECT_EQ(::SendDlgItemMessage(window, SaveDlg::kFileListId, LVM_GETSELECTEDCOUNT, 0, 0), 0);
    ::SendMessage(window, WM_COMMAND, IDOK, 0);  // no description
    // Taken after each refused OK: a refusal that closed the dialog would put false here.
    open.push_back(::IsWindowVisible(window));
    ::SetDlgItemText(window, SaveDlg::kDescriptionId, u"New");
    ::SetDlgItemText(window, SaveDlg::kFileNameId, u"Relax");
    ::SendMessage(window, WM_COMMAND, IDOK, 0);  // 768 answered No
    open.push_back(::IsWindowVisible(window));
    ::SendMessage(window, WM_COMMAND, IDCANCEL, 0);
    return std::nullopt;
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(open, (std::vector<bool>{true, true}));
  // The dialog, the missing description (text 2238) and the replace question, in that order.
  ASSERT_EQ(responder.Requests().size(), 3u);
  EXPECT_EQ(responder.Requests()[1].text, std::u16string(LoadLangString(2238).GetString()));
  CADODatabase database;
  // "New" had been typed before the second refusal, so the old text shows that a refused OK writes
  // nothing.
  EXPECT_EQ(WorkingInfo(database).Description, CString(_T("Old text")));
}

// The suite and category lists offer every value the saved favourites hold,
// once each as typed; a favourite with a category but no suite offers the
// empty suite, one with neither offers nothing.
TEST_F(SaveFavouriteTest, TheListsOfferTheSavedFavouritesSuitesAndCategories) {
  const fs::path presets = sessiontest::DataRoot() / "Presets";
  MakeFavourite(presets / "Focus.fvr", _T("Focus"), _T("Focus"), _T(""));
  MakeFavourite(presets / "Blank.fvr", _T("Blank"), _T(""), _T(""));
  // "calm" differs from the "Calm" of the first favourite only in case and must be listed beside
  // it, while the suite "Day" of both must appear once.
  MakeFavourite(presets / "Late.fvr", _T("Late"), _T("calm"), _T("Day"));
  // CB_GETLBTEXT is not told the size of the buffer, so the texts in these lists must stay below
  // 64 characters.
  const auto entries = [](HWND list) {
    std::vector<std::u16string> texts;
    const auto count = int(::SendMessage(list, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      char16_t text[64] = {};
      ::SendMessage(list, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
      texts.emplace_back(text);
    }
    // Sorting makes the comparison independent of the list's own order. It goes by code unit,
    // which puts capitals first: Calm, Focus, calm.
    std::sort(texts.begin(), texts.end());
    return texts;
  };
  std::vector<std::u16string> suites, categories;
  SaveDlg dialog(nullptr, true, CString());
  responder.OnDialog(SaveDlg::IDD, [&](HWND window) -> win32::ModalAnswer {
    // Read inside the callback, as the controls are gone once DoModal has returned.
    suites = entries(::GetDlgItem(window, SaveDlg::kSuiteListId));
    categories = entries(::GetDlgItem(window, SaveDlg::kCategoryListId));
    return IDCANCEL;
  });
  dialog.DoModal();
  EXPECT_EQ(suites, (std::vector<std::u16string>{u"", u"Day"}));
  EXPECT_EQ(categories, (std::vector<std::u16string>{u"Calm", u"Focus", u"calm"}));
}

// The maker as its own program: a group without two levels makes no link.
TEST_F(SaveFavouriteTest, AGroupWithoutTwoLevelsMakesNoLinkAtAll) {
  // The call still succeeds: a group of one level is no error, it only leaves both folders empty.
  ASSERT_TRUE(SaveDlg::CreateFavouriteShortcuts(nullptr, _T("Aurelon"), _T("focusline.exe"), _T("Relax.fvr")));
  EXPECT_TRUE(fs::is_empty(home / "applications"));
  EXPECT_TRUE(fs::is_empty(home / "Desktop"));
}

}  // namespace
