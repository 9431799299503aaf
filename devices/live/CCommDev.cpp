#include "devices/live/CCommDev.h"

#include <cstdio>

#include "devices/live/CSerialPortDiscriminator.h"
#include "io/ComPortMap.h"
#include "io/D2xx.h"
#include "io/SerialDevice.h"

#include "win32/FileApi.h"
#include "win32/KernelObject.h"
#include "win32/Utf.h"
#include "win32/WinError.h"

namespace {

// The kind texts, indexed by kind. The mixed-case ones can never match an
// upper-cased name; they are kept so that the kinds keep their numbers.
constexpr const char16_t* kKindTexts[] = {
    u"Undefined_BASE", u"Undefined_SerialPort", u"Undefined_FTDI", u"UDP:",  u"Undefined_FILE",
    u".RAW",           u".SSF",                 u"unused_MEM",     u"TCP:",  u"USB:",
    u"HID:",           u"COM",                  u"HCIBT:",
};

char16_t UpperAscii(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; }

}  // namespace

int32_t GetConnectionKind(const TCHAR* name) {
  if (!name) return kKindNone;
  std::u16string upper(name);
  if (upper.size() > 255) upper.resize(255);
  for (auto& c : upper) c = UpperAscii(c);
  for (int32_t kind = 0; kind < static_cast<int32_t>(std::size(kKindTexts)); ++kind) {
    if (upper.find(kKindTexts[kind]) == std::u16string::npos) continue;
    if (kind == kKindCom && CSerialPortDiscriminator().IsBluetoothComPort(name)) return kKindBluetoothCom;
    return kind;
  }
  return kKindNone;
}

bool PortExists(const TCHAR* path) {
  if (!path) return false;
  if (const auto device = io::ComPortPath(path)) return io::SerialDevice().Open(*device);
  HANDLE file = CreateFile(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

bool CanOpenUsbDevice(const TCHAR* name) {
  if (!name || !io::IsFtdiLibraryAvailable()) return false;
  const std::u16string text(name);
  const size_t at = text.find(u"USB:");
  if (at == std::u16string::npos) return false;
  int index = 0;
  for (size_t i = at + 4; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) index = index * 10 + (text[i] - u'0');
  FT_HANDLE handle = nullptr;
  if (FT_Open(index, &handle) != FT_OK) return false;
  return FT_Close(handle) == FT_OK;
}

CCommDev::CCommDev() { SetClassName(u"CCommDev"); }

CCommDev::~CCommDev() { StopRecord(); }

const TCHAR* CCommDev::GetNamePrefix() const {
  switch (m_liClassType) {
    case kKindUdp:
    case kKindTcp:
    case kKindUsb:
    case kKindHid:
    case kKindCom:
    case kKindHciBt: return kKindTexts[m_liClassType];
    case kKindBluetoothCom: return u"COM";
    default: return u"No defined prefix";
  }
}

bool CCommDev::Open(const TCHAR* name) {
  m_lpszDeviceName = name ? name : u"";
  return true;
}

bool CCommDev::Close() {
  m_hDeviceHandle = nullptr;
  m_bOpened = false;
  return StopRecord();
}

int CCommDev::GetPortNumber(const TCHAR* name) const {
  if (!name) return m_liPortNumber;
  std::u16string text(name);
  const size_t colon = text.find(u':');
  if (colon == std::u16string::npos) return 0;
  int number = 0;
  for (size_t i = colon + 1; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
    number = number * 10 + (text[i] - u'0');
  return number;
}

bool CCommDev::FailWith(DWORD error) {
  m_dwLastWin32Error = error;
  return false;
}

bool CCommDev::StartRecord(const TCHAR* fileName) {
  StopRecord();
  HANDLE file = CreateFile(fileName, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return FailWith(::GetLastError());
  m_hRecordHandle = file;
  return true;
}

bool CCommDev::StopRecord() {
  if (!m_hRecordHandle) return true;
  HANDLE file = m_hRecordHandle;
  m_hRecordHandle = nullptr;
  if (!CloseHandle(file)) return FailWith(::GetLastError());
  return true;
}

bool CCommDev::WriteRecord(const uint8_t* buffer, DWORD count) {
  if (!m_hRecordHandle) return false;
  DWORD written = 0;
  if (!WriteFile(m_hRecordHandle, buffer, count, &written, nullptr) || written != count)
    return FailWith(::GetLastError());
  return true;
}

void CCommDev::Received(const uint8_t* buffer, DWORD count) {
  if (count == 0) return;
  m_Statistics.AddReceived(count);
  if (IsRecording()) WriteRecord(buffer, count);
}

std::ostream& CCommDev::Dump(std::ostream& out) const {
  DumpHeader(out);
  DumpLine(out, "T_LONG   m_liClassType", std::to_string(m_liClassType));
  DumpLine(out, "TCHAR*   m_lpszDeviceName", "\"" + win32::ToUtf8(m_lpszDeviceName) + "\"");
  DumpLine(out, "HANDLE   m_hDeviceHandle", AddressOf(m_hDeviceHandle));
  DumpLine(out, "HANDLE   m_hRecordHandle", AddressOf(m_hRecordHandle));
  DumpLine(out, "T_DWORD  m_dwLastWin32Error", std::to_string(m_dwLastWin32Error));
  DumpLine(out, "T_DWBM   m_dwbmStatus", Hex8(m_dwbmStatus));
  DumpLine(out, "T_BOOL   m_bOpened", Flag(m_bOpened));
  DumpFooter(out);
  return out;
}
