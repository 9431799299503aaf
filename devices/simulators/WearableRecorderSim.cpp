#include "devices/simulators/WearableRecorderSim.h"

#include "devices/wearable/commands/SessionParameterCommands.h"
#include "devices/wearable/commands/StimParameterCommands.h"

#include <chrono>
#include <algorithm>
#include <cmath>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>

namespace sim {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPollMs = 20;
constexpr int kStreamRate = 2048;
constexpr uint16_t kSequenceModulo = 16384;

// A slow sine on A and a ramp on B, well inside the 16-bit range.
int16_t DefaultSignal(int channel, uint64_t n) {
  if (channel == 0) return static_cast<int16_t>(2000.0 * std::sin(static_cast<double>(n) * 0.01));
  return static_cast<int16_t>(10000 + n % 10000);
}

// What a recorder at rest answers to the getters of its settings and
// session.
const std::map<std::string, std::string> kAnswers = {
    {"GetDeviceDateTime", R"({"Date": "2024-03-07", "Time": "09:05:00"})"},
    {"GetDeviceScreenContrast", R"({"Contrast": 40})"},
    {"GetDeviceScreenBrightness", R"({"Brightness": 60})"},
    {"GetDeviceRecordingSetting", R"({"Setting": 1})"},
    {"GetDeviceSoundVolume", R"({"Type": "Prompt", "Volume": 5})"},
    {"GetDeviceLanguage", R"({"Language": "EN"})"},
    {"GetTemperature", R"({"Temperature": 31})"},
    {"GetBatteryStatus", R"({"SOC": 87, "Voltage": 3950, "Charging": false})"},
    {"ResumeSession", R"({"Error": 0})"},
    {"GetSessionType", R"({"SessionType": "Biofeedback"})"},
    {"GetSessionStatus", R"({"SessionState": "Idle"})"},
    {"GetSessionInformation", R"({"Duration": 600, "PatientID": "P-001", "SessionType": "Biofeedback"})"},
    {"GetSessionMemoryStatus", R"({"StorageSize": 1048576, "FreeSpace": 524288, "NbSessions": 3})"},
    {"CanStartSession", R"({"CanStart": true, "Reason": 0})"},
    {"GetAutoThreshold", R"({"AutoThresh": false})"},
    {"GetThresholdValue", R"({"Threshold": "12.5"})"},
    {"GetAudioFeedbackType", R"({"Type": "Proportional"})"},
    {"GetStimLiveAmplitudes", R"({"A": 10, "B": 20, "C": 0, "D": 0})"},
    {"GetErrorLog", R"({"ErrorLog": [3, 5, 7]})"},
    {"GetErrorStatus", R"({"Reason": 4, "Severity": 1})"},
    {"GetLastSelfTestDate", R"({"Date": "2024-03-01", "Time": "08:30:00"})"},
    {"RestrictedGetMultiCharacter", R"({"Enable": true})"},
    {"GetDaisyChainValues", R"({"Value": 3})"},
};

std::vector<uint8_t> StreamPayload(const WearableSample& sample) {
  std::vector<uint8_t> payload;
  payload.push_back(static_cast<uint8_t>((sample.a ? 0x80 : 0) | (sample.b ? 0x40 : 0) | ((sample.sequence >> 8) & 0x3F)));
  payload.push_back(static_cast<uint8_t>(sample.sequence & 0xFF));
  for (const auto& value : {sample.a, sample.b}) {
    if (!value) continue;
    const auto bits = static_cast<uint16_t>(*value);
    payload.push_back(static_cast<uint8_t>(bits >> 8));
    payload.push_back(static_cast<uint8_t>(bits & 0xFF));
  }
  return payload;
}
constexpr size_t kEndlessFrame = 70000;

// The parameters a recorder holds before any upload, by the "ID" that
// reads them, and the variables of its running session.
std::map<std::string, nlohmann::json> RestingParameterSets() {
  namespace C = QZR::Orvo::Commands;
  OrvoStimSessionParameters stim{};
  stim.repNumAB = 10;
  stim.stimModeAB = 1;
  stim.workAB = 5;
  stim.restAB = 10;
  stim.channels[0] = {1, 1, 2, 2, 35, 300, 0};
  nlohmann::json stimContent = nlohmann::json::object();
  C::WriteStimParameters(stim, stimContent);
  C::EtsContent ets;
  ets.record = {1, 3, 0, 8, 8, 300, 300, 10, 5, 10, 10, 2, 2, 35, 300, 10, 5, 2, 2, 35, 300};
  C::RetsContent rets;
  rets.record = {0, 1, 300, 10, 5, 2, 2, 35, 300, 0};
  C::SessionVariablesContent variables;
  variables.record.sessionTimeAB = 120;
  variables.record.threshold[0] = 40;
  variables.record.patientDetect[0] = 1;
  variables.record.totalTrialsA = 10;
  variables.record.currentTrialA = 3;
  return {{"GetStimSessionParameters", stimContent},
          {"GetBioFeedbackSessionParameters", {{"RepNum", 5}, {"Work", 10}, {"Rest", 10}}},
          {"GetETSSessionParameters", ets.Write()},
          {"GetRETSSessionParameters", rets.Write()},
          {"GetSessionVariables", variables.Write()}};
}

// The getter that reads back what an upload sends.
const std::map<std::string, std::string> kUploadReadBy = {
    {"UploadStimSessionParameters", "GetStimSessionParameters"},
    {"UploadBioFeedbackSessionParameters", "GetBioFeedbackSessionParameters"},
    {"UploadETSSessionParameters", "GetETSSessionParameters"},
    {"UploadRETSSessionParameters", "GetRETSSessionParameters"},
};

const char* ChannelLetter(const nlohmann::json& request) {
  const auto content = request.find("Content");
  if (content == request.end() || !content->is_object()) return "A";
  const auto channel = content->find("Channel");
  return channel != content->end() && channel->is_string() && *channel == "B" ? "B" : "A";
}

}  // namespace

