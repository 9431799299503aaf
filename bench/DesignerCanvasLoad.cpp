// A 60-instrument screen loaded on the screen designer's canvas (its own
// type table, design mode, the designer's channel check), with and without
// windows, set beside the main program's screen loading the same working
// copy (CScreen::LoadScreenInstruments on a plain host).
// Both sides are the suite's: the designer's load against the main program's.
#include <benchmark/benchmark.h>

#include "DesignerScreenLoad.h"
#include "db/ScreenRecords.h"

namespace {

using designer_bench::AddRows;

constexpr int kInstruments = 60;

// A screen of 60 labels in rows of ten.
designer_bench::DesignerData& Data() {
  static designer_bench::DesignerData data(nullptr, [](CADODatabase& screen) {
    AddRows<CRecControlInfo>(screen, kInstruments, [](CRecControlInfo& r, int id) {
      r.ControlID = short(id);
      r.Type = 1;
      r.Left = 100 * ((id - 1) % 10);
      r.Top = 40 * ((id - 1) / 10);
      r.Width = 90;
      r.Height = 30;
    });
    AddRows<CRecTextInstr>(screen, kInstruments, [](CRecTextInstr& r, int id) {
      r.ControlID = short(id);
      r.LogfonHeight = -12;
      r.LogfonFaceName = u"DejaVu Sans";
    });
    AddRows<CRecLabelInfo>(screen, kInstruments, [](CRecLabelInfo& r, int id) {
      r.ControlID = short(id);
      r.Text = u"Relax";
    });
  });
  return data;
}

void BM_CanvasLoadWithWindows(benchmark::State& state) { designer_bench::CompareCanvasLoad(state, Data(), true); }
void BM_CanvasLoadWithoutWindows(benchmark::State& state) { designer_bench::CompareCanvasLoad(state, Data(), false); }

}  // namespace

BENCHMARK(BM_CanvasLoadWithWindows)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CanvasLoadWithoutWindows)->Iterations(10)->Unit(benchmark::kMillisecond);
