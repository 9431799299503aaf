// What a movie does with the player's Flash control, for the tests: its
// FSCommand call, fired through the control's event as the control fires
// it, and a variable read back as the movie's script would read it.
#pragma once

#include "com/Bstr.h"
#include "com/Variant.h"
#include "mfc/COleControlSite.h"
#include "mfc/CWnd.h"

namespace link_test {

inline void FireFSCommand(CWnd* flash, const char16_t* command, const char16_t* arguments) {
  VARIANT args[2];
  VariantInit(&args[0]);
  VariantInit(&args[1]);
  args[1].vt = args[0].vt = VT_BSTR;
  args[1].bstrVal = SysAllocString(command);  // arguments go last to first
  args[0].bstrVal = SysAllocString(arguments);
  DISPPARAMS params{args, nullptr, 2, 0};
  COleControlSite::FromHandle(flash->m_hWnd)->FireEvent(150, &params);
  VariantClear(&args[0]);
  VariantClear(&args[1]);
}

inline CString MovieVariable(CWnd* flash, const CString& name) {
  static const BYTE kArgs[] = VTS_BSTR;
  CString value;
  flash->InvokeHelper(152, DISPATCH_METHOD, VT_BSTR, &value, kArgs, name.GetString());
  return value;
}

}  // namespace link_test
