// Stimulation session parameters and stored programs over the simulator:
// what the uploads send, how the readbacks fill the caller's record, and
// what a failed or missing answer leaves there.
#include <gtest/gtest.h>

#include <cstring>

#include "OrvoTestSupport.h"

namespace {

using namespace orvotest;

// Uploads stimulation blocks and programs to one emulated recorder and checks the content sent,
// then reads them back and compares the records byte for byte. SampleBlock supplies the values,
// and the simulator returns what was last uploaded unless a scripted reply replaces it. Records
// are filled with 0xAA before many of the readbacks, which separates three outcomes: bytes taken
// from the answer, bytes cleared to 0 and bytes not touched.
constexpr size_t kStimMembers = 36;  // 4 of each pair, 7 of each channel

// A block whose every field differs from its neighbours and from 0.
OrvoStimSessionParameters SampleBlock() {
  OrvoStimSessionParameters block{};
  block.repNumAB = 12;
  block.stimModeAB = 2;
  block.workAB = 7;
  block.restAB = 9;
  block.repNumCD = 4;
  block.stimModeCD = 1;
  block.workCD = 3;
  block.restCD = 6;
  for (int i = 0; i < 4; ++i) {
    // n is 10, 20, 30 and 40, so channel A carries 11 to 14 and channel D 41 to 44. A value thus
    // tells which channel and which member it came from.
    const auto n = static_cast<uint16_t>(10 * (i + 1));
    block.channels[i] = {1 + i % 3, 1 + i, static_cast<uint16_t>(n + 1), static_cast<uint16_t>(n + 2),
                         static_cast<uint16_t>(n + 3), static_cast<uint16_t>(n + 4), 1};
  }
  return block;
}

bool SameBytes(const void* a, const void* b, size_t n) { return std::memcmp(a, b, n) == 0; }

class OrvoStimParameters : public EmulatorTest {
 protected:
  void SetUp() override {
    recorders = std::make_unique<EmulatedRecorders>(1);
    OpenOne();
  }
  // The same order as in SetUp reversed: the base class finishes with the device while the
  // recorder still exists.
  void TearDown() override {
    EmulatorTest::TearDown();
    recorders.reset();
  }
  sim::WearableRecorderSim& recorder() { return (*recorders)[0]; }

