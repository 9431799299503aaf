// The sessions stored on a recorder over the simulator: listing, deleting
// and downloading them batch by batch, with gaps, resends and ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "OrvoTestSupport.h"
#include "devices/simulators/WearableSessionFile.h"

namespace {

using namespace orvotest;

// Runs the stored-session exports against an emulated recorder and checks three traces of them:
// the requests the recorder got, the progress calls and the file on disk. A download goes on after
// its export has returned, so DownloadLog gathers the calls under a lock and lets the test wait
// for a code. SetUpRecorder must come before a download, as it stores the session, scripts the
// batches, opens the device and registers the log. Effects that may follow the progress call or
// the event are polled for a limited time.
struct Progress {
  int32_t code;
  float value;
};

// Gathers progress calls in order of arrival. The library keeps a plain pointer to the log, so the
// log has to outlive the downloads that report to it.
class DownloadLog {
 public:
  static void Callback(int32_t code, float value, void* user) {
    auto* self = static_cast<DownloadLog*>(user);
    std::lock_guard guard(self->lock_);
    self->calls_.push_back({code, value});
    self->changed_.notify_all();
  }
  // Looks through the calls made so far before it waits, so a code that came early is not missed.
  // For the same reason an old entry satisfies a later wait for the same code. Returns false when
  // the time runs out.
  bool WaitForCode(int32_t code, int waitMs = 5000) {
    std::unique_lock lock(lock_);
    return changed_.wait_for(lock, std::chrono::milliseconds(waitMs), [&] {
      return std::any_of(calls_.begin(), calls_.end(), [code](const Progress& p) { return p.code == code; });
    });
  }
  // Hands out a copy, which the test can walk through without the lock while further calls come
  // in.
  std::vector<Progress> Calls() {
    std::lock_guard guard(lock_);
    return calls_;
  }

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<Progress> calls_;
};

// A file that is missing or can't be opened gives an empty vector, not an error.
std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class OrvoStoredSessions : public EmulatorTest {
 protected:
  // A recorder holding one session of 2500 bytes, sent in batches of 1000.
  void SetUpRecorder(EmulatedRecorders& recorders, sim::WearableDownloadScript script = {}) {
    fixture = sim::WearableSessionFile::Simple(500).Bytes();
    // With batches of 1000 this makes three: 1000, 1000 and 500 bytes. The short last one is
    // covered that way.
    fixture.resize(2500, 0x5A);
    recorders[0].AddStoredSession(fixture);
    recorders[0].SetDownloadScript(script, 1000);
    OpenOne();
    ASSERT_EQ(orvo->ORVO_DeviceDownloadSetCallback(0, &DownloadLog::Callback, &log), 0u);
  }
  size_t EndsSent(sim::WearableRecorderSim& recorder) {
    size_t n = 0;
    // The quotes are part of the search, so a longer ID that merely contains this name is not
    // counted.
    for (const auto& text : recorder.Requests()) n += text.find("\"DownloadStoredSessionEnd\"") != std::string::npos;
    return n;
  }

  FastClock clock;
  TempDir folder;
  DownloadLog log;
  std::vector<uint8_t> fixture;
};

TEST_F(OrvoStoredSessions, SessionsAreCountedDescribedAndDeleted) {
  EmulatedRecorders recorders(1);
  auto file = sim::WearableSessionFile::Simple(300);
  // Leaves no NUL within the 128 bytes. The terminator expected below has to come from the
  // library.
  std::memset(file.Header().patientId, 'q', 128);
  recorders[0].AddStoredSession(file.Bytes());
  recorders[0].AddStoredSession(sim::WearableSessionFile::Simple(10).Bytes());
  OpenOne();
  uint16_t count = 0;
  ASSERT_EQ(orvo->ORVO_DeviceGetStoredSessionCount(0, &count), 0u);
  EXPECT_EQ(count, 2);
  OrvoStoredSessionInfo info;
  std::memset(&info, 0xAA, sizeof info);
  // 65536 does not fit in 16 bits and becomes 0, both in the request and in the record's index.
  ASSERT_EQ(orvo->ORVO_DeviceGetStoredSessionInfo(0, 65536, &info), 0u);
  EXPECT_EQ(LastContent(recorders[0], "GetStoredSessionInfo"), (nlohmann::json{{"Index", 0}}));
  EXPECT_EQ(info.index, 0);
  EXPECT_EQ(info.header.sampleRate, 2048);
  // The 300 belongs to the first session. The second one has 10, so this tells which of them was
  // described.
  EXPECT_EQ(info.header.samplesCountRaw, 300u);
  EXPECT_EQ(info.header.channels[0], 1000);
  EXPECT_EQ(std::string(info.header.patientId), std::string(128, 'q')) << "128 characters and the terminator";
  EXPECT_EQ(info.header.serialNumber[0], 0) << "bytes the answer does not name stay 0";
  EXPECT_EQ(info.reserved2[0], 0);

  recorders[0].SetReply("GetStoredSessionInfo",
                        {.content = nlohmann::json{{"PatientID", std::string(200, 'r')}}, .times = 1});
  // The call before left 2048 in sampleRate and zeros elsewhere. Filling again makes sure that
  // what is checked next was written by this call.
  std::memset(&info, 0xAA, sizeof info);
  ASSERT_EQ(orvo->ORVO_DeviceGetStoredSessionInfo(0, 0, &info), 0u);
  EXPECT_EQ(std::string(info.header.patientId), std::string(128, 'r')) << "cut, terminated, nothing overrun";
  EXPECT_EQ(info.header.sampleRate, 0) << "the reading stopped after the identifier";

  // 70000 - 65536 = 4464 is what fits the caller's 16 bits. The reply is used once, so the counts
  // below come from the simulator's store again.
  recorders[0].SetReply("GetStoredSessionCount", {.content = nlohmann::json{{"Count", 70000}}, .times = 1});
  ASSERT_EQ(orvo->ORVO_DeviceGetStoredSessionCount(0, &count), 0u);
  EXPECT_EQ(count, 4464);
  ASSERT_EQ(orvo->ORVO_DeviceDeleteStoredSession(0, 1), 0u);
  ASSERT_EQ(orvo->ORVO_DeviceGetStoredSessionCount(0, &count), 0u);
  EXPECT_EQ(count, 1);
  ASSERT_EQ(orvo->ORVO_DeviceDeleteAllStoredSessions(0), 0u);
  ASSERT_EQ(orvo->ORVO_DeviceGetStoredSessionCount(0, &count), 0u);
  EXPECT_EQ(count, 0);
}

TEST_F(OrvoStoredSessions, BatchesInOrderMakeTheFileAndOneEnd) {
  EmulatedRecorders recorders(1);
  SetUpRecorder(recorders);
  const auto path = folder.path() / "s.zsw";
  ASSERT_EQ(orvo->ORVO_DeviceDownloadStoredSession(0, 0, 0, win32::FromUtf8(path.string()).c_str()), 0u);
  ASSERT_TRUE(log.WaitForCode(ORVO_DOWNLOAD_COMPLETE));
  const auto calls = log.Calls();
  // Progress goes by batches, not bytes: the first 1000 of 2500 bytes would be 40 percent, but one
  // batch of three gives 33.333. The calls start with code 0 and end with code 2.
  const std::vector<std::pair<int32_t, float>> expected = {{0, 0}, {3, 33.333f}, {3, 66.667f}, {3, 100}, {2, 100}};
  ASSERT_EQ(calls.size(), expected.size());
  for (size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].code, expected[i].first) << i;
    EXPECT_NEAR(calls[i].value, expected[i].second, 0.01f) << i;
  }
  EXPECT_EQ(ReadFile(path), fixture);
  // The end request can reach the recorder after the completion call, so it is awaited for about a
  // second.
  for (int i = 0; i < 200 && EndsSent(recorders[0]) == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(EndsSent(recorders[0]), 1u);
  // Ended after the last batch: the file stays.
  EXPECT_EQ(orvo->ORVO_DeviceDownloadStoredSessionEnd(0), 0u);
  EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(OrvoStoredSessions, GapsAreReportedOnceAndResentBatchesComplete) {
  struct Case {
    sim::WearableDownloadScript script;
    std::vector<int32_t> codes;
    size_t resends;
  };
  // In the first script batch 3 comes while 2 is missing, which gives code 1. The repeated 3 adds
  // no second report, and the resent 2 and 3 give the last two progress calls. In the second
  // script the gap is reported before the start code 0, and the three batches are then counted as
  // usual.
  const Case cases[] = {
      {{{1, 3, 3, 2, 3}, false}, {0, 3, 1, 3, 3, 2}, 1},
      {{{1, 2, 3}, true}, {1, 0, 3, 3, 3, 2}, 1},  // batch 1 overtook the answer
  };
  for (const auto& c : cases) {
    EmulatedRecorders recorders(1);
    DownloadLog local;
    SetUpRecorder(recorders, c.script);
    // Replaces the fixture's log, which would still hold the codes of the previous case.
    orvo->ORVO_DeviceDownloadSetCallback(0, &DownloadLog::Callback, &local);
    const auto path = folder.path() / "g.zsw";
    ASSERT_EQ(orvo->ORVO_DeviceDownloadStoredSession(0, 0, 0, win32::FromUtf8(path.string()).c_str()), 0u);
    ASSERT_TRUE(local.WaitForCode(ORVO_DOWNLOAD_COMPLETE));
    std::vector<int32_t> codes;
    for (const auto& p : local.Calls()) codes.push_back(p.code);
    EXPECT_EQ(codes, c.codes);
    EXPECT_EQ(ReadFile(path), fixture);
    // The resend request goes out on a thread of its own: it may follow the
    // completion.
    size_t resends = 0;
    for (int i = 0; i < 200 && resends < c.resends; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      // Requests returns the full history at each look, so the count starts over and does not add
      // up across looks.
      resends = 0;
      for (const auto& text : recorders[0].Requests())
        resends += text.find("DownloadStoredSessionError") != std::string::npos;
    }
    EXPECT_EQ(resends, c.resends);
    // Ends the library while the recorder and the local log of this pass still exist, since its
    // callback points to that log. The next pass loads it anew.
    orvo->ORVO_End();
    orvo.reset();
  }
}

TEST_F(OrvoStoredSessions, AnEndOrALostLinkRemovesThePartialFileAndANewDownloadStarts) {
  EmulatedRecorders recorders(1);
  // The script sends batch 1 and nothing more, so the download hangs at 1000 of 2500 bytes for as
  // long as the test needs.
  SetUpRecorder(recorders, {{1}, false});
  const auto path = folder.path() / "p.zsw";
  const auto wide = win32::FromUtf8(path.string());
  ASSERT_EQ(orvo->ORVO_DeviceDownloadStoredSession(0, 0, 0, wide.c_str()), 0u);
  ASSERT_TRUE(log.WaitForCode(ORVO_DOWNLOAD_PROGRESS));
  EXPECT_EQ(orvo->ORVO_DeviceDownloadStoredSession(0, 0, 0, u"other.zsw"), uint64_t{9}) << "one at a time";
  EXPECT_EQ(ReadFile(path).size(), 1000u) << "the running file untouched";
  EXPECT_EQ(orvo->ORVO_DeviceDownloadStoredSessionEnd(0), 0u);
  EXPECT_FALSE(std::filesystem::exists(path));

  // The link goes mid-download: the download ends here, its file goes.
  ASSERT_EQ(orvo->ORVO_DeviceDownloadStoredSession(0, 0, 0, wide.c_str()), 0u);
  // The connected event has to be in first, so that the cut below is seen as a change from a link
  // that was up.
  ASSERT_TRUE(monitor.WaitFor(ORVO_EVENT_CONNECTION, 1));
  recorders[0].ResetClient();
  ASSERT_TRUE(monitor.WaitFor(ORVO_EVENT_CONNECTION, 0));
  // The file may be removed a little after the disconnect event, hence the polling.
  for (int i = 0; i < 200 && std::filesystem::exists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(orvo->ORVO_DeviceDownloadStoredSessionEnd(0), OrvoStatus(ORVO_CLASS_NOT_CONNECTED, 0));

  recorders[0].SetDownloadScript({}, 1000);
  ASSERT_EQ(orvo->ORVO_DeviceOpen(0), 0u);
  ASSERT_EQ(orvo->ORVO_DeviceDownloadStoredSession(0, 0, 0, wide.c_str()), 0u) << "not 9: the lost one ended";
  // Neither of the two earlier downloads could complete, so no old entry meets this wait. It also
  // shows that the callback outlasts a lost link and a new open.
  ASSERT_TRUE(log.WaitForCode(ORVO_DOWNLOAD_COMPLETE));
  EXPECT_EQ(ReadFile(path), fixture);
}

}  // namespace
