// The session's device bring-up against a stand-in bridge whose function
// table the test fills: the connection for each protocol and the balance
// platform's paths, the encoder check's answers, the set-up's dialogs and
// the release order of every failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "CursorAtMessageBox.h"
#include "LauncherSupport.h"
#include "SessionEnvironment.h"
#include "SessionWindowSupport.h"
#include "TestSet.h"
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
#include "review/CSelectScreens.h"
#include "session/CStartSession.h"
#include "win32/Utf.h"
#include "datafiles/GlobalOptions.h"
#include "session/SessionDevices.h"
#include "session/SessionNumbers.h"
#include "testsupport/DatabaseRows.h"
#include "tools/upgrade/tests/OldScreens.h"
#include "win32/Module.h"
#include "win32/Path.h"

namespace fs = std::filesystem;

namespace {

// What the stand-in devices answer, and every call made of them.
struct FakeDevices {
  // Names in the order of the calls. Only functions that go through Called leave a trace here:
  // GetDeviceCount, ListDevices and ConnectBalancePlatform, among others, are answered without
  // one, so WasCalled says nothing about them.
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
  // -1 means that ListDevices has not been asked yet.
  int listMaxAsked = -1;
  // -2 means that OpenDevices did not run. It differs from -1, which is the family of an unknown
  // protocol, so a test can tell "not opened" from "opened with no family".
  int familyOpened = -2;
  // The position in deviceCounts. A test that wants a new list read from its start has to set this
  // back to 0.
  int countCalls = 0;
  std::vector<std::u16string> boundSerials;  // AssignDeviceHandle's, in handle order
};
// This is global because the table holds plain function pointers: the lambdas below can capture
// nothing and reach their answers here. SetUp replaces the whole object, so no answer or call
// passes from one test to the next.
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
    // With counts {2, 1, 2} the calls 0, 1 and 2 answer 2, 1 and 2, and call 3 takes index min(3,
    // 2) = 2 and answers 2 again. The list must hold at least one count, since size() - 1 wraps
    // round on an empty one.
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
      // Gives each match a name by its position: EA for 0, EB for 1, ET for 19. The letters start
      // again after 26.
      const std::u16string name = u"E" + std::u16string(1, char16_t(u'A' + i % 26));
      // The count includes the closing null, so "EA" copies three characters. A nameSize below
      // that cuts the name and leaves it without its null.
      std::copy_n(name.c_str(), std::min<size_t>(name.size() + 1, size_t(nameSize)), names[i]);
    }
    // Eight characters are the seven letters and the closing null.
    for (int i = 0; i < *otherCount; ++i) std::copy_n(u"FOREIGN", 8, otherNames[i]);
  };
  t.IsWirelessSessionOpen = [] {
    Called("IsWirelessSessionOpen");
    return true;
  };
  t.AssignDeviceHandle = [](const char16_t* serial, int32_t) {
    Called("AssignDeviceHandle");
    // The pointer is turned into a string at once, so a handle without a name has to come with an
    // empty string and not with null.
    g_devices.boundSerials.emplace_back(serial);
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
  // The count becomes part of the logged name, so a case can ask whether the balance platform took
  // a place: 0 is logged as SetDeviceKind0, and another count as SetDeviceKind1.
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
  // When the calibration was not released, the search ends at the end of the log and the result is
  // empty. Otherwise the result runs to the last call, so a comparison with it also notices calls
  // made after the release.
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
    // Only a longer run replaces the one kept, so the first of two equally long runs wins.
    if (end - start > longest.size()) longest = format.substr(start, end - start);
    if (end == format.size()) break;
    // Steps over the insert to the character after its second exclamation mark. In "Found %1!d! of
    // %2!d!." the first insert starts at 6 and its marks are at 8 and 10, so the scan goes on at
    // 11. The runs are "Found ", " of " and ".", and "Found " is returned.
    start = format.find(u'!', format.find(u'!', end) + 1) + 1;
    // A failed search gives npos, and npos + 1 wraps to 0. A start of 0 therefore means that the
    // insert has no second mark, and the scan stops with the longest run so far.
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
    // The global has to be switched before DeviceBridgePath is asked for on the next line, so that
    // the path leads into this test's folder. The old value is kept for TearDown.
    g_strAppFolder = sessiontest::SuitePath(folder);
    fake_ = LoadLibrary(DeviceBridgePath());
    ASSERT_NE(fake_, nullptr);
    // The library exports a function that returns the address of its table, and the table is
    // filled in place. This must happen before a test connects, because the session takes its
    // device functions from the bridge.
    const auto table = reinterpret_cast<DeviceFunctionTable* (*)()>(GetProcAddress(fake_, "FakeSessionBridgeTable"));
    ASSERT_NE(table, nullptr);
    FillFakeTable(*table());
    ASSERT_NO_FATAL_FAILURE(sessiontest::MakeClientDatabase(sessiontest::DataRoot() / "csdb.qzr", Program().m_dbClients));
    // The stored client starts at 0 and the current one below is 12. The difference lets a test
    // see that the bring-up has written the current client into this row.
    fixture::AddRow<CRecSettings>(ClientsPath(), [](CRecSettings& row) { row.LastClientID = 0; });
    g_nCurrentClientID = 12;
    g_nNumberOfEncoders = 1;
    ClearReplacedInputs();
    // By default the connections dialog is confirmed. A test that wants another answer from it
    // brings a responder of its own, as the release table does.
    responder_.OnDialog(CPhysChannelConfig::IDD, IDOK);
  }
  // The session's devices are released first, while fake_ still keeps the library loaded. A test
  // that has freed the library itself sets fake_ to null, so that it is not freed twice. Tests
  // that released the devices already go through the release here once more.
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
    // A test that runs through several cases calls this again for the same file, and the copy
    // would throw if it could not overwrite.
    fs::copy_file(sessiontest::AppFolder() / "ChannelSets.emp", path, fs::copy_options::overwrite_existing);
    const CString file = sessiontest::SuitePath(path);
    fixture::AddRow<CRecChannelSetInfo>(file, [&](CRecChannelSetInfo& row) {
      row.ProtocolID = BYTE(protocol);
      row.NumberOfEncoders = 1;
      // 100 in the first encoder column makes this a set with the balance platform, and -1 one
      // without.
      row.GenericEncoderID_1 = short(balancePlatform ? 100 : -1);
    }, false);
    ASSERT_TRUE(WriteChannelSetTrailer(TChannelSetFileInfo{}, file, true));
    // The name goes in without its folder, although the file lies in Channels under the data root.
    Program().m_strCurrentChannelSetFile = u"Test.chs";
  }

  // Reads the fixture's own responder. Tests that put up a second one look through that one's
  // requests themselves.
  std::vector<std::u16string> BoxTexts() const {
    std::vector<std::u16string> texts;
    for (const auto& request : responder_.Requests())
      if (request.kind == win32::ModalKind::MessageBox) texts.push_back(request.text);
    return texts;
  }
  // A formatted message carries numbers where the stored text has inserts, so the comparison uses
  // the text's longest fixed run. The boxes add up over the whole test: in a loop over cases a
  // text shown by an earlier case still counts.
  bool Shown(int text) const {
    const std::u16string wanted = FixedPart(text);
    const auto texts = BoxTexts();
    return std::any_of(texts.begin(), texts.end(), [&](const std::u16string& t) { return t.find(wanted) != t.npos; });
  }
  // Compares the template number as well as the kind, because message boxes are recorded in the
  // same list.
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

