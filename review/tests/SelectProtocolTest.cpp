// The script selection: suite and category filters with the current
// script preselected, the working copy rebuilt and its screens shown for
// each selection, the stored-session list of compatible scripts, the media
// check on its worker with its questions asked on the user-interface
// thread, and a render of the screens' pictures.
#include "review/CSelectProtocol.h"

#include <thread>

#include "ScriptListFixtures.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/SessionValues.h"
#include "dialogs/CWarningDlg.h"
#include "gdi/WindowDc.h"
#include "review/FilterCombo.h"
#include "db/SqliteFileReader.h"
#include "scripts/KeptCompatibility.h"
#include "scripts/StoredScriptTables.h"

namespace {

using namespace reviewtest;
using Select = CSelectProtocol;

// Runs the script selection dialog against real script, screen and channel set files and checks
// its lists, filters and side effects. The fixture opens the client database and makes "set.chs"
// the current channel set; each test adds its scripts and then calls RunSelection, which hands the
// open dialog to a callback. Selecting a row at once changes the program's current script and
// rebuilds the working copy "Protocol.dat", so tests look at that file as well as at the controls.
// RunSelection also gathers the message boxes and the threads that showed them, for the media
// check that runs on a worker.
class SelectProtocol : public ReviewDialogTest {
 protected:
  void SetUp() override {
    ReviewDialogTest::SetUp();
    GlobalOptions = TGlobalOptions();
    // The helpers Scripts and Screens compare column 1 with file names, so the tests are written
    // for this option being on.
    GlobalOptions.ShowFileNames = 1;
    OpenClientDatabase();
    MakeScriptChannelSet("set.chs", _T("Home set"));
    MakeScriptChannelSet("other.chs", _T("Other set"));
    // Just one of the two sets is current. Scripts that use "other.chs" are therefore filtered out
    // unless a test sets m_bAllChannelSets or works in the stored-session mode.
    Program().m_strCurrentChannelSetFile = _T("set.chs");
    Program().m_strCurrentScriptFile.Empty();
    MakeScreen({"a.scr", _T("Screen A"), _T("Calm")});
    MakeScreen({"b.scr", _T("Screen B"), _T("Busy")});
  }
  void TearDown() override {
    // The database opened in SetUp is closed first, before the base class takes down what it set
    // up ahead of it.
    Program().m_dbClients.Close();
    Program().m_strCurrentScriptFile.Empty();
    Program().m_strCurrentChannelSetFile.Empty();
    GlobalOptions = TGlobalOptions();
    ReviewDialogTest::TearDown();
  }

  // Runs the dialog; the wait box of the media check stays up until the
  // worker's end closes it. Keeps the boxes shown and the threads that
  // showed them.
  INT_PTR RunSelection(Select& dialog, const std::function<void(HWND)>& drive) {
    win32::ScriptedResponder responder;
    // An empty answer lets the box run for real instead of being answered at once, so it can wait
    // for the worker.
    responder.OnDialog(CWarningDlg::IDD, [](HWND) -> win32::ModalAnswer { return std::nullopt; });
    responder.OnMessageBox(u"", IDOK);
    responder.OnDialog(Select::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
      drive(hwnd);
      // A callback may already have ended the dialog through OK, Back or a double click. Otherwise
      // it is cancelled here, because DoModal would not return while the dialog stays open.
      if (dialog.ContinueModal()) Click(hwnd, IDCANCEL);
      return std::nullopt;
    });
    // Setting an empty responder returns the one in place, which is the scripted one. It is kept
    // so that the wrapper below can forward to it.
    const win32::ModalResponder scripted = win32::SetModalResponder({});
    win32::SetModalResponder([&](const win32::ModalRequest& request) {
      // The thread is noted inside the call, before forwarding, because the recorded request is
      // read later on the test's thread. Unlike boxes, boxThreads is not cleared and adds up over
      // several runs of one test.
      if (request.kind == win32::ModalKind::MessageBox) boxThreads.push_back(std::this_thread::get_id());
      return scripted(request);
    });
    const INT_PTR result = dialog.DoModal();
    boxes.clear();
    for (const win32::ModalRequest& request : responder.Requests())
      if (request.kind == win32::ModalKind::MessageBox) boxes.push_back(request.text);
    return result;
  }

