#include "dialogs/CQZShapemotion.h"

const CLSID& CQZShapemotion::GetClsid() {
  static const CLSID clsid = {0xCB6D9358, 0x13D5, 0x4670, {0x87, 0x78, 0x6E, 0x64, 0x6C, 0x6A, 0xDD, 0x20}};
  return clsid;
}

BOOL CQZShapemotion::Create(LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateControl(GetClsid(), windowName, style, rect, parent, id);
}

double CQZShapemotion::GetValue() const {
  double value = 0.0;
  GetProperty(3, VT_R8, &value);
  return value;
}
