// The script choice for a session brought in from a recorder: scripts made
// here as real data files, matched against the session's outline.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "SessionEnvironment.h"
#include "datafiles/CShowFileNamesPopup.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/LanguageTexts.h"
#include "db/CADODatabase.h"
#include "db/ProgramObjects.h"
#include "db/ScriptRecords.h"
#include "session/CSelectScriptForDownloadSession.h"
#include "testsupport/DatabaseRows.h"
#include "win32/Responder.h"

namespace {

namespace fs = std::filesystem;
using ScriptChoiceDlg = CSelectScriptForDownloadSession;

// Builds small script files step by step and lets the dialog match them against a session of one
// activity with steps 1 and 2. A script is offered only if its channel set is the program's
// current one, letter case included, and its steps agree in number, count and screen type. OK then
// makes the script current and writes its screens into the outline the test passed in. Scripts and
// the current channel set must be in place before DoModal; the callback works the open dialog, and
// the results are checked after it. The two defaulted fields let a test leave out screens it does
// not care about.
struct ScriptStep {
  int activity;
  int number;
  int screenType = 0;
  const TCHAR* screen = _T("");
};

// A script of one activity numbered 1 with the steps given (and any steps
// of an activity 0 among them).
void MakeScript(const char* name, const TCHAR* channelSet, const std::vector<ScriptStep>& steps) {
  const fs::path path = sessiontest::DataRoot() / "Scripts" / name;
  fs::create_directories(path.parent_path());
  fs::copy_file(sessiontest::AppFolder() / "Protocols.emp", path, fs::copy_options::overwrite_existing);
  const CString file = sessiontest::SuitePath(path);
  fixture::AddRow<CRecProtocol>(file, [&](CRecProtocol& r) {
    r.Description = CString(name);
    r.ChannelSet = channelSet;
    r.NumberOfActivities = 1;
  }, true);
  int activityOneSteps = 0;
  // Steps of activity 0 are left out of the count: the three steps of "match.prt" give activity 1
  // a count of 2.
  for (const ScriptStep& step : steps) activityOneSteps += step.activity == 1 ? 1 : 0;
  // Activity 0 gets its row in each script, even without steps of its own, while the protocol row
  // still counts one activity.
  for (int activity : {0, 1})
    fixture::AddRow<CRecActivity>(file, [&](CRecActivity& r) {
      r.ActivityNumber = short(activity);
      r.NumberOfSteps = short(activity == 1 ? activityOneSteps : 1);
    });
  for (const ScriptStep& step : steps)
    fixture::AddRow<CRecStep>(file, [&](CRecStep& r) {
      r.ActivityNumber = short(step.activity);
      r.StepNumber = short(step.number);
      r.ScreenType = BYTE(step.screenType);
      r.InstrumentScreen = step.screen;
    });
}

// A session of one activity with steps 1 and 2.
TDownloadOutline TwoStepSession() {
  // The steps carry no screen names yet; these are what an accepted script adds.
  TDownloadOutline outline;
  outline.Activities = {{1, 3, 5, 2, 50, 10}};
  outline.Steps = {{1, 3, 1, 1, 5}, {1, 3, 2, 2, 5}};
  return outline;
}

class SelectScriptForDownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sessiontest::FreshDataRoot();
    // The name the scripts' channel sets are compared with, so a script made with another name is
    // never offered.
    Program().m_strCurrentChannelSetFile = _T("Set.chs");
  }
  win32::ScriptedResponder responder;
};