  static CString All(int number) { return FilterEntryText(number); }
  static std::vector<CString> Scripts(HWND dialog) { return Column(dialog, Select::kScriptListId, 1); }
  static std::vector<CString> Screens(HWND dialog) { return Column(dialog, Select::kScreenListId, 1); }
  // Gives the index of the first selected row, or -1 when none is selected.
  static int SelectedScript(HWND dialog) { return ListOf(dialog, Select::kScriptListId).GetNextItem(-1, LVNI_SELECTED); }
  // Reads the steps from the working copy in table order. Repeated screens and screens without a
  // file stay in, unlike in the dialog's screen list.
  static std::vector<CString> WorkingCopyScreens() {
    CADODatabase copy;
    EXPECT_TRUE(copy.Open(sessiontest::SuitePath(sessiontest::DataRoot() / "Protocol.dat")));
    CRecStepDurations steps(&copy);
    steps.Open(CADORecordset::openTable, _T("[StepDurations]"), true);
    std::vector<CString> names;
    for (; !steps.IsEOF(); steps.MoveNext()) names.push_back(steps.ScreenName);
    return names;
  }

  std::vector<std::thread::id> boxThreads;
};

TEST_F(SelectProtocol, FiltersFollowTheLastScriptAndEverySelectionRebuildsTheWorkingCopy) {
  // The four scripts differ in one respect each: "b.prt" spells the suite in lower case and has no
  // category, "c.prt" has no suite, and "c.prt" and "d.prt" use the other channel set.
  MakeScriptFile({"a.prt", _T("Alpha"), _T("Neuro"), _T("Relax"), _T("set.chs"), 60.0f, {_T("b.scr"), _T("a.scr")}});
  MakeScriptFile({"b.prt", _T("Beta"), _T("neuro"), _T(""), _T("set.chs"), 30.0f, {_T("B.SCR"), _T("gone.scr")}});
  MakeScriptFile({"c.prt", _T("Gamma"), _T(""), _T("Focus"), _T("other.chs")});
  MakeScriptFile({"d.prt", _T("Delta"), _T("Neuro"), _T("Focus"), _T("other.chs")});
  {
    // The block ends the recordset's life before the dialog starts to work with the same database.
    CRecSettings row(&Program().m_dbClients);
    row.Open(CADORecordset::openTable, _T("[Settings]"), false);
    row.Edit();
    row.ScriptFileName = _T("a.prt");  // the last script chosen
    row.Update();
  }
  Select dialog(nullptr, 0, 0);
  RunSelection(dialog, [&](HWND hwnd) {
    // "Neuro" and "neuro" give one entry, because suites are compared without regard to case.
    // Entry 966 stands for scripts without a suite, here "c.prt".
    EXPECT_EQ(ComboTexts(hwnd, Select::kSuiteId), (std::vector<CString>{All(956), _T("Neuro"), All(966)}));
    EXPECT_EQ(SelectedComboText(hwnd, Select::kSuiteId), CString(_T("Neuro")));
    // Every category of the suite is offered, whatever the channel set.
    EXPECT_EQ(ComboTexts(hwnd, Select::kCategoryId), (std::vector<CString>{All(1403), All(933), _T("Focus"), _T("Relax")}));
    EXPECT_EQ(SelectedComboText(hwnd, Select::kCategoryId), CString(_T("Relax")));
    EXPECT_EQ(Scripts(hwnd), std::vector<CString>{_T("a.prt")});
    EXPECT_EQ(SelectedScript(hwnd), 0);
    EXPECT_EQ(Column(hwnd, Select::kScriptListId, 4), std::vector<CString>{_T("Home set")});
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(hwnd, Select::kEditId)));
    // The working copy keeps the script's own order, b before a, while the screen list is sorted.
    EXPECT_EQ(WorkingCopyScreens(), (std::vector<CString>{_T("b.scr"), _T("a.scr")}));
    EXPECT_EQ(Screens(hwnd), (std::vector<CString>{_T("a.scr"), _T("b.scr")}));  // by description, each once

    // "b.prt" joins the list although its suite is spelled "neuro". "d.prt" is in the suite too
    // but stays out because of its channel set.
    PickComboEntry(hwnd, Select::kCategoryId, All(1403));
    EXPECT_EQ(Scripts(hwnd), (std::vector<CString>{_T("a.prt"), _T("b.prt")}));
    // The duration is that of the whole script: "b.prt" has two steps of 30 s, so 60 s, and
    // "a.prt" two of 60 s, so 120 s. A second click on the same column reverses the order.
    ClickColumn(hwnd, Select::kScriptListId, 2);  // by duration: 60 s before 120 s
    EXPECT_EQ(Scripts(hwnd), (std::vector<CString>{_T("b.prt"), _T("a.prt")}));
    ClickColumn(hwnd, Select::kScriptListId, 2);
    EXPECT_EQ(Scripts(hwnd), (std::vector<CString>{_T("a.prt"), _T("b.prt")}));

    SelectOnlyRow(hwnd, Select::kScriptListId, 1);
    // The selection alone changes the current script; no OK is needed.
    EXPECT_EQ(Program().m_strCurrentScriptFile, CString(_T("b.prt")));
    // The working copy keeps the script's spelling and the missing screen, so it differs from what
    // the screen list shows.
    EXPECT_EQ(WorkingCopyScreens(), (std::vector<CString>{_T("B.SCR"), _T("gone.scr")}));
    // Named as the folder spells it; a screen the folder lacks is left out.
    EXPECT_EQ(Screens(hwnd), std::vector<CString>{_T("b.scr")});

    PickComboEntry(hwnd, Select::kCategoryId, _T("Focus"));  // only other channel sets' scripts
    EXPECT_TRUE(Scripts(hwnd).empty());
    EXPECT_TRUE(Screens(hwnd).empty());
    // Changing the suite refills the categories. "c.prt" supplies "Focus", but the script list
    // stays empty because it uses the other channel set.
    PickComboEntry(hwnd, Select::kSuiteId, All(966));
    EXPECT_EQ(ComboTexts(hwnd, Select::kCategoryId), (std::vector<CString>{All(1403), _T("Focus")}));
    EXPECT_TRUE(Scripts(hwnd).empty());
  });
  EXPECT_TRUE(boxes.empty());
  // Browsing is not undone by Cancel.
  EXPECT_EQ(Program().m_strCurrentScriptFile, CString(_T("b.prt")));
  EXPECT_FALSE(dialog.m_bBack);

  Select every(nullptr, 0, 1);
  // With all channel sets allowed, "c.prt" can be listed and preselected. Its empty suite makes
  // entry 966 the selected one.
  every.m_bAllChannelSets = true;
  Program().m_strCurrentScriptFile = _T("c.prt");
  RunSelection(every, [&](HWND hwnd) {
    EXPECT_EQ(SelectedComboText(hwnd, Select::kSuiteId), All(966));
    EXPECT_EQ(Scripts(hwnd), std::vector<CString>{_T("c.prt")});
    EXPECT_EQ(Column(hwnd, Select::kScriptListId, 4), std::vector<CString>{_T("Other set")});
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(hwnd, Select::kEditId)));  // not for a favourite
    // Back ends the dialog itself, so RunSelection finds it closed and sends no cancel.
    Click(hwnd, Select::kBackId);
  });
}

