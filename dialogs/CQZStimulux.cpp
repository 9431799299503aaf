#include "dialogs/CQZStimulux.h"

#include <cstdarg>

#include "mfc/COleControlSite.h"
#include "mfc/EventSinkMap.h"
#include "mfc/Exceptions.h"

const CLSID& CQZStimulux::GetClsid() {
  static const CLSID clsid = {0x8137771F, 0xDA46, 0x4DF9, {0xBF, 0x0B, 0xE7, 0xF7, 0x11, 0x92, 0xDD, 0x20}};
  return clsid;
}

BOOL CQZStimulux::Create(LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateControl(GetClsid(), windowName, style, rect, parent, id);
}

namespace {

// Runs one late-bound call on the control; a refused call (or no control)
// leaves the result as it was.
template <class Invoke>
void Guarded(const CWnd& control, Invoke invoke) {
  if (control.GetControlSite() == nullptr) return;
  try {
    invoke();
  } catch (CException* e) {
    e->Delete();
  }
}

}  // namespace

void CQZStimulux::Call(DISPID id) {
  Guarded(*this, [&] { InvokeHelper(id, DISPATCH_METHOD, VT_EMPTY, nullptr, reinterpret_cast<const BYTE*>(VTS_NONE)); });
}

void CQZStimulux::Put(DISPID id, VARTYPE type, ...) {
  if (GetControlSite() == nullptr) return;
  const BYTE kinds[2] = {static_cast<BYTE>(type), 0};
  va_list args;
  va_start(args, type);
  try {
    GetControlSite()->InvokeHelperV(id, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, kinds, args);
  } catch (CException* e) {
    e->Delete();
  }
  va_end(args);
}

void CQZStimulux::PutIndexed(DISPID id, short slot, short value) {
  static const BYTE kParameters[] = VTS_I2 VTS_I2;
  Guarded(*this, [&] { InvokeHelper(id, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, kParameters, slot, value); });
}

BOOL CQZStimulux::GetBool(DISPID id) const {
  BOOL value = FALSE;
  Guarded(*this, [&] { GetProperty(id, VT_BOOL, &value); });
  return value;
}

BOOL CQZStimulux::CallWithPath(DISPID id, short index, const CString& path) {
  static const BYTE kParameters[] = VTS_I2 VTS_BSTR;
  BOOL loaded = FALSE;
  Guarded(*this, [&] {
    InvokeHelper(id, DISPATCH_METHOD, VT_BOOL, &loaded, kParameters, index, static_cast<LPCTSTR>(path));
  });
  return loaded;
}

void CQZStimulux::SetStimDuration(short slot, float seconds) {
  static const BYTE kParameters[] = VTS_I2 VTS_R4;
  Guarded(*this, [&] {
    InvokeHelper(13, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, kParameters, slot, static_cast<double>(seconds));
  });
}

void CQZStimulux::SetCycleData(BOOL lastCycle, BOOL targetType, float iri, float isi) {
  static const BYTE kParameters[] = VTS_BOOL VTS_BOOL VTS_R4 VTS_R4;
  Guarded(*this, [&] {
    InvokeHelper(14, DISPATCH_METHOD, VT_EMPTY, nullptr, kParameters, lastCycle, targetType,
                 static_cast<double>(iri), static_cast<double>(isi));
  });
}

BOOL CQZStimulux::SetFullScreenMode(BOOL on) {
  static const BYTE kParameters[] = VTS_BOOL;
  BOOL done = FALSE;
  Guarded(*this, [&] { InvokeHelper(19, DISPATCH_METHOD, VT_BOOL, &done, kParameters, on); });
  return done;
}

BOOL CQZStimulux::SystemMemUsed(short index) {
  static const BYTE kParameters[] = VTS_I2;
  BOOL used = FALSE;
  Guarded(*this, [&] { InvokeHelper(21, DISPATCH_METHOD, VT_BOOL, &used, kParameters, index); });
  return used;
}

void CQZStimulux::SetStartInFullScreen(BOOL on) {
  static const BYTE kParameters[] = VTS_BOOL;
  Guarded(*this, [&] { InvokeHelper(22, DISPATCH_METHOD, VT_EMPTY, nullptr, kParameters, on); });
}

void CQZStimulux::PlayGeneratedSound(short audioType, float toneHz, float durationMs, float repetitionHz) {
  static const BYTE kParameters[] = VTS_I2 VTS_R4 VTS_R4 VTS_R4;
  Guarded(*this, [&] {
    InvokeHelper(23, DISPATCH_METHOD, VT_EMPTY, nullptr, kParameters, audioType, static_cast<double>(toneHz),
                 static_cast<double>(durationMs), static_cast<double>(repetitionHz));
  });
}

void CQZStimulux::SetGeneratedSound(short slot, short audioType, float toneHz, float durationMs, float repetitionHz) {
  static const BYTE kParameters[] = VTS_I2 VTS_I2 VTS_R4 VTS_R4 VTS_R4;
  Guarded(*this, [&] {
    InvokeHelper(24, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, kParameters, slot, audioType,
                 static_cast<double>(toneHz), static_cast<double>(durationMs), static_cast<double>(repetitionHz));
  });
}

short CQZStimulux::GetDirectXError() {
  short code = 0;
  Guarded(*this, [&] {
    InvokeHelper(26, DISPATCH_METHOD, VT_I2, &code, reinterpret_cast<const BYTE*>(VTS_NONE));
  });
  return code;
}

BOOL CQZStimulux::ReinitDirectSound(BOOL useAVSyncOnly) {
  static const BYTE kParameters[] = VTS_BOOL;
  BOOL done = FALSE;
  Guarded(*this, [&] { InvokeHelper(31, DISPATCH_METHOD, VT_BOOL, &done, kParameters, useAVSyncOnly); });
  return done;
}

void CQZStimulux::SetNumberOfGroupImages(short slot, short count) {
  static const BYTE kParameters[] = VTS_I2 VTS_I2;
  Guarded(*this, [&] { InvokeHelper(33, DISPATCH_METHOD, VT_EMPTY, nullptr, kParameters, slot, count); });
}

BOOL CQZStimulux::SetGroupFileName(short slot, short index, const CString& path) {
  static const BYTE kParameters[] = VTS_I2 VTS_I2 VTS_BSTR;
  BOOL loaded = FALSE;
  Guarded(*this, [&] {
    InvokeHelper(34, DISPATCH_METHOD, VT_BOOL, &loaded, kParameters, slot, index, static_cast<LPCTSTR>(path));
  });
  return loaded;
}

void CQZStimulux::SetVisualStimSelection(short slot, short selection) {
  static const BYTE kParameters[] = VTS_I2 VTS_I2;
  Guarded(*this, [&] { InvokeHelper(35, DISPATCH_METHOD, VT_EMPTY, nullptr, kParameters, slot, selection); });
}

void CQZStimulux::SetRandomSeed(short slot, LONG seed) {
  static const BYTE kParameters[] = VTS_I2 VTS_I4;
  Guarded(*this, [&] { InvokeHelper(36, DISPATCH_METHOD, VT_EMPTY, nullptr, kParameters, slot, seed); });
}

void CQZStimulux::SetSessionMode(short mode) {
  static const BYTE kParameters[] = VTS_I2;
  Guarded(*this, [&] { InvokeHelper(37, DISPATCH_METHOD, VT_EMPTY, nullptr, kParameters, mode); });
}
