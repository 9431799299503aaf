// Download Session of the recorder card dialog end to end: a card built by
// the session card builder in a removable drive the test makes, the real
// device bridge loaded by name and its session manager registered from the
// program folder, the client database, a channel set of the recorded
// sensors and a script of the data root; the sessions are filed as the
// user answers the dialogs.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "ReviewDialogTest.h"
#include "ScriptListFixtures.h"
#include "SessionEnvironment.h"
#include "acquisition/AcquisitionValues.h"
#include "clients/CCompactFlash.h"
#include "com/ServerFolder.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/SessionValues.h"
#include "datafiles/SessionEventFiles.h"
#include "datafiles/SessionEventStore.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "db/ScriptRecords.h"
#include "devices/simulators/SessionCardBuilder.h"
#include "dialogs/CPreScript.h"
#include "dialogs/CWarningDlg.h"
#include "review/CSelectChannelSet.h"
#include "session/CSaveSession.h"
#include "session/SessionDevices.h"
#include "session/CSelectClient.h"
#include "session/CSelectScriptForDownloadSession.h"
#include "session/CSelectSessionToDownload.h"
#include "win32/Drives.h"
#include "win32/Path.h"
#include "win32/Responder.h"
#include "win32/UserCursor.h"
#include "win32/Utf.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCardClient = 12;
// The recorder's protocol codes: 9 runs scripts (family 4), 2 records
// freely (family 2); both families record input A at 256 and input C at
// 32 samples a second, which the card's channels match.
constexpr uint8_t kCardScriptProtocol = 9;
constexpr uint8_t kCardFreeProtocol = 2;
constexpr int kCardScriptFamily = 4;
constexpr int kCardFreeFamily = 2;
constexpr uint16_t kCardSlowRatio = 8;

std::u16string CardText(int number) { return std::u16string(static_cast<LPCTSTR>(LoadLangString(number))); }

// A session of the card's client at 256 ticks a second.
sim::SessionShape CardShape(uint8_t protocol, uint32_t ticks) {
  sim::SessionShape shape;
  shape.protocol = protocol;
  shape.ticks = ticks;
  shape.slowRatio = kCardSlowRatio;
  shape.statusChanged = 0;
  shape.clientNumber = kCardClient;
  return shape;
}

struct CardSessionRow {
  CString fileName;
  float duration;
  bool fullSaving;
  bool openSession;
  bool operator==(const CardSessionRow&) const = default;
};

void PrintTo(const CardSessionRow& row, std::ostream* out) {
  *out << win32::ToUtf8(row.fileName.GetString()) << ", " << row.duration << " s" << (row.fullSaving ? ", full" : "")
       << (row.openSession ? ", open" : "");
}

class CardImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sessiontest::FreshDataRoot();
    sessiontest::OpenClientDatabaseWith(kCardClient, _T("Pérez"));
    g_nCurrentClientID = kCardClient;
    fs::create_directories(sessiontest::DataRoot() / "Clients" / std::to_string(kCardClient));
    fs::create_directories(sessiontest::DataRoot() / "Temp");
    card_ = sessiontest::DataRoot().parent_path() / "drives" / "E";
    fs::create_directories(card_);
    win32::SetDriveTable(std::vector<win32::DriveEntry>{{u'C', "/", DRIVE_FIXED, u"\\Device\\HarddiskVolume1"},
                                                        {u'E', card_.string(), DRIVE_REMOVABLE, u"\\Device\\Harddisk1"}});
    ASSERT_GE(com::RegisterFolderServers(win32::WindowsPath(AURELON_PROGRAM_DIR)), 1);
    const fs::path bridge = sessiontest::AppFolder() / "libDevbridge.so";
    if (!fs::exists(bridge)) fs::create_symlink(AURELON_REAL_DEVBRIDGE, bridge);
    MakeCardChannelSet("card.chs", kCardFreeFamily);
    MakeCardChannelSet("script.chs", kCardScriptFamily);
    reviewtest::MakeScriptFile({"knee.prt", _T("Knee"), _T(""), _T(""), _T("script.chs"), 5.0f,
                                {_T("a.scr"), _T("b.scr")}});
  }
  void TearDown() override {
    UnloadDeviceBridge();
    win32::SetDriveTable(std::nullopt);
  }

  // A channel set of the recorded sensors (ids 7 and 9 are the codes 12
  // and 1) on inputs A and C for one device family.
  static void MakeCardChannelSet(const char* file, int family) {
    const CString path = reviewtest::CopyTemplate("ChannelSets.emp", sessiontest::DataRoot() / "Channels" / file);
    reviewtest::AddRow<CRecChannelSetInfo>(path, [family](CRecChannelSetInfo& r) {
      r.Description = _T("Card");
      r.ProtocolID = BYTE(family);
      r.NumberOfEncoders = 1;
      r.EncoderID = 5;
      r.Encoder1PhysChanStatus = 0x0005;
    }, true);
    for (const auto [channel, sensor] : {std::pair{1, 12}, std::pair{3, 1}})
      reviewtest::AddRow<CRecPhysChan>(path, [channel = channel, sensor = sensor](CRecPhysChan& r) {
        r.PChannelNumber = short(channel);
        r.EncoderNumber = 1;
        r.SensorType = short(sensor);
        r.Description = _T("input");
      });
    TChannelSetFileInfo info;
    info.Description = _T("Card");
    info.ProtocolID = uint8_t(family);
    info.NumberOfEncoders = 1;
    info.EncoderID = 5;
    info.EncoderPhysChanStatus[0] = 0x0005;
    EXPECT_TRUE(WriteChannelSetTrailer(info, path, true));
  }

  void UseCard(const std::vector<sim::SessionShape>& shapes) {
    std::vector<sim::RecordedSession> sessions;
    for (const sim::SessionShape& shape : shapes) sessions.push_back(sim::ShapedSession(shape));
    ASSERT_TRUE(sim::WriteFileBytes((card_ / "Flash.msf").string(), sim::MasterSessionFile(sessions)));
  }

  // The dialogs every import meets: the card's master file confirmed, the
  // client kept, the only fitting channel set and script taken, the wait
  // box left to its worker.
  void AnswerTheImport() {
    responder.OnMessageBox(CardText(2213).substr(0, 20), IDYES);
    responder.OnDialog(CSelectClient::IDD, IDOK);
    responder.OnDialog(CSelectChannelSet::IDD, [](HWND dialog) -> win32::ModalAnswer {
      CListCtrl& list = *static_cast<CListCtrl*>(CWnd::FromHandle(::GetDlgItem(dialog, CSelectChannelSet::kListId)));
      list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
      ::SendMessage(dialog, WM_COMMAND, IDOK, 0);
      return std::nullopt;
    });
    responder.OnDialog(CSelectScriptForDownloadSession::IDD, [](HWND dialog) -> win32::ModalAnswer {
      CListCtrl& list =
          *static_cast<CListCtrl*>(CWnd::FromHandle(::GetDlgItem(dialog, CSelectScriptForDownloadSession::kListId)));
      list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
      ::SendMessage(dialog, WM_COMMAND, IDOK, 0);
      return std::nullopt;
    });
    responder.OnDialog(CWarningDlg::IDD, [](HWND) -> win32::ModalAnswer { return std::nullopt; });
  }

  // The card's list: the sessions of `rows` taken in turn, then Cancel
  // when the last import opens it again.
  void TakeRows(std::vector<int> rows, bool reopens = true) {
    const int times = static_cast<int>(rows.size()) + (reopens ? 1 : 0);
    auto remaining = std::make_shared<std::vector<int>>(std::move(rows));
    responder.OnDialog(CSelectSessionToDownload::IDD, [this, remaining](HWND window) -> win32::ModalAnswer {
      ++listsShown_;
      if (remaining->empty()) return IDCANCEL;
      const int row = remaining->front();
      remaining->erase(remaining->begin());
      CListCtrl& list =
          *static_cast<CListCtrl*>(CWnd::FromHandle(::GetDlgItem(window, CSelectSessionToDownload::kSessionListId)));
      list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
      ::SendMessage(window, WM_COMMAND, IDOK, 0);
      return std::nullopt;
    }, times);
  }

  // The saving question answered with the full files or the cabinet, in turn.
  void SaveAs(std::vector<int> buttons) {
    for (const int button : buttons)
      responder.OnDialog(CSaveSession::IDD, [button](HWND dialog) -> win32::ModalAnswer {
        ::SendMessage(dialog, WM_COMMAND, button, 0);
        return std::nullopt;
      }, 1);
  }

  void PressDownload() {
    responder.OnDialog(CCompactFlash::IDD, [](HWND dialog) -> win32::ModalAnswer {
      ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(CCompactFlash::kDownloadButton, BN_CLICKED), 0);
      return IDCANCEL;
    }, 1);
    CCompactFlash card(nullptr);
    try {
      card.DoModal();
    } catch (...) {
      ADD_FAILURE() << "the import raised; asked:\n" << Asked();
    }
  }

  int Count(const std::u16string& textPart) const {
    int count = 0;
    for (const auto& request : responder.Requests())
      if (request.kind == win32::ModalKind::MessageBox && request.text.find(textPart) != std::u16string::npos) ++count;
    return count;
  }

  // What was asked, in order, for the failure messages.
  std::string Asked() const {
    std::string asked;
    for (const auto& request : responder.Requests()) asked += win32::DescribeModalRequest(request) + "\n";
    return asked;
  }

  static fs::path SessionFolder(int number) {
    char name[16];
    std::snprintf(name, sizeof name, "Sess%04d", number);
    return sessiontest::DataRoot() / "Clients" / std::to_string(kCardClient) / name;
  }
  static std::set<std::string> Files(int number) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(SessionFolder(number))) names.insert(entry.path().filename().string());
    return names;
  }

  // The card client's Sessions rows of the client database, or of another
  // database of the same layout.
  static std::map<int, CardSessionRow> Rows(CADODatabase* database = &Program().m_dbClients) {
    std::map<int, CardSessionRow> rows;
    CRecSessions row(database);
    CString query;
    query.Format(_T("SELECT * FROM Sessions WHERE ClientID = %d"), kCardClient);
    if (!row.Open(CADORecordset::openQuery, query, true)) return rows;
    for (; !row.IsEOF(); row.MoveNext())
      rows[row.SessionID] = {row.FileName, row.Duration, row.FullSaving != FALSE, row.OpenSession != FALSE};
    return rows;
  }

  // The rows of the client's own session database in its folder.
  static std::map<int, CardSessionRow> ClientFolderRows() {
    CADODatabase own;
    const fs::path path = sessiontest::DataRoot() / "Clients" / std::to_string(kCardClient) / "ClSn.dat";
    if (!fs::exists(path) || !own.Open(sessiontest::SuitePath(path))) return {};
    return Rows(&own);
  }

  static std::vector<float> StepDurations(const fs::path& script) {
    CADODatabase database;
    EXPECT_TRUE(database.Open(sessiontest::SuitePath(script)));
    CRecStepDurations step(&database);
    std::vector<float> durations;
    if (!step.Open(CADORecordset::openQuery,
                   _T("SELECT * FROM StepDurations WHERE ActivityNumber = 1 ORDER BY StepNumber"), true))
      return durations;
    for (; !step.IsEOF(); step.MoveNext()) durations.push_back(step.StepDuration);
    return durations;
  }

  static std::vector<double> EventTimes(const fs::path& folder) {
    std::vector<double> times;
    EXPECT_TRUE(LoadSessionEventsFile(sessiontest::SuitePath(folder / "Events.dat")));
    CPtrList& list = GetSessionEventList();
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
      times.push_back(static_cast<TSessionEvent*>(list.GetNext(pos))->time);
    ClearSessionEventList();
    return times;
  }

  win32::ScriptedResponder responder;
  fs::path card_;
  int listsShown_ = 0;
};

