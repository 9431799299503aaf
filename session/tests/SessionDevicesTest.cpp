// The session's device bring-up against a stand-in bridge whose function
// table the test fills: the connection for each protocol and the balance
// platform's paths, the encoder check's answers, the set-up's dialogs and
// the release order of every failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "LauncherSupport.h"
#include "SessionEnvironment.h"
#include "datafiles/CShowFileNamesPopup.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionValues.h"
#include "db/ChannelSetRecords.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionValues.h"
#include "DialogDriving.h"
#include "dialogs/CPhysChannelConfig.h"
#include "session/CStartSession.h"
#include "win32/Utf.h"
#include "session/SessionDevices.h"
#include "testsupport/DatabaseRows.h"
#include "tools/upgrade/tests/OldScreens.h"
#include "win32/Module.h"
#include "win32/Path.h"

namespace fs = std::filesystem;

namespace {

// What the stand-in devices answer, and every call made of them.
struct FakeDevices {
  std::vector<std::string> calls;
  bool createPlatform = true;
  int connectCode = 0;
  bool platformPresent = true;
  bool openDevices = true;
  std::vector<int> deviceCounts{1};  // one per GetDeviceCount, the last repeats
  int matching = 1;
  int others = 0;
  int assignResult = 0;
  bool createCalibration = true;
  bool autoSetup = true;
  bool reopen = true;
  int listMaxAsked = -1;
  int familyOpened = -2;
  int countCalls = 0;
};
FakeDevices g_devices;

void Called(const char* name) { g_devices.calls.emplace_back(name); }

void FillFakeTable(DeviceFunctionTable& t) {
  t = DeviceFunctionTable{};
  t.OpenDevices = [](int32_t family) {
    Called("OpenDevices");
    g_devices.familyOpened = family;
    return g_devices.openDevices;
  };
  t.CloseDevices = [] { Called("CloseDevices"); };
  t.ReopenDevices = [](int32_t, int32_t, const char16_t*) {
    Called("ReopenDevices");
    return g_devices.reopen;
  };
  t.GetDeviceCount = [] {
    const auto& counts = g_devices.deviceCounts;
    const size_t index = std::min<size_t>(g_devices.countCalls++, counts.size() - 1);
    return int32_t(counts[index]);
  };
  t.ListDevices = [](int32_t max, int32_t, int32_t* matchCount, int32_t* otherCount, int32_t* indexes,
                     char16_t** names, int32_t nameSize, char16_t** otherNames) {
    g_devices.listMaxAsked = max;
    // As the real bridge does: never more than it was asked for.
    *matchCount = std::min(g_devices.matching, max);
    *otherCount = std::min(g_devices.others, max - *matchCount);
    for (int i = 0; i < *matchCount; ++i) {
      indexes[i] = i;
      const std::u16string name = u"E" + std::u16string(1, char16_t(u'A' + i % 26));
      std::copy_n(name.c_str(), std::min<size_t>(name.size() + 1, size_t(nameSize)), names[i]);
    }
    for (int i = 0; i < *otherCount; ++i) std::copy_n(u"FOREIGN", 8, otherNames[i]);
  };
  t.IsWirelessSessionOpen = [] {
    Called("IsWirelessSessionOpen");
    return true;
  };
  t.AssignDeviceHandle = [](const char16_t*, int32_t) {
    Called("AssignDeviceHandle");
    return int32_t(g_devices.assignResult);
  };
  t.AutoSetupChannels = [] {
    Called("AutoSetupChannels");
    return g_devices.autoSetup;
  };
  t.DropChannels = [] {
    Called("DropChannels");
    return true;
  };
  t.CreateSensorCalibration = [] {
    Called("CreateSensorCalibration");
    return g_devices.createCalibration;
  };
  t.ReleaseSensorCalibration = [] { Called("ReleaseSensorCalibration"); };
  t.SetCalibrationFolders = [](const char16_t*, const char16_t*) { return true; };
  t.GetCalibrationSchemeCount = [] { return int32_t(0); };
  t.GetCalibrationSchemeSensorType = [](int32_t) { return int32_t(0); };
  t.GetCalibrationFreeEditMode = [] { return int32_t(0); };
  t.SetDeviceKind = [](int32_t count, int32_t, int32_t) { Called(count == 0 ? "SetDeviceKind0" : "SetDeviceKind1"); };
  t.CreateBalancePlatform = [] {
    Called("CreateBalancePlatform");
    return g_devices.createPlatform;
  };
  t.DestroyBalancePlatform = [] { Called("DestroyBalancePlatform"); };
  t.ConnectBalancePlatform = [] { return int32_t(g_devices.connectCode); };
  t.IsBalancePlatformPresent = [] { return g_devices.platformPresent; };
  t.SetBalanceWindow = [](HWND, int32_t) {};
  t.ForgetBalancePlatform = [] { Called("ForgetBalancePlatform"); };
  t.HasBalancePlatform = [] { return false; };
}

bool WasCalled(const char* name) {
  return std::find(g_devices.calls.begin(), g_devices.calls.end(), name) != g_devices.calls.end();
}

// The calls from the first of the release order on.
std::vector<std::string> ReleaseCalls() {
  const auto first = std::find(g_devices.calls.begin(), g_devices.calls.end(), "ReleaseSensorCalibration");
  return {first, g_devices.calls.end()};
}

// A piece of a numbered text that a formatted message shows as it is: the
// text's longest run between its inserts ("%1!d!"), at most 30 characters.
std::u16string FixedPart(int text) {
  const std::u16string format(LoadLangString(text).GetString());
  std::u16string longest;
  size_t start = 0;
  while (start <= format.size()) {
    size_t end = format.find(u'%', start);
    if (end == std::u16string::npos) end = format.size();
    if (end - start > longest.size()) longest = format.substr(start, end - start);
    if (end == format.size()) break;
    start = format.find(u'!', format.find(u'!', end) + 1) + 1;
    if (start == 0) break;
  }
  return longest.substr(0, 30);
}

class SessionDevicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sessiontest::FreshDataRoot();
    g_devices = FakeDevices{};
    TheSessionDeviceState() = SessionDeviceState{};
    // The bridge of this test's program folder is the stand-in.
    const fs::path folder = sessiontest::DataRoot() / "program";
    fs::create_directories(folder);
    fs::create_symlink(AURELON_FAKE_DEVBRIDGE, folder / "libDevbridge.so");
    // Beside it the program folder's templates and unit database.
    for (const auto& entry : fs::directory_iterator(sessiontest::AppFolder()))
      if (entry.path().filename() != "libDevbridge.so") fs::create_symlink(entry.path(), folder / entry.path().filename());
    savedAppFolder_ = g_strAppFolder;
    g_strAppFolder = sessiontest::SuitePath(folder);
    fake_ = LoadLibrary(DeviceBridgePath());
    ASSERT_NE(fake_, nullptr);
    const auto table = reinterpret_cast<DeviceFunctionTable* (*)()>(GetProcAddress(fake_, "FakeSessionBridgeTable"));
    ASSERT_NE(table, nullptr);
    FillFakeTable(*table());
    ASSERT_NO_FATAL_FAILURE(sessiontest::MakeClientDatabase(sessiontest::DataRoot() / "csdb.qzr", Program().m_dbClients));
    fixture::AddRow<CRecSettings>(ClientsPath(), [](CRecSettings& row) { row.LastClientID = 0; });
    g_nCurrentClientID = 12;
    g_nNumberOfEncoders = 1;
    ClearReplacedInputs();
    responder_.OnDialog(CPhysChannelConfig::IDD, IDOK);
  }
  void TearDown() override {
    ReleaseSessionDevices();
    Program().m_dbClients.Close();
    if (fake_ != nullptr) FreeLibrary(fake_);
    g_strAppFolder = savedAppFolder_;
    Program().m_strCurrentChannelSetFile.Empty();
  }

  static CString ClientsPath() { return sessiontest::SuitePath(sessiontest::DataRoot() / "csdb.qzr"); }

  // The session's channel set, with or without the balance platform.
  void UseChannelSet(int protocol, bool balancePlatform) {
    g_nCurrentEncoderProtocol = BYTE(protocol);
    fs::create_directories(sessiontest::DataRoot() / "Channels");
    const fs::path path = sessiontest::DataRoot() / "Channels" / "Test.chs";
    fs::copy_file(sessiontest::AppFolder() / "ChannelSets.emp", path, fs::copy_options::overwrite_existing);
    const CString file = sessiontest::SuitePath(path);
    fixture::AddRow<CRecChannelSetInfo>(file, [&](CRecChannelSetInfo& row) {
      row.ProtocolID = BYTE(protocol);
      row.NumberOfEncoders = 1;
      row.GenericEncoderID_1 = short(balancePlatform ? 100 : -1);
    }, false);
    ASSERT_TRUE(WriteChannelSetTrailer(TChannelSetFileInfo{}, file, true));
    Program().m_strCurrentChannelSetFile = u"Test.chs";
  }

  std::vector<std::u16string> BoxTexts() const {
    std::vector<std::u16string> texts;
    for (const auto& request : responder_.Requests())
      if (request.kind == win32::ModalKind::MessageBox) texts.push_back(request.text);
    return texts;
  }
  bool Shown(int text) const {
    const std::u16string wanted = FixedPart(text);
    const auto texts = BoxTexts();
    return std::any_of(texts.begin(), texts.end(), [&](const std::u16string& t) { return t.find(wanted) != t.npos; });
  }
  bool DialogRan(UINT id) const {
    const auto requests = responder_.Requests();
    return std::any_of(requests.begin(), requests.end(), [&](const win32::ModalRequest& r) {
      return r.kind == win32::ModalKind::Dialog && r.templateId == id;
    });
  }

  win32::ScriptedResponder responder_;
  CFocuslineDlg launcher_{nullptr, nullptr};
  HMODULE fake_ = nullptr;
  CString savedAppFolder_;
};

