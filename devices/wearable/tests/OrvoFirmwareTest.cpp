// The firmware update over the simulator: the recorder steers the offsets,
// the worker reports each batch, refuses what would read outside the image,
// waits out a lost link and stops on a cancel request.
#include <gtest/gtest.h>

#include <numeric>

#include "OrvoTestSupport.h"

namespace {

using namespace orvotest;
using Note = TransferLog::Note;

// The bytes depend on their position and repeat after 256, as 7 is odd: byte 36 is 252 and byte 37
// is 259 - 256 = 3.
std::vector<uint8_t> FirmwareTestImage(size_t n) {
  std::vector<uint8_t> image(n);
  for (size_t i = 0; i < n; ++i) image[i] = static_cast<uint8_t>(i * 7);
  return image;
}

class OrvoFirmware : public EmulatorTest {
 protected:
  void SetUp() override {
    recorders = std::make_unique<EmulatedRecorders>(1);
    OpenOne();
  }
  void TearDown() override {
    // A test that stopped at a failed assertion may leave an update running with a pointer to log.
    // The cancel is therefore asked for first, while library, recorder and log all still exist.
    orvo->ORVO_UpdateCancel(0);
    EmulatorTest::TearDown();
    recorders.reset();
  }
  sim::WearableRecorderSim& recorder() { return (*recorders)[0]; }

