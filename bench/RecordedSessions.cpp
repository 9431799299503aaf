// Recorded sessions: transcribing a 2 GB session from a card against a bare
// copy of the same bytes through the same file calls, and opening 1000
// sessions from a folder and from a card. The transcription must stay close
// to the bare copy: its event scan runs over bytes already in memory.
// The bare copy leaves out the transcription's event scan, the only work it
// adds to the copy.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "TempDir.h"
#include "devices/live/CQZRSession.h"
#include "devices/peripherals/CQZRMasterSessionFile.h"
#include "devices/peripherals/CQZRSessionDirectory.h"
#include "devices/simulators/SessionCardBuilder.h"
#include "win32/FileApi.h"

namespace {

constexpr uint64_t kStreamBytes = 2ull << 30;

// A card with one session whose stream is 2 GB of holes.
std::u16string SparseCard(const TempDir& dir) {
  sim::RecordedSession session = sim::TypicalSession(1);
  std::vector<uint8_t> card = sim::MasterSessionFile({session}, 0);
  const T_SSH2 header = sim::SessionHeader(session, 1);
  const uint32_t stop = header.dwStartAddrOffset + static_cast<uint32_t>(kStreamBytes / 512);
  std::memcpy(card.data() + 512 + 24, &stop, 4);
  const uint32_t allocated = stop - 1;
  std::memcpy(card.data() + 512 + 16, &allocated, 4);
  const uint32_t last = stop;
  std::memcpy(card.data() + 184, &last, 4);
  const std::string path = (dir.path() / "card.msf").string();
  sim::WriteFileBytes(path, card);
  truncate(path.c_str(), static_cast<off_t>(uint64_t{stop} * 512 + 512));
  return dir.File("card.msf");
}

void TranscribeSparse2GB(benchmark::State& state) {
  TempDir dir;
  const std::u16string card = SparseCard(dir);
  const std::u16string target = dir.File("out.ssf");
  CQZRMasterSessionFile msf;
  msf.Open(card.c_str());
  for (auto _ : state) msf.TranscribeSession(target.c_str(), QZRAPI_TSM_OVERWRITE);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kStreamBytes));
}
BENCHMARK(TranscribeSparse2GB)->Unit(benchmark::kMillisecond)->Iterations(1);

void BareCopy2GB(benchmark::State& state) {
  TempDir dir;
  const std::u16string card = SparseCard(dir);
  const std::u16string target = dir.File("bare.ssf");
  std::vector<uint8_t> buffer(1 << 20);
  for (auto _ : state) {
    const HANDLE from = CreateFile(card.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    const HANDLE to = CreateFile(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD done = 0;
    for (uint64_t left = kStreamBytes; left > 0; left -= buffer.size()) {
      ReadFile(from, buffer.data(), static_cast<DWORD>(buffer.size()), &done, nullptr);
      WriteFile(to, buffer.data(), done, &done, nullptr);
    }
    CloseHandle(from);
    CloseHandle(to);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kStreamBytes));
}
BENCHMARK(BareCopy2GB)->Unit(benchmark::kMillisecond)->Iterations(1);

void Open1000SessionFiles(benchmark::State& state) {
  TempDir dir;
  const std::vector<uint8_t> bytes = sim::SessionBytes(sim::TypicalSession(64), 0);
  for (int i = 0; i < 1000; ++i) sim::WriteFileBytes((dir.path() / (std::to_string(i) + ".ssf")).string(), bytes);
  CQZRSessionDirectory folder;
  for (auto _ : state) {
    folder.Open(dir.File("").c_str());
    benchmark::DoNotOptimize(folder.GetSessionCount());
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(Open1000SessionFiles)->Unit(benchmark::kMillisecond);

void Open1000SessionCard(benchmark::State& state) {
  TempDir dir;
  const std::vector<sim::RecordedSession> sessions(1000, sim::TypicalSession(64));
  sim::WriteFileBytes((dir.path() / "card.msf").string(), sim::MasterSessionFile(sessions));
  const std::u16string card = dir.File("card.msf");
  CQZRMasterSessionFile msf;
  for (auto _ : state) {
    msf.Open(card.c_str());
    benchmark::DoNotOptimize(msf.GetSessionCount());
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(Open1000SessionCard)->Unit(benchmark::kMillisecond);

}  // namespace
