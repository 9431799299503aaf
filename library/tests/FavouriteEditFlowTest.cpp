// The favourites editor's edit flow: the selection dialogs answered by
// template in the order the flow runs them, what each is given, and the
// favourite saved from what they chose.
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "FavouritesFixture.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/SessionValues.h"
#include "db/SettingsRecords.h"
#include "export/CExcelExportOptions.h"
#include "library/CFavouriteEditorWelcome.h"
#include "library/CFavouritesEditor.h"
#include "review/CScreenOrder.h"
#include "review/CSelectChannelSet.h"
#include "review/CSelectRejectionChannels.h"
#include "review/CSelectReviewScreens.h"
#include "review/CSelectScreens.h"
#include "review/CSetODStatistics.h"
#include "session/CSaveFavourite.h"

namespace {

using namespace favouritestest;
using namespace reviewtest;
using Editor = CFavouritesEditor;

// Finds the dialog object attached to the window. The cast is not checked, so Dialog must be the
// class of the box that the rule answers for, or a base of it.
template <class Dialog>
Dialog& DialogOf(HWND hwnd) {
  return *static_cast<Dialog*>(CWnd::FromHandlePermanent(hwnd));
}

// Entries beyond the given names stay empty, and Count reads the first empty one as the end. There
// is no check of the length, so the list must fit into TScreenNames.
TScreenNames Names(std::initializer_list<const TCHAR*> names) {
  TScreenNames result;
  size_t i = 0;
  for (const TCHAR* name : names) result[i++] = name;
  return result;
}

// How the user answers each dialog of the flow.
struct Answers {
  // The defaults describe the shortest flow: one screen for recording and one for review, the same
  // channel set for both, no review statistics, and Yes to keeping the favourite. A test changes
  // only the answers it is about.
  int kind = CFavouriteEditorWelcome::kOpenDisplay;
  TScreenNames recording = Names({_T("a.scr")});
  const TCHAR* recordingSet = _T("set.chs");
  const TCHAR* reviewSet = _T("set.chs");  // the channel set dialog's choice
  INT_PTR reviewStatistics = IDOK;
  // Handed to the review statistics dialog as its m_bStatisticsWritten. With OK and false the flow
  // must skip the export options.
  bool reviewStatisticsChosen = false;
  TScreenNames review = Names({_T("a.scr")});
  INT_PTR keep = IDYES;  // the answer to 2230
  const TCHAR* file = _T("new.fvr");
  const TCHAR* description = _T("New");
  const TCHAR* category = _T("Relax");
};

// Counts up to the first empty name and at most five, so {a.scr, b.scr} gives 2. The dialogs need
// this number beside the names themselves.
int Count(const TScreenNames& names) {
  int count = 0;
  while (count < 5 && !names[size_t(count)].IsEmpty()) ++count;
  return count;
}

class FavouriteEditFlowTest : public FavouritesTest {
 protected:
  void SetUp() override {
    // The base comes first, as the screens and channel sets below are added to the data it sets
    // up.
    FavouritesTest::SetUp();
    reviewtest::MakeScreen({"b.scr", _T("Beta")});
    reviewtest::MakeScreen({"c.scr", _T("Gamma")});
    reviewtest::MakeScreen({"d.scr", _T("Delta")});
    // A global that one test switches on; it is set here and again in TearDown, so no test
    // inherits the value of another.
    g_bODMultiSetting = false;
    // The screen choice starts from the client database's settings.
    OpenClientDatabase();
    // A channel set with one value to take statistics of, and two more like it.
    const fs::path channels = sessiontest::DataRoot() / "Channels";
    {
      // The block closes the database before the file is copied below, so both copies include the
      // inserted channel.
      CADODatabase database;
      ASSERT_TRUE(database.Open(sessiontest::SuitePath(channels / "set.chs")));
      database.Execute(_T("INSERT INTO VirtualChannels (VChannelNumber, OutputType, Description) VALUES (103, 0, 'Alpha')"));
    }
    for (const char* copy : {"review.chs", "other.chs"}) fs::copy_file(channels / "set.chs", channels / copy);
  }
  void TearDown() override {
    Program().m_dbClients.Close();
    g_bODMultiSetting = false;
    FavouritesTest::TearDown();
  }