// Two sessions of one card, one after the other: the script session's
// recorded step of 10,000 ms becomes entries of 1 s and 9 s and its
// events after the script's end are dropped; the free session of 123.46 s
// is stored as 123.4375 s and, compressed, leaves only its cabinet. After
// each import (780) the card's list opens again and Cancel ends.
TEST_F(CardImportTest, TwoRecordedSessionsAreFiledOneAfterTheOther) {
  sim::SessionShape scripted = CardShape(kCardScriptProtocol, 20 * 256);
  scripted.script = {{1, {10000}}};
  scripted.userEvents = {2 * 256, 9 * 256, 15 * 256};
  sim::SessionShape free = CardShape(kCardFreeProtocol, 31656);
  // The tick rate that makes the card's sectors last 123.46 s.
  free.tickRate = float(sim::ShapedSessionSeconds(free) * free.tickRate / 123.46);
  ASSERT_NEAR(sim::ShapedSessionSeconds(free), 123.46, 1e-3);
  ASSERT_NO_FATAL_FAILURE(UseCard({scripted, free}));
  AnswerTheImport();
  TakeRows({0, 1});
  responder.OnMessageBox(CardText(718), IDOK);
  SaveAs({CSaveSession::kFirstId, CSaveSession::kSecondId});
  responder.OnMessageBox(CardText(780), IDOK);
  PressDownload();

  EXPECT_EQ(Count(CardText(718)), 0) << Asked();
  EXPECT_EQ(listsShown_, 3) << "the list opens again after each import";
  EXPECT_EQ(Count(CardText(780)), 2);
  const std::map<int, CardSessionRow> rows = Rows();
  ASSERT_EQ(rows.size(), 2u);
  const CardSessionRow& first = rows.at(1);
  EXPECT_EQ(first.fileName, CString(_T("knee.prt")));
  EXPECT_FLOAT_EQ(first.duration, 10.0f);
  EXPECT_TRUE(first.fullSaving);
  EXPECT_FALSE(first.openSession);
  EXPECT_EQ(Files(1), (std::set<std::string>{"Events.dat", "Protocol.dat", "Session.dat", "Settings.dat"}));
  EXPECT_EQ(StepDurations(SessionFolder(1) / "Protocol.dat"), (std::vector<float>{1.0f, 9.0f}));
  EXPECT_EQ(EventTimes(SessionFolder(1)), (std::vector<double>{2.0, 9.0})) << "the mark at 15 s is after the end";

  const CardSessionRow& second = rows.at(2);
  EXPECT_EQ(second.fileName, CString(_T("card.chs")));
  EXPECT_FLOAT_EQ(second.duration, 123.4375f);
  EXPECT_FALSE(second.fullSaving);
  EXPECT_TRUE(second.openSession);
  EXPECT_EQ(Files(2), std::set<std::string>{"Sess0002.cab"});
  EXPECT_FALSE(fs::exists(sessiontest::DataRoot() / "Temp" / "Temp.ssf"));
  EXPECT_EQ(ClientFolderRows(), rows) << "the client's own session database holds the same rows";
}

