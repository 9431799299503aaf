#include "dialogs/CQZMcimotion.h"

const CLSID& CQZMcimotion::GetClsid() {
  static const CLSID clsid = {0xC9AC2D29, 0x3BC5, 0x488B, {0xB2, 0xDA, 0xFA, 0x64, 0x9B, 0x8D, 0xDD, 0x20}};
  return clsid;
}

BOOL CQZMcimotion::Create(LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateControl(GetClsid(), windowName, style, rect, parent, id);
}
