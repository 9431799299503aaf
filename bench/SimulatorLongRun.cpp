// The encoder simulator writing a long recording: 100,000 s of the Pro stream
// (2.25 GB) into a ".RAW" file, run as the program itself. Its peak memory
// must stay that of a short run, whatever the length.
// No bare side: the figure is the run's peak memory against a short run's.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Runs the simulator for `seconds` of stream; its peak resident memory in
// kilobytes, or -1 when it failed.
long RunSimulator(const std::string& rawFile, const std::string& seconds) {
  const pid_t child = fork();
  if (child == 0) {
    std::string program = AURELON_ENCODER_SIM;
    std::vector<std::string> args = {program, "--model", "pro", "--transport", "raw:" + rawFile, "--seconds", seconds};
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    freopen("/dev/null", "w", stdout);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return usage.ru_maxrss;
}

void BM_SimulatorProRawFile(benchmark::State& state, const char* seconds) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("aurelon-bench-" + std::to_string(getpid()) + ".RAW")).string();
  long peakKb = 0;
  for (auto _ : state) {
    peakKb = RunSimulator(path, seconds);
    if (peakKb < 0) state.SkipWithError("the simulator failed");
  }
  state.counters["peak_memory_MiB"] = static_cast<double>(peakKb) / 1024;
  std::error_code ignored;
  state.counters["file_GB"] = static_cast<double>(std::filesystem::file_size(path, ignored)) / 1e9;
  state.SetBytesProcessed(static_cast<int64_t>(std::filesystem::file_size(path, ignored)) *
                          static_cast<int64_t>(state.iterations()));
  std::filesystem::remove(path, ignored);
}
// The short run gives the memory every run should stay near.
BENCHMARK_CAPTURE(BM_SimulatorProRawFile, 10s, "10")->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SimulatorProRawFile, 100000s, "100000")->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
