// The script editor: its lists completed from the script, the button rules
// of each kind of step, edits written into the working copy and its rows,
// refusals that change nothing, and closing with or without a save.
#include "review/CEditProtocol.h"

#include <algorithm>
#include <deque>

#include "ScriptListFixtures.h"
#include "datafiles/Formatting.h"
#include "dialogs/CInputString.h"
#include "review/CSelectReviewScreens.h"
#include "datafiles/CSaveFileDialog.h"

namespace {

using namespace reviewtest;
using Editor = CEditProtocol;

// Prepares a channel set, three screens and a script for each test and answers the windows that
// the editor opens. A test fills `typed`, `screens` and `saveAs` before RunEditor, acts on the
// editor in the callback, and afterwards checks `boxes` and the working copy "Protocol.dat".
class EditProtocol : public ReviewDialogTest {
 protected:
  void SetUp() override {
    ReviewDialogTest::SetUp();
    GlobalOptions = TGlobalOptions();
    GlobalOptions.ShowFileNames = 1;
    MakeScriptChannelSet("set.chs", _T("Home set"));
    Program().m_strCurrentChannelSetFile = _T("set.chs");
    Program().m_strCurrentScriptFile = _T("walk.prt");
    MakeScreen({"a.scr", _T("Screen A")});
    MakeScreen({"b.scr", _T("Screen B")});
    MakeScreen({"c.scr", _T("Screen C")});
    // The numbers expected below follow from this script: a test activity of 10 s, and an activity
    // of two cycles whose steps last 10, 20, 30, 30 and 30 s. One cycle is 120 s, so the total is
    // 240 s; the third step is made of phases of 10 and 20 s.
    MakeEditorScript();
  }
  // The current file names and the options are global, so they are put back before the next test
  // can see them.
  void TearDown() override {
    Program().m_strCurrentScriptFile.Empty();
    Program().m_strCurrentChannelSetFile.Empty();
    GlobalOptions = TGlobalOptions();
    ReviewDialogTest::TearDown();
  }

  // Runs the editor: each value asked for is the next of `typed`, each
  // question is answered `answer`, the save dialog takes `saveAs`.
  INT_PTR RunEditor(Editor& editor, const std::function<void(HWND)>& drive, INT_PTR answer = IDYES) {
    win32::ScriptedResponder responder;
    responder.OnDialog(CInputString::IDD, [&](HWND input) -> win32::ModalAnswer {
      // A question too many fails the test and cancels the input, so the run ends instead of
      // waiting for a value.
      if (typed.empty()) {
        ADD_FAILURE() << "a value more was asked for";
        Click(input, IDCANCEL);
        return std::nullopt;
      }
      ::SetDlgItemText(input, CInputString::kEditId, typed.front());
      // Taken off before OK is clicked, so a value that the editor then refuses is used up as well
      // and the next question gets the next one.
      typed.pop_front();
      Click(input, IDOK);
      return std::nullopt;
    });
    // Each screen chosen is the next of `screens`; an empty name cancels.
    responder.OnDialog(CSelectReviewScreens::IDD, [&](HWND chooser) -> win32::ModalAnswer {
      if (screens.empty()) {
        ADD_FAILURE() << "a screen more was asked for";
        return IDCANCEL;
      }
      const CString name = screens.front();
      screens.pop_front();
      if (name.IsEmpty()) return IDCANCEL;
      // The chooser's rows are searched by file name, so the tests do not depend on the order in
      // which it lists the screens.
      const std::vector<CString> names = Column(chooser, CScreenPreviewList::kListId, 1);
      const auto row = std::find(names.begin(), names.end(), name);
      EXPECT_NE(row, names.end()) << name;
      SelectOnlyRow(chooser, CScreenPreviewList::kListId, int(row - names.begin()));
      Click(chooser, IDOK);
      return std::nullopt;
    });
    responder.OnDialog(Editor::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
      drive(hwnd);
      // The callback may have closed the editor itself, through OK or the close command; Escape is
      // sent only while the dialog still runs, and without it DoModal would not return.
      if (editor.ContinueModal()) ::SendMessage(hwnd, WM_COMMAND, IDCANCEL, 0);  // Escape
      return std::nullopt;
    });
    // Takes out the installed responder and keeps it, so that the one set next can handle the save
    // dialog and the message boxes itself and pass the other windows on to the handlers above.
    const win32::ModalResponder scripted = win32::SetModalResponder({});
    win32::SetModalResponder([&](const win32::ModalRequest& request) -> win32::ModalAnswer {
      if (request.kind == win32::ModalKind::CommonDialog) {
        CSaveFileDialog::Active()->SetTypedFileName(saveAs);
        return IDOK;
      }
      if (request.kind != win32::ModalKind::MessageBox) return scripted(request);
      boxes.push_back(request.text);
      // `answer` goes to yes/no questions only; refusals and other notices are closed with OK.
      // Each text has been recorded by then, in the order shown.
      return (request.type & MB_TYPEMASK) == MB_YESNO ? answer : IDOK;
    });
    // Keeps the boxes of this run only, so the counts in the tests start from zero.
    boxes.clear();
    return editor.DoModal();
  }

