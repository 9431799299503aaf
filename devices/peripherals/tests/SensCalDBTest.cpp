#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "NumericLocale.h"
#include "TempDir.h"
#include "devices/peripherals/CQZRAPILanguageDll.h"
#include "devices/peripherals/CQZRSensCalDB.h"
#include "devices/peripherals/QZRControlBase.h"
#include "ScriptedLive.h"
#include "com/ComPtr.h"
#include "win32/Utf.h"

namespace {

class SensCalDB : public ::testing::Test {
 protected:
  std::u16string Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_.path() / name, std::ios::binary) << text;
    return dir_.File(name);
  }
  std::string Read(const std::string& name) const {
    std::ifstream file(dir_.path() / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }
  std::string ErrorText() const {
    std::u16string text;
    db_.GetErrorText(text);
    return win32::ToUtf8(text);
  }

  TempDir dir_;
  CQZRSensCalDB db_;
};

const char* const kUserDatabase =
    "<calibrations><other>kept</other>"
    "<cal_channel><index>2</index><unit>13</unit><type>8</type><active>1</active>"
    "<zeroing_date>2024-03-07</zeroing_date><cal_offset> 0.01250</cal_offset><encoder_sn>EA1</encoder_sn>"
    "<note>mine</note></cal_channel>"
    "<group><cal_channel><encoder_sn>EB2</encoder_sn><index>0</index></cal_channel></group>"
    "</calibrations>";

TEST_F(SensCalDB, ReadsRecordsWithAPresenceFlagPerField) {
  ASSERT_EQ(db_.OpenUserDatabase(Write("user.xml", kUserDatabase)), kSensCalNoError);
  ASSERT_EQ(db_.Records().size(), 2u);
  const CQZRSensCalDBChannel& first = db_.Records()[0];
  EXPECT_EQ(first.Index(), 2);
  EXPECT_EQ(first.Unit(), 13);
  EXPECT_EQ(first.Type(), 8);
  EXPECT_EQ(first.active, true);
  EXPECT_EQ(first.zeroingDate, QZRMakeDate(2024, 3, 7, 0, 0, 0));
  EXPECT_FLOAT_EQ(first.Offset(), 0.0125f);
  EXPECT_FALSE(first.gain.has_value());
  EXPECT_FLOAT_EQ(first.Gain(), 1.0f);
  const CQZRSensCalDBChannel& second = db_.Records()[1];
  EXPECT_EQ(second.encoderSN, u"EB2");
  EXPECT_EQ(second.index, 0);
  EXPECT_FALSE(second.unit || second.type || second.sensorSN || second.active || second.calibrationDate ||
               second.zeroingDate || second.gain || second.offset || second.reminderDays);
  EXPECT_FALSE(first.calibrationScheme || first.zeroingScheme);
}

TEST_F(SensCalDB, SavesOnlyPresentFieldsKeepingOtherElementsAndRecords) {
  const std::u16string path = Write("user.xml", kUserDatabase);
  ASSERT_EQ(db_.OpenUserDatabase(path), kSensCalNoError);
  CQZRSensCalDBChannel changed = db_.Records()[0];
  changed.gain = 2.5f;
  CQZRSensCalDBChannel fresh;
  fresh.index = 1;
  fresh.unit = 4;
  fresh.type = 14;
  fresh.encoderSN = u"EA1";
  CQZRSensCalDBChannel noSensor;
  noSensor.index = 3;
  noSensor.type = kSensCalNoSensor;
  noSensor.encoderSN = u"EA1";
  ASSERT_EQ(db_.SaveRecords({changed, fresh, noSensor}), kSensCalNoError);
  const std::string saved = Read("user.xml");
  EXPECT_NE(saved.find("<other>kept</other>"), std::string::npos) << saved;
  EXPECT_NE(saved.find("<encoder_sn>EA1</encoder_sn><note>mine</note><cal_gain> 2.50000</cal_gain>"),
            std::string::npos)
      << saved;
  EXPECT_NE(saved.find("<cal_offset> 0.01250</cal_offset>"), std::string::npos) << saved;
  EXPECT_NE(saved.find("<cal_channel><encoder_sn>EB2</encoder_sn><index>0</index></cal_channel>"), std::string::npos)
      << saved;
  EXPECT_NE(saved.find("<cal_channel><index>1</index><unit>4</unit><type>14</type><encoder_sn>EA1</encoder_sn>"
                       "</cal_channel>"),
            std::string::npos)
      << saved;
  EXPECT_EQ(saved.find("<index>3</index>"), std::string::npos) << saved;

  CQZRSensCalDB again;
  ASSERT_EQ(again.OpenUserDatabase(path), kSensCalNoError);
  ASSERT_EQ(again.Records().size(), 3u);
  EXPECT_FLOAT_EQ(again.Records()[0].Gain(), 2.5f);
}

