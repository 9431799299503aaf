/*
 * Runs two assemblers together: received bytes become frames, and each accepted frame passes one
 * byte of the slower status block, placed by the frame counter, to the block assembler. Both
 * report to the same OnPacket, which tells them apart by address and leaves synchronisation, gaps
 * and delivery to the base class. The frame counter gives the low half of the sequence number and
 * the block the high half.
 */
#include "devices/live/CQZRProtocol3AurelonFlex.h"

#include <cstring>

#include "devices/live/QZRApiTypes.h"

CQZRProtocol3AurelonFlex::CQZRProtocol3AurelonFlex() { SetClassName(u"CQZRProtocol3AurelonFlex"); }

// The rates and the countdown start must be set before the base Initialize, which derives the
// quality decay from the tick rate: exp(-1 / 1024) here.
void CQZRProtocol3AurelonFlex::InitializeWith(std::unique_ptr<CQZRPacket3AurelonFlexFrame> frame,
                                              int32_t protocolType) {
  m_byHeader = 0;
  m_liSyncCountdownStart = 2;
  m_pPacket = std::move(frame);
  m_pPacket->Init();
  m_pPacket->SetCallbacks(Callbacks());
  m_StatusBlock.Init();
  m_StatusBlock.SetCallbacks(Callbacks());
  m_fTickRate = 2048.0f;
  m_liSerialNumber = -1;
  m_liSyncCountdown = 2;
  m_liEncoderModelType = QZRAPI_ET_AURELON_FLEX;
  m_liProtocolType = protocolType;
  m_liChannelCount = 10;
  for (int i = 0; i < 10; ++i) m_fChannelRates[i] = 2048.0f;
  m_liByteRate = GetByteRate();
  CQZRProtocol3::Initialize();
}

void CQZRProtocol3AurelonFlex::Initialize() {
  InitializeWith(std::make_unique<CQZRPacket3AurelonFlexFrame>(), QZRAPI_PROT_AURELON_FLEX);
}

const uint8_t* CQZRProtocol3AurelonFlex::GetDeviceClock() const { return m_StatusBlock.Block().data() + 52; }

const TCHAR* CQZRProtocol3AurelonFlex::GetSerialString() {
  for (size_t i = 0; i < 8; ++i) m_szSerial[i] = m_StatusBlock.Block()[8 + i];
  m_szSerial[8] = 0;
  return m_szSerial;
}

bool CQZRProtocol3AurelonFlex::IsDetected() const {
  return HasStatusBlock() || (m_pPacket && m_pPacket->GetGoodRun() >= 16);
}

// The block holds one byte a channel: states at offsets 26 to 35, types at 36 to 45.
int32_t CQZRProtocol3AurelonFlex::GetSensorState(int32_t index) const {
  return (index >= 0 && index < 10) ? m_StatusBlock.Block()[26 + static_cast<size_t>(index)] : 0;
}

int32_t CQZRProtocol3AurelonFlex::GetSensorType(int32_t index) const {
  return (index >= 0 && index < 10) ? m_StatusBlock.Block()[36 + static_cast<size_t>(index)] : 0;
}

uint32_t CQZRProtocol3AurelonFlex::GetSensorStatus() const {
  uint32_t status = 0;
  for (int32_t i = 0; i < m_liChannelCount && i < 10; ++i)
    if (m_StatusBlock.Block()[26 + static_cast<size_t>(i)] != 0) status |= 1u << i;
  return status;
}

bool CQZRProtocol3AurelonFlex::IsSensorPresent(int32_t index) const { return GetSensorState(index) > 0; }

int32_t CQZRProtocol3AurelonFlex::GetFirmwareVersion() const {
  uint32_t version = 0;
  std::memcpy(&version, m_StatusBlock.Block().data() + 20, 4);
  return static_cast<int32_t>(version);
}

void CQZRProtocol3AurelonFlex::ForwardStatusByte() {
  m_StatusBlock.PutByteAt(Frame().GetStatusBlockByte(), Frame().GetSequence());
}

void CQZRProtocol3AurelonFlex::DeliverSamples() {
  for (int i = 0; i < 10; ++i) m_fSampleValues[i] = Frame().GetSample(i);
  OnSamples(4, m_fSampleValues, 0, 0);
}

// With high half 3 and counter 0x0010 the sequence is 0x00030010. If the high half is still the
// old one after a wrap, the advance turns negative and SyncAndDeliver adds 0x10000.
void CQZRProtocol3AurelonFlex::TrackSequence(bool final) {
  if (!final) {
    const uint16_t counter = Frame().GetSequence();
    m_dwSequence = (m_dwSequence & 0xFFFF0000u) | counter;
    if (counter == 0) TrackSequence(true);
    return;
  }
  // On the last count before a wrap the high half stays as it is; one that had already moved on
  // would put the sequence 65536 too far ahead.
  if ((m_dwSequence & 0xFFFF) == 0xFFFF) return;
  m_dwSequence = (static_cast<uint32_t>(m_StatusBlock.Word(2)) << 16) | (m_dwSequence & 0xFFFF);
}

void CQZRProtocol3AurelonFlex::OnPacket(CQZRPacket3* packet) {
  if (packet == &m_StatusBlock) {
    // The count is still 0 for the first two blocks, as the first only lowers the sync countdown.
    if (m_dwStatusBlockCount == 0 && m_liProtocolType == QZRAPI_PROT_AURELON_PRO &&
        m_StatusBlock.Block()[51] == 5) {
      m_liEncoderModelType = QZRAPI_ET_AURELON_PRO;
      m_liChannelCount = 8;
    }
    CQZRProtocol3::OnPacket(packet);
    return;
  }
  m_byHeader = Frame().GetHeader();
  const uint16_t counter = Frame().GetSequence();
  // Three frames with consecutive counters must pass before any is used.
  switch (packet->GetGoodRun()) {
    // The expected counter has 16 bits, so a run across 0xFFFF to 0 passes. From the fourth frame
    // on a jump is left to the base class, which reports it as a gap.
    case 1:
      m_wExpectedCounter = counter;
      return;
    case 2:
      ++m_wExpectedCounter;
      if (counter != m_wExpectedCounter) packet->OnError();
      return;
    case 3:
      ++m_wExpectedCounter;
      if (counter != m_wExpectedCounter) {
        packet->OnError();
        return;
      }
      break;
    default: break;
  }
  CQZRProtocol3::OnPacket(packet);
}

void CQZRProtocol3AurelonFlex::OnPacketError(CQZRPacket3* packet) {
  // A bad frame also spoils the status block being assembled, and the
  // block's search starts again at its next first byte.
  if (packet == m_pPacket.get()) m_StatusBlock.OnError();
  CQZRProtocol3::OnPacketError(packet);
}
