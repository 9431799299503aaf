// What the benchmarks of the upgrade and maintenance programs share: bare
// SQLite for their fixtures and baselines, and a program of the program
// folder run as its callers run it, timed. A failure stops the benchmark
// with what failed, so no figure is ever taken from a broken run.
#pragma once

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "SideBySide.h"

namespace utilitybench {

inline const std::filesystem::path &ProgramDir() {
  static const std::filesystem::path folder = AURELON_PROGRAM_DIR;
  return folder;
}

inline void Exec(sqlite3 *db, const std::string &sql) {
  char *error = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string what = error ? error : "?";
    sqlite3_free(error);
    throw std::runtime_error(sql + ": " + what);
  }
}

// Runs the statements one after the other, each as given (a statement may
// open its own transaction, or be one that cannot run inside one).
inline void WithDatabase(const std::filesystem::path &path, const std::vector<std::string> &statements) {
  sqlite3 *db = nullptr;
  sqlite3_open(path.c_str(), &db);
  try {
    for (const std::string &sql : statements) Exec(db, sql);
  } catch (...) {
    sqlite3_close(db);
    throw;
  }
  sqlite3_close(db);
}

// The statements as one transaction, so their rows reach the disk once.
inline void InOneTransaction(const std::filesystem::path &path, const std::vector<std::string> &statements) {
  std::vector<std::string> all{"BEGIN"};
  all.insert(all.end(), statements.begin(), statements.end());
  all.push_back("COMMIT");
  WithDatabase(path, all);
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