WearableRecorderSim::WearableRecorderSim(std::string serial)
    : serial_(std::move(serial)),
      connection_({{"OperationMode", "Computerized"}, {"EMGType", "RAW"}, {"NotchFreq", 0},
                   {"Bandpass", false}, {"Harmonics", false}}),
      parameterSets_(RestingParameterSets()) {}

WearableRecorderSim::~WearableRecorderSim() { Stop(); }

bool WearableRecorderSim::ListenTcp(uint16_t port) {
  int error = 0;
  listener_ = io::Socket::ListenTcp(port, &error);
  if (!listener_.IsOpen()) return false;
  port_ = listener_.LocalPort();
  thread_ = std::thread(&WearableRecorderSim::ServeLoop, this);
  return true;
}

void WearableRecorderSim::ServeDescriptor(int fd) {
  {
    std::lock_guard guard(clientLock_);
    client_ = io::Socket(fd);
  }
  thread_ = std::thread(&WearableRecorderSim::ServeLoop, this);
}

bool WearableRecorderSim::ServeTerminal() {
  const int fd = relay_.Start();
  if (fd < 0) return false;
  ServeDescriptor(fd);
  return true;
}

void WearableRecorderSim::Stop() {
  stop_ = true;
  StopStream();
  if (thread_.joinable()) thread_.join();
  DropClient(false);
  listener_.Close();
  relay_.Stop();
}

void WearableRecorderSim::SetReply(const std::string& id, WearableReply reply) {
  std::lock_guard guard(stateLock_);
  replies_[id] = std::move(reply);
}

void WearableRecorderSim::SetHeartbeats(bool on, int periodMs) {
  heartbeatPeriodMs_ = periodMs;
  heartbeats_ = on;
}

void WearableRecorderSim::SetSensor(int channel, int id) {
  std::lock_guard guard(stateLock_);
  sensors_[channel & 1] = id;
}

void WearableRecorderSim::SetStream(const WearableStream& stream) {
  std::lock_guard guard(stateLock_);
  stream_ = stream;
}

bool WearableRecorderSim::SendStream(const std::vector<WearableSample>& samples) {
  std::vector<uint8_t> bytes;
  for (const auto& sample : samples) {
    const auto payload = StreamPayload(sample);
    QZR::Utils::AnyBlob<char> frame;
    QZR::Protocol::Encode(QZR::Protocol::Stream, payload.data(), static_cast<int32_t>(payload.size()), frame);
    const auto* p = reinterpret_cast<const uint8_t*>(frame.data());
    bytes.insert(bytes.end(), p, p + frame.length());
  }
  return SendRaw(bytes);
}