// One row of the connection table: the channel set and the devices' answers first, then what must
// come of them. A family of -2 expects that the connection stops before OpenDevices.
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

// The platform rows turn on the connect code and the answer to text 2716. Codes 0 and 1002
// answered with No end there, while code 7 answered with No adds text 2780. In these three rows no
// family is opened, so it stays -2. Yes goes on without the platform: family 7 is opened, and
// neither SetDeviceKind1 nor DestroyBalancePlatform is called.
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

// Joins the fixture with a row of the table. GoogleTest makes a separate test of each row, so
// SetUp runs afresh and the rows do not influence one another.
class ConnectTable : public SessionDevicesTest, public ::testing::WithParamInterface<ConnectCase> {};

TEST_P(ConnectTable, FollowsTheProtocolAndThePlatform) {
  const ConnectCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(UseChannelSet(c.protocol, c.balancePlatform));
  g_devices.connectCode = c.connectCode;
  g_devices.platformPresent = c.platformPresent;
  g_devices.deviceCounts = c.deviceCounts;
  // The question about the platform is recognised by the first 20 characters of its text and gets
  // the row's answer. The empty text on the next line stands for the remaining boxes, so the
  // special answer has to be registered before it.
  responder_.OnMessageBox(std::u16string(LoadLangString(2716).Left(20).GetString()), c.platformAnswer);
  responder_.OnMessageBox(u"", IDOK);
  EXPECT_EQ(ConnectSessionDevices(launcher_), c.connected);
  EXPECT_EQ(g_devices.familyOpened, c.family);
  for (int text : c.textsShown) EXPECT_TRUE(Shown(text)) << text;
  for (int text : c.textsNotShown) EXPECT_FALSE(Shown(text)) << text;
  for (const char* call : c.calledAlso) EXPECT_TRUE(WasCalled(call)) << call;
  for (const char* call : c.notCalled) EXPECT_FALSE(WasCalled(call)) << call;
  // Expected in each row, also in those whose channel set has no balance platform.
  EXPECT_TRUE(WasCalled("ForgetBalancePlatform"));
  // The connection never frees the bridge: its callers decide.
  EXPECT_NE(acq::Acquisition().m_values.bridgeModule, nullptr);
}

