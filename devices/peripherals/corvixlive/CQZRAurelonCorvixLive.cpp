#include "devices/peripherals/corvixlive/CQZRAurelonCorvixLive.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "com/Bstr.h"
#include "com/DispatchBind.h"
#include "com/ErrorInfo.h"
#include "devices/live/CQZRAPI_Exception.h"
#include "devices/peripherals/QZCmd.h"

namespace {

// Where the description block's header keeps the tuple count and size.
constexpr uint32_t kHeaderSize = 30;
constexpr uint32_t kTupleCountAt = 20;
constexpr uint32_t kTupleSizeAt = 24;
// The trainer's device variables naming its description block.
constexpr uint16_t kDescriptionAddressVariable = 10;
constexpr uint16_t kDescriptionSizeVariable = 11;
// The library reads at most this many bytes of memory per exchange, and the
// trainer needs a pause between them.
constexpr uint32_t kMemoryChunk = 128;
constexpr auto kChunkPause = std::chrono::milliseconds(100);
// The stream's packets hold at most this many sample bytes; the library
// takes the packet count as one byte.
constexpr LONG kPacketBytes = 512;
constexpr int32_t kMaxPacketsPerRead = 255;
constexpr double kNominalEncoderGain = 3994.4323072;
constexpr double kOffsetAdjustment = -1198.2565519199993;

void Wait(std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); }

uint32_t ReadLittle32(const uint8_t* bytes) {
  uint32_t value = 0;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

const char16_t* ControlErrorText(int error) {
  switch (error) {
    case 2: return u"Device not opened.";
    case 4: return u"Failed to retrieve and parse Aurelon Corvix Tuples Header.";
    case 5: return u"The specified file could not be opened for reading.";
    case 6: return u"No user labels could be found in specified file.";
    case 7: return u"Read after write was not successfull.";
    case 8: return u"A required tuple could not be found.";
    case 9: return u"Purging device buffer timed out.";
    default: return nullptr;
  }
}

const com::DispatchMember<CQZRAurelonCorvixLive> kCorvixLiveMembers[] = {
    com::PropGet<&CQZRAurelonCorvixLive::get_SupplyVoltage>(u"SupplyVoltage", 1),
    com::Method<&CQZRAurelonCorvixLive::OpenConnection>(u"OpenConnection", 2),
    com::PropGet<&CQZRAurelonCorvixLive::get_ChargingState>(u"ChargingState", 3),
    com::PropGet<&CQZRAurelonCorvixLive::get_PowerSource>(u"PowerSource", 4),
    com::PropGet<&CQZRAurelonCorvixLive::get_RecordedChannelCount>(u"RecordedChannelCount", 5),
    com::Method<&CQZRAurelonCorvixLive::Close>(u"Close", 6),
    com::PropGet<&CQZRAurelonCorvixLive::get_PortNumber>(u"PortNumber", 7),
    com::Method<&CQZRAurelonCorvixLive::StartDataStream>(u"StartDataStream", 8),
    com::Method<&CQZRAurelonCorvixLive::StopDataStream>(u"StopDataStream", 9),
    com::PropGet<&CQZRAurelonCorvixLive::get_PhysicalChannelCount>(u"PhysicalChannelCount", 10),
    com::PropGet<&CQZRAurelonCorvixLive::get_PhysicalChannelIndex>(u"PhysicalChannelIndex", 11),
    com::PropGet<&CQZRAurelonCorvixLive::get_SensorConnectedBitmask>(u"SensorConnectedBitmask", 13),
    com::PropGet<&CQZRAurelonCorvixLive::get_ModelType>(u"ModelType", 14),
    com::PropGet<&CQZRAurelonCorvixLive::get_FirmwareVersion>(u"FirmwareVersion", 15),
    com::PropGet<&CQZRAurelonCorvixLive::get_HardwareVersion>(u"HardwareVersion", 16),
    com::PropGet<&CQZRAurelonCorvixLive::get_PhysicalChannelOffset>(u"PhysicalChannelOffset", 17),
    com::PropGet<&CQZRAurelonCorvixLive::get_PhysicalChannelGain>(u"PhysicalChannelGain", 18),
    com::PropGet<&CQZRAurelonCorvixLive::get_SensorID>(u"SensorID", 19),
    com::PropGet<&CQZRAurelonCorvixLive::get_SerialNumber>(u"SerialNumber", 20),
    com::PropGet<&CQZRAurelonCorvixLive::get_NominalEncoderGain>(u"NominalEncoderGain", 21),
    com::PropGet<&CQZRAurelonCorvixLive::get_PhysicalChannelOffsetAdjustment>(u"PhysicalChannelOffsetAdjustment", 22),
    com::PropGet<&CQZRAurelonCorvixLive::get_Opened>(u"Opened", 23),
    com::Method<&CQZRAurelonCorvixLive::Purge>(u"Purge", 24),
};

}  // namespace

