// A layer and its bare anchor timed in turns: each iteration runs the layer
// once and the bare calls once, so that the load of a shared machine falls
// on both alike, and the medians of their CPU and wall times are reported
// with their ratios (layer over bare), and the spread of the pairs' CPU
// ratios: the lowest, the highest and, given a limit, how many exceed it.
// The user part of the CPU time is reported apart: where the kernel's work
// (a commit's journal) is the same on both sides and most of the time, the
// user time shows the layer's own cost. The slowest turn of each side
// (its wall time) is reported too, with the ratio of the two: a figure that
// holds for the median may miss for the worst block. What the bare side
// must do for the ratio to be true is set out in bench/README.md.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include <sys/resource.h>

namespace side_by_side {

struct Times {
  double cpu = 0;   // milliseconds of this process's CPU
  double user = 0;  // milliseconds of it in user mode
  double wall = 0;  // milliseconds
};

template <class Run>
Times Measure(Run&& run) {
  auto cpuNow = [] {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
  };
  auto userNow = [] {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec * 1e3 + usage.ru_utime.tv_usec / 1e3;
  };
  const double cpu = cpuNow(), user = userNow();
  const auto wall = std::chrono::steady_clock::now();
  run();
  return {cpuNow() - cpu, userNow() - user,
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall).count()};
}

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// prepare() runs, untimed, before each side.
template <class Prepare, class Layer, class Bare>
void Compare(benchmark::State& state, Prepare&& prepare, Layer&& layer, Bare&& bare, double cpuRatioLimit = 0) {
  std::vector<double> layerCpu, bareCpu, layerUser, bareUser, layerWall, bareWall;
  for (auto _ : state) {
    prepare();
    const Times a = Measure(layer);
    prepare();
    const Times b = Measure(bare);
    layerCpu.push_back(a.cpu);
    layerUser.push_back(a.user);
    layerWall.push_back(a.wall);
    bareCpu.push_back(b.cpu);
    bareUser.push_back(b.user);
    bareWall.push_back(b.wall);
  }
  std::vector<double> pairRatios;
  for (size_t i = 0; i < layerCpu.size(); ++i) pairRatios.push_back(layerCpu[i] / bareCpu[i]);
  state.counters["layer_cpu_ms"] = Median(layerCpu);
  state.counters["bare_cpu_ms"] = Median(bareCpu);
  state.counters["layer_wall_ms"] = Median(layerWall);
  state.counters["bare_wall_ms"] = Median(bareWall);
  state.counters["cpu_ratio"] = Median(layerCpu) / Median(bareCpu);
  state.counters["user_ratio"] = Median(layerUser) / Median(bareUser);
  state.counters["wall_ratio"] = Median(layerWall) / Median(bareWall);
  if (pairRatios.empty()) return;
  const double layerWorst = *std::max_element(layerWall.begin(), layerWall.end());
  const double bareWorst = *std::max_element(bareWall.begin(), bareWall.end());
  state.counters["layer_wall_max_ms"] = layerWorst;
  state.counters["bare_wall_max_ms"] = bareWorst;
  state.counters["worst_wall_ratio"] = layerWorst / bareWorst;
  state.counters["cpu_ratio_min"] = *std::min_element(pairRatios.begin(), pairRatios.end());
  state.counters["cpu_ratio_max"] = *std::max_element(pairRatios.begin(), pairRatios.end());
  if (cpuRatioLimit > 0)
    state.counters["pairs_over_limit"] = static_cast<double>(
        std::count_if(pairRatios.begin(), pairRatios.end(), [&](double r) { return r > cpuRatioLimit; }));
}

}  // namespace side_by_side