// The row's name becomes part of the test's name. It must therefore be unique in the table and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, ConnectTable, ::testing::ValuesIn(kConnectCases),
                         [](const ::testing::TestParamInfo<ConnectCase>& info) { return std::string(info.param.name); });

TEST_F(SessionDevicesTest, TheProtocolTableNamesFamiliesAndAnUnknownProtocolHasNone) {
  // Pairs of protocol and family. Protocols 6 and 11 have no family, and the loop ties the name to
  // that: it is empty exactly where the family is -1.
  const std::pair<int, int> families[] = {{0, 7}, {1, 6}, {2, 2}, {3, 4}, {4, 9}, {5, 5}, {7, 12}, {10, 10}, {6, -1}, {11, -1}};
  for (auto [protocol, family] : families) {
    g_nCurrentEncoderProtocol = BYTE(protocol);
    EXPECT_EQ(GetSessionDeviceFamily(), family) << protocol;
    EXPECT_EQ(GetSessionProtocolName().IsEmpty(), family == -1) << protocol;
  }
  // The wearable recorder and the wireless sensors are named as the user
  // knows them.
  for (auto [protocol, name] : {std::pair{7, u"Tessaly"}, std::pair{10, u"Oskr Zentr"}}) {
    g_nCurrentEncoderProtocol = BYTE(protocol);
    EXPECT_EQ(GetSessionProtocolName(), CString(name)) << protocol;
  }
}

// Two failures follow one another on the same channel set. The first ends at the platform's
// creation with text 2734. The second gets past it, since the platform is created and present, and
// ends at OpenDevices with text 474. Nothing is released between them, so the second attempt
// starts from what the first one left.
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

// Shows that two connections hold only one reference to the bridge. Both see the same module, and
// one release clears it. When the test then frees its own reference, the library is gone; a second
// reference taken by the second connection would have kept it loaded, and GetModuleHandle would
// still find it.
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
  // Set to null so that TearDown does not free the library a second time.
  fake_ = nullptr;
  EXPECT_EQ(GetModuleHandle(DeviceBridgePath()), nullptr);
}

// One row of the encoder check. needed is what the session asks for, count is what GetDeviceCount
// answers, and matching and others are what ListDevices splits the devices into. answer goes to
// whichever message box appears.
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

// In the first row three encoders are needed and two are counted, so text 282 appears and OK leads
// to another try. One counted device of a foreign protocol gives text 773, or 581 for the
// wearable. With too few wireless sensors OK does not retry either: the check gives up. The
// binding codes 2, 9 and 4 lead to the texts 2769, 2770 and 475.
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
  // The bridge is loaded without a connection. The check is thus tested alone, and no count is
  // used up before it.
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
  // The state's flag above and the call itself are checked separately. Of the two ready rows only
  // the one with protocol 0 makes a calibration: for the wearable, protocol 7, the call must be
  // missing as well.
  EXPECT_EQ(WasCalled("CreateSensorCalibration"), c.result == kEncodersReady && c.protocol != 7);
}