void WearableRecorderSim::AddStoredSession(std::vector<uint8_t> file) {
  std::lock_guard guard(stateLock_);
  stored_.push_back(std::move(file));
}

void WearableRecorderSim::SetDownloadScript(WearableDownloadScript script, size_t batchSize) {
  std::lock_guard guard(stateLock_);
  script_ = std::move(script);
  batchSize_ = batchSize;
}

// The description of a stored session, from its file's header.
nlohmann::json WearableRecorderSim::StoredSessionInfo(size_t index) {
  const auto& file = stored_[index];
  int32_t words[73] = {};
  std::memcpy(words, file.data(), std::min(file.size(), sizeof words));
  const char* patient = reinterpret_cast<const char*>(file.data()) + 36;
  return {{"Index", index},           {"Size", file.size()},           {"SampleRate", words[0]},
          {"SamplesCountRaw", words[1]}, {"SamplesCountRms", words[2]}, {"EventsCount", words[3]},
          {"SessionType", words[4]},  {"ChannelA", words[5]},          {"ChannelB", words[6]},
          {"ChannelC", words[7]},     {"ChannelD", words[8]},          {"PatientID", std::string(patient, strnlen(patient, 129))},
          {"DateTime", words[42]},    {"BFBReps", words[50]},          {"BFBRest", words[51]},
          {"BFBWork", words[52]},     {"Deleted", 0}};
}

// File-data packages: the batch number (little-endian) and its bytes.
void WearableRecorderSim::SendBatches(const std::vector<uint32_t>& numbers) {
  std::vector<uint8_t> file;
  size_t batchSize;
  {
    std::lock_guard guard(stateLock_);
    if (downloading_ >= stored_.size()) return;
    file = stored_[downloading_];
    batchSize = batchSize_;
  }
  for (uint32_t number : numbers) {
    const size_t start = size_t{number - 1} * batchSize;
    if (number == 0 || start >= file.size()) continue;
    std::string payload(4, '\0');
    for (int i = 0; i < 4; ++i) payload[i] = static_cast<char>(number >> (8 * i));
    payload.append(reinterpret_cast<const char*>(file.data()) + start, std::min(batchSize, file.size() - start));
    if (!SendFrame('F', payload)) return;
  }
}

void WearableRecorderSim::StartStream() {
  if (streaming_.exchange(true)) return;
  if (streamThread_.joinable()) streamThread_.join();
  streamThread_ = std::thread(&WearableRecorderSim::StreamLoop, this);
}

void WearableRecorderSim::StopStream() {
  streaming_ = false;
  if (streamThread_.joinable() && streamThread_.get_id() != std::this_thread::get_id()) streamThread_.join();
}

// Sends the packets that are due every few milliseconds, so the rate holds
// on average however the sleeps fall.
void WearableRecorderSim::StreamLoop() {
  WearableStream stream;
  {
    std::lock_guard guard(stateLock_);
    stream = stream_;
  }
  const auto signal = stream.signal ? stream.signal : &DefaultSignal;
  const auto start = Clock::now();
  uint64_t sent = 0;
  uint16_t sequence = stream.firstSequence % kSequenceModulo;
  while (streaming_ && !stop_) {
    const auto due = static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count() * kStreamRate / 1000000);
    std::vector<WearableSample> block;
    for (; sent < due; ++sent) {
      if (stream.skipEvery > 0 && sent > 0 && sent % static_cast<uint64_t>(stream.skipEvery) == 0)
        sequence = static_cast<uint16_t>((sequence + stream.skipCount) % kSequenceModulo);
      WearableSample sample{sequence, std::nullopt, std::nullopt};
      if (stream.a) sample.a = signal(0, sent);
      if (stream.b) sample.b = signal(1, sent);
      block.push_back(sample);
      sequence = static_cast<uint16_t>((sequence + 1) % kSequenceModulo);
    }
    if (!block.empty() && !SendStream(block)) break;
    streamed_ = sent;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  streaming_ = false;
}