std::span<const com::DispatchMember<CQZRAurelonCorvixLive>> CQZRAurelonCorvixLive::DispatchMembers(
    std::type_identity<IQZRAurelonCorvixLive>) {
  return kCorvixLiveMembers;
}

CQZRAurelonCorvixLive::~CQZRAurelonCorvixLive() { Close(); }

// ---- Errors -----------------------------------------------------------------

HRESULT CQZRAurelonCorvixLive::ControlFailure(int error) const {
  const auto hr = static_cast<HRESULT>(0x80040000u + 220u + static_cast<uint32_t>(error));
  const char16_t* text = ControlErrorText(error);
  std::u16string unknown;
  if (!text) {
    for (char c : "Unknown error: e=" + std::to_string(error)) unknown.push_back(static_cast<char16_t>(c));
    text = unknown.c_str();
  }
  return com::ReportError(hr, text, kQZRAurelonCorvixLiveProgId, IID_IQZRAurelonCorvixLive);
}

HRESULT CQZRAurelonCorvixLive::LibraryFailure(int32_t code) const {
  char text[256] = {};
  tkcmdset_get_error_text(code, text, sizeof text);
  std::u16string description;
  for (const char* c = text; *c; ++c) description.push_back(static_cast<uint8_t>(*c));
  return com::ReportError(static_cast<HRESULT>(0x800400DD), description.c_str(), kQZRAurelonCorvixLiveProgId,
                          IID_IQZRAurelonCorvixLive);
}

HRESULT CQZRAurelonCorvixLive::InvalidBuffer() const {
  return com::ReportError(static_cast<HRESULT>(0x800400E0), u"A required pointer argument was null or invalid.",
                          kQZRAurelonCorvixLiveProgId, IID_IQZRAurelonCorvixLive);
}

// ---- Opening and closing ------------------------------------------------------

HRESULT CQZRAurelonCorvixLive::OpenConnection(LONG port) {
  tkcmd_set_HidD_SetNumInputBuffers(64);
  if (const int32_t status = tkcmdset_init(port, kProductName, nullptr); status != 0) {
    return LibraryFailure(status);
  }
  m_port = port;
  m_opened = true;
  uint32_t address = 0, size = 0;
  HRESULT hr = SwitchStreamOn(port);
  if (SUCCEEDED(hr)) hr = LocateDescription(address, size);
  // A trainer that never named its description block is released again, so
  // that the object is closed; one whose block cannot be read or used stays
  // open for the caller to close.
  if (FAILED(hr)) {
    CloseKeepingError();
    return hr;
  }
  return ReadDescription(address, size);
}

void CQZRAurelonCorvixLive::CloseKeepingError() {
  IErrorInfo* error = nullptr;
  GetErrorInfo(0, &error);
  Close();
  SetErrorInfo(0, error);
  if (error) error->Release();
}

HRESULT CQZRAurelonCorvixLive::SwitchStreamOn(LONG port) {
  if (tkcmdset_set_stream(port, 1) != 0) {
    // A trainer that was left streaming refuses the first switch: stop it,
    // reconnect and try once more.
    Wait(std::chrono::milliseconds(250));
    tkcmdset_set_stream(port, 0);
    Wait(std::chrono::milliseconds(250));
    tkcmdset_shutdown(port);
    Wait(std::chrono::milliseconds(2500));
    if (const int32_t status = tkcmdset_init(port, kProductName, nullptr); status != 0) {
      MarkClosed();
      return LibraryFailure(status);
    }
    if (const int32_t status = tkcmdset_set_stream(port, 1); status != 0) return LibraryFailure(status);
  }
  m_streamEnabled = true;
  return S_OK;
}

HRESULT CQZRAurelonCorvixLive::LocateDescription(uint32_t& address, uint32_t& size) const {
  if (const int32_t status = tkcmdset_get_variable_value(m_port, kDescriptionSizeVariable, &size); status != 0)
    return LibraryFailure(status);
  if (const int32_t status = tkcmdset_get_variable_addr(m_port, kDescriptionAddressVariable, &address); status != 0)
    return LibraryFailure(status);
  return S_OK;
}