INSTANTIATE_TEST_SUITE_P(Cases, CheckTable, ::testing::ValuesIn(kCheckCases),
                         [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

// The message must name the two encoders found and the three needed.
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
  // Looking backwards from position 0 can match only at the start of the text, so this asks
  // whether the message begins with the number found.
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
  // The table is changed before the bring-up starts, so the connection already finds the new
  // function in it. Reopening now lets the second encoder appear: the first check sees 1 of 2, OK
  // leads to ReopenDevices, and the second check sees both. SetUp fills the table again for the
  // next test.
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
  // The row held 0 after SetUp. Reading 12 shows that the bring-up has stored the current client.
  CRecSettings row(&Program().m_dbClients);
  ASSERT_TRUE(CADORecordset::OpenTableChecked(&row, true));
  EXPECT_EQ(row.LastClientID, 12);
}

// SetUp has an OK ready for the connections dialog, so the dialog could run if it were asked for.
// Its absence is therefore the bring-up's own choice for protocol 10.
TEST_F(SessionDevicesTest, TheWirelessSensorsSkipTheConnectionsDialog) {
  ASSERT_NO_FATAL_FAILURE(UseChannelSet(10, false));
  EXPECT_TRUE(BringUpSessionDevices(launcher_));
  EXPECT_FALSE(DialogRan(CPhysChannelConfig::IDD));
}

// Two encoders of a family that synchronises them, whose check fails (the
// stand-in encoders take no master role): text 2062 with the check's code.
// No frees the bridge with the calibration and the devices, brings the
// session's devices up again, opens the encoders again and asks once more;
// Yes goes on, Cancel closes the window.
TEST_F(SessionDevicesTest, TheSynchronisationPromptRetriesOnTheDevicesBroughtUpAgain) {
  // Each answer serves one prompt, so the number of answers is also the number of prompts
  // expected. Each No costs one bring-up: No, No and Cancel give two.
  struct Case {
    const char* name;
    std::vector<INT_PTR> answers;
    CMainFrame::EncoderSync result;
    int bringUps;  // OpenDevices after the session start's
  };
  const Case cases[] = {
      {"yes", {IDYES}, CMainFrame::EncoderSync::kGoOn, 0},
      {"no then yes", {IDNO, IDYES}, CMainFrame::EncoderSync::kGoOn, 1},
      {"no twice then cancel", {IDNO, IDNO, IDCANCEL}, CMainFrame::EncoderSync::kClose, 2},
  };
  ASSERT_NO_FATAL_FAILURE(UseChannelSet(0, false));
  acqtest::FakeDevices encoders;
  g_nCurrentEncoderProtocol = 0;
  CString prompt;
  // The expected prompt is built from the stored text with the code 1 in it, so the comparison
  // below covers the number as well as the words.
  prompt.Format(LoadLangString(2062), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The window's end takes the set's encoders with it: a set for each.
    CDBChannelSet set;
    acqtest::AddEncoder(set, 1, {{1, 256}});
    acqtest::AddEncoder(set, 2, {{11, 256}});
    ASSERT_NO_FATAL_FAILURE(acqtest::ConnectLive(set));
    BoundChannelSet bound{set};
    ASSERT_TRUE(ConnectSessionDevices(launcher_));
    // The log is emptied after the connection at the session's start, so the counts below hold
    // only what the prompt's answers caused.
    g_devices.calls.clear();
    CMainFrame* frame = NewSessionWindow(kSessionLive, true);
    frame->m_pLauncher = &launcher_;
    ASSERT_TRUE(frame->Create(nullptr, u"Session", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 480), nullptr));
    win32::ScriptedResponder responder;
    // Each answer is good for one box, which lets the same prompt be answered differently from one
    // time to the next.
    for (const INT_PTR answer : c.answers) responder.OnMessageBox(u"", answer, 1);
    EXPECT_EQ(frame->SynchroniseEncoders(true), c.result);
    std::vector<std::u16string> asked;
    for (const win32::ModalRequest& request : responder.Requests()) asked.push_back(request.text);
    // Compares the complete list of windows shown. A prompt too many, one too few or another box
    // in between makes it fail.
    EXPECT_EQ(asked, std::vector<std::u16string>(c.answers.size(), prompt.GetString()));
    const auto opened = std::count(g_devices.calls.begin(), g_devices.calls.end(), std::string("OpenDevices"));
    EXPECT_EQ(opened, c.bringUps);
    if (c.bringUps > 0) {
      ASSERT_GE(g_devices.calls.size(), 2u);
      // The two release calls have to be the first in the log, ahead of the new OpenDevices: the
      // old devices go before new ones are opened.
      const std::vector<std::string> release(g_devices.calls.begin(), g_devices.calls.begin() + 2);
      EXPECT_EQ(release, (std::vector<std::string>{"ReleaseSensorCalibration", "CloseDevices"}));
      EXPECT_NE(acq::Acquisition().m_values.bridgeModule, nullptr) << "the bridge loaded again";
    }
    frame->m_bBusy = true;
    frame->DestroyWindow();
  }
}