// The file keeps "." whatever decimal point the user's numeric locale has.
TEST_F(SensCalDB, ADecimalCommaLocaleReadsAndWritesThePoint) {
  const NumericLocale spanish("es_ES.UTF-8");
  const std::u16string path = Write(
      "user.xml", "<r><cal_channel><index>0</index><type>8</type><cal_gain> 2.50000</cal_gain>"
                  "<encoder_sn>E</encoder_sn></cal_channel></r>");
  ASSERT_EQ(db_.OpenUserDatabase(path), kSensCalNoError);
  CQZRSensCalDBChannel record = db_.Records()[0];
  EXPECT_FLOAT_EQ(record.Gain(), 2.5f);
  record.offset = -0.0125f;
  ASSERT_EQ(db_.SaveRecords({record}), kSensCalNoError);
  EXPECT_EQ(Read("user.xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<r><cal_channel><index>0</index><type>8</type><cal_gain> 2.50000</cal_gain>"
            "<encoder_sn>E</encoder_sn><cal_offset>-0.01250</cal_offset></cal_channel></r>\n");

  ASSERT_EQ(db_.OpenSchemes(Write("schemes.xml",
                                  "<schemes><cal_scheme sensor_type=\"8\" unit_type=\"4\"><step type=\"point_cal\">"
                                  "<min_val>-0.5</min_val><max_val>100.25</max_val></step></cal_scheme></schemes>")),
            kSensCalNoError);
  ASSERT_EQ(db_.CalibrationSchemes().size(), 1u);
  EXPECT_FLOAT_EQ(db_.CalibrationSchemes()[0].steps[0].minimum, -0.5f);
  EXPECT_FLOAT_EQ(db_.CalibrationSchemes()[0].steps[0].maximum, 100.25f);

  struct FormatCase {
    float value;
    const char16_t* text;
  } formats[] = {{1.0f, u" 1.00000"}, {-12.5f, u"-12.50000"}, {0.000004f, u" 0.00000"}, {123456.5f, u"123456.50000"}};
  for (const FormatCase& c : formats) EXPECT_EQ(senscal::FormatFloat(c.value), c.text) << c.value;
  EXPECT_FLOAT_EQ(senscal::ParseFloat(u"1,5"), 1.0f);
  EXPECT_FLOAT_EQ(senscal::ParseFloat(u"\t+3.75x"), 3.75f);
}

TEST_F(SensCalDB, AFieldPresentTwiceFailsTheSave) {
  const std::u16string path = Write(
      "user.xml", "<r><cal_channel><index>0</index><type>8</type><encoder_sn>E</encoder_sn><x><index>0</index></x>"
                  "</cal_channel></r>");
  ASSERT_EQ(db_.OpenUserDatabase(path), kSensCalNoError);
  CQZRSensCalDBChannel record = db_.Records()[0];
  record.gain = 3.0f;
  EXPECT_EQ(db_.WriteChannel(db_.FindChannelElement(db_.GetRootElement(), record), record), E_POINTER);
  EXPECT_EQ(db_.SaveRecords({record}), kSensCalSaveFailed);
  EXPECT_EQ(Read("user.xml").find("cal_gain"), std::string::npos);
}

TEST_F(SensCalDB, AFailedOpenKeepsTheEarlierStateAndSavesNothing) {
  const std::u16string good = Write("user.xml", kUserDatabase);
  ASSERT_EQ(db_.OpenUserDatabase(good), kSensCalNoError);
  EXPECT_EQ(db_.OpenUserDatabase(dir_.File("missing.xml")), kSensCalXmlError);
  EXPECT_EQ(db_.Records().size(), 2u);
  EXPECT_EQ(db_.SaveRecords(db_.Records()), kSensCalSaveFailed);
  EXPECT_EQ(Read("user.xml"), kUserDatabase);
}

TEST_F(SensCalDB, AMissingOrBrokenFileGivesTheParserCodeAndReason) {
  struct Case {
    std::u16string path;
    std::string start;
  } cases[] = {
      {u"", "MSXML Error: (0x800C0006) The system cannot locate the object specified."},
      {dir_.File("missing.xml"), "MSXML Error: (0x800C0006) "},
      {Write("bad.xml", "<r><cal_channel></r>"), "MSXML Error: (0xC00CE"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(db_.OpenUserDatabase(c.path), kSensCalXmlError);
    EXPECT_EQ(ErrorText().rfind(c.start, 0), 0u) << ErrorText();
    EXPECT_EQ(db_.OpenSchemes(c.path), kSensCalXmlError);
    EXPECT_EQ(db_.Error().detail.empty(), false);
  }
}

TEST(SensCalValues, ParsesDatesIntegersAndFloatsAsTheFileHoldsThem) {
  struct DateCase {
    const char16_t* text;
    std::optional<DATE> date;
  } dates[] = {
      {u"2024-03-07", QZRMakeDate(2024, 3, 7, 0, 0, 0)},
      {u" 2024-03-07 13:45:00", QZRMakeDate(2024, 3, 7, 0, 0, 0)},
      {u"24-03-07", QZRMakeDate(2024, 3, 7, 0, 0, 0)},
      {u"2024/03/07", QZRMakeDate(2024, 3, 7, 0, 0, 0)},
      {u"2024.03.07", QZRMakeDate(2024, 3, 7, 0, 0, 0)},
      {u"0100-01-01", -657434.0},
      {u"9999-12-31", 2958465.0},
      {u"2024-13-40", std::nullopt},
      {u"2024-02-30", std::nullopt},
      {u"07/03/2024", std::nullopt},
      {u"2024-03-07x", std::nullopt},
      {u"yesterday", std::nullopt},
      {u"", std::nullopt},
  };
  for (const DateCase& c : dates) EXPECT_EQ(senscal::ParseDate(c.text), c.date) << win32::ToUtf8(c.text);

  struct FloatCase {
    const char16_t* text;
    float value;
  } floats[] = {{u"1,5", 1.0f}, {u"   2.50000", 2.5f}, {u"-0.125", -0.125f}, {u"x", 0.0f}};
  for (const FloatCase& c : floats) EXPECT_FLOAT_EQ(senscal::ParseFloat(c.text), c.value) << win32::ToUtf8(c.text);

  struct IntegerCase {
    const char16_t* text;
    int32_t value;
  } integers[] = {{u"  42abc", 42}, {u"abc", 0}, {u"", 0}, {u"-3", -3}, {u"7 8", 7}};
  for (const IntegerCase& c : integers) EXPECT_EQ(senscal::ParseInteger(c.text), c.value) << win32::ToUtf8(c.text);

  EXPECT_EQ(senscal::FormatFloat(1.0f), u" 1.00000");
  EXPECT_EQ(senscal::FormatFloat(-12.5f), u"-12.50000");
  EXPECT_EQ(senscal::FormatDate(QZRMakeDate(2024, 3, 7, 18, 0, 0)), u"2024-03-07");
  EXPECT_EQ(senscal::FormatDate(-657435.0), u"");
}

const char* const kForceSchemes =
    "<schemes><free_cal_edit>2</free_cal_edit>"
    "<cal_scheme sensor_type=\"14\" unit_type=\"4\"><unit_suffix>N</unit_suffix>"
    "<step type=\"point_settle\"><msg>Settle</msg><duration>2000</duration></step>"
    "<step type=\"point_cal\"><msg>Load</msg><min_val>0</min_val><max_val>100.5</max_val><duration>2000</duration>"
    "</step><step type=\"bogus\"/><step/></cal_scheme>"
    "<cal_scheme sensor_type=\"14\" unit_type=\"4\"><step type=\"details_entry\"/></cal_scheme>"
    "<zeroing_scheme sensor_type=\"8\" unit_type=\"13\"><step type=\"point_entry\"/></zeroing_scheme>"
    "</schemes>";

TEST_F(SensCalDB, ReadsSchemesAndAssignsTheLastToStoredRecords) {
  ASSERT_EQ(db_.OpenUserDatabase(Write("user.xml",
                                       "<calibrations><cal_channel><index>1</index><unit>4</unit><type>14</type>"
                                       "<encoder_sn>EA1</encoder_sn></cal_channel>" +
                                           std::string(kUserDatabase + 14))),
            kSensCalNoError);
  ASSERT_EQ(db_.OpenSchemes(Write("schemes.xml", kForceSchemes)), kSensCalNoError);
  EXPECT_TRUE(db_.FreeCalibrationEdit());
  EXPECT_FALSE(db_.ShowEnumerationValues());
  ASSERT_EQ(db_.CalibrationSchemes().size(), 2u);
  const CQZRSensCalDBScheme& scheme = db_.CalibrationSchemes()[0];
  EXPECT_EQ(scheme.unitSuffix, u"N");
  ASSERT_EQ(scheme.steps.size(), 4u);
  EXPECT_EQ(scheme.steps[0].kind, SensCalStepKind::PointSettle);
  EXPECT_EQ(scheme.steps[0].durationMs, 2000);
  EXPECT_EQ(scheme.steps[1].kind, SensCalStepKind::PointCal);
  EXPECT_FLOAT_EQ(scheme.steps[1].maximum, 100.5f);
  EXPECT_EQ(scheme.steps[2].kind, SensCalStepKind::None);
  EXPECT_EQ(scheme.steps[3].kind, SensCalStepKind::None);
  EXPECT_EQ(db_.ZeroingSchemes()[0].kind, QZRSENSCAL_SCHT_ZEROING);
  EXPECT_EQ(db_.Records()[0].calibrationScheme, 1);
  EXPECT_FALSE(db_.Records()[0].zeroingScheme);
  EXPECT_EQ(db_.Records()[1].zeroingScheme, 0);
  EXPECT_EQ(CQZRSensCalDB::FindScheme(db_.CalibrationSchemes(), db_.Records()[0]), 0);
}

TEST_F(SensCalDB, SwitchesAndMissingSchemeAttributes) {
  struct Case {
    std::string text;
    UINT result;
    bool freeEdit;
  } cases[] = {
      {"<s/>", kSensCalNoError, false},
      {"<s><free_cal_edit>0</free_cal_edit></s>", kSensCalNoError, false},
      {"<s><free_cal_edit>2</free_cal_edit></s>", kSensCalNoError, true},
      {"<s><cal_scheme unit_type=\"1\"/></s>", kSensCalMissingSensorType, false},
      {"<s><cal_scheme sensor_type=\"1\"/></s>", kSensCalMissingUnitType, false},
      {"<s><zeroing_scheme sensor_type=\"1\"/></s>", kSensCalMissingUnitType, false},
  };
  for (const Case& c : cases) {
    CQZRSensCalDB db;
    EXPECT_EQ(db.OpenSchemes(Write("s.xml", c.text)), c.result) << c.text;
    EXPECT_EQ(db.FreeCalibrationEdit(), c.freeEdit) << c.text;
  }
}

TEST_F(SensCalDB, ErrorTextFollowsTheFlags) {
  struct Case {
    CQZRSensCalDbError error;
    std::string text;
  } cases[5];
  cases[0].error.flags = 0;
  cases[0].text = "";
  cases[1].error.Set(kSensCalNoLive);
  cases[1].text = "Failed to retrieve IQZRLive interface from a passed parameter.";
  cases[2].error.Set(kSensCalSaveFailed, static_cast<HRESULT>(0x80070002));
  cases[2].text = "Failed to save/update database file. (2) No such file or directory";
  cases[3].error.Set(4321);
  cases[3].text = "<STRING_04321_NOT_FOUND>";
  cases[4].error.Set(kSensCalSaveFailed, static_cast<HRESULT>(0x80070005));
  cases[4].text = "Failed to save/update database file. (5) Permission denied";
  for (const Case& c : cases) {
    std::u16string text;
    c.error.GetErrorText(CQZRAPILanguageDll(), text);
    EXPECT_EQ(win32::ToUtf8(text), c.text);
  }
  CQZRSensCalDbError dispatch;
  dispatch.Set(kSensCalSaveFailed, static_cast<HRESULT>(0x80040205));
  std::u16string text;
  dispatch.GetErrorText(CQZRAPILanguageDll(), text);
  EXPECT_EQ(win32::ToUtf8(text), "Failed to save/update database file. (0x80040205) IDispatch error #5");
}

// Two encoders: EA1 with a force sensor on input 1 and nothing on input 0,
// EB2 with a sensor bit on input 0 but no live channel there.
void TwoEncoders(ScriptedLive& live) {
  live.encoders = {{10, u"EA1", 0b10, 2}, {20, u"EB2", 0b01, 1}};
  live.channels = {{100, 10, 1, 14, 4}};
}

TEST_F(SensCalDB, EnumeratesEveryInputOfTheLiveEncoders) {
  ASSERT_EQ(db_.OpenUserDatabase(Write("user.xml", "<r/>")), kSensCalNoError);
  ASSERT_EQ(db_.OpenSchemes(Write("schemes.xml", kForceSchemes)), kSensCalNoError);
  CComPtr<ScriptedLive> live(new ScriptedLive);
  TwoEncoders(*live);
  CQZRSensCalDBChannels records;
  ASSERT_EQ(db_.EnumerateLive(live.p, records), kSensCalNoError);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].Type(), kSensCalNoSensor);
  EXPECT_EQ(records[0].active, false);
  EXPECT_EQ(records[1].Type(), 14);
  EXPECT_EQ(records[1].Unit(), 4);
  EXPECT_EQ(records[1].liveChannel, 100);
  EXPECT_EQ(records[1].active, true);
  EXPECT_EQ(records[1].calibrationScheme, 0);  // the first for a sensor seen the first time
  EXPECT_EQ(records[2].encoderSN, u"EB2");
  EXPECT_FALSE(records[2].type || records[2].active);
}

