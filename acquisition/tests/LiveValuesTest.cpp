// The live-values memory "SomnexaAurelon" as outside programs see it: this
// test program runs itself a second time as the reader, which maps the
// memory by name on request and copies what it finds into a probe memory.
#include "TestSet.h"
#include "acquisition/LiveValuesLayout.h"
#include "win32/FileMapping.h"
#include "win32/Module.h"
#include "win32/Process.h"
#include "win32/Thread.h"
#include "win32/Wait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace acqtest {
namespace {

// Drives a channel set over fake devices while a second copy of the program reads the published
// memory, so the checks see what another process would see. The two talk through a named probe
// memory: Read raises the request number, the reader copies the live values into the snapshot and
// echoes the number in answered, and Read unpacks the bytes. The probe must exist before SetUp
// launches the reader, and a request of -1 in TearDown ends it.
constexpr const char* kReaderVariable = "AURELON_LIVE_VALUES_READER";
constexpr const TCHAR* kProbeName = u"SomnexaAurelonTestProbe";
constexpr size_t kSnapshotBytes = 4096;

// Requests and answers between this program and its reader copy.
struct Probe {
  // A negative value tells the reader to quit; any other value that differs from answered is a
  // request still waiting.
  std::atomic<int32_t> request;
  std::atomic<int32_t> answered;
  // Bytes valid in snapshot, 0 when the live values could not be opened or mapped.
  uint32_t size;
  uint8_t snapshot[kSnapshotBytes];
};

class SharedProbe {
 public:
  explicit SharedProbe(bool create) {
    // The mapping is backed by the paging file and found by name alone, so the creating side has
    // to hold it before the other side can open it.
    mapping_ = create ? CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(Probe), kProbeName)
                      : OpenFileMapping(FILE_MAP_ALL_ACCESS, FALSE, kProbeName);
    if (mapping_) probe_ = static_cast<Probe*>(MapViewOfFile(mapping_, FILE_MAP_WRITE, 0, 0, sizeof(Probe)));
  }
  ~SharedProbe() {
    if (probe_) UnmapViewOfFile(probe_);
    if (mapping_) CloseHandle(mapping_);
  }
  Probe* operator->() const { return probe_; }
  explicit operator bool() const { return probe_ != nullptr; }

 private:
  HANDLE mapping_ = nullptr;
  Probe* probe_ = nullptr;
};

// The reader's copy of the memory, mapped afresh for every request.
void CopyLiveValues(Probe& probe) {
  probe.size = 0;
  // No handle is kept between requests: a named mapping lives as long as anyone holds it, so a
  // reader holding on would hide that the set has closed its own.
  HANDLE mapping = OpenFileMapping(FILE_MAP_READ, FALSE, acq::kLiveValuesName);
  if (!mapping) return;
  // A length of 0 maps the whole memory, whose size is not known until the header's channel count
  // can be read.
  auto* header = static_cast<const acq::LiveValuesHeader*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
  if (header) {
    probe.size = uint32_t(std::min(acq::LiveValuesSize(header->channelCount), kSnapshotBytes));
    std::memcpy(probe.snapshot, header, probe.size);
    UnmapViewOfFile(header);
  }
  CloseHandle(mapping);
}

// Runs only as the reader copy: answers requests until told to stop.
TEST(LiveValuesReader, AnswersRequests) {
  if (!std::getenv(kReaderVariable)) GTEST_SKIP() << "runs as the reader of LiveValuesTest";
  SharedProbe probe(false);
  ASSERT_TRUE(probe);
  // About a minute without a new request ends the loop, so a reader whose parent died does not
  // linger.
  for (int idle = 0; idle < 60000; ++idle) {
    const int32_t request = probe->request;
    if (request < 0) return;
    if (request != probe->answered) {
      CopyLiveValues(*probe.operator->());
      // Written last: once answered matches the request, size and snapshot are complete and Read
      // may copy them.
      probe->answered = request;
      idle = 0;
    }
    Sleep(1);
  }
}

struct Snapshot {
  acq::LiveValuesHeader header{};
  std::vector<acq::LiveValueDescriptor> descriptors;
  std::vector<float> values;
};

class LiveValuesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(probe);
    // Request and answer start equal, before the launch, so the reader finds nothing to do until
    // the first Read.
    probe->request = 0;
    probe->answered = 0;
    TCHAR program[1024];
    GetModuleFileName(nullptr, program, 1024);
    // CreateProcess may write into its command line, hence a mutable string. The first word only
    // fills argv[0]; the filter keeps the child from running LiveValuesTest and launching readers
    // of its own.
    std::u16string command = u"reader --gtest_filter=LiveValuesReader.*";
    ::setenv(kReaderVariable, "1", 1);
    STARTUPINFO startup{};
    startup.cb = sizeof startup;
    const BOOL started =
        CreateProcess(program, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &reader);
    ::unsetenv(kReaderVariable);
    ASSERT_TRUE(started);
  }
  void TearDown() override {
    probe->request = -1;
    EXPECT_EQ(WaitForSingleObject(reader.hProcess, 30000), WAIT_OBJECT_0);
    DWORD code = 1;
    GetExitCodeProcess(reader.hProcess, &code);
    // A failed assertion makes the reader's test run exit with a nonzero code, which fails this
    // test as well.
    EXPECT_EQ(code, 0u);
    CloseHandle(reader.hProcess);
    CloseHandle(reader.hThread);
  }

  // What the other process sees now.
  Snapshot Read() {
    const int32_t request = probe->request + 1;
    probe->request = request;
    for (int waited = 0; probe->answered != request && waited < 30000; ++waited) Sleep(1);
    Snapshot s;
    EXPECT_EQ(probe->answered, request) << "the reader did not answer";
    // Too few bytes for a header means no memory was found; the caller then gets the zeroed
    // header, whose channelCount of 0 stands for absence.
    if (probe->size < sizeof s.header) return s;
    std::memcpy(&s.header, probe->snapshot, sizeof s.header);
    const auto* d = reinterpret_cast<const acq::LiveValueDescriptor*>(probe->snapshot + sizeof s.header);
    s.descriptors.assign(d, d + s.header.channelCount);
    // The values follow the last descriptor directly, one float a channel in the descriptors'
    // order.
    const auto* v = reinterpret_cast<const float*>(d + s.header.channelCount);
    s.values.assign(v, v + s.header.channelCount);
    return s;
  }

  SharedProbe probe{true};
  PROCESS_INFORMATION reader{};
  FakeDevices fakes;
};

TEST_F(LiveValuesTest, AnotherProcessFollowsStartPauseAndStop) {
  CDBChannelSet set;
  AddEncoder(set, 1, {{1, 256}, {2, 256}});
  AddVirtual(set, {101, FakeComputation::kBlockMean, 1, 0, 16});
  AddVirtual(set, {102, FakeComputation::kBands, 2});  // arrays are not published
  ConnectLive(set);
  set.FindPhysChannel(2)->name = u"A name of more than sixty-three characters, cut where the block ends it";
  std::vector<uint8_t> data(1 << 20);
  set.SetDataBuffer(data.data(), data.size());

  EXPECT_EQ(Read().header.channelCount, 0u) << "no memory before it is created";
  set.CreateLiveValuesMemory(acq::kLiveValuesName);
  Snapshot s = Read();
  ASSERT_EQ(s.header.channelCount, 3u);
  EXPECT_EQ(s.header.blockRate, 16u);
  EXPECT_EQ(s.header.state, acq::kLiveStopped);
  EXPECT_GE(s.header.created[0], 2020);
  EXPECT_EQ(s.descriptors[0].number, 1u);
  EXPECT_EQ(s.descriptors[1].number, 2u);
  EXPECT_EQ(std::u16string(s.descriptors[1].name), std::u16string(set.FindPhysChannel(2)->name).substr(0, 63));
  EXPECT_EQ(s.descriptors[2].number, 101u);
  EXPECT_EQ(s.descriptors[2].algorithm, FakeComputation::kBlockMean);
  EXPECT_EQ(s.descriptors[2].algorithmType, 1u);
  EXPECT_EQ(s.descriptors[2].rate, 16u);

  ASSERT_TRUE(set.Start(false));
  EXPECT_EQ(Read().header.state, acq::kLiveRunning);
  // At 256 samples/s and 16 blocks/s a block holds 16 samples, so two blocks end at sample 31. One
  // AcquireBlock takes both, and the memory shows each input's latest sample.
  FakeBridge::Instance().Produce(2);
  ASSERT_EQ(set.AcquireBlock(false, false), 0);
  s = Read();
  EXPECT_EQ(s.header.blockCounter, 2u);
  EXPECT_EQ(s.values[0], FakeBridge::Sample(1, 31));
  EXPECT_EQ(s.values[1], FakeBridge::Sample(2, 31));
  // The mean covers samples 0 to 31 of both blocks; on an even ramp that equals the midpoint of
  // the first and last.
  EXPECT_FLOAT_EQ(s.values[2], (FakeBridge::Sample(1, 0) + FakeBridge::Sample(1, 31)) / 2);

  ASSERT_TRUE(set.Pause());
  EXPECT_EQ(Read().header.state, acq::kLivePaused);
  ASSERT_TRUE(set.Resume());
  FakeBridge::Instance().Produce(1);
  ASSERT_EQ(set.AcquireBlock(false, false), 0);
  s = Read();
  EXPECT_EQ(s.header.state, acq::kLiveRunning);
  EXPECT_EQ(s.header.blockCounter, 3u);
  // The third block ends at sample 3 * 16 - 1 = 47: the pause neither skipped samples nor reset
  // the block counter.
  EXPECT_EQ(s.values[0], FakeBridge::Sample(1, 47));

  ASSERT_TRUE(set.Stop(false));
  EXPECT_EQ(Read().header.state, acq::kLiveStopped);
  set.CreateLiveValuesMemory(acq::kLiveValuesName);
  EXPECT_EQ(Read().header.blockCounter, 3u) << "a second create changes nothing";
  set.CloseLiveValuesMemory();
  EXPECT_EQ(Read().header.channelCount, 0u) << "gone once the set closes it";
}

}  // namespace
}  // namespace acqtest
