// The JSON envelope of requests, answers and events, and the contents of
// the connection commands.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "devices/wearable/commands/ConnectionCommands.h"
#include "devices/wearable/commands/DeviceInfoCommands.h"
#include "devices/wearable/link/LinkEngine.h"
#include "devices/wearable/link/PendingRequests.h"
#include "devices/wearable/protocol/CommandFactory.h"

namespace {

using namespace QZR::Orvo::Commands;

TEST(OrvoCommands, PrintsARequestWithoutContentAsFourLines) {
  // The whole text is compared, so this fixes the layout too: one space of indent, and keys in
  // alphabetical order, as nlohmann::json keeps them. A request has no "Status" member.
  EXPECT_EQ(CommandFactory::Instance().BuildRequestText<CommandGetDeviceInfoRequest>(),
            "{\n \"Content\": {},\n \"ID\": \"GetDeviceInfo\"\n}");
}

// The results are 0 for a good answer, 2 for another command's name, 102 for a nonzero status and
// 115 for a text that cannot be read. A nonzero status wins over the content: status 3 with an
// empty "Content" gives 102, while status 0 with the unknown name "Sleeping" gives 115. A missing
// "Status" is a failure too, even when the content is good.
TEST(OrvoCommands, FromTextTellsNameStatusAndParseFailuresApart) {
  struct Case {
    const char* text;
    int16_t result;
    int32_t status;
  };
  // "Status" is a number by the protocol's rules: a float counts by its
  // integer part and a boolean as 0 or 1; a text is no status.
  const Case answers[] = {
      {R"({"ID":"GetDeviceStatus","Status":0,"Content":{"Status":"Busy"}})", 0, 0},
      {R"({"ID":"GetDeviceInfo","Status":0,"Content":{}})", 2, 0},
      {R"({"ID":"GetDeviceStatus","Status":3,"Content":{}})", 102, 3},
      {R"({"ID":"GetDeviceStatus","Status":9.0,"Content":{}})", 102, 9},
      {R"({"ID":"GetDeviceStatus","Status":true,"Content":{}})", 102, 1},
      {R"({"ID":"GetDeviceStatus","Status":"3","Content":{}})", 115, 0},
      {R"({"ID":"GetDeviceStatus","Status":0,"Content":{"Status":"Sleeping"}})", 115, 0},
      {R"({"ID":"GetDeviceStatus","Content":{"Status":"Busy"}})", 115, 0},
      {R"({"ID":"GetDeviceStatus",)", 115, 0},
  };
  for (const auto& c : answers) {
    // A new object for each case keeps the status of one text from showing up in the next.
    CommandGetDeviceStatusResponse answer;
    EXPECT_EQ(answer.FromText(c.text), c.result) << c.text;
    EXPECT_EQ(answer.Status, c.status) << c.text;
  }
  CommandGetDeviceStatusResponse busy;
  busy.FromText(answers[0].text);
  // "Busy" is value 3 in the DeviceStatus table.
  EXPECT_EQ(busy.deviceStatus, 3);

  CommandGetDeviceInfoRequest request;
  // A request reports an unreadable text as 1 where an answer reports 115; a wrong name is 2 for
  // both. The last check reads back the request's own printed text.
  EXPECT_EQ(request.FromText("{"), 1);
  EXPECT_EQ(request.FromText(R"({"ID":"GetBatteryStatus","Content":{}})"), 2);
  EXPECT_EQ(request.FromText(request.ToText()), 0);
}

TEST(OrvoCommands, EventsReadWithoutStatusAndAnswersPrintOne) {
  EventEncoderStatusChanged event;
  // An event has no "Status", and its absence is no failure here as it is for an answer. The names
  // become table values: "Locked" is 5 and "Ready" is 0.
  EXPECT_EQ(event.FromText(R"({"ID":"EncoderStatusChanged","Content":{"NewStatus":"Locked","PrevStatus":"Ready"}})"), 0);
  EXPECT_EQ(event.newStatus, 5);
  EXPECT_EQ(event.prevStatus, 0);

  CommandGetDeviceStatusResponse answer;
  // A negative status must survive printing and reading with its sign. Being nonzero, it turns the
  // result into 102 although the text itself is well formed.
  answer.Status = -1;
  answer.deviceStatus = 3;
  CommandGetDeviceStatusResponse back;
  EXPECT_EQ(back.FromText(answer.ToText()), 102);
  EXPECT_EQ(back.Status, -1);
}

TEST(OrvoCommands, OpenConnectionWritesOnlyTheKeysItsValuesAllow) {
  struct Case {
    ConnectionConfig config;
    const char* content;
  };
  // The values are operation mode, EMG type, notch frequency, bandpass and harmonics, in that
  // order. A notch frequency of 55 or an EMG type of 7 is not in its table, so its key is left
  // out. Operation mode 2 has a name, "Autonomous", yet its key is left out as well. The two
  // booleans are written in each case.
  const Case cases[] = {
      {{0, 0, 0, true, false},
       R"({"Bandpass":true,"EMGType":"RAW","Harmonics":false,"NotchFreq":0,"OperationMode":"Computerized"})"},
      {{1, 1, 55, true, false}, R"({"Bandpass":true,"EMGType":"RMS","Harmonics":false,"OperationMode":"RemoteControl"})"},
      {{2, 0, 50, true, false}, R"({"Bandpass":true,"EMGType":"RAW","Harmonics":false,"NotchFreq":50})"},
      {{0, 7, 60, false, true}, R"({"Bandpass":false,"Harmonics":true,"NotchFreq":60,"OperationMode":"Computerized"})"},
      {{}, R"({"Bandpass":false,"EMGType":"RAW","Harmonics":false,"NotchFreq":0,"OperationMode":"Computerized"})"},
  };
  for (const auto& c : cases) {
    const auto text = CommandFactory::Instance().BuildRequestText<CommandOpenConnectionRequest>(c.config);
    // Parsing and dumping again removes the line breaks and indents, so only keys and values are
    // compared.
    EXPECT_EQ(nlohmann::json::parse(text).at("Content").dump(), c.content);
  }
  // A request built without a config differs from one given an empty config: bandpass is on, the
  // notch frequency is 50 and the mode is "RemoteControl", where the empty config above gives off,
  // 0 and "Computerized".
  EXPECT_EQ(nlohmann::json::parse(CommandOpenConnectionRequest().ToText()).at("Content").dump(),
            R"({"Bandpass":true,"EMGType":"RAW","Harmonics":false,"NotchFreq":50,"OperationMode":"RemoteControl"})")
      << "the request's own defaults";
}

TEST(OrvoCommands, ConnectionConfigReadsByItsRules) {
  struct Case {
    const char* content;
    ConnectionConfig expected;
  };
  // A member that does not read never fails the whole answer, but it affects what follows. The
  // unknown EMG type "MAV" ends the reading, so the notch frequency stays 0 and bandpass stays
  // false although the text says true. Once bandpass is reached, a missing one or the number 1
  // gives true. The notch frequency follows the number rules: 55.9 becomes 55 and true becomes 1.
  const Case cases[] = {
      {R"({"OperationMode":"Autonomous","EMGType":"RMS","NotchFreq":60,"Bandpass":false,"Harmonics":true})",
       {2, 1, 60, false, true}},
      {R"({"OperationMode":"Autonomous","EMGType":"RMS","NotchFreq":55.9})", {2, 1, 55, true, false}},
      {R"({"OperationMode":"Autonomous","EMGType":"MAV","NotchFreq":60,"Bandpass":true})", {2, 0, 0, false, false}},
      {R"({"OperationMode":"Computerized","EMGType":"RAW","NotchFreq":true,"Bandpass":1,"Harmonics":false})",
       {0, 0, 1, true, false}},
  };
  for (const auto& c : cases) {
    CommandGetConnectionConfigResponse answer;
    const std::string text = std::string(R"({"ID":"GetConnectionConfig","Status":0,"Content":)") + c.content + "}";
    EXPECT_EQ(answer.FromText(text), 0) << c.content;
    EXPECT_EQ(answer.config.operationMode, c.expected.operationMode) << c.content;
    EXPECT_EQ(answer.config.emgType, c.expected.emgType) << c.content;
    EXPECT_EQ(answer.config.notchFrequency, c.expected.notchFrequency) << c.content;
    EXPECT_EQ(answer.config.bandpass, c.expected.bandpass) << c.content;
    EXPECT_EQ(answer.config.harmonics, c.expected.harmonics) << c.content;
  }
}

TEST(OrvoCommands, DeviceInfoStopsAtTheFirstMemberThatDoesNotRead) {
  CommandGetDeviceInfoResponse answer;
  EXPECT_EQ(answer.FromText(R"({"ID":"GetDeviceInfo","Status":0,"Content":{"ProductNumber":"P-1",
      "SerialNumber":"S-2","ProductType":true,"HwChannels":4}})"),
            0);
  // Members are read in a fixed order and those before the failure are kept. "ProductType" stops
  // the reading, so "HwChannels" stays 0 although its 4 is valid, and FromText still answers 0.
  EXPECT_EQ(answer.info.serialNumber, "S-2");
  EXPECT_EQ(answer.info.productType, 0) << "the product type alone refuses a boolean";
  EXPECT_EQ(answer.info.hwChannels, 0);
}


