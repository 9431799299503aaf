// The calibration wizard driven as a user would, headless: the modal
// responder clicks its buttons and types into its fields, the stepped clock
// moves its settle steps on, and a scripted live control delivers samples.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "DialogDriving.h"
#include "NumericLocale.h"
#include "ScriptedLive.h"
#include "SteppedClock.h"
#include "TempDir.h"
#include "devices/peripherals/CQZRAPILanguageDll.h"
#include "devices/peripherals/CQZRSensCalDlg.h"
#include "win32/Dialog.h"
#include "win32/Responder.h"
#include "win32/UserMenu.h"
#include "win32/Time.h"
#include "win32/Utf.h"
#include "win32/Window.h"

namespace {

// One calibration scheme and one zeroing scheme for force sensors (type
// 14) in unit 11, each ending on a closing message step.
constexpr const char* kSchemes = R"(<qzrsenscal_schemes>
  <free_cal_edit>FREE</free_cal_edit>
  <cal_scheme sensor_type="14" unit_type="11"><unit_suffix>PU</unit_suffix>
    <step type="details_entry"><msg>Details</msg></step>
    <step type="point_entry"><msg>First value</msg><msg_invalid_entry>Out of range</msg_invalid_entry><min_val>-1000</min_val><max_val>1000</max_val></step>
    <step type="point_settle"><msg>Settle</msg><duration>5000</duration></step>
    <step type="point_cal"><msg>Measure</msg><duration>2000</duration></step>
    <step type="point_entry"><msg>Second value</msg><msg_invalid_entry>Out of range</msg_invalid_entry><min_val>-1000</min_val><max_val>1000</max_val></step>
    <step type="point_settle"><msg>Settle</msg><duration>5000</duration></step>
    <step type="point_cal"><msg>Measure</msg><duration>2000</duration></step>
    <step><msg>Done</msg></step>
  </cal_scheme>
  <zeroing_scheme sensor_type="14" unit_type="11"><unit_suffix>PU</unit_suffix>
    <step type="point_cal"><msg>Measure</msg><duration>1000</duration></step>
    <step><msg>Done</msg></step>
  </zeroing_scheme>
</qzrsenscal_schemes>)";

constexpr LONG kForce = 100;   // channel handle of input A
constexpr LONG kSecond = 101;  // input B

constexpr auto Text = testsupport::DialogItemText;
constexpr auto Click = testsupport::ClickButton;

void Type(HWND dialog, int id, const char16_t* text) { SetDlgItemText(dialog, id, text); }

class SensCalWizard : public ::testing::Test {
 protected:
  void SetUp() override {
    live_ = new ScriptedLive;
    live_->encoders = {{10, u"E1", 0b011, 3}};
    live_->channels = {{kForce, 10, 0, 14, 11}, {kSecond, 10, 1, 14, 11}};
    live_->ChannelOf(kForce).scale = 3.0f;
    live_->ChannelOf(kForce).offset = 1.0f;
    wizard_.SetLanguage(&language_);
    wizard_.SetLive(live_);
    wizard_.SetLogFilePath(dir_.File("qzrsenscal.log"));
    OpenFiles("0", "");
  }

  void OpenFiles(const std::string& freeEdit, const std::string& records) {
    std::string schemes = kSchemes;
    schemes.replace(schemes.find("FREE"), 4, freeEdit);
    std::ofstream(dir_.path() / "schemes.xml") << schemes;
    std::ofstream(dir_.path() / "user.xml") << "<qzrsenscal_user_data>" + records + "</qzrsenscal_user_data>";
    ASSERT_EQ(wizard_.Database().OpenUserDatabase(dir_.File("user.xml")), 22539u);
    ASSERT_EQ(wizard_.Database().OpenSchemes(dir_.File("schemes.xml")), 22539u);
  }

  // Runs the wizard with `drive` as the user; answers its result.
  INT_PTR Run(const std::function<void(HWND)>& drive) {
    responder_.OnDialog(CQZRSensCalDlg::IDD, [drive](HWND dialog) -> win32::ModalAnswer {
      drive(dialog);
      return std::nullopt;
    });
    return wizard_.RunModal(nullptr);
  }