  // The result follows the order of kButtons, so the expected lists must be written in that order
  // too.
  static std::vector<int> EnabledButtons(HWND dialog) {
    std::vector<int> enabled;
    for (int id : Editor::kButtons)
      if (::IsWindowEnabled(::GetDlgItem(dialog, id))) enabled.push_back(id);
    return enabled;
  }
  // A click on the row: the list takes the focus and selects the row.
  static void Select(HWND dialog, int list, int row) {
    ::SetFocus(::GetDlgItem(dialog, list));
    SelectOnlyRow(dialog, list, row);
  }
  static CString Cell(HWND dialog, int list, int row, int column) { return ListOf(dialog, list).GetItemText(row, column); }

  // Opens the file through a connection of its own, so the values are those stored and not those
  // in the editor's lists. The member pointer picks the field to collect, in the order of the
  // query.
  template <class Record>
  static std::vector<float> Stored(const TCHAR* query, float Record::*column) {
    CADODatabase copy;
    EXPECT_TRUE(copy.Open(sessiontest::SuitePath(sessiontest::DataRoot() / "Protocol.dat")));
    Record rows(&copy);
    EXPECT_TRUE(rows.Open(CADORecordset::openQuery, query, true));
    std::vector<float> values;
    for (; !rows.IsEOF(); rows.MoveNext()) values.push_back(rows.*column);
    return values;
  }

  // Reads the first field of each row, so the query has to select the screen name first.
  static std::vector<CString> StoredScreens(const TCHAR* query) {
    CADODatabase copy;
    EXPECT_TRUE(copy.Open(sessiontest::SuitePath(sessiontest::DataRoot() / "Protocol.dat")));
    CADORecordset rows(&copy);
    EXPECT_TRUE(rows.Open(CADORecordset::openQuery, query, true));
    std::vector<CString> names;
    for (; !rows.IsEOF(); rows.MoveNext()) {
      CString name;
      rows.GetFieldTextAt(0, name);
      names.push_back(name);
    }
    return names;
  }

  // Used from the front. An entry left after a run shows that an expected question was not asked.
  std::deque<CString> typed;
  // Used like `typed`, with one entry for each opening of the screen chooser, a cancelled one
  // included.
  std::deque<CString> screens;
  CString saveAs;
};