HRESULT CQZRAurelonCorvixLive::ReadDescription(uint32_t address, uint32_t size) {
  if (size < kHeaderSize || size > kDescriptionCapacity) return ControlFailure(kBadDescription);
  if (const HRESULT hr = ReadMemory(address, size, m_description.data()); FAILED(hr)) return hr;
  if (const HRESULT hr = ParseDescription(size); FAILED(hr)) return hr;
  return ReadCalibration();
}

HRESULT CQZRAurelonCorvixLive::ReadMemory(uint32_t address, uint32_t size, uint8_t* buffer) const {
  if (size == 1) {
    const int32_t status = tkcmdset_readmem(m_port, address, buffer);
    return status == 0 ? S_OK : LibraryFailure(status);
  }
  for (uint32_t done = 0; done < size;) {
    const uint32_t chunk = std::min(kMemoryChunk, size - done);
    if (size > kMemoryChunk) Wait(kChunkPause);
    if (const int32_t status = tkcmdset_read_ramblk8(m_port, address + done, chunk, buffer + done); status != 0)
      return LibraryFailure(status);
    done += chunk;
  }
  return S_OK;
}

HRESULT CQZRAurelonCorvixLive::ParseDescription(uint32_t size) {
  const uint32_t count = ReadLittle32(&m_description[kTupleCountAt]);
  const uint32_t blockSize = ReadLittle32(&m_description[kTupleSizeAt]);
  if (blockSize > size - kHeaderSize) return ControlFailure(kBadDescription);
  try {
    m_session.LoadTuples(&m_description[kHeaderSize], blockSize, count);
    m_session.CreateCIT();
    m_sensorMask = static_cast<LONG>(
        CQZRSession::TupleUnsigned(m_session.FindTupleOccurrence(QZR_TID_WO_G_CHANNELSTATUS, 0)
                                       ?: throw CQZRAPI_Exception(QZRAPI_E_DATA_NOT_AVAILABLE)));
    m_physicalCount = m_session.GetEncoderChannelCount();
    m_tableLength = m_session.GetRecordedChannelCount();
  } catch (const CQZRAPI_Exception&) {
    return ControlFailure(kBadDescription);
  }
  if (m_physicalCount > kMaxPhysicalChannels) return ControlFailure(kBadDescription);
  return S_OK;
}

HRESULT CQZRAurelonCorvixLive::ReadCalibration() {
  int32_t k = 0;
  for (const CQZRSession::Entry& entry : m_session.GetEntries()) {
    const int32_t c = entry.physicalChannel;
    if (c < 0) continue;
    const T_TupleHead* idealGain = m_session.FindTupleOccurrence(QZR_TID_DW_CH_CORVIX_IDEAL_GAIN, c);
    const T_TupleHead* gain = m_session.FindTupleOccurrence(QZR_TID_DW_CH_CORVIX_CAL_GAIN, c);
    const T_TupleHead* idealOffset = m_session.FindTupleOccurrence(QZR_TID_WO_CH_CORVIX_IDEAL_OFFSET, c);
    const T_TupleHead* offset = m_session.FindTupleOccurrence(QZR_TID_WO_CH_CORVIX_CAL_OFFSET, c);
    if (!idealGain || !gain || !idealOffset || !offset) return ControlFailure(kTupleMissing);
    try {
      const auto q = static_cast<float>(CQZRSession::TupleUnsigned(gain) / 65536.0);
      // A gain of 0 would turn every sample into infinity.
      if (q == 0.0f) return ControlFailure(kBadDescription);
      m_gain[c] = 1.0 / q;
      m_offset[c] = static_cast<uint16_t>(CQZRSession::TupleUnsigned(idealOffset)) +
                    static_cast<uint16_t>(CQZRSession::TupleUnsigned(offset));
    } catch (const CQZRAPI_Exception&) {
      return ControlFailure(kBadDescription);
    }
    if (k < kMaxPhysicalChannels) m_offsetAdjustment[k++] = kOffsetAdjustment;
  }
  return S_OK;
}

HRESULT CQZRAurelonCorvixLive::Close() {
  if (m_streamEnabled) {
    tkcmdset_set_stream(m_port, 0);
    m_streamEnabled = false;
  }
  if (!m_opened) return S_OK;
  if (const int32_t status = tkcmdset_shutdown(m_port); status != 0) return LibraryFailure(status);
  MarkClosed();
  return S_OK;
}

void CQZRAurelonCorvixLive::MarkClosed() {
  m_port = -1;
  m_physicalCount = m_tableLength = -1;
  m_opened = m_streamEnabled = m_streamRunning = false;
}

