// The export of a one-hour raw wearable session (two channels at 2048
// samples per second, 7372800 frames) into float channel data, against
// the same export bare: the file read in 64 KiB blocks, its records walked,
// each sample made a float in its channel's array and the channels written
// in blocks after the export's header. The floor takes the raw values as
// they are, where the export converts each by its sensor's rules.
// Reported: the ratio, and the memory each side adds at its peak, measured
// in a child process of its own.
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
#include "devices/wearable/api/OrvoApi.h"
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

// The session file's bytes one at a time from 64 KiB reads.
class BareBytes {
 public:
  explicit BareBytes(std::FILE* file) : file_(file) {}
  bool Next(uint8_t& byte) {
    if (at_ == got_) {
      got_ = std::fread(block_.data(), 1, block_.size(), file_);
      at_ = 0;
      if (got_ == 0) return false;
    }
    byte = block_[at_++];
    return true;
  }

 private:
  std::FILE* file_;
  std::vector<uint8_t> block_ = std::vector<uint8_t>(65536);
  size_t got_ = 0, at_ = 0;
};

// The export bare: the header read, the records walked (each sample block's
// big-endian values made floats in their channel's array, each event record
// passed over), then the channels written in blocks of 128 values after
// the export's own header.
size_t BareExport(const Files& files) {
  std::FILE* in = std::fopen(files.session.c_str(), "rb");
  if (!in) return 0;
  OrvoSessionHeader header{};
  if (std::fread(&header, 1, sizeof header, in) != sizeof header) return 0;
  const bool present[2] = {header.channels[0] > 0, header.channels[1] > 0};
  std::vector<float> channels[2];
  for (int c = 0; c < 2; ++c)
    if (present[c]) channels[c].reserve(header.samplesCountRaw);
  BareBytes bytes(in);
  for (uint8_t kind = 0; bytes.Next(kind) && kind != 0xC0;) {
    uint8_t a = 0, b = 0;
    if (kind == 0x02) {
      bytes.Next(a);
      bytes.Next(b);
      for (int left = a | b << 8; left > 0 && bytes.Next(a); --left) {
      }
      continue;
    }
    uint8_t count = 0;
    bytes.Next(count);
    for (int frame = 0; frame < count; ++frame)
      for (int c = 0; c < 2; ++c) {
        if (!present[c] || !bytes.Next(a) || !bytes.Next(b)) continue;
        channels[c].push_back(float(int16_t(uint16_t(a << 8 | b))));
      }
  }
  std::fclose(in);
  std::FILE* out = std::fopen(files.exported.c_str(), "wb");
  const int32_t head[] = {1, 2, header.sampleRate, 0, header.channels[0], 0, 1, header.sampleRate, 0,
                          header.channels[1], 1, header.sampleRate * 2, 16};
  std::fwrite(head, sizeof head, 1, out);
  const size_t blocks = channels[0].size() / 128;
  for (size_t k = 0; k < blocks; ++k)
    for (const std::vector<float>& channel : channels) std::fwrite(channel.data() + k * 128, sizeof(float), 128, out);
  std::fclose(out);
  return blocks;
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
      state, [] {}, [&] { status |= Export(files); }, [&] { bytes += BareExport(files); });
  if (status != 0) state.SkipWithError("the export failed");
  benchmark::DoNotOptimize(bytes);
  state.counters["session_file_mib"] = static_cast<double>(std::filesystem::file_size(files.session)) / (1 << 20);
  state.counters["export_added_peak_mib"] = ChildAddedPeakMiB([&] {
    if (Export(files) != 0) _exit(2);
  });
  state.counters["bare_added_peak_mib"] = ChildAddedPeakMiB([&] { BareExport(files); });
}
BENCHMARK(BM_WearableExportOneHour)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
