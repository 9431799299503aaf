#include "devices/live/CQZRAurelonCorvixProtocolDevice.h"

#include <algorithm>

#include "com/Activation.h"
#include "com/Bstr.h"
#include "devices/live/CQZRAPI_Exception.h"
#include "devices/live/ComQuery.h"
#include "devices/live/QZRApiTypes.h"
#include "win32/Utf.h"

namespace {

constexpr const TCHAR* kCorvixDeviceClass = u"CQZRAurelonCorvixProtocolDevice";
constexpr uint32_t kCreateLiveObjectFailed = 0x800400DC;

}  // namespace

CQZRAurelonCorvixProtocolDevice::CQZRAurelonCorvixProtocolDevice() {
  CQZRProtocol3::SetClassName(kCorvixDeviceClass);
  CCommDev::SetClassName(kCorvixDeviceClass);
  m_liClassType = kKindHid;
  std::fill(std::begin(m_liActiveToPhysical), std::end(m_liActiveToPhysical), -1);
}

CQZRAurelonCorvixProtocolDevice::~CQZRAurelonCorvixProtocolDevice() = default;

// ---- Protocol ------------------------------------------------------------------

void CQZRAurelonCorvixProtocolDevice::Initialize() {
  m_pPacket = std::make_unique<CQZRPacket3AurelonCorvixFrame>(m_liActiveChannels);
  m_pPacket->Init();
  m_pPacket->SetCallbacks(Callbacks());
  m_liSyncCountdownStart = 2;
  m_fTickRate = 2048.0f;
  m_liSerialNumber = -1;
  m_liChannelCount = 4;
  m_liEncoderModelType = QZRAPI_ET_AURELON_CORVIX;
  m_liProtocolType = QZRAPI_PROT_AURELON_CORVIX;
  m_liByteRate = m_pPacket->GetLength() * 2048;
  for (int i = 0; i < 4; ++i) m_fChannelRates[i] = 2048.0f;
  CQZRProtocol3::Initialize();
}

uint32_t CQZRAurelonCorvixProtocolDevice::GetStatusWord() const {
  if (!m_pDevice) return 5000;
  const float volts = QueryOr<FLOAT>([&](FLOAT* v) { return m_pDevice->get_SupplyVoltage(v); }, 5.0f);
  return static_cast<uint32_t>(volts * 1000);
}

const TCHAR* CQZRAurelonCorvixProtocolDevice::GetSerialString() {
  return m_bOpened ? m_szSerialNumber.c_str() : nullptr;
}

int32_t CQZRAurelonCorvixProtocolDevice::GetSensorState(int32_t index) const {
  if (!InRange(index) || m_Physical[index].sensorId == -1) return -1;
  return m_Physical[index].sensorId == 1 ? 0 : 1;
}

int32_t CQZRAurelonCorvixProtocolDevice::GetSensorType(int32_t index) const {
  return InRange(index) ? m_Physical[index].sensorId : -1;
}

int32_t CQZRAurelonCorvixProtocolDevice::GetFirmwareVersion() const {
  if (!m_pDevice) return 0;
  return QueryOr<LONG>([&](LONG* v) { return m_pDevice->get_FirmwareVersion(v); }, 0);
}

int32_t CQZRAurelonCorvixProtocolDevice::GetHardwareVersion() const {
  if (!m_pDevice) return 0;
  return QueryOr<LONG>([&](LONG* v) { return m_pDevice->get_HardwareVersion(v); }, 0);
}

double CQZRAurelonCorvixProtocolDevice::GetChannelGain(int32_t index) const {
  if (!m_pDevice) return 33333;
  return QueryOr<DOUBLE>([&](DOUBLE* v) { return m_pDevice->get_PhysicalChannelGain(index, v); }, 33333);
}

double CQZRAurelonCorvixProtocolDevice::GetChannelOffset(int32_t index) const {
  if (!m_pDevice) return -11111;
  return QueryOr<DOUBLE>([&](DOUBLE* v) { return m_pDevice->get_PhysicalChannelOffset(index, v); }, -11111);
}

double CQZRAurelonCorvixProtocolDevice::GetChannelOffsetAdjustment(int32_t index) const {
  if (!m_pDevice) return -11111;
  return QueryOr<DOUBLE>([&](DOUBLE* v) { return m_pDevice->get_PhysicalChannelOffsetAdjustment(index, v); }, -11111);
}

bool CQZRAurelonCorvixProtocolDevice::IsChannelConnected(int32_t index) const {
  return index >= 0 && index < kMaxChannels && m_Physical[index].connected;
}

int32_t CQZRAurelonCorvixProtocolDevice::GetPhysicalIndex(int32_t activeChannel) const {
  return (activeChannel >= 0 && activeChannel < m_liActiveChannels) ? m_liActiveToPhysical[activeChannel] : -1;
}

void CQZRAurelonCorvixProtocolDevice::OnPacket(CQZRPacket3* packet) {
  CountUnnumberedFrame(*packet);
  CQZRProtocol3::OnPacket(packet);
}

void CQZRAurelonCorvixProtocolDevice::DeliverSamples() {
  if (!m_pConsumer) return;
  for (int32_t k = 0; k < m_liActiveChannels; ++k) {
    const int32_t physical = m_liActiveToPhysical[k];
    // The engine keeps inputs for the channel count only.
    if (physical < 0 || physical >= m_liChannelCount) continue;
    float value = static_cast<float>(Frame().GetSample(k));
    OnSamples(12, &value, physical, static_cast<int>(m_dwSequence));
  }
}

