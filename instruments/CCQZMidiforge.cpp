/*
 * Turns each method into a call on the control by dispatch id. The ids and parameter types must
 * match the control's own interface, as the compiler cannot check them.
 */
#include "instruments/CCQZMidiforge.h"

#include "mfc/EventSinkMap.h"

namespace {
enum : DISPID { kPlay = 2, kStop = 3, kInstrumentCount = 5, kMuteInstrument = 6, kInstrumentName = 9, kRepeats = 12,
                kSetFileName = 13 };
}  // namespace

BOOL CCQZMidiforge::SetFileName(LPCTSTR path) {
  // One type byte per argument, in order. InvokeHelper reads its variable arguments by these
  // bytes, so they must agree with what is passed.
  static const BYTE kParams[] = VTS_BSTR;
  BOOL loaded = FALSE;
  InvokeHelper(kSetFileName, DISPATCH_METHOD, VT_BOOL, &loaded, kParams, path);
  return loaded;
}

void CCQZMidiforge::Play() { InvokeHelper(kPlay, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr); }

void CCQZMidiforge::Stop() { InvokeHelper(kStop, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr); }

void CCQZMidiforge::MuteInstrument(short part, long mode) {
  static const BYTE kParams[] = VTS_I2 VTS_I4;
  InvokeHelper(kMuteInstrument, DISPATCH_METHOD, VT_EMPTY, nullptr, kParams, part, mode);
}

CString CCQZMidiforge::GetInstrumentName(short part) {
  static const BYTE kParams[] = VTS_I2;
  CString name;
  // A property read that takes an argument, which GetProperty cannot pass.
  InvokeHelper(kInstrumentName, DISPATCH_PROPERTYGET, VT_BSTR, &name, kParams, part);
  return name;
}

short CCQZMidiforge::GetInstrumentCount() {
  short count = 0;
  GetProperty(kInstrumentCount, VT_I2, &count);
  return count;
}

void CCQZMidiforge::SetRepeats(long repeats) { SetProperty(kRepeats, VT_I4, repeats); }