  // Runs the editor, whose drive starts the flow, with every dialog of the
  // flow answered from `answers`.
  void RunFlow(const Answers& answers, const std::function<void(HWND)>& drive) {
    // Only the last flow is kept, so a test that runs several can check each by itself.
    // channelSetOffered and markedFromRecording are not cleared here and keep their value when a
    // flow does not reach their dialog.
    ran.clear();
    orderGiven.clear();
    // Only stores the rules; they are put to use while Run below is working. Catching answers by
    // reference is fine for that reason: it lives until RunFlow returns.
    moreRules = [&](win32::ScriptedResponder& responder) {
      // The test's own rules are added first, so that they come ahead of the general ones for the
      // same box.
      if (flowRules) flowRules(responder);
      // Local to this function, which has returned by the time a dialog opens; the rules below
      // therefore hold a copy of note instead of a reference.
      const auto note = [&](UINT id) { ran.push_back(id); };
      // Answered through the controls and an IDOK command, so the dialog's own handling of OK
      // runs. The selection dialogs below get their results written into their members and are
      // closed with EndDialog.
      responder.OnDialog(CFavouriteEditorWelcome::IDD, [&, note](HWND hwnd) -> win32::ModalAnswer {
        note(CFavouriteEditorWelcome::IDD);
        // The open display kind must be the one preselected before the answer changes anything.
        EXPECT_EQ(::IsDlgButtonChecked(hwnd, CFavouriteEditorWelcome::kOpenDisplayRadio), UINT(BST_CHECKED));
        Render(hwnd, "FavouriteEditorWelcome.png");
        ::CheckRadioButton(hwnd, CFavouriteEditorWelcome::kOpenDisplayRadio, CFavouriteEditorWelcome::kScriptRadio,
                           answers.kind == 0 ? CFavouriteEditorWelcome::kOpenDisplayRadio
                                             : CFavouriteEditorWelcome::kScriptRadio);
        ::SendMessage(hwnd, WM_COMMAND, IDOK, 0);
        return std::nullopt;
      });
      responder.OnDialog(CSelectScreens::IDD, [&, note](HWND hwnd) -> win32::ModalAnswer {
        note(CSelectScreens::IDD);
        auto& dialog = DialogOf<CSelectScreens>(hwnd);
        dialog.m_nScreenCount = Count(answers.recording);
        dialog.m_strScreens = answers.recording;
        // The channel set for recording is chosen along with the screens and goes into the
        // program's global. The channel set dialog later in the flow notes what it finds in that
        // same global.
        Program().m_strCurrentChannelSetFile = answers.recordingSet;
        DialogOf<CDialog>(hwnd).EndDialog(int(IDOK));
        return std::nullopt;
      });
      responder.OnDialog(CScreenOrder::IDD, [&, note](HWND hwnd) -> win32::ModalAnswer {
        note(CScreenOrder::IDD);
        // Keeps the names as the dialog received them. OK without a change means that the flow
        // goes on with exactly this order.
        orderGiven.push_back(DialogOf<CScreenOrder>(hwnd).m_strScreens);
        EXPECT_TRUE(DialogOf<CScreenOrder>(hwnd).m_bDoNotStore);
        DialogOf<CDialog>(hwnd).EndDialog(int(IDOK));
        return std::nullopt;
      });
      // The flow opens this dialog twice, first for recording and then for review, told apart by
      // m_bReview. Both must come in mode 4, and only the review one takes its answer from the
      // test.
      responder.OnDialog(CSetODStatistics::IDD, [&, note](HWND hwnd) -> win32::ModalAnswer {
        note(CSetODStatistics::IDD);
        auto& dialog = DialogOf<CSetODStatistics>(hwnd);
        EXPECT_EQ(dialog.m_nMode, 4);
        if (!dialog.m_bReview) {
          DialogOf<CDialog>(hwnd).EndDialog(int(IDOK));
          return std::nullopt;
        }
        // Noted for the review run only; the recording run has returned above.
        markedFromRecording = dialog.m_bMarkFromRecordingSet;
        dialog.m_bStatisticsWritten = answers.reviewStatisticsChosen;
        DialogOf<CDialog>(hwnd).EndDialog(int(answers.reviewStatistics));
        return std::nullopt;
      });
      responder.OnDialog(CSelectChannelSet::IDD, [&, note](HWND hwnd) -> win32::ModalAnswer {
        note(CSelectChannelSet::IDD);
        // Read before the choice is made, so it holds what the flow proposed and not what the user
        // took.
        channelSetOffered = Program().m_strCurrentChannelSetFile;
        DialogOf<CSelectChannelSet>(hwnd).m_strSelectedFile = answers.reviewSet;
        DialogOf<CDialog>(hwnd).EndDialog(int(IDOK));
        return std::nullopt;
      });
      responder.OnDialog(CExcelExportOptions::IDD, [&, note](HWND hwnd) -> win32::ModalAnswer {
        note(CExcelExportOptions::IDD);
        auto& dialog = DialogOf<CExcelExportOptions>(hwnd);
        // These two values are looked for in the saved favourite by the test about cancelled
        // statistics.
        dialog.m_strExportFileName = _T("out.txt");
        dialog.m_nAutoLaunch = 1;
        DialogOf<CDialog>(hwnd).EndDialog(int(IDOK));
        return std::nullopt;
      });
      responder.OnDialog(CSelectReviewScreens::IDD, [&, note](HWND hwnd) -> win32::ModalAnswer {
        note(CSelectReviewScreens::IDD);
        auto& dialog = DialogOf<CSelectReviewScreens>(hwnd);
        EXPECT_TRUE(dialog.m_bFavourite);
        dialog.m_nScreenCount = Count(answers.review);
        dialog.m_strScreens = answers.review;
        DialogOf<CDialog>(hwnd).EndDialog(int(IDOK));
        return std::nullopt;
      });
      // Cancelled in each flow, and the flow must go on to the question whether to keep the
      // favourite all the same.
      responder.OnDialog(CSelectRejectionChannels::IDD, [&, note](HWND hwnd) -> win32::ModalAnswer {
        note(CSelectRejectionChannels::IDD);
        DialogOf<CDialog>(hwnd).EndDialog(int(IDCANCEL));
        return std::nullopt;
      });
      // Filled in through its edit fields and closed by its own OK, so the file name, description
      // and category take the same way as typed ones.
      responder.OnDialog(CSaveFavourite::IDD, [&, note](HWND hwnd) -> win32::ModalAnswer {
        note(CSaveFavourite::IDD);
        ::SetDlgItemText(hwnd, CSaveFavourite::kDescriptionId, answers.description);
        ::SetDlgItemText(hwnd, CSaveFavourite::kCategoryId, answers.category);
        ::SetDlgItemText(hwnd, CSaveFavourite::kFileNameId, answers.file);
        ::SendMessage(hwnd, WM_COMMAND, IDOK, 0);
        return std::nullopt;
      });
      responder.OnMessageBox(Text(2230), [&, note]() -> INT_PTR {
        // The message box is noted under its text number among the dialog ids, which puts its
        // place in the order under test as well.
        note(2230);
        return answers.keep;
      });
      // Saving over a favourite of the same name.
      responder.OnMessageBox(Text(768).substr(0, Text(768).find(u"%s")), IDYES);
    };
    // The editor is given the function that runs the save dialog, so the real dialog opens and the
    // rule above answers it.
    Editor editor(nullptr, &RunSaveFavouriteDialog);
    Run(editor, Editor::IDD, drive);
  }

