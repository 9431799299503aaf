#include "devices/live/CQZRSession.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <numeric>

#include "devices/live/CQZRAPI_Exception.h"
#include "win32/FileApi.h"
#include "win32/Time.h"
#include "win32/WinError.h"

namespace {

constexpr uint32_t kTupleBufferGranule = 4096;
// Far above any recorder's description, far below a hostile allocation.
constexpr uint32_t kMaxTupleArea = 16u << 20;
constexpr uint32_t kMaxEntries = 256;
constexpr uint32_t kMaxPhysicalChannels = 0xFFFF;
constexpr size_t kTransferChunk = 1u << 20;
constexpr char kDataMarker[8] = {'Q', 'Z', 'R', 'D', 'A', 'T', 'A', 0};
constexpr char16_t kCopyright[] = u"Copyright (c) Veltrane. All rights reserved.";

uint32_t RoundUp(uint64_t value, uint32_t granule) {
  return static_cast<uint32_t>((value + granule - 1) / granule * granule);
}

template <class T>
T ReadLE(const uint8_t* bytes) {
  T value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

bool ReadAt(HANDLE file, uint64_t position, void* buffer, DWORD size) {
  LARGE_INTEGER at;
  at.QuadPart = static_cast<LONGLONG>(position);
  DWORD read = 0;
  if (!SetFilePointerEx(file, at, nullptr, FILE_BEGIN) || !ReadFile(file, buffer, size, &read, nullptr)) return false;
  if (read == size) return true;
  SetLastError(ERROR_HANDLE_EOF);
  return false;
}

// The tick walk over a session's sample stream, fed chunk by chunk: each tick
// visits the entries in table order, and an entry whose counter reaches its
// divider takes one sample. Samples of the user event channel (type 9) with
// bit 0 set are events, noted with their tick.
//
// After its first tick the walk repeats every L ticks (L the least common
// multiple of the dividers), so whole cycles are skipped by their length,
// looking only at the event bytes.
class TickWalk {
 public:
  explicit TickWalk(const std::vector<CQZRSession::Entry>& entries) : entries_(entries) {
    counters_.reserve(entries.size());
    for (const auto& entry : entries) counters_.push_back(entry.cit.woInitCount);
    PlanCycle();
  }

  template <class OnEvent>
  void Feed(const uint8_t* bytes, size_t size, OnEvent&& onEvent) {
    size_t at = 0;
    if (!started_) {
      started_ = true;
      if (size >= sizeof kDataMarker && std::memcmp(bytes, kDataMarker, sizeof kDataMarker) == 0) at = sizeof kDataMarker;
    }
    while (at < size) {
      if (AtCycleStart()) {
        for (; size - at >= cycle_.bytes; at += cycle_.bytes, tick_ += cycle_.ticks)
          for (const auto& [offset, tick] : cycle_.events)
            if (bytes[at + offset] & 1) onEvent(tick_ + tick);
        if (at == size) break;
      }
      if (pending_ > 0) {
        const size_t take = std::min<size_t>(pending_, size - at);
        pending_ -= static_cast<uint32_t>(take);
        at += take;
        if (pending_ == 0) NextEntry();
        continue;
      }
      const CQZRSession::Entry& entry = entries_[entry_];
      if (++counters_[entry_] < entry.cit.woFreqRatio) {
        NextEntry();
        continue;
      }
      counters_[entry_] = 0;
      if (IsEvent(entry) && (bytes[at] & 1)) onEvent(tick_);
      pending_ = entry.cit.woDataSize;
      if (pending_ == 0) NextEntry();
    }
  }

  // Ticks whose every entry was walked.
  uint32_t Ticks() const { return tick_; }

 private:
  struct Cycle {
    uint32_t ticks = 0;
    size_t bytes = 0;
    // Offset in the cycle and tick in the cycle of each event byte.
    std::vector<std::pair<size_t, uint32_t>> events;
  };
  static constexpr uint64_t kLongestCycle = 4096;

  static bool IsEvent(const CQZRSession::Entry& entry) { return entry.cit.woType == 9 && entry.cit.woDataSize > 0; }

  void PlanCycle() {
    uint64_t ticks = 1;
    for (const auto& entry : entries_) {
      ticks = std::lcm(ticks, uint64_t{entry.cit.woFreqRatio});
      if (ticks > kLongestCycle) return;
    }
    std::vector<uint32_t> counters = counters_;
    Cycle cycle;
    const auto tickOnce = [&](uint32_t tick, bool record) {
      for (size_t i = 0; i < entries_.size(); ++i) {
        if (++counters[i] < entries_[i].cit.woFreqRatio) continue;
        counters[i] = 0;
        if (!record) continue;
        if (IsEvent(entries_[i])) cycle.events.emplace_back(cycle.bytes, tick);
        cycle.bytes += entries_[i].cit.woDataSize;
      }
    };
    tickOnce(0, false);
    for (uint32_t tick = 0; tick < ticks; ++tick) tickOnce(tick, true);
    cycle.ticks = static_cast<uint32_t>(ticks);
    if (cycle.bytes > 0) cycle_ = std::move(cycle);
  }

  bool AtCycleStart() const {
    return cycle_.ticks > 0 && pending_ == 0 && entry_ == 0 && tick_ >= 1 && (tick_ - 1) % cycle_.ticks == 0;
  }

  void NextEntry() {
    if (++entry_ < entries_.size()) return;
    entry_ = 0;
    ++tick_;
  }

  const std::vector<CQZRSession::Entry>& entries_;
  std::vector<uint32_t> counters_;
  Cycle cycle_;
  size_t entry_ = 0;
  uint32_t pending_ = 0;
  uint32_t tick_ = 0;
  bool started_ = false;
};

// A file handle closed (and its file deleted, while unfinished) when it goes.
class PartialFile {
 public:
  PartialFile(HANDLE handle, std::u16string name) : handle_(handle), name_(std::move(name)) {}
  ~PartialFile() {
    Close();
    if (!done_) DeleteFile(name_.c_str());
  }
  HANDLE Handle() const { return handle_; }
  void Close() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }
  void Done() { done_ = true; }

 private:
  HANDLE handle_;
  std::u16string name_;
  bool done_ = false;
};

}  // namespace