// The script's choice ends the upgrade notice it armed; the rest of the
// import, from the transcription on, asks again before a data file of an
// earlier version is upgraded, and the filed session leaves it off.
TEST_F(CardImportTest, TheImportAfterTheScriptsChoiceStillAsksBeforeUpgrading) {
  sim::SessionShape scripted = CardShape(kCardScriptProtocol, 20 * 256);
  scripted.script = {{1, {10000}}};
  ASSERT_NO_FATAL_FAILURE(UseCard({scripted}));
  AnswerTheImport();
  TakeRows({0});
  bool noticeAtSave = false;
  responder.OnDialog(CSaveSession::IDD, [&noticeAtSave](HWND dialog) -> win32::ModalAnswer {
    noticeAtSave = g_bSessionStartPending;
    ::SendMessage(dialog, WM_COMMAND, CSaveSession::kFirstId, 0);
    return std::nullopt;
  }, 1);
  responder.OnMessageBox(CardText(780), IDOK);
  PressDownload();
  ASSERT_EQ(Rows().size(), 1u) << Asked();
  EXPECT_TRUE(noticeAtSave);
  EXPECT_FALSE(g_bSessionStartPending);
}

// A recording that ends before its script asks 871, whether the script is
// longer than the length the card lists or the recorder stopped short of
// that length (the conversion finds it): Yes files the recording as an
// open session of the channel set, No files nothing.
TEST_F(CardImportTest, ARecordingShorterThanItsScriptIsFiledAsAnOpenSessionOnYes) {
  sim::SessionShape longScript = CardShape(kCardScriptProtocol, 5 * 256);
  longScript.script = {{2, {10000}}};
  sim::SessionShape stoppedShort = CardShape(kCardScriptProtocol, 20 * 256);
  stoppedShort.script = {{1, {10000}}};
  stoppedShort.recordedTicks = 5 * 256;
  const struct {
    const char* name;
    sim::SessionShape shape;
    INT_PTR answer;
    int refusals;  // 718 after the answer
    double seconds;
  } cases[] = {{"script longer, no", longScript, IDNO, 0, 0},
               {"script longer, yes", longScript, IDYES, 0, sim::ShapedSessionSeconds(longScript)},
               {"stopped short, no", stoppedShort, IDNO, 1, 0},
               {"stopped short, yes", stoppedShort, IDYES, 0, 5.0}};
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    ASSERT_NO_FATAL_FAILURE(UseCard({test.shape}));
    const int askedBefore = Count(CardText(871));
    const int refusedBefore = Count(CardText(718));
    responder.OnMessageBox(CardText(871), test.answer, 1);
    responder.OnMessageBox(CardText(718), IDOK, test.refusals);
    AnswerTheImport();
    TakeRows({0}, test.answer == IDYES);
    SaveAs({CSaveSession::kFirstId});
    responder.OnMessageBox(CardText(780), IDOK);
    PressDownload();
    EXPECT_EQ(Count(CardText(871)), askedBefore + 1) << Asked();
    EXPECT_EQ(Count(CardText(718)), refusedBefore + test.refusals) << Asked();
    const std::map<int, CardSessionRow> rows = Rows();
    if (test.answer == IDNO) {
      EXPECT_TRUE(rows.empty());
      EXPECT_FALSE(fs::exists(SessionFolder(1)));
      continue;
    }
    ASSERT_EQ(rows.size(), 1u) << Asked();
    EXPECT_EQ(rows.at(1).fileName, CString(_T("script.chs")));
    EXPECT_TRUE(rows.at(1).openSession);
    EXPECT_NEAR(rows.at(1).duration, test.seconds, 1.0 / 16);
    EXPECT_EQ(Files(1), (std::set<std::string>{"Session.dat", "Settings.dat"}));
    // The next case files its session as the first again.
    fs::remove_all(SessionFolder(1));
    ASSERT_TRUE(Program().m_dbClients.Execute(_T("DELETE FROM Sessions")));
  }
}