  // Queues `count` samples of value v on a channel and lets one 50 ms tick drain them.
  void Deliver(HWND dialog, LONG channel, float v, int count) {
    for (int i = 0; i < count; ++i) live_->ChannelOf(channel).raw.push_back(v);
    Tick(dialog, 50);
  }
  void Tick(HWND dialog, int milliseconds) {
    clock_.Advance(std::chrono::milliseconds(milliseconds));
    SendMessage(dialog, WM_TIMER, CQZRSensCalDlg::kDrainTimer, 0);
  }

  // One measuring point of the calibration: value, settle, measure.
  void Point(HWND dialog, const char16_t* nominal, float measured) {
    Type(dialog, CQZRSensCalDlg::kUserEntryId, nominal);
    Click(dialog, CQZRSensCalDlg::kNextId);
    Tick(dialog, 5000);
    // 2000 ms at 256 samples a second: 512 samples, then the step ends by itself.
    Deliver(dialog, kForce, measured, 511);
    Deliver(dialog, kForce, measured, 1);
  }

  // Selects the input at `position` under the first encoder of the tree.
  static void SelectInput(HWND dialog, int position) {
    HWND tree = GetDlgItem(dialog, CQZRSensCalDlg::kTreeId);
    HTREEITEM encoder = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    HTREEITEM item = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(encoder)));
    for (int i = 0; i < position; ++i)
      item = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)));
    SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
  }

  std::vector<std::u16string> BoxTexts() const {
    std::vector<std::u16string> texts;
    for (const auto& request : responder_.Requests())
      if (request.kind == win32::ModalKind::MessageBox) texts.push_back(request.text);
    return texts;
  }

  std::string File(const std::string& name) const {
    std::ifstream file(dir_.path() / name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

  // Wall time from today, for the calibration dates.
  testsupport::SteppedClock clock_{std::chrono::hours(1), std::chrono::system_clock::now()};
  TempDir dir_;
  CQZRAPILanguageDll language_;
  CComPtr<ScriptedLive> live_;
  CQZRSensCalDlg wizard_;
  win32::ScriptedResponder responder_;
};

TEST_F(SensCalWizard, ACalibrationRunsItsStepsComputesGainAndOffsetAndIsSaved) {
  const INT_PTR result = Run([&](HWND dialog) {
    EXPECT_EQ(Text(dialog, CQZRSensCalDlg::kEncoderSerialId), u"E1");
    EXPECT_EQ(Text(dialog, CQZRSensCalDlg::kPhysicalId), u"Channel A");
    Click(dialog, CQZRSensCalDlg::kCalibrateId);
    ASSERT_EQ(wizard_.Mode(), CQZRSensCalDlg::kCalibrating);
    EXPECT_EQ(Text(dialog, CQZRSensCalDlg::kCalibrateId), u"&Cancel");
    EXPECT_EQ(live_->ChannelOf(kForce).scale, 1.0f) << "the steps see the raw channel";
    EXPECT_EQ(live_->ChannelOf(kForce).offset, 0.0f);
    Type(dialog, CQZRSensCalDlg::kSensorSerialId, u"FS-7");
    Type(dialog, CQZRSensCalDlg::kReminderId, u"30");
    Click(dialog, CQZRSensCalDlg::kNextId);

    Type(dialog, CQZRSensCalDlg::kUserEntryId, u"0");
    Click(dialog, CQZRSensCalDlg::kNextId);
    ASSERT_EQ(wizard_.StepIndex(), 2);
    Tick(dialog, 4950);
    EXPECT_EQ(wizard_.StepIndex(), 2) << "settling lasts 5000 ms";
    Tick(dialog, 50);
    ASSERT_EQ(wizard_.StepIndex(), 3);
    Deliver(dialog, kForce, 0.2f, 511);
    EXPECT_EQ(wizard_.StepIndex(), 3) << "one sample short of 512";
    Deliver(dialog, kForce, 0.2f, 1);
    ASSERT_EQ(wizard_.StepIndex(), 4);
    Point(dialog, u"100", 10.2f);
    ASSERT_EQ(wizard_.StepIndex(), 7);
    EXPECT_EQ(Text(dialog, CQZRSensCalDlg::kNextId), u"&Finish");
    Click(dialog, CQZRSensCalDlg::kNextId);
    ASSERT_EQ(wizard_.Mode(), CQZRSensCalDlg::kIdle);

    // The channel now reads nominal values: v × 10 − 2.
    EXPECT_FLOAT_EQ(live_->ChannelOf(kForce).scale, 10.0f);
    EXPECT_NEAR(live_->ChannelOf(kForce).offset, 2.0f, 1e-5);
    live_->ChannelOf(kForce).raw = {5.2f};
    float reading = 0;
    LONG count = 1;
    live_->ReadChannelData(kForce, &reading, &count, nullptr);
    EXPECT_NEAR(reading, 50.0f, 1e-4);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, CQZRSensCalDlg::kApplyId)));

    // Unsaved: closing asks, and No keeps the wizard open.
    responder_.OnMessageBox(u"without saving", IDNO, 1);
    Click(dialog, CQZRSensCalDlg::kCloseId);
    ASSERT_TRUE(IsWindow(dialog));
    Click(dialog, CQZRSensCalDlg::kApplyId);
    Click(dialog, CQZRSensCalDlg::kCloseId);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(BoxTexts().size(), 1u) << "after Apply the wizard closes without asking";
  EXPECT_EQ(live_->ChannelOf(kForce).scale, 3.0f) << "closing puts back the values the wizard found";
  EXPECT_EQ(live_->ChannelOf(kForce).offset, 1.0f);

  const CQZRSensCalDBChannel& record = wizard_.Records()[0];
  EXPECT_FLOAT_EQ(record.Gain(), 10.0f);
  EXPECT_NEAR(record.Offset(), 2.0f, 1e-5);
  EXPECT_EQ(record.sensorSN, u"FS-7");
  EXPECT_EQ(record.reminderDays, 30);
  EXPECT_TRUE(record.calibrationDate && record.zeroingDate);
  const std::string saved = File("user.xml");
  EXPECT_NE(saved.find("<sn>FS-7</sn>"), std::string::npos) << saved;
  EXPECT_NE(saved.find("<cal_remind>30</cal_remind>"), std::string::npos) << saved;
  EXPECT_NE(File("qzrsenscal.log").find("FS-7"), std::string::npos);
}