TEST_F(SelectScriptForDownloadTest, OnlyScriptsOfTheSessionsShapeAreOfferedAndGiveTheirScreens) {
  // The step of activity 0 stands first on purpose: screens handed out by position would give the
  // session's first step "intro.scr" instead of "work.scr".
  MakeScript("match.prt", _T("Set.chs"),
             {{0, 1, 0, _T("intro.scr")}, {1, 1, 0, _T("work.scr")}, {1, 2, 0, _T("rest.scr")}});
  // This script and the next three each differ from the session in one point: the case of the
  // set's name, step 3 in place of 2, another screen type, and a step too many.
  MakeScript("case.prt", _T("set.chs"), {{1, 1}, {1, 2}});
  MakeScript("stepnumber.prt", _T("Set.chs"), {{1, 1}, {1, 3}});
  MakeScript("screentype.prt", _T("Set.chs"), {{1, 1}, {1, 2, 1}});
  MakeScript("threesteps.prt", _T("Set.chs"), {{1, 1}, {1, 2}, {1, 3}});
  TDownloadOutline outline = TwoStepSession();
  ScriptChoiceDlg dialog(nullptr, ScriptChoiceDlg::kCardImport, outline);
  // Filled while the dialog is open and compared only after it has closed.
  std::vector<std::u16string> offered;
  responder.OnDialog(ScriptChoiceDlg::IDD, [&](HWND window) -> win32::ModalAnswer {
    CListCtrl& list = *static_cast<CListCtrl*>(CWnd::FromHandle(::GetDlgItem(window, ScriptChoiceDlg::kListId)));
    for (int row = 0; row < list.GetItemCount(); ++row) offered.push_back(list.GetItemText(row, 1).GetString());
    EXPECT_EQ(list.GetColumnWidth(1), 0) << "file names hidden, the column still filled";
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    ::SendMessage(window, WM_COMMAND, IDOK, 0);
    return std::nullopt;
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(offered, (std::vector<std::u16string>{u"match.prt"}));
  EXPECT_EQ(Program().m_strCurrentScriptFile, CString(_T("match.prt")));
  EXPECT_EQ(outline.Steps[0].ScreenFileName, CString(_T("work.scr"))) << "activity 0 takes no screen";
  EXPECT_EQ(outline.Steps[1].ScreenFileName, CString(_T("rest.scr")));
}

TEST_F(SelectScriptForDownloadTest, NoMatchingScriptAnswersThreeAndAddScriptCancels) {
  // A fresh data root need not have this folder, and here it must exist but be empty, so that the
  // answer comes from the missing match.
  fs::create_directories(sessiontest::DataRoot() / "Scripts");
  TDownloadOutline outline = TwoStepSession();
  ScriptChoiceDlg none(nullptr, ScriptChoiceDlg::kSessionDownload, outline);
  // The dialog answers without being shown: the two requests counted at the end both belong to the
  // second dialog.
  EXPECT_EQ(none.DoModal(), ScriptChoiceDlg::kNoMatchingScript);

  MakeScript("match.prt", _T("Set.chs"), {{1, 1}, {1, 2}});
  ScriptChoiceDlg adding(nullptr, ScriptChoiceDlg::kSessionDownload, outline);
  responder.OnMessageBox(u"", IDOK);
  responder.OnDialog(ScriptChoiceDlg::IDD, [&](HWND window) -> win32::ModalAnswer {
    ::SendMessage(window, WM_COMMAND, IDOK, 0);  // nothing selected: text 195
    ::SendDlgItemMessage(window, ScriptChoiceDlg::kAddScriptId, BM_CLICK, 0, 0);
    return std::nullopt;
  });
  EXPECT_EQ(adding.DoModal(), IDCANCEL);
  // Adding a script also ends in IDCANCEL, so this flag is what tells it from a plain cancel.
  EXPECT_TRUE(adding.m_bAddScript);
  ASSERT_EQ(responder.Requests().size(), 2u);
  EXPECT_EQ(responder.Requests()[1].text, std::u16string(LoadLangString(195).GetString()));
}

// The upgrade notice belongs to the script just chosen: once the dialog
// has gone, an outdated file opened later is upgraded without asking.
TEST_F(SelectScriptForDownloadTest, TheUpgradeNoticeEndsWithTheDialog) {
  MakeScript("match.prt", _T("Set.chs"), {{1, 1}, {1, 2}});
  TDownloadOutline outline = TwoStepSession();
  responder.OnDialog(ScriptChoiceDlg::IDD, [&](HWND window) -> win32::ModalAnswer {
    CListCtrl& list = *static_cast<CListCtrl*>(CWnd::FromHandle(::GetDlgItem(window, ScriptChoiceDlg::kListId)));
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    ::SendMessage(window, WM_COMMAND, IDOK, 0);
    return std::nullopt;
  });
  {
    // The inner scope destroys the dialog before the outdated file is opened, which is the moment
    // the notice has to end.
    ScriptChoiceDlg dialog(nullptr, ScriptChoiceDlg::kSessionDownload, outline);
    ASSERT_EQ(dialog.DoModal(), IDOK);
  }
  // A channel set of an older layout: its SetInfo table lacks a column.
  const fs::path outdated = sessiontest::DataRoot() / "Channels" / "Old.chs";
  fs::create_directories(outdated.parent_path());
  fs::copy_file(sessiontest::AppFolder() / "ChannelSets.emp", outdated, fs::copy_options::overwrite_existing);
  const CString path = sessiontest::SuitePath(outdated);
  {
    // Scoped as well, so that this connection is gone before the file is opened again below.
    CADODatabase layout;
    ASSERT_TRUE(layout.Open(path));
    ASSERT_TRUE(layout.Execute(_T("ALTER TABLE SetInfo DROP COLUMN Category")));
  }
  // The script dialog is among the requests already, so only those from this point on are
  // examined.
  const size_t shownBefore = responder.Requests().size();
  responder.OnMessageBox(u"", IDOK);
  // An upgrade question would be answered here and recorded, and the loop below then fails on it.
  // Message boxes are let through, since only a dialog would be the question.
  responder.OnDialog(CShowFileNamesPopup::IDD, IDCANCEL);
  CADODatabase database;
  OpenDataFile(database, path);
  for (size_t i = shownBefore; i < responder.Requests().size(); ++i)
    EXPECT_NE(responder.Requests()[i].kind, win32::ModalKind::Dialog) << "the upgrade question was asked";
}

}  // namespace