TEST_F(SelectProtocol, AStoredSessionOffersOnlyScriptsThatFitAndADoubleClickChooses) {
  MakeScriptChannelSet("p5.chs", _T("Protocol five"), 5);
  MakeScriptFile({"ref.prt", _T("Reference"), _T(""), _T("Relax")});
  MakeScriptFile({"same.prt", _T("Same"), _T(""), _T("Relax")});
  // 61 s does not match the length of "ref.prt", so this script must be missing from the list.
  MakeScriptFile({"long.prt", _T("Long"), _T(""), _T("Relax"), _T("set.chs"), 61.0f});
  MakeScriptFile({"five.prt", _T("Five"), _T(""), _T("Relax"), _T("p5.chs")});
  // The only script in category "Calm". It does not fit, so a "Calm" entry among the categories
  // would show that they were gathered before the unfit scripts were dropped.
  MakeScriptFile({"calm.prt", _T("Calm"), _T(""), _T("Calm"), _T("p5.chs")});
  Program().m_strCurrentScriptFile = _T("ref.prt");
  Select dialog(nullptr, Select::kStoredSessionMode, 1);
  ASSERT_EQ(RunSelection(dialog, [&](HWND hwnd) {
              EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(hwnd, Select::kScreenListId)));
              // No category of an unfit script is offered.
              EXPECT_EQ(ComboTexts(hwnd, Select::kCategoryId), (std::vector<CString>{All(1403), _T("Relax")}));
              EXPECT_EQ(Scripts(hwnd), (std::vector<CString>{_T("ref.prt"), _T("same.prt")}));
              EXPECT_EQ(ItemText(hwnd, Select::kHeaderId), Text(2245));
              SelectOnlyRow(hwnd, Select::kScriptListId, 1);
              NMITEMACTIVATE click{};
              // Builds the notification a list view sends to its parent on a double click: the
              // sending window, its id and the code. The row is selected first, and iItem names
              // the same row.
              click.hdr = {::GetDlgItem(hwnd, Select::kScriptListId), UINT_PTR(Select::kScriptListId), UINT(NM_DBLCLK)};
              click.iItem = 1;
              ::SendMessage(hwnd, WM_NOTIFY, Select::kScriptListId, reinterpret_cast<LPARAM>(&click));
            }),
            IDOK);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(dialog.m_strSelectedScript, CString(_T("same.prt")));
  EXPECT_EQ(Program().m_strCurrentScriptFile, CString(_T("same.prt")));
  EXPECT_EQ(Program().m_strCurrentChannelSetFile, CString(_T("set.chs")));
}

