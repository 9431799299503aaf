// The shipped unit database "QZRUnit.dat" agrees with the rest of the suite:
// the language texts, the channel labels and the live encoder control.
#include <gtest/gtest.h>

#include "SessionFixtures.h"
#include "datafiles/ChannelLabels.h"
#include "datafiles/SettingTexts.h"
#include "datafiles/UnitDatabase.h"
#include "db/UnitRecords.h"
#include "devices/live/CQZRProtocol3AurelonPro.h"
#include "devices/live/QZRApiTypes.h"

using namespace testenv;

namespace {

// Opens the unit database anew for each test, on top of the session set up by the base class.
class UnitDatabaseTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    // The protocol number is a global and would otherwise keep whatever an earlier test left in
    // it.
    g_nCurrentEncoderProtocol = 0;
    // A fatal failure in SetUp keeps the test body from running, so the tests can rely on an open
    // database.
    ASSERT_TRUE(OpenUnitDatabase(nullptr, unit));
  }
  CADODatabase unit;
};

// Compares in both directions: an ID with a name must have a row, and an ID without a name must
// have none. IDs above 120 are not looked at.
TEST_F(UnitDatabaseTest, EveryNamedAlgorithmHasItsRowAndName) {
  CRecAlgorithm algorithms(&unit);
  ASSERT_TRUE(algorithms.OpenTable(CADORecordset::openTable, true));
  for (int id = 0; id <= 120; ++id) {
    CString criteria;
    criteria.Format(_T("AlgorithmID = %d"), id);
    const bool named = AlgorithmNameText(id) != 0;
    ASSERT_EQ(algorithms.Find(criteria), named) << id;
    // Find has moved the recordset to the row of this ID, so its fields may be compared. Without a
    // match they say nothing about the ID.
    if (named) EXPECT_EQ(algorithms.AlgorithmName, GetAlgorithmName(id)) << id;
  }
  ASSERT_TRUE(algorithms.Find(_T("AlgorithmID = 1")));
  EXPECT_TRUE(algorithms.TwoInputAlgorithm);
  EXPECT_EQ(algorithms.SettingGroup, 1) << "the addition's two coefficients";
  ASSERT_TRUE(algorithms.Find(_T("AlgorithmID = 6")));
  EXPECT_EQ(algorithms.SettingGroup, 0) << "Boolean AND has no settings";
}

// The codes 0 to 23 must be present without a gap. The limits are compared strictly, so a range of
// zero width fails.
TEST_F(UnitDatabaseTest, SensorsAreNamedAndRanged) {
  CRecSensor sensors(&unit);
  ASSERT_TRUE(sensors.OpenTable(CADORecordset::openTable, true));
  for (int code = 0; code <= 23; ++code) {
    CString criteria;
    criteria.Format(_T("SensorID = %d"), code);
    ASSERT_TRUE(sensors.Find(criteria)) << code;
    EXPECT_EQ(sensors.SensorType, GetSensorTypeName(code)) << code;
    EXPECT_LT(sensors.LowLimit, sensors.HighLimit) << code;
    EXPECT_EQ(sensors.AlgorithmID, 0) << "no sensor has a criterion";
  }
}

// The input rates of the two protocols the live control speaks are the
// rates its protocol objects give each input.
TEST_F(UnitDatabaseTest, ProtocolRatesAreTheLiveControls) {
  CRecEncoderProtocol protocols(&unit);
  ASSERT_TRUE(protocols.OpenTable(CADORecordset::openTable, true));
  CQZRProtocol3AurelonFlex flex;
  CQZRProtocol3AurelonPro pro;
  // The cast gives both list entries the same pointer type, without which the loop could not
  // deduce one.
  for (CQZRProtocol3AurelonFlex* protocol : {&flex, static_cast<CQZRProtocol3AurelonFlex*>(&pro)}) {
    protocol->Initialize();
    const int id = protocol == &flex ? QZRAPI_PROT_AURELON_FLEX : QZRAPI_PROT_AURELON_PRO;
    CString criteria;
    criteria.Format(_T("ProtocolID = %d"), id);
    ASSERT_TRUE(protocols.Find(criteria)) << id;
    // The columns count from 1 and the inputs from 0, so RateChannel1 belongs to input 0 and
    // RateChannel10 to input 9.
    const short rates[] = {protocols.RateChannel1, protocols.RateChannel2, protocols.RateChannel3,
                           protocols.RateChannel4, protocols.RateChannel5, protocols.RateChannel6,
                           protocols.RateChannel7, protocols.RateChannel8, protocols.RateChannel9,
                           protocols.RateChannel10};
    for (int input = 0; input < 10; ++input)
      EXPECT_EQ(rates[input], static_cast<short>(protocol->GetChannelSampleRate(input))) << id << " input " << input;
  }
}

}  // namespace