CQZRSession::CQZRSession() { SetClassName(u"CQZRSession"); }

CQZRSession::CQZRSession(const CQZRSession& other)
    : CQZRBase(other),
      m_header(other.m_header),
      m_hFile(other.m_hFile),
      m_position(other.m_position),
      m_fileName(other.m_fileName),
      m_tuples(other.m_tuples),
      m_tupleOffsets(other.m_tupleOffsets),
      m_entries(other.m_entries),
      m_physical(other.m_physical),
      m_physicalEntries(other.m_physicalEntries),
      m_tickRate(other.m_tickRate),
      m_modelType(other.m_modelType),
      m_protocolType(other.m_protocolType),
      m_sessionTicks(other.m_sessionTicks),
      m_dataStart(other.m_dataStart),
      m_dataEnd(other.m_dataEnd),
      m_special(other.m_special),
      m_serial(other.m_serial) {}

CQZRSession::~CQZRSession() { ReleaseFile(); }

void CQZRSession::Throw(const TCHAR* method, uint32_t code, DWORD systemError) const {
  throw CQZRAPI_Exception(GetClassName(), method, code, systemError);
}

bool CQZRSession::IsPhysicalType(uint16_t type) {
  switch (type) {
    case 4:
    case 5:
    case 6:
    case 7:
    case 9: return false;
    default: return type >= 1 && type <= 15;
  }
}

void CQZRSession::Reset() {
  m_header = {};
  m_tuples.clear();
  m_tupleOffsets.clear();
  m_entries.clear();
  m_physical.clear();
  m_physicalEntries = 0;
  m_tickRate = 0.0f;
  m_modelType = m_protocolType = 0;
  m_sessionTicks = 0;
  m_dataStart = m_dataEnd = 0;
  m_special = false;
  m_serial.clear();
}

void CQZRSession::Open(const TCHAR* path) {
  constexpr const TCHAR* kMethod = u"Open(TCHAR*)";
  ReleaseFile();
  m_fileName = path ? path : u"";
  const HANDLE file = CreateFile(m_fileName.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) Throw(kMethod, QZRAPI_E_FILE_SYSTEM, GetLastError());
  m_hFile = file;
  m_ownsFile = true;
  m_position = 0;
  ReadHeaderAndTuples(file);
}

void CQZRSession::Open(HANDLE file, uint64_t position) {
  ReleaseFile();
  m_fileName.clear();
  m_hFile = file;
  m_position = position;
  ReadHeaderAndTuples(file);
}

