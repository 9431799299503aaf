/*
 * Checks what is read out of a channel set: its features and sensors, and whether the client's age
 * is at hand for Z-score channels. The fixture makes an empty channel set, the tests add input,
 * channel and settings rows, and the calls under test then read those rows. Results come back
 * through pointers or references and also through globals such as g_bZScore and g_nClientAge, so
 * the fixture puts several of these back after a test. The age test also needs the client database
 * open as the program's connection, with a current client chosen.
 */
#include <gtest/gtest.h>

#include "SessionFixtures.h"
#include "datafiles/ChannelLabels.h"
#include "datafiles/ChannelSetInspections.h"
#include "db/ClientRecords.h"

using namespace testenv;

namespace {

class ChannelSetInspectionsTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    set_ = MakeChannelSet();
    g_bEncoderProtocol7 = false;
  }
  // The connection is closed and these globals are put back before the base class takes down its
  // part, so that a later test doesn't start with this one's Z-score flag, age or protocol.
  void TearDown() override {
    Program().m_dbClients.Close();
    g_bEncoderProtocol7 = false;
    g_bZScore = false;
    g_nClientAge = 0;
    SessionTest::TearDown();
  }
  void AddInput(int channel, int sensorType) {
    AddRow<CRecPhysChan>(set_, [&](CRecPhysChan& r) {
      r.PChannelNumber = static_cast<short>(channel);
      r.EncoderNumber = 1;
      r.SensorType = static_cast<short>(sensorType);
    });
  }
  // Writes a virtual channel and the one settings row that goes with it; the two are tied by the
  // channel number, and the settings go into group 1.
  void AddChannelWithSettings(int number, int algorithm, int order, int option, int type, int outputType = 0) {
    AddRow<CRecVirtChan>(set_, [&](CRecVirtChan& r) {
      r.VChannelNumber = static_cast<short>(number);
      r.AlgorithmID = static_cast<BYTE>(algorithm);
      r.Input2 = 0;
      r.OutputType = static_cast<BYTE>(outputType);
    });
    AddRow<CRecAlgSettings>(set_, [&](CRecAlgSettings& r) {
      r.VChannelNumber = static_cast<short>(number);
      r.SettingGroup = 1;
      r.Order = static_cast<BYTE>(order);
      r.Option = static_cast<BYTE>(option);
      r.Type = static_cast<BYTE>(type);
    });
  }
  // The client database with client 7 born on the date, opened as the
  // program's connection; a Z-score channel in the channel set.
  void PrepareClient(const COleDateTime& birthDate) {
    const CString clients = MakeDatabase("Main.emp", folder_ / "csdb.qzr");
    AddRow<CRecClients>(clients, [&](CRecClients& r) {
      r.ClientID = 7;
      r.LastName = _T("Lind");
      r.BirthDate = birthDate;
    }, false);
    ASSERT_TRUE(Program().m_dbClients.Open(clients));
    g_nCurrentClientID = 7;
  }
  CString set_;
};

TEST_F(ChannelSetInspectionsTest, FeaturesOfTheChannelSet) {
  AddChannelWithSettings(101, 95, 0, 1, 0);   // blood pressure without its order
  AddChannelWithSettings(102, 25, 0, 0, 0);   // a statistic without its option
  AddChannelWithSettings(103, 65, 0, 0, 2);   // an area below type 3
  AddInput(1, 0);   // raw EMG: an offset test
  AddInput(2, 12);  // EEG sensors with impedance measurement
  AddInput(3, 12);
  g_ReplacedInputs[0] = {3, 0.0f, 0};  // still counted here
  // Flags start at the opposite of the value expected, so a flag that the call leaves unwritten
  // fails the test.
  bool hasChannels = false, outputType1 = true, impedance = false, zeroing = true, offset = false;
  MessageLog messages;
  InspectChannelSetFeatures(nullptr, &hasChannels, &outputType1, &impedance, &zeroing, &offset);
  EXPECT_TRUE(messages.texts.empty());
  EXPECT_TRUE(hasChannels);
  EXPECT_FALSE(outputType1);
  EXPECT_TRUE(impedance);
  EXPECT_FALSE(zeroing);
  EXPECT_TRUE(offset);
  EXPECT_FALSE(g_bHasEditableSettings);
  EXPECT_FALSE(g_bHasGeneralConstants);

  AddChannelWithSettings(104, 65, 0, 0, 3, 1);
  AddConstant(set_, 501, 1.0f);
  AddInput(4, 16);  // a force sensor, zeroed before use
  g_bEncoderProtocol7 = true;
  // A null pointer stands for an answer that is not wanted. The raw EMG input from above is still
  // in the set, yet with g_bEncoderProtocol7 on no offset test is expected.
  InspectChannelSetFeatures(nullptr, nullptr, &outputType1, nullptr, &zeroing, &offset);
  EXPECT_TRUE(outputType1);
  EXPECT_TRUE(zeroing);
  EXPECT_FALSE(offset);
  EXPECT_TRUE(g_bHasEditableSettings);
  EXPECT_TRUE(g_bHasGeneralConstants);
  EXPECT_EQ(ChannelSetHasBloodPressure(nullptr), 1);
}

