// How long a user waits for Focusline: from starting the program to its
// launcher shown on the screen (background and the six buttons probed on
// the root window of a private Xvfb), on an empty data root (the first
// start creates the client database and both settings files) and on one a
// previous start prepared.
// No bare side: the figure is the user's wait itself.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "ChildProcess.h"
#include "FocuslineOnScreen.h"
#include "XvfbServer.h"

namespace {

using namespace std::chrono_literals;

testx::XvfbServer& Screen() {
  static testx::XvfbServer server({focuslinex::kScreen});
  return server;
}

// Starts the program and answers the seconds until its launcher shows; the
// program is ended (killed) afterwards, as every start measures alone.
double StartAndWaitForLauncher(benchmark::State& state) {
  const auto started = std::chrono::steady_clock::now();
  testx::ChildProcess program(AURELON_FOCUSLINE);
  const auto shown = focuslinex::WaitForLauncher(started, 20s);
  if (!shown) {
    state.SkipWithError("the launcher did not show");
    return 0;
  }
  return std::chrono::duration<double>(*shown).count();
}

void BM_FocuslineFirstStart(benchmark::State& state) {
  Screen();
  for (auto _ : state) {
    focuslinex::EmptyDataRoot dataRoot;
    state.SetIterationTime(StartAndWaitForLauncher(state));
  }
}
BENCHMARK(BM_FocuslineFirstStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FocuslineLaterStart(benchmark::State& state) {
  Screen();
  focuslinex::EmptyDataRoot dataRoot;
  StartAndWaitForLauncher(state);
  for (auto _ : state) state.SetIterationTime(StartAndWaitForLauncher(state));
}
BENCHMARK(BM_FocuslineLaterStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