TEST_F(SensCalDB, EnumerationCopiesTheStoredRecordAndStopsOnALiveFailure) {
  ASSERT_EQ(db_.OpenUserDatabase(Write("user.xml",
                                       "<r><cal_channel><index>1</index><unit>4</unit><type>14</type><active>0</active>"
                                       "<cal_gain>3</cal_gain><encoder_sn>EA1</encoder_sn></cal_channel></r>")),
            kSensCalNoError);
  CComPtr<ScriptedLive> live(new ScriptedLive);
  TwoEncoders(*live);
  CQZRSensCalDBChannels records;
  ASSERT_EQ(db_.EnumerateLive(live.p, records), kSensCalNoError);
  EXPECT_FLOAT_EQ(records[1].Gain(), 3.0f);
  EXPECT_EQ(records[1].active, false);
  live->failing = "SensorType";
  EXPECT_EQ(db_.EnumerateLive(live.p, records), kSensCalEnumerationFailed);
  EXPECT_EQ(records.size(), 1u);
}

}  // namespace

namespace {

TEST(SensCalShippedFiles, TheSchemesAndTheTemplateOpen) {
  const std::string files = std::string(PERIPHERALS_TEST_DATA) + "/../files/";
  CQZRSensCalDB db;
  ASSERT_EQ(db.OpenUserDatabase(win32::WindowsPath(files + "qzrsenscal_user_data.xml")), kSensCalNoError);
  EXPECT_TRUE(db.Records().empty());
  ASSERT_EQ(db.OpenSchemes(win32::WindowsPath(files + "qzrsenscal_schemes.xml")), kSensCalNoError);
  EXPECT_FALSE(db.FreeCalibrationEdit());
  for (const CQZRSensCalDBSchemes* schemes : {&db.CalibrationSchemes(), &db.ZeroingSchemes()}) {
    ASSERT_FALSE(schemes->empty());
    for (const CQZRSensCalDBScheme& scheme : *schemes) {
      ASSERT_FALSE(scheme.steps.empty());
      // The wizard computes the result on entering the last step: every
      // scheme measures before it and closes on a message step.
      ASSERT_GE(scheme.steps.size(), 2u);
      EXPECT_EQ(scheme.steps.back().kind, SensCalStepKind::None);
      EXPECT_EQ(scheme.steps[scheme.steps.size() - 2].kind, SensCalStepKind::PointCal);
      for (size_t i = 0; i + 1 < scheme.steps.size(); ++i) {
        EXPECT_NE(scheme.steps[i].kind, SensCalStepKind::None);
        if (scheme.steps[i].kind == SensCalStepKind::PointCal) EXPECT_GT(scheme.steps[i].durationMs, 0);
      }
    }
  }
}

}  // namespace
