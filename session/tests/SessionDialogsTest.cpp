// The small dialogs of a session: the pause mode, the session notes and the
// balance platform calibration.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "DialogDriving.h"
#include "LauncherSupport.h"
#include "SessionEnvironment.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionValues.h"
#include "session/CPauseMode.h"
#include "session/CSaveSession.h"
#include "session/CSessionNotes.h"
#include "session/CVivuVezizudoCalibration.h"
#include "win32/Utf.h"
#include "datafiles/GlobalOptions.h"
#include "testsupport/DatabaseRows.h"

namespace {

using testsupport::ClickButton;
using testsupport::DialogItemText;

// One text typed into the period field, with the outcome expected of OK.
struct PauseCase {
  // Ends up in the generated test name, so it has to be alphanumeric and unique within the table;
  // the same holds for the other two tables.
  const char* name;
  const char16_t* typed;
  bool accepted;
};

// Both limits are inclusive. The comma is the decimal separator under the Spanish locale the test
// sets, so "1800,5" is half a second too long and not a malformed number.
const PauseCase kPauseCases[] = {
    {"One", u"1", true},
    {"EighteenHundred", u"1800", true},
    {"AHalf", u"0,5", false},
    {"JustAboveTheLongest", u"1800,5", false},
    {"Empty", u"", false},
};

class PauseModeTable : public ::testing::TestWithParam<PauseCase> {};

TEST_P(PauseModeTable, TheAutomaticPeriodRunsFromOneToEighteenHundredSeconds) {
  const PauseCase& c = GetParam();
  // The periods are typed as a Spanish user types them.
  sessiontest::FreshDataRoot("es_ES.UTF-8");
  // The options are global and outlive a test, so both are set for each case. Starting from 0
  // means the 1 expected later can only come from an accepted OK.
  GlobalOptions.Auto_Pause = 0;
  GlobalOptions.Auto_Pause_Period = 20.0f;
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"", IDOK);
  responder.OnDialog(CPauseMode::IDD, [&](HWND dialog) -> win32::ModalAnswer {
    testsupport::Click(dialog, CPauseMode::kAutomaticId);
    // The stored 20.0 is shown without decimals.
    EXPECT_EQ(DialogItemText(dialog, CPauseMode::kPeriodId), u"20");
    testsupport::SetItem(dialog, CPauseMode::kPeriodId, c.typed);
    // OK is handled before the click returns. An accepted period leaves only the dialog itself
    // among the requests; a refused one adds the warning box, giving two, and that is how the
    // return below tells them apart.
    testsupport::Click(dialog, IDOK);
    // A refused period keeps the dialog open: the user cancels it then.
    return responder.Requests().size() > 1 ? win32::ModalAnswer(IDCANCEL) : std::nullopt;
  });
  CPauseMode pause(nullptr);
  EXPECT_EQ(pause.DoModal(), c.accepted ? IDOK : IDCANCEL);
  EXPECT_EQ(GlobalOptions.Auto_Pause, c.accepted ? 1 : 0);
  const auto requests = responder.Requests();
  // The warning is matched by substring, so the message box may carry more text around message
  // 2614.
  const bool warned = std::any_of(requests.begin(), requests.end(), [](const win32::ModalRequest& r) {
    return r.kind == win32::ModalKind::MessageBox && r.text.find(testsupport::Text(2614)) != std::u16string::npos;
  });
  EXPECT_EQ(warned, !c.accepted);
}

INSTANTIATE_TEST_SUITE_P(Periods, PauseModeTable, ::testing::ValuesIn(kPauseCases),
                         [](const ::testing::TestParamInfo<PauseCase>& info) { return std::string(info.param.name); });

// Leaving automatic mode must not lose the period the user chose earlier: the field goes blank on
// screen while the option stays at 42.
TEST(PauseMode, TheStandardModeKeepsTheStoredPeriod) {
  GlobalOptions.Auto_Pause = 1;
  GlobalOptions.Auto_Pause_Period = 42.0f;
  win32::ScriptedResponder responder;
  responder.OnDialog(CPauseMode::IDD, [](HWND dialog) -> win32::ModalAnswer {
    EXPECT_EQ(DialogItemText(dialog, CPauseMode::kPeriodId), u"42");
    testsupport::Click(dialog, CPauseMode::kStandardId);
    EXPECT_EQ(DialogItemText(dialog, CPauseMode::kPeriodId), u"");
    // The field is empty at this point, which automatic mode refuses; in standard mode OK has to
    // accept it without reading it.
    ClickButton(dialog, IDOK);
    return std::nullopt;
  });
  CPauseMode pause(nullptr);
  EXPECT_EQ(pause.DoModal(), IDOK);
  EXPECT_EQ(GlobalOptions.Auto_Pause, 0);
  EXPECT_EQ(GlobalOptions.Auto_Pause_Period, 42.0f);
}

