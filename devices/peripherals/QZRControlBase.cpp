/*
 * Turns device errors into COM error reports, reads file versions and converts DATE values. The
 * reporting functions form a chain: a bare code is wrapped in an exception, the exception becomes
 * text, and text and code go to ReportErrorText together. Both version readers walk the same three
 * Windows calls but differ in how they fail: one answers false, the other reports a COM error.
 */
#include "devices/peripherals/QZRControlBase.h"

#include <vector>

#include "com/OleDate.h"
#include "devices/live/QZRBaseHelpers.h"
#include "win32/Time.h"
#include "win32/Version.h"
#include "win32/WinError.h"

std::u16string ComposeQZRAPIDescription(const CQZRAPI_Exception& exception) {
  return BuildErrorText(exception, QZRAPIErrorTable::Common);
}

HRESULT ReportQZRAPIException(REFCLSID clsid, REFIID iid, const CQZRAPI_Exception& exception) {
  return ReportErrorText(clsid, iid, static_cast<HRESULT>(exception.m_eErrorCode), ComposeQZRAPIDescription(exception));
}

HRESULT ReportQZRAPIError(REFCLSID clsid, REFIID iid, const TCHAR* controlClass, const TCHAR* method, uint32_t code) {
  return ReportQZRAPIException(clsid, iid, CQZRAPI_Exception(controlClass, method, code, 0));
}

namespace {

HRESULT VersionError(REFCLSID clsid, REFIID iid, uint32_t code, DWORD systemError = 0) {
  return ReportQZRAPIException(clsid, iid, CQZRAPI_Exception(u"", u"get_Version", code, systemError));
}

}  // namespace

bool QZRReadFileVersion(const std::u16string& path, WORD parts[4]) {
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSize(path.c_str(), &handle);
  if (!size) return false;
  std::vector<BYTE> block(size);
  if (!GetFileVersionInfo(path.c_str(), handle, size, block.data())) return false;
  // VerQueryValue points this into block, so the parts are copied out before block goes out of
  // scope.
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (!VerQueryValue(block.data(), u"\\", reinterpret_cast<LPVOID*>(&fixed), &length) || length < sizeof *fixed)
    return false;
  // Each DWORD packs two parts, high word first: 0x00020005 in dwFileVersionMS gives 2 and 5.
  parts[0] = HIWORD(fixed->dwFileVersionMS);
  parts[1] = LOWORD(fixed->dwFileVersionMS);
  parts[2] = HIWORD(fixed->dwFileVersionLS);
  parts[3] = LOWORD(fixed->dwFileVersionLS);
  return true;
}

// *version is written only on success. A file without version data and one without the fixed block
// both report 0x80040101, while a failed read also carries GetLastError.
HRESULT GetQZRModuleVersion(REFCLSID clsid, REFIID iid, const std::u16string& modulePath, DWORD* version) {
  if (!version) return VersionError(clsid, iid, 0x800400FE);
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSize(modulePath.c_str(), &handle);
  if (!size) return VersionError(clsid, iid, 0x80040101);
  std::vector<BYTE> block(size);
  if (!GetFileVersionInfo(modulePath.c_str(), handle, size, block.data()))
    return VersionError(clsid, iid, QZRAPI_E_FILE_SYSTEM, GetLastError());
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (!VerQueryValue(block.data(), u"\\", reinterpret_cast<LPVOID*>(&fixed), &length) || length < sizeof *fixed)
    return VersionError(clsid, iid, 0x80040101);
  const WORD parts[4] = {HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
                         HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS)};
  *version = PackModuleVersion(parts);
  return S_OK;
}

// The range is 1 January 100 to 31 December 9999, both bounds included. NaN fails the comparisons,
// and so does kQZRInvalidDate, which lies one day below the lower bound.
bool QZRIsValidDate(DATE date) { return date >= -657434.0 && date <= 2958465.0; }

int32_t QZRGetDatePart(DATE date, QZRDatePart part) {
  com::DateFields fields;
  if (!QZRIsValidDate(date) || !com::SplitDate(date, com::DateRounding::Second, fields)) return kQZRInvalidDatePart;
  switch (part) {
    case QZRDatePart::Year: return fields.year;
    case QZRDatePart::Month: return fields.month;
    case QZRDatePart::Day: return fields.day;
    case QZRDatePart::Hour: return fields.hour;
    case QZRDatePart::Minute: return fields.minute;
    case QZRDatePart::Second: return fields.second;
  }
  return kQZRInvalidDatePart;
}

// Fields that DateFromFields refuses give kQZRInvalidDate, which QZRGetDatePart in turn answers
// with kQZRInvalidDatePart.
DATE QZRMakeDate(int year, int month, int day, int hour, int minute, int second) {
  com::DateFields fields;
  fields.year = year;
  fields.month = month;
  fields.day = day;
  fields.hour = hour;
  fields.minute = minute;
  fields.second = second;
  DATE date = 0;
  return com::DateFromFields(fields, date) ? date : kQZRInvalidDate;
}

T_DATETIME QZRGetLocalDateTime() {
  SYSTEMTIME now{};
  // One clock reading fills both date and time, so they cannot straddle midnight. Hundredths are
  // truncated: 999 ms gives 99.
  GetLocalTime(&now);
  return {{now.wYear, static_cast<uint8_t>(now.wMonth), static_cast<uint8_t>(now.wDay)},
          {static_cast<uint8_t>(now.wHour), static_cast<uint8_t>(now.wMinute), static_cast<uint8_t>(now.wSecond),
           static_cast<uint8_t>(now.wMilliseconds / 10)}};
}