void CQZRSession::ReadHeaderAndTuples(HANDLE file) {
  constexpr const TCHAR* kMethod = u"ReadHeaderAndTuples(HANDLE)";
  Reset();
  T_SSH2 header;
  if (!ReadAt(file, m_position, &header, sizeof header)) Throw(kMethod, QZRAPI_E_FILE_SYSTEM, GetLastError());
  const bool valid = std::memcmp(header.sHID.szStringIdentifier, "QZRSSH", 6) == 0 &&
                     header.sHID.sFormatVersion.byMajor == 2 && header.dwStopAddrOffset >= header.dwStartAddrOffset;
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size)) Throw(kMethod, QZRAPI_E_FILE_SYSTEM, GetLastError());
  const auto fileSize = static_cast<uint64_t>(size.QuadPart);
  // The tuples and the stream must lie inside the file.
  const bool inside = m_position + sizeof header + header.dwTupleAreaSize <= fileSize &&
                      uint64_t{header.dwStopAddrOffset} * kQZRSectorSize <= fileSize;
  if (!valid || !inside || header.dwTupleAreaSize > kMaxTupleArea) Throw(kMethod, QZRAPI_E_BAD_SESSION);
  m_header = header;
  m_tuples.assign(RoundUp(std::max<uint32_t>(header.dwTupleAreaSize, 1), kTupleBufferGranule), 0);
  if (header.dwTupleAreaSize > 0 && !ReadAt(file, m_position + sizeof header, m_tuples.data(), header.dwTupleAreaSize))
    Throw(kMethod, QZRAPI_E_FILE_SYSTEM, GetLastError());
  m_dataEnd = uint64_t{header.dwStopAddrOffset} * kQZRSectorSize;
  IndexTuples();
  CreateCIT();
}

void CQZRSession::LoadTuples(const uint8_t* block, uint32_t size, uint32_t count) {
  Reset();
  if (size > kMaxTupleArea) Throw(u"LoadTuples(BYTE*,DWORD,DWORD)", QZRAPI_E_BAD_SESSION);
  m_header.dwTupleAreaSize = size;
  m_header.dwTupleCount = count;
  m_tuples.assign(RoundUp(std::max<uint32_t>(size, 1), kTupleBufferGranule), 0);
  if (size > 0) std::memcpy(m_tuples.data(), block, size);
  IndexTuples();
}

// Every tuple must hold its own head and end inside the block; the walks
// rely on the offsets found here.
void CQZRSession::IndexTuples() {
  const uint32_t area = m_header.dwTupleAreaSize;
  uint32_t at = 0;
  for (uint32_t n = 0; n < m_header.dwTupleCount && at + sizeof(T_TupleHead) <= area; ++n) {
    const uint16_t size = ReadLE<uint16_t>(&m_tuples[at + 2]);
    if (size < sizeof(T_TupleHead) || size > area - at) Throw(u"ReadHeaderAndTuples(HANDLE)", QZRAPI_E_BAD_SESSION);
    m_tupleOffsets.push_back(at);
    at += size;
  }
}

// Closing a session that holds no file is the caller's mistake and is
// reported as one; a borrowed file is only let go.
void CQZRSession::Close() {
  constexpr const TCHAR* kMethod = u"Close(void)";
  if (!m_hFile || m_hFile == INVALID_HANDLE_VALUE) Throw(kMethod, QZRAPI_E_INTERNAL);
  const bool closed = !m_ownsFile || CloseHandle(m_hFile);
  const DWORD error = closed ? 0 : GetLastError();
  m_hFile = nullptr;
  m_ownsFile = false;
  if (!closed) Throw(kMethod, QZRAPI_E_FILE_SYSTEM, error);
}

void CQZRSession::ReleaseFile() {
  if (m_ownsFile && m_hFile && m_hFile != INVALID_HANDLE_VALUE) CloseHandle(m_hFile);
  m_hFile = nullptr;
  m_ownsFile = false;
}

// ---- Tuple walks ----------------------------------------------------------

const T_TupleHead* CQZRSession::GetTupleAt(uint32_t index) const {
  if (index >= m_tupleOffsets.size()) return nullptr;
  return reinterpret_cast<const T_TupleHead*>(&m_tuples[m_tupleOffsets[index]]);
}

const T_TupleHead* CQZRSession::FindTuple(uint16_t id) const { return FindTupleOccurrence(id, 0); }