TEST_F(EditProtocol, ListsAreCompletedFromTheScriptAndEachKindOfStepHasItsButtons) {
  Editor editor;
  RunEditor(editor, [&](HWND hwnd) {
    // Only the second activity's 240 s count; the 10 s of the test activity are left out.
    EXPECT_EQ(ItemText(hwnd, Editor::kTotalId), std::u16string(FormatSecondsHMS(240.0f).GetString()));
    EXPECT_EQ(ItemText(hwnd, Editor::kChannelSetDescriptionId), u"Home set");
    EXPECT_EQ(Column(hwnd, Editor::kActivityListId, 3), (std::vector<CString>{_T("10.000"), _T("240.000")}));
    EXPECT_TRUE(EnabledButtons(hwnd).empty());

    Select(hwnd, Editor::kActivityListId, 0);  // the test activity keeps its cycles
    EXPECT_TRUE(EnabledButtons(hwnd).empty());
    Select(hwnd, Editor::kStepListId, 0);  // a single instrument step
    EXPECT_EQ(EnabledButtons(hwnd), (std::vector<int>{Editor::kStepDurationId, Editor::kStepScreenId}));

    Select(hwnd, Editor::kActivityListId, 1);
    EXPECT_EQ(EnabledButtons(hwnd), std::vector<int>{Editor::kCyclesId});
    // The third step has no screen of its own, since its phases carry them.
    EXPECT_EQ(Column(hwnd, Editor::kStepListId, 4),
              (std::vector<CString>{_T("a.scr"), _T("b.scr"), _T(""), _T("c.scr"), _T("a.scr")}));
    EXPECT_EQ(Cell(hwnd, Editor::kStepListId, 1, 3), CString(_T("Screen B")));
    EXPECT_EQ(Cell(hwnd, Editor::kStepListId, 2, 2), CString(_T("30.000")));  // its phases' sum

    struct Case {
      int row;
      std::u16string kind;
      std::vector<int> enabled;
    };
    // Row 2 is the step with phases: it offers no button itself, its phases do. Row 3 allows a
    // change of screen but not of duration, and row 4 has the thresholds in addition to what row 0
    // offers.
    const Case cases[] = {
        {0, Text(279), {Editor::kStepDurationId, Editor::kStepScreenId, Editor::kSameStepDurationId, Editor::kSameStepScreenId}},
        {2, Text(324), {}},
        {3, Text(304), {Editor::kStepScreenId}},
        {4, Text(279),
         {Editor::kStepDurationId, Editor::kStepScreenId, Editor::kThresholdsId, Editor::kSameStepDurationId,
          Editor::kSameStepScreenId}},
    };
    for (const Case& c : cases) {
      Select(hwnd, Editor::kStepListId, c.row);
      EXPECT_EQ(ItemText(hwnd, Editor::kStepKindId), c.kind) << c.row;
      EXPECT_EQ(EnabledButtons(hwnd), c.enabled) << c.row;
    }
    Select(hwnd, Editor::kStepListId, 2);
    EXPECT_EQ(Column(hwnd, Editor::kPhaseListId, 4), (std::vector<CString>{_T("c.scr"), _T("b.scr")}));
    Select(hwnd, Editor::kPhaseListId, 0);
    // With a phase selected the phase buttons replace those of the step.
    EXPECT_EQ(EnabledButtons(hwnd), (std::vector<int>{Editor::kPhaseDurationId, Editor::kPhaseScreenId,
                                                      Editor::kSamePhaseDurationId, Editor::kSamePhaseScreenId}));
    Click(hwnd, IDOK);  // closing before a save cancels
  });
  EXPECT_FALSE(editor.m_bSaved);
  EXPECT_TRUE(boxes.empty());
}

// The File menu sits above the template's client area, so the OK button
// at the bottom right shows whole.
TEST_F(EditProtocol, TheMenuBarLeavesTheOkButtonWhole) {
  Editor editor;
  std::u16string title;
  // Starts with a value that cannot match the empty list expected below, so the test also fails if
  // the callback never ran.
  std::vector<int> cut{-1};
  RunEditor(editor, [&](HWND hwnd) {
    char16_t text[64] = {};
    ::GetMenuString(::GetMenu(hwnd), 0, text, 64, MF_BYPOSITION);
    title = text;
    cut = testsupport::ControlsCutOffAtTheBottom(hwnd);
  });
  EXPECT_EQ(title, Text(432));
  EXPECT_EQ(cut, std::vector<int>{});
}

// A list that scrolls is repainted at once, and the rest of the editor
// is left as it stands.
TEST_F(EditProtocol, ScrollingAListRepaintsThatListAlone) {
  Editor editor;
  RunEditor(editor, [&](HWND hwnd) {
    // Selecting the activity fills the step list, which would otherwise have no rows.
    Select(hwnd, Editor::kActivityListId, 1);
    const HWND lists[] = {::GetDlgItem(hwnd, Editor::kActivityListId), ::GetDlgItem(hwnd, Editor::kStepListId),
                          ::GetDlgItem(hwnd, Editor::kPhaseListId)};
    for (HWND scrolled : lists) {
      // A new counter for each scroll, so paints caused by an earlier one are not counted again.
      const PaintCount paints({hwnd, lists[0], lists[1], lists[2]});
      ::SendMessage(scrolled, WM_VSCROLL, SB_LINEDOWN, 0);
      EXPECT_EQ(paints.Of(hwnd), 0);
      // Checks both directions: the scrolled list must be painted and the other two must not.
      for (HWND list : lists) EXPECT_EQ(paints.Of(list) > 0, list == scrolled);
    }
  });
}

