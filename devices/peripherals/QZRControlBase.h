// What the device controls share beyond the live control's error pieces:
// their error descriptions, reporting to COM, the Version property read from
// their own module and the date functions of their records.
#pragma once

#include <string>

#include "com/ComTypes.h"
#include "com/Unknown.h"
#include "devices/live/CQZRAPI_Exception.h"
#include "devices/live/QZRSessionTypes.h"
#include "win32/WinTypes.h"

// The description of an exception, as the device controls compose it (at
// most 1024 characters).
std::u16string ComposeQZRAPIDescription(const CQZRAPI_Exception& exception);

// Sets the thread's COM error object (source: the ProgID of `clsid`, GUID
// `iid`) for the exception and answers its code.
HRESULT ReportQZRAPIException(REFCLSID clsid, REFIID iid, const CQZRAPI_Exception& exception);
// The same for a bare code thrown by the control's own member `method`.
HRESULT ReportQZRAPIError(REFCLSID clsid, REFIID iid, const TCHAR* controlClass, const TCHAR* method, uint32_t code);

// The `Version` property: major, minor and fourth part of the file version of
// the module at `modulePath`, failures reported as "get_Version" errors.
// The four parts of the file version of the module file at `path` (major,
// minor, build, revision); false when it has none.
bool QZRReadFileVersion(const std::u16string& path, WORD parts[4]);

HRESULT GetQZRModuleVersion(REFCLSID clsid, REFIID iid, const std::u16string& modulePath, DWORD* version);

// A DATE that a conversion rejected.
inline constexpr DATE kQZRInvalidDate = -657435.0;
// What a part query answers for an invalid DATE.
inline constexpr int32_t kQZRInvalidDatePart = static_cast<int32_t>(0x80000000);

bool QZRIsValidDate(DATE date);
enum class QZRDatePart { Year, Month, Day, Hour, Minute, Second };
int32_t QZRGetDatePart(DATE date, QZRDatePart part);
DATE QZRMakeDate(int year, int month, int day, int hour, int minute, int second);
// The local date and time now, hundredths from the milliseconds.
T_DATETIME QZRGetLocalDateTime();
