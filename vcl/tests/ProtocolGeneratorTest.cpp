/*
 * Drives the stimulus generator, algorithm 64, on a simulated clock and checks the three places
 * where its work shows: the record each call returns, the list of TAVSync entries, and the seed
 * kept for a channel number. GeneratorRun sets up the library's process-wide state, then Hold
 * feeds blocks at a constant level and Press makes one trigger with the pause after it. Most tests
 * hold a false condition for half a second first, so that the first Press brings a rising edge at
 * 0.5 s. Mode 0 is the live run, mode 1 a review from a seed.
 */
#include "ChannelHarness.h"
#include "FileLock.h"

#include "vcl/GeneratorRecord.h"
#include "vcl/HostLists.h"
#include "vcl/MersenneTwister.h"

#include "mfc/CList.h"
#include "win32/FileMapping.h"
#include "win32/KernelObject.h"
#include "win32/Sync.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <thread>

namespace vcl_test {
namespace {

using S = TVirtChannelSettings;
using vcl::RecordInteger;

// Must lie within 101 to 356, the numbers for which a seed is kept.
constexpr int32_t kChannel = 120;
constexpr uint32_t kRate = 256;
// kRate divided by the poll rate of 16, or 62.5 ms of signal.
constexpr uint32_t kBlock = 16;

// A generator channel driven block by block at 256 per second, input 1
// against a constant 50 (Option 0: the condition is input 1 above it).
struct GeneratorRun {
  // Everything set here outlives a single run, so each run sets it all again. The initial delay is
  // zeroed, and a test that wants one sets it after construction. The 1 passed to
  // QZRVCLPreTranslateDllMsg stands for a full-screen window, without which no stimulus is given.
  GeneratorRun(int mode, std::function<void(S&)> configure, CPtrList* syncList = nullptr) {
    SetChannelProcessingMode(mode);
    SetEPGeneratorInitDelay(0.0f);
    SetProcessingPollRate(16);
    SetCurrentVCNumber(kChannel);
    SetAVSyncList(syncList);
    QZRVCLPreTranslateDllMsg(1);
    if (configure) configure(channel.settings);
  }
  // Takes the list away from the library before it is destroyed. The SyncList must be declared
  // before the run, so that it is destroyed after it.
  ~GeneratorRun() { SetAVSyncList(nullptr); }

  void Hold(float level, double seconds) {
    // The small margin keeps rounding in the added times from causing an extra block: 0.25 s is
    // exactly 4 blocks and 0.5 s is 8.
    for (double end = time + seconds - 1e-9; time < end; time += double(kBlock) / kRate) {
      // The two times are the start and the end of the block about to run, and the generator dates
      // its stimuli by them.
      SetPrevTime(time);
      SetCurrentTime(time + double(kBlock) / kRate);
      SetCurrentVCNumber(kChannel);
      record = channel.Run(std::vector<float>(kBlock, level), {50.0f}, 60);
    }
  }
  // The condition true for a quarter second, then false for half a second.
  void Press() {
    Hold(100.0f, 0.25);
    // Read while the condition is still true, because the blocks of the pause overwrite the
    // record. A whole Press lasts 0.75 s.
    kinds.push_back(Integer(vcl::kCurrentKind));
    itis.push_back(record[vcl::kNextIti]);
    Hold(0.0f, 0.5);
  }
  uint32_t Integer(vcl::GeneratorField field) const { return RecordInteger(record.data(), field); }