TEST(SessionNotes, TheUsedCodesAreListedOnceSortedCaseDistinctWithoutEmptyOnes) {
  sessiontest::FreshDataRoot();
  const auto path = sessiontest::DataRoot() / "csdb.qzr";
  // A fatal assertion inside the helper only leaves the helper; this wrapper ends the test as
  // well, so no rows are added to a database that was not made.
  ASSERT_NO_FATAL_FAILURE(sessiontest::MakeClientDatabase(path, Program().m_dbClients));
  int session = 0;
  // Five rows give three entries: B2, a1 and A1. The empty code is dropped, the repeated B2 counts
  // once, and a1 and A1 stay apart because they differ in case.
  for (const char16_t* code : {u"B2", u"", u"a1", u"B2", u"A1"}) {
    fixture::AddRow<CRecSessions>(sessiontest::SuitePath(path), [&](CRecSessions& row) {
      // Reads the counter before the next statement raises it, so the clients alternate 1, 2, 1,
      // 2, 1 over sessions 1 to 5. The two B2 rows therefore belong to different clients and must
      // still merge.
      row.ClientID = 1 + session % 2;
      row.SessionID = ++session;
      row.CPTCode = code;
    });
  }
  win32::ScriptedResponder responder;
  responder.OnDialog(CSessionNotes::IDD, [](HWND dialog) -> win32::ModalAnswer {
    const HWND combo = ::GetDlgItem(dialog, CSessionNotes::kUsedCodesId);
    EXPECT_EQ(::SendMessage(combo, CB_GETCOUNT, 0, 0), 3);
    // A code that is not listed leaves the combo without a selection.
    EXPECT_EQ(::SendMessage(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    // The code set before DoModal has to survive in its own field although the combo cannot select
    // it.
    EXPECT_EQ(DialogItemText(dialog, CSessionNotes::kCodeId), u"Z9");
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(dialog, CSessionNotes::kDescriptionId));
    testsupport::SetItem(dialog, CSessionNotes::kNotesId, u"typed notes");
    // The search ignores case, which is harmless for B2 as it has one spelling in the list; a1
    // could find A1. CB_SETCURSEL sends no notification to the parent, so CBN_SELCHANGE is sent by
    // hand, or the dialog would never learn of the choice.
    const LRESULT b2 = ::SendMessage(combo, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(u"B2"));
    ::SendMessage(combo, CB_SETCURSEL, WPARAM(b2), 0);
    ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(CSessionNotes::kUsedCodesId, CBN_SELCHANGE),
                  reinterpret_cast<LPARAM>(combo));
    ClickButton(dialog, IDOK);
    return std::nullopt;
  });
  CSessionNotes notes(nullptr);
  notes.m_strCPTCode = u"Z9";
  EXPECT_EQ(notes.DoModal(), IDOK);
  // The selected code has replaced the initial Z9.
  EXPECT_EQ(notes.m_strCPTCode, CString(u"B2"));
  EXPECT_EQ(notes.m_strNotes, CString(u"typed notes"));
  // Program() outlives this test, so its client database is closed here.
  Program().m_dbClients.Close();
}

}  // namespace

