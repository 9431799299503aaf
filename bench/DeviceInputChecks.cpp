// The device dialogs' work against the 125 ms refresh period of the offset
// test, through the real device bridge loaded by name and two encoder
// simulators on loopback:
// - the sensor connection check's fill (its Repeat) over a channel set of
//   40 inputs, the simulated encoders' 20 asked of the bridge and two
//   absent encoders' 20 listed as missing;
// - the offset test's refresh of its 20 raw EMG inputs, each offset read
//   from the device.
// "period_share" is one fill or refresh against the period: below 1 it
// fits between two refreshes.
// No bare side: the figures are shares of the refresh period.
#include "ChannelSetFiles.h"
#include "LiveEncoders.h"
#include "acquisition/AcquisitionValues.h"
#include "acquisition/CDBChannelSet.h"
#include "datafiles/SessionValues.h"
#include "db/ChannelSetRecords.h"
#include "dialogs/CPhysChannelConfig.h"
#include "dialogs/CTesting.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>

namespace {

constexpr double kRefreshPeriodSeconds = CTesting::kRefreshPeriodMs / 1000.0;

// The unit database's sensors and two channel sets: "fill.chs" with ten
// inputs on each of four encoders, "set.chs" with the simulated encoders'
// twenty raw EMG inputs, connected to the devices as a live session does.
class DeviceInputFiles : public acqtest::ChannelSetFilesTest {
 public:
  void TestBody() override {}
  bool Prepare() {
    SetUp();
    for (sim::AurelonSettings* settings : {&encoders.ProSettings(), &encoders.FlexSettings()})
      settings->sensorTypes.fill(8);  // the device's type for raw EMG sensors
    encoders.SetUp();
    AddSensor(0, 0, 1, 0);
    const CString fillPath = CopyTemplate("ChannelSets.emp", "Channels/fill.chs");
    for (int encoder = 1; encoder <= 4; ++encoder)
      for (int input = 0; input < 10; ++input) {
        AddInput(fillPath, encoder, input);
        if (encoder <= 2) AddInput(setPath, encoder, input);
      }
    if (::testing::Test::HasFailure() || !WriteChannelSetTrailer(TChannelSetFileInfo{}, fillPath, true)) return false;
    StampFiles();
    encoders.OpenDevices();
    g_nNumberOfEncoders = 2;
    for (int e = 0; e < 4; ++e) g_nNeededInputMask[e] = 0x3FF;
    set = std::make_unique<CDBChannelSet>();
    set->SetProcessingMode(acq::kModeLive);
    return !::testing::Test::HasFailure() && set->ConnectChannelSet(setPath, true, nullptr, nullptr);
  }
  void Finish() {
    set.reset();
    encoders.TearDown();
    g_nNumberOfEncoders = 0;
    for (int e = 0; e < 4; ++e) g_nNeededInputMask[e] = 0;
    TearDown();
  }
  // Runs the dialog of the named channel set; times `step` on
  // the open dialog and answers the seconds of one step.
  template <class Dialog>
  double Measure(const CString& setName, benchmark::State& state, const std::function<void(HWND)>& step) {
    Program().m_strCurrentChannelSetFile = setName;
    double seconds = 0;
    encoders.Responder().OnDialog(Dialog::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
      for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        step(hwnd);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      }
      state.counters["rows"] = double(::SendMessage(::GetDlgItem(hwnd, Dialog::kListId), LVM_GETITEMCOUNT, 0, 0));
      return IDCANCEL;
    });
    Dialog dialog(nullptr);
    dialog.DoModal();
    return state.iterations() > 0 ? seconds / double(state.iterations()) : 0;
  }

 private:
  static void AddInput(const CString& path, int encoder, int input) {
    acqtest::AddRow<CRecPhysChan>(path, [&](CRecPhysChan& r) {
      r.PChannelNumber = short((encoder - 1) * 10 + input + 1);
      r.EncoderNumber = BYTE(encoder);
      r.EncoderChannel = CString(TCHAR(_T('A') + input));
      r.SensorType = 0;
      r.Description = _T("input");
    });
  }

  acqtest::LiveEncoders encoders;
  std::unique_ptr<CDBChannelSet> set;
};

void Report(benchmark::State& state, double seconds) {
  state.counters["step_ms"] = seconds * 1000.0;
  state.counters["period_ms"] = kRefreshPeriodSeconds * 1000.0;
  state.counters["period_share"] = seconds / kRefreshPeriodSeconds;
}

void SensorCheckFillOverFortyInputs(benchmark::State& state) {
  DeviceInputFiles files;
  if (!files.Prepare()) {
    state.SkipWithError("the simulated devices or the channel sets could not be had");
    files.Finish();
    return;
  }
  const double seconds = files.Measure<CPhysChannelConfig>(
      _T("fill.chs"), state, [](HWND hwnd) { ::SendMessage(hwnd, WM_COMMAND, CPhysChannelConfig::kRepeatId, 0); });
  files.Finish();
  Report(state, seconds);
}
BENCHMARK(SensorCheckFillOverFortyInputs)->Unit(benchmark::kMillisecond)->UseRealTime();

void OffsetTestRefreshOfTwentyInputs(benchmark::State& state) {
  DeviceInputFiles files;
  if (!files.Prepare()) {
    state.SkipWithError("the simulated devices or the channel sets could not be had");
    files.Finish();
    return;
  }
  const double seconds = files.Measure<CTesting>(
      _T("set.chs"), state, [](HWND hwnd) { ::SendMessage(hwnd, WM_TIMER, CTesting::kRefreshTimer, 0); });
  files.Finish();
  Report(state, seconds);
}
BENCHMARK(OffsetTestRefreshOfTwentyInputs)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
