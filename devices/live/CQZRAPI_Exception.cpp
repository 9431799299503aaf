#include "devices/live/CQZRAPI_Exception.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "win32/Utf.h"
#include "win32/WinError.h"

namespace {

constexpr const char* kErrorTexts[] = {
    "The refered object no longer exists.",
    "The Aurelon Corvix Control could not be created.",
    "Illegal encoder handle.",
    "Illegal channel handle.",
    "Maximum channel count reached.",
    "Maximum encoder count reached.",
    "Invalid property value.",
    "Unknown encoder serial number.",
    "Invalid unit type value.",
    "A required pointer argument was null.",
    "QZRAPI Internal error 0x%08X.\n%s",
    "Overlapping channel HND",
    "Requested connection is unknown or unavailable.",
    "Error opening connection.",
    "Connection port is already in use.",
    "Connection already openned.",
    "Channel index invalid on specified encoder.",
    "A supplied index parameter is out of range.",
    "File system error : 0x%08X.\n%s",
    "Root location in not valid.",
    "Master session file is unknown or corrupted.",
    "Error allocating memory .",
    "Error allocating channel.",
    "Error allocating device.",
    "Error allocating encoder.",
    "No valid root location specified.",
    "No valid session is selected.",
    "Function not implemented..",
    "Data is not available.",
    "Invalid tuple type for used method.",
    "Requested tuple is unknown.",
    "Operation is not supported.",
    "A supplied parameter is not valid.",
    "Single session file is unknown or corrupted.",
    "Specified position is invalid.",
    "A required pointer argument was invalid.",
    "Encoder real time clock value is not valid.",
    "Error initializing Bluetooth driver.",
    "Could not retrieve file version info block.",
    "Could not initialize ftd2xx.dll.",
    "No filter bank file was loaded.",
    "The specified filter bank file could not be found.",
    "The filter bank file is larger than expected.",
    "The filter bank file is already open in a non-shared mode somewhere else.",
    "A required filter bank could not be found in the filter bank file.",
    "An invalid or unsupported protocol was specified.",
    "An invalid or unsupported encoder was specified.",
    "An invalid or unsupported physical channel index was specified.",
    "Failed to load the QZCMD.DLL module.",
};
static_assert(std::size(kErrorTexts) == kQZRAPILastError - kQZRAPIFirstError + 1);

// The number an internal error shows when its thrower gives none.
constexpr uint32_t kUnnumberedInternalError = 59;

template <size_t N>
void CopyCut(TCHAR (&target)[N], const TCHAR* source) {
  size_t i = 0;
  for (; source && source[i] && i < N - 1; ++i) target[i] = source[i];
  target[i] = 0;
}

std::string Format(const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

}  // namespace

CQZRAPI_Exception::CQZRAPI_Exception(const TCHAR* className, const TCHAR* methodName, const TCHAR* information)
    : m_eErrorCode(QZRAPI_E_INTERNAL), m_dwInternalError(kUnnumberedInternalError) {
  CopyCut(m_szClassName, className);
  CopyCut(m_szMethodName, methodName);
  CopyCut(m_szInformation, information);
}

CQZRAPI_Exception::CQZRAPI_Exception(const TCHAR* className, const TCHAR* methodName, uint32_t errorCode,
                                     DWORD win32Error)
    : m_eErrorCode(errorCode) {
  CopyCut(m_szClassName, className);
  CopyCut(m_szMethodName, methodName);
  if (errorCode == QZRAPI_E_FILE_SYSTEM) m_dwWin32Error = win32Error ? win32Error : GetLastError();
}

CQZRAPI_Exception::CQZRAPI_Exception(const TCHAR* className, const TCHAR* methodName, int32_t detailCode)
    : m_liDetailCode(detailCode), m_eErrorCode(QZRAPI_E_INTERNAL), m_dwInternalError(kUnnumberedInternalError) {
  CopyCut(m_szClassName, className);
  CopyCut(m_szMethodName, methodName);
}

CQZRAPI_Exception::CQZRAPI_Exception(uint32_t internalError, const TCHAR* information)
    : m_eErrorCode(QZRAPI_E_INTERNAL), m_dwInternalError(internalError) {
  CopyCut(m_szInformation, information);
}

CQZRAPI_Exception::CQZRAPI_Exception(uint32_t errorCode) : m_eErrorCode(errorCode) {
  CopyCut(m_szClassName, u"Unspecified");
  CopyCut(m_szMethodName, u"Unspecified");
}

const char* QZRAPIErrorTableText(uint32_t code) {
  if (code < kQZRAPIFirstError || code > kQZRAPILastError) return nullptr;
  return kErrorTexts[code - kQZRAPIFirstError];
}

std::u16string BuildErrorText(const CQZRAPI_Exception& exception, QZRAPIErrorTable tableKind) {
  const std::string className = win32::ToUtf8(exception.m_szClassName);
  const std::string methodName = win32::ToUtf8(exception.m_szMethodName);
  const uint32_t code = exception.m_eErrorCode;
  const bool ownText = code != QZRAPI_E_FTD2XX || tableKind == QZRAPIErrorTable::Live;
  const char* table = ownText ? QZRAPIErrorTableText(code) : nullptr;
  std::string text;
  if (!table) {
    text = Format("QZRAPI unknown error 0x%08X in class %s.", code, className.c_str());
  } else if (code == QZRAPI_E_INTERNAL) {
    text = Format(table, exception.m_dwInternalError, className.c_str());
  } else if (code == QZRAPI_E_FILE_SYSTEM) {
    text = Format(table, exception.m_dwWin32Error, win32::SystemErrorText(exception.m_dwWin32Error).c_str());
  } else if (code == QZRAPI_E_ALLOC_MEMORY && !className.empty()) {
    text = methodName.empty() ? Format("Error allocating memory in %s.", className.c_str())
                              : Format("Error allocating memory in %s::%s.", className.c_str(), methodName.c_str());
  } else {
    text = table;
  }
  return win32::FromUtf8(text);
}

std::u16string FormatWaitResult(DWORD waitResult) {
  if (waitResult == 0x80) return u"WAIT_ABANDONED";
  if (waitResult == 258) return u"WAIT_TIMEOUT";
  if (waitResult == 0xFFFFFFFF)
    return win32::FromUtf8(Format("WAIT_FAILED --- GetLastError() = %d", static_cast<int>(GetLastError())));
  return win32::FromUtf8(Format("WAIT_OBJECT_%d", static_cast<int>(waitResult)));
}

const TCHAR* GetProtocolDisplayName(int32_t protocolType) {
  switch (protocolType) {
    case 1: return u"Voradori";
    case 2: return u"Somnexa";
    case 3: return u"Brevant";
    case 4: return u"Lumeric";
    case 5: return u"Corvix3";
    case 6: return u"Quorvel Aurelon";
    case 7: return u"Dravik Aurelon";
    case 9: return u"Corvix Aurelon";
    case 10: return u"Zentr V1.0";
    default: return u"Unknown";
  }
}

const TCHAR* GetModelDisplayName(int32_t modelType) {
  switch (modelType) {
    case 1: return u"Corvix3";
    case 2: return u"Corvix3G";
    case 3: return u"Quorvel+";
    case 4: return u"Quorvel2";
    case 5: return u"Quorvel Aurelon";
    case 6: return u"Dravik Aurelon";
    case 7: return u"Corvix Aurelon / Tarnel";
    case 9: return u"Quorvel5 Aurelon";
    case 10: return u"Zentr Device";
    default: return u"Unknown";
  }
}