const T_TupleHead* CQZRSession::FindTupleOccurrence(uint16_t id, uint32_t occurrence) const {
  for (uint32_t i = 0; const T_TupleHead* tuple = GetTupleAt(i); ++i) {
    if (id != 0 && tuple->woID != id) continue;
    if (occurrence-- == 0) return tuple;
  }
  return nullptr;
}

const T_TupleHead* CQZRSession::NextTuple(const T_TupleHead* tuple, uint16_t id) const {
  if (!tuple || m_tupleOffsets.empty()) return nullptr;
  const auto offset = static_cast<uint32_t>(reinterpret_cast<const uint8_t*>(tuple) - m_tuples.data());
  auto next = std::upper_bound(m_tupleOffsets.begin(), m_tupleOffsets.end(), offset);
  for (; next != m_tupleOffsets.end(); ++next) {
    const auto* candidate = reinterpret_cast<const T_TupleHead*>(&m_tuples[*next]);
    if (id == 0 || candidate->woID == id) return candidate;
  }
  return nullptr;
}

const T_TupleHead* CQZRSession::FindLastTuple(uint16_t id) const {
  for (size_t i = m_tupleOffsets.size(); i-- > 0;) {
    const auto* tuple = reinterpret_cast<const T_TupleHead*>(&m_tuples[m_tupleOffsets[i]]);
    if (id == 0 || tuple->woID == id) return tuple;
  }
  return nullptr;
}

bool CQZRSession::AddTuple(uint16_t id, const void* data, uint16_t size) {
  const uint32_t total = sizeof(T_TupleHead) + uint32_t{size};
  const uint32_t used = m_header.dwTupleAreaSize;
  if (total > 0xFFFF || used + total > m_tuples.size()) return false;
  const T_TupleHead head{id, static_cast<uint16_t>(total)};
  std::memcpy(&m_tuples[used], &head, sizeof head);
  if (size > 0) std::memcpy(&m_tuples[used + sizeof head], data, size);
  m_tupleOffsets.push_back(used);
  m_header.dwTupleAreaSize += total;
  ++m_header.dwTupleCount;
  m_header.sHID.dwSize += total;
  return true;
}

uint32_t CQZRSession::TupleUnsigned(const T_TupleHead* tuple) {
  const uint32_t size = std::min<uint32_t>(TupleDataSize(tuple), 4);
  if (size == 0) throw CQZRAPI_Exception(u"CQZRSession", u"CreateCIT(void)", QZRAPI_E_BAD_SESSION, 0);
  uint32_t value = 0;
  std::memcpy(&value, TupleData(tuple), size);
  return value;
}

// ---- Channel information table ---------------------------------------------

const T_TupleHead* CQZRSession::Required(uint16_t id, uint32_t occurrence, const TCHAR* method) const {
  const T_TupleHead* tuple = FindTupleOccurrence(id, occurrence);
  if (!tuple) Throw(method, QZRAPI_E_DATA_NOT_AVAILABLE);
  return tuple;
}

T_CIT_Entry CQZRSession::ReadEntry(uint32_t position) const {
  constexpr const TCHAR* kMethod = u"CreateCIT(void)";
  if (const T_TupleHead* whole = FindTupleOccurrence(QZR_TID_ST_CIT_ENTRY, position)) {
    if (TupleDataSize(whole) < sizeof(T_CIT_Entry)) Throw(kMethod, QZRAPI_E_BAD_SESSION);
    return ReadLE<T_CIT_Entry>(TupleData(whole));
  }
  T_CIT_Entry entry;
  entry.woType = static_cast<uint16_t>(TupleUnsigned(Required(QZR_TID_BY_CIT_TYPE, position, kMethod)));
  entry.woDataSize = static_cast<uint16_t>(TupleUnsigned(Required(QZR_TID_BY_CIT_SIZE, position, kMethod)));
  entry.woFreqRatio = static_cast<uint16_t>(TupleUnsigned(Required(QZR_TID_WO_CIT_FREQRATIO, position, kMethod)));
  entry.woInitCount = static_cast<uint16_t>(TupleUnsigned(Required(QZR_TID_WO_CIT_INITCOUNT, position, kMethod)));
  return entry;
}

