// The session recording: its layout byte for byte, replay through the same
// set, and the roll-over into continuation segments.
#include "ChannelSetFiles.h"
#include "FakeRecording.h"
#include "TempDir.h"
#include "TestSet.h"
#include "datafiles/ProgramTexts.h"
#include "win32/UserCursor.h"
#include "win32/Utf.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace acqtest {
namespace {

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Put(std::vector<uint8_t>& bytes, const void* value, size_t size) {
  const auto* at = static_cast<const uint8_t*>(value);
  bytes.insert(bytes.end(), at, at + size);
}

// The header of one encoder with channels 1 and 2 at `rate` samples/s.
std::vector<uint8_t> TwoChannelHeader(int32_t rate = 2048, int32_t valuesPerSecond = 4096, int32_t blockRate = 16) {
  std::vector<uint8_t> bytes;
  Put32(bytes, 1);  // encoders
  Put32(bytes, 2);  // channels of encoder 1
  for (int number : {1, 2}) {
    Put32(bytes, number);
    Put32(bytes, rate);
    Put32(bytes, 0);       // reserved
    Put32(bytes, 9);       // sensor type
    Put32(bytes, number);  // the fake bridge's handle
  }
  Put32(bytes, valuesPerSecond);
  Put32(bytes, blockRate);
  return bytes;
}

// Block k: 128 samples of channel 1, then 128 of channel 2.
void PutBlocks(std::vector<uint8_t>& bytes, int first, int count) {
  for (int k = first; k < first + count; ++k)
    for (int number : {1, 2})
      for (int i = 0; i < 128; ++i) {
        const float value = FakeBridge::Sample(number, uint64_t(k) * 128 + i);
        Put(bytes, &value, 4);
      }
}

class RecordingTest : public ::testing::Test {
 protected:
  void BuildSet(CDBChannelSet& set, Collector& collector) {
    AddEncoder(set, 1, {{1, 2048}, {2, 2048}});
    AddVirtual(set, {101, FakeComputation::kSum, 1, 2, 2048});
    AddVirtual(set, {102, FakeComputation::kBlockMean, 2});
    ConnectLive(set);
    collector.Add(set, 1, 256);
    collector.Add(set, 2, 2048);
    collector.Add(set, 101, 0);
    collector.Add(set, 102, 0);
  }

  // Runs `blocks` live steps, one block made available before each.
  void RunLive(CDBChannelSet& set, Collector& collector, int blocks) {
    ASSERT_TRUE(set.Start(false));
    for (int k = 0; k < blocks; ++k) {
      FakeBridge::Instance().Produce(1);
      ASSERT_EQ(set.AcquireBlock(false, false), 0) << "block " << k;
      set.SwapConsumers();
      collector.Take();
    }
    ASSERT_TRUE(set.Stop(false));
  }

  // Records `blocks` live blocks into "Session.dat" through a set of its own.
  void RecordSession(Collector& live, int blocks) {
    CDBChannelSet set;
    BuildSet(set, live);
    int error = 15000;
    CString message;
    ASSERT_EQ(set.CreateSessionDataFile(error, message, dir.File("Session.dat").c_str()), 0);
    RunLive(set, live, blocks);
    ASSERT_TRUE(set.CloseDataFile(true, true));
  }

