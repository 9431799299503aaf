// One live tick of the quick scan program with ten channels at 2048 samples
// per second, refresh 0.05 s (a 102-sample block each) and buffering 16 s,
// every plot window running an order-10 band-pass filter and the notch. The
// timer runs at twice the refresh rate: the tick must stay well inside its
// 25 ms period.
// No bare side: the figure is the tick's share of its period.
#include <benchmark/benchmark.h>

#include <cmath>

#include "CGlancerDlg.h"
#include "com/ComPtr.h"
#include "testsupport/ScriptedLive.h"

namespace {

constexpr int kChannels = 10;
constexpr size_t kBlock = 102;  // 2048 × 0.05, truncated

void ClickIn(CWnd& window, int id) {
  window.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(window.GetDlgItem(id)->m_hWnd));
}

void GlancerTick(benchmark::State& state) {
  CComPtr<ScriptedLive> live(new ScriptedLive);
  live->encoders.push_back({0, u"BP000123", 0, kChannels});
  for (LONG k = 0; k < kChannels; ++k) {
    ScriptedLive::Channel channel{k, 0, k, 2, 9};
    channel.rate = 2048.0f;
    live->channels.push_back(channel);
  }
  ScriptedLive* script = live.p;
  CGlancerDlg dialog(nullptr, [script]() -> IQZRLive* {
    script->AddRef();
    return script;
  });
  dialog.Create(CGlancerDlg::IDD);
  dialog.SetDlgItemText(CGlancerDlg::kConnectionType, u"USB:0");
  dialog.SetDlgItemText(CGlancerDlg::kPlaybackSpeed, u"1");
  dialog.SendDlgItemMessage(CGlancerDlg::kBufferingTime, CB_SETCURSEL, 4, 0);  // 16 s
  dialog.SendDlgItemMessage(CGlancerDlg::kRefreshTime, CB_SETCURSEL, 0, 0);    // 0.05 s
  dialog.SendDlgItemMessage(CGlancerDlg::kUnits, CB_SETCURSEL, 0, 0);
  dialog.CheckDlgButton(CGlancerDlg::kConnect, BST_CHECKED);
  ClickIn(dialog, CGlancerDlg::kConnect);
  for (int k = 0; k < kChannels; ++k) {
    CPlotChanDlg& plot = dialog.Plot(k);
    plot.CheckDlgButton(CPlotChanDlg::kFilter, BST_CHECKED);
    ClickIn(plot, CPlotChanDlg::kFilter);
    plot.SendDlgItemMessage(CPlotChanDlg::kFilterType, CB_SETCURSEL, BANDPASS, 0);
    plot.SetDlgItemText(CPlotChanDlg::kFilterOrder, u"10");
    plot.SetDlgItemText(CPlotChanDlg::kFilterLower, u"1.00");
    plot.SetDlgItemText(CPlotChanDlg::kFilterHigher, u"40.00");
    plot.CheckDlgButton(CPlotChanDlg::kNotch, BST_CHECKED);
    ClickIn(plot, CPlotChanDlg::kNotch);
  }
  float phase = 0.0f;
  for (auto _ : state) {
    state.PauseTiming();
    for (auto& channel : live->channels)
      for (size_t i = 0; i < kBlock; ++i) channel.raw.push_back(100.0f * std::sin(phase += 0.18f));
    state.ResumeTiming();
    dialog.OnLiveTimer();
  }
  if (!dialog.IsConnected()) state.SkipWithError("not connected");
  state.counters["budget_ms"] = 25.0;
  state.SetItemsProcessed(state.iterations() * kChannels * static_cast<int64_t>(kBlock));
  dialog.DestroyWindow();
}
BENCHMARK(GlancerTick)->Unit(benchmark::kMicrosecond);

}  // namespace