// ---- Opening -------------------------------------------------------------------

bool CQZRAurelonCorvixProtocolDevice::OpenDevice(int port) {
  if (m_bOpened || !m_pDevice) return false;
  m_hrLastError = m_pDevice->OpenConnection(port);
  if (FAILED(m_hrLastError) || !ReadDeviceTables()) {
    m_bOpened = false;
    return FailWith(static_cast<DWORD>(m_hrLastError));
  }
  m_bOpened = true;
  m_liPortNumber = port;
  m_lpszDeviceName = u"HID:" + std::u16string(win32::FromUtf8(std::to_string(port)));
  return true;
}

bool CQZRAurelonCorvixProtocolDevice::ReadDeviceTables() {
  auto ok = [&](HRESULT hr) {
    m_hrLastError = hr;
    return SUCCEEDED(hr);
  };
  LONG active = 0, model = 0, mask = 0, physical = 0;
  BSTR serial = nullptr;
  if (!ok(m_pDevice->get_RecordedChannelCount(&active)) || !ok(m_pDevice->get_ModelType(&model)) ||
      !ok(m_pDevice->get_SerialNumber(&serial)))
    return false;
  m_szSerialNumber = serial ? serial : u"";
  SysFreeString(serial);
  if (!ok(m_pDevice->get_SensorConnectedBitmask(&mask)) || !ok(m_pDevice->get_PhysicalChannelCount(&physical)))
    return false;
  // The tables hold 16 channels: a device claiming more is not one we know.
  if (active < 0 || active > kMaxChannels || physical < 0 || physical > kMaxChannels) return ok(E_INVALIDARG);
  m_liActiveChannels = active;
  m_liModelType = model;
  m_dwConnectedMask = static_cast<uint32_t>(mask);
  m_liChannelCount = physical;
  for (int32_t i = 0; i < physical; ++i) {
    DOUBLE offset = 0, gain = 0;
    LONG sensor = -1;
    if (!ok(m_pDevice->get_PhysicalChannelOffset(i, &offset)) || !ok(m_pDevice->get_PhysicalChannelGain(i, &gain)) ||
        !ok(m_pDevice->get_SensorID(i, &sensor)))
      return false;
    m_Physical[i] = {static_cast<int32_t>(offset), gain, sensor, ((m_dwConnectedMask >> i) & 1) != 0};
  }
  for (int32_t k = 0; k < active; ++k) {
    LONG index = -1;
    if (!ok(m_pDevice->get_PhysicalChannelIndex(k, &index))) return false;
    // An index outside the physical channels would address no input: the
    // device's tables are not trusted then.
    if (index >= physical) return ok(E_INVALIDARG);
    m_liActiveToPhysical[k] = index < 0 ? -1 : index;
  }
  return true;
}

// ---- Transport -----------------------------------------------------------------

int CQZRAurelonCorvixProtocolDevice::InitializeDriver() {
  m_pDevice.Release();
  const HRESULT hr = CoCreateInstance(CLSID_QZRAurelonCorvixLive, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_IQZRAurelonCorvixLive, reinterpret_cast<void**>(&m_pDevice));
  if (FAILED(hr) || !m_pDevice)
    throw CQZRAPI_Exception(kCorvixDeviceClass, u"InitializeDriver", kCreateLiveObjectFailed, 0);
  return 0;
}

bool CQZRAurelonCorvixProtocolDevice::Open(const TCHAR* name) {
  const std::u16string text = name ? name : u"";
  const size_t at = text.find(u"HID:");
  if (at == std::u16string::npos) return false;
  int port = 0;
  for (size_t i = at + 4; i < text.size() && text[i] >= u'0' && text[i] <= u'9' && port < 100000; ++i)
    port = port * 10 + (text[i] - u'0');
  return OpenDevice(port);
}

bool CQZRAurelonCorvixProtocolDevice::Close() {
  m_bOpened = false;
  CCommDev::Close();
  return m_pDevice && SUCCEEDED(m_pDevice->Close());
}

bool CQZRAurelonCorvixProtocolDevice::Purge() {
  uint8_t discard[8192];
  for (;;) {
    LONG copied = 0;
    if (!m_pDevice || FAILED(m_pDevice->ReadDataStreamBytes(discard, sizeof discard, &copied)) || copied <= 0)
      return true;
  }
}

bool CQZRAurelonCorvixProtocolDevice::Read(uint8_t* buffer, DWORD& count) {
  const DWORD wanted = std::min(GetReadSize(), count);
  count = 0;
  LONG copied = 0;
  if (!m_pDevice || FAILED(m_pDevice->ReadDataStreamBytes(buffer, static_cast<LONG>(wanted), &copied))) return false;
  count = static_cast<DWORD>(std::clamp<LONG>(copied, 0, static_cast<LONG>(wanted)));
  Received(buffer, count);
  return true;
}

bool CQZRAurelonCorvixProtocolDevice::Start() { return m_pDevice && SUCCEEDED(m_pDevice->StartDataStream()); }

bool CQZRAurelonCorvixProtocolDevice::Stop() { return m_pDevice && SUCCEEDED(m_pDevice->StopDataStream()); }

bool CQZRAurelonCorvixProtocolDevice::BytesAvailable(DWORD& count) {
  count = GetReadSize();
  return true;
}