  FakeDevices fakes;
  TempDir dir;
};

TEST_F(RecordingTest, TwoChannelsAt2048HzAreRecordedInTheFileLayout) {
  CDBChannelSet set;
  Collector collector;
  BuildSet(set, collector);
  int error = 15000;
  CString message;
  ASSERT_EQ(set.CreateSessionDataFile(error, message, dir.File("Session.dat").c_str()), 0);
  ASSERT_EQ(set.CreateSessionDataFile(error, message, dir.File("Other.dat").c_str()), 1) << "one file at a time";
  RunLive(set, collector, 16);
  EXPECT_EQ(set.segmentStart, 56u);
  EXPECT_EQ(set.TimeToPosition(1.0), 56u + 16384u);
  EXPECT_DOUBLE_EQ(set.GetSessionTime(), 1.0);
  ASSERT_TRUE(set.CloseDataFile(true, true));

  std::vector<uint8_t> expected = TwoChannelHeader();
  ASSERT_EQ(expected.size(), 56u);
  PutBlocks(expected, 0, 16);
  EXPECT_EQ(ReadBytes(dir.path() / "Session.dat"), expected);
}

TEST_F(RecordingTest, ReplayGivesTheConsumersTheSameSamples) {
  Collector live;
  ASSERT_NO_FATAL_FAILURE(RecordSession(live, 20));
  ASSERT_EQ(live.Samples(0).size(), 20u * 16);
  EXPECT_EQ(live.Samples(0)[1], FakeBridge::Sample(1, 8)) << "every eighth sample at 256/s";
  EXPECT_EQ(live.Samples(2)[5], FakeBridge::Sample(1, 5) + FakeBridge::Sample(2, 5));
  ASSERT_EQ(live.Samples(3).size(), 20u);

  CDBChannelSet replay;
  Collector replayed;
  AddEncoder(replay, 1, {{1, 2048}, {2, 2048}});
  AddVirtual(replay, {101, FakeComputation::kSum, 1, 2, 2048});
  AddVirtual(replay, {102, FakeComputation::kBlockMean, 2});
  replay.OpenDataFile(dir.File("Session.dat").c_str());
  ASSERT_TRUE(replay.IsMapped());
  ASSERT_TRUE(replay.ParseRecordingHeader());
  EXPECT_EQ(replay.blockRate, 16u);
  ASSERT_NO_FATAL_FAILURE(ConnectReplay(replay));
  for (auto [number, rate] : {std::pair{1, 256u}, {2, 2048u}, {101, 0u}, {102, 0u}}) replayed.Add(replay, number, rate);
  ASSERT_TRUE(replay.Start(false));
  ASSERT_NO_FATAL_FAILURE(ReplayToEnd(replay, replayed));
  for (size_t i = 0; i < live.Size(); ++i) EXPECT_EQ(replayed.Samples(i), live.Samples(i)) << "consumer " << i;
  replay.CloseDataFile(false, false);
}

// A review reads the whole recording into its consumers once. The set
// sought back with its consumers, as a review screen with a histogram is
// shown from the session's start, keeps what was read: every time of the
// recording is found in the buffer again.
TEST_F(RecordingTest, AReviewKeepsTheRecordingItReadWhenTheSetIsSoughtAgain) {
  Collector live;
  ASSERT_NO_FATAL_FAILURE(RecordSession(live, 32));
  CDBChannelSet review;
  review.SetProcessingMode(acq::kModeStored);
  AddEncoder(review, 1, {{1, 2048}, {2, 2048}});
  review.OpenDataFile(dir.File("Session.dat").c_str());
  ASSERT_TRUE(review.ParseRecordingHeader());
  ASSERT_TRUE(review.ConnectEncoders(false));
  ASSERT_TRUE(review.SetDeliveryRate(review.blockRate));
  auto* consumer = new CDataConsumerBuffer(2048, 0);
  ASSERT_TRUE(review.AddConsumer(consumer, 2, 2.0, 0));
  ASSERT_TRUE(review.ResizeConsumers(2.0));
  review.SeekTo(0.0, true);
  while (review.AcquireBlock(true, false) == 0) {
  }
  for (double seek : {0.0, 1.0}) {
    SCOPED_TRACE(seek);
    review.SeekTo(seek, true);
    ASSERT_TRUE(review.SeekConsumers(0.5));
    ASSERT_EQ(consumer->ReadyCount(), 3072u) << "the recording's two seconds from half a second on";
    EXPECT_EQ(consumer->ReadBuffer()[0], FakeBridge::Sample(2, 1024));
    EXPECT_EQ(consumer->ReadBuffer()[3071], FakeBridge::Sample(2, 4095));
  }
  review.CloseDataFile(false, false);
}

// A damaged header would size the replay's block buffers: one whose rates
// disagree, or give a block larger than the file, is refused.
TEST_F(RecordingTest, AHeaderWhoseRatesCannotBeTrueIsRefused) {
  struct Case {
    const char* name;
    int32_t rate, valuesPerSecond, blockRate;
    bool accepted;
  };
  const Case cases[] = {
      {"as recorded", 2048, 4096, 16, true},
      {"values per second not the channels' sum", 2048, 8192, 16, false},
      {"no block rate", 2048, 4096, 0, false},
      {"a block larger than the file", 419430400, 838860800, 1, false},
      {"rates overflowing 32 bits", int32_t(0x80000000u), 0, 16, false},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = TwoChannelHeader(c.rate, c.valuesPerSecond, c.blockRate);
    PutBlocks(bytes, 0, 2);
    std::ofstream(dir.path() / "Damaged.dat", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    CDBChannelSet replay;
    AddEncoder(replay, 1, {{1, 2048}, {2, 2048}});
    replay.OpenDataFile(dir.File("Damaged.dat").c_str());
    ASSERT_TRUE(replay.IsMapped()) << c.name;
    EXPECT_EQ(replay.ParseRecordingHeader(), c.accepted) << c.name;
    replay.CloseDataFile(false, false);
  }
}

TEST_F(RecordingTest, AFullFileContinuesInNumberedSegments) {
  g_strDataRoot = win32::WindowsPath(dir.path().string()).c_str();
  g_nCurrentClientID = 7;
  g_nCurrentSessionID = 3;
  const auto sessionFolder = dir.path() / "Clients" / "7" / "Sess0003";
  std::filesystem::create_directories(sessionFolder);

  CDBChannelSet set;
  Collector collector;
  BuildSet(set, collector);
  set.segmentFileSize = 56 + 3 * 1024;  // the header and three blocks
  int error = 15000;
  CString message;
  ASSERT_EQ(set.CreateSessionDataFile(error, message, win32::WindowsPath((sessionFolder / "Session.dat").string()).c_str()), 0);
  RunLive(set, collector, 8);
  EXPECT_EQ(set.segmentNumber, 3);
  EXPECT_DOUBLE_EQ(set.GetSessionTime(), 0.5);
  ASSERT_TRUE(set.CloseDataFile(true, set.segmentNumber == 1));

  std::vector<uint8_t> first = TwoChannelHeader(), second, third;
  PutBlocks(first, 0, 3);
  PutBlocks(second, 3, 3);  // cut to its recorded length when the next one starts
  PutBlocks(third, 6, 2);
  EXPECT_EQ(ReadBytes(sessionFolder / "Session.dat"), first);
  EXPECT_EQ(ReadBytes(sessionFolder / "Session1.dat"), second);
  EXPECT_EQ(ReadBytes(sessionFolder / "Session2.dat"), third);
  EXPECT_EQ(collector.Samples(1).size(), 8u * 128) << "the consumers did not notice the roll-over";
  g_strDataRoot.Empty();
}

// A recording that opens but cannot be mapped (an empty file) is told once
// as it is closed again, in the warning the language table gives.
using ClosingRecording = ChannelSetFilesTest;
TEST_F(ClosingRecording, AFileThatCannotBeMappedIsTold) {
  responder.OnMessageBox(u"", IDOK);
  std::ofstream(dir.path() / "Empty.dat").flush();
  CDBChannelSet set;
  set.OpenDataFile(win32::WindowsPath((dir.path() / "Empty.dat").string()).c_str());
  EXPECT_FALSE(set.IsMapped());
  const auto requests = responder.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].text, u"No se pudieron asignar los datos a la memoria.");
}

