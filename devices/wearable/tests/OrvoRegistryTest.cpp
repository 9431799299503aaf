// Received texts become typed objects by name; everything else gives nothing.
#include <gtest/gtest.h>

#include <memory>

#include "devices/wearable/commands/ConnectionCommands.h"
#include "devices/wearable/commands/DeviceInfoCommands.h"
#include "devices/wearable/protocol/CommandFactory.h"

namespace {

using namespace QZR::Orvo::Commands;

TEST(OrvoRegistry, BuildsTheClassOfTheNameFilledFromTheText) {
  const auto object = CommandFactory::Instance().Create(
      R"({"ID":"GetDeviceInfo","Status":0,"Content":{"ProductNumber":"P","SerialNumber":"0042"}})");
  // The cast gives null both for a missing object and for one of another class, so this one check
  // covers both, and the assertion stops the test before info is read.
  const auto info = std::dynamic_pointer_cast<CommandGetDeviceInfoResponse>(object);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->info.serialNumber, "0042");

  // With a status other than 0 the content is left unread: the text carries serial number "1", yet
  // the field stays empty.
  const auto failed = std::dynamic_pointer_cast<CommandGetDeviceInfoResponse>(
      CommandFactory::Instance().Create(R"({"ID":"GetDeviceInfo","Status":5,"Content":{"SerialNumber":"1"}})"));
  ASSERT_TRUE(failed) << "a device error still makes the answer";
  EXPECT_EQ(failed->Status, 5);
  EXPECT_EQ(failed->info.serialNumber, "");

  // This text has no Status of its own at the top level, and the object is built all the same.
  EXPECT_TRUE(std::dynamic_pointer_cast<EventDeviceStatusChangedResponse>(
      CommandFactory::Instance().Create(R"({"ID":"DeviceStatusChanged","Content":{"Status":"Busy"}})")));
}

// Each class is entered under its own name: a name given twice would
// shrink the table.
TEST(OrvoRegistry, HoldsOneEntryForEachOfTheHundredAndThreeNames) {
  EXPECT_EQ(CommandFactory::Instance().Size(), 103u);
}

TEST(OrvoRegistry, MissesGiveNothing) {
  // Among the misses: a name in the wrong case, an array around the object, no ID, an ID that is a
  // number, a text cut short and an empty one.
  const char* misses[] = {
      R"({"ID":"getdeviceinfo","Status":0,"Content":{}})",
      R"({"ID":"DeviceConnection","Content":{"Connected":1}})",
      R"([{"ID":"GetDeviceInfo"}])",
      R"({"Status":0,"Content":{}})",
      R"({"ID":7,"Status":0})",
      R"({"ID":"GetDeviceInfo","Sta)",
      "",
  };
  for (const char* text : misses) EXPECT_FALSE(CommandFactory::Instance().Create(text)) << text;
}

}  // namespace
