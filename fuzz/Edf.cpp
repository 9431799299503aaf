// EDF recordings fed to the encoder simulators: any header, any length.
#include <cstdint>

#include "FuzzSupport.h"
#include "devices/simulators/EdfSignals.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sim::EdfSignals signals;
  if (!signals.Load(fuzz::WriteScratchFile("input.edf", data, size))) return 0;
  for (int signal = 0; signal < signals.SignalCount(); ++signal) {
    signals.SampleRate(signal);
    for (const double seconds : {0.0, 0.5, 1e3, 4.3e9}) signals.At(signal, seconds);
  }
  return 0;
}
