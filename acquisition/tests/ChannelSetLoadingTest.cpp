// Loading a channel set from its channel-set file and the unit database.
#include <gtest/gtest.h>

#include "ChannelSetFiles.h"
#include "acquisition/CDBChannelSet.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionValues.h"

namespace acqtest {
namespace {

// Neither number has a row of its own in the unit database; a case that needs the known sensor's
// range adds it with AddSensor.
constexpr int kKnownSensor = 900;
constexpr int kMissingSensor = 901;

class ChannelSetLoading : public ChannelSetFilesTest {
 public:
  void SetUp() override {
    // The base runs first because it makes the files and globals that the tests build on.
    ChannelSetFilesTest::SetUp();
    responder.OnMessageBox(u"", IDOK);
  }
  // The texts of the boxes shown so far, in order, copied so that they can be compared by
  // position.
  std::vector<std::u16string> Messages() const {
    std::vector<std::u16string> texts;
    for (const auto& request : responder.Requests()) texts.push_back(request.text);
    return texts;
  }
};

// One channel-set file and what loading it must give. build adds rows to fresh templates, loads is
// the expected result and also decides how many messages are expected, and check may be null when
// the result alone matters.
struct LoadCase {
  const char* name;
  std::function<void(ChannelSetLoading&)> build;
  bool skipVirtual;
  bool loads;
  std::function<void(const CDBChannelSet&)> check;
};

TEST_F(ChannelSetLoading, CasesOfTheFile) {
  const std::vector<LoadCase> cases = {
      {"no physical channels", [](ChannelSetLoading& t) { t.AddConstant(t.setPath, 501, 2.5f); }, false, true,
       [](const CDBChannelSet& set) {
         EXPECT_EQ(set.GetEncoderCount(), 0);
         // With no encoder to set a rate, the block rate is still 16 a second.
         EXPECT_EQ(set.blockRate, 16u);
         ASSERT_NE(set.FindConstant(501), nullptr);
         EXPECT_FLOAT_EQ(set.FindConstant(501)->value, 2.5f);
       }},
      {"balance channels take their own sensor codes",
       [](ChannelSetLoading& t) {
         t.AddPhysical(41, 1, kKnownSensor);
         t.AddPhysical(42, 1, kKnownSensor);
       },
       false, true,
       [](const CDBChannelSet& set) {
         // The channel number decides here: the rows ask for sensor 900, but 41 gets code 256 and
         // 42 gets 257.
         EXPECT_EQ(set.FindPhysChannel(41)->sensorType, 256u);
         EXPECT_EQ(set.FindPhysChannel(42)->sensorType, 257u);
         EXPECT_FLOAT_EQ(set.FindPhysChannel(41)->sensor.displayHigh, 0.0f);
       }},
      {"rows of one encoder share its object",
       [](ChannelSetLoading& t) {
         t.AddPhysical(1, 2, kKnownSensor);
         t.AddPhysical(2, 2, kKnownSensor);
         // Written last, yet encoder 1 is found at index 0 and encoder 2 at index 1, so the order
         // of the rows does not decide the position.
         t.AddPhysical(3, 1, kKnownSensor);
       },
       false, true,
       [](const CDBChannelSet& set) {
         EXPECT_EQ(set.GetEncoderCount(), 2);
         ASSERT_NE(set.GetEncoder(1), nullptr);
         EXPECT_EQ(set.GetEncoder(1)->ChannelCount(), 2u);
         EXPECT_EQ(set.GetEncoder(0)->ChannelCount(), 1u);
         EXPECT_EQ(set.FindPhysChannel(2)->encoder, set.GetEncoder(1));
       }},
      {"a sensor's range and criterion; a missing sensor clears them",
       [](ChannelSetLoading& t) {
         // Range -5 to 95, criterion algorithm 7, criterion 10 to 20; distinct numbers, so that a
         // mixed-up field shows.
         t.AddSensor(kKnownSensor, -5.0f, 95.0f, 7, 10.0f, 20.0f);
         t.AddPhysical(1, 1, kKnownSensor);
         t.AddPhysical(2, 1, kMissingSensor);
       },
       false, true,
       [](const CDBChannelSet& set) {
         const SensorInfo& known = set.FindPhysChannel(1)->sensor;
         EXPECT_FLOAT_EQ(set.FindPhysChannel(1)->lowLimit, -5.0f);
         EXPECT_FLOAT_EQ(set.FindPhysChannel(1)->highLimit, 95.0f);
         EXPECT_EQ(known.criterionAlgorithm, 7);
         EXPECT_EQ(known.checkCriterion, 1);
         EXPECT_FLOAT_EQ(known.criterionMax, 20.0f);
         // A sensor without a row does not refuse the file; its limits and criterion come out as
         // zero.
         const SensorInfo& missing = set.FindPhysChannel(2)->sensor;
         EXPECT_FLOAT_EQ(set.FindPhysChannel(2)->highLimit, 0.0f);
         EXPECT_EQ(missing.criterionAlgorithm, 0);
         EXPECT_FLOAT_EQ(missing.criterionMax, 0.0f);
       }},
      {"the temperature sensors' ranges in degrees Fahrenheit",
       [](ChannelSetLoading& t) {
         // Sensor types 7 and 20 are converted: 0 * 1.8 + 32 = 32 and 100 * 1.8 + 32 = 212. Sensor
         // 900 has the same range in the database and keeps its 100.
         t.SetSensorRange(7, 0.0f, 100.0f);
         t.SetSensorRange(20, 0.0f, 100.0f);
         t.AddSensor(kKnownSensor, 0.0f, 100.0f, 0);
         t.AddPhysical(1, 1, 7);
         t.AddPhysical(2, 1, 20);
         t.AddPhysical(3, 1, kKnownSensor);
         // Has to be set in build, since the loop puts the unit back to 0 just before it.
         g_nTemperatureUnit = 1;
       },
       false, true,
       [](const CDBChannelSet& set) {
         for (int channel : {1, 2}) {
           EXPECT_FLOAT_EQ(set.FindPhysChannel(channel)->lowLimit, 32.0f) << channel;
           EXPECT_FLOAT_EQ(set.FindPhysChannel(channel)->highLimit, 212.0f) << channel;
         }
         EXPECT_FLOAT_EQ(set.FindPhysChannel(3)->highLimit, 100.0f) << "not a temperature";
       }},
      {"the temperature sensors' ranges in degrees Celsius",
       [](ChannelSetLoading& t) {
         // The same rows as in the Fahrenheit case, but with the unit left at 0 the limits come
         // through unchanged.
         t.SetSensorRange(7, 0.0f, 100.0f);
         t.SetSensorRange(20, 0.0f, 100.0f);
         t.AddPhysical(1, 1, 7);
         t.AddPhysical(2, 1, 20);
       },
       false, true,
       [](const CDBChannelSet& set) {
         for (int channel : {1, 2}) {
           EXPECT_FLOAT_EQ(set.FindPhysChannel(channel)->lowLimit, 0.0f) << channel;
           EXPECT_FLOAT_EQ(set.FindPhysChannel(channel)->highLimit, 100.0f) << channel;
         }
       }},
      {"a sensor without criterion algorithm checks nothing",
       [](ChannelSetLoading& t) {
         // The row does ask for a check from 1 to 2, but algorithm 0 names nothing to check. The
         // criterion is cleared while the range up to 10 stays.
         t.AddSensor(kKnownSensor, 0.0f, 10.0f, 0, 1.0f, 2.0f);
         t.AddPhysical(1, 1, kKnownSensor);
       },
       false, true,
       [](const CDBChannelSet& set) {
         const SensorInfo& sensor = set.FindPhysChannel(1)->sensor;
         EXPECT_EQ(sensor.checkCriterion, 0);
         EXPECT_FLOAT_EQ(sensor.criterionMin, 0.0f);
         EXPECT_FLOAT_EQ(set.FindPhysChannel(1)->highLimit, 10.0f);
       }},
      {"a channel named twice by the view is added once",
       [](ChannelSetLoading& t) {
         t.AddVirtual({.number = 101, .settings = true});
         // The second settings row makes the joined view return channel 101 twice.
         t.AddAlgorithmSettings(101);
       },
       false, true, [](const CDBChannelSet& set) { EXPECT_EQ(set.VirtualCount(), 1u); }},
      {"constants of the second input",
       [](ChannelSetLoading& t) {
         // Input numbers from 501 on name constants. 501 has no row here and gives 0, 502 gives
         // its stored 3.5, and 500 is not a constant, so channel 103 keeps the 9 from its own row.
         t.AddConstant(t.setPath, 502, 3.5f);
         t.AddVirtual({.number = 101, .input2 = 501, .constant2 = 9.0f});
         t.AddVirtual({.number = 102, .input2 = 502, .constant2 = 9.0f});
         t.AddVirtual({.number = 103, .input2 = 500, .constant2 = 9.0f});
       },
       false, true,
       [](const CDBChannelSet& set) {
         EXPECT_FLOAT_EQ(set.FindVirtChannel(101)->settableValue, 0.0f);
         EXPECT_FLOAT_EQ(set.FindVirtChannel(102)->settableValue, 3.5f);
         EXPECT_FLOAT_EQ(set.FindVirtChannel(103)->settableValue, 9.0f);
       }},
      {"rate -1 is the block rate; settings blocks only with a settings row",
       [](ChannelSetLoading& t) {
         t.AddVirtual({.number = 101, .inputRate = -1, .settings = true});
         t.AddVirtual({.number = 102, .inputRate = 64});
       },
       false, true,
       [](const CDBChannelSet& set) {
         const CVirtChannel* first = set.FindVirtChannel(101);
         EXPECT_EQ(first->outputRate, 16);
         // The rate of -1 is replaced here too, so no -1 is left in the channel.
         EXPECT_EQ(first->secondParameter, 16);
         ASSERT_NE(first->settings, nullptr);
         // AddAlgorithmSettings fills in no coefficients, yet both come out as 1.
         EXPECT_FLOAT_EQ(first->settings->Coefficient1, 1.0f);
         EXPECT_FLOAT_EQ(first->settings->Coefficient2, 1.0f);
         EXPECT_EQ(set.FindVirtChannel(102)->outputRate, 64);
         EXPECT_EQ(set.FindVirtChannel(102)->settings, nullptr);
       }},
      {"the first matching content test decides",
       [](ChannelSetLoading& t) {
         // This channel fits two tests, by its algorithm and by output type 4. The algorithm is
         // tested first, so the set counts as having a protocol generator and not as having output
         // type 4.
         t.AddVirtual({.number = 101, .algorithm = 64, .outputType = 4});
         t.AddVirtual({.number = 102, .algorithm = 72});
         t.AddVirtual({.number = 103, .algorithm = 112});
       },
       false, true,
       [](const CDBChannelSet& set) {
         EXPECT_EQ(set.hasProtocolGenerator, 1);
         EXPECT_EQ(set.HasOutputType4(), 0);
         EXPECT_EQ(set.HasReactionTimeChannel(), 1);
         EXPECT_EQ(set.HasHeartRespirationChannel(), 1);
       }},
      {"skipVirtual stops after the constants",
       [](ChannelSetLoading& t) {
         t.AddConstant(t.setPath, 501, 1.0f);
         // The working copy holds another value for the same constant. The load ends before the
         // settings are applied, so 1 from the channel-set file must remain.
         t.AddConstant(t.workingCopy, 501, 7.0f);
         t.AddVirtual({.number = 101});
       },
       true, true,
       [](const CDBChannelSet& set) {
         EXPECT_EQ(set.VirtualCount(), 0u);
         EXPECT_FLOAT_EQ(set.FindConstant(501)->value, 1.0f);
       }},
      {"refused: encoder number 6", [](ChannelSetLoading& t) { t.AddPhysical(1, 6, kKnownSensor); }, false, false,
       [](const CDBChannelSet& set) { EXPECT_EQ(set.GetEncoderCount(), 0); }},
      {"refused: encoder number 0", [](ChannelSetLoading& t) { t.AddPhysical(1, 0, kKnownSensor); }, false, false,
       nullptr},
      {"refused: 65 channels on one encoder",
       [](ChannelSetLoading& t) {
         // Channels 1 to 64 fit and the 65th refuses the file; the 64 already added stay in the
         // encoder, as the check shows.
         for (int i = 1; i <= 65; ++i) t.AddPhysical(i, 1, kKnownSensor);
       },
       false, false, [](const CDBChannelSet& set) { EXPECT_EQ(set.GetEncoder(0)->ChannelCount(), 64u); }},
      {"refused: more constants than the set holds",
       [](ChannelSetLoading& t) {
         // The loop includes its upper bound and so writes one constant more than the set holds.
         for (int i = 0; i <= acq::kMaxConstants; ++i) t.AddConstant(t.setPath, 501 + i, float(i));
       },
       false, false, nullptr},
      {"refused: 256 virtual channels",
       [](ChannelSetLoading& t) {
         // The rows go in by SQL over one open connection, as AddRow would open the database again
         // for each of the 256.
         CADODatabase database;
         ASSERT_TRUE(database.Open(t.setPath));
         // Also includes its bound: numbers 101 to 356, of which the first 255 are taken before
         // the file is refused.
         for (int i = 0; i <= acq::kMaxVirtualChannels; ++i) {
           CString sql;
           sql.Format(_T("INSERT INTO VirtualChannels (VChannelNumber, AlgorithmID, Input1) VALUES (%d, 1, 1)"),
                      101 + i);
           ASSERT_TRUE(database.Execute(sql));
         }
       },
       false, false, [](const CDBChannelSet& set) { EXPECT_EQ(set.VirtualCount(), 255u); }},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs empty templates, so the fixture is taken down and set up again within the
    // one test.
    TearDown();
    SetUp();
    // The Fahrenheit case leaves the unit at 1, which would convert the limits of the cases after
    // it.
    g_nTemperatureUnit = 0;
    c.build(*this);
    CDBChannelSet set;
    // Comes after build, because the version blocks must follow the last row; an unstamped file
    // would add a message and upset the count below.
    StampFiles();
    // The responder keeps its requests over the whole table, so the messages of this case are
    // counted as a difference.
    const size_t before = responder.Requests().size();
    EXPECT_EQ(set.LoadChannels(setPath, c.skipVirtual), c.loads);
    EXPECT_EQ(set.IsLoaded(), c.loads);
    // A refused file is told once; a good one quietly.
    EXPECT_EQ(responder.Requests().size() - before, c.loads ? 0u : 1u);
    if (c.check) c.check(set);
  }
  g_nTemperatureUnit = 0;
}

TEST_F(ChannelSetLoading, AFailingSettingsLoadLeavesTheSetLoaded) {
  AddVirtual({.number = 101, .settings = true});
  // Removed before StampFiles, which then passes over the missing file instead of writing a new
  // one.
  std::filesystem::remove(dir.path() / "SettingsTemp.dat");
  StampFiles();
  CDBChannelSet set;
  EXPECT_TRUE(set.LoadChannels(setPath, false));
  EXPECT_TRUE(set.IsLoaded());
  EXPECT_EQ(set.VirtualCount(), 1u);
  // The file check tells of the missing file first, then the load names what it could not open.
  // Neither turns the result to false, as the channels are already in the set.
  ASSERT_EQ(Messages().size(), 2u);
  EXPECT_EQ(Messages()[1], std::u16string(LoadLangString(189).GetString()) + win32::WindowsPath(
                               (dir.path() / "SettingsTemp.dat").string()));
}

TEST_F(ChannelSetLoading, FilesThatCannotBeReadAreTold) {
  CDBChannelSet set;
  EXPECT_FALSE(set.LoadChannels(g_strDataRoot + _T("\\Channels\\none.chs"), false));
  // The unit database goes missing after SetUp, so the channel-set file itself is good and the
  // load fails on the sensor data.
  std::filesystem::remove(dir.path() / "QZRUnit.dat");
  AddPhysical(1, 1, kKnownSensor);
  StampFiles();
  // A second set, so that nothing from the first failed load can influence this one.
  CDBChannelSet second;
  EXPECT_FALSE(second.LoadChannels(setPath, false));
  const auto texts = Messages();
  // The data-file check says the file is missing; the load says what it
  // could not open.
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[1], std::u16string(LoadLangString(189).GetString()) + (g_strDataRoot + _T("\\Channels\\none.chs")).GetString());
  // The unit database is told by its bare name, while the channel-set file above is told with its
  // full path.
  EXPECT_EQ(texts[3], std::u16string(LoadLangString(189).GetString()) + u"QZRUnit.dat");
}

TEST_F(ChannelSetLoading, AStoredSessionLoadsNoVirtualChannelsAndTellsTheFixedTime) {
  AddVirtual({.number = 101});
  StampFiles();
  CDBChannelSet set;
  set.fixedTime = 12.5;
  // Set before the load, which reads it: skipVirtual is false below and the virtual channel is
  // left out all the same.
  set.SetStoredSessionMode(true);
  EXPECT_TRUE(set.LoadChannels(setPath, false));
  EXPECT_EQ(set.VirtualCount(), 0u);
  EXPECT_DOUBLE_EQ(set.GetSessionTime(), 12.5);
  set.SetStoredSessionMode(false);
  // Outside the stored mode fixedTime is ignored, and without a step taken the session time is 0.
  EXPECT_DOUBLE_EQ(set.GetSessionTime(), 0.0);
}

TEST_F(ChannelSetLoading, AReplayTakesTheRecordingsBlockRateAndNeedsOne) {
  CDBChannelSet set;
  // No recording is attached, so there is no block rate to take, and the load fails although the
  // file is stamped and skipVirtual is true.
  set.mode = acq::kModePacedReplay;
  StampFiles();
  EXPECT_FALSE(set.LoadChannels(setPath, true));
  EXPECT_FALSE(set.IsLoaded());
}

}  // namespace
}  // namespace acqtest