// The recording's failures name the system's error in its own words, as
// the language table's boxes 717 and 119 have them.
TEST_F(ClosingRecording, ARecordingThatCannotBeMadeOrCutNamesTheSystemsError) {
  responder.OnMessageBox(u"", IDOK);
  // The next piece of a recording whose session folder has gone.
  g_nCurrentClientID = 7;
  g_nCurrentSessionID = 3;
  CDBChannelSet growing;
  EXPECT_EQ(growing.StartNextSegment(), 2);
  // A recording open for reading only cannot be cut to its length.
  const std::filesystem::path recorded = dir.path() / "Recorded.dat";
  std::ofstream(recorded, std::ios::binary) << std::string(64, 'x');
  CDBChannelSet reading;
  reading.OpenDataFile(win32::WindowsPath(recorded.string()).c_str());
  ASSERT_TRUE(reading.IsMapped());
  EXPECT_FALSE(reading.CloseDataFile(true, false));
  const auto requests = responder.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(win32::ToUtf8(requests[0].text),
            "Error 2, código de error del sistema 3: No such file or directory. No puede crear un mapa de registro.");
  EXPECT_EQ(win32::ToUtf8(requests[1].text),
            "Error 2, código de error del sistema 5: Permission denied. No se puede liberar memoria.");
}

// Closing shows the wait cursor, as the boxes it shows meanwhile have it;
// the earlier cursor is back after.
TEST_F(ClosingRecording, TheWaitCursorShowsWhileTheRecordingCloses) {
  const std::filesystem::path recorded = dir.path() / "Recorded.dat";
  std::ofstream(recorded, std::ios::binary) << std::string(64, 'x');
  CDBChannelSet reading;
  reading.OpenDataFile(win32::WindowsPath(recorded.string()).c_str());
  ASSERT_TRUE(reading.IsMapped());
  ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
  std::vector<UINT_PTR> atBoxes;
  responder.OnMessageBox(u"", [&] {
    atBoxes.push_back(win32::ShownCursorShape());
    return INT_PTR(IDOK);
  });
  // Read only, the file cannot be cut: the box of that failure.
  EXPECT_FALSE(reading.CloseDataFile(true, false));
  EXPECT_EQ(atBoxes, std::vector<UINT_PTR>{reinterpret_cast<UINT_PTR>(IDC_WAIT)});
  EXPECT_EQ(win32::ShownCursorShape(), reinterpret_cast<UINT_PTR>(IDC_ARROW));
}

}  // namespace
}  // namespace acqtest