std::vector<std::string> WearableRecorderSim::Requests() {
  std::lock_guard guard(stateLock_);
  return requests_;
}

bool WearableRecorderSim::WaitForClient(int waitMs) {
  std::unique_lock lock(clientLock_);
  return clientChanged_.wait_for(lock, std::chrono::milliseconds(waitMs), [this] { return client_.IsOpen(); });
}

void WearableRecorderSim::ServeLoop() {
  while (!stop_) {
    if (listener_.IsOpen()) {
      io::Socket accepted = listener_.Accept(kPollMs * 5);
      if (!accepted.IsOpen()) continue;
      std::lock_guard guard(clientLock_);
      client_ = std::move(accepted);
    }
    {
      std::lock_guard guard(clientLock_);
      if (!client_.IsOpen()) return;  // a descriptor served once has gone
    }
    ++clients_;
    clientChanged_.notify_all();
    decoder_.reset();
    decoder_.enable();
    ServeClient();
    if (!listener_.IsOpen()) return;
  }
}

void WearableRecorderSim::ServeClient() {
  auto nextBeat = Clock::now();
  uint8_t block[4096];
  while (!stop_) {
    int fd;
    {
      std::lock_guard guard(clientLock_);
      if (!client_.IsOpen()) return;
      fd = client_.Fd();
    }
    if (heartbeats_ && Clock::now() >= nextBeat) {
      SendFrame('H', std::string());
      nextBeat = Clock::now() + std::chrono::milliseconds(heartbeatPeriodMs_.load());
    }
    pollfd readable{fd, POLLIN, 0};
    if (::poll(&readable, 1, kPollMs) <= 0) continue;
    long got;
    {
      std::lock_guard guard(clientLock_);
      if (!client_.IsOpen()) return;
      got = client_.Receive(block, sizeof block);
    }
    if (got < 0) {
      DropClient(false);
      return;
    }
    OnBytes(block, static_cast<size_t>(got));
  }
}

void WearableRecorderSim::OnBytes(const uint8_t* bytes, size_t count) {
  decoder_.decode(bytes, count);
  for (auto package = decoder_.pop(); package.blob; package = decoder_.pop())
    if (package.type == QZR::Protocol::Command) {
      Answer(package.blob->toText());
    } else if (package.type == QZR::Protocol::UpdateBatch || package.type == QZR::Protocol::UploadBatch) {
      const auto* p = reinterpret_cast<const uint8_t*>(package.blob->data());
      const auto n = p ? static_cast<size_t>(package.blob->length()) : 0;
      if (package.type == QZR::Protocol::UpdateBatch) OnUpdateBatch(p, n);
      else OnUploadBatch(p, n);
    }
}