// After a recording in which an encoder stopped sending, the offer of
// another session in the window brings the devices up again before the
// encoders when the session has several: the calibration and the devices
// released, the bridge loaded afresh and the devices opened again. A lone
// encoder is only opened again; devices that do not open again are told
// and leave the window as it is, ready for nothing new.
TEST_F(SessionDevicesTest, AnotherSessionAfterADataLossBringsTheDevicesUpAgain) {
  // encoders decides whether the devices are brought up again at all, and devicesOpen whether that
  // succeeds. lossCleared tells what a second offer may still do.
  struct Case {
    const char* name;
    int encoders;
    bool devicesOpen;
    int bringUps;      // OpenDevices after the session start's
    int textShown;     // 0: none
    bool lossCleared;  // the next offer reconnects no more
  };
  const Case cases[] = {
      {"several encoders", 2, true, 1, 0, true},
      {"one encoder", 1, true, 0, 0, true},
      {"devices that do not open again", 2, false, 1, 474, false},
  };
  ASSERT_NO_FATAL_FAILURE(UseChannelSet(0, false));
  fs::copy_file(sessiontest::AppFolder() / "Settings.emp", sessiontest::DataRoot() / "SettingsTemp.dat",
                fs::copy_options::overwrite_existing);
  acqtest::FakeDevices encoders;
  // Text 332 is answered with Yes and the other boxes with OK. The special answer comes first,
  // because the empty text fits it too.
  responder_.OnMessageBox(std::u16string(LoadLangString(332).GetString()), IDYES);
  responder_.OnMessageBox(u"", IDOK);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDBChannelSet set;
    // The first number of the pair is 10 * e - 9, which gives 1 for the first encoder and 11 for
    // the second, so the two do not share it.
    for (int e = 1; e <= c.encoders; ++e) acqtest::AddEncoder(set, e, {{short(10 * e - 9), 256}});
    ASSERT_NO_FATAL_FAILURE(acqtest::ConnectLive(set));
    BoundChannelSet bound{set};
    // The connection at the session's start has to succeed in each case, also after a case that
    // made opening fail. The case's own answer is set only after it, so that it applies to the
    // reconnection alone.
    g_devices.openDevices = true;
    ASSERT_TRUE(ConnectSessionDevices(launcher_));
    g_devices.calls.clear();
    g_devices.openDevices = c.devicesOpen;
    int closed = 0;
    // The handler holds a reference to this round's counter. It is taken off before the window is
    // destroyed at the end of the round, so the test's own clearing up does not go through it.
    CMainFrame::SetClosedHandler([&closed](CMainFrame&) { ++closed; });
    CMainFrame* frame = NewSessionWindow(kSessionLive, true);
    frame->m_pLauncher = &launcher_;
    ASSERT_TRUE(frame->Create(nullptr, u"Session", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 480), nullptr));
    // The flag is set by hand in place of a recording that lost an encoder. The offer on the next
    // line acts on it.
    frame->m_bDataLoss = true;
    frame->OfferAnotherSession();
    const auto opened = std::count(g_devices.calls.begin(), g_devices.calls.end(), std::string("OpenDevices"));
    EXPECT_EQ(opened, c.bringUps);
    if (c.bringUps > 0) {
      ASSERT_GE(g_devices.calls.size(), 2u);
      const std::vector<std::string> release(g_devices.calls.begin(), g_devices.calls.begin() + 2);
      EXPECT_EQ(release, (std::vector<std::string>{"ReleaseSensorCalibration", "CloseDevices"}));
    } else {
      // For a lone encoder the calibration must stay, since its devices are not brought up again.
      EXPECT_FALSE(WasCalled("ReleaseSensorCalibration"));
    }
    if (c.textShown) EXPECT_TRUE(Shown(c.textShown)) << c.textShown;
    EXPECT_FALSE(Shown(843));
    EXPECT_EQ(closed, 0) << "the window stays";
    // A second offer reconnects only while the loss still stands.
    g_devices.calls.clear();
    g_devices.openDevices = true;
    frame->OfferAnotherSession();
    // With two encoders and a successful reconnection the loss is settled, and the second offer
    // releases nothing. After the failed one the loss still stands, so the release is called
    // again. One encoder gives no release either way, hence the second condition.
    EXPECT_EQ(WasCalled("ReleaseSensorCalibration"), !c.lossCleared && c.encoders > 1);
    CMainFrame::SetClosedHandler(nullptr);
    frame->m_bBusy = true;
    frame->DestroyWindow();
  }
}

