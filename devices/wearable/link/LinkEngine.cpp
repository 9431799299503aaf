#include "devices/wearable/link/LinkEngine.h"

#include <cstring>
#include <mutex>

#include "devices/wearable/api/LibrarySettings.h"
#include "devices/wearable/transport/BlueTooth.h"
#include "devices/wearable/transport/FTDI.h"

namespace QZR::Orvo {

namespace {

std::mutex g_factoryLock;
LinkEngine::TransportFactory g_factory;

std::unique_ptr<Utils::IComm> MakeTransport(int32_t kind) {
  {
    std::lock_guard guard(g_factoryLock);
    if (g_factory) return g_factory(kind);
  }
  if (kind == Utils::kBluetooth || kind == Utils::kEmulator) return std::make_unique<Utils::BlueTooth>();
  if (kind == Utils::kUsb) return std::make_unique<Utils::FTDI>();
  return nullptr;
}

void ReceiveEntry(void* context, const uint8_t* bytes, int32_t count) {
  static_cast<LinkEngine*>(context)->OnReceive(bytes, count);
}

}  // namespace

void LinkEngine::SetTransportFactoryForTesting(TransportFactory factory) {
  std::lock_guard guard(g_factoryLock);
  g_factory = std::move(factory);
}

LinkEngine::LinkEngine()
    : batches_([this](uint8_t type, const uint8_t* payload, size_t length) {
        Utils::AnyBlob<char> frame;
        if (!QZR::Protocol::Encode(type, payload, static_cast<int32_t>(length), frame)) return false;
        const auto transport = Current();
        if (!transport) return false;
        transport->Write(reinterpret_cast<const uint8_t*>(frame.data()), frame.length());
        return true;
      }) {}

LinkEngine::~LinkEngine() { CloseLink(); }

void LinkEngine::LinkLostEntry(void* context, int32_t value) {
  auto* engine = static_cast<LinkEngine*>(context);
  if (engine->callbacks_.linkLost) engine->callbacks_.linkLost(value);
}

bool LinkEngine::OpenLink(const Utils::ConnectionRecord& record) {
  pending_.Reset();
  if (IsOpen()) return true;
  std::shared_ptr<Utils::IComm> transport = MakeTransport(record.kind);
  if (!transport) return false;
  transport->SetRecord(record);
  transport->Initialize();
  decoder_.reset();
  decoder_.enable();
  transport->SetCallbacks(this, &ReceiveEntry, &LinkLostEntry);
  {
    std::lock_guard guard(transportLock_);
    transport_ = transport;
  }
  if (transport->Open() == 0) return true;
  std::lock_guard guard(transportLock_);
  transport_.reset();
  return false;
}

bool LinkEngine::CloseLink() {
  std::shared_ptr<Utils::IComm> transport;
  {
    std::lock_guard guard(transportLock_);
    if (!transport_ || !transport_->IsOpen()) return false;
    transport = std::move(transport_);
  }
  // The callbacks stay: callers' threads may still be finishing a command
  // that reads them, and each open sets them anew before the link starts.
  transport->Close();
  return true;
}

void LinkEngine::WriteFrame(const std::string& text, bool trace) {
  Utils::AnyBlob<char> frame;
  // A text that cannot be framed (empty, or over 32768 bytes) goes out as
  // nothing; its request then times out.
  QZR::Protocol::Encode(QZR::Protocol::Command, reinterpret_cast<const uint8_t*>(text.data()),
                        static_cast<int32_t>(text.size()), frame);
  const auto* bytes = reinterpret_cast<const uint8_t*>(frame.data());
  if (trace && Tracing(kTraceSent)) OrvoLog(kTraceSent, BracketBytes(bytes, static_cast<size_t>(frame.length())));
  if (const auto transport = Current()) transport->Write(bytes, frame.length());
}

void LinkEngine::SendRequest(const std::string& name, const std::string& text) {
  // The service access code never reaches a trace.
  const bool secret = name == "UnlockRestrictedCommands";
  if (!secret && Tracing(kTraceRequest)) OrvoLog(kTraceRequest, text);
  WriteFrame(text, !secret);
}

uint64_t LinkEngine::SendText(const std::string& text) {
  if (!HasTransport()) return OrvoStatus(ORVO_CLASS_NO_TRANSPORT, 0);
  WriteFrame(text, true);
  return 0;
}

void LinkEngine::TraceTimeout() {
  if (Tracing(kTraceTimeout)) OrvoLog(kTraceTimeout, "");
}

void LinkEngine::OnReceive(const uint8_t* bytes, int32_t count) {
  if (count <= 0) return;
  if (Tracing(kTraceReceived)) OrvoLog(kTraceReceived, BracketBytes(bytes, static_cast<size_t>(count)));
  decoder_.decode(bytes, static_cast<size_t>(count));
  for (auto package = decoder_.pop(); package.blob; package = decoder_.pop()) Dispatch(package);
}

void LinkEngine::Dispatch(const QZR::Protocol::Package& package) {
  const auto& blob = *package.blob;
  switch (package.type) {
    case QZR::Protocol::Heartbeat:
      if (Tracing(kTraceHeartbeat)) OrvoLog(kTraceHeartbeat, "HB");
      if (callbacks_.heartbeat) callbacks_.heartbeat();
      return;
    case QZR::Protocol::Unknown:
      if (Tracing(kTraceUnknownPackage)) OrvoLog(kTraceUnknownPackage, "");
      return;
    case QZR::Protocol::DebugText:
      if (Tracing(kTraceHeartbeat))
        OrvoLog(kTraceHeartbeat, std::string_view(blob.data() ? blob.data() : "", static_cast<size_t>(blob.length())));
      return;
    case QZR::Protocol::Stream: {
      Protocol::BinaryPackage::FRAME_TYPE type = Protocol::BinaryPackage::NotParsed;
      const Protocol::StreamHeader* header = nullptr;
      if (parser_.Parse(blob, &type, &header) && type == Protocol::BinaryPackage::Stream && callbacks_.streamHeader)
        callbacks_.streamHeader(*header);
      return;
    }
    case QZR::Protocol::Command:
    case QZR::Protocol::Event:
      OnJson(package.type, blob.toText());
      return;
    case QZR::Protocol::FileData: {
      // A batch number (little-endian) and the batch's bytes.
      const auto* p = reinterpret_cast<const uint8_t*>(blob.data());
      if (p == nullptr || blob.length() < 4 || !callbacks_.fileData) return;
      const uint32_t number = p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
      callbacks_.fileData(number, p + 4, static_cast<size_t>(blob.length() - 4));
      return;
    }
    case QZR::Protocol::UpdateBatch:
    case QZR::Protocol::ShortAck:
    case QZR::Protocol::UploadBatch: {
      const auto* p = reinterpret_cast<const uint8_t*>(blob.data());
      const auto n = p ? static_cast<size_t>(blob.length()) : 0;
      if (package.type == QZR::Protocol::UpdateBatch) batches_.OnUpdateAck(p, n);
      else if (package.type == QZR::Protocol::ShortAck) batches_.OnShortAck(p, n);
      else batches_.OnUploadAck(p, n);
      return;
    }
    default:
      return;
  }
}

void LinkEngine::OnJson(uint32_t type, const std::string& text) {
  const bool event = type == QZR::Protocol::Event;
  if (Tracing(event ? kTraceEvent : kTraceAnswer)) OrvoLog(event ? kTraceEvent : kTraceAnswer, text);
  auto object = Commands::CommandFactory::Instance().Create(text);
  if (!object) return;
  if (event) {
    auto response = std::dynamic_pointer_cast<Commands::CommandResponse>(object);
    if (response && callbacks_.event) callbacks_.event(std::move(response));
    return;
  }
  pending_.Offer(object);
}

}  // namespace QZR::Orvo