namespace {

struct SaveCase {
  const char* name;
  int mode;
  int button;  // clicked; 0 presses Escape
  // Number of the text the dialog must show as its question for this mode.
  int question;
  bool noShown;
  INT_PTR result;
  // The No and Escape rows expect true as well, so the flag means something only together with
  // IDOK.
  bool firstChoice;
};

const SaveCase kSaveCases[] = {
    {"RecordedSavedInFull", 0, CSaveSession::kFirstId, 328, true, IDOK, true},
    {"NegativeModeIsModeZero", -3, CSaveSession::kSecondId, 328, true, IDOK, false},
    {"RecordedNotSaved", 0, CSaveSession::kNoId, 328, true, IDCANCEL, true},
    {"DownloadedHasTwoButtonsAndEscape", 1, 0, 791, false, IDCANCEL, true},
    {"ReviewNow", 2, CSaveSession::kFirstId, 960, true, IDOK, true},
    {"ReplayNow", 2, CSaveSession::kSecondId, 960, true, IDOK, false},
    {"Compress", 3, CSaveSession::kSecondId, 2143, true, IDOK, false},
};

class SaveSessionTable : public ::testing::TestWithParam<SaveCase> {};

TEST_P(SaveSessionTable, AsksTheModesQuestionAndAnswersTheButton) {
  const SaveCase& c = GetParam();
  win32::ScriptedResponder responder;
  responder.OnDialog(CSaveSession::IDD, [&](HWND dialog) -> win32::ModalAnswer {
    EXPECT_EQ(DialogItemText(dialog, CSaveSession::kQuestionId), testsupport::Text(c.question));
    EXPECT_EQ(testsupport::Visible(dialog, CSaveSession::kNoId), c.noShown);
    // Escape is played by answering IDCANCEL directly; the other rows return no answer, so the
    // result comes from the dialog's own button handling.
    if (c.button == 0) return IDCANCEL;
    testsupport::Click(dialog, c.button);
    return std::nullopt;
  });
  CSaveSession save(c.mode, nullptr);
  EXPECT_EQ(save.DoModal(), c.result);
  EXPECT_EQ(save.m_bFirstChoice, c.firstChoice);
}

INSTANTIATE_TEST_SUITE_P(Modes, SaveSessionTable, ::testing::ValuesIn(kSaveCases),
                         [](const ::testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

// The question is answered by its buttons alone: the caption has no close
// box, so its right end is caption like the rest of it.
TEST(SaveSession, TheCaptionHasNoCloseBox) {
  win32::ScriptedResponder responder;
  // Differs from the expected HTCAPTION, so the test fails if the script never runs.
  LRESULT hit = HTNOWHERE;
  responder.OnDialog(CSaveSession::IDD, [&](HWND dialog) -> win32::ModalAnswer {
    RECT window{};
    ::GetWindowRect(dialog, &window);
    RECT client{};
    ::GetClientRect(dialog, &client);
    // The top right corner of the client area; in screen coordinates it gives the right edge and
    // the bottom of the caption.
    POINT clientCorner{client.right, 0};
    ::ClientToScreen(dialog, &clientCorner);
    const int x = clientCorner.x - 4;
    // Halfway down the caption: with a window top of 100 and a client top of 130 this is 115.
    // WM_NCHITTEST expects screen coordinates.
    const int y = (window.top + clientCorner.y) / 2;
    hit = ::SendMessage(dialog, WM_NCHITTEST, 0, MAKELPARAM(x, y));
    return IDCANCEL;
  });
  CSaveSession save(0, nullptr);
  save.DoModal();
  EXPECT_EQ(hit, HTCAPTION);
}

// The platform as the calibration dialog polls it.
struct FakePlatform {
  // The table rows fill these members by position, so their order matters; asked is left out there
  // and starts at 0.
  bool present = true;
  bool starts = true;
  int startCalls = 0;
  std::vector<int32_t> states;  // one per question; the last one repeats
  size_t asked = 0;
};
// Global because the device functions installed in SetUp capture nothing.
FakePlatform g_platform;

struct PlatformCase {
  const char* name;
  FakePlatform platform;
  // Timer ticks needed to reach the expected end state.
  int polls;
  int lastState;
  int statusText;
  COLORREF colour;
  int startCalls;
  bool startEnabled;
  int pauses;
};

// In CalibratesThenSucceeds the 0 answers the question before the start, the 1 costs one pause and
// the 2 ends it: two polls, one pause. Disconnected expects last state 0, so the 1 waiting in its
// list must never be taken.
const PlatformCase kPlatformCases[] = {
    // Already calibrated: not calibrated again.
    {"Calibrated", {true, true, 0, {2}}, 1, 2, 2738, RGB(0, 143, 0), 0, true, 0},
    {"CalibratesThenSucceeds", {true, true, 0, {0, 1, 2}}, 2, 2, 2738, RGB(0, 143, 0), 1, true, 1},
    {"ReportsFailure", {true, true, 0, {0, 3}}, 1, 3, 2739, RGB(255, 0, 0), 1, true, 0},
    {"CannotStart", {true, false, 0, {0}}, 0, 0, 2739, RGB(255, 0, 0), 1, false, 0},
    {"Disconnected", {false, true, 0, {0, 1}}, 1, 0, 2742, RGB(255, 0, 0), 1, true, 0},
    // 26 polls may still say calibrating; the 27th gives up.
    {"CalibratesForever", {true, true, 0, {0, 1}}, 27, 1, 2739, RGB(255, 0, 0), 1, true, 27},
};

class PlatformCalibrationTable : public ::testing::TestWithParam<PlatformCase> {
 protected:
  void SetUp() override {
    sessiontest::FreshDataRoot("es_ES.UTF-8");
    DeviceFunctionTable& device = acq::Acquisition().m_deviceFunctions;
    // Copied before any entry is replaced, because the table is shared and TearDown must put the
    // real functions back.
    saved = device;
    device.IsBalancePlatformPresent = [] { return g_platform.present; };
    // Counts the call before answering, so a refused start counts too: CannotStart expects one
    // call.
    device.StartBalanceCalibration = [] { return ++g_platform.startCalls, g_platform.starts; };
    device.GetBalanceCalibrationPercent = [] { return 12.5; };
    device.GetBalanceCalibrationState = [] {
      // With states {0, 1, 2} the fourth and later questions still get 2. The list must not be
      // empty, since size() - 1 would wrap around.
      const size_t at = std::min(g_platform.asked++, g_platform.states.size() - 1);
      return g_platform.states[at];
    };
  }
  void TearDown() override { acq::Acquisition().m_deviceFunctions = saved; }
  DeviceFunctionTable saved{};
};

TEST_P(PlatformCalibrationTable, PollsUntilThePlatformEndsItsCalibration) {
  const PlatformCase& c = GetParam();
  // Copying the row also resets the counters left by the previous case.
  g_platform = c.platform;
  CVivuVezizudoCalibration dialog(nullptr);
  int pauses = 0;
  // Stands in for the real wait, so even the 27 pauses of 200 ms take no time.
  dialog.m_wait = [&](DWORD ms) {
    EXPECT_EQ(ms, 200u);
    ++pauses;
  };
  win32::ScriptedResponder responder;
  responder.OnDialog(CVivuVezizudoCalibration::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
    testsupport::Click(hwnd, CVivuVezizudoCalibration::kStartId);
    // Three ticks more than needed: once the calibration has ended, late ticks must not change the
    // status, add pauses or start it again.
    for (int poll = 0; poll < c.polls + 3; ++poll)
      ::SendMessage(hwnd, WM_TIMER, CVivuVezizudoCalibration::kPollTimer, 0);
    EXPECT_EQ(DialogItemText(hwnd, CVivuVezizudoCalibration::kStatusId), testsupport::Text(c.statusText));
    EXPECT_EQ(dialog.m_status.TextColor, c.colour);
    EXPECT_EQ(testsupport::Enabled(hwnd, CVivuVezizudoCalibration::kStartId), c.startEnabled);
    return win32::ModalAnswer(IDCANCEL);
  });
  dialog.DoModal();
  EXPECT_EQ(dialog.m_nLastState, c.lastState);
  EXPECT_EQ(g_platform.startCalls, c.startCalls);
  EXPECT_EQ(pauses, c.pauses);
}

// The instruction ends by naming, in quotes, the button the user presses.
TEST(PlatformCalibration, TheInstructionNamesTheButtonThatStartsIt) {
  CVivuVezizudoCalibration dialog(nullptr);
  std::u16string instruction, button;
  win32::ScriptedResponder responder;
  responder.OnDialog(CVivuVezizudoCalibration::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
    instruction = DialogItemText(hwnd, CVivuVezizudoCalibration::kInstructionId);
    button = DialogItemText(hwnd, CVivuVezizudoCalibration::kStartId);
    return win32::ModalAnswer(IDCANCEL);
  });
  dialog.DoModal();
  // An empty caption would reduce the expected ending to a pair of quotes and a full stop, so it
  // is ruled out first.
  ASSERT_FALSE(button.empty());
  EXPECT_TRUE(instruction.ends_with(u"\"" + button + u"\".")) << win32::ToUtf8(instruction);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlatformCalibrationTable, ::testing::ValuesIn(kPlatformCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