void WearableRecorderSim::Answer(const std::string& text) {
  const auto request = nlohmann::json::parse(text, nullptr, false);
  const std::string id =
      request.is_object() && request.contains("ID") && request["ID"].is_string() ? request["ID"].get<std::string>() : "";
  WearableReply reply;
  {
    std::lock_guard guard(stateLock_);
    requests_.push_back(text);
    const auto hook = replies_.find(id);
    if (hook != replies_.end()) {
      reply = hook->second;
      if (hook->second.times > 0 && --hook->second.times == 0) replies_.erase(hook);
    }
  }
  if (reply.silent) return;
  if (reply.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(reply.delayMs));
  if (reply.invalidJson) {
    SendFrame('A', "{\"ID\": \"" + id + "\", ");
    return;
  }
  // A download sends its batches as the script says, the first of them
  // before the answer when asked to.
  std::vector<uint32_t> batches;
  bool beforeAnswer = false;
  if (id == "DownloadStoredSession" && reply.status == 0) {
    std::lock_guard guard(stateLock_);
    downloading_ = request["Content"].value("Index", 0u);
    const size_t size = downloading_ < stored_.size() ? stored_[downloading_].size() : 0;
    const auto count = static_cast<uint32_t>((size + batchSize_ - 1) / batchSize_);
    batches = script_.order;
    if (batches.empty())
      for (uint32_t n = 1; n <= count; ++n) batches.push_back(n);
    beforeAnswer = script_.beforeAnswer;
  }
  if (beforeAnswer && !batches.empty()) {
    SendBatches({batches.front()});
    batches.erase(batches.begin());
  }
  nlohmann::json answer = nlohmann::json::object();
  answer["ID"] = reply.answerId.empty() ? id : reply.answerId;
  const nlohmann::json defaults = id.empty() ? nlohmann::json() : DefaultContent(id, request);
  const bool known = !defaults.is_null();
  answer["Status"] = known || reply.content ? reply.status : 2;  // 2: an ID this recorder does not know
  answer["Content"] = reply.content ? *reply.content : known ? defaults : nlohmann::json::object();
  if (known && id == "OpenConnection" && reply.status == 0) {
    std::lock_guard guard(stateLock_);
    for (const auto& key : {"OperationMode", "EMGType", "NotchFreq", "Bandpass", "Harmonics"})
      if (request["Content"].contains(key)) connection_[key] = request["Content"][key];
  }
  SendFrame('A', answer.dump(1));
  if (!batches.empty()) {
    // A recorder starts sending a moment after its answer; a batch that
    // overtook the answer is dropped by the library.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    SendBatches(batches);
  }
  if (id == "DownloadStoredSessionError") {
    const uint32_t from = request["Content"].value("BatchNb", 0u);
    std::vector<uint32_t> again;
    {
      std::lock_guard guard(stateLock_);
      const size_t size = downloading_ < stored_.size() ? stored_[downloading_].size() : 0;
      for (uint32_t n = from; n >= 1 && size_t{n - 1} * batchSize_ < size; ++n) again.push_back(n);
    }
    SendBatches(again);
  }
  // The stream starts after its answer, as a recorder's does.
  if (known && reply.status == 0 && id == "StartStreaming") StartStream();
  if (known && reply.status == 0 && id == "StopStreaming") streaming_ = false;
}

// The content a recorder answers with, or null for an unknown "ID".
nlohmann::json WearableRecorderSim::DefaultContent(const std::string& id, const nlohmann::json& request) {
  if (id == "GetDeviceInfo")
    return {{"ProductNumber", "TSL-2"}, {"SerialNumber", serial_}, {"ProductType", 1}, {"HwChannels", 2},
            {"FwMainVersion", "3.1"}, {"HwVersion", "B"}, {"ProtocolVersion", "1.4"}, {"FwPartNumber", "FW-220"},
            {"FwSubVersion", "7"}};
  if (id == "GetChannelStatus") {
    const char* letter = ChannelLetter(request);
    std::lock_guard guard(stateLock_);
    const int sensor = sensors_[letter[0] == 'A' ? 0 : 1];
    return {{"Channel", letter}, {"Connected", sensor != 0}, {"ID", sensor}, {"Status", 0}};
  }
  if (id == "GetConnectionConfig") {
    std::lock_guard guard(stateLock_);
    return connection_;
  }
  if (id == "GetDeviceStatus") return {{"Status", "Ready"}};
  if (id == "GetStoredSessionCount") {
    std::lock_guard guard(stateLock_);
    return {{"Count", stored_.size()}};
  }
  if (id == "GetStoredSessionInfo" || id == "DeleteStoredSession") {
    std::lock_guard guard(stateLock_);
    const size_t index = request["Content"].value("Index", 0u);
    if (index >= stored_.size()) return nlohmann::json::object();
    if (id == "DeleteStoredSession") {
      stored_.erase(stored_.begin() + static_cast<std::ptrdiff_t>(index));
      return nlohmann::json::object();
    }
    return StoredSessionInfo(index);
  }
  if (id == "DeleteAllStoredSessions") {
    std::lock_guard guard(stateLock_);
    stored_.clear();
    return nlohmann::json::object();
  }
  if (id == "DownloadStoredSession") {
    std::lock_guard guard(stateLock_);
    const size_t index = request["Content"].value("Index", 0u);
    const size_t size = index < stored_.size() ? stored_[index].size() : 0;
    return {{"BatchNb", (size + batchSize_ - 1) / batchSize_}};
  }
  if (id == "UploadFileStart") {
    std::lock_guard guard(stateLock_);
    upload_ = WearableUpload{request.value("Content", nlohmann::json::object()), {}, {}, false};
    return nlohmann::json::object();
  }
  if (id == "TestJig") {
    // The fixture answers the step it was given with its result.
    nlohmann::json step = request.value("Content", nlohmann::json::object());
    step["ResultValue"] = 1234;
    return step;
  }
  if (auto parameters = ParameterContent(id, request); !parameters.is_null()) return parameters;
  const auto answer = kAnswers.find(id);
  if (answer != kAnswers.end()) return nlohmann::json::parse(answer->second);
  for (const char* plain : {"OpenConnection", "CloseConnection", "SwitchToServicePort", "StartStreaming", "StopStreaming",
                            "SetBufferSpaceEvent", "SetDeviceDateTime", "SetDeviceScreenContrast",
                            "SetDeviceScreenBrightness", "SetDeviceRecordingSetting", "SetDeviceSoundVolume",
                            "RestrictedSetDeviceLanguage", "SetVariable", "RestoreDefaultPrograms", "DismissMessage",
                            "StartSession", "PauseSession", "StopSession", "SetAutoThreshold", "SetThresholdValue",
                            "SetAudioFeedbackType", "IncrementAmplitude", "DecrementAmplitude",
                            "StartSessionRecording", "StopSessionRecording", "DownloadStoredSessionError",
                            "DownloadStoredSessionEnd", "LaunchSelfTest", "RebootIntoBootloader", "ShutdownDevice",
                            "UnlockRestrictedCommands", "RestrictedSetDeviceInfo", "RestrictedSetMultiCharacter",
                            "SetDaisyChainValue", "UploadFileCancel", "DeleteFile", "StartFileEnum"})
    if (id == plain) return nlohmann::json::object();
  return nullptr;
}

