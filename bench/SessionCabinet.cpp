// Exporting a session folder (its files copied as the browser's exports
// copy them), packing it into its cabinet and unpacking it again, as the
// save, the browser and the imports do, with a "Session.dat" of 1 GB (or
// AURELON_BENCH_SESSION_MB megabytes). The export is set beside a plain
// copy of the files, the packing beside a bare libgcab run and a plain
// copy, the unpacking beside bare libgcab. Peak memory shows that nothing
// is loaded whole.
#include <benchmark/benchmark.h>
#include <libgcab.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "SideBySide.h"
#include "datafiles/SessionFolders.h"
#include "library/CCabinetArchive.h"
#include "library/CCabinetExtractor.h"
#include "win32/Path.h"

namespace fs = std::filesystem;

namespace {

uint64_t SessionBytes() {
  const char* megabytes = std::getenv("AURELON_BENCH_SESSION_MB");
  return (megabytes ? std::strtoull(megabytes, nullptr, 10) : 1024) << 20;
}

CString Suite(const fs::path& path) { return CString(win32::WindowsPath(path.string()).c_str()); }

// A session folder: recorded samples (a slow wave with noise, as 16-bit
// values) and a few small files beside them.
class SessionFolder {
 public:
  SessionFolder() {
    std::string pattern = (fs::temp_directory_path() / "cabinet-bench-XXXXXX").string();
    root_ = ::mkdtemp(pattern.data());
    folder_ = root_ / "Sess0001";
    fs::create_directories(folder_);
    std::ofstream session(folder_ / "Session.dat", std::ios::binary);
    std::mt19937 noise(5);
    std::vector<int16_t> block(1 << 16);
    for (uint64_t written = 0, sample = 0; written < SessionBytes(); written += block.size() * 2) {
      for (int16_t& value : block)
        value = static_cast<int16_t>(8000 * std::sin(sample++ * 0.01) + static_cast<int>(noise() % 512));
      session.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size() * 2));
    }
    for (const char* name : {"Settings.dat", "Events.dat", "Protocol.dat"})
      std::ofstream(folder_ / name, std::ios::binary) << std::string(200000, 'x');
  }
  ~SessionFolder() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  const fs::path& Folder() const { return folder_; }
  fs::path Cabinet() const { return folder_ / "Sess0001.cab"; }
  fs::path Scratch() const { return root_ / "scratch"; }

 private:
  fs::path root_;
  fs::path folder_;
};

SessionFolder& TheFolder() {
  static SessionFolder folder;
  return folder;
}

std::vector<fs::path> SessionFiles() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(TheFolder().Folder()))
    if (entry.is_regular_file() && entry.path().extension() != ".cab") files.push_back(entry.path());
  return files;
}

void PackWithLibgcab(const fs::path& cabinet) {
  GCabFolder* folder = gcab_folder_new(GCAB_COMPRESSION_MSZIP);
  for (const fs::path& path : SessionFiles()) {
    GFile* file = g_file_new_for_path(path.c_str());
    GCabFile* entry = gcab_file_new_with_file(path.filename().c_str(), file);
    gcab_folder_add_file(folder, entry, FALSE, nullptr, nullptr);
    g_object_unref(entry);
    g_object_unref(file);
  }
  GCabCabinet* archive = gcab_cabinet_new();
  gcab_cabinet_add_folder(archive, folder, nullptr);
  GFile* target = g_file_new_for_path(cabinet.c_str());
  GOutputStream* out = G_OUTPUT_STREAM(g_file_replace(target, nullptr, FALSE, G_FILE_CREATE_NONE, nullptr, nullptr));
  gcab_cabinet_write_simple(archive, out, nullptr, nullptr, nullptr, nullptr);
  g_output_stream_close(out, nullptr, nullptr);
  g_object_unref(out);
  g_object_unref(target);
  g_object_unref(archive);
  g_object_unref(folder);
}

void UnpackWithLibgcab(const fs::path& cabinet, const fs::path& into) {
  GFile* source = g_file_new_for_path(cabinet.c_str());
  GInputStream* in = G_INPUT_STREAM(g_file_read(source, nullptr, nullptr));
  GCabCabinet* archive = gcab_cabinet_new();
  gcab_cabinet_load(archive, in, nullptr, nullptr);
  GFile* target = g_file_new_for_path(into.c_str());
  gcab_cabinet_extract_simple(archive, target, nullptr, nullptr, nullptr, nullptr);
  g_object_unref(target);
  g_object_unref(archive);
  g_object_unref(in);
  g_object_unref(source);
}

void ReportPeakMemory(benchmark::State& state) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_mb"] = usage.ru_maxrss / 1024.0;
  state.counters["session_mb"] = static_cast<double>(SessionBytes() >> 20);
}

void Pack() {
  CCabinetArchive archive(Suite(TheFolder().Folder()) + _T("\\*.*"));
  if (!archive.Compress(nullptr)) std::abort();
}

void ResetScratch() {
  fs::remove_all(TheFolder().Scratch());
  fs::create_directories(TheFolder().Scratch());
}

void BM_PackAgainstBareLibgcab(benchmark::State& state) {
  side_by_side::Compare(state, [] { fs::remove(TheFolder().Cabinet()); }, Pack,
                        [] { PackWithLibgcab(TheFolder().Cabinet()); });
  ReportPeakMemory(state);
}
BENCHMARK(BM_PackAgainstBareLibgcab)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PackAgainstPlainCopy(benchmark::State& state) {
  side_by_side::Compare(state, [] {
    fs::remove(TheFolder().Cabinet());
    ResetScratch();
  }, Pack, [] {
    for (const fs::path& file : SessionFiles()) fs::copy_file(file, TheFolder().Scratch() / file.filename());
  });
  ReportPeakMemory(state);
}
BENCHMARK(BM_PackAgainstPlainCopy)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportAgainstPlainCopy(benchmark::State& state) {
  side_by_side::Compare(state, ResetScratch, [] {
    if (!CopySessionFolderFiles(Suite(TheFolder().Folder()), Suite(TheFolder().Scratch()), nullptr)) std::abort();
  }, [] {
    for (const fs::path& file : SessionFiles()) fs::copy_file(file, TheFolder().Scratch() / file.filename());
  });
  ReportPeakMemory(state);
}
BENCHMARK(BM_ExportAgainstPlainCopy)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_UnpackAgainstBareLibgcab(benchmark::State& state) {
  if (!fs::exists(TheFolder().Cabinet())) Pack();
  side_by_side::Compare(state, ResetScratch, [] {
    CCabinetExtractor extractor(Suite(TheFolder().Cabinet()), Suite(TheFolder().Scratch()));
    if (!extractor.Extract(nullptr)) std::abort();
  }, [] { UnpackWithLibgcab(TheFolder().Cabinet(), TheFolder().Scratch()); });
  ReportPeakMemory(state);
}
BENCHMARK(BM_UnpackAgainstBareLibgcab)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