// ---- The stream ---------------------------------------------------------------

HRESULT CQZRAurelonCorvixLive::StartDataStream() {
  if (!IsOpen()) return ControlFailure(kNotOpened);
  if (m_streamRunning) return S_OK;
  if (const HRESULT hr = Purge(); FAILED(hr)) return hr;
  if (const int32_t status = tkcmd_stream_run(m_port, 1); status != 0) return LibraryFailure(status);
  m_streamRunning = true;
  return S_OK;
}

HRESULT CQZRAurelonCorvixLive::StopDataStream() {
  if (!IsOpen()) return ControlFailure(kNotOpened);
  if (!m_streamRunning) return S_OK;
  if (const int32_t status = tkcmd_stream_run(m_port, 0); status != 0) return LibraryFailure(status);
  m_streamRunning = false;
  return S_OK;
}

HRESULT CQZRAurelonCorvixLive::ReadDataStreamBytes(BYTE* buffer, LONG size, LONG* copied) {
  if (!IsOpen()) return ControlFailure(kNotOpened);
  if (!copied) return E_POINTER;
  if (size < 0 || (size > 0 && !buffer)) return InvalidBuffer();
  *copied = 0;
  // Only whole packets fit, and never more than the library can count.
  const int32_t packets = std::min<int32_t>(size / kPacketBytes, kMaxPacketsPerRead);
  if (packets == 0) return S_OK;
  uint32_t delivered = 0;
  // A time-out with nothing waiting is the normal answer of a poll.
  tkcmdset_read_stream_ex(m_port, buffer, packets, &delivered, 0);
  *copied = static_cast<LONG>(std::min<uint32_t>(delivered, static_cast<uint32_t>(size)));
  return S_OK;
}

HRESULT CQZRAurelonCorvixLive::Purge() {
  if (!IsOpen()) return ControlFailure(kNotOpened);
  constexpr LONG kScratch = 16384;
  std::vector<BYTE> scratch(kScratch);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(1000);
  for (;;) {
    LONG copied = 0;
    const HRESULT hr = ReadDataStreamBytes(scratch.data(), kScratch, &copied);
    if (std::chrono::steady_clock::now() >= deadline) return ControlFailure(kPurgeTimeout);
    Wait(std::chrono::milliseconds(10));
    if (FAILED(hr) || copied == 0) return hr;
  }
}

// ---- Power ----------------------------------------------------------------------

template <class Take>
HRESULT CQZRAurelonCorvixLive::WithPowerState(Take&& take) {
  if (!IsOpen()) return ControlFailure(kNotOpened);
  uint8_t source = 0, charging = 0;
  uint16_t millivolts = 0;
  if (const int32_t status = tkcmd_get_power_state(m_port, &source, &millivolts, &charging); status != 0)
    return LibraryFailure(status);
  take(source, millivolts, charging);
  return S_OK;
}

HRESULT CQZRAurelonCorvixLive::get_SupplyVoltage(FLOAT* volts) {
  if (!volts) return E_POINTER;
  return WithPowerState([&](uint8_t, uint16_t millivolts, uint8_t) { *volts = millivolts / 1000.0f; });
}

HRESULT CQZRAurelonCorvixLive::get_PowerSource(LONG* source) {
  if (!source) return E_POINTER;
  return WithPowerState([&](uint8_t value, uint16_t, uint8_t) { *source = value; });
}

HRESULT CQZRAurelonCorvixLive::get_ChargingState(LONG* state) {
  if (!state) return E_POINTER;
  return WithPowerState([&](uint8_t, uint16_t, uint8_t value) { *state = value; });
}

// ---- Tables ---------------------------------------------------------------------

HRESULT CQZRAurelonCorvixLive::CheckChannel(LONG channel, const void* result) const {
  if (!result) return E_POINTER;
  if (!IsOpen()) return ControlFailure(kNotOpened);
  if (channel < 0 || channel >= m_physicalCount) return E_INVALIDARG;
  return S_OK;
}

HRESULT CQZRAurelonCorvixLive::SessionValue(uint16_t id, uint32_t occurrence, LONG* value) const {
  if (!value) return E_POINTER;
  if (!IsOpen()) return ControlFailure(kNotOpened);
  const T_TupleHead* tuple = m_session.FindTupleOccurrence(id, occurrence);
  if (!tuple || CQZRSession::TupleDataSize(tuple) == 0) return E_UNEXPECTED;
  *value = static_cast<LONG>(CQZRSession::TupleUnsigned(tuple));
  return S_OK;
}

