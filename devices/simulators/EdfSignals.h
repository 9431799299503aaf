// Signals of an EDF recording, to feed real physiology into the encoder
// simulators instead of synthetic ramps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "devices/simulators/AurelonStream.h"

namespace sim {

class EdfSignals {
 public:
  // False when the file is missing, not an EDF file, or its header promises
  // more than the file holds.
  bool Load(const std::string& path);
  int SignalCount() const { return static_cast<int>(signals_.size()); }
  const std::string& Label(int signal) const { return signals_[static_cast<size_t>(signal)].label; }
  double SampleRate(int signal) const;
  double Duration() const { return static_cast<double>(records_) * recordSeconds_; }
  // The digital value of a signal at a time, held from the last sample; the
  // recording repeats.
  int16_t At(int signal, double seconds) const;
  // A whole signal in its physical unit (the header's linear scaling of the
  // digital range onto the physical range).
  std::vector<double> Physical(int signal) const;

 private:
  struct Signal {
    std::string label;
    int samplesPerRecord = 0;
    double physicalMin = 0, physicalMax = 1, digitalMin = 0, digitalMax = 1;
    std::vector<int16_t> samples;
  };
  std::vector<Signal> signals_;
  long records_ = 0;
  double recordSeconds_ = 1;
};

// A sample source that plays EDF signals on the encoder's channels: channel
// n takes signal mapping[n] (channels past the mapping stay at 0).
SampleSource EdfSampleSource(const EdfSignals& signals, std::vector<int> mapping);

}  // namespace sim
