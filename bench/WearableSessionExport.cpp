// The export of a one-hour raw wearable session (two channels at 2048
// samples per second, 7372800 frames) into float channel data, against a
// bare read of the same file. Reported: the ratio, and the memory each side
// adds at its peak, measured in a child process of its own.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <filesystem>
#include <vector>

#include "SideBySide.h"
#include "devices/simulators/WearableSessionFile.h"
#include "devices/wearable/files/SessionExport.h"
#include "win32/Utf.h"

namespace {

constexpr size_t kOneHour = size_t{2048} * 3600;

struct Files {
  Files() {
    folder = std::filesystem::temp_directory_path() / ("aurelon-bench-export-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    session = folder / "hour.zsw";
    exported = folder / "hour.dat";
    sim::WearableSessionFile::Simple(kOneHour).Write(session.string());
  }
  ~Files() { std::filesystem::remove_all(folder); }
  std::filesystem::path folder, session, exported;
};

uint64_t Export(const Files& files) {
  uint32_t samples = 0;
  QZR::Orvo::Files::ExportRequest request{win32::FromUtf8(files.session.string()),
                                          win32::FromUtf8(files.exported.string()), false, &samples, nullptr, nullptr,
                                          1000, 1001};
  return QZR::Orvo::Files::ExportRecordedSession(request);
}

// The least any reader does: the file's bytes, 64 KiB at a time.
size_t BareRead(const Files& files) {
  std::FILE* file = std::fopen(files.session.c_str(), "rb");
  if (!file) return 0;
  static std::vector<char> block(65536);
  size_t total = 0;
  for (size_t got; (got = std::fread(block.data(), 1, block.size(), file)) > 0;) total += got + block[0];
  std::fclose(file);
  return total;
}

// A field of /proc/self/status in KiB ("VmHWM", "VmRSS").
long StatusKiB(const char* field) {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return -1;
  char line[256];
  long value = -1;
  const size_t n = std::strlen(field);
  while (std::fgets(line, sizeof line, status))
    if (std::strncmp(line, field, n) == 0 && line[n] == ':') value = std::strtol(line + n + 1, nullptr, 10);
  std::fclose(status);
  return value;
}

// The memory (MiB) that work adds at its peak, run once in a child whose
// peak mark is first reset to its current size.
template <typename Work>
double ChildAddedPeakMiB(Work work) {
  int fds[2];
  if (::pipe(fds) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    // Free memory the parent kept goes back first, so the work's own
    // allocations show.
    malloc_trim(0);
    if (std::FILE* clear = std::fopen("/proc/self/clear_refs", "w")) {
      std::fputs("5", clear);
      std::fclose(clear);
    }
    const long base = StatusKiB("VmRSS");
    work();
    const long added = StatusKiB("VmHWM") - base;
    if (::write(fds[1], &added, sizeof added) != sizeof added) _exit(1);
    _exit(0);
  }
  ::close(fds[1]);
  long kb = -1;
  if (::read(fds[0], &kb, sizeof kb) != sizeof kb) kb = -1;
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? kb / 1024.0 : -1;
}

void BM_WearableExportOneHour(benchmark::State& state) {
  const Files files;
  uint64_t status = 0;
  size_t bytes = 0;
  side_by_side::Compare(
      state, [] {}, [&] { status |= Export(files); }, [&] { bytes += BareRead(files); });
  if (status != 0) state.SkipWithError("the export failed");
  benchmark::DoNotOptimize(bytes);
  state.counters["session_file_mib"] = static_cast<double>(std::filesystem::file_size(files.session)) / (1 << 20);
  state.counters["export_added_peak_mib"] = ChildAddedPeakMiB([&] {
    if (Export(files) != 0) _exit(2);
  });
  state.counters["bare_added_peak_mib"] = ChildAddedPeakMiB([&] { BareRead(files); });
}
BENCHMARK(BM_WearableExportOneHour)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
