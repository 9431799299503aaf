// The processor-load meter of a live session. It samples the system's
// processor times (idle, kernel and user, kernel time including idle time)
// and keeps the share of the last interval that was not idle. The session
// window chooses the times source when it is created; a meter without a
// source does nothing.
#pragma once

#include <cstdint>

struct ProcessorTimes {
  std::uint64_t idle = 0;
  std::uint64_t kernel = 0;  // includes the idle time
  std::uint64_t user = 0;
};

// Fills the times; false when they cannot be read.
using ProcessorTimesFunction = bool (*)(ProcessorTimes& times);

// The system's times from the first line of /proc/stat, in clock ticks:
// kernel = system + irq + softirq + idle + iowait, user = user + nice +
// steal, idle = idle + iowait.
bool ReadSystemProcessorTimes(ProcessorTimes& times);
// The same from the text of a /proc/stat file.
bool ParseProcessorTimes(const char* statText, ProcessorTimes& times);

class CpuLoadMeter {
 public:
  // Takes a source (the system's when none is given) and a first sample
  // of it, so that the first load covers the time since the window opened.
  void Open(ProcessorTimesFunction source = ReadSystemProcessorTimes);
  void Close() { *this = CpuLoadMeter{}; }
  bool IsUsable() const { return source_ != nullptr; }

  // One sample: load = 1 - idle share of the busy time since the last
  // sample. A sample closer than minimumInterval (busy time units) to the
  // last keeps the old values.
  void Sample();

  float load = 0.0f;
  bool disabled = false;
  std::int64_t minimumInterval = 0;

 private:
  ProcessorTimesFunction source_ = nullptr;
  std::uint64_t lastIdle_ = 0;
  std::uint64_t lastBusy_ = 0;
};

// The program's one meter.
CpuLoadMeter& TheCpuLoadMeter();
