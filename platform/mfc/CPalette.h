#pragma once

#include "mfc/CGdiObject.h"

class CPalette : public CGdiObject {
 public:
  BOOL CreatePalette(const LOGPALETTE* palette) { return Attach(::CreatePalette(palette)); }
  int GetEntryCount() const {
    WORD count = 0;
    GetObject(sizeof count, &count);
    return count;
  }
  operator HPALETTE() const { return static_cast<HPALETTE>(m_hObject); }
  static CPalette* FromHandle(HPALETTE palette) { return static_cast<CPalette*>(CGdiObject::FromHandle(palette)); }
};