nlohmann::json WearableRecorderSim::ParameterContent(const std::string& id, const nlohmann::json& request) {
  const auto found = request.find("Content");
  const nlohmann::json content =
      found != request.end() && found->is_object() ? *found : nlohmann::json::object();
  const auto number = content.find("ProgramPos");
  const uint32_t position = number != content.end() && number->is_number_unsigned() ? number->get<uint32_t>() : 0;
  std::lock_guard guard(stateLock_);
  if (const auto upload = kUploadReadBy.find(id); upload != kUploadReadBy.end()) {
    parameterSets_[upload->second] = content;
    return nlohmann::json::object();
  }
  if (const auto set = parameterSets_.find(id); set != parameterSets_.end()) return set->second;
  if (id == "UploadCustomStimProgram") {
    stimPrograms_[position] = content;
    return nlohmann::json::object();
  }
  if (id == "GetStimProgramParameters") {
    const auto program = stimPrograms_.find(position);
    if (program != stimPrograms_.end()) return program->second;
    // An empty position answers the resting session under an empty name.
    nlohmann::json empty = parameterSets_["GetStimSessionParameters"];
    empty["Name"] = "";
    empty["ProgramPos"] = position;
    return empty;
  }
  return nullptr;
}

void WearableRecorderSim::SetUpdateSteer(WearableUpdateSteer steer) {
  std::lock_guard guard(stateLock_);
  updateSteer_ = std::move(steer);
}

std::vector<std::pair<uint32_t, uint32_t>> WearableRecorderSim::UpdateBatches() {
  std::lock_guard guard(stateLock_);
  return updateBatches_;
}

WearableUpload WearableRecorderSim::Upload() {
  std::lock_guard guard(stateLock_);
  return upload_;
}

void WearableRecorderSim::SetUploadResult(std::function<std::optional<uint8_t>(uint16_t)> resultOverride) {
  std::lock_guard guard(stateLock_);
  uploadResult_ = std::move(resultOverride);
}

void WearableRecorderSim::OnUpdateBatch(const uint8_t* payload, size_t length) {
  if (length < 5 || payload[0] != 0xB0) return;
  const uint32_t offset = static_cast<uint32_t>(payload[1]) << 24 | payload[2] << 16 | payload[3] << 8 | payload[4];
  const auto n = static_cast<uint32_t>(length - 5);
  WearableUpdateAck ack{0, 0, offset + n, false};
  {
    std::lock_guard guard(stateLock_);
    updateBatches_.emplace_back(offset, n);
    if (updateSteer_) ack = updateSteer_(offset, n, ack);
  }
  if (ack.silent) return;
  const uint32_t next = ack.nextOffset;
  const std::string frame = {static_cast<char>(ack.status0), static_cast<char>(ack.status1),
                             static_cast<char>(next >> 24), static_cast<char>(next >> 16),
                             static_cast<char>(next >> 8), static_cast<char>(next)};
  SendFrame(QZR::Protocol::UpdateBatch, frame);
}