TEST_F(ChannelSetInspectionsTest, AgeCountsCalendarYearsFromTheBirthYear) {
  struct Case {
    COleDateTime birth;
    COleDateTime today;
    int years;
  };
  // The age is the difference of the year numbers, whatever the month and day: the one day from 31
  // December 2000 to 1 January 2001 counts as 1, and 14 March 2010 gives the same 10 as the
  // birthday on 15 March.
  const Case cases[] = {
      {{2000, 12, 31, 0, 0, 0}, {2001, 1, 1, 9, 0, 0}, 1},
      {{2000, 3, 15, 0, 0, 0}, {2010, 3, 14, 23, 0, 0}, 10},
      {{2000, 3, 15, 0, 0, 0}, {2010, 3, 15, 0, 0, 0}, 10},
      {{2000, 2, 29, 0, 0, 0}, {2001, 2, 28, 0, 0, 0}, 1},
      {{2000, 1, 1, 0, 0, 0}, {2000, 12, 31, 0, 0, 0}, 0},
      {{1990, 6, 1, 0, 0, 0}, {1990, 6, 1, 0, 0, 0}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(CalendarYearsBetween(c.birth, c.today), c.years);
  COleDateTime none;
  none.SetStatus(COleDateTime::null);
  EXPECT_EQ(CalendarYearsBetween(none, cases[0].today), -1);
}

TEST_F(ChannelSetInspectionsTest, ClientAgeForZScoreChannels) {
  MessageLog messages;
  EXPECT_EQ(PrepareClientAgeForZScore(nullptr), 1);  // no Z-score channel
  EXPECT_FALSE(g_bZScore);

  AddChannelWithSettings(101, 57, 0, 0, 0);  // no filter coefficients: the two-site form
  const COleDateTime now = COleDateTime::GetCurrentTime();
  struct Case {
    const char* what;
    COleDateTime birth;
    int result;
    int age;
  };
  COleDateTime none;
  none.SetStatus(COleDateTime::null);
  const Case cases[] = {
      {"born this year", {now.GetYear(), 1, 1, 0, 0, 0}, 1, 0},
      {"forty today", {now.GetYear() - 40, now.GetMonth(), now.GetDay(), 0, 0, 0}, 1, 40},
      {"201 years back", {now.GetYear() - 201, 1, 1, 0, 0, 0}, 0, -1},
      {"no birth date", none, 0, -1},
  };
  for (const Case& c : cases) {
    PrepareClient(c.birth);
    // Starts from -1 so that the cases returning 0, where no usable age comes out, can be seen to
    // leave no age behind.
    g_nClientAge = -1;
    EXPECT_EQ(PrepareClientAgeForZScore(nullptr), c.result) << c.what;
    EXPECT_TRUE(g_bZScore) << c.what;
    EXPECT_TRUE(ZScoreTwoSiteMode) << c.what;
    EXPECT_EQ(g_nClientAge, c.age) << c.what;
    Program().m_dbClients.Close();
  }
  // Born on the last day of a year, 30 years back: 30 before the birthday too.
  PrepareClient(COleDateTime(now.GetYear() - 30, 12, 31, 0, 0, 0));
  EXPECT_EQ(PrepareClientAgeForZScore(nullptr), 1);
  EXPECT_EQ(g_nClientAge, 30);
  Program().m_dbClients.Close();
  EXPECT_TRUE(messages.texts.empty());

  PrepareClient(none);
  // PrepareClient makes 7 the current client, so the id without a row must be set after it. A
  // missing client gives -1 and a message, unlike the silent 0 for an unusable birth date.
  g_nCurrentClientID = 8;
  EXPECT_EQ(PrepareClientAgeForZScore(nullptr), -1);
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(messages.texts[0], LoadLangString(181));
}

TEST_F(ChannelSetInspectionsTest, SensorCountsAndLayout) {
  for (auto [channel, type] : {std::pair{1, 3}, {3, 12}, {4, 14}, {11, 15}, {5, 7}, {6, 20}, {7, 16}, {8, 18}}) {
    AddInput(channel, type);
  }
  AddInput(41, 3);
  // Inputs 11 and 8 are marked as replaced, so their sensors drop out of the counts below.
  g_ReplacedInputs[5] = {11, 0.0f, 0};
  g_ReplacedInputs[6] = {8, 0.0f, 0};
  MessageLog messages;
  int cToJ = -1, total = -1, listed = -1;
  int32_t list[4] = {};
  // Inputs 1 and 41, the latter being input A of encoder 5, count in the total but lie outside C
  // to J. The list has room for 4 channels and takes up input 4 alone.
  ASSERT_TRUE(CountEEGSensors(cToJ, total, nullptr, listed, list, 4));
  EXPECT_EQ(cToJ, 2);   // 3 and 4
  EXPECT_EQ(total, 4);  // 1, 3, 4, 41
  EXPECT_EQ(listed, 1);
  EXPECT_EQ(list[0], 4);

  int32_t temperature = 0, force = 0, current = 0;
  ASSERT_TRUE(CountUnitSensors(nullptr, temperature, force, current));
  EXPECT_EQ(temperature, 2);
  EXPECT_EQ(force, 1);
  EXPECT_EQ(current, 0);  // replaced

  int32_t types[40];
  int32_t words[4];
  int32_t encoders = 0;
  EXPECT_TRUE(LoadChannelSetSensorLayout(nullptr, types, words, encoders));
  EXPECT_EQ(types[0], 3);
  // Slots are indexed by channel number less one, and a channel without an input row holds -1.
  // Input 11 keeps its type 15 here although it is marked as replaced.
  EXPECT_EQ(types[1], -1);
  EXPECT_EQ(types[10], 15);
  // Every model's inputs, from the shipped unit database; model 3 is used
  // with four of its eight.
  const std::pair<BYTE, BYTE> counts[] = {{1, 2}, {2, 2}, {3, 4}, {4, 8}, {5, 8}, {6, 10}, {7, 4}, {8, 0}, {9, 10}, {10, 7}};
  for (auto [model, channels] : counts) EXPECT_EQ(GetEncoderChannelCount(model), channels) << int(model);
  EXPECT_EQ(ChannelSetHasBloodPressure(nullptr), 0);
  EXPECT_TRUE(messages.texts.empty());
}

}  // namespace
