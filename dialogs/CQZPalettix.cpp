#include "dialogs/CQZPalettix.h"

const CLSID& CQZPalettix::GetClsid() {
  static const CLSID clsid = {0x7B141959, 0x9E98, 0x4B46, {0x97, 0x88, 0x7C, 0x53, 0x31, 0x7A, 0xDD, 0x20}};
  return clsid;
}

BOOL CQZPalettix::Create(LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateControl(GetClsid(), windowName, style, rect, parent, id);
}

short CQZPalettix::GetNumColors() const {
  short count = 0;
  GetProperty(7, VT_I2, &count);
  return count;
}

short CQZPalettix::GetIndex() const {
  short index = 0;
  GetProperty(6, VT_I2, &index);
  return index;
}
