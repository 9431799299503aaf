// The device information and settings commands over the simulator: what
// each request carries and how each answer is read.
#include <gtest/gtest.h>

#include <cstring>

#include "OrvoTestSupport.h"

namespace {

using namespace orvotest;

class OrvoDeviceSettings : public EmulatorTest {
 protected:
  // As a member of the derived fixture, the clock is built after the EmulatorTest base and
  // destroyed before it, so it covers the test bodies but not the base's constructor.
  FastClock clock;
};

TEST_F(OrvoDeviceSettings, RequestsCarryTheirMembersAsTheRecorderExpectsThem) {
  // The recorder must exist before OpenOne can open it. Device 0 of the library is then
  // recorders[0].
  EmulatedRecorders recorders(1);
  OpenOne();
  const OrvoDateTime when{2024, 3, 7, 9, 5, 0};
  struct Case {
    const char* id;
    std::function<ORVO_STATUS()> call;
    nlohmann::json content;
  };
  // The contrast keeps only its low 8 bits, so 300 is sent as 300 - 256 = 44. Date and time parts
  // are padded to two digits. Sound type 2 travels as "Prompt" and 0 as "Feedback". Language 8
  // becomes an empty text, and the request is still sent and succeeds.
  const std::vector<Case> cases = {
      {"SetDeviceScreenContrast", [&] { return orvo->ORVO_DeviceSetContrast(0, 300); }, {{"Contrast", 44}}},
      {"SetDeviceDateTime", [&] { return orvo->ORVO_DeviceSetDateTime(0, &when); },
       {{"Date", "2024-03-07"}, {"Time", "09:05:00"}}},
      {"SetDeviceSoundVolume", [&] { return orvo->ORVO_DeviceSetSoundVolume(0, 2, 7); },
       {{"Type", "Prompt"}, {"Volume", 7}}},
      {"SetDeviceSoundVolume", [&] { return orvo->ORVO_DeviceSetSoundVolume(0, 0, 7); },
       {{"Type", "Feedback"}, {"Volume", 7}}},
      {"RestrictedSetDeviceLanguage", [&] { return orvo->ORVO_DeviceSetLanguage(0, 8); }, {{"Language", ""}}},
      {"RestrictedSetDeviceLanguage", [&] { return orvo->ORVO_DeviceSetLanguage(0, 6); }, {{"Language", "DE"}}},
      {"SetVariable", [&] { return orvo->ORVO_DeviceSetVariable(0, "Gain", -3); }, {{"Name", "Gain"}, {"Value", -3}}},
      {"RestoreDefaultPrograms", [&] { return orvo->ORVO_DeviceRestoreDefaultPrograms(0); }, nlohmann::json::object()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.call(), 0u) << c.id;
    // Compared right after each call, because some ids occur twice and the later request would
    // hide the earlier one.
    EXPECT_EQ(LastContent(recorders[0], c.id), c.content) << c.id;
  }
  // The sound type is both input and output: 2 asks for "Prompt", and the answer then overwrites
  // it with 1. The reserved bytes start as 9 to show that the call clears them.
  OrvoSoundVolume volume{2, 0, {9, 9, 9}};
  ASSERT_EQ(orvo->ORVO_DeviceGetSoundVolume(0, &volume), 0u);
  EXPECT_EQ(LastContent(recorders[0], "GetDeviceSoundVolume"), (nlohmann::json{{"Type", "Prompt"}}));
  EXPECT_EQ(volume.soundType, 1);
  EXPECT_EQ(volume.volume, 5);
  EXPECT_EQ(volume.reserved[0], 0);
}

TEST_F(OrvoDeviceSettings, AnswersAreReadMemberByMemberAndStatusesZeroFill) {
  EmulatedRecorders recorders(1);
  OpenOne();
  auto& recorder = recorders[0];

  // Parts without leading zeros are read as well, although the library itself sends them padded.
  recorder.SetReply("GetDeviceDateTime", {.content = nlohmann::json{{"Date", "2024-3-7"}, {"Time", "9:5:0"}}});
  OrvoDateTime time{};
  ASSERT_EQ(orvo->ORVO_DeviceGetDateTime(0, &time), 0u);
  EXPECT_EQ(time.year, 2024);
  EXPECT_EQ(time.month, 3);
  EXPECT_EQ(time.day, 7);
  EXPECT_EQ(time.hour, 9);
  EXPECT_EQ(time.minute, 5);

  struct Battery {
    nlohmann::json content;
    int status;
    OrvoBatteryStatus expected;
  };
  // The second case shows that a wrongly typed "Charging" leaves only its own field at 0, while
  // the charge and voltage read before it are kept. In the third case the status decides, and the
  // 87 in the content is not used.
  const Battery batteries[] = {
      {{{"SOC", 87}, {"Voltage", 3950}, {"Charging", true}}, 0, {87, 0, 3950, 1, 0}},
      {{{"SOC", 87}, {"Voltage", 3950}, {"Charging", 1}}, 0, {87, 0, 3950, 0, 0}},  // a number is no boolean
      {{{"SOC", 87}}, 9, {0, 0, 0, 0, 0}},  // status 9: the defaults
  };
  for (const auto& b : batteries) {
    recorder.SetReply("GetBatteryStatus", {.status = b.status, .content = b.content});
    OrvoBatteryStatus battery;
    // The 0xAA fill makes any byte the call does not write show up in the memcmp below, reserved
    // bytes included.
    std::memset(&battery, 0xAA, sizeof battery);
    const ORVO_STATUS status = orvo->ORVO_DeviceGetBatteryStatus(0, &battery);
    // The caller gets the recorder's status and a zeroed structure together, so an error does not
    // mean that the output was left alone.
    EXPECT_EQ(status, b.status ? OrvoStatus(ORVO_CLASS_DEVICE_ERROR, b.status) : 0u) << b.content.dump();
    EXPECT_EQ(std::memcmp(&battery, &b.expected, sizeof battery), 0) << b.content.dump();
  }

  recorder.SetReply("GetDeviceScreenBrightness", {.status = 9});
  uint8_t brightness = 77;
  EXPECT_EQ(orvo->ORVO_DeviceGetBrightness(0, &brightness), OrvoStatus(ORVO_CLASS_DEVICE_ERROR, 9));
  EXPECT_EQ(brightness, 0) << "status 9 writes the answer's zero";
  recorder.SetReply("GetDeviceLanguage", {.content = nlohmann::json{{"Language", "en"}}});
  // Starting from 5 shows that the 0 below is written by the call.
  int32_t language = 5;
  EXPECT_EQ(orvo->ORVO_DeviceGetLanguage(0, &language), 0u);
  EXPECT_EQ(language, 0);
  uint16_t temperature = 0;
  recorder.SetReply("GetTemperature", {.content = nlohmann::json{{"Temperature", -4}}});
  EXPECT_EQ(orvo->ORVO_DeviceGetTemperature(0, &temperature), 0u);
  // The temperature is signed but handed out in an unsigned 16-bit field: -4 arrives as 65532 and
  // has to be cast back.
  EXPECT_EQ(static_cast<int16_t>(temperature), -4);

  // Device information: the cache without asking, fresh values when asked.
  recorder.SetReply("GetDeviceInfo", {.content = nlohmann::json{{"ProductNumber", std::string(40, 'P')}}});
  OrvoDeviceInfo info{};
  ASSERT_EQ(orvo->ORVO_DeviceGetInfo(0, &info, 1), 0u);
  // The 40 characters are cut to 31, which leaves room for the terminator that building the string
  // here depends on.
  EXPECT_EQ(std::string(info.productNumber), std::string(31, 'P'));
  // The last argument chooses the source: 1 asks the recorder and 0 takes the cache. The fresh
  // read above does not update the cache, so the product number from the open comes back.
  ASSERT_EQ(orvo->ORVO_DeviceGetInfo(0, &info, 0), 0u);
  EXPECT_STREQ(info.productNumber, "TSL-2") << "the cache stays as the open left it";

  // A message is dismissed without a word about what came of it.
  recorder.SetReply("DismissMessage", {.status = 3});
  EXPECT_EQ(orvo->ORVO_DeviceDismissMessage(0), 0u);
  orvo->ORVO_DeviceClose(0);
  EXPECT_EQ(orvo->ORVO_DeviceDismissMessage(0), 0u);
  // Unlike the dismissal, which answers 0 even after the close, a read on a closed device reports
  // that it is not connected.
  EXPECT_EQ(orvo->ORVO_DeviceGetBrightness(0, &brightness), OrvoStatus(ORVO_CLASS_NOT_CONNECTED, 0));
}

TEST_F(OrvoDeviceSettings, PowerEventsReachTheCallerWithTheirCodes) {
  EmulatedRecorders recorders(1);
  OpenOne();
  recorders[0].SendEvent("DevicePowerChange", {{"PowerOn", true}});
  recorders[0].SendEvent("BatteryPowerChange", {{"ExtSource", false}});
  recorders[0].SendEvent("BatteryLevelCritical", {{"SOC", 3}});
  // Events arrive on their own time, so each check waits for its code instead of looking once.
  EXPECT_TRUE(monitor.WaitFor(10, 0));
  EXPECT_TRUE(monitor.WaitFor(11, 0));
  EXPECT_TRUE(monitor.WaitFor(21, 0));
  // Checked only after all three events have reached the caller, so that a request set off by one
  // of them has had its chance to be sent.
  EXPECT_TRUE(LastContent(recorders[0], "SwitchToServicePort").is_null()) << "not in service mode: nothing sent";
}

}  // namespace