  // The flow runs inside the click, so the function passed as after sees the editor when the flow
  // is over but its window is still open.
  void Add(const Answers& answers, const std::function<void(HWND)>& after = {}) {
    RunFlow(answers, [&](HWND hwnd) {
      Click(hwnd, Editor::kAdd);
      if (after) after(hwnd);
    });
  }
  void EditFile(const TCHAR* file, const Answers& answers, const std::function<void(HWND)>& after = {}) {
    RunFlow(answers, [&](HWND hwnd) {
      // Edit works on the selected row, so the row is picked by its file name first.
      SelectFiles(hwnd, Editor::kList, {file});
      Click(hwnd, Editor::kEdit);
      if (after) after(hwnd);
    });
  }

  // Opens the favourite's file and its record through the caller's database. The caller owns the
  // returned record and must declare the database before it, so that the record is destroyed
  // first.
  static CRecPresetInfo* Row(CADODatabase& database, const char* file) {
    EXPECT_TRUE(database.Open(sessiontest::SuitePath(Presets() / file)));
    auto* row = new CRecPresetInfo(&database, false);
    row->OpenTable(CADORecordset::openTable, true);
    return row;
  }

  // Rules a test puts ahead of the flow's own.
  std::function<void(win32::ScriptedResponder&)> flowRules;
  // Dialog ids and the 2230 box in the order they came up.
  std::vector<UINT> ran;
  std::vector<TScreenNames> orderGiven;
  CString channelSetOffered;
  bool markedFromRecording = false;
};

// Short names for the expected sequences. The last one, kKeep, is the number of a message text and
// not of a dialog.
constexpr UINT kWelcome = CFavouriteEditorWelcome::IDD, kScreens = CSelectScreens::IDD,
               kOrder = CScreenOrder::IDD, kStatistics = CSetODStatistics::IDD, kSets = CSelectChannelSet::IDD,
               kExport = CExcelExportOptions::IDD, kReviewScreens = CSelectReviewScreens::IDD,
               kRejection = CSelectRejectionChannels::IDD, kSave = CSaveFavourite::IDD, kKeep = 2230;

TEST_F(FavouriteEditFlowTest, NewOpenDisplayFavouriteWithOneScreenEachIsSavedAndListed) {
  Answers answers;
  // Differs from the recording's a.scr, so a mix-up of the two screen lists would show in the
  // saved record.
  answers.review = Names({_T("b.scr")});
  Add(answers, [](HWND hwnd) {
    EXPECT_TRUE(::IsWindowVisible(hwnd)) << "shown again";
    EXPECT_EQ(SelectedComboText(hwnd, Editor::kCategory), _T("Relax")) << "the new category, chosen";
    EXPECT_EQ(Column(hwnd, Editor::kList, 1), std::vector<CString>{_T("new.fvr")});
    EXPECT_EQ(ListOf(hwnd, Editor::kList).GetSelectedCount(), 1u);
  });
  // The statistics dialog stands twice, before and after the choice of the channel set: once for
  // the recording set and once for the review set.
  EXPECT_EQ(ran, (std::vector<UINT>{kWelcome, kScreens, kStatistics, kSets, kStatistics, kReviewScreens, kRejection,
                                    kKeep, kSave}))
      << "one screen each: no order dialog; nothing chosen for review statistics: no export options";
  EXPECT_TRUE(markedFromRecording) << "a new favourite reviewing its recording set";
  CADODatabase database;
  std::unique_ptr<CRecPresetInfo> row(Row(database, "new.fvr"));
  ASSERT_FALSE(row->IsEOF());
  EXPECT_EQ(int(row->OpenSession), 1);
  EXPECT_EQ(CString(row->Description), _T("New"));
  EXPECT_EQ(CString(row->Category), _T("Relax"));
  EXPECT_EQ(int(row->ODScreenNumber), 1);
  EXPECT_EQ(CString(row->ODScreen1FileName), _T("a.scr"));
  EXPECT_EQ(CString(row->ODChannelSetFileName), _T("set.chs"));
  EXPECT_EQ(int(row->RRScreenNumber), 1);
  EXPECT_EQ(CString(row->RRScreen1FileName), _T("b.scr"));
  EXPECT_EQ(CString(row->RRChannelSetFileName), _T("set.chs"));
}

// The order dialog opens in the stored order when the same screens are
// chosen again, in the order of selection otherwise.
TEST_F(FavouriteEditFlowTest, ScreenOrderStartsFromTheStoredOrderOnlyForTheSameScreens) {
  // Stored in the order c, a, b, which is neither the alphabet's nor that of the selection below,
  // so the source of the given order can be told.
  SaveFavourite({"three.fvr", _T("Three"), _T("Relax"), _T(""), true, 46000.0,
                 _T("ODChannelSetFileName = 'set.chs', RRChannelSetFileName = 'set.chs', ODScreenNumber = 3, ")
                 _T("ODScreen1FileName = 'c.scr', ODScreen2FileName = 'a.scr', ODScreen3FileName = 'b.scr'")});
  struct Case {
    TScreenNames chosen;
    TScreenNames given;
  };
  // The first case picks the same three screens, with "A.scr" in another case, and must get the
  // stored order and spelling. The second has d.scr in place of c.scr, so it is another set and
  // keeps the order of selection.
  const Case cases[] = {
      {Names({_T("A.scr"), _T("b.scr"), _T("c.scr")}), Names({_T("c.scr"), _T("a.scr"), _T("b.scr")})},
      {Names({_T("a.scr"), _T("b.scr"), _T("d.scr")}), Names({_T("a.scr"), _T("b.scr"), _T("d.scr")})},
  };
  for (const Case& c : cases) {
    Answers answers;
    answers.recording = c.chosen;
    answers.file = _T("three.fvr");
    EditFile(_T("three.fvr"), answers);
    // The review has a single screen and opens no order dialog, so the one order noted belongs to
    // the recording. The assert also guards the index below.
    ASSERT_EQ(orderGiven.size(), 1u) << "recording only: one review screen";
    EXPECT_EQ(orderGiven[0], c.given);
    EXPECT_EQ(std::count(ran.begin(), ran.end(), kOrder), 1);
  }
}

TEST_F(FavouriteEditFlowTest, ChannelSetOfTheReviewFollowsTheModeAndTheRecordingSet) {
  // The stored review set differs from the recording set, so the dialog's starting choice shows
  // which of them it was taken from.
  SaveFavourite({"old.fvr", _T("Old"), _T("Relax"), _T(""), true, 46000.0,
                 _T("ODChannelSetFileName = 'set.chs', RRChannelSetFileName = 'review.chs'")});
  struct Case {
    bool multiSettings;
    const TCHAR* recordingSet;
    bool setsDialog;
    const TCHAR* offered;  // the channel set dialog's starting choice
  };
  // With multiple settings on, the dialog is not shown. With the recording set left at set.chs it
  // starts from the stored review.chs. With the recording set changed to other.chs it starts from
  // that one, and the stored review set no longer counts.
  const Case cases[] = {
      {true, _T("set.chs"), false, _T("")},
      {false, _T("set.chs"), true, _T("review.chs")},
      {false, _T("other.chs"), true, _T("other.chs")},  // a changed recording set
  };
  for (const Case& c : cases) {
    g_bODMultiSetting = c.multiSettings;
    // The first case never reaches the dialog that fills this, so a value from before would be
    // taken for an offer.
    channelSetOffered.Empty();
    Answers answers;
    answers.recordingSet = c.recordingSet;
    answers.reviewSet = _T("set.chs");
    // Answering No keeps old.fvr as it was stored, so each case starts from the same favourite and
    // the order of the cases does not matter.
    answers.keep = IDNO;
    EditFile(_T("old.fvr"), answers);
    EXPECT_EQ(std::count(ran.begin(), ran.end(), kSets), c.setsDialog ? 1 : 0) << CString(c.recordingSet);
    EXPECT_EQ(channelSetOffered, c.offered) << CString(c.recordingSet);
    EXPECT_FALSE(markedFromRecording) << "an edited favourite";
    EXPECT_EQ(ran.back(), kKeep) << "No ends the flow";
  }
  CADODatabase database;
  std::unique_ptr<CRecPresetInfo> row(Row(database, "old.fvr"));
  EXPECT_EQ(CString(row->RRChannelSetFileName), _T("review.chs")) << "No to 2230 leaves the favourite";
  std::unique_ptr<CRecPresetInfo> working;
  CADODatabase workingDatabase;
  // The working copy still holds the last case's choices, as No stops the flow before saving
  // without undoing them.
  ASSERT_TRUE(workingDatabase.Open(FavouriteWorkingCopyPath()));
  working.reset(new CRecPresetInfo(&workingDatabase, false));
  working->OpenTable(CADORecordset::openTable, true);
  EXPECT_EQ(CString(working->ODChannelSetFileName), _T("other.chs")) << "the working copy keeps the choices";
}

// A cancelled review statistics dialog skips the export options of a new
// favourite, and offers them for an edited one that holds review statistics.
TEST_F(FavouriteEditFlowTest, CancelledReviewStatisticsOffersExportOptionsOnlyWithStoredRows) {
  Answers answers;
  answers.reviewStatistics = IDCANCEL;
  // A new favourite has no stored review statistics, so the cancelled dialog leaves nothing to
  // export. This run also saves the new.fvr that is edited below.
  Add(answers);
  EXPECT_EQ(std::count(ran.begin(), ran.end(), kExport), 0);
  {
    // Puts one review row straight into the saved file. The block closes the database again before
    // the editor opens the same favourite.
    CADODatabase database;
    ASSERT_TRUE(database.Open(sessiontest::SuitePath(Presets() / "new.fvr")));
    ASSERT_TRUE(database.Execute(
        _T("INSERT INTO ODStatistics (VirtualChannelNumber, ChannelDescription, Review) VALUES (103, 'Alpha', TRUE)")));
  }
  // The same answers, the cancel included: only the stored row can make the export options appear
  // this time.
  EditFile(_T("new.fvr"), answers);
  EXPECT_EQ(std::count(ran.begin(), ran.end(), kExport), 1);
  CADODatabase database;
  std::unique_ptr<CRecPresetInfo> row(Row(database, "new.fvr"));
  // Comes from the answer to the export options, which shows that they reached the file although
  // the statistics dialog was cancelled.
  EXPECT_EQ(CString(row->ExportFileName), _T("out.txt"));
  EXPECT_TRUE(bool(row->AutoExcelLaunch));
}

TEST_F(FavouriteEditFlowTest, EditedFavouriteIsUpdatedInPlace) {
  SaveFavourite({"kept.fvr", _T("Old text"), _T("Relax")});
  SaveFavourite({"other.fvr", _T("Other"), _T("Relax")});
  Answers answers;
  answers.file = _T("kept.fvr");
  // "Zeta" sorts after "Other", so a list sorted anew would swap the two rows; the check below
  // wants kept.fvr still first.
  answers.description = _T("Zeta");
  RunFlow(answers, [](HWND hwnd) {
    PickComboEntry(hwnd, Editor::kCategory, _T("Relax"));
    SelectFiles(hwnd, Editor::kList, {_T("kept.fvr")});
    Click(hwnd, Editor::kEdit);
    // Column 1 holds the file names and column 0 the descriptions.
    EXPECT_EQ(Column(hwnd, Editor::kList, 1), (std::vector<CString>{_T("kept.fvr"), _T("other.fvr")}));
    EXPECT_EQ(Column(hwnd, Editor::kList, 0), (std::vector<CString>{_T("Zeta"), _T("Other")}))
        << "its row takes the new description where it stands";
  });
  EXPECT_TRUE(g_strCurrentFavourite.IsEmpty());
  // The kind of an existing favourite is already known, so the welcome dialog is left out.
  EXPECT_EQ(std::count(ran.begin(), ran.end(), kWelcome), 0);
}

// Saved into a category that the list did not show, the favourite comes
// into that category's list as the one selected, whether it is new or was
// moved there from another category.
TEST_F(FavouriteEditFlowTest, AFavouriteSavedIntoAnotherCategoryIsSelectedInItsList) {
  SaveFavourite({"old.fvr", _T("Old"), _T("Relax")});
  SaveFavourite({"focus.fvr", _T("Focused"), _T("Focus")});
  // The cases build on each other: new.fvr from the first is still in Relax when the second moves
  // focus.fvr there, so they cannot be reordered. Both use the default category of Answers, Relax.
  struct Case {
    const TCHAR* edited;  // nullptr: a new favourite
    const TCHAR* file;
    const TCHAR* description;
    std::vector<CString> listed;
  };
  const Case cases[] = {
      {nullptr, _T("new.fvr"), _T("New"), {_T("new.fvr"), _T("old.fvr")}},
      {_T("focus.fvr"), _T("focus.fvr"), _T("Moved"), {_T("focus.fvr"), _T("new.fvr"), _T("old.fvr")}},
  };
  for (const Case& c : cases) {
    Answers answers;
    answers.file = c.file;
    answers.description = c.description;
    std::vector<CString> listed, selected;
    const auto look = [&](HWND hwnd) {
      listed = Column(hwnd, Editor::kList, 1);
      CListCtrl& list = ListOf(hwnd, Editor::kList);
      // Starts before the first row and goes from one selected row to the next until -1, so a
      // second selected row would be found too.
      for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list.GetNextItem(row, LVNI_SELECTED))
        selected.push_back(list.GetItemText(row, 1));
    };
    if (c.edited)
      EditFile(c.edited, answers, look);
    else
      Add(answers, look);
    EXPECT_EQ(listed, c.listed) << CString(c.file);
    EXPECT_EQ(selected, std::vector<CString>{c.file}) << CString(c.file);
  }
}