TEST_F(EditProtocol, EditsReachTheWorkingCopyAndRefusalsChangeNothing) {
  Editor editor;
  // In the order asked: the phase's 15, the refused 1000 and then 3 for the cycles, the refused 0
  // for a step, and 20 for the test activity's step. The same-duration command only asks yes or no
  // and takes no value.
  typed = {_T("15"), _T("1000"), _T("3"), _T("0"), _T("20")};
  const INT_PTR result = RunEditor(editor, [&](HWND hwnd) {
    Select(hwnd, Editor::kActivityListId, 1);
    Select(hwnd, Editor::kStepListId, 2);
    Select(hwnd, Editor::kPhaseListId, 0);
    Click(hwnd, Editor::kPhaseDurationId);  // 10 s to 15 s: the step by 5, the activity and total by 5 × 2
    EXPECT_EQ(Cell(hwnd, Editor::kPhaseListId, 0, 2), CString(_T("15.000")));
    EXPECT_EQ(Cell(hwnd, Editor::kStepListId, 2, 2), CString(_T("35.000")));
    EXPECT_EQ(Cell(hwnd, Editor::kActivityListId, 1, 3), CString(_T("250.000")));
    EXPECT_EQ(ItemText(hwnd, Editor::kTotalId), std::u16string(FormatSecondsHMS(250.0f).GetString()));

    Select(hwnd, Editor::kActivityListId, 1);
    Click(hwnd, Editor::kCyclesId);  // 1000: refused
    EXPECT_EQ(Cell(hwnd, Editor::kActivityListId, 1, 2), CString(_T("2")));
    Click(hwnd, Editor::kCyclesId);  // 3 cycles of 125 s
    EXPECT_EQ(Cell(hwnd, Editor::kActivityListId, 1, 3), CString(_T("375.000")));

    // The second step, with its 20 s, is the source for the same-duration command. The refused 0
    // must leave it at 20, or the rows checked next would differ.
    Select(hwnd, Editor::kStepListId, 1);
    Click(hwnd, Editor::kStepDurationId);  // 0: refused
    Click(hwnd, Editor::kSameStepDurationId);  // 10, 20 and 30 s become 20 s: the sum stays
    // Only rows 0, 1 and 4 take the duration; 35 and 30 stay. As 10 + 20 + 30 equals 3 × 20, a
    // cycle is still 125 s and three cycles 375 s.
    EXPECT_EQ(Column(hwnd, Editor::kStepListId, 2),
              (std::vector<CString>{_T("20.000"), _T("20.000"), _T("35.000"), _T("30.000"), _T("20.000")}));
    EXPECT_EQ(Cell(hwnd, Editor::kActivityListId, 1, 3), CString(_T("375.000")));

    Select(hwnd, Editor::kActivityListId, 0);
    Select(hwnd, Editor::kStepListId, 0);
    Click(hwnd, Editor::kStepDurationId);  // the test activity is outside the total
    EXPECT_EQ(Cell(hwnd, Editor::kActivityListId, 0, 3), CString(_T("20.000")));
    // The test activity went from 10 to 20 s, yet the total stays at 375 s.
    EXPECT_EQ(ItemText(hwnd, Editor::kTotalId), std::u16string(FormatSecondsHMS(375.0f).GetString()));
  });
  // Leaving by Escape without a save gives IDCANCEL, although the edits are already in the working
  // copy.
  EXPECT_EQ(result, IDCANCEL);
  // Two refusals and one question, in the order of the clicks; the accepted edits show no box.
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0], Text(569));
  EXPECT_EQ(boxes[1], Text(570));
  EXPECT_NE(boxes[2].find(u"20.000"), std::u16string::npos);  // the same-duration question
  EXPECT_TRUE(typed.empty());
  // The working copy keeps every change, saved or not.
  EXPECT_EQ(Stored(_T("SELECT * FROM ActivityCycles ORDER BY ActivityNumber"), &CRecActivityCycles::ActivityDuration),
            (std::vector<float>{20, 375}));
  EXPECT_EQ(Stored(_T("SELECT * FROM StepDurations WHERE ActivityNumber = 1 ORDER BY StepNumber"),
                   &CRecStepDurations::StepDuration),
            (std::vector<float>{20, 20, 35, 30, 20}));
  // The phases' 15 and 20 s add up to the 35 s stored for their step.
  EXPECT_EQ(Stored(_T("SELECT * FROM PromptDurations ORDER BY PromptNumber"), &CRecPromptDurations::PromptDuration),
            (std::vector<float>{15, 20}));
}

