// The program-wide live encoder control of the quick scan program, and the
// one way every call reaches it: a missing control and a failed call both
// become a _com_error carrying the control's description of the failure.
#pragma once

#include "com/BstrT.h"
#include "com/ComError.h"
#include "devices/live/IQZRLive.h"
#include "mfc/CString.h"

namespace glancer {

// The held control (null while none could be created). Setting it takes
// over one reference and releases the one held before.
IQZRLive* LiveControl();
void SetLiveControl(IQZRLive* live);

// Throws for a failed status, with the thread's error record as description.
void Check(HRESULT hr);
// The control; throws E_POINTER while there is none.
IQZRLive& Live();

template <class T>
T Get(HRESULT (IQZRLive::*member)(LONG, T*), LONG handle) {
  T value{};
  Check((Live().*member)(handle, &value));
  return value;
}

template <class T>
T Get(HRESULT (IQZRLive::*member)(T*)) {
  T value{};
  Check((Live().*member)(&value));
  return value;
}

template <class T, class V>
void Put(HRESULT (IQZRLive::*member)(LONG, T), LONG handle, V value) {
  Check((Live().*member)(handle, static_cast<T>(value)));
}

CString SerialNumber(LONG encoder);

// What a COM error shows: its description, or the system's text for its
// code when the control gave none.
CString ErrorText(const _com_error& error);

}  // namespace glancer
