// The favourites editor's working copy: made from the empty favourite or
// from a saved one, and saved into "\Presets" with its trailer last, the
// former favourite surviving a save that cannot finish.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "SessionEnvironment.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/FileInfoReaders.h"
#include "datafiles/LanguageTexts.h"
#include "db/SettingsRecords.h"
#include "library/FavouriteWorkingCopy.h"
#include "testsupport/DatabaseRows.h"
#include "win32/Responder.h"

namespace {

namespace fs = std::filesystem;

class FavouriteWorkingCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sessiontest::FreshDataRoot();
    ASSERT_TRUE(EnsureFavouritesFolder());
  }

  static fs::path Working() { return sessiontest::DataRoot() / "PresetTemp.fvr"; }
  static fs::path Saved(const char* name) { return sessiontest::DataRoot() / "Presets" / name; }

  // The [PresetInfo] rows of a file: (OpenSession, Description).
  static std::vector<std::pair<int, CString>> Rows(const fs::path& path) {
    CADODatabase database;
    EXPECT_TRUE(database.Open(sessiontest::SuitePath(path)));
    CRecPresetInfo row(&database, false);
    row.OpenTable(CADORecordset::openTable, true);
    std::vector<std::pair<int, CString>> rows;
    for (; !row.IsEOF(); row.MoveNext()) rows.emplace_back(int(row.OpenSession), row.Description);
    return rows;
  }

  // The trailer as the file's last block.
  static TFavouriteTrailer LastBlock(const fs::path& path) {
    const std::string bytes = sessiontest::ReadFile(path);
    TFavouriteTrailer block{};
    EXPECT_GT(bytes.size(), sizeof block);
    std::memcpy(&block, bytes.data() + bytes.size() - sizeof block, sizeof block);
    return block;
  }

  // A new favourite's working copy, as the editor makes it.
  static bool NewWorkingCopy(bool openDisplay) {
    return CopyNewWorkingCopy(nullptr) && AddNewFavouriteRow(nullptr, openDisplay);
  }

  static TFavouriteSave SaveAs(const TCHAR* fileName, const CString& description, const CString& category) {
    return {fileName, description, category, COleDateTime(2026, 3, 14, 9, 30, 0)};
  }

  win32::ScriptedResponder responder;
};

TEST_F(FavouriteWorkingCopyTest, NewCopyHoldsOneRowOfTheKindAndLeavesPresetsAlone) {
  for (const bool openDisplay : {true, false}) {
    ASSERT_TRUE(NewWorkingCopy(openDisplay));
    const auto rows = Rows(Working());
    ASSERT_EQ(rows.size(), 1u) << "the copy is made anew every time";
    EXPECT_EQ(rows[0].first, openDisplay ? 1 : 0);
  }
  EXPECT_TRUE(fs::is_empty(sessiontest::DataRoot() / "Presets"));
  EXPECT_TRUE(responder.Requests().empty());
}

TEST_F(FavouriteWorkingCopyTest, SavedFavouriteEndsWithItsTrailerAndLongTextsStayWhole) {
  const CString longText(_T('d'), 255);
  const CString longCategory(_T('c'), 255);
  ASSERT_TRUE(NewWorkingCopy(false));
  {
    // The save dialog's suite name, kept by the save (the template's column,
    // like the dialog, takes 50 characters).
    CADODatabase database;
    ASSERT_TRUE(database.Open(sessiontest::SuitePath(Working())));
    database.Execute(_T("UPDATE PresetInfo SET SuiteName = '") + CString(_T('s'), 50) + _T("'"));
  }
  ASSERT_TRUE(SaveWorkingCopy(nullptr, SaveAs(_T("Calm.fvr"), longText, longCategory)));
  const TFavouriteTrailer block = LastBlock(Saved("Calm.fvr"));
  EXPECT_EQ(block.header.dwTag, kFavouriteTrailerTag);
  EXPECT_EQ(block.header.dwSize, 1572u);
  TFavouriteFileInfo info;
  ASSERT_TRUE(ReadFavouriteFileInfo(info, sessiontest::SuitePath(Saved("Calm.fvr")), true));
  EXPECT_EQ(info.Description, longText);
  EXPECT_EQ(info.Category, longCategory);
  EXPECT_EQ(info.SuiteName, CString(_T('s'), 50));
  EXPECT_EQ(info.OpenSession, 0);
  EXPECT_EQ(info.DateModified, COleDateTime(2026, 3, 14, 9, 30, 0));
  EXPECT_TRUE(fs::exists(Working())) << "the working copy stays for the next add or edit";
}

