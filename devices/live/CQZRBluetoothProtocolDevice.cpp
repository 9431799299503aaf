#include "devices/live/CQZRBluetoothProtocolDevice.h"

#include <algorithm>

#include "com/Activation.h"
#include "com/Bstr.h"
#include "devices/live/ComQuery.h"

namespace {

constexpr const TCHAR* kBluetoothDeviceClass = u"CQZRBluetoothProtocolDevice";

}  // namespace

CQZRBluetoothProtocolDevice::CQZRBluetoothProtocolDevice() {
  CQZRProtocol3::SetClassName(kBluetoothDeviceClass);
  CCommDev::SetClassName(kBluetoothDeviceClass);
  m_liClassType = kKindHciBt;
  CQZRBluetoothProtocolDevice::Initialize();
}

CQZRBluetoothProtocolDevice::~CQZRBluetoothProtocolDevice() = default;

bool CQZRBluetoothProtocolDevice::Call(HRESULT result) {
  if (SUCCEEDED(result)) return true;
  m_dwLinkError = static_cast<DWORD>(result);
  return false;
}

// ---- Protocol ------------------------------------------------------------------

uint32_t CQZRBluetoothProtocolDevice::GetStatusBlockCount() const {
  if (!m_pInfo) return 0;
  return static_cast<uint32_t>(QueryOr<LONG>([&](LONG* v) { return m_pInfo->get_StatusBlockCount(v); }, 0));
}

int32_t CQZRBluetoothProtocolDevice::GetChannelCount() const {
  if (!m_pInfo) return 0;
  return QueryOr<LONG>([&](LONG* v) { return m_pInfo->get_ChannelCount(v); }, 0);
}

float CQZRBluetoothProtocolDevice::GetChannelSampleRate(int32_t index) const {
  if (!m_pInfo) return 0;
  return QueryOr<FLOAT>([&](FLOAT* v) { return m_pInfo->get_ChannelSampleRate(index, v); }, 0);
}

float CQZRBluetoothProtocolDevice::GetTickRate() const {
  if (!m_pInfo) return 0;
  return QueryOr<FLOAT>([&](FLOAT* v) { return m_pInfo->get_TickRate(v); }, 0);
}

uint32_t CQZRBluetoothProtocolDevice::GetStatusWord() const {
  if (!m_pInfo) return 0;
  return static_cast<uint32_t>(QueryOr<LONG>([&](LONG* v) { return m_pInfo->get_StatusWord(v); }, 0));
}

int32_t CQZRBluetoothProtocolDevice::GetSensorState(int32_t index) const {
  if (!m_pInfo) return -1;
  return QueryOr<LONG>([&](LONG* v) { return m_pInfo->get_SensorState(index, v); }, -1);
}

int32_t CQZRBluetoothProtocolDevice::GetSerialNumber() const {
  if (!m_pInfo) return 0;
  return QueryOr<LONG>([&](LONG* v) { return m_pInfo->get_SerialNumber(v); }, 0);
}

int32_t CQZRBluetoothProtocolDevice::GetSensorType(int32_t index) const {
  if (!m_pInfo) return -1;
  return QueryOr<LONG>([&](LONG* v) { return m_pInfo->get_SensorType(index, v); }, -1);
}

uint32_t CQZRBluetoothProtocolDevice::GetSensorStatus() const {
  if (!m_pInfo) return 0;
  return static_cast<uint32_t>(QueryOr<LONG>([&](LONG* v) { return m_pInfo->get_SensorStatus(v); }, 0));
}

int32_t CQZRBluetoothProtocolDevice::GetProtocolType() const {
  if (!m_pInfo) return 0;
  return QueryOr<LONG>([&](LONG* v) { return m_pInfo->get_ProtocolType(v); }, 0);
}

int32_t CQZRBluetoothProtocolDevice::GetEncoderModelType() const {
  if (!m_pInfo) return -1;
  return QueryOr<LONG>([&](LONG* v) { return m_pInfo->get_EncoderModelType(v); }, -1);
}

int32_t CQZRBluetoothProtocolDevice::GetFirmwareVersion() const {
  if (!m_pInfo) return 0;
  return QueryOr<LONG>([&](LONG* v) { return m_pInfo->get_FirmwareVersion(v); }, 0);
}

int32_t CQZRBluetoothProtocolDevice::GetHardwareVersion() const {
  if (!m_pInfo) return 0;
  return QueryOr<LONG>([&](LONG* v) { return m_pInfo->get_HardwareVersion(v); }, 0);
}