struct ConnectCase {
  const char* name;
  int protocol;
  bool balancePlatform;
  int connectCode;
  bool platformPresent;
  INT_PTR platformAnswer;  // to the disconnected question
  std::vector<int> deviceCounts;
  bool connected;
  int family;
  std::vector<int> textsShown;
  std::vector<int> textsNotShown;
  std::vector<const char*> calledAlso;
  std::vector<const char*> notCalled;
};

const ConnectCase kConnectCases[] = {
    {"Protocol0OpensFamily7", 0, false, 0, true, IDNO, {1}, true, 7, {}, {}, {"SetDeviceKind0"},
     {"CreateBalancePlatform", "IsWirelessSessionOpen"}},
    {"Protocol2OpensFamily2", 2, false, 0, true, IDNO, {1}, true, 2, {}, {}, {}, {}},
    {"Protocol7OpensTheWearable", 7, false, 0, true, IDNO, {1}, true, 12, {}, {}, {}, {}},
    {"Protocol10OpensTheWirelessSession", 10, false, 0, true, IDNO, {1}, true, 10, {}, {},
     {"IsWirelessSessionOpen"}, {}},
    {"NoDeviceOfAnOwnProtocolNamesIt", 0, false, 0, true, IDNO, {0}, false, 7, {991}, {}, {}, {}},
    {"NoDeviceOfAnotherProtocol", 7, false, 0, true, IDNO, {0}, false, 12, {990}, {}, {}, {}},
    {"PlatformPresentTakesSlot0", 0, true, 0, true, IDNO, {1}, true, 7, {}, {2716}, {"SetDeviceKind1"}, {}},
    {"PlatformAbsentAfterCode0NoShowsNoSecondBox", 0, true, 0, false, IDNO, {1}, false, -2, {2716}, {2780},
     {"DestroyBalancePlatform"}, {"OpenDevices"}},
    {"PlatformCode1002NoShowsNoSecondBox", 0, true, 1002, false, IDNO, {1}, false, -2, {2716}, {2780},
     {"DestroyBalancePlatform"}, {}},
    {"PlatformOtherCodeNoAdvisesReplugging", 0, true, 7, false, IDNO, {1}, false, -2, {2716, 2780}, {}, {}, {}},
    {"PlatformAbsentYesGoesOnWithout", 0, true, 0, false, IDYES, {1}, true, 7, {2716}, {}, {},
     {"SetDeviceKind1", "DestroyBalancePlatform"}},
};