// The new favourite's working copy is made before anything is asked: when
// it cannot be, the user is told at once, the editor stays as it was and
// the kind of the favourite is never asked for.
TEST_F(FavouriteEditFlowTest, AWorkingCopyThatCannotBeMadeStopsTheAddBeforeTheWelcome) {
  // The file has to go before a folder can take its name. The folder is not empty, so it can
  // neither be deleted as a file nor be written over.
  fs::remove(sessiontest::DataRoot() / "PresetTemp.fvr");
  fs::create_directories(sessiontest::DataRoot() / "PresetTemp.fvr" / "held");
  HWND shown = nullptr;
  bool shownAtTheMessage = false;
  // Set directly instead of through RunFlow, as none of the flow's dialogs should open. The
  // welcome rule is there only so that a wrong opening is noted and cancelled.
  moreRules = [&](win32::ScriptedResponder& responder) {
    responder.OnDialog(CFavouriteEditorWelcome::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
      ran.push_back(kWelcome);
      ::SendMessage(hwnd, WM_COMMAND, IDCANCEL, 0);
      return std::nullopt;
    });
    responder.OnMessageBox(Text(262), [&]() -> INT_PTR {
      // The handle shown is set by the drive before the click, so it is valid by the time the
      // message comes up.
      shownAtTheMessage = ::IsWindowVisible(shown) != FALSE;
      return IDOK;
    });
  };
  Editor editor(nullptr, &RunSaveFavouriteDialog);
  Run(editor, Editor::IDD, [&](HWND hwnd) {
    shown = hwnd;
    Click(hwnd, Editor::kAdd);
    EXPECT_TRUE(::IsWindowVisible(hwnd));
  });
  EXPECT_TRUE(ran.empty()) << "no welcome dialog";
  // Exactly one box, which also rules out a second message for the same failure.
  EXPECT_EQ(boxes, std::vector<std::u16string>{Text(262)});
  EXPECT_TRUE(shownAtTheMessage) << "the editor is not hidden for a copy that failed";
  EXPECT_TRUE(fs::is_empty(Presets()));
}

