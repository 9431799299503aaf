/*
 * Reads an EDF recording into memory and plays it back as encoder samples. Load parses the
 * fixed-width text headers, then splits the interleaved data records into one continuous run of
 * samples per signal. At and Physical read those runs, and EdfSampleSource wraps At so that a
 * simulated encoder can pull samples by channel and frame sequence.
 */
#include "devices/simulators/EdfSignals.h"

#include <algorithm>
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
  // Cleared first and filled only at the very end, so a failed Load leaves no signals, and
  // EdfSampleSource then returns 0 before At could divide by a zero duration.
  signals_.clear();
  records_ = 0;
  recordSeconds_ = 1;
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const auto fileSize = static_cast<uint64_t>(std::max<std::streamoff>(in.tellg(), 0));
  in.seekg(0);
  std::string header(256, '\0');
  // Having read 256 bytes also ensures that fileSize - 256 below cannot wrap around.
  if (!in.read(header.data(), 256) || header.compare(0, 1, "0") != 0) return false;
  const long records = std::atol(Field(header, 236, 8).c_str());
  const double recordSeconds = std::atof(Field(header, 244, 8).c_str());
  const long count = std::atol(Field(header, 252, 4).c_str());
  // Every field comes from the file: each signal needs its 256 header bytes
  // in the file, and a record cannot hold more samples than the file does.
  if (records <= 0 || !std::isfinite(recordSeconds) || recordSeconds <= 0 || count <= 0 ||
      static_cast<uint64_t>(count) * 256 > fileSize - 256)
    return false;
  const size_t n = static_cast<size_t>(count);
  std::string signalHeader(n * 256, '\0');
  if (!in.read(signalHeader.data(), static_cast<std::streamsize>(signalHeader.size()))) return false;
  const uint64_t dataBytes = fileSize - 256 - n * 256;
  uint64_t recordBytes = 0;
  std::vector<Signal> signals(n);
  for (size_t i = 0; i < n; ++i) {
    signals[i].label = Field(signalHeader, i * 16, 16);
    // The field blocks follow each other: label, transducer, dimension, four
    // ranges, prefilter, then samples per record.
    const long perRecord = std::atol(Field(signalHeader, n * (16 + 80 + 8 + 8 * 4 + 80) + i * 8, 8).c_str());
    if (perRecord <= 0 || static_cast<uint64_t>(perRecord) * 2 > dataBytes) return false;
    signals[i].samplesPerRecord = static_cast<int>(perRecord);
    recordBytes += static_cast<uint64_t>(perRecord) * 2;
    // The ranges are blocks of 8 characters per signal, after 104 header bytes per signal. With
    // two signals, range(2) of signal 1 starts at 2 * (104 + 16) + 8 = 248.
    auto range = [&](size_t block) {
      return std::atof(Field(signalHeader, n * (16 + 80 + 8 + 8 * block) + i * 8, 8).c_str());
    };
    signals[i].physicalMin = range(0);
    signals[i].physicalMax = range(1);
    signals[i].digitalMin = range(2);
    signals[i].digitalMax = range(3);
  }
  // The check above bounds each signal alone; this one bounds their sum. Each signal adds at least
  // 2 bytes, so the division below never meets zero.
  if (recordBytes > dataBytes) return false;
  // A file cut short keeps the records it holds whole.
  const auto wholeRecords = static_cast<long>(std::min<uint64_t>(static_cast<uint64_t>(records), dataBytes / recordBytes));
  std::vector<int16_t> record;
  for (Signal& signal : signals) signal.samples.reserve(static_cast<size_t>(signal.samplesPerRecord) * static_cast<size_t>(wholeRecords));
  for (long r = 0; r < wholeRecords; ++r) {
    for (Signal& signal : signals) {
      record.resize(static_cast<size_t>(signal.samplesPerRecord));
      // A record holds all samples of the first signal, then those of the next. They are taken in
      // the host's byte order, which must be little-endian to match EDF.
      if (!in.read(reinterpret_cast<char*>(record.data()), static_cast<std::streamsize>(record.size() * 2))) return false;
      signal.samples.insert(signal.samples.end(), record.begin(), record.end());
    }
  }
  if (wholeRecords == 0) return false;
  signals_ = std::move(signals);
  records_ = wholeRecords;
  recordSeconds_ = recordSeconds;
  return true;
}

double EdfSignals::SampleRate(int signal) const {
  return signals_[static_cast<size_t>(signal)].samplesPerRecord / recordSeconds_;
}

int16_t EdfSignals::At(int signal, double seconds) const {
  const Signal& s = signals_[static_cast<size_t>(signal)];
  if (s.samples.empty()) return 0;
  // The share of the recording played so far places the sample; it stays
  // within the samples whatever rate the file's header gives.
  const double share = std::fmod(seconds, Duration()) / Duration();
  // With ten one-second records of 256 samples, second 12.5 wraps to 2.5, a share of 0.25, and
  // gives index 640 of 2560. Seconds must not be negative; the min below catches a product rounded
  // up to the size.
  const auto index = static_cast<size_t>(share * static_cast<double>(s.samples.size()));
  return s.samples[std::min(index, s.samples.size() - 1)];
}

std::vector<double> EdfSignals::Physical(int signal) const {
  const Signal& s = signals_[static_cast<size_t>(signal)];
  const double digitalSpan = s.digitalMax - s.digitalMin;
  // Digital -1000 to 1000 on physical -500 to 500 gives a gain of 0.5, so 200 becomes -500 + 1200
  // * 0.5 = 100. An empty digital range would divide by zero and takes a gain of 1.
  const double gain = digitalSpan == 0 ? 1.0 : (s.physicalMax - s.physicalMin) / digitalSpan;
  std::vector<double> values;
  values.reserve(s.samples.size());
  for (int16_t v : s.samples) values.push_back(s.physicalMin + (v - s.digitalMin) * gain);
  return values;
}

SampleSource EdfSampleSource(const EdfSignals& signals, std::vector<int> mapping) {
  // The recording is captured by reference and must outlive the source, while the mapping is owned
  // by it. A negative mapping entry keeps its channel at 0.
  return [&signals, mapping = std::move(mapping)](int channel, uint32_t sequence) -> int16_t {
    if (channel < 0 || channel >= static_cast<int>(mapping.size())) return 0;
    const int signal = mapping[static_cast<size_t>(channel)];
    if (signal < 0 || signal >= signals.SignalCount()) return 0;
    // Dividing by the frame rate turns the sequence into seconds (4096 is 2.0), so signals of
    // different sample rates stay aligned in time.
    return signals.At(signal, sequence / AurelonStream::kFrameRate);
  };
}

}  // namespace sim