  Channel channel{64, kRate};
  double time = 0.0;
  std::vector<float> record;
  std::vector<uint32_t> kinds;
  std::vector<float> itis;
};

std::vector<std::string> Labels(CPtrList& list) {
  std::vector<std::string> labels;
  for (POSITION pos = list.GetHeadPosition(); pos;) {
    const auto* entry = static_cast<const TAVSync*>(list.GetNext(pos));
    std::string label;
    // Narrowing to char keeps only ASCII intact, which is enough for labels such as A1.
    for (const char16_t* c = entry->label; *c; ++c) label.push_back(char(*c));
    labels.push_back(label);
  }
  return labels;
}

// Owns the entries left in the list and deletes them at the end of the test; code that removes an
// entry earlier must delete it itself.
struct SyncList {
  CPtrList list;
  ~SyncList() {
    while (!list.IsEmpty()) delete static_cast<TAVSync*>(list.RemoveTail());
  }
};

TEST(ProtocolGeneratorTest, MersenneTwisterIsTheReferenceGenerator) {
  vcl::MersenneTwister random;
  random.Seed(5489);
  uint32_t value = 0;
  for (int n = 0; n < 10000; ++n) value = random.Next();
  // The C++ standard gives this same 10000th value for std::mt19937 with its default seed, 5489.
  EXPECT_EQ(value, 4123659995u);
  // The bound itself may be drawn: Integer(5) gives 0 to 5.
  for (int n = 0; n < 1000; ++n) ASSERT_LE(random.Integer(5), 5u);
}

TEST(ProtocolGeneratorTest, PairsAreLabelledFirstAndSecond) {
  SyncList sync;
  GeneratorRun run(0, [](S& s) {
    s.Type = 2;
    s.Coefficient1 = 0.5f;
    s.TimePeriod = 1.0f;
  }, &sync.list);
  run.Hold(0.0f, 0.5);
  for (int n = 0; n < 3; ++n) run.Press();
  EXPECT_EQ(Labels(sync.list), (std::vector<std::string>{"A1", "A2", "A1"}));
  const auto* first = static_cast<const TAVSync*>(sync.list.GetHead());
  EXPECT_EQ(first->channel, kChannel);
  EXPECT_NEAR(first->time, 0.5, 1e-9) << "the sample at which the condition turned true";
  EXPECT_NE(GetEPGeneratorSeed(kChannel), 0) << "a live object keeps its seed";
  EXPECT_EQ(RecordInteger(run.record.data(), vcl::kRunState), 2u) << "started";
  EXPECT_EQ(RecordInteger(run.record.data(), vcl::kStimuliA), 2u) << "two first stimuli";
  EXPECT_EQ(ClearAVSyncListLive(), 0);
  EXPECT_TRUE(sync.list.IsEmpty());
}

TEST(ProtocolGeneratorTest, OnlyChannels101To356KeepASeed) {
  for (const int32_t channel : {356, 357}) {
    GeneratorRun run(0, nullptr);
    // Replaces the number the constructor set. The channel is run directly because Hold would set
    // kChannel again.
    SetCurrentVCNumber(channel);
    run.channel.Run({0.0f}, {50.0f}, 60);
    EXPECT_EQ(GetEPGeneratorSeed(int16_t(channel)) != 0, channel == 356) << channel;
  }
}

TEST(ProtocolGeneratorTest, BlocksGiveTheirAStimuliFirst) {
  SyncList sync;
  GeneratorRun run(0, [](S& s) {
    s.Type = 1;
    s.Ripple = 0.25f;
    s.Order = 3;
    s.NumberOfFilterCoefficients = 1;
    s.TimePeriod = 1.0f;
  }, &sync.list);
  run.Hold(0.0f, 0.5);
  for (int n = 0; n < 8; ++n) run.Press();
  // Eight triggers make two rounds of three A (Order) and one B (NumberOfFilterCoefficients).
  EXPECT_EQ(Labels(sync.list), (std::vector<std::string>{"A", "A", "A", "B", "A", "A", "A", "B"}));
  EXPECT_EQ(RecordInteger(run.record.data(), vcl::kStimuliA), 6u);
  EXPECT_EQ(RecordInteger(run.record.data(), vcl::kStimuliB), 2u);
}

TEST(ProtocolGeneratorTest, RandomIntervalsAreEighthsWithinTheirRange) {
  GeneratorRun run(1, [](S& s) {
    s.InputMin = 77;
    s.Damping = 1.0f;
    s.LowCutoffFrequency = 1.0f;
    s.HighCutoffFrequency = 2.0f;
  });
  run.Hold(0.0f, 0.5);
  for (int n = 0; n < 40; ++n) run.Press();
  std::set<float> seen(run.itis.begin(), run.itis.end());
  EXPECT_GT(seen.size(), 3u) << "the intervals vary";
  for (float iti : run.itis) {
    EXPECT_GE(iti, 1.0f);
    EXPECT_LE(iti, 2.0f);
    // 1.375 * 8 is exactly 11, for instance. Eighths have an exact float form, so the comparison
    // needs no tolerance.
    EXPECT_EQ(iti * 8.0f, std::trunc(iti * 8.0f)) << iti;
  }
}

// Random kinds and intervals of a run with the given seed (mode 1).
std::pair<std::vector<uint32_t>, std::vector<float>> Review(float seed) {
  GeneratorRun run(1, [seed](S& s) {
    s.InputMin = seed;
    s.Type = 3;
    s.Ripple = 1.0f;
    s.Order = 1;
    s.NumberOfFilterCoefficients = 1;
    s.Damping = 1.0f;
    s.LowCutoffFrequency = 1.0f;
    s.HighCutoffFrequency = 3.0f;
  });
  run.Hold(0.0f, 0.5);
  for (int n = 0; n < 24; ++n) run.Press();
  return {run.kinds, run.itis};
}

TEST(ProtocolGeneratorTest, OneSeedGivesOneSequence) {
  const auto first = Review(1234), again = Review(1234), other = Review(4321);
  EXPECT_EQ(first, again);
  EXPECT_NE(first, other);
  // Guards against a sequence that repeats only because it never varies.
  EXPECT_EQ(std::set<uint32_t>(first.first.begin(), first.first.end()).size(), 2u) << "both kinds drawn";
}

// Single stimuli of random kinds (two A to one B) with random intervals.
void RandomKindsAndIntervals(S& s) {
    s.Type = 1;
    s.Ripple = 1.0f;
    s.Order = 2;
    s.NumberOfFilterCoefficients = 1;
    s.Damping = 1.0f;
    s.LowCutoffFrequency = 1.0f;
    s.HighCutoffFrequency = 2.0f;
}

TEST(ProtocolGeneratorTest, AReviewWithTheStoredSeedRepeatsTheLiveRun) {
  SyncList sync;
  std::vector<uint32_t> liveKinds;
  std::vector<float> liveItis;
  {
    // The inner scope ends the live run before the seed is read, so the seed has to outlast the
    // channel that used it.
    GeneratorRun live(0, RandomKindsAndIntervals, &sync.list);
    live.Hold(0.0f, 0.5);
    for (int n = 0; n < 16; ++n) live.Press();
    liveKinds = live.kinds;
    liveItis = live.itis;
  }
  const int seed = GetEPGeneratorSeed(kChannel);
  GeneratorRun review(1, [](S& s) {
    RandomKindsAndIntervals(s);
    s.InputMin = 0.0f;  // the seed this channel used in this run of the library
  });
  review.Hold(0.0f, 0.5);
  for (int n = 0; n < 16; ++n) review.Press();
  EXPECT_EQ(review.kinds, liveKinds);
  EXPECT_EQ(review.itis, liveItis);

  GeneratorRun stored(1, [seed](S& s) {
    RandomKindsAndIntervals(s);
    // The seed travels as a float, which holds every whole number only up to 16777216; a rounded
    // seed would give another sequence.
    s.InputMin = float(seed);
  });
  stored.Hold(0.0f, 0.5);
  for (int n = 0; n < 16; ++n) stored.Press();
  EXPECT_EQ(stored.kinds, liveKinds) << "seed " << seed;
}

TEST(ProtocolGeneratorTest, RecordIntegersTravelAsBitPatterns) {
  GeneratorRun run(1, [](S& s) {
    s.InputMin = 5;
    s.Type = 3;
    s.Coefficient1 = 0.75f;
    s.Coefficient2 = 0.75f;
    s.TimePeriod = 1.5f;
  });
  run.Hold(0.0f, 0.5);
  run.Press();
  const float* r = run.record.data();
  EXPECT_EQ(RecordInteger(r, vcl::kProtocolType), 3u);
  // The bits of the integer 3 read as a float are about 4.2e-45, so a plain comparison or cast
  // would lose the value.
  EXPECT_NE(r[vcl::kProtocolType], 3.0f) << "not the float 3";
  EXPECT_EQ(RecordInteger(r, vcl::kStimulusNumber), 2u) << "the first plan and the stimulus planned at the trigger";
  EXPECT_EQ(RecordInteger(r, vcl::kRunState), 2u);
  EXPECT_FLOAT_EQ(r[vcl::kNextIti], 1.5f) << "times travel as floats";
  EXPECT_FLOAT_EQ(r[vcl::kFirstStimulusTime], 0.5f);
}

TEST(ProtocolGeneratorTest, ANegativeStoredSeedIsRefused) {
  GeneratorRun run(1, [](S& s) { s.InputMin = -1; });
  run.Hold(100.0f, 0.0625);
  EXPECT_EQ(run.channel.result(), 3);
}

TEST(ProtocolGeneratorTest, BeforeHalfTheInitialDelayStoredDataLeavesTheOutputUntouched) {
  GeneratorRun run(2, [](S& s) { s.InputMin = 9; });
  // Has to follow the constructor, which sets the delay to 0. Half of 5 s puts the start at 2.5 s.
  SetEPGeneratorInitDelay(5.0f);
  run.Hold(100.0f, 2.0);
  EXPECT_EQ(run.channel.result(), 0);
  EXPECT_EQ(run.record[vcl::kStimulusNumber], kUntouched);
  // Moves the clock from 2 s to 3 s with the condition false, so that the next Hold brings a fresh
  // rising edge after the start.
  run.Hold(0.0f, 1.0);
  run.Hold(100.0f, 0.25);
  EXPECT_EQ(RecordInteger(run.record.data(), vcl::kRunState), 2u) << "past 2.5 s the protocol runs";
}

TEST(ProtocolGeneratorTest, NoStimulusWhileTheWindowIsNotFullScreen) {
  SyncList sync;
  GeneratorRun run(0, nullptr, &sync.list);
  run.Hold(0.0f, 0.5);
  QZRVCLPreTranslateDllMsg(0);
  run.Press();
  EXPECT_TRUE(sync.list.IsEmpty());
  QZRVCLPreTranslateDllMsg(1);
  run.Press();
  EXPECT_TRUE(sync.list.IsEmpty()) << "the first trigger after the return is swallowed";
  // The clock stands at 2.0 s here. One second of true condition must give exactly one entry, not
  // one for each half second.
  run.Hold(100.0f, 1.0);
  EXPECT_EQ(sync.list.GetCount(), 1) << "a condition held over half a second triggers";
}

// The acquisition thread appends stimuli while the user-interface thread
// reads and empties the list under the host-list lock.
TEST(ProtocolGeneratorTest, SyncEntriesArriveOnceWhileAnotherThreadEmptiesTheList) {
  SyncList sync;
  std::atomic<bool> done{false};
  std::vector<double> times;
  std::thread reader([&] {
    while (true) {
      // Read before the list is emptied. Once it is true the writer has finished, so the pass that
      // follows collects everything left; read afterwards, it could miss entries added in between.
      const bool last = done.load();
      {
        // The inner scope releases the lock before the next round, so the generator gets its turn
        // to append.
        const std::lock_guard<std::mutex> guard(vcl::HostListsLock());
        while (!sync.list.IsEmpty()) {
          auto* entry = static_cast<TAVSync*>(sync.list.RemoveHead());
          times.push_back(entry->time);
          delete entry;
        }
      }
      if (last) return;
    }
  });
  GeneratorRun run(0, nullptr, &sync.list);
  run.Hold(0.0f, 0.5);
  for (int n = 0; n < 300; ++n) run.Press();
  done = true;
  // Only after the join may this thread read times, which the reader fills without a lock of its
  // own.
  reader.join();
  ASSERT_EQ(times.size(), 300u);
  // Half a second of rest, then one trigger every 0.75 s: the last of the 300 falls at 224.75 s.
  for (size_t n = 0; n < times.size(); ++n) ASSERT_NEAR(times[n], 0.5 + 0.75 * double(n), 1e-6) << n;
}

// The picture name's mapping and mutex are named objects that every process
// shares, so the tests that publish or expect none take turns.
testx::FileLock StimulusPictureObjectsLock() {
  // A file lock, because a mutex inside one process would not hold back tests running in another.
  // The caller keeps the returned object for as long as it needs the names to itself.
  return testx::FileLock(testx::MachineLockFolder() / "aurelon-stimulus-picture-objects.lock");
}

// The stimulus control of another process publishes the picture name.
TEST(ProtocolGeneratorTest, ASyncEntryCarriesThePictureOnScreen) {
  const testx::FileLock objects = StimulusPictureObjectsLock();
  // The child writes to ready once the name is published, and waits on done so that its objects
  // stay open while the parent triggers the stimulus.
  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    HANDLE mutex = CreateMutex(nullptr, FALSE, u"Local\\MT_CurrentBMPMappingObject");
    HANDLE mapping = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 256,
                                       u"Local\\SM_CurrentBMPMappingObject");
    auto* view = static_cast<char16_t*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 256));
    const std::u16string name = u"C:\\Stimuli\\checkerboard.bmp";
    // The terminating zero is copied too: 28 characters, or 56 of the mapping's 256 bytes.
    if (view) std::memcpy(view, name.c_str(), (name.size() + 1) * sizeof(char16_t));
    // The child reports failure through this byte, since a failed check in its copy of the process
    // would not reach the parent's test result.
    char byte = mutex && view ? 1 : 0;
    (void)!write(ready[1], &byte, 1);
    (void)!read(done[0], &byte, 1);
    // Leaves at once, without the exit handlers and buffered output inherited from the parent, and
    // without going on to the remaining tests.
    _exit(0);
  }
  char byte = 0;
  // Blocks until the child has published, so the trigger cannot come too early.
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  ASSERT_EQ(byte, 1) << "the publishing process made its objects";
  SyncList sync;
  {
    GeneratorRun run(0, nullptr, &sync.list);
    run.Hold(0.0f, 0.5);
    run.Press();
  }
  (void)!write(done[1], &byte, 1);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_EQ(sync.list.GetCount(), 1);
  const auto* entry = static_cast<const TAVSync*>(sync.list.GetHead());
  EXPECT_EQ(std::u16string(entry->picture), u"C:\\Stimuli\\checkerboard.bmp");
  EXPECT_EQ(std::u16string(entry->label), u"A");
}

TEST(ProtocolGeneratorTest, WithoutAPublisherThePictureIsEmpty) {
  // Without the lock, a publishing test in another process could put its picture name into this
  // entry.
  const testx::FileLock objects = StimulusPictureObjectsLock();
  SyncList sync;
  GeneratorRun run(0, nullptr, &sync.list);
  run.Hold(0.0f, 0.5);
  run.Press();
  ASSERT_EQ(sync.list.GetCount(), 1);
  EXPECT_EQ(static_cast<const TAVSync*>(sync.list.GetHead())->picture[0], u'\0');
}

}  // namespace
}  // namespace vcl_test
