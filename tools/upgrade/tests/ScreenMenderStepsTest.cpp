// ScreenMender's steps one at a time, in this process, on screens made from
// the template and taken back to an older layout: the values the rows get.
#include "../screenmender/CScreenMenderDlg.h"
#include "UpgradeTestSupport.h"

namespace upgradetest {
namespace {

using Rows = std::vector<std::string>;

class ScreenMenderSteps : public DataRootTest {
 protected:
  // A screen with the statements run on it.
  fs::path Screen(std::initializer_list<const char16_t*> statements, const std::string& name = "Steps.scr") {
    const fs::path path = FromTemplate("Screens.emp", Root() / "Screens" / "Set" / name);
    Execute(path, statements);
    return path;
  }

  // Runs a step on the screen as the walk hands it over.
  template <typename Step>
  void RunStep(const fs::path& path, Step step, const std::string& name = "Steps.scr") {
    dialog_ = std::make_unique<CScreenMenderDlg>(CString());
    ASSERT_TRUE(dialog_->OpenScreenDatabase(Windows(path)));
    const CString fileName(win32::FromUtf8(name).c_str());
    dialog_->SetCurrentFile(fileName, _T("Set\\") + fileName);
    step(*dialog_);
    dialog_->CloseScreenDatabase();
  }

  std::unique_ptr<CScreenMenderDlg> dialog_;
};

// ScreenInfo: a row without a real key takes 1; added time frames are set,
// the review frame from the screen's own frame; narrow screens widen.
TEST_F(ScreenMenderSteps, ScreenInfoKeyTimeFramesAndWidth) {
  struct Case {
    const char* what;
    std::initializer_list<const char16_t*> older;
    Rows expected;  // ScreenID, DefaultTimeFrame, ReviewTimeFrame, Right
  };
  const Case cases[] = {
      {"key 0 replaced, review frame from the screen's",
       {u"ALTER TABLE ScreenInfo DROP COLUMN ReviewTimeFrame",
        u"INSERT INTO ScreenInfo (ScreenID, DefaultTimeFrame, [Left], [Right]) VALUES (0, 7, 0, 800)"},
       {"1|7|7|1024"}},
      {"both frames added",
       {u"ALTER TABLE ScreenInfo DROP COLUMN ReviewTimeFrame", u"ALTER TABLE ScreenInfo DROP COLUMN DefaultTimeFrame",
        u"INSERT INTO ScreenInfo (ScreenID, [Left], [Right]) VALUES (4, 100, 1500)"},
       {"4|5|5|1500"}},
      {"current row left alone", {u"INSERT INTO ScreenInfo (ScreenID, DefaultTimeFrame, ReviewTimeFrame, [Left], [Right]) VALUES (3, 9, 2, 10, 900)"},
       {"3|9|2|1034"}},
      {"empty table stays empty", {u"ALTER TABLE ScreenInfo DROP COLUMN ScreenID"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path path = Screen(c.older);
    RunStep(path, [](CScreenMenderDlg& d) {
      d.UpdateScreenInfoTable();
      d.FixScreenDescriptionAndWidth();
    });
    EXPECT_EQ(Column(path, u"SELECT ScreenID & '|' & DefaultTimeFrame & '|' & ReviewTimeFrame & '|' & [Right] FROM ScreenInfo"),
              c.expected);
    EXPECT_FALSE(dialog_->FileFailed());
  }
}

TEST_F(ScreenMenderSteps, DescriptionFromFileName) {
  const std::string longName = std::string(255, 'n') + ".scr";
  const struct {
    std::string file;
    std::string description;
  } cases[] = {{"Relax.scr", "Relax"}, {".scr", ""}, {longName, std::string(255, 'n')}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.substr(0, 20));
    const fs::path path = Screen({u"INSERT INTO ScreenInfo (ScreenID, Description, [Left], [Right]) VALUES (1, '', 0, 1024)"});
    RunStep(path, [](CScreenMenderDlg& d) { d.FixScreenDescriptionAndWidth(); }, c.file);
    EXPECT_EQ(Column(path, u"SELECT Description FROM ScreenInfo"), Rows{c.description});
  }
}

}  // namespace
}  // namespace upgradetest