// arrange is a plain function pointer, so its lambdas capture nothing. They change the global
// answers or the responder they are handed.
struct ReleaseCase {
  const char* name;
  void (*arrange)(win32::ScriptedResponder&);
  int textShown;
};

// The rows fail at successive steps: counting the devices, checking the encoders, reopening,
// setting up the channels and confirming the connections. ReopenFailed needs two encoders and
// finds one. The general OK asks for another try, and ReopenDevices then fails with text 474. The
// last row is the user's own Cancel, which shows no text.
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
  // A responder of the test's own is used, because the fixture's already has an OK for the
  // connections dialog, which the last row must have cancelled.
  win32::ScriptedResponder responder;
  // The row's answers are registered before the general ones below. A Cancel in the row therefore
  // comes ahead of the OK for the same window.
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
  // The order is the same wherever the bring-up stopped. The calibration's release is called even
  // where none was made, as in NoDevices, and CloseDevices must be the last call in the log.
  const std::vector<std::string> expected{"ReleaseSensorCalibration", "CloseDevices"};
  EXPECT_EQ(ReleaseCalls(), expected);
  EXPECT_EQ(acq::Acquisition().m_values.bridgeModule, nullptr);
  // The functions are cleared along with the module, so no pointer into the freed library stays
  // behind.
  EXPECT_EQ(acq::Acquisition().m_deviceFunctions.OpenDevices, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReleaseTable, ::testing::ValuesIn(kReleaseCases),
                         [](const ::testing::TestParamInfo<ReleaseCase>& info) { return std::string(info.param.name); });

// The bring-up's busy cursor gives way to the one before it while the user
// reads why no device could be had.
TEST_F(SessionDevicesTest, TheCursorOfBeforeTheBusyOneIsShownWhileADeviceFailureIsTold) {
  struct Case {
    const char* name;
    int protocol;
    int deviceCount;
    int assignResult;
    int text;
  };
  const Case cases[] = {
      {"NoDevicesCounted", 0, 0, 0, 991},
      {"WearableNotBound", 7, 1, 2, 2769},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(UseChannelSet(c.protocol, false));
    g_devices.deviceCounts = {c.deviceCount};
    // The new list of counts is read from its start again.
    g_devices.countCalls = 0;
    g_devices.assignResult = c.assignResult;
    responder_.OnMessageBox(u"", IDOK);
    UINT_PTR cursorAtBox = 0;
    {
      CursorAtMessageBox cursor;
      EXPECT_FALSE(BringUpSessionDevices(launcher_));
      // Read inside the block, because the object that noted the cursor ends with it.
      cursorAtBox = cursor.Shape();
    }
    EXPECT_TRUE(Shown(c.text));
    EXPECT_EQ(cursorAtBox, reinterpret_cast<UINT_PTR>(IDC_ARROW));
  }
}

}  // namespace

