// The one error object of the live encoder engine, thrown by value. Its code
// is one of the control's own error codes; BuildErrorText gives the fixed
// text a client sees.
#pragma once

#include <string>

#include "win32/WinTypes.h"

enum _T_QZRAPIErrors : uint32_t {
  QZRAPI_E_OBJECT_GONE = 0x800400DB,
  QZRAPI_E_ILLEGAL_ENCODER_HND = 0x800400DD,
  QZRAPI_E_ILLEGAL_CHANNEL_HND = 0x800400DE,
  QZRAPI_E_MAX_CHANNELS = 0x800400DF,
  QZRAPI_E_MAX_ENCODERS = 0x800400E0,
  QZRAPI_E_INVALID_PROPERTY = 0x800400E1,
  QZRAPI_E_NULL_POINTER = 0x800400E4,
  QZRAPI_E_INTERNAL = 0x800400E5,
  QZRAPI_E_CONNECTION_UNKNOWN = 0x800400E7,
  QZRAPI_E_OPEN_CONNECTION = 0x800400E8,
  QZRAPI_E_CHANNEL_INDEX = 0x800400EB,
  QZRAPI_E_FILE_SYSTEM = 0x800400ED,
  QZRAPI_E_ALLOC_MEMORY = 0x800400F0,
  QZRAPI_E_ALLOC_CHANNEL = 0x800400F1,
  QZRAPI_E_ALLOC_DEVICE = 0x800400F2,
  QZRAPI_E_ALLOC_ENCODER = 0x800400F3,
  QZRAPI_E_NOT_IMPLEMENTED = 0x800400F6,
  QZRAPI_E_NOT_SUPPORTED = 0x800400FA,
  QZRAPI_E_FTD2XX = 0x80040102,
};

constexpr uint32_t kQZRAPIFirstError = 0x800400DB;
constexpr uint32_t kQZRAPILastError = 0x8004010B;

class CQZRAPI_Exception {
 public:
  // Internal error 59 with an information text.
  CQZRAPI_Exception(const TCHAR* className, const TCHAR* methodName, const TCHAR* information);
  // A given code with internal error 0; the system error is kept only for
  // the file-system error (and taken from the thread when 0).
  CQZRAPI_Exception(const TCHAR* className, const TCHAR* methodName, uint32_t errorCode, DWORD win32Error);
  // Internal error 59 with a detail code.
  CQZRAPI_Exception(const TCHAR* className, const TCHAR* methodName, int32_t detailCode);
  // An internal error of the given number.
  CQZRAPI_Exception(uint32_t internalError, const TCHAR* information);
  // A bare code from an unspecified place.
  explicit CQZRAPI_Exception(uint32_t errorCode);
  virtual ~CQZRAPI_Exception() = default;

  int32_t m_liDetailCode = 0;
  TCHAR m_szClassName[64] = {};
  TCHAR m_szMethodName[64] = {};
  TCHAR m_szInformation[128] = {};
  DWORD m_dwWin32Error = 0;
  uint32_t m_eErrorCode = 0;
  uint32_t m_dwInternalError = 0;
};

// Which controls' table composes the text: the live control gives 0x80040102
// a text of its own, the other device controls describe it as unknown.
enum class QZRAPIErrorTable { Live, Common };
// The text a client is shown for an exception (at most 1023 characters).
std::u16string BuildErrorText(const CQZRAPI_Exception& exception, QZRAPIErrorTable table = QZRAPIErrorTable::Live);
// The fixed table text of a code, or null outside the table.
const char* QZRAPIErrorTableText(uint32_t code);
// "WAIT_TIMEOUT", "WAIT_OBJECT_0" ... for a wait result.
std::u16string FormatWaitResult(DWORD waitResult);
// Display names of protocol and encoder model types ("Unknown" for others).
const TCHAR* GetProtocolDisplayName(int32_t protocolType);
const TCHAR* GetModelDisplayName(int32_t modelType);