void CQZRSession::CreateCIT() {
  constexpr const TCHAR* kMethod = u"CreateCIT(void)";
  m_entries.clear();
  m_physical.clear();
  m_physicalEntries = 0;
  m_special = false;

  const T_TupleHead* serial = FindTuple(QZR_TID_SZ_G_ENCSERIAL);
  if (!serial) Throw(u"GetSerialString(char*)", QZRAPI_E_DATA_NOT_AVAILABLE);
  const auto* serialText = reinterpret_cast<const char*>(TupleData(serial));
  m_serial.assign(serialText, std::min<uint32_t>(TupleDataSize(serial), 8));
  // A shorter serial is padded with zeros, which are no part of its text
  // (the transcribed file names and the session lists show it).
  m_serial.resize(std::strlen(m_serial.c_str()));

  const uint32_t entryCount = TupleUnsigned(Required(QZR_TID_WO_G_CHANCOUNT, 0, kMethod));
  const uint32_t physicalCount = TupleUnsigned(Required(QZR_TID_WO_G_ENCCHANCOUNT, 0, kMethod));
  const T_TupleHead* rate = Required(QZR_TID_FL_G_TICKRATE, 0, kMethod);
  if (TupleDataSize(rate) < sizeof(float)) Throw(kMethod, QZRAPI_E_BAD_SESSION);
  m_tickRate = ReadLE<float>(TupleData(rate));
  // Model and protocol are bytes; a wider tuple keeps its low byte.
  m_modelType = static_cast<int32_t>(TupleUnsigned(Required(QZR_TID_BY_G_ENCTYPE, 0, kMethod)) & 0xFF);
  m_protocolType = static_cast<int32_t>(TupleUnsigned(Required(QZR_TID_BY_G_PROTTYPE, 0, kMethod)) & 0xFF);
  const T_TupleHead* ticks = FindTuple(QZR_TID_DW_G_SESSION_SIZE);
  m_sessionTicks = ticks ? TupleUnsigned(ticks) : 0;
  const T_TupleHead* offset = FindTuple(QZR_TID_WO_G_DATA_OFFSET);
  m_dataStart = (offset ? TupleUnsigned(offset) : 0) + uint64_t{m_header.dwStartAddrOffset} * kQZRSectorSize;
  m_dataEnd = uint64_t{m_header.dwStopAddrOffset} * kQZRSectorSize;

  if (entryCount >= kMaxEntries) Throw(kMethod, QZRAPI_E_INTERNAL);
  if (!(m_tickRate > 0.0f) || !std::isfinite(m_tickRate) || physicalCount > kMaxPhysicalChannels)
    Throw(kMethod, QZRAPI_E_BAD_SESSION);
  m_physical.assign(physicalCount, PhysicalChannel{});

  uint32_t bytesPerCycle = 0;
  for (uint32_t i = 0; i < entryCount; ++i) {
    const uint32_t position = TupleUnsigned(Required(QZR_TID_WO_CH_CITPOS, i, kMethod));
    Entry entry{ReadEntry(position), -1};
    // A divider of 0 never gives a sample, and the walks would never end.
    if (entry.cit.woFreqRatio == 0) Throw(kMethod, QZRAPI_E_BAD_SESSION);
    bytesPerCycle += entry.cit.woDataSize;
    if (entry.cit.woType == 5) m_special = true;
    if (IsPhysicalType(entry.cit.woType)) {
      const uint32_t k = static_cast<uint32_t>(m_physicalEntries++);
      const uint32_t channel = TupleUnsigned(Required(QZR_TID_WO_CH_PHYSCHAN, k, kMethod));
      if (channel >= physicalCount) Throw(kMethod, QZRAPI_E_BAD_SESSION);
      PhysicalChannel& physical = m_physical[channel];
      if (const T_TupleHead* sensor = FindTupleOccurrence(QZR_TID_BY_CH_SENSID, k))
        physical.sensorId = static_cast<int32_t>(TupleUnsigned(sensor) & 0xFF);
      physical.connected = 1;
      physical.sampleRate = m_tickRate / static_cast<float>(entry.cit.woFreqRatio);
      entry.physicalChannel = static_cast<int32_t>(channel);
    }
    m_entries.push_back(entry);
  }
  // A table in which no entry takes a byte describes no stream at all.
  if (bytesPerCycle == 0) Throw(kMethod, QZRAPI_E_BAD_SESSION);
}

// ---- Readers ---------------------------------------------------------------

