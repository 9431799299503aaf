#include "devices/wearable/files/SessionExport.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "devices/wearable/acquisition/Sensor.h"
#include "devices/wearable/commands/SessionEvents.h"
#include "devices/wearable/protocol/CommandFactory.h"
#include "win32/Path.h"

namespace QZR::Orvo::Files {

namespace {

constexpr uint8_t kSampleBlock = 0x01;
constexpr uint8_t kEventRecord = 0x02;
constexpr size_t kEventBuffer = 1024;
constexpr uint32_t kBlock = 128;
constexpr int32_t kPhaseWork = 0;
constexpr int32_t kPhaseOff = 7;
constexpr int32_t kStateRunning = 3;
constexpr int32_t kStateEnd = 6;

struct ExportFileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, ExportFileCloser>;

struct Failed {};

bool IsSensorCode(int32_t code) { return code <= 0 || code == Sensors::kSensorEmg || code == Sensors::kSensorPressure; }

// One channel's values as they are read: never more than the header's
// SamplesCountRaw, which the file's size has bounded.
class ChannelData {
 public:
  ChannelData(int32_t code, int32_t type, size_t capacity)
      : code_(code), type_(type), sensor_(Sensors::GetSensor(code)), values_(Written() ? capacity : 0) {}

  bool Written() const { return code_ > 0 || type_ > 0; }
  int32_t Code() const { return code_ > 0 ? code_ : type_; }
  bool FromFile() const { return code_ > 0; }
  // The frame's value of this channel, when the file has one.
  void Store(int16_t raw) {
    float x = sensor_.rawConverter ? Sensors::ConvertRaw(sensor_, raw) : static_cast<float>(raw);
    Put(Sensors::Scale(sensor_, x));
  }
  void Put(float value) {
    if (position_ >= values_.size()) throw Failed{};
    values_[position_++] = value;
  }
  void Back(size_t n) { position_ = n > position_ ? 0 : position_ - n; }
  const float* Values() const { return values_.data(); }

 private:
  int32_t code_;
  int32_t type_;
  Sensors::Sensor sensor_;
  std::vector<float> values_;
  size_t position_ = 0;
};

class Reader {
 public:
  Reader(std::FILE* file, long size, const ExportRequest& request) : file_(file), size_(size), request_(request) {}

  uint8_t Byte() {
    uint8_t b;
    Read(&b, 1);
    return b;
  }
  // From the reader's own block: an hour holds millions of two-byte
  // samples, and a library call for each would cost more than the sample.
  void Read(void* out, size_t n) {
    auto* into = static_cast<uint8_t*>(out);
    while (n > 0) {
      if (at_ == got_) Refill();
      const size_t part = std::min(n, got_ - at_);
      std::memcpy(into, block_.data() + at_, part);
      at_ += part;
      into += part;
      n -= part;
    }
  }
  // The event record's message, read from a zero-filled 1024-byte buffer:
  // a text that leaves no room for its terminator is refused.
  std::shared_ptr<Commands::CommandBase> Event() {
    uint8_t length[2];
    Read(length, 2);
    const size_t n = length[0] | length[1] << 8;
    if (n >= kEventBuffer) throw Failed{};
    char text[kEventBuffer] = {};
    Read(text, n);
    auto object = Commands::CommandFactory::Instance().Create(text);
    if (!object) throw Failed{};
    return object;
  }
  void Progress(bool everyBlock) {
    if (!request_.progress) return;
    const long position = std::ftell(file_) - static_cast<long>(got_ - at_);
    const auto percent = static_cast<int32_t>(static_cast<double>(position) / size_ * 100.0);
    if (everyBlock ? percent != 0 : percent != lastPercent_) request_.progress(percent, request_.user);
    lastPercent_ = percent;
  }

 private:
  void Refill() {
    got_ = std::fread(block_.data(), 1, block_.size(), file_);
    at_ = 0;
    if (got_ == 0) throw Failed{};
  }

