// The session event store with many records: adding events in time order,
// loading "Events.dat" and re-sorting after a marker moved, for 1k, 10k and
// 100k events; loading "ChannelSegments.dat" with 10k segments over 50
// channels and joining close segments. The loads are set against reading
// the same bytes from the file.
// The bare reads take the bytes alone: they leave out the parse of the
// records, which is the store's own work.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "datafiles/SessionEventFiles.h"
#include "datafiles/SessionEventStore.h"
#include "win32/Path.h"

namespace {

namespace fs = std::filesystem;

// A folder of this run, removed when it ends.
const fs::path& Folder() {
  struct Scratch {
    Scratch() {
      std::string pattern = (fs::temp_directory_path() / "aurelon-bench-XXXXXX").string();
      path = ::mkdtemp(pattern.data());
    }
    ~Scratch() {
      std::error_code ignored;
      fs::remove_all(path, ignored);
    }
    fs::path path;
  };
  static const Scratch folder;
  return folder.path;
}

CString SuitePath(const fs::path& path) { return CString(std::u16string_view(win32::WindowsPath(path.string()))); }

void AddEvents(int count) {
  for (int i = 0; i < count; ++i) AddSessionEvent(i * 0.25, i % 3 == 0 ? kEventAreaEntry : kEventUserMarker, u"M1");
}

// A file of the given events, written once per size.
fs::path EventsFile(int count) {
  const fs::path path = Folder() / ("Events" + std::to_string(count) + ".dat");
  if (!fs::exists(path)) {
    ClearSessionEventList();
    AddEvents(count);
    SaveSessionEventsFile(SuitePath(path));
    ClearSessionEventList();
  }
  return path;
}

constexpr int kSegments = 10000;
constexpr int kSegmentChannels = 50;

// Segments of 50 channels in time order, every other one 0.05 s after the
// one before it on its channel, so that the join halves them.
fs::path SegmentsFile() {
  const fs::path path = Folder() / "ChannelSegments.dat";
  if (!fs::exists(path)) {
    ClearSessionSegmentList();
    for (int i = 0; i < kSegments; ++i) {
      const int channel = 1 + i % kSegmentChannels;
      const int k = i / kSegmentChannels;
      const double start = k * 2.0 + (k % 2 ? -1.15 : 0.0);
      AddSessionSegment(start, start + 0.8, channel);
    }
    SaveSessionSegmentsFile(SuitePath(path));
    ClearSessionSegmentList();
  }
  return path;
}

void ReadBytes(benchmark::State& state, const fs::path& path) {
  for (auto _ : state) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fs::file_size(path)));
}

void BM_AddEvents(benchmark::State& state) {
  for (auto _ : state) {
    AddEvents(int(state.range(0)));
    state.PauseTiming();
    ClearSessionEventList();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_AddEvents)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_LoadEvents(benchmark::State& state) {
  SessionLength = 1e9;
  const CString path = SuitePath(EventsFile(int(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(LoadSessionEventsFile(path));
  state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
  ClearSessionEventList();
}
BENCHMARK(BM_LoadEvents)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ReadEventsBytes(benchmark::State& state) { ReadBytes(state, EventsFile(int(state.range(0)))); }
BENCHMARK(BM_ReadEventsBytes)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A marker dragged from the start to the end of the session.
void BM_ResortEvents(benchmark::State& state) {
  AddEvents(int(state.range(0)));
  double last = 1e9;
  for (auto _ : state) {
    static_cast<TSessionEvent*>(GetSessionEventList().GetHead())->time = ++last;
    ResortSessionEvents();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
  ClearSessionEventList();
}
BENCHMARK(BM_ResortEvents)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Each segment is placed by the store's rule, a walk over the list, so the
// load grows with the square of the count.
void BM_LoadSegments(benchmark::State& state) {
  const CString path = SuitePath(SegmentsFile());
  for (auto _ : state) LoadSessionSegmentsFile(path);
  state.SetItemsProcessed(int64_t(state.iterations()) * kSegments);
  ClearSessionSegmentList();
}
BENCHMARK(BM_LoadSegments)->Unit(benchmark::kMillisecond);

void BM_MergeSegments(benchmark::State& state) {
  const CString path = SuitePath(SegmentsFile());
  for (auto _ : state) {
    state.PauseTiming();
    LoadSessionSegmentsFile(path);
    state.ResumeTiming();
    benchmark::DoNotOptimize(MergeCloseSegments());
  }
  state.counters["segments_left"] = GetSessionSegmentCount();
  state.SetItemsProcessed(int64_t(state.iterations()) * kSegments);
  ClearSessionSegmentList();
}
BENCHMARK(BM_MergeSegments)->Unit(benchmark::kMillisecond);

void BM_ReadSegmentsBytes(benchmark::State& state) { ReadBytes(state, SegmentsFile()); }
BENCHMARK(BM_ReadSegmentsBytes)->Unit(benchmark::kMillisecond);

}  // namespace
