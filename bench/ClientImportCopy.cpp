// Importing a client brings its folder in as the browser copies client
// folders: the client's files and every session folder's files, made
// writable. Here a client of 50 sessions of 10 MB each (or
// AURELON_BENCH_SESSION_MB megabytes) is copied that way, beside a bare
// recursive copy of the same tree.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "SideBySide.h"
#include "clients/CMainDatabaseDlg.h"
#include "win32/Path.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSessions = 50;

uint64_t SessionBytes() {
  const char* megabytes = std::getenv("AURELON_BENCH_SESSION_MB");
  return (megabytes ? std::strtoull(megabytes, nullptr, 10) : 10) << 20;
}

CString Suite(const fs::path& path) { return CString(win32::WindowsPath(path.string()).c_str()); }

// A client folder: its own database and the session folders, each with a
// recording and the small files beside it.
class ClientTree {
 public:
  ClientTree() {
    std::string pattern = (fs::temp_directory_path() / "import-bench-XXXXXX").string();
    root_ = ::mkdtemp(pattern.data());
    source_ = root_ / "export" / "7";
    fs::create_directories(source_);
    std::ofstream(source_ / "ClSn.dat", std::ios::binary) << std::string(64 << 10, 'c');
    const std::string block(1 << 20, 's');
    for (int session = 1; session <= kSessions; ++session) {
      char name[16];
      std::snprintf(name, sizeof name, "Sess%04d", session);
      const fs::path folder = source_ / name;
      fs::create_directories(folder);
      std::ofstream recording(folder / "Session.dat", std::ios::binary);
      for (uint64_t written = 0; written < SessionBytes(); written += block.size()) recording << block;
      for (const char* small : {"Settings.dat", "Events.dat", "Protocol.dat"})
        std::ofstream(folder / small, std::ios::binary) << std::string(20000, 'x');
    }
  }
  ~ClientTree() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  const fs::path& Source() const { return source_; }
  fs::path Target() const { return root_ / "Clients" / "3"; }

 private:
  fs::path root_;
  fs::path source_;
};

ClientTree& TheTree() {
  static ClientTree tree;
  return tree;
}

void BM_ClientFolderImportAgainstRecursiveCopy(benchmark::State& state) {
  CMainDatabaseDlg browser(nullptr);
  const auto reset = [] {
    fs::remove_all(TheTree().Target());
    fs::create_directories(TheTree().Target().parent_path());
  };
  side_by_side::Compare(state, reset, [&] {
    if (!browser.CopyClientSessionFolders(Suite(TheTree().Source()), Suite(TheTree().Target()),
                                          CMainDatabaseDlg::kCopyPlain))
      std::abort();
  }, [] { fs::copy(TheTree().Source(), TheTree().Target(), fs::copy_options::recursive); });
  state.counters["client_mb"] = static_cast<double>((SessionBytes() >> 20) * kSessions);
}
BENCHMARK(BM_ClientFolderImportAgainstRecursiveCopy)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
