// What the benchmarks of the upgrade and maintenance programs share: bare
// SQLite for their fixtures and baselines (BareDataFiles.h), and a program
// of the program folder run as its callers run it, timed. A failure stops the benchmark
// with what failed, so no figure is ever taken from a broken run.
#pragma once

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "BareDataFiles.h"
#include "ChildProcess.h"
#include "SideBySide.h"

namespace utilitybench {

inline const std::filesystem::path &ProgramDir() {
  static const std::filesystem::path folder = AURELON_PROGRAM_DIR;
  return folder;
}

// Runs a program of the program folder with its arguments to its end; the
// seconds it took.
inline double RunProgramSeconds(const std::string &program, std::vector<std::string> arguments,
                                std::chrono::minutes limit = std::chrono::minutes(10)) {
  const auto start = std::chrono::steady_clock::now();
  testx::ChildProcess child((ProgramDir() / program).string(), std::move(arguments));
  if (child.WaitFor(limit) != 0) throw std::runtime_error(program + " failed");
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The times of a benchmark's iterations, kept for their median: the figure
// a shared machine's passing load disturbs least.
class IterationSeconds {
 public:
  void Add(double seconds) { all_.push_back(seconds); }
  double Median() const { return side_by_side::Median(all_); }

 private:
  std::vector<double> all_;
};

inline double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The ratios of a utility's whole run as a program and of its steps alone
// (in the benchmark's process) to the bare work, from their medians, with
// the three times.
inline void ReportUpgradeRatios(benchmark::State &state, const IterationSeconds &program,
                                const IterationSeconds &steps, const IterationSeconds &bare) {
  state.counters["layer/bare"] = program.Median() / bare.Median();
  state.counters["steps/bare"] = steps.Median() / bare.Median();
  state.counters["program_ms"] = program.Median() * 1e3;
  state.counters["steps_ms"] = steps.Median() * 1e3;
  state.counters["bare_ms"] = bare.Median() * 1e3;
}

}  // namespace utilitybench
