// Helpers every COM method and engine class of the live encoder control
// share: turning a caught engine error into a COM error, the control's own
// texts by number, its file version, and a wait that keeps the thread's
// window messages flowing.
#pragma once

#include <string>

#include "com/Unknown.h"
#include "devices/live/CQZRAPI_Exception.h"
#include "win32/WinTypes.h"

// Publishes the text of `exception` as the thread's COM error information
// (the class's ProgID as source, `iid` as GUID) and answers its code, or
// DISP_E_EXCEPTION when the code is 0. Never fails towards its caller.
HRESULT ReportException(REFCLSID clsid, REFIID iid, const CQZRAPI_Exception& exception);
// The same with a description composed by the caller.
HRESULT ReportErrorText(REFCLSID clsid, REFIID iid, HRESULT code, const std::u16string& text);

// Loads text number `id` into `text`; answers its length, or 0 when the
// number is unknown and "<STRING_nnnnn_NOT_FOUND>" was put in its place.
int LoadResourceText(std::u16string& text, UINT id);

// Major and minor in the top bytes, the fourth part in the low word.
DWORD PackModuleVersion(const WORD parts[4]);

// The control's file version: packed into `version`, and as four parts
// (major, minor, third, fourth) when `parts` is given. Failures are reported
// as COM errors for `clsid`/`iid` and answered.
HRESULT GetModuleVersion(REFCLSID clsid, REFIID iid, DWORD* version, WORD* parts);

// Waits `milliseconds`, dispatching the thread's messages meanwhile. A quit
// message is held back and posted again at the end, so the caller's own
// message loop still sees it.
void WaitPumpingMessages(DWORD milliseconds);