  FastClock clock;
  std::unique_ptr<EmulatedRecorders> recorders;
  TransferLog log;
};

TEST_F(OrvoFirmware, TheImageGoesInBatchesWhereTheRecorderAsksThenAnEmptyOne) {
  const auto image = FirmwareTestImage(1800);
  ASSERT_EQ(orvo->ORVO_Update(0, image.data(), 1800, &TransferLog::Callback, &log), 0u);
  EXPECT_EQ(orvo->ORVO_Update(0, image.data(), 1800, &TransferLog::Callback, &log), ORVO_UPDATE_RUNNING);
  ASSERT_TRUE(log.WaitFor(ORVO_TRANSFER_FINISHED));
  // Each note is a code and a value: the start, progress of 900/1800 and then 1800/1800 in
  // percent, and the finish. The closing empty batch at offset 1800 gives no progress note of its
  // own.
  EXPECT_EQ(log.Notes(), (std::vector<Note>{{0, 0}, {1, 50.0}, {1, 100.0}, {3, 0}}));
  EXPECT_EQ(recorder().UpdateBatches(), (std::vector<std::pair<uint32_t, uint32_t>>{{0, 900}, {900, 900}, {1800, 0}}));

  EXPECT_EQ(orvo->ORVO_Update(0, image.data(), 1800, nullptr, nullptr), OrvoStatus(ORVO_CLASS_NO_CALLBACK, 0));
  OrvoUpdateAck ack{};
  // The limit is inclusive: the update above sent batches of exactly 900 bytes.
  EXPECT_EQ(orvo->ORVO_WriteUpdateBatch(0, 0, image.data(), 901, &ack, 1000), 1u) << "no batch above 900 bytes";
  EXPECT_EQ(orvo->ORVO_WriteUpdateBatch(7, 0, image.data(), 10, &ack, 1000), OrvoStatus(ORVO_CLASS_UNKNOWN_DEVICE, 0));
}

TEST_F(OrvoFirmware, TheRecorderSteersResendsAndRefusals) {
  const auto image = FirmwareTestImage(1000);
  // The steering function captures by copy, so the counters sit behind shared pointers: every copy
  // of the function counts in the same place, and the count outlasts a single call.
  auto firstBatches = std::make_shared<int>(0);
  auto lastBatches = std::make_shared<int>(0);
  recorder().SetUpdateSteer([=](uint32_t offset, uint32_t length, sim::WearableUpdateAck ack) {
    // Only the first batch at 0 is turned back. Its acknowledgement reports success with 0 as the
    // next offset, which makes the progress note 0 % and sends the same 900 bytes again.
    if (offset == 0 && ++*firstBatches == 1) ack.nextOffset = 0;  // send it again
    if (offset == 900 && length == 100 && ++*lastBatches == 1) {
      ack.status1 = 7;  // refused once
      ack.nextOffset = 900;
    }
    return ack;
  });
  ASSERT_EQ(orvo->ORVO_Update(0, image.data(), 1000, &TransferLog::Callback, &log), 0u);
  ASSERT_TRUE(log.WaitFor(ORVO_TRANSFER_FINISHED));
  // After the resend 900/1000 gives 90 %. The refusal gives an error note with its status 7 and no
  // progress, and the repeated 100 bytes then reach 100 %.
  EXPECT_EQ(log.Notes(), (std::vector<Note>{{0, 0}, {1, 0.0}, {1, 90.0}, {2, 7}, {1, 100.0}, {3, 0}}));
  EXPECT_EQ(recorder().UpdateBatches(),
            (std::vector<std::pair<uint32_t, uint32_t>>{{0, 900}, {0, 900}, {900, 100}, {900, 100}, {1000, 0}}));
}

// A recorder that asks for an offset past the image's end has all it
// wants: the update ends at 100 % with its final empty batch, reading
// nothing past the image.
TEST_F(OrvoFirmware, AnOffsetBeyondTheImageEndsTheBatches) {
  const auto image = FirmwareTestImage(1800);
  recorder().SetUpdateSteer([](uint32_t, uint32_t, sim::WearableUpdateAck ack) {
    ack.nextOffset = 5000;
    return ack;
  });
  ASSERT_EQ(orvo->ORVO_Update(0, image.data(), 1800, &TransferLog::Callback, &log), 0u);
  ASSERT_TRUE(log.WaitFor(ORVO_TRANSFER_FINISHED));
  EXPECT_EQ(log.Notes(), (std::vector<Note>{{0, 0}, {1, 100.0}, {3, 0}}));
  // The closing batch goes to the image's size, 1800, not to the 5000 the recorder asked for.
  EXPECT_EQ(recorder().UpdateBatches(), (std::vector<std::pair<uint32_t, uint32_t>>{{0, 900}, {1800, 0}}));
}

TEST_F(OrvoFirmware, CancelEndsTheUpdateAndALostLinkIsWaitedOutOnceASecond) {
  const auto image = FirmwareTestImage(9000);
  recorder().SetUpdateSteer([](uint32_t, uint32_t, sim::WearableUpdateAck ack) {
    ack.silent = true;  // every batch waits its whole time
    return ack;
  });
  ASSERT_EQ(orvo->ORVO_Update(0, image.data(), 9000, &TransferLog::Callback, &log), 0u);
  ASSERT_TRUE(log.WaitFor(ORVO_TRANSFER_STARTED));
  orvo->ORVO_UpdateCancel(0);
  ASSERT_TRUE(log.WaitFor(ORVO_TRANSFER_CANCELLED, 1, 40000));
  EXPECT_EQ(log.Notes().back().code, ORVO_TRANSFER_CANCELLED);

  // A log of its own keeps the cancelled update's notes out of the counts below.
  TransferLog lost;
  recorder().SetUpdateSteer(nullptr);
  ASSERT_EQ(orvo->ORVO_DeviceClose(0), 0u);
  const auto start = clock.Steady();
  ASSERT_EQ(orvo->ORVO_Update(0, image.data(), 1800, &TransferLog::Callback, &lost), 0u);
  ASSERT_TRUE(lost.WaitFor(ORVO_TRANSFER_ERROR, 3));
  const auto waited = clock.Steady() - start;
  size_t errors = 0;
  for (const auto& note : lost.Notes()) errors += note.code == ORVO_TRANSFER_ERROR;
  // At one attempt a second, errors at 0, 1 and 2 seconds make three within two whole seconds, and
  // the limit is then 2 + 1. A loop without a wait would go far beyond it.
  EXPECT_LE(errors, static_cast<size_t>(waited / std::chrono::seconds(1)) + 1) << "no busy loop";
  // The same update goes on once the device is open again, with no second call to start it.
  ASSERT_EQ(orvo->ORVO_DeviceOpen(0), 0u);
  ASSERT_TRUE(lost.WaitFor(ORVO_TRANSFER_FINISHED, 1, 40000));
  const auto notes = lost.Notes();
  EXPECT_EQ(notes[notes.size() - 2], (Note{1, 100.0}));
}

}  // namespace
