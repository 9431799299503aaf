// A screen of 60 value and text instruments (bar graphs, scales, growing
// shapes, percentage instruments, numeric read-outs and labels, ten each,
// on one physical channel) loaded on the screen designer's canvas through
// the design-time halves, with and without windows, set beside the main
// program's screen loading the same working copy.
// Both sides are the suite's: the designer's load against the main program's.
#include <benchmark/benchmark.h>

#include "DesignerScreenLoad.h"
#include "com/ServerFolder.h"
#include "db/ChannelSetRecords.h"
#include "db/ScreenRecords.h"

namespace {

using designer_bench::AddRows;

constexpr int kInstruments = 60;
constexpr int kTypes[] = {5, 17, 15, 24, 2, 1};
constexpr int kKinds = static_cast<int>(std::size(kTypes));
constexpr int kChannel = 1;

int TypeOf(int id) { return kTypes[(id - 1) % kKinds]; }

// The rows of the instruments of one type, with fill's columns.
template <class Record>
void AddRowsOfType(CADODatabase& screen, int type, void (*fill)(Record&, int)) {
  Record record(&screen);
  record.OpenTable(CADORecordset::openTable, false);
  for (int id = 1; id <= kInstruments; ++id) {
    if (TypeOf(id) != type) continue;
    record.AddNew();
    record.ControlID = short(id);
    fill(record, id);
    record.Update();
  }
  record.Close();
}

template <class Record>
void FillValueRow(Record& r, int id) {
  r.ChannelNumber = kChannel;
  r.ChannelDescription = u"EMG";
  r.Name = CString(u"Value ") + CString(std::to_string(id).c_str());
}

void FillScreen(CADODatabase& screen) {
  AddRows<CRecControlInfo>(screen, kInstruments, [](CRecControlInfo& r, int id) {
    r.ControlID = short(id);
    r.Type = short(TypeOf(id));
    r.Left = 100 * ((id - 1) % 10);
    r.Top = 120 * ((id - 1) / 10);
    r.Width = 90;
    r.Height = 110;
  });
  AddRowsOfType<CRecBargraph>(screen, 5, [](CRecBargraph& r, int id) {
    FillValueRow(r, id);
    r.YMax = 100.0;
  });
  AddRowsOfType<CRecScale>(screen, 17, [](CRecScale& r, int id) {
    FillValueRow(r, id);
    r.Max = 0.00016;  // rounded to whole steps on the canvas
  });
  AddRowsOfType<CRecGrowingShape>(screen, 15, [](CRecGrowingShape& r, int id) {
    FillValueRow(r, id);
    r.YMax = 50.0;
  });
  AddRowsOfType<CRecPercentage>(screen, 24, [](CRecPercentage& r, int id) {
    FillValueRow(r, id);
    r.YMax = 100.0;
    r.SlidingWindow = 30.0;
  });
  AddRowsOfType<CRecNumericInfo>(screen, 2, [](CRecNumericInfo& r, int) {
    r.ChannelNumber = kChannel;
    r.ChannelDescription = u"EMG";
  });
  AddRowsOfType<CRecLabelInfo>(screen, 1, [](CRecLabelInfo& r, int) { r.Text = u"Relax"; });
  for (int type : {2, 1})
    AddRowsOfType<CRecTextInstr>(screen, type, [](CRecTextInstr& r, int) {
      r.LogfonHeight = -12;
      r.LogfonFaceName = u"DejaVu Sans";
    });
}

designer_bench::DesignerData& Data() {
  // The scale and shape controls come from their servers in the program
  // folder, as in the programs.
  static const int servers = com::RegisterFolderServers(win32::WindowsPath(AURELON_PROGRAM_DIR));
  (void)servers;
  static designer_bench::DesignerData data(
      [](CADODatabase& set) {
        AddRows<CRecPhysChan>(set, 1, [](CRecPhysChan& r, int) {
          r.PChannelNumber = kChannel;
          r.SensorType = 2;
          r.Description = u"EMG";
          r.SamplingRate = 256;
        });
      },
      FillScreen);
  return data;
}

void BM_ValueTextLoadWithWindows(benchmark::State& state) { designer_bench::CompareCanvasLoad(state, Data(), true); }
void BM_ValueTextLoadWithoutWindows(benchmark::State& state) {
  designer_bench::CompareCanvasLoad(state, Data(), false);
}

}  // namespace

BENCHMARK(BM_ValueTextLoadWithWindows)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ValueTextLoadWithoutWindows)->Iterations(10)->Unit(benchmark::kMillisecond);