// A step's or a phase's screen comes from the screen choice (a cancelled
// choice changes nothing); "the same screen" gives every instrument step,
// or every phase of the step, the selected row's screen.
TEST_F(EditProtocol, ScreenCommandsWriteTheChosenScreensIntoTheListsAndTheWorkingCopy) {
  Editor editor;
  // The first goes to the second step, the empty one cancels the next choice, and the last goes to
  // the second phase. The two same-screen commands open no chooser.
  screens = {_T("c.scr"), _T(""), _T("a.scr")};
  RunEditor(editor, [&](HWND hwnd) {
    Select(hwnd, Editor::kActivityListId, 1);
    Select(hwnd, Editor::kStepListId, 1);
    Click(hwnd, Editor::kStepScreenId);
    EXPECT_EQ(Cell(hwnd, Editor::kStepListId, 1, 4), CString(_T("c.scr")));
    EXPECT_EQ(Cell(hwnd, Editor::kStepListId, 1, 3), CString(_T("Screen C")));
    Click(hwnd, Editor::kStepScreenId);  // cancelled
    EXPECT_EQ(Cell(hwnd, Editor::kStepListId, 1, 4), CString(_T("c.scr")));

    Select(hwnd, Editor::kStepListId, 0);
    Click(hwnd, Editor::kSameStepScreenId);  // the instrument steps only
    // "a.scr" replaces the "c.scr" just chosen for row 1. Row 2 stays empty and row 3 keeps its
    // own "c.scr", as neither is an instrument step.
    EXPECT_EQ(Column(hwnd, Editor::kStepListId, 4),
              (std::vector<CString>{_T("a.scr"), _T("a.scr"), _T(""), _T("c.scr"), _T("a.scr")}));
    EXPECT_EQ(Cell(hwnd, Editor::kStepListId, 1, 3), CString(_T("Screen A")));

    Select(hwnd, Editor::kStepListId, 2);
    Select(hwnd, Editor::kPhaseListId, 1);
    Click(hwnd, Editor::kPhaseScreenId);
    EXPECT_EQ(Column(hwnd, Editor::kPhaseListId, 4), (std::vector<CString>{_T("c.scr"), _T("a.scr")}));
    Select(hwnd, Editor::kPhaseListId, 0);
    Click(hwnd, Editor::kSamePhaseScreenId);
    // The first phase's "c.scr" overwrites the "a.scr" chosen a moment ago for the second.
    EXPECT_EQ(Column(hwnd, Editor::kPhaseListId, 4), (std::vector<CString>{_T("c.scr"), _T("c.scr")}));
  });
  EXPECT_TRUE(screens.empty());
  ASSERT_EQ(boxes.size(), 2u);  // the two "same screen" questions
  // The stored rows must match the lists, the empty name of the step with phases included.
  EXPECT_EQ(StoredScreens(_T("SELECT ScreenName FROM StepDurations WHERE ActivityNumber = 1 ORDER BY StepNumber")),
            (std::vector<CString>{_T("a.scr"), _T("a.scr"), _T(""), _T("c.scr"), _T("a.scr")}));
  EXPECT_EQ(StoredScreens(_T("SELECT ScreenName FROM PromptDurations ORDER BY PromptNumber")),
            (std::vector<CString>{_T("c.scr"), _T("c.scr")}));
}

TEST_F(EditProtocol, SaveAsMakesTheNewScriptCurrentAndClosingThenCommitsTheInfoRow) {
  Editor editor;
  saveAs = _T("evening.prt");
  // The callback closes the editor with the close command, so RunEditor sends no Escape, and
  // closing after a save gives IDOK instead of IDCANCEL.
  ASSERT_EQ(RunEditor(editor, [&](HWND hwnd) {
              Select(hwnd, Editor::kActivityListId, 1);
              Select(hwnd, Editor::kStepListId, 2);
              ::SendMessage(hwnd, WM_COMMAND, Editor::kSaveAsCommand, 0);
              EXPECT_TRUE(editor.m_bSaved);
              // The save leaves all five steps listed but none selected, while the two phases of
              // the step selected before are still shown.
              EXPECT_EQ(ListOf(hwnd, Editor::kStepListId).GetItemCount(), 5);
              EXPECT_EQ(ListOf(hwnd, Editor::kStepListId).GetSelectedCount(), 0u);
              EXPECT_EQ(ListOf(hwnd, Editor::kPhaseListId).GetItemCount(), 2);
              ::SendMessage(hwnd, WM_COMMAND, Editor::kCloseCommand, 0);
            }),
            IDOK);
  // Neither the save under a new name nor the closing after it may ask or report anything.
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(Program().m_strCurrentScriptFile, CString(_T("evening.prt")));
  EXPECT_TRUE(std::filesystem::exists(sessiontest::DataRoot() / "Scripts" / "evening.prt"));
  CADODatabase copy;
  // Opened after the editor has ended, because the info row is checked as it stands once closing
  // has written it.
  ASSERT_TRUE(copy.Open(sessiontest::SuitePath(sessiontest::DataRoot() / "Protocol.dat")));
  CRecProtocolInfo info(&copy);
  ASSERT_TRUE(info.Open(CADORecordset::openTable, _T("[ProtocolInfo]"), true));
  EXPECT_EQ(info.ProtocolFileName, CString(_T("evening.prt")));
  // The same 240 s as the editor's total, without the test activity.
  EXPECT_FLOAT_EQ(info.Duration, 240.0f);
}

}  // namespace