class ConnectTable : public SessionDevicesTest, public ::testing::WithParamInterface<ConnectCase> {};

TEST_P(ConnectTable, FollowsTheProtocolAndThePlatform) {
  const ConnectCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(UseChannelSet(c.protocol, c.balancePlatform));
  g_devices.connectCode = c.connectCode;
  g_devices.platformPresent = c.platformPresent;
  g_devices.deviceCounts = c.deviceCounts;
  responder_.OnMessageBox(std::u16string(LoadLangString(2716).Left(20).GetString()), c.platformAnswer);
  responder_.OnMessageBox(u"", IDOK);
  EXPECT_EQ(ConnectSessionDevices(launcher_), c.connected);
  EXPECT_EQ(g_devices.familyOpened, c.family);
  for (int text : c.textsShown) EXPECT_TRUE(Shown(text)) << text;
  for (int text : c.textsNotShown) EXPECT_FALSE(Shown(text)) << text;
  for (const char* call : c.calledAlso) EXPECT_TRUE(WasCalled(call)) << call;
  for (const char* call : c.notCalled) EXPECT_FALSE(WasCalled(call)) << call;
  EXPECT_TRUE(WasCalled("ForgetBalancePlatform"));
  // The connection never frees the bridge: its callers decide.
  EXPECT_NE(acq::Acquisition().m_values.bridgeModule, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConnectTable, ::testing::ValuesIn(kConnectCases),
                         [](const ::testing::TestParamInfo<ConnectCase>& info) { return std::string(info.param.name); });

TEST_F(SessionDevicesTest, TheProtocolTableNamesFamiliesAndAnUnknownProtocolHasNone) {
  const std::pair<int, int> families[] = {{0, 7}, {1, 6}, {2, 2}, {3, 4}, {4, 9}, {5, 5}, {7, 12}, {10, 10}, {6, -1}, {11, -1}};
  for (auto [protocol, family] : families) {
    g_nCurrentEncoderProtocol = BYTE(protocol);
    EXPECT_EQ(GetSessionDeviceFamily(), family) << protocol;
    EXPECT_EQ(GetSessionProtocolName().IsEmpty(), family == -1) << protocol;
  }
}

TEST_F(SessionDevicesTest, AMissingPlatformWrapperAndUnopenedDevicesAreReported) {
  ASSERT_NO_FATAL_FAILURE(UseChannelSet(0, true));
  responder_.OnMessageBox(u"", IDOK);
  g_devices.createPlatform = false;
  EXPECT_FALSE(ConnectSessionDevices(launcher_));
  EXPECT_TRUE(Shown(2734));
  g_devices.createPlatform = true;
  g_devices.openDevices = false;
  EXPECT_FALSE(ConnectSessionDevices(launcher_));
  EXPECT_TRUE(Shown(474));
}

TEST_F(SessionDevicesTest, ASecondConnectionReusesTheLoadedBridge) {
  ASSERT_NO_FATAL_FAILURE(UseChannelSet(0, false));
  ASSERT_TRUE(ConnectSessionDevices(launcher_));
  const HMODULE first = acq::Acquisition().m_values.bridgeModule;
  ASSERT_TRUE(ConnectSessionDevices(launcher_));
  EXPECT_EQ(acq::Acquisition().m_values.bridgeModule, first);
  ReleaseSessionDevices();
  EXPECT_EQ(acq::Acquisition().m_values.bridgeModule, nullptr);
  // The test's own reference is the last: the library goes with it.
  FreeLibrary(fake_);
  fake_ = nullptr;
  EXPECT_EQ(GetModuleHandle(DeviceBridgePath()), nullptr);
}

struct CheckCase {
  const char* name;
  int protocol;
  int needed;
  int count;
  int matching;
  int others;
  int assignResult;
  INT_PTR answer;
  int result;
  int textShown;  // 0: none
  bool calibration;
};

const CheckCase kCheckCases[] = {
    {"TwoOfThreeOkTriesAgain", 0, 3, 2, 2, 0, 0, IDOK, kEncodersRetryTooFew, 282, false},
    {"TwoOfThreeCancelGivesUp", 0, 3, 2, 2, 0, 0, IDCANCEL, kEncodersGiveUp, 282, false},
    {"NoDeviceOkTriesAgain", 0, 1, 0, 0, 0, 0, IDOK, kEncodersRetryTooFew, 282, false},
    {"ForeignProtocolOkTriesAgain", 0, 1, 1, 0, 1, 0, IDOK, kEncodersRetryWrongProtocol, 773, false},
    {"ForeignWearableListsItsNames", 7, 1, 1, 0, 1, 0, IDCANCEL, kEncodersGiveUp, 581, false},
    {"WirelessTooFewOffersNoRetry", 10, 2, 1, 1, 0, 0, IDOK, kEncodersGiveUp, 2740, false},
    {"ReadyCreatesTheCalibration", 0, 1, 1, 1, 0, 0, IDOK, kEncodersReady, 0, true},
    {"AWearableCreatesNoCalibration", 7, 1, 1, 1, 0, 0, IDOK, kEncodersReady, 0, false},
    {"WearableNotComputerised", 7, 1, 1, 1, 0, 2, IDOK, kEncodersBindingFailed, 2769, false},
    {"WearableOtherBindingFailureHasItsText", 7, 1, 1, 1, 0, 9, IDOK, kEncodersBindingFailed, 2770, false},
    {"WearableNotReassigned", 7, 1, 1, 1, 0, 4, IDOK, kEncodersBindingFailed, 475, false},
};

class CheckTable : public SessionDevicesTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(CheckTable, AnswersAsTheDevicesDo) {
  const CheckCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(UseChannelSet(c.protocol, false));
  ASSERT_TRUE(LoadDeviceBridge(nullptr, true));
  g_nNumberOfEncoders = BYTE(c.needed);
  g_devices.deviceCounts = {c.count};
  g_devices.matching = c.matching;
  g_devices.others = c.others;
  g_devices.assignResult = c.assignResult;
  responder_.OnMessageBox(u"", c.answer);
  EXPECT_EQ(CheckSessionEncoders(launcher_), c.result);
  const auto texts = BoxTexts();
  if (c.textShown == 0) {
    EXPECT_TRUE(texts.empty());
  } else {
    EXPECT_TRUE(Shown(c.textShown)) << c.textShown;
  }
  EXPECT_EQ(TheSessionDeviceState().calibrationCreated, c.calibration);
  EXPECT_EQ(WasCalled("CreateSensorCalibration"), c.result == kEncodersReady && c.protocol != 7);
}

INSTANTIATE_TEST_SUITE_P(Cases, CheckTable, ::testing::ValuesIn(kCheckCases),
                         [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

TEST_F(SessionDevicesTest, TooFewNamesBothCounts) {
  ASSERT_NO_FATAL_FAILURE(UseChannelSet(0, false));
  ASSERT_TRUE(LoadDeviceBridge(nullptr, true));
  g_nNumberOfEncoders = 3;
  g_devices.deviceCounts = {2};
  g_devices.matching = 2;
  responder_.OnMessageBox(u"", IDCANCEL);
  CheckSessionEncoders(launcher_);
  const auto texts = BoxTexts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].rfind(u"2 ", 0), 0u);
  EXPECT_NE(texts[0].find(u": 3."), std::u16string::npos);
}

TEST_F(SessionDevicesTest, TwentyFiveDevicesAreListedTwentyAtMost) {
  ASSERT_NO_FATAL_FAILURE(UseChannelSet(0, false));
  ASSERT_TRUE(LoadDeviceBridge(nullptr, true));
  g_devices.deviceCounts = {25};
  g_devices.matching = 25;
  EXPECT_EQ(CheckSessionEncoders(launcher_), kEncodersReady);
  EXPECT_EQ(g_devices.listMaxAsked, SessionDeviceState::kMaxListedDevices);
  EXPECT_EQ(TheSessionDeviceState().encodersFound, SessionDeviceState::kMaxListedDevices);
  EXPECT_EQ(TheSessionDeviceState().deviceSerials[19], CString(u"ET"));
  // Twenty named bindings, then the five further handles with no name.
  EXPECT_EQ(std::count(g_devices.calls.begin(), g_devices.calls.end(), "AssignDeviceHandle"), 25);
}

TEST_F(SessionDevicesTest, ARetriedCheckReopensTheDevicesAndTheSessionMayOpen) {
  ASSERT_NO_FATAL_FAILURE(UseChannelSet(0, false));
  g_nNumberOfEncoders = 2;
  g_devices.deviceCounts = {2, 1, 2};  // connect, first check, second check
  g_devices.matching = 2;
  responder_.OnMessageBox(u"", IDOK);
  // The first check finds one of two; the second both.
  g_devices.matching = 1;
  auto table = reinterpret_cast<DeviceFunctionTable* (*)()>(GetProcAddress(fake_, "FakeSessionBridgeTable"))();
  table->ReopenDevices = [](int32_t, int32_t, const char16_t*) {
    Called("ReopenDevices");
    g_devices.matching = 2;
    return true;
  };
  EXPECT_TRUE(BringUpSessionDevices(launcher_));
  EXPECT_TRUE(WasCalled("ReopenDevices"));
  EXPECT_TRUE(WasCalled("AutoSetupChannels"));
  EXPECT_TRUE(WasCalled("DropChannels"));
  EXPECT_TRUE(DialogRan(CPhysChannelConfig::IDD));
  EXPECT_NE(acq::Acquisition().m_values.bridgeModule, nullptr);
  CRecSettings row(&Program().m_dbClients);
  ASSERT_TRUE(CADORecordset::OpenTableChecked(&row, true));
  EXPECT_EQ(row.LastClientID, 12);
}

TEST_F(SessionDevicesTest, TheWirelessSensorsSkipTheConnectionsDialog) {
  ASSERT_NO_FATAL_FAILURE(UseChannelSet(10, false));
  EXPECT_TRUE(BringUpSessionDevices(launcher_));
  EXPECT_FALSE(DialogRan(CPhysChannelConfig::IDD));
}

struct ReleaseCase {
  const char* name;
  void (*arrange)(win32::ScriptedResponder&);
  int textShown;
};

const ReleaseCase kReleaseCases[] = {
    {"NoDevices", [](win32::ScriptedResponder&) { g_devices.deviceCounts = {0}; }, 991},
    {"CheckCancelled",
     [](win32::ScriptedResponder& r) {
       g_nNumberOfEncoders = 2;
       r.OnMessageBox(u"", IDCANCEL);
     },
     282},
    {"ReopenFailed",
     [](win32::ScriptedResponder&) {
       g_nNumberOfEncoders = 2;
       g_devices.reopen = false;
     },
     474},
    {"ChannelsNotSetUp", [](win32::ScriptedResponder&) { g_devices.autoSetup = false; }, 494},
    {"ConnectionsCancelled",
     [](win32::ScriptedResponder& r) { r.OnDialog(CPhysChannelConfig::IDD, IDCANCEL); }, 0},
};

class ReleaseTable : public SessionDevicesTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(ReleaseTable, EveryFailureReleasesInOrder) {
  ASSERT_NO_FATAL_FAILURE(UseChannelSet(0, false));
  win32::ScriptedResponder responder;
  GetParam().arrange(responder);
  responder.OnDialog(CPhysChannelConfig::IDD, IDOK);
  responder.OnMessageBox(u"", IDOK);
  EXPECT_FALSE(BringUpSessionDevices(launcher_));
  if (GetParam().textShown != 0) {
    const std::u16string wanted = FixedPart(GetParam().textShown);
    const auto requests = responder.Requests();
    EXPECT_TRUE(std::any_of(requests.begin(), requests.end(),
                            [&](const win32::ModalRequest& r) { return r.text.find(wanted) != r.text.npos; }));
  }
  const std::vector<std::string> expected{"ReleaseSensorCalibration", "CloseDevices"};
  EXPECT_EQ(ReleaseCalls(), expected);
  EXPECT_EQ(acq::Acquisition().m_values.bridgeModule, nullptr);
  EXPECT_EQ(acq::Acquisition().m_deviceFunctions.OpenDevices, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReleaseTable, ::testing::ValuesIn(kReleaseCases),
                         [](const ::testing::TestParamInfo<ReleaseCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The whole road from the launcher on the stand-in bridge: the start
// dialog's session started with default settings opens the session window
// with the devices ready.
TEST_F(SessionDevicesTest, TheOpenDisplayRoadOpensTheSessionWindowOnTheDevices) {
  ASSERT_NO_FATAL_FAILURE(UseChannelSet(0, false));
  const fs::path root = sessiontest::DataRoot();
  fs::create_directories(root / "Screens" / "Test");
  fs::copy_file(sessiontest::AppFolder() / "Screens.emp", root / "Screens" / "Test" / "A.scr");
  ASSERT_TRUE(WriteScreenTrailer(TScreenFileInfo{}, sessiontest::SuitePath(root / "Screens" / "Test" / "A.scr"), true));
  fixture::AddRow<CRecClients>(ClientsPath(), [](CRecClients& row) {
    row.ClientID = 12;
    row.FirstName = u"Ann";
    row.LastName = u"Zed";
  }, false);
  fixture::AddRow<CRecSessions>(ClientsPath(), [](CRecSessions& row) {
    row.ClientID = 12;
    row.SessionID = 1;
    row.OpenSession = TRUE;
    row.FullSaving = TRUE;
    row.FileName = u"Test.chs";
    row.Screen1FileName = u"A.scr";
  });
  {
    CRecSettings row(&Program().m_dbClients);
    ASSERT_TRUE(CADORecordset::OpenTableChecked(&row, false));
    row.Edit();
    row.LastClientID = 12;
    row.Update();
  }
  responder_.OnDialog(CStartSession::IDD, [](HWND dialog) -> win32::ModalAnswer {
    LVITEM item{};
    item.stateMask = item.state = LVIS_SELECTED;
    ::SendDlgItemMessage(dialog, CStartSession::kSessionListId, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item));
    testsupport::ClickButton(dialog, CStartSession::kStartDefaultsId);
    return std::nullopt;
  }, 1);
  launcher_.StartSessionFromLauncher(true);
  for (const auto& box : BoxTexts()) ADD_FAILURE() << win32::ToUtf8(box);
  ASSERT_NE(launcher_.m_pSessionWindow, nullptr);
  EXPECT_EQ(launcher_.m_strScreenNames[0], CString(u"A.scr"));
  EXPECT_TRUE(WasCalled("AutoSetupChannels"));
  EXPECT_NE(acq::Acquisition().m_values.bridgeModule, nullptr);
  // The session window lets the devices go when it goes.
  launcher_.m_pSessionWindow->DestroyWindow();
  launcher_.m_pSessionWindow = nullptr;
  EXPECT_EQ(acq::Acquisition().m_values.bridgeModule, nullptr);
}

// The same road to a screen of an earlier version, after an earlier start
// was refused its upgrade: this start asks again before the real utility
// upgrades the screen, and the session window opens on it.
TEST_F(SessionDevicesTest, TheLaunchersRoadAsksAgainBeforeAnOutdatedScreenIsUpgraded) {
  ASSERT_NO_FATAL_FAILURE(UseChannelSet(0, false));
  // The program folder holds the upgrade utilities that a screen goes
  // through too.
  for (const char* utility : {"ScreenMender", "EngineMender"}) {
    const fs::path link = sessiontest::DataRoot() / "program" / utility;
    if (!fs::exists(link)) fs::create_symlink(fs::path(AURELON_PROGRAM_DIR) / utility, link);
  }
  const fs::path screen = sessiontest::DataRoot() / "Screens" / "Test" / "A.scr";
  for (const std::string& failure : upgradetest::MakeOldScreen(sessiontest::AppFolder() / "Screens.emp", screen, 0))
    ADD_FAILURE() << failure;
  // The movie the old screen's upgraded instruments show.
  fs::create_directories(sessiontest::DataRoot() / "Flash");
  sessiontest::WriteFile(sessiontest::DataRoot() / "Flash" / "Waves.swf", "movie");
  fixture::AddRow<CRecClients>(ClientsPath(), [](CRecClients& row) {
    row.ClientID = 12;
    row.FirstName = u"Ann";
    row.LastName = u"Zed";
  }, false);
  fixture::AddRow<CRecSessions>(ClientsPath(), [](CRecSessions& row) {
    row.ClientID = 12;
    row.SessionID = 1;
    row.OpenSession = TRUE;
    row.FullSaving = TRUE;
    row.FileName = u"Test.chs";
    row.Screen1FileName = u"A.scr";
  });
  {
    CRecSettings row(&Program().m_dbClients);
    ASSERT_TRUE(CADORecordset::OpenTableChecked(&row, false));
    row.Edit();
    row.LastClientID = 12;
    row.Update();
  }
  g_nShowAutoModifyMessage = 1;
  g_bAutoModifyDeclined = true;
  int notices = 0;
  responder_.OnDialog(CShowFileNamesPopup::IDD, [&notices](HWND popup) -> win32::ModalAnswer {
    ++notices;
    ::SendDlgItemMessage(popup, IDOK, BM_CLICK, 0, 0);
    return std::nullopt;
  });
  responder_.OnDialog(CStartSession::IDD, [](HWND dialog) -> win32::ModalAnswer {
    LVITEM item{};
    item.stateMask = item.state = LVIS_SELECTED;
    ::SendDlgItemMessage(dialog, CStartSession::kSessionListId, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item));
    testsupport::ClickButton(dialog, CStartSession::kStartDefaultsId);
    return std::nullopt;
  }, 1);
  launcher_.StartSessionFromLauncher(true);
  for (const auto& box : BoxTexts()) ADD_FAILURE() << win32::ToUtf8(box);
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(CheckScreenTrailer(sessiontest::SuitePath(screen)), trailerCurrent);
  ASSERT_NE(launcher_.m_pSessionWindow, nullptr);
  launcher_.m_pSessionWindow->DestroyWindow();
  launcher_.m_pSessionWindow = nullptr;
}

TEST_F(SessionDevicesTest, CancellingTheStartDialogGivesTheButtonsBackAndTouchesNoDevice) {
  ASSERT_NO_FATAL_FAILURE(UseChannelSet(0, false));
  responder_.OnDialog(CStartSession::IDD, IDCANCEL, 1);
  launcher_.StartSessionFromLauncher(false);
  EXPECT_EQ(launcher_.m_pSessionWindow, nullptr);
  EXPECT_TRUE(g_devices.calls.empty());
}

}  // namespace