TEST_F(FavouriteWorkingCopyTest, EditedFavouriteIsReplacedWithOneNewTrailerLast) {
  ASSERT_TRUE(NewWorkingCopy(true));
  ASSERT_TRUE(SaveWorkingCopy(nullptr, SaveAs(_T("Focus.fvr"), _T("First"), _T("Sleep"))));
  bool openDisplay = false;
  ASSERT_TRUE(MakeEditingCopy(nullptr, _T("Focus.fvr"), openDisplay));
  EXPECT_TRUE(openDisplay);
  ASSERT_TRUE(SaveWorkingCopy(nullptr, SaveAs(_T("Focus.fvr"), _T("Second"), _T(""))));
  const auto rows = Rows(Saved("Focus.fvr"));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], std::make_pair(1, CString(_T("Second"))));
  TFavouriteFileInfo info;
  ASSERT_TRUE(ReadFavouriteFileInfo(info, sessiontest::SuitePath(Saved("Focus.fvr")), true));
  EXPECT_EQ(info.Description, CString(_T("Second")));
  EXPECT_TRUE(info.Category.IsEmpty());
  // One trailer only: the one the edited copy carried went with the compaction.
  const std::string bytes = sessiontest::ReadFile(Saved("Focus.fvr"));
  uint32_t tag = kFavouriteTrailerTag;
  const std::string tagBytes(reinterpret_cast<const char*>(&tag), sizeof tag);
  EXPECT_EQ(bytes.find(tagBytes), bytes.size() - sizeof(TFavouriteTrailer));
  EXPECT_EQ(fs::directory_iterator(sessiontest::DataRoot() / "Presets")->path().filename(), "Focus.fvr");
}

TEST_F(FavouriteWorkingCopyTest, SaveThatCannotFinishLeavesTheFormerFavouriteWhole) {
  ASSERT_TRUE(NewWorkingCopy(true));
  ASSERT_TRUE(SaveWorkingCopy(nullptr, SaveAs(_T("Focus.fvr"), _T("Kept"), _T("Sleep"))));
  const std::string former = sessiontest::ReadFile(Saved("Focus.fvr"));
  ASSERT_TRUE(NewWorkingCopy(false));
  // The place of the temporary file is taken: the save stops before the rename.
  fs::create_directories(sessiontest::DataRoot() / "Presets" / "Focus.fvr.saving" / "held");
  responder.OnMessageBox(u"", IDOK);
  EXPECT_FALSE(SaveWorkingCopy(nullptr, SaveAs(_T("Focus.fvr"), _T("Lost"), _T(""))));
  EXPECT_EQ(sessiontest::ReadFile(Saved("Focus.fvr")), former);
  ASSERT_EQ(responder.Requests().size(), 1u);
  EXPECT_EQ(responder.Requests()[0].text, std::u16string(LoadLangString(262).GetString()));
}

TEST_F(FavouriteWorkingCopyTest, MissingSourceIsWarnedAndMissingFolderMade) {
  responder.OnMessageBox(u"", IDOK);
  bool openDisplay = false;
  EXPECT_FALSE(MakeEditingCopy(nullptr, _T("Gone.fvr"), openDisplay));
  ASSERT_EQ(responder.Requests().size(), 1u);
  EXPECT_EQ(responder.Requests()[0].text, std::u16string(LoadLangString(262).GetString()));
  fs::remove_all(sessiontest::DataRoot() / "Presets");
  EXPECT_TRUE(EnsureFavouritesFolder());
  EXPECT_TRUE(fs::is_directory(sessiontest::DataRoot() / "Presets"));
}

// A favourite copied whole whose information cannot be read is named by
// the working copy's full path, so that the user can find the file.
TEST_F(FavouriteWorkingCopyTest, EditingCopyWithoutReadableInformationIsWarnedWithItsPath) {
  sessiontest::WriteFile(Saved("Broken.fvr"), "not a favourite");
  responder.OnMessageBox(u"", IDOK);
  bool openDisplay = false;
  EXPECT_FALSE(MakeEditingCopy(nullptr, _T("Broken.fvr"), openDisplay));
  ASSERT_EQ(responder.Requests().size(), 1u);
  const CString expected = LoadLangString(189) + sessiontest::SuitePath(Working());
  EXPECT_EQ(responder.Requests()[0].text, std::u16string(expected.GetString()));
}

}  // namespace
