// A screen of every media kind (video, Flash and palette animations with
// their files, movies, a DVD, a video stream, breathing, child and
// binaural-beat pacers and an evoked-potential instrument) loaded on the
// screen designer's canvas through the design-time halves, the players
// opened and the frame counts read, set beside the main program's screen
// loading the same working copy (the kinds it loads: not the Flash
// animation).
// Both sides are the suite's: the designer's load against the main program's.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "AviFile.h"
#include "DesignerScreenLoad.h"
#include "SwfFile.h"
#include "com/ServerFolder.h"
#include "datafiles/ProgramTexts.h"
#include "db/ChannelSetRecords.h"
#include "db/ScreenRecords.h"
#include "win32/Path.h"

namespace {

using designer_bench::AddRows;

// Control ids in load order: a pacer before its child.
enum : int { kVideo = 1, kFlash, kPalette, kMovie1, kMovie2, kDvd, kStream, kPacer, kChild, kBeat, kStim, kCount };
constexpr int kTypes[kCount] = {0, 8, 35, 7, 14, 14, 28, 41, 32, 36, 39, 31};

template <class Record>
void AddRow(CADODatabase& screen, int id, void (*fill)(Record&)) {
  Record record(&screen);
  record.OpenTable(CADORecordset::openTable, false);
  record.AddNew();
  record.ControlID = short(id);
  fill(record);
  record.Update();
  record.Close();
}

void WriteMediaFiles() {
  const std::filesystem::path root = win32::NativePath(std::u16string_view(g_strDataRoot.GetString()));
  std::filesystem::create_directories(root / "AVI");
  std::filesystem::create_directories(root / "Flash");
  testavi::WriteAvi((root / "AVI" / "waves.avi").string(), {64, 48, 50, 25, 1},
                    [](int frame) { return uint32_t(frame * 0x040404); });
  testswf::WriteSwf((root / "Flash" / "calm.swf").string(), {.frameCount = 40});
}

void FillScreen(CADODatabase& screen) {
  WriteMediaFiles();
  AddRows<CRecControlInfo>(screen, kCount - 1, [](CRecControlInfo& r, int id) {
    r.ControlID = short(id);
    r.Type = short(kTypes[id]);
    r.Left = 200 * ((id - 1) % 5);
    r.Top = 160 * ((id - 1) / 5);
    r.Width = 190;
    r.Height = 150;
  });
  AddRow<CRecAVIAnimation>(screen, kVideo, [](CRecAVIAnimation& r) {
    r.ChannelNumber = 1;
    r.ChannelDescription = u"EMG";
    r.FileName = u"waves.avi";
    r.Mode = 1;
    r.ScaleMax = 100.0;
  });
  AddRow<CRecAVIAnimation>(screen, kFlash, [](CRecAVIAnimation& r) {
    r.ChannelNumber = 1;
    r.ChannelDescription = u"EMG";
    r.FileName = u"calm.swf";
    r.Mode = 1;
    r.ScaleMax = 100.0;
  });
  AddRow<CRecPaletteAnimation>(screen, kPalette, [](CRecPaletteAnimation& r) {
    r.ChannelNumber = 1;
    r.ChannelDescription = u"EMG";
    r.Mode = 3;
    r.ScaleMax = 256.0;
    r.ThresholdValue = 64;
  });
  AddRow<CRecMovie>(screen, kMovie1, [](CRecMovie& r) { r.CameraFlag = false; });
  AddRow<CRecMovie>(screen, kMovie2, [](CRecMovie& r) { r.CameraFlag = true; });
  AddRow<CRecDVDInstrument>(screen, kDvd, [](CRecDVDInstrument& r) {
    r.SizeActionSource = 1;
    r.ChannelSizeNumber = 105;
    r.ChannelSizeDescription = u"Gate";
  });
  AddRow<CRecVideoInstrument>(screen, kStream, [](CRecVideoInstrument& r) {
    r.BlurActionSource = 1;
    r.ChannelBlurNumber = 105;
    r.ChannelBlurDescription = u"Gate";
  });
  AddRow<CRecPacer>(screen, kPacer, [](CRecPacer& r) {
    r.TargetRate = 6.0;
    r.InDuration = 4.0;
    r.HoldInDuration = 1.0;
    r.HoldOutDuration = 1.0;
  });
  AddRow<CRecPacerChild>(screen, kChild, [](CRecPacerChild& r) { r.ParentID = kPacer; });
  AddRow<CRecBBPacer>(screen, kBeat, [](CRecBBPacer& r) { r.AllPhasesData = u"18.0;10.0;60;Down;|10.0;10.0;60;Stay;"; });
  AddRow<CRecEPInstrument>(screen, kStim, [](CRecEPInstrument& r) {
    r.ChannelNumber = 120;
    r.ChannelDescription = u"Flash response";
  });
}

designer_bench::DesignerData& Data() {
  // The players, scales and palettes come from their servers in the
  // program folder, as in the programs.
  static const int servers = com::RegisterFolderServers(win32::WindowsPath(AURELON_PROGRAM_DIR));
  (void)servers;
  static designer_bench::DesignerData data(
      [](CADODatabase& set) {
        AddRows<CRecPhysChan>(set, 1, [](CRecPhysChan& r, int) {
          r.PChannelNumber = 1;
          r.SensorType = 2;
          r.Description = u"EMG";
          r.SamplingRate = 256;
        });
        AddRows<CRecVirtChan>(set, 2, [](CRecVirtChan& r, int i) {
          r.VChannelNumber = short(i == 1 ? 105 : 120);
          r.OutputType = BYTE(i == 1 ? 1 : 7);
          r.Description = i == 1 ? u"Gate" : u"Flash response";
        });
      },
      FillScreen);
  return data;
}

void BM_MediaLoadWithWindows(benchmark::State& state) { designer_bench::CompareCanvasLoad(state, Data(), true); }

}  // namespace

BENCHMARK(BM_MediaLoadWithWindows)->Iterations(10)->Unit(benchmark::kMillisecond);
