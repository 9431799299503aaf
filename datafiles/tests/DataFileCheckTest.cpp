/*
 * Drives OpenDataFile over database files made from .emp templates in a test folder and checks
 * what becomes of each: opened on its trailer, stamped with a new one, handed to an upgrade
 * utility, or refused with a message. The fixture resets the program's global flags, since they
 * outlive a test and steer whether the user is asked and whether utilities may run. The usual path
 * is to make a file, spoil its tables or its trailer, open it, then compare the file size, the
 * trailer state, the recorded messages and the utilities' run log. MenderRuns gives that log and
 * Runs builds the text it should equal. The last tests check the name lookup and the report texts
 * without opening a file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>

#include "ContentFixtures.h"
#include "SteppedClock.h"
#include "datafiles/CInvisibleDialog.h"
#include "datafiles/CShowFileNamesPopup.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/DataFileStamping.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/ProgramTexts.h"
#include "db/CADORecordset.h"
#include "win32/Dialog.h"
#include "win32/HtmlHelp.h"
#include "datafiles/MessageBoxes.h"
#include "win32/Utf.h"

namespace fs = std::filesystem;
using namespace testenv;

namespace {

// Stamping takes the description and category from this row, so a file made without it cannot get
// a trailer from its own contents.
const TCHAR* const kSetInfoRow = _T("INSERT INTO SetInfo (Description, Category) VALUES ('Relax', 'EEG')");
// Makes the tables differ from the template, which is what marks a file without a trailer as
// outdated.
const TCHAR* const kDropCategory = _T("ALTER TABLE SetInfo DROP COLUMN Category");

class DataFileCheck : public ContentTest {
 protected:
  // Some tests call this again for every case in a loop. It therefore has to leave nothing behind
  // from an earlier pass: a kind still marked as reported, for instance, would silence the next
  // report.
  void SetUp() override {
    ContentTest::SetUp();
    // With 1 the upgrade question may be asked, but it also takes a pending session start, which
    // is off here. Most tests therefore reach the utilities without a question.
    g_nShowAutoModifyMessage = 1;
    g_bSessionStartPending = false;
    g_bAutoModifyDeclined = false;
    g_nFillingFileList = 0;
    std::fill(std::begin(g_bOutdatedKindReported), std::end(g_bOutdatedKindReported), false);
  }

  // Marks the stand-in utility: "fail", "nolog" or "exit".
  static void Script(const char* utility, const char* what) {
    // The file is empty because its name carries the whole instruction: Script("EngineMender",
    // "fail") creates "EngineMender.fail" in the data root.
    WriteFile(DataRoot() / (std::string(utility) + "." + what), "");
  }

  // Builds the expected run log, one line for each run in the order they started. A pair of
  // "ChansetMender" and a path becomes "ChansetMender 1 <path>" and a line feed. An empty log
  // stands for no utility at all.
  static std::string Runs(std::initializer_list<std::pair<const char*, CString>> runs) {
    std::string text;
    for (const auto& [utility, path] : runs) {
      text += std::string(utility) + " 1 " + win32::ToUtf8(path.GetString()) + "\n";
    }
    return text;
  }

  // Shared by all opens of a test. Tests that go on to another file, or look at the file on disk,
  // close it first.
  CADODatabase database_;
  // Modal runs need a responder even when nothing is shown: the upgrade
  // runs an invisible dialog that ends itself. Unexpected boxes still fail.
  win32::ScriptedResponder noAnswers_;
};

TEST_F(DataFileCheck, CurrentFileIsOpenedOnItsTrailerAlone) {
  // Its tables do not match the template any more: only the trailer is read.
  const CString path = MakeDatabase("ChannelSets.emp", folder_ / "set.chs", {kSetInfoRow, kDropCategory});
  // The trailer is written after the column was dropped, so trailer and tables contradict each
  // other. If the check compared tables here, the file would go to ChansetMender and the run log
  // would not be empty.
  ASSERT_TRUE(WriteChannelSetTrailer(TChannelSetFileInfo{}, path, true));
  // Measured with the trailer already in place, so an equal size afterwards shows that no second
  // one was appended.
  const auto size = fs::file_size(folder_ / "set.chs");
  EXPECT_TRUE(OpenDataFile(database_, path));
  EXPECT_TRUE(database_.IsOpen());
  EXPECT_EQ(fs::file_size(folder_ / "set.chs"), size);
  EXPECT_EQ(MenderRuns(), "");
}

TEST_F(DataFileCheck, MatchingFileWithoutTrailerIsStamped) {
  const CString path = MakeDatabase("ChannelSets.emp", folder_ / "set.chs", {kSetInfoRow});
  const auto size = fs::file_size(folder_ / "set.chs");
  ASSERT_EQ(CheckChannelSetTrailer(path), trailerMissing);
  EXPECT_TRUE(OpenDataFile(database_, path));
  // The file grows by exactly one channel-set trailer of 1580 bytes, appended behind the database.
  EXPECT_EQ(fs::file_size(folder_ / "set.chs"), size + 1580);
  EXPECT_EQ(CheckChannelSetTrailer(path), trailerCurrent);
  // The database still reads behind its new trailer.
  CADORecordset info(&database_);
  info.Open(CADORecordset::openTable, _T("[SetInfo]"), true);
  CString description;
  info.GetFieldText(_T("Description"), description);
  EXPECT_EQ(description, CString(_T("Relax")));
  TChannelSetTrailer block{};
  // The block is read back raw, where 0 means success, and then unpacked. This shows that the
  // trailer holds the values of the SetInfo row and not just a valid tag.
  ASSERT_EQ(ReadTrailerBlock(path, kChannelSetTrailerTag, &block, sizeof block), 0);
  TChannelSetFileInfo stamped;
  InfoFromTrailer(block, stamped);
  EXPECT_EQ(stamped.Description, CString(_T("Relax")));
  EXPECT_EQ(stamped.Category, CString(_T("EEG")));
  EXPECT_EQ(MenderRuns(), "");
}

// A file whose information table has no row cannot be stamped: it is sent
// to its utility like an outdated one, never failing with a raw error.
TEST_F(DataFileCheck, AFileWithoutItsInformationRowGoesToItsUtility) {
  const CString favourite = MakeDatabase("Presets.emp", folder_ / "PresetTemp.fvr");
  // Called directly first, to show the error that OpenDataFile meets inside. The same file then
  // opens, because the failed stamp leads to the utilities instead of to a refusal.
  EXPECT_EQ(StampFavouriteFile(favourite), stampReadError);
  EXPECT_TRUE(OpenDataFile(database_, favourite));
  database_.Close();
  EXPECT_EQ(MenderRuns(), Runs({{"PresetMender", favourite}, {"EngineMender", favourite}}));
}

// The trailer lies behind the last database page, so a database that grows writes its new pages
// there. A lost trailer is thus a normal state after editing and must lead to a new stamp, not to
// an upgrade.
TEST_F(DataFileCheck, AWriteThatGrowsTheFileLosesTheTrailerAndTheCheckStampsAgain) {
  const CString path = MakeDatabase("ChannelSets.emp", folder_ / "set.chs", {kSetInfoRow});
  ASSERT_TRUE(OpenDataFile(database_, path));
  ASSERT_EQ(CheckChannelSetTrailer(path), trailerCurrent);
  // Rows enough to need new pages: the database writes over its trailer.
  for (int i = 0; i < 30; ++i) {
    // Each row carries a text of 200 characters, so the 30 rows add 6000 characters of
    // descriptions alone.
    CString insert;
    insert.Format(_T("INSERT INTO VirtualChannels (VChannelNumber, Description) VALUES (%d, '%s')"), i,
                  CString(_T('x'), 200).GetString());
    ASSERT_TRUE(database_.Execute(insert));
  }
  // Closed before the trailer is examined, so that the check reads the file as the database left
  // it.
  database_.Close();
  EXPECT_EQ(CheckChannelSetTrailer(path), trailerMissing);
  EXPECT_TRUE(OpenDataFile(database_, path));
  EXPECT_EQ(CheckChannelSetTrailer(path), trailerCurrent);
  CADORecordset rows(&database_);
  rows.Open(CADORecordset::openQuery, _T("SELECT * FROM VirtualChannels"), true);
  // All 30 rows are still there after the second stamp, so the new trailer went behind the grown
  // database and not over its pages.
  EXPECT_EQ(rows.GetRecordCount(), 30);
  EXPECT_EQ(MenderRuns(), "");
}

TEST_F(DataFileCheck, OutdatedFileGoesToItsUtilityAndThenTheEngineUtility) {
  // The blank in the name is deliberate: the utilities must receive the path as one argument, and
  // the run log compares it whole.
  const CString path = MakeDatabase("ChannelSets.emp", folder_ / "old set.chs", {kSetInfoRow, kDropCategory});
  EXPECT_TRUE(OpenDataFile(database_, path));
  EXPECT_TRUE(database_.IsOpen());
  EXPECT_EQ(MenderRuns(), Runs({{"ChansetMender", path}, {"EngineMender", path}}));
  // The texts are back once the utilities have ended.
  EXPECT_EQ(LoadLangString(102), CString(_T("Sistema de software Aurelon")));
}

// Whatever way a utility signals failure, the file stays closed, one message names the file and
// the log, and no later utility starts.
TEST_F(DataFileCheck, FailedUtilityStopsBeforeTheEngineUtility) {
  struct Case {
    const char* utility;
    const char* what;
    // Tells whether EngineMender appears in the run log: true only where the first utility
    // succeeded and EngineMender itself fails.
    bool engineRuns;
  };
  const Case cases[] = {
      {"ChansetMender", "fail", false},  // it wrote into its log
      {"ChansetMender", "nolog", false}, // it left no log at all
      {"ChansetMender", "exit", false},  // it ended with a non-zero code
      {"EngineMender", "fail", true},
  };
  for (const Case& c : cases) {
    // The framework calls SetUp once for the whole test, so each case renews it. Otherwise the
    // marks and run lines of the previous case would still count, and the last case needs a
    // ChansetMender that succeeds.
    SetUp();
    const CString path = MakeDatabase("ChannelSets.emp", folder_ / "set.chs", {kSetInfoRow, kDropCategory});
    Script(c.utility, c.what);
    // Created anew for each case, so one recorded text means one message for this case.
    MessageLog messages;
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    EXPECT_FALSE(OpenDataFile(database_, path)) << c.utility << " " << c.what;
    // The program is busy until the failure has been told.
    ASSERT_EQ(messages.cursors.size(), 1u);
    // The first value is the cursor noted while the message was up, the second the cursor after
    // the call. The arrow set beforehand must come back even though the open failed.
    EXPECT_EQ(messages.cursors[0], reinterpret_cast<UINT_PTR>(IDC_WAIT));
    EXPECT_EQ(win32::ShownCursorShape(), reinterpret_cast<UINT_PTR>(IDC_ARROW));
    EXPECT_FALSE(database_.IsOpen());
    const std::string expected = c.engineRuns ? Runs({{"ChansetMender", path}, {"EngineMender", path}})
                                              : Runs({{"ChansetMender", path}});
    EXPECT_EQ(MenderRuns(), expected) << c.utility << " " << c.what;
    ASSERT_EQ(messages.texts.size(), 1u);
    // The message points to the log of the utility that failed: versions.log for EngineMender,
    // channels.log for ChansetMender.
    const CString log = g_strDataRoot + (c.engineRuns ? _T("\\versions.log") : _T("\\channels.log"));
    // Find gives -1 when the text is absent, so any position from 0 on means the path is named.
    EXPECT_GE(messages.texts[0].Find(path), 0);
    EXPECT_GE(messages.texts[0].Find(log), 0) << messages.texts[0];
  }
}

TEST_F(DataFileCheck, UtilitiesOfEveryKind) {
  struct Case {
    const char* templateName;
    const char* file;
    const char* utility;
    // Statements run on the fresh copy. Each drops a table the check expects, so the file counts
    // as outdated.
    std::initializer_list<const TCHAR*> changes;
  };
  // EngineMender follows every utility, SettingsMender's too.
  const Case cases[] = {
      {"Protocols.emp", "a.prt", "ScriptMender", {_T("DROP TABLE Protocol")}},
      {"Presets.emp", "a.fvr", "PresetMender", {_T("DROP TABLE PresetInfo")}},
      {"Protocol.emp", "Protocol.dat", "SessionScriptMender", {_T("DROP TABLE Protocol")}},
      {"Main.emp", "csdb.qzr", "SettingsMender", {_T("DROP TABLE Settings")}},
      {"Main.emp", "BackupMain.qzr", "SettingsMender", {_T("DROP TABLE Settings")}},
  };
  // The file's name decides the utility: Main.emp appears under two names and both lead to
  // SettingsMender, while Protocols.emp as "a.prt" and Protocol.emp as "Protocol.dat" lead to
  // different ones.
  for (const Case& c : cases) {
    SetUp();
    const CString path = MakeDatabase(c.templateName, folder_ / c.file, c.changes);
    EXPECT_TRUE(OpenDataFile(database_, path)) << c.file;
    // The database object outlives the pass, so it must let go of this file before SetUp prepares
    // the folder again.
    database_.Close();
    EXPECT_EQ(MenderRuns(), Runs({{c.utility, path}, {"EngineMender", path}})) << c.file;
  }
}

// The help windows close before the first utility starts, and each
// utility's end is followed by a second's pause before anything else.
TEST_F(DataFileCheck, TheHelpClosesAndEachUtilityIsFollowedByASecondsPause) {
  const CString path = MakeDatabase("ChannelSets.emp", folder_ / "set.chs", {kSetInfoRow, kDropCategory});
  std::vector<std::pair<UINT, std::string>> helpRequests;  // with the utilities run by then
  // The hook notes the run log at the moment of each request, which gives the order of help and
  // utilities without any timing. It refers to a local vector, so the previous hook is put back
  // before the test ends.
  const win32::HelpRequestHook previousHook = win32::SetHelpRequestHook(
      [&](const win32::HelpRequest& request) { helpRequests.emplace_back(request.command, MenderRuns()); });
  // Must exist before the opening thread starts, so that the pauses wait for Advance and not for
  // real time.
  testsupport::SteppedClock clock;
  std::atomic<bool> opened{false};
  // Runs on a thread of its own because OpenDataFile blocks during the pauses, and this thread has
  // to move the clock that ends them. The flag is atomic since both threads use it.
  std::thread opening([&] { opened = OpenDataFile(database_, path); });
  // Polls the run log until it holds the given number of lines, one for each run. The limit of 60
  // seconds is real time, so a utility that never starts fails the test instead of hanging it.
  auto runsReach = [&](size_t lines) {
    for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
         std::chrono::steady_clock::now() < until;) {
      const std::string runs = MenderRuns();
      if (size_t(std::count(runs.begin(), runs.end(), '\n')) >= lines) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  };
  EXPECT_TRUE(runsReach(1));
  // The opening thread waits on the clock: EngineMender has not started.
  EXPECT_TRUE(clock.Settle());
  EXPECT_EQ(MenderRuns(), Runs({{"ChansetMender", path}}));
  clock.Advance(std::chrono::seconds(1));
  EXPECT_TRUE(runsReach(2));
  EXPECT_TRUE(clock.Settle());
  // Both utilities have run, yet the call has not returned: the pause applies after the last
  // utility as well. Only the next Advance lets the thread finish.
  EXPECT_FALSE(opened);
  clock.Advance(std::chrono::seconds(1));
  opening.join();
  win32::SetHelpRequestHook(previousHook);
  EXPECT_TRUE(opened);
  EXPECT_EQ(MenderRuns(), Runs({{"ChansetMender", path}, {"EngineMender", path}}));
  ASSERT_EQ(helpRequests.size(), 1u);
  EXPECT_EQ(helpRequests[0].first, UINT(HH_CLOSE_ALL));
  EXPECT_EQ(helpRequests[0].second, "") << "before any utility ran";
}

// Both files get the same old trailer, and only the name makes the difference: the temporary copy
// is refused with a message, while the real settings file is upgraded.
TEST_F(DataFileCheck, SessionCopies) {
  const CString temp = MakeDatabase("Settings.emp", folder_ / "SettingsTemp.dat");
  ASSERT_TRUE(WriteSessionFileTrailer(temp, true, false));  // 600006: old for a settings copy
  MessageLog messages;
  EXPECT_FALSE(OpenDataFile(database_, temp));
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(messages.texts[0], LoadLangString(2627));
  // Still empty after the refusal, so the runs compared at the end belong to Settings.dat alone.
  EXPECT_EQ(MenderRuns(), "");

  const CString settings = MakeDatabase("Settings.emp", folder_ / "Settings.dat");
  ASSERT_TRUE(WriteSessionFileTrailer(settings, true, false));
  EXPECT_TRUE(OpenDataFile(database_, settings));
  EXPECT_EQ(MenderRuns(), Runs({{"SessionMender", settings}, {"EngineMender", settings}}));
}

// Filling a list may touch many old files. Each open fails without an upgrade, but only the first
// file of a kind brings up a message, so three outdated screens give one text.
TEST_F(DataFileCheck, WhileListsAreFilledOneReportPerKind) {
  g_nFillingFileList = 1;
  MessageLog messages;
  for (const char* name : {"a.scr", "b.scr", "c.scr"}) {
    const CString path = MakeDatabase("Screens.emp", folder_ / name, {_T("DROP TABLE ScreenInfo")});
    EXPECT_FALSE(OpenDataFile(database_, path)) << name;
  }
  ASSERT_EQ(messages.texts.size(), 1u);
  CString sentence;
  sentence.Format(LoadLangString(1421).GetString(), _T("ScreenMender.exe"));
  // The expected text is the general heading, an empty line and the sentence with the utility's
  // name filled in. It names no single file, as it speaks for the whole kind.
  EXPECT_EQ(messages.texts[0], LoadLangString(1052) + _T("\n\n") + sentence);
  EXPECT_EQ(MenderRuns(), "");
}

// Answers the upgrade question: ticks "do not ask again" when asked to, and
// presses Yes or No.
void AnswerUpgradeQuestion(win32::ScriptedResponder& responder, bool tick, int button) {
  // The handler runs later, when the dialog opens, so it keeps copies of tick and button and not
  // references to parameters that are gone by then.
  responder.OnDialog(CShowFileNamesPopup::IDD, [tick, button](HWND dialog) -> win32::ModalAnswer {
    CString text;
    CWnd* window = CWnd::FromHandle(dialog);
    window->GetDlgItemText(CShowFileNamesPopup::kMessageId, text);
    EXPECT_EQ(text, LoadLangString(2619));
    window->GetDlgItemText(IDOK, text);
    EXPECT_EQ(text, CString(_T("Sí")));
    window->GetDlgItemText(IDCANCEL, text);
    EXPECT_EQ(text, CString(_T("No")));
    // The tick has to come before the button, because the button ends the dialog.
    if (tick) ::SendDlgItemMessage(dialog, CShowFileNamesPopup::kDontShowAgainId, BM_CLICK, 0, 0);
    ::SendDlgItemMessage(dialog, button, BM_CLICK, 0, 0);
    // No answer is given in the dialog's place: its own button handling ends it and sets the
    // result.
    return std::nullopt;
  }, 1);
}

TEST_F(DataFileCheck, TheInvisibleDialogEndsAtOnceUnseen) {
  CInvisibleDialog dialog;
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  // An empty list shows that the dialog ended itself without asking the responder for an answer.
  EXPECT_TRUE(noAnswers_.Requests().empty());
}

// Follows one outdated file through three stages: refused, accepted with the tick set, and no
// longer asked. The stages build on each other through the global flags, so their order matters.
TEST_F(DataFileCheck, TheQuestionBeforeASessionStart) {
  const CString path = MakeDatabase("ChannelSets.emp", folder_ / "set.chs", {kSetInfoRow, kDropCategory});
  {
    // Refused: the file is reported and the refusal holds without a new start.
    g_bSessionStartPending = true;
    win32::ScriptedResponder responder;
    AnswerUpgradeQuestion(responder, false, IDCANCEL);
    responder.OnMessageBox(std::u16string(LoadLangString(1052).GetString()), IDOK);
    EXPECT_FALSE(OpenDataFile(database_, path));
    EXPECT_TRUE(g_bAutoModifyDeclined);
    // The start is not marked as pending again, so the earlier refusal decides and the file is
    // only reported.
    EXPECT_FALSE(OpenDataFile(database_, path));
    const auto requests = responder.Requests();
    // The first open gives the question and the report, the second only the report: three in all.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].kind, win32::ModalKind::Dialog);
    EXPECT_EQ(requests[1].kind, win32::ModalKind::MessageBox);
    EXPECT_EQ(requests[2].text, requests[1].text);
    // Refusing without the tick leaves the setting alone, so the next session start asks again.
    EXPECT_EQ(g_nShowAutoModifyMessage, 1);
    EXPECT_EQ(MenderRuns(), "");
  }
  {
    // A new start clears the refusal; "do not ask again" is remembered.
    g_bSessionStartPending = true;
    win32::ScriptedResponder responder;
    AnswerUpgradeQuestion(responder, true, IDOK);
    EXPECT_TRUE(OpenDataFile(database_, path));
    database_.Close();
    EXPECT_EQ(responder.Requests().size(), 1u);
    EXPECT_FALSE(g_bAutoModifyDeclined);
    // The open uses up the pending start, so later files of the same session bring no further
    // question.
    EXPECT_FALSE(g_bSessionStartPending);
    EXPECT_EQ(g_nShowAutoModifyMessage, 0);
    EXPECT_NE(ReadFile(DataRoot() / "Focusline.ini").find("Show_Auto_Modify_Message=0"), std::string::npos);
    // Set back to 1 in memory, so that the 0 after loading can only come from the ini file.
    g_nShowAutoModifyMessage = 1;
    LoadShowAutoModifyMessage();
    EXPECT_EQ(g_nShowAutoModifyMessage, 0);
  }
  // Not asked again: the utilities run at once.
  g_bSessionStartPending = true;
  const CString other = MakeDatabase("ChannelSets.emp", folder_ / "other.chs", {kSetInfoRow, kDropCategory});
  // No answer to the question is prepared here, so the open succeeds only if the stored setting
  // suppresses it.
  EXPECT_TRUE(OpenDataFile(database_, other));
}

// Three outcomes are told apart: names exempt from the check open untouched, a name without an
// extension fails silently, and a missing file fails with a message.
TEST_F(DataFileCheck, FilesThatAreNotChecked) {
  MessageLog messages;
  for (const char* name : {"ClSn.dat", "Labels.dat", "QZRUnit.dat"}) {
    const CString path = MakeDatabase("Labels.emp", folder_ / name);
    EXPECT_TRUE(OpenDataFile(database_, path)) << name;
    database_.Close();
    // The size still equals the template's, so no trailer was appended.
    EXPECT_EQ(fs::file_size(folder_ / name), fs::file_size(AppFolder() / "Labels.emp")) << name;
  }
  WriteFile(folder_ / "nopoint", "x");
  EXPECT_FALSE(OpenDataFile(database_, SuitePath(folder_ / "nopoint")));
  EXPECT_TRUE(messages.texts.empty());
  EXPECT_FALSE(OpenDataFile(database_, SuitePath(folder_ / "missing.chs")));
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(messages.texts[0], LoadLangString(1452) + CString(win32::FromUtf8((folder_ / "missing.chs").string()).c_str()));
}

TEST_F(DataFileCheck, ScreensLieInTheirChannelSetsFolder) {
  MessageLog messages;
  const fs::path alpha = DataRoot() / "Screens" / "Alpha";
  // The folder is "Alpha" and the row says "alpha.chs": the comparison ignores case and the
  // extension.
  const CString accepted = MakeDatabase("Screens.emp", alpha / "a.scr",
                                        {_T("INSERT INTO ScreenInfo (Description, ChannelSet) VALUES ('a', 'alpha.chs')")});
  EXPECT_TRUE(OpenDataFile(database_, accepted));
  database_.Close();
  EXPECT_EQ(CheckScreenTrailer(accepted), trailerCurrent);

  // A screen of channel set Beta lying in Alpha's folder is refused, and the message names both
  // the channel set and the file.
  const CString refused = MakeDatabase("Screens.emp", alpha / "b.scr",
                                       {_T("INSERT INTO ScreenInfo (Description, ChannelSet) VALUES ('b', 'Beta.chs')")});
  EXPECT_FALSE(OpenDataFile(database_, refused));
  EXPECT_EQ(CheckScreenTrailer(refused), trailerMissing);  // nothing written
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_GE(messages.texts[0].Find(_T("Beta.chs")), 0);
  EXPECT_GE(messages.texts[0].Find(ShownPath(refused)), 0);

  // "Temp.scr" is stamped wherever it lies, even with a current trailer.
  const CString temp = MakeDatabase("Screens.emp", folder_ / "Temp.scr",
                                    {_T("INSERT INTO ScreenInfo (Description, ChannelSet) VALUES ('t', 'Beta.chs')")});
  EXPECT_TRUE(OpenDataFile(database_, temp));
  database_.Close();
  EXPECT_TRUE(OpenDataFile(database_, temp));
  // Each of the two opens appended a trailer of 2084 bytes, so the file is 4168 bytes larger than
  // its template.
  EXPECT_EQ(fs::file_size(folder_ / "Temp.scr"), fs::file_size(AppFolder() / "Screens.emp") + 2 * 2084);
}

// Screens made before screen templates lack the templates' input
// connections: they open as they are, stamped, without their utility.
TEST_F(DataFileCheck, AScreenWithoutInputConnectionsOpensWithoutTheUpgrade) {
  const fs::path alpha = DataRoot() / "Screens" / "Alpha";
  const CString path = MakeDatabase("Screens.emp", alpha / "old.scr",
                                    {_T("INSERT INTO ScreenInfo (Description, ChannelSet) VALUES ('o', 'Alpha.chs')"),
                                     _T("DROP TABLE InputConnections")});
  EXPECT_TRUE(OpenDataFile(database_, path));
  // The missing table was not added on opening, so code that reads it must cope with its absence.
  EXPECT_FALSE(database_.TableExists(_T("InputConnections")));
  database_.Close();
  EXPECT_EQ(CheckScreenTrailer(path), trailerCurrent);
  EXPECT_EQ(MenderRuns(), "");
}

// Uses no fixture, as the lookup works on the name alone and needs no file.
TEST(UpgradeUtilities, LookupByName) {
  struct Case {
    const TCHAR* name;
    int number;
    const TCHAR* utility;
    const TCHAR* log;
  };
  // "Relax.CHS" shows that case does not matter. Unknown names give -1, empty the utility and
  // leave the log text alone. That includes csdb.qzr, which OpenDataFile still sends to
  // SettingsMender by another way.
  const Case cases[] = {
      {_T("Relax.CHS"), 1, _T("ChansetMender.exe"), _T("channels.log")},
      {_T("a.scr"), 2, _T("ScreenMender.exe"), _T("screens.log")},
      {_T("a.prt"), 3, _T("ScriptMender.exe"), _T("scripts.log")},
      {_T("a.fvr"), 4, _T("PresetMender"), _T("presets.log")},
      {_T("protocol.dat"), 5, _T("SessionScriptMender.exe"), _T("session_script.log")},
      {_T("Settings.dat"), 6, _T("SessionMender.exe"), _T("SessionSettings.log")},
      {_T("SettingsTemp.dat"), 6, _T("SessionMender.exe"), _T("SessionSettings.log")},
      {_T("Events.dat"), -1, _T(""), _T("unchanged")},
      {_T("csdb.qzr"), -1, _T(""), _T("unchanged")},
  };
  for (const Case& c : cases) {
    // Both start with a marker text, so that a value left alone can be told from one that was
    // emptied.
    CString utility = _T("unchanged");
    CString log = _T("unchanged");
    EXPECT_EQ(LookupUpgradeUtility(c.name, utility, &log), c.number) << CString(c.name);
    EXPECT_EQ(utility, CString(c.utility)) << CString(c.name);
    EXPECT_EQ(log, CString(c.log)) << CString(c.name);
  }
  CString utility = _T("unchanged");
  // The log argument may be null. Without an extension the lookup gives up before it touches the
  // utility, unlike for an unknown .dat name.
  EXPECT_EQ(LookupUpgradeUtility(_T("noextension"), utility, nullptr), -1);
  EXPECT_EQ(utility, CString(_T("unchanged")));
}

TEST_F(DataFileCheck, OutdatedReportTexts) {
  MessageLog messages;
  ReportOutdatedDataFile(nullptr, _T("C:\\data\\csdb.qzr"));
  ReportOutdatedDataFile(nullptr, _T("C:\\data\\SettingsTemp.dat"));
  ReportOutdatedDataFile(nullptr, _T("C:\\data\\QZRUnit.dat"));
  ReportOutdatedDataFile(nullptr, _T("C:\\data\\Events.dat"));  // no utility: nothing shown
  ReportOutdatedDataFile(nullptr, _T("C:\\data\\noname"));
  // Five calls but three messages: Events.dat has no utility and "noname" no extension, so both
  // stay silent.
  ASSERT_EQ(messages.texts.size(), 3u);
  CString sentence;
  sentence.Format(LoadLangString(1421).GetString(), _T("SettingsMender.exe"));
  const CString header = LoadLangString(1052) + _T("\n\n") + LoadLangString(1451) + _T(": ");
  EXPECT_EQ(messages.texts[0], header + _T("csdb.qzr ") + sentence);
  sentence.Format(LoadLangString(1421).GetString(), _T("SessionMender.exe"));
  // The temporary copy is reported under the name Settings.dat, the file the user knows.
  EXPECT_EQ(messages.texts[1], header + _T("Settings.dat ") + sentence);
  CString unit;
  unit.Format(LoadLangString(1422).GetString(), _T("QZRUnit.dat"));
  // QZRUnit.dat gets a text of its own, without the heading and without a utility.
  EXPECT_EQ(messages.texts[2], unit);
  EXPECT_EQ(messages.types[0], static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
}

}  // namespace