// The stored-session list reads current candidates and channel sets straight
// from their files; read through the database layer instead (the reader
// refusing every file), it lists the same rows and tells the same.
TEST_F(SelectProtocol, AStoredSessionListsTheSameWhenTheDatabaseLayerReadsEveryFile) {
  MakeScriptChannelSet("p5.chs", _T("Protocol five"), 5);
  MakeScriptFile({"ref.prt", _T("Reference"), _T(""), _T("Relax")});
  MakeScriptFile({"same.prt", _T("Same"), _T(""), _T("Relax")});
  // Uses another channel set and is still expected in the list, so a different set alone does not
  // make a script unfit; "five.prt" with "p5.chs" is left out.
  MakeScriptFile({"apart.prt", _T("Apart"), _T(""), _T("Relax"), _T("other.chs")});
  MakeScriptFile({"long.prt", _T("Long"), _T(""), _T("Relax"), _T("set.chs"), 61.0f});
  // Two steps of 30 s add up to 60 s, the length of the single-step scripts, yet the script is not
  // expected in the list. An equal total is not enough; the division into steps counts too.
  MakeScriptFile({"halves.prt", _T("Halves"), _T(""), _T("Relax"), _T("set.chs"), 30.0f, {_T("a.scr"), _T("b.scr")}});
  MakeScriptFile({"five.prt", _T("Five"), _T(""), _T("Relax"), _T("p5.chs")});
  MakeScriptFile({"phase.prt", _T("Phase"), _T(""), _T("Relax")});
  // A phase the current script lacks is told.
  const CString phase = sessiontest::SuitePath(sessiontest::DataRoot() / "Scripts" / "phase.prt");
  AddRow<CRecPrompt>(phase, [](CRecPrompt& r) {
    r.ActivityNumber = 1;
    r.StepNumber = 1;
    r.PromptNumber = 1;
    r.Duration = 5.0f;
  });
  // The row was added after the script had been made. If the trailer were no longer current, the
  // direct reader would not take the file and the two listings would not differ in how they read
  // it.
  ASSERT_EQ(CheckScriptTrailer(phase), trailerCurrent);
  Program().m_strCurrentScriptFile = _T("ref.prt");
  struct Listed {
    std::vector<std::vector<CString>> columns;
    std::vector<CString> categories;
    std::vector<std::u16string> boxes;
  };
  const auto list = [&] {
    // Verdicts kept from the first listing would answer for the second, which would then compare
    // the first result with itself.
    compatibility::ForgetKeptVerdicts();
    Listed listed;
    Select dialog(nullptr, Select::kStoredSessionMode, 1);
    RunSelection(dialog, [&](HWND hwnd) {
      for (int column = 0; column < 7; ++column) listed.columns.push_back(Column(hwnd, Select::kScriptListId, column));
      listed.categories = ComboTexts(hwnd, Select::kCategoryId);
    });
    // Copied now, because the next RunSelection clears boxes.
    listed.boxes = boxes;
    return listed;
  };
  // The files are ones the reader takes.
  for (const char* file : {"same.prt", "phase.prt"}) {
    SqliteFileReader reader;
    StoredScriptTables tables;
    // Shows that the direct path works for these files. If the reader refused them anyway, both
    // listings would go through the database layer and agree without proving anything.
    EXPECT_TRUE(ReadCurrentDataFile(reader, sessiontest::SuitePath(sessiontest::DataRoot() / "Scripts" / file)) &&
                ReadStoredScriptTables(reader, tables))
        << file;
  }
  const Listed read = list();
  // The lambda is called on the spot so that the refusal lasts for just this one listing and ends
  // with its scope.
  const Listed opened = [&] {
    const SqliteFileReader::Refusing refusing;
    return list();
  }();
  // The rows follow the descriptions: Apart, Reference, Same. "phase.prt" is missing here and is
  // named in the box instead, while the long, halved and "p5.chs" scripts are dropped without a
  // word.
  EXPECT_EQ(read.columns[1], (std::vector<CString>{_T("apart.prt"), _T("ref.prt"), _T("same.prt")}));
  EXPECT_EQ(read.columns[4], (std::vector<CString>{_T("Other set"), _T("Home set"), _T("Home set")}));
  ASSERT_EQ(read.boxes.size(), 1u);
  EXPECT_EQ(read.boxes[0], std::u16string((LoadLangString(583) + _T("phase.prt")).GetString()));
  EXPECT_EQ(read.columns, opened.columns);
  EXPECT_EQ(read.categories, opened.categories);
  EXPECT_EQ(read.boxes, opened.boxes);
}