  FastClock clock;
  std::unique_ptr<EmulatedRecorders> recorders;
};

TEST_F(OrvoStimParameters, SessionParametersRoundTripThroughTheirMembers) {
  const OrvoStimSessionParameters sent = SampleBlock();
  // Taken from the fixture's clock right before the upload, as the pause of at least 100 ms shows
  // only as a difference on that clock.
  const auto before = clock.Steady();
  ASSERT_EQ(orvo->ORVO_DeviceUploadStimSessionParameters(0, &sent), 0u);
  EXPECT_GE(clock.Steady() - before, std::chrono::milliseconds(100)) << "a successful upload pauses";
  const auto content = LastContent(recorder(), "UploadStimSessionParameters");
  EXPECT_EQ(content.size(), kStimMembers);
  // These three texts and numbers come from a pair, from channel C and from the last channel: mode
  // 2, pattern 3 and the fourth number of D, 40 + 4.
  EXPECT_EQ(content["StimModeAB"], "Continuous");
  EXPECT_EQ(content["PatternChC"], "Modulated2");
  EXPECT_EQ(content["PulseWidthChD"], 44);

  OrvoStimSessionParameters read;
  std::memset(&read, 0xAA, sizeof read);
  ASSERT_EQ(orvo->ORVO_DeviceGetStimSessionParameters(0, &read), 0u);
  EXPECT_TRUE(SameBytes(&read, &sent, sizeof read)) << "padding included: the answer's record is copied whole";
}

TEST_F(OrvoStimParameters, ValuesWithoutANameGoAsEmptyTextsAndNumbersKeepTheirLowBits) {
  OrvoStimSessionParameters sent = SampleBlock();
  // Neither 7 nor -1 has a name in its table. The upload is nevertheless sent and returns 0.
  sent.stimModeAB = 7;
  sent.channels[1].altPos = -1;
  ASSERT_EQ(orvo->ORVO_DeviceUploadStimSessionParameters(0, &sent), 0u);
  auto content = LastContent(recorder(), "UploadStimSessionParameters");
  EXPECT_EQ(content["StimModeAB"], "");
  EXPECT_EQ(content["AltPosChB"], "");

  // Known names go back in because an unknown text ends the reading, and the members checked below
  // must still be reached.
  content["StimModeAB"] = "Synchronous";
  content["AltPosChB"] = "Odd";
  // The field has 16 bits, so 70000 - 65536 = 4464 is left. A boolean is accepted for a number as
  // well: true reads as 1.
  content["RepNumAB"] = 70000;
  content["WorkAB"] = true;
  recorder().SetReply("GetStimSessionParameters", {.content = content});
  OrvoStimSessionParameters read{};
  ASSERT_EQ(orvo->ORVO_DeviceGetStimSessionParameters(0, &read), 0u);
  EXPECT_EQ(read.repNumAB, 4464);
  EXPECT_EQ(read.workAB, 1);
  // Stands near the end of the record, which shows that neither the large number nor the boolean
  // stopped the reading.
  EXPECT_EQ(read.channels[3].pulseWidth, 44);
}

TEST_F(OrvoStimParameters, AReadFailureKeepsWhatCameBeforeItAndAStatusZeroFills) {
  const OrvoStimSessionParameters sent = SampleBlock();
  ASSERT_EQ(orvo->ORVO_DeviceUploadStimSessionParameters(0, &sent), 0u);
  auto content = LastContent(recorder(), "UploadStimSessionParameters");
  // The rest of the content stays as uploaded, so the place where the reading stops is known
  // exactly.
  content["PatternChB"] = "burst";
  recorder().SetReply("GetStimSessionParameters", {.content = content, .times = 1});
  OrvoStimSessionParameters read;
  std::memset(&read, 0xAA, sizeof read);
  ASSERT_EQ(orvo->ORVO_DeviceGetStimSessionParameters(0, &read), 0u);
  // Skips the pair members, the whole of channel A and, in channel B, what lies before its
  // pattern. Channels C and D come later and must therefore be 0, although the answer holds good
  // values for them.
  const size_t failing = offsetof(OrvoStimSessionParameters, channels) + sizeof(OrvoStimChannel) +
                         offsetof(OrvoStimChannel, pattern);
  EXPECT_TRUE(SameBytes(&read, &sent, failing)) << "fields before the failing member are read";
  const std::vector<uint8_t> zeros(sizeof read, 0);
  EXPECT_TRUE(SameBytes(reinterpret_cast<const char*>(&read) + failing, zeros.data(), sizeof read - failing));

  // A status from the device clears the whole record, without the part that a broken answer would
  // keep.
  recorder().SetReply("GetStimSessionParameters", {.status = 9, .times = 1});
  std::memset(&read, 0xAA, sizeof read);
  EXPECT_EQ(orvo->ORVO_DeviceGetStimSessionParameters(0, &read), OrvoStatus(ORVO_CLASS_DEVICE_ERROR, 9));
  EXPECT_TRUE(SameBytes(&read, zeros.data(), sizeof read));

  const size_t before = recorder().Requests().size();
  EXPECT_EQ(orvo->ORVO_DeviceUploadStimSessionParameters(0, nullptr), 3u);
  EXPECT_EQ(orvo->ORVO_DeviceGetStimProgramParameters(0, 1, nullptr), 3u);
  EXPECT_EQ(recorder().Requests().size(), before) << "a null record sends nothing";
}

TEST_F(OrvoStimParameters, ProgramsAreStoredByPositionAndReadWithoutTheFirstTwoModalities) {
  OrvoStimProgram program{};
  program.programPos = 5;
  std::memset(program.name, 'N', sizeof program.name);  // no NUL: all 129 bytes go
  program.parameters = SampleBlock();
  ASSERT_EQ(orvo->ORVO_DeviceUploadCustomStimProgram(0, &program), 0u);
  const auto content = LastContent(recorder(), "UploadCustomStimProgram");
  // Besides the members of the block, a program carries its ProgramPos and its Name.
  EXPECT_EQ(content.size(), kStimMembers + 2);
  EXPECT_EQ(content["ProgramPos"], 5);
  EXPECT_EQ(content["Name"], std::string(129, 'N'));
  EXPECT_EQ(content["ModalityChA"], "NMES");

  OrvoStimProgram read;
  std::memset(&read, 0xAA, sizeof read);
  // The low byte of the position counts: 0x105 goes out as 5, and 5 is also what the record gets.
  ASSERT_EQ(orvo->ORVO_DeviceGetStimProgramParameters(0, 0x105, &read), 0u);
  EXPECT_EQ(LastContent(recorder(), "GetStimProgramParameters"), (nlohmann::json{{"ProgramPos", 5}}));
  EXPECT_EQ(read.programPos, 5);
  EXPECT_EQ(std::string(read.name), std::string(128, 'N')) << "cut to 128 and terminated";
  // The modality of A was sent as "NMES", yet A and B read as 0. Channel C keeps its modality and
  // the members behind it are filled too, so the reading does not end at the two that are left
  // out.
  EXPECT_EQ(read.parameters.channels[0].modality, 0);
  EXPECT_EQ(read.parameters.channels[1].modality, 0);
  EXPECT_EQ(read.parameters.channels[2].modality, program.parameters.channels[2].modality);
  EXPECT_EQ(read.parameters.channels[3].altPos, 1);
  EXPECT_EQ(read.parameters.restCD, 6);

  auto longName = content;
  // Longer than the field of 129 bytes, so the cut has to come from the readback itself and not
  // from the length of what was uploaded.
  longName["Name"] = std::string(200, 'L');
  recorder().SetReply("GetStimProgramParameters", {.content = longName, .times = 1});
  ASSERT_EQ(orvo->ORVO_DeviceGetStimProgramParameters(0, 5, &read), 0u);
  EXPECT_EQ(std::string(read.name), std::string(128, 'L'));
}

TEST_F(OrvoStimParameters, TheProgramPositionIsWrittenEvenWithoutAnAnswer) {
  OrvoStimProgram read;
  std::memset(&read, 0xAA, sizeof read);
  // The recorder gets the request but does not reply. The position is the caller's own argument,
  // so it can be written without an answer.
  recorder().SetReply("GetStimProgramParameters", {.silent = true, .times = 1});
  EXPECT_EQ(orvo->ORVO_DeviceGetStimProgramParameters(0, 3, &read), OrvoStatus(ORVO_CLASS_NO_ANSWER, 0));
  EXPECT_EQ(read.programPos, 3);
  // The cast is needed where char is signed: 0xAA would then compare as a negative number.
  EXPECT_EQ(static_cast<uint8_t>(read.name[0]), 0xAA) << "the rest stays as it was";

  ASSERT_EQ(orvo->ORVO_DeviceClose(0), 0u);
  std::memset(&read, 0xAA, sizeof read);
  EXPECT_EQ(orvo->ORVO_DeviceGetStimProgramParameters(0, 3, &read), OrvoStatus(ORVO_CLASS_NOT_CONNECTED, 0));
  EXPECT_EQ(read.programPos, 3);
  // Checks a late member as well as the early one above: after a refused call the record is
  // neither filled nor cleared beyond its position.
  EXPECT_EQ(static_cast<uint8_t>(read.parameters.restCD & 0xFF), 0xAA);
}

}  // namespace
