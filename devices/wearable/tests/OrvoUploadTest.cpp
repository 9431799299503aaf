// File uploads over the simulator, from a file and from memory: batches of
// 512 bytes with the announced count and byte sum, padded names, a cancel
// after the batch in flight, an empty file and starts that fail.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "OrvoTestSupport.h"
#include "devices/wearable/link/TransferWorkers.h"

namespace {

using namespace orvotest;

std::vector<uint8_t> UploadTestBytes(size_t n) {
  std::vector<uint8_t> bytes(n);
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(200 + i * 13);
  return bytes;
}

uint32_t UploadTestSum(const std::vector<uint8_t>& bytes) {
  uint32_t sum = 0;
  for (const uint8_t b : bytes) sum += b;
  return sum;
}

class OrvoUpload : public EmulatorTest {
 protected:
  void SetUp() override {
    recorders = std::make_unique<EmulatedRecorders>(1);
    OpenOne();
  }
  void TearDown() override {
    if (orvo) orvo->ORVO_UploadFileCancel(0, 1);
    EmulatorTest::TearDown();
    recorders.reset();
  }
  sim::WearableRecorderSim& recorder() { return (*recorders)[0]; }
  std::string WriteFile(const std::vector<uint8_t>& bytes) {
    const auto file = folder.path() / "upload.bin";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return file.string();
  }

  FastClock clock;
  TempDir folder;
  std::unique_ptr<EmulatedRecorders> recorders;
  TransferLog log;
};

TEST_F(OrvoUpload, FilesGoInBatchesOf512WithTheirCountAndByteSum) {
  struct Case {
    size_t size;
    std::vector<uint16_t> batches;
  };
  for (const Case& c : {Case{1024, {512, 512}}, Case{1025, {512, 512, 1}}}) {
    TransferLog done;
    const auto bytes = UploadTestBytes(c.size);
    ASSERT_EQ(orvo->ORVO_UploadFile(0, 4, WriteFile(bytes).c_str(), "fw.bin", "/sys", &TransferLog::Callback, &done),
              0u);
    ASSERT_TRUE(done.WaitFor(ORVO_TRANSFER_FINISHED)) << c.size;
    const auto upload = recorder().Upload();
    EXPECT_TRUE(upload.complete) << "the recorder checked number, length and byte sum";
    EXPECT_EQ(upload.bytes, bytes);
    EXPECT_EQ(upload.batchLengths, c.batches);
    EXPECT_EQ(upload.start["BatchCount"], c.batches.size());
    EXPECT_EQ(upload.start["CS"], UploadTestSum(bytes));
    EXPECT_EQ(upload.start["FileID"], 4);
    EXPECT_EQ(upload.start["FileName"], std::string("fw.bin") + std::string(26, '\0'));
    EXPECT_EQ(done.Notes().back(), (TransferLog::Note{ORVO_TRANSFER_FINISHED, 0}));
  }
}

TEST_F(OrvoUpload, NamesAreReadUpToTheirNulAndAtMost32Bytes) {
  const auto bytes = UploadTestBytes(10);
  // Exactly as long as they need to be, so a reader past them is caught.
  const auto shortName = std::make_unique<char[]>(3);
  std::memcpy(shortName.get(), "ab", 3);
  std::string longPath(40, 'p');
  ASSERT_EQ(orvo->ORVO_UploadFilePtr(0, 1, bytes.data(), 10, shortName.get(), longPath.c_str(),
                                     &TransferLog::Callback, &log),
            0u);
  ASSERT_TRUE(log.WaitFor(ORVO_TRANSFER_FINISHED));
  const auto upload = recorder().Upload();
  EXPECT_EQ(upload.start["FileName"], std::string("ab") + std::string(30, '\0'));
  EXPECT_EQ(upload.start["Path"], std::string(32, 'p'));
  EXPECT_TRUE(upload.complete);

  const size_t before = recorder().Requests().size();
  EXPECT_EQ(orvo->ORVO_UploadFilePtr(0, 1, bytes.data(), 10, nullptr, "/", &TransferLog::Callback, &log), 3u);
  EXPECT_EQ(orvo->ORVO_UploadFileStart(0, 1, "a", nullptr, 1, 1, 1), 3u);
  EXPECT_EQ(orvo->ORVO_DeleteFile(0, nullptr), 3u);
  EXPECT_EQ(recorder().Requests().size(), before) << "null names send nothing";
  ASSERT_EQ(orvo->ORVO_DeleteFile(0, "old.bin"), 0u);
  EXPECT_EQ(LastContent(recorder(), "DeleteFile"), (nlohmann::json{{"File", "old.bin"}}));
}

TEST_F(OrvoUpload, CancelEndsAfterTheBatchInFlight) {
  const auto bytes = UploadTestBytes(512 * 20);
  auto gate = std::make_shared<std::atomic<int>>(0);
  auto cancelling = std::make_shared<std::atomic<bool>>(false);
  // The third batch's answer waits for the cancel, so the upload cannot run
  // to its end first on a busy machine: the cancel's flag is set as soon as
  // the call begins, well inside the grace the answer then still takes.
  recorder().SetUploadResult([gate, cancelling](uint16_t batch) -> std::optional<uint8_t> {
    ++*gate;
    if (batch != 3) return std::nullopt;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!*cancelling && std::chrono::steady_clock::now() < limit)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return std::nullopt;
  });
  ASSERT_EQ(orvo->ORVO_UploadFilePtr(0, 1, bytes.data(), static_cast<uint32_t>(bytes.size()), "f", "/",
                                     &TransferLog::Callback, &log),
            0u);
  ASSERT_TRUE(log.WaitFor(ORVO_TRANSFER_PROGRESS, 2));
  *cancelling = true;
  ASSERT_EQ(orvo->ORVO_UploadFileCancel(0, 1), 0u);
  EXPECT_EQ(LastContent(recorder(), "UploadFileCancel"), (nlohmann::json{{"FileID", 1}}));
  ASSERT_TRUE(log.WaitFor(ORVO_TRANSFER_CANCELLED));
  const auto notes = log.Notes();
  EXPECT_EQ(notes.back().code, ORVO_TRANSFER_CANCELLED);
  EXPECT_EQ(static_cast<size_t>(*gate), notes.size() - 2) << "every batch sent was answered and reported";
  EXPECT_LE(*gate, 3) << "no batch after the one in flight";
  recorder().SetUploadResult(nullptr);
}