TEST_F(FavouriteEditFlowTest, EditNeedsExactlyOneRow) {
  SaveFavourite({"a.fvr", _T("A")});
  SaveFavourite({"b.fvr", _T("B")});
  Answers answers;
  RunFlow(answers, [](HWND hwnd) {
    // Two rows are selected. The editor must answer with message 2229 and open no dialog, instead
    // of taking one of the two.
    SelectFiles(hwnd, Editor::kList, {_T("a.fvr"), _T("b.fvr")});
    Click(hwnd, Editor::kEdit);
  });
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(boxes, std::vector<std::u16string>{Text(2229)});
}

// The editor is back before the favourite is written, so a save that
// cannot finish tells the user so over the editor.
TEST_F(FavouriteEditFlowTest, TheEditorIsShownAgainBeforeTheSaveSpeaks) {
  // A folder with content in the place of the target file lets the whole flow run and makes only
  // the last step, the writing, fail.
  fs::create_directories(Presets() / "held.fvr" / "inside");
  HWND editor = nullptr;
  std::vector<bool> shownAtTheMessage;
  // These rules go through flowRules, as the normal answers are needed up to the save dialog; the
  // rule for text 262 is added to them.
  flowRules = [&](win32::ScriptedResponder& responder) {
    responder.OnMessageBox(Text(262), [&]() -> INT_PTR {
      shownAtTheMessage.push_back(::IsWindowVisible(editor) != FALSE);
      return IDOK;
    });
  };
  Answers answers;
  answers.file = _T("held.fvr");
  RunFlow(answers, [&](HWND hwnd) {
    // Stored before the click, because the message comes up while Click is still running.
    editor = hwnd;
    Click(hwnd, Editor::kAdd);
  });
  // One entry means one message, and its value says that the editor's window was visible at that
  // time.
  EXPECT_EQ(shownAtTheMessage, std::vector<bool>{true});
  EXPECT_TRUE(fs::is_directory(Presets() / "held.fvr")) << "nothing was saved";
}

}  // namespace