// From the channel set's choice until the session is converted the program
// shows it is busy: the script's question, and a channel set that cannot be
// loaded for the conversion, are told with the busy cursor. The saving
// choice and the closing message come with the cursor as it was.
TEST_F(CardImportTest, TheBusyCursorShowsFromTheChannelSetUntilTheSessionIsConverted) {
  const UINT_PTR busy = reinterpret_cast<UINT_PTR>(IDC_WAIT);
  const UINT_PTR arrow = reinterpret_cast<UINT_PTR>(IDC_ARROW);
  const struct {
    bool setRemoved;  // the chosen channel set goes before the conversion
    std::map<std::string, UINT_PTR> cursors;
  } cases[] = {{false, {{"871", busy}, {"saving", arrow}, {"780", arrow}}},
               {true, {{"871", busy}, {"1452", busy}, {"189", busy}}}};
  for (const auto& test : cases) {
    SCOPED_TRACE(test.setRemoved ? "set removed" : "filed");
    sim::SessionShape scripted = CardShape(kCardScriptProtocol, 5 * 256);
    scripted.script = {{2, {10000}}};
    ASSERT_NO_FATAL_FAILURE(UseCard({scripted}));
    std::map<std::string, UINT_PTR> cursors;
    responder.OnMessageBox(CardText(871), [&cursors, &test] {
      cursors["871"] = win32::ShownCursorShape();
      if (test.setRemoved) fs::remove(sessiontest::DataRoot() / "Channels" / "script.chs");
      return INT_PTR(IDYES);
    }, 1);
    for (const char* text : {"780", "1452", "189"})
      responder.OnMessageBox(CardText(std::atoi(text)), [&cursors, text] {
        cursors[text] = win32::ShownCursorShape();
        return INT_PTR(IDOK);
      }, 1);
    responder.OnDialog(CSaveSession::IDD, [&cursors](HWND dialog) -> win32::ModalAnswer {
      cursors["saving"] = win32::ShownCursorShape();
      ::SendMessage(dialog, WM_COMMAND, CSaveSession::kFirstId, 0);
      return std::nullopt;
    }, 1);
    AnswerTheImport();
    TakeRows({0}, !test.setRemoved);
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    PressDownload();
    EXPECT_EQ(cursors, test.cursors) << Asked();
  }
}