// Both refusals cancel the run and give the channel its values back.
TEST_F(SensCalWizard, PointsThatGiveNoLineAreRefused) {
  struct Case {
    const char16_t* secondNominal;
    float secondMeasured;
  };
  for (const Case& refused : {Case{u"0", 10.2f}, Case{u"100", 0.2f}}) {
    Run([&](HWND dialog) {
      Click(dialog, CQZRSensCalDlg::kCalibrateId);
      Click(dialog, CQZRSensCalDlg::kNextId);
      Point(dialog, u"0", 0.2f);
      responder_.OnMessageBox(u"too close", IDOK, 1);
      Point(dialog, refused.secondNominal, refused.secondMeasured);
      EXPECT_EQ(wizard_.Mode(), CQZRSensCalDlg::kIdle);
      EXPECT_EQ(live_->ChannelOf(kForce).scale, 3.0f);
      EXPECT_EQ(live_->ChannelOf(kForce).offset, 1.0f);
      EXPECT_FALSE(wizard_.Modified());
      Click(dialog, CQZRSensCalDlg::kCloseId);
    });
    ASSERT_FALSE(BoxTexts().empty());
    EXPECT_EQ(win32::ToUtf8(BoxTexts().back()),
              "The calibration calculation failed because the two acquired points were too close.");
    EXPECT_EQ(responder_.Requests().back().caption, u"Calibration calculation failed...");
    EXPECT_FALSE(wizard_.Records()[0].gain.has_value());
  }
}

