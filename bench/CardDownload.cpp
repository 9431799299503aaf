// A 30-minute recorder card session (input 0 every tick, input 2 every
// second tick, 256 ticks a second) downloaded into "Session.dat" through
// the real device bridge and live encoder control, as the download dialog
// does it. "session_share" is the download's wall time against the 1,800 s
// the session lasted: below 1 the download is faster than the recording.
// No bare side: the figure is the download's share of the session's time.
#include "ChannelSetFiles.h"
#include "LiveEncoders.h"
#include "TestSet.h"
#include "devices/live/QZRSessionTypes.h"
#include "devices/simulators/SessionCardBuilder.h"
#include "acquisition/AcquisitionValues.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr int kTestProtocol = 99;
constexpr uint32_t kTicksPerSecond = 256;
constexpr double kSessionSeconds = 30 * 60;

// The download dialog's files: the unit database with a protocol of
// 256 samples a second on input A and 128 on input C, and a channel set
// with those two inputs of encoder 1.
class CardDownloadFiles : public acqtest::ChannelSetFilesTest {
 public:
  void TestBody() override {}
  bool Prepare() {
    SetUp();
    responder.OnMessageBox(u"", IDOK);
    Program().m_strCurrentChannelSetFile = _T("set.chs");
    g_nCurrentEncoderProtocol = kTestProtocol;
    acqtest::AddRow<CRecEncoderProtocol>(unitPath, [](CRecEncoderProtocol& r) {
      r.ProtocolID = kTestProtocol;
      r.MaxChannelNumber = 10;
      r.ProtocolName = _T("test");
      r.RateChannel1 = 256;
      r.RateChannel3 = 128;
    });
    encoders.SetUp();
    g_nCurrentEncoderProtocol = kTestProtocol;
    AddPhysical(1, 1, 12);
    AddPhysical(3, 1, 1);
    StampFiles();
    const auto ticks = static_cast<uint32_t>(kSessionSeconds) * kTicksPerSecond;
    sim::RecordedSession session = sim::TypicalSession(ticks);
    session.tuples.Add<uint32_t>(QZR_TID_DW_G_SESSION_SIZE, ticks);
    return !::testing::Test::HasFailure() &&
           sim::WriteFileBytes((dir.path() / "card.ssf").string(), sim::SessionBytes(session, 0));
  }
  void Finish() {
    encoders.TearDown();
    g_nCurrentEncoderProtocol = 0;
    TearDown();
  }
  bool Download() {
    CDBChannelSet set;
    set.SetProcessingMode(acq::kModeLive);
    if (!set.LoadChannels(setPath, true)) return false;
    double duration = kSessionSeconds;
    uint8_t accept = 0;
    const bool ok = set.DownloadCardSession(1, CString(Path("card.ssf").c_str()),
                                            CString(Path("Session.dat").c_str()), duration, accept, nullptr);
    acq::Acquisition().m_deviceFunctions.CloseDevices();
    return ok && duration == kSessionSeconds;
  }

 private:
  std::u16string Path(const char* name) const { return win32::WindowsPath((dir.path() / name).string()); }

  acqtest::LiveEncoders encoders;
};

void DownloadThirtyMinuteCard(benchmark::State& state) {
  CardDownloadFiles files;
  if (!files.Prepare()) {
    state.SkipWithError("the card or the channel set could not be made");
    files.Finish();
    return;
  }
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const bool ok = files.Download();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!ok) {
      state.SkipWithError("the download failed or ended early");
      break;
    }
  }
  files.Finish();
  const double iterations = static_cast<double>(state.iterations());
  if (iterations > 0) {
    state.counters["session_s"] = kSessionSeconds;
    state.counters["download_s"] = seconds / iterations;
    state.counters["session_share"] = seconds / iterations / kSessionSeconds;
  }
}
BENCHMARK(DownloadThirtyMinuteCard)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