TEST_F(SelectProtocol, TheMediaCheckAsksOnTheUserInterfaceThreadAndOkTakesTheNeeds) {
  // The screen carries one movie row with its camera flag set. After OK this must count as one
  // movie while the video need stays false.
  MakeScreen({"cam.scr", _T("Camera"), _T(""), 0, {_T("INSERT INTO Movie (CameraFlag) VALUES (TRUE)")}});
  // "late.scr" does not exist yet, so the first media check has something to report.
  MakeScriptFile({"a.prt", _T("Alpha"), _T(""), _T(""), _T("set.chs"), 60.0f, {_T("cam.scr"), _T("late.scr")}});
  Program().m_strCurrentScriptFile = _T("a.prt");
  Program().m_strCurrentChannelSetFile = _T("other.chs");  // the script's set becomes current on OK
  Select dialog(nullptr, 0, 0);
  // The current set is "other.chs" while the script uses "set.chs". Without this the script would
  // be filtered out and could not be preselected.
  dialog.m_bAllChannelSets = true;
  ASSERT_EQ(RunSelection(dialog, [&](HWND hwnd) {
              ASSERT_EQ(SelectedScript(hwnd), 0);
              Click(hwnd, IDOK);  // a screen is missing: the check says so and OK stays
              EXPECT_TRUE(dialog.ContinueModal());
              // The screen is created while the dialog stays open, so the second OK passes only if
              // the check looks at the folder again and does not reuse its first finding.
              MakeScreen({"late.scr", _T("Late")});
              Click(hwnd, IDOK);
            }),
            IDOK);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].find(Text(189)), 0u);
  EXPECT_NE(boxes[0].find(u"late.scr"), std::u16string::npos);
  // The one box was shown on the thread that runs the test and the dialog, although the check
  // itself works on another thread.
  EXPECT_EQ(boxThreads, std::vector<std::thread::id>{std::this_thread::get_id()});
  EXPECT_EQ(dialog.m_sessionNeeds.movieCount, 1);
  EXPECT_FALSE(dialog.m_sessionNeeds.video);
  EXPECT_EQ(Program().m_strCurrentChannelSetFile, CString(_T("set.chs")));
  EXPECT_EQ(g_nCurrentEncoderID, 4);
  // OK writes the script to the stored settings, from which a later dialog preselects it when no
  // current script is set.
  EXPECT_EQ(StoredSettings().ScriptFileName, CString(_T("a.prt")));
  EXPECT_TRUE(g_bSessionStartPending);  // until the dialog object goes
}