TEST_F(SensCalWizard, AnEntryOutsideTheStepsRangeKeepsTheStep) {
  Run([&](HWND dialog) {
    Click(dialog, CQZRSensCalDlg::kCalibrateId);
    Click(dialog, CQZRSensCalDlg::kNextId);
    EXPECT_NE(Text(dialog, CQZRSensCalDlg::kMessageId).find(u"-1000.000 to 1000.000 PU range"), std::u16string::npos);
    responder_.OnMessageBox(u"Out of range", IDOK, 1);
    Type(dialog, CQZRSensCalDlg::kUserEntryId, u"1500");
    Click(dialog, CQZRSensCalDlg::kNextId);
    EXPECT_EQ(wizard_.StepIndex(), 1);
    Click(dialog, CQZRSensCalDlg::kCalibrateId);  // cancels
    EXPECT_EQ(wizard_.Mode(), CQZRSensCalDlg::kIdle);
    Click(dialog, CQZRSensCalDlg::kCloseId);
  });
  EXPECT_EQ(responder_.Requests().size(), 2u);
}

TEST_F(SensCalWizard, ZeroingAnUncalibratedSensorAsksFirst) {
  Run([&](HWND dialog) {
    responder_.OnMessageBox(u"NOT recommended", IDNO, 1);
    Click(dialog, CQZRSensCalDlg::kZeroId);
    EXPECT_EQ(wizard_.Mode(), CQZRSensCalDlg::kIdle) << "No: nothing runs";
    responder_.OnMessageBox(u"NOT recommended", IDYES, 1);
    Click(dialog, CQZRSensCalDlg::kZeroId);
    ASSERT_EQ(wizard_.Mode(), CQZRSensCalDlg::kZeroing);
    EXPECT_EQ(live_->ChannelOf(kForce).scale, 3.0f) << "a zeroing keeps the stored gain";
    EXPECT_EQ(live_->ChannelOf(kForce).offset, 0.0f);
    Deliver(dialog, kForce, 0.5f, 256);
    Click(dialog, CQZRSensCalDlg::kNextId);
    EXPECT_EQ(wizard_.Mode(), CQZRSensCalDlg::kIdle);
    EXPECT_FLOAT_EQ(live_->ChannelOf(kForce).offset, 1.5f) << "the mean of 0.5 × 3";
    responder_.OnMessageBox(u"without saving", IDYES, 1);
    Click(dialog, CQZRSensCalDlg::kCloseId);
  });
  EXPECT_FLOAT_EQ(wizard_.Records()[0].Offset(), 1.5f);
  EXPECT_NE(File("qzrsenscal.log").find(" - Sensor Serial Number           : ---\r\n"), std::string::npos)
      << File("qzrsenscal.log");
  EXPECT_TRUE(wizard_.Records()[0].zeroingDate.has_value());
  EXPECT_FALSE(wizard_.Records()[0].gain.has_value());
}

// Browsing stores only what was typed: an absent value stays absent, and a
// stored gain keeps its digits beyond the four shown.
TEST_F(SensCalWizard, BrowsingStoresOnlyWhatWasTyped) {
  OpenFiles("1", "<cal_channel><index>1</index><unit>11</unit><type>14</type><encoder_sn>E1</encoder_sn>"
                 "<cal_gain>1.234567</cal_gain></cal_channel>");
  Run([&](HWND dialog) {
    const auto select = [&](int position) { SelectInput(dialog, position); };
    EXPECT_EQ(Text(dialog, CQZRSensCalDlg::kSensorSerialId), u"---");
    select(1);
    EXPECT_EQ(Text(dialog, CQZRSensCalDlg::kGainId), u"1.2346");
    select(0);
    select(1);
    EXPECT_FALSE(wizard_.Modified()) << "nothing was typed";
    Type(dialog, CQZRSensCalDlg::kSensorSerialId, u"typed");
    select(0);
    EXPECT_TRUE(wizard_.Modified());
    responder_.OnMessageBox(u"without saving", IDYES, 1);
    Click(dialog, CQZRSensCalDlg::kCloseId);
  });
  const CQZRSensCalDBChannel& first = wizard_.Records()[0];
  EXPECT_FALSE(first.sensorSN || first.reminderDays || first.offset || first.gain);
  const CQZRSensCalDBChannel& second = wizard_.Records()[1];
  EXPECT_EQ(second.sensorSN, u"typed");
  EXPECT_FLOAT_EQ(second.Gain(), 1.234567f);
  EXPECT_FALSE(second.offset.has_value());
}

