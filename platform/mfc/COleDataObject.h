// The data of a drop as a drop target's handlers read it: the formats on
// offer, a file list as CF_HDROP before a text as CF_UNICODETEXT, each
// handed out as a new global memory block that the reader frees.
#pragma once

#include <vector>

#include "win32/ShellDrop.h"

using CLIPFORMAT = WORD;

struct FORMATETC {
  CLIPFORMAT cfFormat;
  void* ptd;
  DWORD dwAspect;
  LONG lindex;
  DWORD tymed;
};
#define DVASPECT_CONTENT 1
#define TYMED_HGLOBAL 1

class COleDataObject {
 public:
  COleDataObject() = default;
  // `point`: where the data was dropped, in the target window's client
  // coordinates (a file list's block carries it).
  COleDataObject(win32::DroppedData data, POINT point) : data_(std::move(data)), point_(point) {}

  void BeginEnumFormats() { next_ = 0; }
  // The next format on offer; FALSE after the last.
  BOOL GetNextFormat(FORMATETC* format);
  BOOL IsDataAvailable(CLIPFORMAT format, FORMATETC* = nullptr) const;
  // A new block of the data in that format, or null when it is not on offer.
  HGLOBAL GetGlobalData(CLIPFORMAT format, FORMATETC* = nullptr) const;

 private:
  std::vector<CLIPFORMAT> Formats() const;

  win32::DroppedData data_;
  POINT point_{};
  size_t next_ = 0;
};