// A transcription that fails (its temporary file cannot be written) is
// reported and files nothing: no row, no folder.
TEST_F(CardImportTest, AFailedTranscriptionFilesNothing) {
  ASSERT_NO_FATAL_FAILURE(UseCard({CardShape(kCardFreeProtocol, 4 * 256)}));
  fs::create_directories(sessiontest::DataRoot() / "Temp" / "Temp.ssf" / "taken");
  AnswerTheImport();
  TakeRows({0});
  responder.OnMessageBox(u"", IDOK);
  PressDownload();
  EXPECT_EQ(Count(CardText(718)), 1) << Asked();
  int boxes = 0;
  for (const auto& request : responder.Requests()) boxes += request.kind == win32::ModalKind::MessageBox ? 1 : 0;
  EXPECT_EQ(boxes, 2) << "the card's master file and the failure only:\n" << Asked();
  EXPECT_TRUE(Rows().empty());
  EXPECT_FALSE(fs::exists(SessionFolder(1)));
}

// A script recording that no script fits (the only script is made for
// another channel set) offers the script preparation; giving it up files
// nothing, not even under the script that happened to be current.
TEST_F(CardImportTest, ARecordingNoScriptFitsOffersANewScriptAndIsNotFiledUnderTheCurrentOne) {
  sim::SessionShape scripted = CardShape(kCardScriptProtocol, 20 * 256);
  scripted.script = {{1, {10000}}};
  ASSERT_NO_FATAL_FAILURE(UseCard({scripted}));
  {
    CADODatabase knee;
    ASSERT_TRUE(knee.Open(sessiontest::SuitePath(sessiontest::DataRoot() / "Scripts" / "knee.prt")));
    ASSERT_TRUE(knee.Execute(_T("UPDATE Protocol SET ChannelSet = 'card.chs'")));
  }
  Program().m_strCurrentScriptFile = _T("knee.prt");
  responder.OnDialog(CPreScript::IDD, IDCANCEL, 1);
  AnswerTheImport();
  TakeRows({0});
  PressDownload();
  int offered = 0;
  for (const auto& request : responder.Requests())
    offered += request.kind == win32::ModalKind::Dialog && request.templateId == CPreScript::IDD ? 1 : 0;
  EXPECT_EQ(offered, 1) << Asked();
  EXPECT_TRUE(Rows().empty());
  EXPECT_FALSE(fs::exists(SessionFolder(1)));
}

}  // namespace