namespace {

// A live run again on the wireless sensors binds the device handles to the
// encoders the Settings row names, one per encoder of the session.
TEST_F(SessionDevicesTest, ALiveRestartBindsTheWirelessEncodersOfTheSettingsRow) {
  ASSERT_NO_FATAL_FAILURE(UseChannelSet(kWirelessProtocol, false));
  g_nNumberOfEncoders = 2;
  const CString serials[4] = {u"BP000001", u"BP000002", u"BP000003", u""};
  std::copy(std::begin(serials), std::end(serials), g_strEncoderSerialNumbers);
  responder_.OnMessageBox(u"", IDOK);
  // The request is set by hand, as if a session window had asked for it, and the closing of that
  // window is then reported to the launcher, which carries the restart out.
  launcher_.m_bRestartRequested = true;
  launcher_.m_nRestartMode = 0;
  launcher_.OnSessionWindowClosed();
  EXPECT_EQ(g_devices.boundSerials, (std::vector<std::u16string>{u"BP000001", u"BP000002"}));
  // Text 475 is what a failed reassignment shows in the check table above.
  EXPECT_FALSE(Shown(475));
  if (launcher_.m_pSessionWindow) launcher_.m_pSessionWindow->DestroyWindow();
  launcher_.m_pSessionWindow = nullptr;
  // The serials are global and not part of what SetUp resets, so they are emptied here for the
  // tests that follow.
  for (CString& serial : g_strEncoderSerialNumbers) serial.Empty();
}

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
    // SetUp has already added the settings row, so it is edited here and not added a second time.
    // It names the client whose session the start dialog is to offer.
    CRecSettings row(&Program().m_dbClients);
    ASSERT_TRUE(CADORecordset::OpenTableChecked(&row, false));
    row.Edit();
    row.LastClientID = 12;
    row.Update();
  }
  // Selects the first session and presses the button that starts it with default settings.
  // Returning no answer leaves it to that button to end the dialog. The answer serves one showing
  // only.
  responder_.OnDialog(CStartSession::IDD, [](HWND dialog) -> win32::ModalAnswer {
    LVITEM item{};
    // state gives the new value and stateMask the bits that may change, so both need the selected
    // bit. The 0 in the message below is the position of the first row.
    item.stateMask = item.state = LVIS_SELECTED;
    ::SendDlgItemMessage(dialog, CStartSession::kSessionListId, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item));
    testsupport::ClickButton(dialog, CStartSession::kStartDefaultsId);
    return std::nullopt;
  }, 1);
  launcher_.StartSessionFromLauncher(true);
  // No box is expected on this road, so each one that came up is reported as a failure with its
  // text.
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
    // SetUp has linked the program folder's entries, and a utility may be among them. Linking the
    // same name again would throw.
    if (!fs::exists(link)) fs::create_symlink(fs::path(AURELON_PROGRAM_DIR) / utility, link);
  }
  const fs::path screen = sessiontest::DataRoot() / "Screens" / "Test" / "A.scr";
  // The helper returns its failures as texts; each is reported, so a test without a proper old
  // screen does not pass unnoticed.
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
  // Stands for the refusal at an earlier start. The new start has to ask in spite of it.
  g_bAutoModifyDeclined = true;
  int notices = 0;
  // This answer has no limit on its number of uses, so a second notice would be confirmed and
  // counted too, and the check for exactly one would fail.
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

// An empty log shows that the launcher calls none of the logged device functions before a session
// has been chosen.
TEST_F(SessionDevicesTest, CancellingTheStartDialogGivesTheButtonsBackAndTouchesNoDevice) {
  ASSERT_NO_FATAL_FAILURE(UseChannelSet(0, false));
  responder_.OnDialog(CStartSession::IDD, IDCANCEL, 1);
  launcher_.StartSessionFromLauncher(false);
  EXPECT_EQ(launcher_.m_pSessionWindow, nullptr);
  EXPECT_TRUE(g_devices.calls.empty());
}

}  // namespace