  std::FILE* file_;
  long size_;
  const ExportRequest& request_;
  int32_t lastPercent_ = 0;
  std::vector<uint8_t> block_ = std::vector<uint8_t>(65536);
  size_t got_ = 0, at_ = 0;
};

struct Session {
  OrvoSessionHeader header;
  ChannelData a;
  ChannelData b;
  uint64_t total = 0;
};

void ReadBlock(Reader& reader, Session& session, uint8_t n) {
  for (uint8_t i = 0; i < n; ++i) {
    for (ChannelData* channel : {&session.a, &session.b}) {
      if (channel->FromFile()) {
        uint8_t bytes[2];
        reader.Read(bytes, 2);
        channel->Store(static_cast<int16_t>(bytes[0] << 8 | bytes[1]));
      } else if (channel->Written()) {
        channel->Put(1.0f);
      }
    }
  }
}

// The records up to the end of the data, by the rules of the session's kind.
void ReadRecords(Reader& reader, Session& session) {
  const bool repetitions = session.header.bfbReps != 0;
  int32_t phase = kPhaseOff;
  int32_t starts = 0;
  uint64_t phaseSamples = 0;
  uint32_t workPhases = 0;
  for (;;) {
    const uint8_t type = reader.Byte();
    if (type == kSampleBlock) {
      const uint8_t n = reader.Byte();
      if (starts < 2) throw Failed{};
      ReadBlock(reader, session, n);
      (repetitions ? phaseSamples : session.total) += n;
      reader.Progress(repetitions);
      continue;
    }
    if (type != kEventRecord) break;
    const auto event = reader.Event();
    if (const auto* change = dynamic_cast<const Commands::EventBiofeedbackPhaseStatusChangedResponse*>(event.get())) {
      if (phase == kPhaseOff) {
        if (change->newPhase != kPhaseWork) throw Failed{};
        ++starts;
      } else if (repetitions && change->newPhase == phase) {
        throw Failed{};
      }
      if (repetitions) {
        session.total += phaseSamples;
        phaseSamples = 0;
        if (change->newPhase == kPhaseWork) ++workPhases;
      }
      phase = change->newPhase;
    } else if (const auto* status = dynamic_cast<const Commands::EventSessionStatusChanged*>(event.get())) {
      if (status->status == kStateEnd) {
        if (phase != kPhaseOff) throw Failed{};
        break;
      }
      if (status->status == kStateRunning) {
        ++starts;
        if (repetitions) {
          // A restart drops what the interrupted phase had stored.
          if (session.a.Written()) session.a.Back(phaseSamples);
          if (session.b.Written()) session.b.Back(phaseSamples);
          phaseSamples = 0;
        }
      }
    }
  }
  if (!repetitions) return;
  const OrvoSessionHeader& h = session.header;
  // The header's factors come from the file: a product beyond 64 bits is no
  // count this file can match.
  int64_t expected = 0;
  if (__builtin_mul_overflow(int64_t{h.bfbRest} + h.bfbWork, int64_t{h.sampleRate}, &expected) ||
      __builtin_mul_overflow(expected, int64_t{h.bfbReps}, &expected))
    throw Failed{};
  if (static_cast<uint16_t>(workPhases) != static_cast<uint16_t>(h.bfbReps) ||
      static_cast<int64_t>(session.total) != expected)
    throw Failed{};
}

template <typename T>
void Put(std::FILE* file, const T& value) {
  if (std::fwrite(&value, sizeof value, 1, file) != 1) throw Failed{};
}

void WriteExport(std::FILE* file, const Session& session, uint32_t blocks) {
  const ChannelData* written[2];
  int32_t n = 0;
  for (const ChannelData* channel : {&session.a, &session.b})
    if (channel->Written()) written[n++] = channel;
  Put(file, int32_t{1});
  Put(file, n);
  for (int32_t i = 0; i < n; ++i) {
    const OrvoExportChannel descriptor{i + 1, session.header.sampleRate, 0, written[i]->Code(),
                                       written[i] == &session.a ? 0 : 1};
    Put(file, descriptor);
  }
  // The file's rate may be anything: the sum is taken in 32 bits as written.
  Put(file, static_cast<int32_t>(static_cast<uint32_t>(session.header.sampleRate) * static_cast<uint32_t>(n)));
  Put(file, int32_t{16});
  for (uint32_t k = 0; k < blocks; ++k)
    for (int32_t i = 0; i < n; ++i)
      if (std::fwrite(written[i]->Values() + size_t{k} * kBlock, sizeof(float), kBlock, file) != kBlock) throw Failed{};
}

}  // namespace

uint64_t ExportRecordedSession(const ExportRequest& request) {
  const int32_t typeA = request.typeA, typeB = request.typeB;
  if ((typeA <= 0 && typeB <= 0) || (typeA > 0 && !IsSensorCode(typeA)) || (typeB > 0 && !IsSensorCode(typeB)) ||
      request.option)
    return kExportFailed;
  File input(std::fopen(win32::NativePath(request.sessionPath).c_str(), "rb"));
  if (!input) return static_cast<uint64_t>(errno);
  std::fseek(input.get(), 0, SEEK_END);
  const long size = std::ftell(input.get());
  std::rewind(input.get());
  if (request.progress) request.progress(0, request.user);

  OrvoSessionHeader header{};
  if (std::fread(&header, 1, sizeof header, input.get()) != sizeof header) return kExportFailed;
  const int32_t codeA = header.channels[0], codeB = header.channels[1];
  if (!IsSensorCode(codeA) || !IsSensorCode(codeB) || (codeA <= 0 && codeB <= 0) || header.sessionType != 1)
    return kExportFailed;
  // Every sample takes at least two bytes of the file: a count beyond that
  // is no count of this file, and reserves nothing.
  const uint64_t room = size > static_cast<long>(sizeof header) ? (static_cast<uint64_t>(size) - sizeof header) / 2 : 0;
  if (header.samplesCountRaw > room) return kExportFailed;

  uint32_t blocks = 0;
  try {
    Session session{header, ChannelData(codeA, typeA, header.samplesCountRaw),
                    ChannelData(codeB, typeB, header.samplesCountRaw)};
    Reader reader(input.get(), size, request);
    ReadRecords(reader, session);
    blocks = static_cast<uint32_t>(session.total / kBlock);
    if (request.sampleCount) *request.sampleCount = blocks * kBlock;
    input.reset();

    const std::string exportPath = win32::NativePath(request.exportPath);
    File output(std::fopen(exportPath.c_str(), "wb"));
    if (!output) return static_cast<uint64_t>(errno);
    try {
      WriteExport(output.get(), session, blocks);
      if (std::fclose(output.release()) != 0) throw Failed{};
    } catch (const Failed&) {
      output.reset();
      std::remove(exportPath.c_str());
      return kExportFailed;
    }
  } catch (const Failed&) {
    return kExportFailed;
  }
  if (request.progress) request.progress(100, request.user);
  return 0;
}

}  // namespace QZR::Orvo::Files
