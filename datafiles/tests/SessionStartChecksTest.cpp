/*
 * Checks what is asked before a session starts: whether the needed inputs have sensors, whether
 * the sensors are of the right kind, and whether the calibration units agree with the chosen ones.
 * The fixture puts a table of fake entries into the program's acquisition object, and the entries
 * answer from g_devices. A test sets g_devices and the program's globals, calls a check and
 * compares its result and message. The table and g_devices outlive a test, so they are reset
 * around each one.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "SessionFixtures.h"
#include "datafiles/EncoderModelCodes.h"
#include "acquisition/SessionStartChecks.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionValues.h"

using namespace testenv;

namespace {

// What the devices answer through the entries of the program's function
// table that the checks call. The sensor calibration object behind the
// scheme entries has no back end here, so these cases stand in for the
// bridge; SessionStartLiveTest runs the checks against the real one.
struct FakeDevices {
  // Indexed by encoder from 0, one bit per input with bit 0 for A: 0b101 means sensors at A and C.
  uint32_t status[4] = {};
  std::map<int32_t, int32_t> codes;                   // by channel handle
  std::vector<std::pair<int32_t, int32_t>> schemes;  // sensor type, unit type
};
// The table's lambdas capture nothing, so they can reach the fake state only through a global. The
// fixture's devices_ is a reference to this same object.
FakeDevices g_devices;

DeviceFunctionTable FakeTable() {
  DeviceFunctionTable table{};
  table.GetSensorStatus = [](int32_t encoder) { return static_cast<int32_t>(g_devices.status[encoder]); };
  // A handle without an entry answers 254, the code for a sensor the bridge cannot identify, which
  // the sensor check lets pass.
  table.GetSensorCode = [](int32_t handle) { return g_devices.codes.count(handle) ? g_devices.codes[handle] : 254; };
  table.GetCalibrationSchemeCount = [] { return static_cast<int32_t>(g_devices.schemes.size()); };
  table.GetCalibrationSchemeSensorType = [](int32_t scheme) { return g_devices.schemes[size_t(scheme)].first; };
  table.GetCalibrationSchemeUnitType = [](int32_t scheme) { return g_devices.schemes[size_t(scheme)].second; };
  return table;
}

class SessionStartChecksTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    set_ = MakeChannelSet();
    g_devices = {};
    acq::Acquisition().m_deviceFunctions = FakeTable();
    g_nNumberOfEncoders = 2;
    g_nNeededInputMask[0] = 0b111;  // A, B, C
    g_nNeededInputMask[1] = 0b101;  // A, C
    g_nCurrentEncoderProtocol = 2;  // no sensor-kind check
    g_nTemperatureUnit = 0;
    g_nForceUnit = 0;
    g_nCurrentUnit = 0;
  }
  void TearDown() override {
    // The acquisition object is shared by the whole program, so the fake entries must not stay in
    // it for later tests.
    acq::Acquisition().m_deviceFunctions = {};
    SessionTest::TearDown();
  }
  void AddInput(int encoder, char letter, int sensorType) {
    AddRow<CRecPhysChan>(set_, [&](CRecPhysChan& r) {
      // Each encoder has a block of ten channel numbers: 1A is 1, 1B is 2 and 2B is (2 - 1) * 10 +
      // 1 + 1 = 12. Replaced inputs are given by these numbers.
      r.PChannelNumber = static_cast<short>((encoder - 1) * 10 + (letter - 'A') + 1);
      r.EncoderNumber = static_cast<BYTE>(encoder);
      r.EncoderChannel = CString(static_cast<TCHAR>(letter));
      r.SensorType = static_cast<short>(sensorType);
    });
  }
  FakeDevices& devices_ = g_devices;
  CString set_;
};

TEST_F(SessionStartChecksTest, MissingInputsOfTheFirstEncoderOnly) {
  struct Case {
    const char* what;
    uint32_t first;
    uint32_t second;
    int replaced;  // a replaced channel, or 0
    const TCHAR* listed;  // nullptr: accepted
  };
  // The check stops at the first encoder that lacks an input. In the first case 0b111 is needed
  // and 0b101 present, which leaves B, and the second encoder goes unmentioned although it has
  // nothing. With channel 2 (1B) replaced the first encoder is complete, so the second one's A and
  // C are listed. Extra sensors do no harm.
  const Case cases[] = {
      {"1B missing", 0b101, 0b000, 0, _T("1B")},
      {"1B replaced, the second encoder's inputs", 0b101, 0b000, 2, _T("2A, 2C")},
      {"more sensors than needed", 0b1111111, 0b111, 0, nullptr},
      {"every input missing", 0, 0, 0, _T("1A, 1B, 1C")},
  };
  for (const Case& c : cases) {
    // The replacement of one case must not excuse a missing input in the next.
    ClearReplacedInputs();
    if (c.replaced) g_ReplacedInputs[0] = {c.replaced, 1.0f, 0};
    devices_.status[0] = c.first;
    devices_.status[1] = c.second;
    // Starting with true suppresses the reminder about replaced inputs, so only the text on
    // missing ones can appear.
    bool reminded = true;
    MessageLog messages;
    EXPECT_EQ(CheckEncoderInputsConnected(nullptr, reminded, nullptr), c.listed == nullptr) << c.what;
    if (!c.listed) {
      EXPECT_TRUE(messages.texts.empty()) << c.what;
      continue;
    }
    ASSERT_EQ(messages.texts.size(), 1u) << c.what;
    EXPECT_EQ(messages.texts[0], LoadLangString(751) + c.listed) << c.what;
  }
}

TEST_F(SessionStartChecksTest, ReplacedInputsAreRemindedOnce) {
  devices_.status[0] = 0b111;
  devices_.status[1] = 0b101;
  // Channel 12 is 2B and channel 3 is 1C. They are listed in the order of the table, not sorted,
  // and the entry with -1 ends the list.
  g_ReplacedInputs[0] = {12, 1.0f, 0};
  g_ReplacedInputs[1] = {0, 1.0f, 0};  // no channel: not listed
  g_ReplacedInputs[2] = {3, 1.0f, 0};
  g_ReplacedInputs[3] = {-1, 0.0f, 0};
  g_ReplacedInputs[4] = {5, 0.0f, 0};  // after the end
  bool reminded = false;
  MessageLog messages;
  EXPECT_TRUE(CheckEncoderInputsConnected(nullptr, reminded, nullptr));
  EXPECT_TRUE(reminded);
  // The first call set the flag, so this one accepts the inputs without a second message.
  EXPECT_TRUE(CheckEncoderInputsConnected(nullptr, reminded, nullptr));
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(messages.texts[0], LoadLangString(752) + _T("2B, 1C"));
}

TEST_F(SessionStartChecksTest, SensorKindsInChannelOrder) {
  AddInput(1, 'A', 3);   // code 254: the bridge cannot tell
  AddInput(1, 'B', 19);  // 1000 on an EMG input matches
  AddInput(1, 'C', 3);   // 1000 elsewhere is wrong
  AddInput(1, 'D', 7);   // replaced: skipped, the handle does not advance
  AddInput(2, 'A', 5);   // matches
  AddInput(2, 'B', 5);   // wrong
  g_ReplacedInputs[0] = {4, 0.0f, 0};
  // Handles count only the inputs that are not replaced: 1A, 1B and 1C have 0 to 2, then 2A has 3
  // and 2B has 4. If 1D used up a handle, 2A would be compared with code 6 and named instead of
  // 2B.
  devices_.codes = {{0, 254}, {1, 1000}, {2, 1000}, {3, 5}, {4, 6}};
  MessageLog messages;
  EXPECT_FALSE(CheckInputSensorTypes(nullptr, nullptr));
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(messages.texts[0], LoadLangString(478) + _T("1C, 2B"));

  // Through the encoder check for a protocol that reports sensor kinds.
  g_nCurrentEncoderProtocol = 4;
  // With no encoders no input can be missing, so the false result has to come from the sensor
  // kinds.
  g_nNumberOfEncoders = 0;
  bool reminded = true;
  EXPECT_FALSE(CheckEncoderInputsConnected(nullptr, reminded, nullptr));
  EXPECT_EQ(messages.texts.size(), 2u);
}

TEST_F(SessionStartChecksTest, WithoutPhysicalChannelsEverySensorIsRight) {
  MessageLog messages;
  EXPECT_TRUE(CheckInputSensorTypes(nullptr, nullptr));
  EXPECT_TRUE(messages.texts.empty());
}

TEST_F(SessionStartChecksTest, CalibrationUnits) {
  struct Case {
    const char* what;
    std::vector<std::pair<int32_t, int32_t>> schemes;
    int32_t temperature, force, current;
    int chosenTemperature, chosenForce;
    std::vector<int> lines;  // texts of the lines with their unit texts
    int32_t result;
  };
  // A quantity without channels is not compared, which is why the first case is silent. One
  // matching scheme is enough for a quantity, and a scheme of a sensor type that none of the three
  // uses, such as 99, adds no line.
  const Case cases[] = {
      {"no temperature channels", {{17, 9}}, 0, 0, 0, 0, 0, {}, 0},
      {"one of two schemes matches", {{17, 5}, {17, 9}}, 2, 0, 0, 1, 0, {}, 0},
      {"force in pounds", {{18, 18}}, 0, 1, 0, 0, 0, {2126, 2113}, 1},
      {"temperature and current", {{17, 9}, {133, 3}, {99, 1}}, 1, 0, 1, 0, 0, {2125, 556, 2127, 2117}, 1},
  };
  for (const Case& c : cases) {
    devices_.schemes = c.schemes;
    g_nTemperatureUnit = c.chosenTemperature;
    g_nForceUnit = static_cast<int16_t>(c.chosenForce);
    // The log also supplies the answer to the question: No gives the result 1 and Yes gives 2,
    // while 0 means that nothing had to be asked.
    MessageLog messages(IDNO);
    EXPECT_EQ(CheckChannelUnitsMatch(nullptr, c.temperature, c.force, c.current), c.result) << c.what;
    if (c.lines.empty()) {
      EXPECT_TRUE(messages.texts.empty()) << c.what;
      continue;
    }
    CString expected = LoadLangString(2124);
    // The numbers come in pairs, the text of a line and the unit text put into it, so two
    // mismatches make four entries.
    for (size_t i = 0; i < c.lines.size(); i += 2) {
      expected.AppendFormat(LoadLangString(c.lines[i]), LoadLangString(c.lines[i + 1]).GetString());
    }
    expected += LoadLangString(711);
    ASSERT_EQ(messages.texts.size(), 1u) << c.what;
    EXPECT_EQ(messages.texts[0], expected) << c.what;
    // The second button must be the default, so pressing Enter does not accept the mismatch.
    EXPECT_EQ(messages.types[0] & MB_DEFMASK, static_cast<UINT>(MB_DEFBUTTON2)) << c.what;
  }
  MessageLog yes(IDYES);
  devices_.schemes = {{18, 18}};
  EXPECT_EQ(CheckChannelUnitsMatch(nullptr, 0, 1, 0), 2);
  acq::Acquisition().m_deviceFunctions = {};  // no bridge loaded: nothing to compare
  EXPECT_EQ(CheckChannelUnitsMatch(nullptr, 1, 1, 1), 0);
}

TEST(EncoderModelCodes, Table) {
  // Types 0 to 5 and 7 have a code. The gap at 6 and everything tried outside the table, negative
  // or too large, give -1.
  const std::pair<int32_t, int32_t> cases[] = {{0, 6}, {1, 5},  {2, 3},   {3, 7},        {4, 4},
                                               {5, 1}, {6, -1}, {7, 12},  {8, -1},       {-1, -1},
                                               {255, -1}};
  for (auto [type, code] : cases) EXPECT_EQ(GetEncoderModelCode(type), code) << type;
}

}  // namespace