TEST_F(OrvoUpload, AnEmptyFileFailedStartsAndRefusedBatches) {
  ASSERT_EQ(orvo->ORVO_UploadFile(0, 2, WriteFile({}).c_str(), "e", "/", &TransferLog::Callback, &log), 0u);
  ASSERT_TRUE(log.WaitFor(ORVO_TRANSFER_FINISHED));
  EXPECT_EQ(recorder().Upload().start["BatchCount"], 0);
  EXPECT_TRUE(recorder().Upload().batchLengths.empty()) << "no batch for an empty file";

  const auto bytes = UploadTestBytes(600);
  EXPECT_EQ(orvo->ORVO_UploadFile(7, 1, WriteFile(bytes).c_str(), "f", "/", &TransferLog::Callback, &log),
            OrvoStatus(ORVO_CLASS_UNKNOWN_DEVICE, 0));
  EXPECT_EQ(orvo->ORVO_UploadFile(0, 1, WriteFile(bytes).c_str(), "f", "/", nullptr, nullptr),
            OrvoStatus(ORVO_CLASS_NO_CALLBACK, 0));
  EXPECT_EQ(orvo->ORVO_UploadFile(0, 1, (folder.path() / "missing").c_str(), "f", "/", &TransferLog::Callback, &log),
            OrvoStatus(9, 0));
  recorder().SetReply("UploadFileStart", {.status = 8, .times = 1});
  EXPECT_EQ(orvo->ORVO_UploadFilePtr(0, 1, bytes.data(), 600, "f", "/", &TransferLog::Callback, &log),
            OrvoStatus(ORVO_CLASS_DEVICE_ERROR, 8));

  // Each failed start left the next free; the first batch is refused once.
  auto refusals = std::make_shared<int>(0);
  recorder().SetUploadResult([refusals](uint16_t batch) -> std::optional<uint8_t> {
    if (batch == 1 && ++*refusals == 1) return 5;
    return std::nullopt;
  });
  TransferLog done;
  ASSERT_EQ(orvo->ORVO_UploadFilePtr(0, 1, bytes.data(), 600, "f", "/", &TransferLog::Callback, &done), 0u);
  ASSERT_TRUE(done.WaitFor(ORVO_TRANSFER_FINISHED));
  EXPECT_EQ(done.Notes(), (std::vector<TransferLog::Note>{{0, 0}, {2, 5}, {1, 50.0}, {1, 100.0}, {3, 0}}));
  recorder().SetUploadResult(nullptr);
}

// A source that cannot be read at all (a file gone since the start counted
// it) ends the upload with 2 and null data alone: it never started.
TEST(OrvoUploadWorker, AnUnreadableSourceEndsTheUploadBeforeItStarts) {
  TransferLog log;
  size_t sent = 0;
  QZR::Orvo::UploadFlags().running = true;
  QZR::Orvo::RunFileUpload(
      [&sent](uint16_t, const uint8_t*, uint16_t, uint8_t*) -> uint64_t {
        ++sent;
        return 0;
      },
      [](size_t, uint8_t*, size_t) { return false; }, {700, 2, 0}, &TransferLog::Callback, &log);
  EXPECT_EQ(log.Notes(), (std::vector<TransferLog::Note>{{2, -1}}));
  EXPECT_EQ(sent, 0u);
  EXPECT_FALSE(QZR::Orvo::UploadFlags().running);
}

// A source that no longer holds what the start counted ends the upload with
// 2 and null data before the batch that would show it is sent.
TEST(OrvoUploadWorker, ASourceThatShrankOrChangedEndsTheUpload) {
  const auto bytes = UploadTestBytes(700);
  struct Case {
    const char* what;
    size_t available;  // bytes the source still holds
    uint32_t checksum;
    std::vector<TransferLog::Note> notes;
    size_t sent;
  };
  const Case cases[] = {
      {"shrank", 600, UploadTestSum(bytes), {{0, 0}, {1, 50.0}, {2, -1}}, 1},
      {"changed", 700, UploadTestSum(bytes) + 1, {{0, 0}, {1, 50.0}, {2, -1}}, 1},
      {"unchanged", 700, UploadTestSum(bytes), {{0, 0}, {1, 50.0}, {1, 100.0}, {3, 0}}, 2},
  };
  for (const auto& c : cases) {
    TransferLog log;
    size_t sent = 0;
    QZR::Orvo::UploadFlags().running = true;
    QZR::Orvo::RunFileUpload(
        [&sent](uint16_t, const uint8_t*, uint16_t, uint8_t* result) -> uint64_t {
          ++sent;
          *result = 0;
          return 0;
        },
        [&](size_t offset, uint8_t* out, size_t n) {
          if (offset + n > c.available) return false;
          std::memcpy(out, bytes.data() + offset, n);
          return true;
        },
        {700, 2, c.checksum}, &TransferLog::Callback, &log);
    EXPECT_EQ(log.Notes(), c.notes) << c.what;
    EXPECT_EQ(sent, c.sent) << c.what;
    EXPECT_FALSE(QZR::Orvo::UploadFlags().running) << c.what;
  }
}

}  // namespace