// No silent dead end: the user is told which folder held no script and how
// scripts get there, then the dialog ends.
// A list that scrolls is repainted at once, and the rest of the dialog
// is left as it stands.
TEST_F(SelectProtocol, ScrollingAListRepaintsThatListAlone) {
  MakeScriptFile({"a.prt", _T("Alpha"), _T("Neuro"), _T("Relax"), _T("set.chs"), 60.0f, {_T("a.scr"), _T("b.scr")}});
  Program().m_strCurrentScriptFile = _T("a.prt");
  Select dialog(nullptr, 0, 0);
  RunSelection(dialog, [&](HWND hwnd) {
    const HWND scripts = ::GetDlgItem(hwnd, Select::kScriptListId);
    const HWND screens = ::GetDlgItem(hwnd, Select::kScreenListId);
    ASSERT_EQ(Screens(hwnd).size(), 2u);
    // Counting starts after both lists are filled, so the paints from opening and filling the
    // dialog do not matter.
    const PaintCount paints({hwnd, scripts, screens});
    ::SendMessage(scripts, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(paints.Of(hwnd), 0);
    // At least one paint is asked for, not an exact number, because a list may be painted in more
    // than one pass.
    EXPECT_GE(paints.Of(scripts), 1);
    EXPECT_EQ(paints.Of(screens), 0);
    // The counts keep adding up, so the value is saved to show that scrolling the screens adds no
    // paint to the scripts.
    const int scriptPaints = paints.Of(scripts);
    ::SendMessage(screens, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(paints.Of(hwnd), 0);
    EXPECT_GE(paints.Of(screens), 1);
    EXPECT_EQ(paints.Of(scripts), scriptPaints);
  });
}

TEST_F(SelectProtocol, WithoutScriptFilesTheDialogSaysWhereItLookedAndEnds) {
  Select dialog(nullptr, 0, 0);
  // The responder is used directly because there is no dialog to drive: the message box is the
  // only request, and DoModal ends by itself with IDCANCEL.
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"", IDOK);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  ASSERT_EQ(responder.Requests().size(), 1u);
  const std::u16string text = responder.Requests()[0].text;
  // Searching backwards from position 0 can match only at the start, so this tests how the text
  // begins.
  EXPECT_EQ(text.rfind(u"No se encontró ningún guion (*.prt) en la carpeta:\n", 0), 0u) << win32::ToUtf8(text);
  EXPECT_NE(text.find(win32::FromUtf8((sessiontest::DataRoot() / "Scripts").string())), std::u16string::npos)
      << "the folder as it is on disk: " << win32::ToUtf8(text);
}

TEST_F(SelectProtocol, RenderWithTheScreensPictures) {
  // Just "a.scr" gets a picture file. "b.scr" has none and must fall back to the standard picture,
  // so both cases appear in one list.
  ASSERT_TRUE(WritePicture(ScreenFolder() / "a.jpg", kScreenThumbnailWidth, kScreenThumbnailHeight, 0x20A040));
  MakeScriptFile({"a.prt", _T("Alpha"), _T(""), _T(""), _T("set.chs"), 60.0f, {_T("a.scr"), _T("b.scr")}});
  Program().m_strCurrentScriptFile = _T("a.prt");
  GlobalOptions.PictureView = 1;
  Select dialog(nullptr, 0, 0);
  RunSelection(dialog, [&](HWND hwnd) {
    Render(hwnd, "SelectProtocol.png");
    CListCtrl& list = ListOf(hwnd, Select::kScreenListId);
    // The helper expects two rows in this order, so a wrong count stops the callback before it
    // looks at them.
    ASSERT_EQ(list.GetItemCount(), 2);  // Screen A (its picture), Screen B (the standard one)
    reviewtest::ExpectOwnThenStandardPicture(list);
  });
}

}  // namespace