void WearableRecorderSim::OnUploadBatch(const uint8_t* payload, size_t length) {
  if (length < 5) return;
  const auto batch = static_cast<uint16_t>(payload[1] | payload[2] << 8);
  const auto n = static_cast<uint16_t>(payload[3] | payload[4] << 8);
  uint8_t result = 1;
  {
    std::lock_guard guard(stateLock_);
    upload_.batchLengths.push_back(n);
    const uint32_t size = upload_.start.value("FileSize", 0u);
    const uint32_t count = upload_.start.value("BatchCount", 0u);
    const size_t expectedLength = batch == count ? size - (count - 1) * 512u : 512u;
    const bool next = batch == upload_.bytes.size() / 512 + 1;
    const std::optional<uint8_t> forced = uploadResult_ ? uploadResult_(batch) : std::nullopt;
    if (forced) result = *forced;
    else if (next && n == expectedLength && length - 5 == n && !upload_.complete) {
      std::vector<uint8_t> bytes(upload_.bytes);
      bytes.insert(bytes.end(), payload + 5, payload + 5 + n);
      uint32_t sum = 0;
      for (const uint8_t b : bytes) sum += b;
      if (batch < count || sum == upload_.start.value("CS", 0u)) {
        upload_.bytes = std::move(bytes);
        upload_.complete = batch == count;
        result = 0;
      }
    }
  }
  SendFrame(QZR::Protocol::UploadBatch, std::string(1, static_cast<char>(result)));
}

bool WearableRecorderSim::SendFrame(uint8_t type, const std::string& payload) {
  if (payload.empty()) return SendRaw({QZR::Protocol::kFrameEnd, type, QZR::Protocol::kFrameEnd});
  QZR::Utils::AnyBlob<char> frame;
  if (!QZR::Protocol::Encode(type, reinterpret_cast<const uint8_t*>(payload.data()),
                             static_cast<int32_t>(payload.size()), frame))
    return false;
  const auto* p = reinterpret_cast<const uint8_t*>(frame.data());
  return SendRaw(std::vector<uint8_t>(p, p + frame.length()));
}

bool WearableRecorderSim::SendEvent(const std::string& id, const nlohmann::json& content) {
  return SendFrame('E', nlohmann::json{{"ID", id}, {"Content", content}}.dump(1));
}

bool WearableRecorderSim::SendRaw(const std::vector<uint8_t>& bytes) {
  std::lock_guard guard(clientLock_);
  if (!client_.IsOpen()) return false;
  size_t sent = 0;
  while (sent < bytes.size()) {
    const long put = client_.Send(bytes.data() + sent, bytes.size() - sent);
    if (put < 0) return false;
    if (put == 0) {
      pollfd writable{client_.Fd(), POLLOUT, 0};
      if (::poll(&writable, 1, 1000) <= 0) return false;
    }
    sent += static_cast<size_t>(put);
  }
  return true;
}

bool WearableRecorderSim::SendEndlessFrame() {
  std::vector<uint8_t> bytes = {QZR::Protocol::kFrameEnd, 'A'};
  bytes.insert(bytes.end(), kEndlessFrame, ' ');
  return SendRaw(bytes);
}

void WearableRecorderSim::DropClient(bool reset) {
  streaming_ = false;
  std::lock_guard guard(clientLock_);
  if (!client_.IsOpen()) return;
  if (reset) {
    // A zero linger turns the close into a reset.
    const linger abort{1, 0};
    ::setsockopt(client_.Fd(), SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
  } else {
    ::shutdown(client_.Fd(), SHUT_RDWR);
  }
  client_.Close();
  clientChanged_.notify_all();
}

void WearableRecorderSim::ResetClient() { DropClient(true); }
void WearableRecorderSim::CloseClient() { DropClient(false); }

}  // namespace sim