TEST(OrvoCommands, AnAnswerGoesToTheOldestRequestOfItsName) {
  QZR::Orvo::PendingRequests pending;
  const auto first = pending.Register("GetDeviceStatus");
  const auto other = pending.Register("GetDeviceInfo");
  // The request of another name stands between the two, so the test also shows that it is neither
  // answered nor in the way.
  const auto second = pending.Register("GetDeviceStatus");
  auto answer = std::make_shared<CommandGetDeviceStatusResponse>();
  EXPECT_TRUE(pending.Offer(answer));
  EXPECT_EQ(first->Answer(), answer);
  EXPECT_FALSE(second->Answer());
  EXPECT_FALSE(other->Answer());
  pending.Remove(first->Id());
  // With the first request removed, the same answer object goes to the second.
  EXPECT_TRUE(pending.Offer(answer));
  EXPECT_EQ(second->Answer(), answer);
  EXPECT_FALSE(pending.Offer(std::make_shared<CommandGetConnectionConfigResponse>())) << "nobody waits for it";
}

// Removal is not what frees the way for the next request: one that already holds an answer is
// passed over. The two download requests are older than both status requests, yet they stay
// unanswered because the name must match before age counts.
TEST(OrvoCommands, AnAnsweredRequestLeavesTheNextAnswerToTheNextRequest) {
  QZR::Orvo::PendingRequests pending;
  const auto first = pending.Register("DownloadStoredSessionEnd");
  const auto second = pending.Register("DownloadStoredSessionEnd");
  const auto one = std::make_shared<CommandGetDeviceStatusResponse>();
  const auto two = std::make_shared<CommandGetDeviceStatusResponse>();
  const auto firstStatus = pending.Register("GetDeviceStatus");
  const auto secondStatus = pending.Register("GetDeviceStatus");
  EXPECT_TRUE(pending.Offer(one));
  EXPECT_TRUE(pending.Offer(two)) << "the first is answered but not yet removed";
  EXPECT_EQ(firstStatus->Answer(), one);
  EXPECT_EQ(secondStatus->Answer(), two);
  EXPECT_FALSE(first->Answer());
  EXPECT_FALSE(second->Answer());
}

TEST(OrvoCommands, RequestIdsWrapAtSixtyFourBits) {
  QZR::Orvo::PendingRequests pending;
  // The id after the largest one is 0, so 0 is an ordinary id and cannot serve as a mark for "no
  // request".
  pending.SetNextIdForTesting(UINT64_MAX);
  EXPECT_EQ(pending.Register("GetDeviceInfo")->Id(), UINT64_MAX);
  EXPECT_EQ(pending.Register("GetDeviceInfo")->Id(), 0u);
}

TEST(OrvoCommands, ADeviceStatusBecomesTheSixtyFourBitResult) {
  // A positive status goes into the low 32 bits with 0x66 in the high half, which is 102, the
  // result FromText gives for a nonzero status. A negative status is sign-extended over all 64
  // bits instead, so -2 becomes 0xFFFFFFFFFFFFFFFE and carries no 102.
  EXPECT_EQ(QZR::Orvo::DeviceResult(3), 0x0000006600000003u);
  EXPECT_EQ(QZR::Orvo::DeviceResult(-1), ~uint64_t{0});
  EXPECT_EQ(QZR::Orvo::DeviceResult(-2), 0xFFFFFFFFFFFFFFFEu);
}

}  // namespace
