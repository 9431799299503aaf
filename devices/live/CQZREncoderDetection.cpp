#include "devices/live/CQZREncoderDetection.h"

#include "devices/live/CQZRAPI_Exception.h"
#include "io/ComPortMap.h"
#include "win32/Time.h"
#include "win32/Wait.h"

CQZREncoderDetection::CQZREncoderDetection(const TCHAR* connectionName, const TCHAR* dumpFilePrefix,
                                           int32_t forcedProtocol, int32_t pollingInterval)
    : m_szConnectionName(std::u16string(connectionName ? connectionName : u"").substr(0, 63)),
      m_szDumpFilePrefix(dumpFilePrefix ? dumpFilePrefix : u""),
      m_liPollingInterval(pollingInterval),
      m_liForcedProtocol(forcedProtocol) {}

CQZREncoderDetection::~CQZREncoderDetection() {
  RequestStop();
  Join();
}

std::u16string CQZREncoderDetection::DumpFileName(const std::u16string& prefix, const std::u16string& connectionName) {
  if (prefix.empty()) return {};
  std::u16string name = connectionName;
  for (auto& c : name)
    if (c == u'.' || c == u':' || c == u'\\') c = u'_';
  return prefix + name + u".log";
}

uint32_t CQZREncoderDetection::CommandBitOf(const TCHAR* connectionName) {
  const std::u16string name(connectionName ? connectionName : u"");
  switch (GetConnectionKind(connectionName)) {
    case kKindTcp: return 0x10000;
    case kKindUsb: {
      const size_t colon = name.find(u':');
      int number = 0;
      for (size_t i = colon + 1; colon != std::u16string::npos && i < name.size() && name[i] >= u'0' && name[i] <= u'9'; ++i)
        number = number * 10 + (name[i] - u'0');
      return number < 21 ? 1024u << number : 0;
    }
    case kKindHid: return 0x4000;
    case kKindCom: {
      const auto number = io::ComPortNumber(name);
      if (!number) return 0;
      return *number <= 8 ? 4u << (*number - 1) : 0x40000;
    }
    case kKindHciBt: return 0x20000;
    case kKindBluetoothCom: return 0x80000;
    default: return 0;
  }
}

void CQZREncoderDetection::Run() {
  auto encoder = std::make_unique<CQZREncoder>();
  encoder->SetPollingInterval(m_liPollingInterval);
  encoder->SetDetectSettings(m_Settings);
  const std::u16string dumpFile = DumpFileName(m_szDumpFilePrefix, m_szConnectionName);
  try {
    if (!encoder->Open(m_szConnectionName.c_str())) return;
    m_bPortOpened = true;
    encoder->SetForcedProtocol(m_liForcedProtocol);
    encoder->SetDetectDumpFile(dumpFile.c_str());
    const DWORD start = GetTickCount();
    for (;;) {
      encoder->Process();
      if (encoder->WaitOpen(10) == WAIT_OBJECT_0) break;
      if (GetTickCount() - start > 19999) break;
    }
    if (encoder->IsDetected()) m_pDetected = std::move(encoder);
  } catch (const CQZRAPI_Exception&) {
    // The encoder is closed and deleted below; the worker ends without result.
  }
  if (encoder) encoder->Close();
}