HRESULT CQZRAurelonCorvixLive::get_RecordedChannelCount(LONG* count) {
  if (!count) return E_POINTER;
  if (!IsOpen()) return ControlFailure(kNotOpened);
  *count = m_tableLength;
  return S_OK;
}

HRESULT CQZRAurelonCorvixLive::get_PhysicalChannelCount(LONG* count) {
  if (!count) return E_POINTER;
  if (!IsOpen()) return ControlFailure(kNotOpened);
  *count = m_physicalCount;
  return S_OK;
}

HRESULT CQZRAurelonCorvixLive::get_PhysicalChannelIndex(LONG active, LONG* physical) {
  if (!physical) return E_POINTER;
  if (active < 0 || active >= m_tableLength) return E_INVALIDARG;
  *physical = m_session.GetEntries()[active].physicalChannel;
  return S_OK;
}

HRESULT CQZRAurelonCorvixLive::get_SensorConnectedBitmask(LONG* mask) {
  if (!mask) return E_POINTER;
  if (!IsOpen()) return ControlFailure(kNotOpened);
  *mask = m_sensorMask;
  return S_OK;
}

HRESULT CQZRAurelonCorvixLive::get_ModelType(LONG* type) {
  if (!type) return E_POINTER;
  if (!IsOpen()) return ControlFailure(kNotOpened);
  *type = m_session.GetModelType();
  return S_OK;
}

HRESULT CQZRAurelonCorvixLive::get_FirmwareVersion(LONG* version) {
  return SessionValue(QZR_TID_DW_G_FW_VER, 0, version);
}

HRESULT CQZRAurelonCorvixLive::get_HardwareVersion(LONG* version) {
  return SessionValue(QZR_TID_DW_G_HW_VER, 0, version);
}

HRESULT CQZRAurelonCorvixLive::get_SensorID(LONG channel, LONG* id) {
  if (const HRESULT hr = CheckChannel(channel, id); FAILED(hr)) return hr;
  // The session's table knows which inputs carry a sensor id tuple; the others
  // report the unconnected id.
  try {
    *id = m_session.GetSensorID(channel);
  } catch (const CQZRAPI_Exception&) {
    return E_UNEXPECTED;
  }
  return S_OK;
}

HRESULT CQZRAurelonCorvixLive::get_PhysicalChannelOffset(LONG channel, DOUBLE* offset) {
  if (const HRESULT hr = CheckChannel(channel, offset); FAILED(hr)) return hr;
  *offset = m_offset[channel];
  return S_OK;
}

HRESULT CQZRAurelonCorvixLive::get_PhysicalChannelGain(LONG channel, DOUBLE* gain) {
  if (const HRESULT hr = CheckChannel(channel, gain); FAILED(hr)) return hr;
  *gain = m_gain[channel];
  return S_OK;
}

HRESULT CQZRAurelonCorvixLive::get_PhysicalChannelOffsetAdjustment(LONG channel, DOUBLE* adjustment) {
  if (const HRESULT hr = CheckChannel(channel, adjustment); FAILED(hr)) return hr;
  *adjustment = m_offsetAdjustment[channel];
  return S_OK;
}

HRESULT CQZRAurelonCorvixLive::get_SerialNumber(BSTR* serial) {
  if (!serial) return E_POINTER;
  if (!IsOpen()) return ControlFailure(kNotOpened);
  const T_TupleHead* tuple = m_session.FindTupleOccurrence(QZR_TID_SZ_G_ENCSERIAL, 0);
  if (!tuple) return E_UNEXPECTED;
  const uint8_t* bytes = CQZRSession::TupleData(tuple);
  std::u16string text;
  for (uint32_t i = 0; i < std::min<uint32_t>(CQZRSession::TupleDataSize(tuple), 8) && bytes[i]; ++i)
    text.push_back(bytes[i]);
  *serial = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return *serial ? S_OK : E_OUTOFMEMORY;
}

HRESULT CQZRAurelonCorvixLive::get_PortNumber(LONG* port) {
  if (!port) return E_POINTER;
  *port = m_port;
  return S_OK;
}

HRESULT CQZRAurelonCorvixLive::get_Opened(LONG* opened) {
  if (!opened) return E_POINTER;
  *opened = m_opened ? 1 : 0;
  return S_OK;
}

HRESULT CQZRAurelonCorvixLive::get_NominalEncoderGain(DOUBLE* gain) {
  if (!gain) return E_POINTER;
  *gain = kNominalEncoderGain;
  return S_OK;
}
