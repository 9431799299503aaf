// The merge of a kept session's recording pieces: two pieces of 500 MB
// appended to "Session.dat" with checked writes, flushed and deleted one by
// one, against the bare kernel copy (copy_file_range) of the same bytes
// into one file with one flush at the end, after which the pieces are
// deleted: the least that leaves the recording as safe. The pieces are
// sparse files, made again
// before each run, so the disk holds at most one merged gigabyte at a time.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "session/RecordingPieceMerge.h"
#include "win32/Path.h"

namespace {

namespace fs = std::filesystem;

constexpr off_t kPieceBytes = 500LL << 20;
constexpr off_t kFirstBytes = 1LL << 20;

class MergeFolder {
 public:
  MergeFolder() {
    std::string pattern = (fs::temp_directory_path() / "piece-merge-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~MergeFolder() { fs::remove_all(path_); }
  // "Session.dat" with its first megabyte and the two sparse pieces.
  void Prepare() const {
    Sized(path_ / "Session.dat", kFirstBytes);
    Sized(path_ / "Session1.dat", kPieceBytes);
    Sized(path_ / "Session2.dat", kPieceBytes);
  }
  const fs::path& Path() const { return path_; }

 private:
  static void Sized(const fs::path& file, off_t bytes) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::ftruncate(fd, bytes) != 0) std::abort();
    ::close(fd);
  }
  fs::path path_;
};

void MergeTwoPieces(benchmark::State& state) {
  MergeFolder folder;
  const CString sessionFolder = win32::WindowsPath(folder.Path().string()).c_str();
  for (auto _ : state) {
    state.PauseTiming();
    folder.Prepare();
    state.ResumeTiming();
    if (!MergeRecordingPieces(nullptr, sessionFolder, 3)) state.SkipWithError("the merge failed");
  }
  state.SetBytesProcessed(state.iterations() * 2 * kPieceBytes);
}
BENCHMARK(MergeTwoPieces)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BareCopyFileRange(benchmark::State& state) {
  MergeFolder folder;
  for (auto _ : state) {
    state.PauseTiming();
    folder.Prepare();
    state.ResumeTiming();
    // copy_file_range refuses a target opened for appending: the end is
    // given as its offset.
    const int target = ::open((folder.Path() / "Session.dat").c_str(), O_WRONLY);
    loff_t end = kFirstBytes;
    for (const char* name : {"Session1.dat", "Session2.dat"}) {
      const int piece = ::open((folder.Path() / name).c_str(), O_RDONLY);
      for (off_t left = kPieceBytes; left > 0;) {
        const ssize_t copied = ::copy_file_range(piece, nullptr, target, &end, static_cast<size_t>(left), 0);
        if (copied <= 0) {
          state.SkipWithError("copy_file_range failed");
          break;
        }
        left -= copied;
      }
      ::close(piece);
    }
    ::fsync(target);
    ::close(target);
    for (const char* name : {"Session1.dat", "Session2.dat"}) ::unlink((folder.Path() / name).c_str());
  }
  state.SetBytesProcessed(state.iterations() * 2 * kPieceBytes);
}
BENCHMARK(BareCopyFileRange)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