const TCHAR* CQZRBluetoothProtocolDevice::GetSerialString() {
  BSTR text = nullptr;
  const std::u16string serial =
      (m_pInfo && SUCCEEDED(m_pInfo->get_SerialString(&text)) && text) ? std::u16string(text) : u"DAXXXXX";
  SysFreeString(text);
  const size_t length = std::min<size_t>(serial.size(), std::size(m_szSerialText) - 1);
  serial.copy(m_szSerialText, length);
  m_szSerialText[length] = 0;
  return m_szSerialText;
}

void CQZRBluetoothProtocolDevice::Parse(const uint8_t*, int) {
  if (m_pControl) ServiceLink();
}

void CQZRBluetoothProtocolDevice::SetConsumer(CQZRPacketCallbacks* consumer) {
  m_pConsumer = consumer;
  if (m_pConsumerSide) m_pConsumerSide->SetPacketCallbacks(consumer);
}

DWORD CQZRBluetoothProtocolDevice::ServiceLink() {
  if (!m_pControl || !Call(m_pControl->Service())) return 0;
  const LONG moved = QueryOr<LONG>([&](LONG* v) { return m_pControl->get_ServicedCount(v); }, 0);
  return moved > 0 ? static_cast<DWORD>(moved) : 0;
}

int32_t CQZRBluetoothProtocolDevice::GetReportedTimeoutPeriod() const {
  if (!m_pConsumerSide) return -1;
  return QueryOr<LONG>([&](LONG* v) { return m_pConsumerSide->get_TimeoutPeriod(v); }, -1);
}

void CQZRBluetoothProtocolDevice::OnPacket(CQZRPacket3* packet) {
  CountUnnumberedFrame(*packet);
  CQZRProtocol3::OnPacket(packet);
}

// ---- Transport -----------------------------------------------------------------

int CQZRBluetoothProtocolDevice::InitializeDriver() {
  if (!m_pConsumerSide) {
    const HRESULT created = CoCreateInstance(CLSID_QZRBluetoothLink, nullptr, CLSCTX_INPROC_SERVER,
                                             IID_IQZRBluetoothLinkConsumer, reinterpret_cast<void**>(&m_pConsumerSide));
    if (FAILED(created)) return created;
    if (!m_pConsumerSide) return E_NOINTERFACE;
    HRESULT hr = m_pConsumerSide->QueryInterface(IID_IQZRBluetoothLinkControl, reinterpret_cast<void**>(&m_pControl));
    if (SUCCEEDED(hr))
      hr = m_pConsumerSide->QueryInterface(IID_IQZRBluetoothLinkInfo, reinterpret_cast<void**>(&m_pInfo));
    if (FAILED(hr)) return hr;
  }
  if (!m_bConnected) m_bConnected = Call(m_pControl->Connect());
  return 0;
}

bool CQZRBluetoothProtocolDevice::QueryReady() {
  if (!m_pConsumerSide) return false;
  return QueryOr<LONG>([&](LONG* v) { return m_pConsumerSide->get_IsOpen(v); }, 0) != 0;
}

const TCHAR* CQZRBluetoothProtocolDevice::GetDeviceName() const {
  BSTR text = nullptr;
  const bool named = m_pControl && SUCCEEDED(m_pControl->get_DeviceName(&text)) && text;
  m_szDeviceName = named ? std::u16string(text) : u"ERROR_GETTING_DEVICE_NAME";
  SysFreeString(text);
  return m_szDeviceName.c_str();
}

bool CQZRBluetoothProtocolDevice::Open(const TCHAR* name) {
  if (m_bLinkOpened || !m_pControl) return false;
  Initialize();
  BSTR text = SysAllocString(name ? name : u"");
  const bool opened = Call(m_pControl->OpenDevice(text));
  SysFreeString(text);
  LONG channels = 0;
  if (!opened || !Call(m_pInfo->get_ChannelCount(&channels))) {
    m_bLinkOpened = false;
    return false;
  }
  m_liChannelCount = channels;
  m_bLinkOpened = m_bOpened = true;
  return true;
}

bool CQZRBluetoothProtocolDevice::Close() {
  m_bLinkOpened = false;
  CCommDev::Close();
  return m_pControl && Call(m_pControl->Close());
}

bool CQZRBluetoothProtocolDevice::Start() { return m_pControl && Call(m_pControl->StartStreaming()); }

bool CQZRBluetoothProtocolDevice::Stop() { return m_pControl && Call(m_pControl->StopStreaming()); }

bool CQZRBluetoothProtocolDevice::Wake() { return m_pControl && Call(m_pControl->Service()); }

bool CQZRBluetoothProtocolDevice::Read(uint8_t*, DWORD& count) {
  // Nothing is copied: the count only tells the engine that the link moved.
  count = std::min(count, ServiceLink());
  return true;
}

bool CQZRBluetoothProtocolDevice::BytesAvailable(DWORD& count) {
  count = ServiceLink();
  return true;
}