namespace {

// The shown entry of a combo box of a dialog.
std::u16string ShownEntry(HWND dialog, int id) {
  TCHAR text[256] = {};
  const LRESULT shown = ::SendDlgItemMessage(dialog, id, CB_GETCURSEL, 0, 0);
  if (shown != CB_ERR) ::SendDlgItemMessage(dialog, id, CB_GETLBTEXT, WPARAM(shown), LPARAM(text));
  return text;
}

// The entry of that text chosen as the user does, with its notice.
void ChooseComboText(HWND dialog, int id, const char16_t* text) {
  const LRESULT at = ::SendDlgItemMessage(dialog, id, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(text));
  ::SendDlgItemMessage(dialog, id, CB_SETCURSEL, WPARAM(at), 0);
  ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), LPARAM(::GetDlgItem(dialog, id)));
}

// The launcher's road to a new channel set twice: the second screen
// selection comes back on the suite and channel-set category the first one
// was left on, not on the entries that show everything.
TEST_F(SessionDevicesTest, TheSecondScreenSelectionOfTheRoadShowsTheSuiteAndCategoryChosenBefore) {
  ASSERT_NO_FATAL_FAILURE(UseChannelSet(0, false));
  const fs::path root = sessiontest::DataRoot();
  fs::copy_file(root / "Channels" / "Test.chs", root / "Channels" / "Other.chs");
  // Writes a trailer with a suite and a category for one set. The two sets get different values,
  // so the selection has more than one entry to choose between. A failed check ends only the
  // lambda, so its calls are wrapped as well.
  const auto describe = [&](const char* file, const char16_t* suite, const char16_t* category) {
    TChannelSetFileInfo info;
    info.SuiteName = suite;
    info.Category = category;
    info.NumberOfEncoders = 1;
    ASSERT_TRUE(WriteChannelSetTrailer(info, sessiontest::SuitePath(root / "Channels" / file), true));
  };
  ASSERT_NO_FATAL_FAILURE(describe("Test.chs", u"Neuro", u"EEG"));
  ASSERT_NO_FATAL_FAILURE(describe("Other.chs", u"Cardio", u"HRV"));
  fs::create_directories(root / "Screens" / "Test");
  fs::copy_file(sessiontest::AppFolder() / "Screens.emp", root / "Screens" / "Test" / "A.scr");
  ASSERT_TRUE(WriteScreenTrailer(TScreenFileInfo{}, sessiontest::SuitePath(root / "Screens" / "Test" / "A.scr"), true));
  // The answer has no limit, because the start dialog comes up in both rounds and each goes on to
  // a new session.
  responder_.OnDialog(CStartSession::IDD, [](HWND dialog) -> win32::ModalAnswer {
    testsupport::ClickButton(dialog, CStartSession::kNewSessionId);
    return std::nullopt;
  });
  std::vector<std::u16string> shown;  // suite and category on each visit
  responder_.OnDialog(CSelectScreens::IDD, [&](HWND dialog) -> win32::ModalAnswer {
    shown.push_back(ShownEntry(dialog, CSelectScreens::kSuiteId) + u" / " +
                    ShownEntry(dialog, CSelectScreens::kSetCategoryId));
    // The entries are noted on arrival, before anything is chosen. The first visit then chooses
    // and confirms, while the second has shown what it must and is cancelled.
    if (shown.size() > 1) return IDCANCEL;
    ChooseComboText(dialog, CSelectScreens::kSuiteId, u"Neuro");
    ChooseComboText(dialog, CSelectScreens::kSetCategoryId, u"EEG");
    LVITEM item{};
    item.stateMask = item.state = LVIS_SELECTED;
    ::SendDlgItemMessage(dialog, CScreenPreviewList::kListId, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item));
    testsupport::ClickButton(dialog, IDOK);
    return std::nullopt;
  });
  launcher_.StartSessionFromLauncher(true);
  for (const auto& box : BoxTexts()) ADD_FAILURE() << win32::ToUtf8(box);
  ASSERT_NE(launcher_.m_pSessionWindow, nullptr);
  // The window of the first round has to go before the launcher is started again.
  launcher_.m_pSessionWindow->DestroyWindow();
  launcher_.m_pSessionWindow = nullptr;
  launcher_.StartSessionFromLauncher(true);
  ASSERT_EQ(shown.size(), 2u);
  // If both visits began on the same entries, the comparison below would not show that the first
  // choice was remembered.
  EXPECT_NE(shown[0], shown[1]) << "the first visit starts on everything";
  EXPECT_EQ(win32::ToUtf8(shown[1]), "Neuro / EEG");
}

}  // namespace