float CQZRSession::GetLength() const {
  const T_TupleHead* offset = Required(QZR_TID_WO_G_DATA_OFFSET, 0, u"GetLength(void)");
  uint64_t bytes = (uint64_t{m_header.dwStopAddrOffset} - m_header.dwStartAddrOffset) * kQZRSectorSize;
  const uint32_t skip = TupleUnsigned(offset);
  if (bytes >= skip) bytes -= skip;
  double bytesPerTick = 0;
  for (const Entry& entry : m_entries) bytesPerTick += static_cast<double>(entry.cit.woDataSize) / entry.cit.woFreqRatio;
  if (bytesPerTick <= 0 || m_tickRate <= 0) Throw(u"GetLength(void)", QZRAPI_E_BAD_SESSION);
  return static_cast<float>(static_cast<double>(bytes) / bytesPerTick / m_tickRate);
}

T_DATETIME CQZRSession::GetRecordedDateTime() const {
  const T_TupleHead* tuple = Required(QZR_TID_DT_G_DTTMREC, 0, u"GetRecordedDateTime(T_DATETIME*)");
  T_DATETIME value{};
  std::memcpy(&value, TupleData(tuple), std::min<uint32_t>(TupleDataSize(tuple), sizeof value));
  return value;
}

uint32_t CQZRSession::GetSensorStatus() const {
  return TupleUnsigned(Required(QZR_TID_WO_G_CHANNELSTATUS, 0, u"GetSensorStatus(void)"));
}

uint32_t CQZRSession::GetFirmwareVersion() const {
  return TupleUnsigned(Required(QZR_TID_DW_G_FW_VER, 0, u"GetFirmwareVersion(void)"));
}

uint32_t CQZRSession::GetHardwareVersion() const {
  return TupleUnsigned(Required(QZR_TID_DW_G_HW_VER, 0, u"GetHardwareVersion(void)"));
}

uint32_t CQZRSession::GetStatusWord() const {
  return TupleUnsigned(Required(QZR_TID_WO_G_BATT_LVL, 0, u"GetStatusWord(void)"));
}

int32_t CQZRSession::GetSerialNumber() const {
  const T_TupleHead* tuple = FindTuple(QZR_TID_WO_G_ENCID);
  return tuple && TupleDataSize(tuple) > 0 ? static_cast<int32_t>(TupleUnsigned(tuple)) : -1;
}

void CQZRSession::CheckPhysical(int32_t physicalChannel, const TCHAR* method) const {
  if (physicalChannel < 0 || physicalChannel >= GetEncoderChannelCount()) Throw(method, QZRAPI_E_INDEX);
}

int32_t CQZRSession::GetSensorConnected(int32_t physicalChannel) const {
  CheckPhysical(physicalChannel, u"GetSensorConnected(T_LONG)");
  return m_physical[physicalChannel].connected;
}

int32_t CQZRSession::GetSensorID(int32_t physicalChannel) const {
  CheckPhysical(physicalChannel, u"GetSensorID(T_LONG)");
  return m_physical[physicalChannel].sensorId;
}

float CQZRSession::GetChannelRate(int32_t physicalChannel) const {
  CheckPhysical(physicalChannel, u"GetChannelRate(T_LONG)");
  return m_physical[physicalChannel].sampleRate;
}

int32_t CQZRSession::GetChannelPhysicalIndex(int32_t entry) const {
  if (entry < 0 || entry >= GetRecordedChannelCount()) Throw(u"GetChannelPhysicalIndex(T_LONG)", QZRAPI_E_INDEX);
  return m_entries[entry].physicalChannel;
}

// ---- Transcription ---------------------------------------------------------

void CQZRSession::TranscribeSession(const TCHAR* destination, int32_t mode) const {
  constexpr const TCHAR* kMethod = u"TranscribeSession(TCHAR*,T_LONG)";
  if (mode < QZRAPI_TSM_NORMAL || mode > QZRAPI_TSM_SKIP) Throw(kMethod, QZRAPI_E_MODE);
  const std::u16string target = destination ? destination : u"";
  if (mode != QZRAPI_TSM_OVERWRITE && GetFileAttributes(target.c_str()) != INVALID_FILE_ATTRIBUTES)
    Throw(kMethod, QZRAPI_E_FILE_SYSTEM, ERROR_FILE_EXISTS);
  const std::u16string partial = target + u".partial";
  const HANDLE handle = CreateFile(partial.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) Throw(kMethod, QZRAPI_E_FILE_SYSTEM, GetLastError());
  PartialFile file(handle, partial);
  CQZRSession copy(*this);
  copy.Transcribe(file.Handle(), m_hFile);
  file.Close();
  const DWORD flags = mode == QZRAPI_TSM_OVERWRITE ? MOVEFILE_REPLACE_EXISTING : 0;
  if (!MoveFileEx(partial.c_str(), target.c_str(), flags)) Throw(kMethod, QZRAPI_E_FILE_SYSTEM, GetLastError());
  file.Done();
}

