#include "dialogs/CQZScalora.h"

#include "mfc/EventSinkMap.h"

const CLSID& CQZScalora::GetClsid() {
  static const CLSID clsid = {0xA0E225CC, 0x51A8, 0x4157, {0x91, 0xC4, 0x55, 0xAA, 0x65, 0xA9, 0xDD, 0x20}};
  return clsid;
}

BOOL CQZScalora::Create(LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateControl(GetClsid(), windowName, style, rect, parent, id);
}

void CQZScalora::SetMinMax(double minimum, double maximum) {
  static const BYTE kParameters[] = VTS_R8 VTS_R8;
  InvokeHelper(23, DISPATCH_METHOD, VT_EMPTY, nullptr, kParameters, minimum, maximum);
}

double CQZScalora::GetDouble(DISPID id) const {
  double value = 0.0;
  GetProperty(id, VT_R8, &value);
  return value;
}
