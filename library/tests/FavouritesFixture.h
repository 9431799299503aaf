// Favourites made through the editor's own steps (the working copy made
// and saved), over a data root with the channel set "set.chs" and its
// screens, for the favourites editor's tests.
#pragma once

#include <cstdlib>
#include <filesystem>

#include "ScreenFixtures.h"
#include "library/FavouriteWorkingCopy.h"

namespace favouritestest {

namespace fs = std::filesystem;

struct FavouriteSpec {
  const char* file;
  const TCHAR* description;
  const TCHAR* category = _T("");
  const TCHAR* suite = _T("");
  bool openDisplay = true;
  double dateModified = 46000.0;
  // Columns of [PresetInfo] set before the save, as "Name = value, ...".
  const TCHAR* columns = _T("ODChannelSetFileName = 'set.chs', RRChannelSetFileName = 'set.chs'");
};

inline fs::path Presets() { return sessiontest::DataRoot() / "Presets"; }

inline void SaveFavourite(const FavouriteSpec& spec) {
  ASSERT_TRUE(CopyNewWorkingCopy(nullptr) && AddNewFavouriteRow(nullptr, spec.openDisplay));
  {
    CADODatabase database;
    ASSERT_TRUE(database.Open(FavouriteWorkingCopyPath()));
    CString update;
    update.Format(_T("UPDATE PresetInfo SET SuiteName = '%s'"), spec.suite);
    if (*spec.columns) update += CString(_T(", ")) + spec.columns;
    ASSERT_TRUE(database.Execute(update)) << update;
  }
  ASSERT_TRUE(SaveWorkingCopy(
      nullptr, {CString(spec.file), spec.description, spec.category, COleDateTime(spec.dateModified)}));
}

class FavouritesTest : public reviewtest::ReviewDialogTest {
 protected:
  void SetUp() override {
    ReviewDialogTest::SetUp();
    reviewtest::MakeChannelSet();
    reviewtest::MakeScreen({"a.scr", _T("Alpha")});
    ASSERT_TRUE(EnsureFavouritesFolder());
  }
};

}  // namespace favouritestest
