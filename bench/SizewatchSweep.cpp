// Sizewatch as a user runs it, over a data root of 100,000 files (1,000
// clients of 10 sessions of 10 files, every one of them tested or counted),
// set beside a bare walk of the same three levels that takes each file's
// length. The files are sparse and long enough to stay, so every run sees
// the same tree. The ratio is the counter "program/bare" of the program's
// benchmark.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ChildProcess.h"

namespace fs = std::filesystem;

namespace {

const fs::path kProgramDir = AURELON_PROGRAM_DIR;
constexpr int kClients = 1000;
constexpr int kSessions = 10;
const char* const kSessionFiles[] = {"Settings.dat", "Protocol.dat", "Review.dat", "Notes.txt", "Events.dat",
                                     "Channels.dat", "Raw.dat",      "Video.avi",  "Sound.wav", "Report.pdf"};

struct Root {
  Root() {
    std::string pattern = (fs::temp_directory_path() / "aurelon-bench-XXXXXX").string();
    base = ::mkdtemp(pattern.data());
    root = base / "Veltrane" / "Aurelon";
    for (int c = 0; c < kClients; ++c) {
      for (int s = 0; s < kSessions; ++s) {
        const fs::path session = root / "Clients" / ("Client" + std::to_string(c)) / std::to_string(s);
        fs::create_directories(session);
        for (const char* name : kSessionFiles) {
          std::ofstream(session / name).close();
          fs::resize_file(session / name, 4096);
        }
      }
    }
    ::setenv("AURELON_COMMON_APPDATA", base.c_str(), 1);
    ::unsetenv("DISPLAY");
  }
  ~Root() { fs::remove_all(base); }
  fs::path base, root;
};

Root& SharedRoot() {
  static Root root;
  return root;
}

double RunSizewatch() {
  const auto start = std::chrono::steady_clock::now();
  testx::ChildProcess child((kProgramDir / "Sizewatch").string(), {});
  if (child.WaitFor(std::chrono::minutes(5)) != 0) throw std::runtime_error("Sizewatch failed");
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

size_t BareWalk(const fs::path& clients) {
  size_t files = 0;
  uintmax_t bytes = 0;
  for (auto it = fs::recursive_directory_iterator(clients); it != fs::recursive_directory_iterator(); ++it) {
    if (it.depth() >= 3) {
      it.disable_recursion_pending();
      if (!it->is_directory()) continue;
    }
    if (it->is_regular_file()) {
      ++files;
      bytes += it->file_size();
    }
  }
  benchmark::DoNotOptimize(bytes);
  return files;
}

double g_bareSeconds = 0;

void BM_BareWalk(benchmark::State& state) {
  const Root& root = SharedRoot();
  size_t files = 0;
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    files = BareWalk(root.root / "Clients");
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  g_bareSeconds = total / state.iterations();
  state.counters["files"] = static_cast<double>(files);
}
BENCHMARK(BM_BareWalk)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Sizewatch(benchmark::State& state) {
  SharedRoot();
  double total = 0;
  for (auto _ : state) total += RunSizewatch();
  state.counters["program/bare"] = total / state.iterations() / g_bareSeconds;
}
BENCHMARK(BM_Sizewatch)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
