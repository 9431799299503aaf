// The last error of the calibration database, and of the control that
// reports through it: a text number with optional details.
#pragma once

#include <cstdint>
#include <string>

#include "win32/HResult.h"
#include "win32/WinTypes.h"

class CQZRAPILanguageDll;

// Text numbers of the calibration database.
enum SensCalText : UINT {
  kSensCalNoError = 22539,
  kSensCalNoMsxml = 22540,
  kSensCalMissingSensorType = 22545,
  kSensCalMissingUnitType = 22546,
  kSensCalNoMemory = 22547,
  kSensCalDataObjectFailed = 22548,
  kSensCalEnumerationFailed = 22549,
  kSensCalSaveFailed = 22553,
  kSensCalNoLive = 22554,
  kSensCalBadDataPointer = 22555,
  kSensCalNoDatabasePath = 22581,
  kSensCalOpenFailed = 22582,
  kSensCalXmlError = 22583,
};

class CQZRSensCalDbError {
 public:
  enum Flags : uint32_t { kText = 1, kHResult = 2, kSystemError = 4, kDetail = 8 };

  void Set(UINT textNumber);
  void Set(UINT textNumber, HRESULT hr);
  // A text number with the parser's code and reason as detail.
  void SetParserError(UINT textNumber, int32_t parserCode, const std::u16string& reason);

  // The composed text (see the file's description); answers its length.
  size_t GetErrorText(const CQZRAPILanguageDll& language, std::u16string& text) const;

  uint32_t flags = kText;
  UINT textNumber = kSensCalNoError;
  DWORD systemError = 0;
  HRESULT hr = S_OK;
  int32_t parserCode = 0;
  std::u16string detail;
};
