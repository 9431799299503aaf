#include "devices/live/CQZRProtocol3ZentrBase.h"

using namespace com_veltrane_zentr_parser;

void CQZRProtocol3ZentrBase::InitializeWith(const Constants& constants) {
  m_pParser = std::make_unique<ZentrProtocol>(&m_Sink, constants.frameType);
  ZentrPacket& packet = m_pParser->Packet();
  packet.Debugging().SetTraceLevel(0);
  packet.SetBacklogTrace(m_TraceSwitches.debugShowZentrChecksumInfo != 0);
  packet.SetPacketTrace(m_TraceSwitches.debugShowZentrParserStateInfo != 0);
  packet.SetCpuUsageTrace(m_TraceSwitches.debugShowZentrCpuUsageInfo != 0);
  // The stack switch is written with the settings but never read: off.
  m_liProtocolType = constants.protocolType;
  m_liEncoderModelType = constants.modelType;
  m_liChannelCount = constants.channelCount;
  m_fTickRate = constants.tickRate;
  m_liByteRate = constants.byteRate;
  m_lfSecondsPerTick = constants.secondsPerTick;
  m_liSyncCountdownStart = 1;
  CQZRProtocol3::Initialize();
  m_dwSensorStatus = constants.sensorMask;
}

uint32_t CQZRProtocol3ZentrBase::GetStatusBlockCount() const {
  return m_pParser ? static_cast<uint32_t>(m_pParser->Statistics().statusBlocks) : 0;
}

int32_t CQZRProtocol3ZentrBase::GetPacketCount() const { return m_pParser ? m_pParser->Statistics().frames : 0; }

int32_t CQZRProtocol3ZentrBase::GetPacketErrorCount() const {
  return m_pParser ? m_pParser->Statistics().syncLosses : 0;
}

const TCHAR* CQZRProtocol3ZentrBase::GetSerialString() {
  const std::string serial = m_pParser ? m_pParser->Packet().CompletedInfo().SerialNumberString() : std::string();
  for (size_t i = 0; i < 8; ++i) m_szSerial[i] = i < serial.size() ? static_cast<unsigned char>(serial[i]) : 0;
  m_szSerial[8] = 0;
  return m_szSerial;
}

bool CQZRProtocol3ZentrBase::IsDetected() const {
  return m_pParser && m_pParser->Packet().GetState() == ZENTR_PST_NORMAL;
}

void CQZRProtocol3ZentrBase::Parse(const uint8_t* bytes, int count) {
  if (m_pParser) m_pParser->Parse(bytes, count);
}

int32_t CQZRProtocol3ZentrBase::GetFirmwareVersion() const {
  return m_pParser ? m_pParser->Packet().CompletedInfo().FirmwareRevision() : 0;
}

int32_t CQZRProtocol3ZentrBase::GetHardwareVersion() const {
  return m_pParser ? m_pParser->Packet().CompletedInfo().HardwareRevision() : 0;
}

void CQZRProtocol3ZentrBase::ResetStatistics() {
  if (m_pParser) m_pParser->ResetStatistics();
}

void CQZRProtocol3ZentrBase::ParserSink::onSample(int32_t channel, double value) {
  if (!owner_.m_pConsumer) return;
  int32_t input = 0;
  float converted = 0;
  if (!owner_.MapSample(channel, value, input, converted)) return;
  owner_.m_pConsumer->OnSamples(12, &converted, input, owner_.GetPacketCount());
}

void CQZRProtocol3ZentrBase::ParserSink::onGap(int64_t frames) {
  if (!owner_.m_pConsumer || frames <= 0) return;
  ++owner_.m_dwGapCount;
  owner_.m_pConsumer->OnGap(static_cast<int>(frames));
}

void CQZRProtocol3ZentrBase::ParserSink::onSyncLost() {
  if (owner_.m_pConsumer) owner_.m_pConsumer->OnPacketError(nullptr);
}

void CQZRProtocol3ZentrBase::ParserSink::onSyncFound() {
  if (owner_.m_pConsumer) owner_.m_pConsumer->OnFrameIndexReset();
}

void CQZRProtocol3ZentrBase::ParserSink::onStatusBlock() {
  // The battery reading of the normal state is the status word the engine
  // shows; each status block refreshes it and the engine's view.
  owner_.m_dwStatusWord = owner_.m_pParser ? owner_.m_pParser->Packet().GetBatteryLevel() : 0;
  if (owner_.m_pConsumer) owner_.m_pConsumer->OnStatusUpdate();
}