// The gain and offset fields show "." as the point under a decimal-comma
// locale, as the numeric edit reads it: a digit the user changes in a shown
// gain is stored with its decimals.
TEST_F(SensCalWizard, AShownGainKeepsItsPointUnderADecimalCommaLocale) {
  const NumericLocale spanish("es_ES.UTF-8");
  OpenFiles("1", "<cal_channel><index>0</index><unit>11</unit><type>14</type><encoder_sn>E1</encoder_sn>"
                 "<cal_gain>1.25</cal_gain><cal_offset>-0.5</cal_offset></cal_channel>");
  Run([&](HWND dialog) {
    SelectInput(dialog, 0);
    EXPECT_EQ(Text(dialog, CQZRSensCalDlg::kGainId), u"1.2500");
    EXPECT_EQ(Text(dialog, CQZRSensCalDlg::kOffsetId), u"-0.5000");
    Type(dialog, CQZRSensCalDlg::kGainId, (Text(dialog, CQZRSensCalDlg::kGainId) + u"7").c_str());
    SelectInput(dialog, 1);
    responder_.OnMessageBox(u"without saving", IDYES, 1);
    Click(dialog, CQZRSensCalDlg::kCloseId);
  });
  EXPECT_FLOAT_EQ(wizard_.Records()[0].Gain(), 1.25007f);
  EXPECT_FLOAT_EQ(wizard_.Records()[0].Offset(), -0.5f);
}

TEST_F(SensCalWizard, AMeasuringStepWithoutRoomForASampleCancelsTheRun) {
  live_->ChannelOf(kForce).rate = 0.5f;  // truncated to 0 samples a second
  Run([&](HWND dialog) {
    responder_.OnMessageBox(u"NOT recommended", IDYES, 1);
    responder_.OnMessageBox(u"too close", IDOK, 1);
    Click(dialog, CQZRSensCalDlg::kZeroId);
    EXPECT_EQ(wizard_.Mode(), CQZRSensCalDlg::kIdle);
    EXPECT_EQ(live_->ChannelOf(kForce).offset, 1.0f);
    Click(dialog, CQZRSensCalDlg::kCloseId);
  });
  EXPECT_EQ(BoxTexts().size(), 2u);
}

TEST_F(SensCalWizard, TheSystemMenuOpensTheComponentListAndTheButtonTheLegend) {
  Run([&](HWND dialog) {
    char16_t item[64] = {};
    GetMenuString(GetSystemMenu(dialog, FALSE), CQZRSensCalDlg::kAboutCommand, item, 64, MF_BYCOMMAND);
    EXPECT_EQ(std::u16string(item), u"&About...");
    responder_.OnDialog(3616, 1, 1);
    responder_.OnDialog(2656, IDOK, 1);
    SendMessage(dialog, WM_SYSCOMMAND, CQZRSensCalDlg::kAboutCommand, 0);
    Click(dialog, CQZRSensCalDlg::kLegendId);
    Click(dialog, CQZRSensCalDlg::kCloseId);
  });
  std::vector<UINT> dialogs;
  for (const auto& request : responder_.Requests())
    if (request.kind == win32::ModalKind::Dialog) dialogs.push_back(request.templateId);
  EXPECT_EQ(dialogs, (std::vector<UINT>{2657, 3616, 2656}));
}

}  // namespace
