#include "devices/simulators/EdfSignals.h"

#include <cmath>
#include <cstdlib>
#include <fstream>

namespace sim {
namespace {

std::string Field(const std::string& header, size_t at, size_t size) {
  std::string text = header.substr(at, size);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

bool EdfSignals::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string header(256, '\0');
  if (!in.read(header.data(), 256) || header.compare(0, 1, "0") != 0) return false;
  records_ = std::atoi(Field(header, 236, 8).c_str());
  recordSeconds_ = std::atof(Field(header, 244, 8).c_str());
  const int count = std::atoi(Field(header, 252, 4).c_str());
  if (records_ <= 0 || recordSeconds_ <= 0 || count <= 0) return false;
  std::string signalHeader(static_cast<size_t>(count) * 256, '\0');
  if (!in.read(signalHeader.data(), static_cast<std::streamsize>(signalHeader.size()))) return false;
  signals_.assign(static_cast<size_t>(count), {});
  const size_t n = static_cast<size_t>(count);
  for (size_t i = 0; i < n; ++i) {
    signals_[i].label = Field(signalHeader, i * 16, 16);
    // The field blocks follow each other: label, transducer, dimension, four
    // ranges, prefilter, then samples per record.
    signals_[i].samplesPerRecord = std::atoi(Field(signalHeader, n * (16 + 80 + 8 + 8 * 4 + 80) + i * 8, 8).c_str());
    auto range = [&](size_t block) {
      return std::atof(Field(signalHeader, n * (16 + 80 + 8 + 8 * block) + i * 8, 8).c_str());
    };
    signals_[i].physicalMin = range(0);
    signals_[i].physicalMax = range(1);
    signals_[i].digitalMin = range(2);
    signals_[i].digitalMax = range(3);
    signals_[i].samples.reserve(static_cast<size_t>(signals_[i].samplesPerRecord * records_));
  }
  std::vector<int16_t> record;
  for (int r = 0; r < records_; ++r) {
    for (auto& signal : signals_) {
      record.resize(static_cast<size_t>(signal.samplesPerRecord));
      if (!in.read(reinterpret_cast<char*>(record.data()), static_cast<std::streamsize>(record.size() * 2))) {
        records_ = r;
        return r > 0;
      }
      signal.samples.insert(signal.samples.end(), record.begin(), record.end());
    }
  }
  return true;
}

double EdfSignals::SampleRate(int signal) const {
  return signals_[static_cast<size_t>(signal)].samplesPerRecord / recordSeconds_;
}

int16_t EdfSignals::At(int signal, double seconds) const {
  const Signal& s = signals_[static_cast<size_t>(signal)];
  if (s.samples.empty()) return 0;
  const double position = std::fmod(seconds, Duration()) * SampleRate(signal);
  const auto index = static_cast<size_t>(position) % s.samples.size();
  return s.samples[index];
}

std::vector<double> EdfSignals::Physical(int signal) const {
  const Signal& s = signals_[static_cast<size_t>(signal)];
  const double digitalSpan = s.digitalMax - s.digitalMin;
  const double gain = digitalSpan == 0 ? 1.0 : (s.physicalMax - s.physicalMin) / digitalSpan;
  std::vector<double> values;
  values.reserve(s.samples.size());
  for (int16_t v : s.samples) values.push_back(s.physicalMin + (v - s.digitalMin) * gain);
  return values;
}

SampleSource EdfSampleSource(const EdfSignals& signals, std::vector<int> mapping) {
  return [&signals, mapping = std::move(mapping)](int channel, uint32_t sequence) -> int16_t {
    if (channel < 0 || channel >= static_cast<int>(mapping.size())) return 0;
    const int signal = mapping[static_cast<size_t>(channel)];
    if (signal < 0 || signal >= signals.SignalCount()) return 0;
    return signals.At(signal, sequence / AurelonStream::kFrameRate);
  };
}

}  // namespace sim
