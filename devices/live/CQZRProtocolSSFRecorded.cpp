#include "devices/live/CQZRProtocolSSFRecorded.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "devices/live/CQZRAPI_Exception.h"
#include "win32/FileApi.h"
#include "win32/KernelObject.h"
#include "win32/WinError.h"

namespace {

constexpr const TCHAR* kRecordedDeviceClass = u"CQZRProtocolSSFRecorded";
// The offset the Corvix trainer (model 7) records its channels against.
constexpr double kCorvixOffsetAdjustment = -1198.2565519199993;
constexpr int32_t kCorvixModel = 7;
// A playback position outside the session or its start and end.
constexpr uint32_t kInvalidPosition = 0x800400FD;

// The bytes a channel type's decoding reads from its entry.
uint16_t DecodeWidth(uint16_t type) {
  switch (type) {
    case 1: case 6: case 7: case 8: case 12: return 2;
    case 4: case 9: case 10: case 11: return 1;
    case 13: case 15: return 4;
    default: return 0;
  }
}

uint8_t Bcd(int value) { return static_cast<uint8_t>(((value / 10) % 10) << 4 | (value % 10)); }

template <class T>
T LittleEndian(const uint8_t* bytes) {
  T value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

}  // namespace

CQZRProtocolSSFRecorded::CQZRProtocolSSFRecorded()
    : m_lfGain(256, 1.0), m_lfOffset(256, 0.0), m_lfOffsetAdjustment(256, 0.0), m_Carry(kCarrySize) {
  CQZRProtocol3AurelonFlex::SetClassName(kRecordedDeviceClass);
  m_liClassType = kKindSsf;
}

CQZRProtocolSSFRecorded::~CQZRProtocolSSFRecorded() { Close(); }

void CQZRProtocolSSFRecorded::Throw(const TCHAR* method, uint32_t code, DWORD systemError) const {
  throw CQZRAPI_Exception(kRecordedDeviceClass, method, code, systemError);
}

// A prepared recording that is initialised again stops; the calibration read
// from the session stays (it is reset where it is read).
void CQZRProtocolSSFRecorded::Initialize() {
  if (m_hFile) m_bStopped = true;
  m_liTicksPlayed = 0;
}

const uint8_t* CQZRProtocolSSFRecorded::GetDeviceClock() const {
  const T_DATETIME recorded = m_Session.GetRecordedDateTime();
  m_Clock[0] = Bcd(recorded.time.bySec);
  m_Clock[1] = Bcd(recorded.time.byMin);
  m_Clock[2] = Bcd(recorded.time.byHour);
  m_Clock[3] = Bcd(recorded.date.byDay);
  m_Clock[4] = Bcd(recorded.date.byMonth);
  m_Clock[6] = Bcd(((recorded.date.woYear & 0xFF) + 48) % 256);
  return m_Clock;
}

const TCHAR* CQZRProtocolSSFRecorded::GetSerialString() {
  const std::string serial = m_Session.GetSerialString();
  size_t i = 0;
  for (; i < serial.size() && i < 8; ++i) m_szSerial[i] = static_cast<uint8_t>(serial[i]);
  m_szSerial[i] = 0;
  return m_szSerial;
}

int32_t CQZRProtocolSSFRecorded::GetSensorType(int32_t index) const {
  return index >= 0 && index < GetChannelCount() ? m_Session.GetSensorID(index) : 1;
}

bool CQZRProtocolSSFRecorded::IsSensorConnected(int32_t index) const {
  return index >= 0 && index < GetChannelCount() && m_Session.GetSensorConnected(index) != 0;
}

int32_t CQZRProtocolSSFRecorded::GetFirmwareVersion() const {
  return static_cast<int32_t>(m_Session.GetFirmwareVersion());
}

int32_t CQZRProtocolSSFRecorded::GetHardwareVersion() const {
  return static_cast<int32_t>(m_Session.GetHardwareVersion());
}

double CQZRProtocolSSFRecorded::TableValue(const std::vector<double>& table, int32_t index) {
  return index >= 0 && static_cast<size_t>(index) < table.size() ? table[static_cast<size_t>(index)] : 0.0;
}

void CQZRProtocolSSFRecorded::ResetPosition() {
  ResetStatistics();
  m_liTicksPlayed = 0;
  SetPlaybackPosition(m_liStart);
}

// --- Transport -------------------------------------------------------------

bool CQZRProtocolSSFRecorded::Open(const TCHAR* name) {
  Close();
  try {
    m_Session.Open(name);
    m_Session.Close();
    m_hFile = CreateFile(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (m_hFile == INVALID_HANDLE_VALUE) {
      m_hFile = nullptr;
      Throw(u"Open(TCHAR*)", QZRAPI_E_FILE_SYSTEM, ::GetLastError());
    }
    Prepare();
  } catch (const CQZRAPI_Exception& error) {
    m_dwLastFileError = ::GetLastError();
    Close();
    return false;
  }
  m_lpszDeviceName = name;
  m_bOpened = true;
  return true;
}

bool CQZRProtocolSSFRecorded::Close() {
  if (m_hFile) CloseHandle(m_hFile);
  m_hFile = nullptr;
  m_bPrepared = false;
  m_bOpened = false;
  return true;
}

const TCHAR* CQZRProtocolSSFRecorded::GetDeviceName() const {
  return m_Session.GetFileName().empty() ? nullptr : m_Session.GetFileName().c_str();
}

bool CQZRProtocolSSFRecorded::Start() {
  m_bStopped = false;
  try {
    SetPlaybackPosition(m_liCurrentTick);
  } catch (const CQZRAPI_Exception&) {
    SetPlaybackPosition(m_liStart);
  }
  return true;
}

bool CQZRProtocolSSFRecorded::Stop() {
  m_bStopped = true;
  return true;
}

uint64_t CQZRProtocolSSFRecorded::FilePosition() const {
  LARGE_INTEGER zero{}, position{};
  if (!m_hFile || !SetFilePointerEx(m_hFile, zero, &position, FILE_CURRENT)) return m_DataEnd;
  return static_cast<uint64_t>(position.QuadPart);
}

uint64_t CQZRProtocolSSFRecorded::Remaining() const {
  const uint64_t position = FilePosition();
  return position < m_DataEnd ? m_DataEnd - position : 0;
}

double CQZRProtocolSSFRecorded::PacingSeconds() {
  const double seconds = m_PacingWatch.GetElapsed();
  m_PacingWatch.Restart();
  return seconds;
}

bool CQZRProtocolSSFRecorded::BytesAvailable(DWORD& count) {
  count = 0;
  if (m_bStopped || !m_hFile) return true;
  uint64_t remaining = Remaining();
  if (m_liMode == QZRAPI_PBM_LOOP && remaining == 0) {
    SetPlaybackPosition(m_liStart);
    remaining = Remaining();
  }
  if (m_fSpeed >= 0.0f) {
    const double grown = static_cast<double>(m_dwBudget) + m_fSpeed * PacingSeconds() * m_liBytesPerSecond;
    m_dwBudget = static_cast<uint64_t>(std::min(grown, 4294967295.0));
    remaining = std::min(remaining, m_dwBudget);
  }
  count = static_cast<DWORD>(std::min<uint64_t>(remaining, 0xFFFFFFFFu));
  return true;
}

bool CQZRProtocolSSFRecorded::Read(uint8_t* buffer, DWORD& count) {
  if (m_bStopped || !m_hFile) {
    count = 0;
    return true;
  }
  // Never past the data area: what follows it in the file is no session data.
  const DWORD wanted = static_cast<DWORD>(std::min<uint64_t>(count, Remaining()));
  DWORD read = 0;
  if (wanted && !ReadFile(m_hFile, buffer, wanted, &read, nullptr)) {
    m_dwLastFileError = ::GetLastError();
    count = 0;
    return false;
  }
  count = read;
  Received(buffer, read);
  m_dwBudget -= std::min<uint64_t>(m_dwBudget, read);
  return true;
}

bool CQZRProtocolSSFRecorded::ReadByte(uint8_t& byte) {
  DWORD count = 1;
  return Read(&byte, count) && count == 1;
}

// --- Preparing the session -------------------------------------------------

void CQZRProtocolSSFRecorded::Prepare() {
  Initialize();
  ApplySessionInfo();
  m_Channels.clear();
  double bytesPerSecond = 0;
  for (const CQZRSession::Entry& entry : m_Session.GetEntries()) {
    if (entry.cit.woDataSize > kCarrySize || entry.cit.woDataSize < DecodeWidth(entry.cit.woType)) Throw(u"Open(TCHAR*)", QZRAPI_E_BAD_SESSION);
    const Channel channel{entry.cit.woType, entry.cit.woDataSize, entry.cit.woFreqRatio, entry.cit.woInitCount,
                          entry.physicalChannel};
    m_Channels.push_back(channel);
    bytesPerSecond += m_Session.GetTickRate() / channel.divider * channel.size;
  }
  m_Counters.assign(m_Channels.size(), 0);
  m_liBytesPerSecond = static_cast<int32_t>(bytesPerSecond);
  CheckDataArea();
  if (m_Session.GetSessionTicks() == 0) Throw(u"Open(TCHAR*)", QZRAPI_E_DATA_NOT_AVAILABLE);
  m_liEnd = static_cast<int32_t>(std::min<uint32_t>(m_Session.GetSessionTicks() - 1, INT32_MAX));
  m_liStart = 0;
  m_liCurrentTick = 0;
  ReadCalibration();
  m_bPrepared = true;
  ResetPosition();
}

void CQZRProtocolSSFRecorded::ApplySessionInfo() {
  CQZRProtocol3AurelonFlex::Initialize();
  m_dwSensorStatus = m_Session.GetSensorStatus();
  m_dwStatusWord = m_Session.GetStatusWord();
  m_fTickRate = m_Session.GetTickRate();
  m_liChannelCount = m_Session.GetEncoderChannelCount();
  m_liEncoderModelType = m_Session.GetModelType();
  m_liProtocolType = m_Session.GetProtocolType();
  for (int32_t i = 0; i < 256; ++i) m_fChannelRates[i] = i < m_liChannelCount ? m_Session.GetChannelRate(i) : 0.0f;
}

// The data area a damaged header points at may lie beyond the file; only the
// bytes the file holds are played.
void CQZRProtocolSSFRecorded::CheckDataArea() {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(m_hFile, &size)) Throw(u"Open(TCHAR*)", QZRAPI_E_FILE_SYSTEM, ::GetLastError());
  const auto fileSize = static_cast<uint64_t>(size.QuadPart);
  m_DataOffset = m_Session.GetDataStart();
  m_DataEnd = std::min(std::max(m_Session.GetDataEnd(), m_DataOffset), fileSize);
  if (m_DataOffset > fileSize) Throw(u"Open(TCHAR*)", QZRAPI_E_BAD_SESSION);
}

void CQZRProtocolSSFRecorded::ReadCalibration() {
  std::fill(m_lfGain.begin(), m_lfGain.end(), 1.0);
  std::fill(m_lfOffset.begin(), m_lfOffset.end(), 0.0);
  uint32_t occurrence = 0;
  const bool corvix = m_Session.GetModelType() == kCorvixModel;
  for (const Channel& channel : m_Channels) {
    if (channel.physical < 0 || channel.physical >= 256) continue;
    const auto p = static_cast<size_t>(channel.physical);
    const T_TupleHead* gain = m_Session.FindTupleOccurrence(QZR_TID_DW_CH_CORVIX_CAL_GAIN, occurrence);
    const T_TupleHead* offset = m_Session.FindTupleOccurrence(QZR_TID_WO_CH_CORVIX_CAL_OFFSET, occurrence);
    const T_TupleHead* ideal = m_Session.FindTupleOccurrence(QZR_TID_WO_CH_CORVIX_IDEAL_OFFSET, occurrence);
    ++occurrence;
    const uint32_t fixed = gain ? CQZRSession::TupleUnsigned(gain) : 0;
    // A zero gain would be an infinite reciprocal: such a channel keeps 1.
    m_lfGain[p] = fixed ? 65536.0 / fixed : 1.0;
    m_lfOffset[p] = (ideal ? CQZRSession::TupleUnsigned(ideal) : 0.0) + (offset ? CQZRSession::TupleUnsigned(offset) : 0.0);
  }
  std::fill(m_lfOffsetAdjustment.begin(), m_lfOffsetAdjustment.end(), corvix ? kCorvixOffsetAdjustment : 0.0);
}

// --- Positioning -----------------------------------------------------------

void CQZRProtocolSSFRecorded::SeekToTick(int32_t tick) {
  uint64_t offset = 0;
  for (size_t i = 0; i < m_Channels.size(); ++i) {
    const uint64_t counter = uint64_t{m_Channels[i].phase} + static_cast<uint64_t>(std::max(tick, 0));
    offset += counter / m_Channels[i].divider * m_Channels[i].size;
    m_Counters[i] = static_cast<int32_t>(counter % m_Channels[i].divider);
  }
  m_CarryFill = 0;
  LARGE_INTEGER target{};
  target.QuadPart = static_cast<int64_t>(m_DataOffset + offset);
  if (!m_hFile || !SetFilePointerEx(m_hFile, target, nullptr, FILE_BEGIN)) {
    m_dwLastFileError = ::GetLastError();
    Throw(u"SeekToTick(T_LONG)", QZRAPI_E_FILE_SYSTEM, m_dwLastFileError);
  }
}

uint64_t CQZRProtocolSSFRecorded::GetBytesForTicks(uint32_t ticks) const {
  uint64_t bytes = 0;
  for (size_t i = 0; i < m_Channels.size(); ++i)
    bytes += (uint64_t{ticks} + static_cast<uint64_t>(m_Counters[i])) / m_Channels[i].divider * m_Channels[i].size;
  return bytes;
}

void CQZRProtocolSSFRecorded::SetPlaybackPosition(int32_t tick) {
  if (tick < m_liStart || tick > m_liEnd) Throw(u"Reset(T_LONG)", kInvalidPosition);
  m_liChannelIndex = 0;
  m_CarryFill = 0;
  m_byEndOfData = 0;
  if (m_pPacket) m_pPacket->ResetPosition();
  m_liCurrentTick = tick;
  if (m_liMode != QZRAPI_PBM_LOOP) m_dwBudget = 0;
  SeekToTick(tick);
  m_PacingWatch.Start();
}

void CQZRProtocolSSFRecorded::SetPlaybackStartPosition(int32_t tick) {
  if (tick < 0 || tick > m_liEnd) Throw(u"SetPlaybackStartPosition(T_LONG)", kInvalidPosition);
  m_liStart = tick;
}

void CQZRProtocolSSFRecorded::SetPlaybackEndPosition(int32_t tick) {
  if (tick < m_liStart || static_cast<int64_t>(tick) >= int64_t{m_Session.GetSessionTicks()})
    Throw(u"SetPlaybackEndPosition(T_LONG)", kInvalidPosition);
  m_liEnd = tick;
}

void CQZRProtocolSSFRecorded::SetPlaybackMode(int32_t mode) {
  if (mode == QZRAPI_PBM_STOP) {
    m_bStopped = true;
    return;
  }
  m_liMode = mode;
  // A tick outside the range (the start moved past it) restarts at the start too.
  if (m_liCurrentTick >= m_liEnd || m_liCurrentTick < m_liStart) m_liCurrentTick = m_liStart;
  SetPlaybackPosition(m_liCurrentTick);
}

void CQZRProtocolSSFRecorded::SetPlaybackSpeed(float speed) {
  m_fSpeed = speed;
  m_dwBudget = 0;
}

// --- Decoding --------------------------------------------------------------

int32_t CQZRProtocolSSFRecorded::DecodeWord14(const uint8_t* bytes) {
  const int32_t word = (bytes[0] & 0x7F) << 7 | (bytes[1] & 0x7F);
  return word >= 0x2000 ? word - 0x4000 : word;
}

void CQZRProtocolSSFRecorded::Parse(const uint8_t* bytes, int count) {
  if (!bytes || count <= 0 || m_Channels.empty()) return;
  size_t used = 0;
  if (IsAtEnd()) return;
  if (m_CarryFill) {
    const Channel& channel = m_Channels[m_liChannelIndex];
    const size_t take = std::min<size_t>(channel.size - m_CarryFill, static_cast<size_t>(count));
    std::memcpy(m_Carry.data() + m_CarryFill, bytes, take);
    m_CarryFill += take;
    used = take;
    if (m_CarryFill < channel.size) return;
    m_CarryFill = 0;
    Decode(channel, m_Carry.data());
    if (++m_liChannelIndex == m_Channels.size() && !CompleteTick()) return;
  }
  Walk(bytes + used, static_cast<size_t>(count) - used);
}

void CQZRProtocolSSFRecorded::Walk(const uint8_t* bytes, size_t count) {
  while (m_liMode != QZRAPI_PBM_STOP && !IsAtEnd() && count > 0 && m_liEnd >= m_liCurrentTick) {
    const Channel& channel = m_Channels[m_liChannelIndex];
    if (++m_Counters[m_liChannelIndex] >= channel.divider) {
      m_Counters[m_liChannelIndex] = 0;
      if (count < channel.size) {
        std::memcpy(m_Carry.data(), bytes, count);
        m_CarryFill = count;
        return;
      }
      Decode(channel, bytes);
      bytes += channel.size;
      count -= channel.size;
    }
    if (++m_liChannelIndex == m_Channels.size() && !CompleteTick()) return;
  }
}

bool CQZRProtocolSSFRecorded::CompleteTick() {
  m_liChannelIndex = 0;
  ++m_liTicksPlayed;
  ++m_dwStatusBlockCount;
  if (m_pConsumer) m_pConsumer->OnStatusUpdate();
  if (m_pPacket) m_pPacket->ResetPosition();
  ++m_liCurrentTick;
  if (m_liCurrentTick <= m_liEnd) return true;
  if (m_liMode == QZRAPI_PBM_LOOP) {
    // The file was moved back to the start: the rest of these bytes lie
    // past the end position and are not played.
    SetPlaybackPosition(m_liStart);
  } else {
    // Held at the end: what follows the last tick (the sector's padding) is
    // not played until the position moves.
    m_liCurrentTick = m_liEnd;
    SetEndOfData();
  }
  return false;
}

void CQZRProtocolSSFRecorded::Deliver(int32_t physical, float value, int layout) {
  if (!m_pConsumer) return;
  m_pConsumer->OnSamples(layout, &value, physical, m_liCurrentTick);
}

void CQZRProtocolSSFRecorded::Decode(const Channel& channel, const uint8_t* entry) {
  switch (channel.type) {
    case 1: Deliver(channel.physical, LittleEndian<int16_t>(entry)); break;
    case 4: m_byHeader = entry[0]; break;
    case 6: m_dwSensorStatus = LittleEndian<uint16_t>(entry); break;
    case 7: m_dwStatusWord = LittleEndian<uint16_t>(entry); break;
    case 8: Deliver(channel.physical, static_cast<float>(DecodeWord14(entry))); break;
    case 9: Deliver(-1, entry[0], 13); break;
    case 10:
    case 11: Deliver(channel.physical, entry[0]); break;
    case 12: Deliver(channel.physical, LittleEndian<uint16_t>(entry)); break;
    case 13: Deliver(channel.physical, static_cast<float>(LittleEndian<uint32_t>(entry))); break;
    case 15: Deliver(channel.physical, LittleEndian<float>(entry)); break;
    default: break;
  }
}