void CQZRSession::Transcribe(HANDLE target, HANDLE source) {
  constexpr const TCHAR* kMethod = u"TranscribeSession(TCHAR*,T_LONG)";
  const uint32_t sectors = m_header.dwStopAddrOffset - m_header.dwStartAddrOffset;
  const uint32_t headerArea = RoundUp(uint64_t{GetTupleCapacity()} + sizeof(T_SSH2), kQZRSectorSize);
  const uint64_t sourceStart = uint64_t{m_header.dwStartAddrOffset} * kQZRSectorSize;
  m_header.dwSectorAllocated = headerArea / kQZRSectorSize;
  m_header.dwStartAddrOffset = headerArea / kQZRSectorSize;
  m_header.dwStopAddrOffset = headerArea / kQZRSectorSize + sectors;

  std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[kTransferChunk]);
  if (!buffer) Throw(kMethod, QZRAPI_E_ALLOC_MEMORY);
  LARGE_INTEGER at;
  at.QuadPart = headerArea;
  if (!SetFilePointerEx(target, at, nullptr, FILE_BEGIN) || !SetEndOfFile(target))
    Throw(kMethod, QZRAPI_E_FILE_SYSTEM, GetLastError());
  at.QuadPart = static_cast<LONGLONG>(sourceStart);
  if (!source || !SetFilePointerEx(source, at, nullptr, FILE_BEGIN)) Throw(kMethod, QZRAPI_E_FILE_SYSTEM, GetLastError());

  TickWalk walk(m_entries);
  uint32_t events = 0;
  for (uint64_t left = uint64_t{sectors} * kQZRSectorSize; left > 0;) {
    const DWORD chunk = static_cast<DWORD>(std::min<uint64_t>(left, kTransferChunk));
    DWORD read = 0;
    if (!ReadFile(source, buffer.get(), chunk, &read, nullptr)) Throw(kMethod, QZRAPI_E_FILE_SYSTEM, GetLastError());
    if (read != chunk) Throw(kMethod, QZRAPI_E_FILE_SYSTEM, ERROR_HANDLE_EOF);
    DWORD written = 0;
    if (!WriteFile(target, buffer.get(), chunk, &written, nullptr)) Throw(kMethod, QZRAPI_E_FILE_SYSTEM, GetLastError());
    if (written != chunk) Throw(kMethod, QZRAPI_E_INTERNAL);
    walk.Feed(buffer.get(), chunk, [&](uint32_t tick) {
      AddTuple(QZR_TID_DW_USER_EVENT, &tick, sizeof tick);
      ++events;
    });
    left -= chunk;
  }

  if (events > 0) AddTuple(QZR_TID_DW_USER_EVENT_COUNT, &events, sizeof events);
  if (!FindTuple(QZR_TID_DW_G_SESSION_SIZE)) {
    const uint32_t ticks = walk.Ticks();
    AddTuple(QZR_TID_DW_G_SESSION_SIZE, &ticks, sizeof ticks);
  }
  SYSTEMTIME now;
  GetLocalTime(&now);
  const T_DATETIME stamp{{now.wYear, static_cast<uint8_t>(now.wMonth), static_cast<uint8_t>(now.wDay)},
                         {static_cast<uint8_t>(now.wHour), static_cast<uint8_t>(now.wMinute),
                          static_cast<uint8_t>(now.wSecond), static_cast<uint8_t>(now.wMilliseconds / 10)}};
  AddTuple(QZR_TID_DT_G_DTTMTRN, &stamp, sizeof stamp);
  AddTuple(QZR_TID_SZ_G_COPYRIGHT, kCopyright, sizeof kCopyright);

  at.QuadPart = 0;
  DWORD written = 0;
  if (!SetFilePointerEx(target, at, nullptr, FILE_BEGIN) ||
      !WriteFile(target, &m_header, sizeof m_header, &written, nullptr) ||
      !WriteFile(target, m_tuples.data(), static_cast<DWORD>(m_tuples.size()), &written, nullptr))
    Throw(kMethod, QZRAPI_E_FILE_SYSTEM, GetLastError());
}
