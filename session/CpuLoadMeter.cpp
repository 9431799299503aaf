/*
 * Turns the running totals of processor time into a load, by comparing each sample with the last
 * one kept.
 */
#include "session/CpuLoadMeter.h"

#include <cstdio>
#include <fstream>

bool ParseProcessorTimes(const char* statText, ProcessorTimes& times) {
  unsigned long long user = 0, nice = 0, system = 0, idle = 0, iowait = 0, irq = 0, softirq = 0, steal = 0;
  const int fields = std::sscanf(statText, "cpu %llu %llu %llu %llu %llu %llu %llu %llu", &user, &nice, &system,
                                 &idle, &iowait, &irq, &softirq, &steal);
  // Four fields are enough; counters missing behind them stay 0.
  if (fields < 4) return false;
  times.idle = idle + iowait;
  times.kernel = system + irq + softirq + times.idle;
  times.user = user + nice + steal;
  return true;
}

bool ReadSystemProcessorTimes(ProcessorTimes& times) {
  std::ifstream stat("/proc/stat");
  std::string firstLine;
  if (!stat || !std::getline(stat, firstLine)) return false;
  return ParseProcessorTimes(firstLine.c_str(), times);
}

// Starts from a fresh meter, so disabled and minimumInterval have to be set after this call. If
// the first read fails, the meter stays without a source.
void CpuLoadMeter::Open(ProcessorTimesFunction source) {
  *this = CpuLoadMeter{};
  ProcessorTimes times;
  if (!source || !source(times)) return;
  source_ = source;
  lastIdle_ = times.idle;
  lastBusy_ = times.kernel + times.user;
}

void CpuLoadMeter::Sample() {
  if (!source_ || disabled) return;
  ProcessorTimes times;
  if (!source_(times)) return;
  const std::uint64_t busy = times.kernel + times.user;
  const auto busyDelta = static_cast<std::int64_t>(busy - lastBusy_);
  // The last values stay, so the interval keeps growing until it is long enough.
  if (minimumInterval > 0 && busyDelta < minimumInterval) return;
  const auto idleDelta = static_cast<std::int64_t>(times.idle - lastIdle_);
  // With 120 units passed, 30 of them idle, the load is 1 - 30/120 = 0.75. No progress gives 0 and
  // avoids dividing by zero.
  load = busyDelta <= 0 ? 0.0f : static_cast<float>(1.0 - static_cast<double>(idleDelta) / static_cast<double>(busyDelta));
  lastIdle_ = times.idle;
  lastBusy_ = busy;
}

CpuLoadMeter& TheCpuLoadMeter() {
  static CpuLoadMeter meter;
  return meter;
}
