/*
 * Presents dropped data as a list of clipboard formats, rebuilt by Formats on each query from
 * whichever of files and text is not empty. GetNextFormat walks that list by the index next_,
 * while GetGlobalData checks it before making a block.
 */
#include "mfc/COleDataObject.h"

#include <algorithm>

#include "win32/UserClipboard.h"

std::vector<CLIPFORMAT> COleDataObject::Formats() const {
  std::vector<CLIPFORMAT> formats;
  if (!data_.files.empty()) formats.push_back(CF_HDROP);
  if (!data_.text.empty()) formats.push_back(CF_UNICODETEXT);
  return formats;
}

BOOL COleDataObject::GetNextFormat(FORMATETC* format) {
  const std::vector<CLIPFORMAT> formats = Formats();
  if (next_ >= formats.size()) return FALSE;
  // A null `format` skips the copy, but the position still advances.
  if (format) *format = FORMATETC{formats[next_], nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  ++next_;
  return TRUE;
}

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT format, FORMATETC*) const {
  const std::vector<CLIPFORMAT> formats = Formats();
  return std::find(formats.begin(), formats.end(), format) != formats.end();
}

HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT format, FORMATETC*) const {
  if (!IsDataAvailable(format)) return nullptr;
  if (format == CF_HDROP) return win32::MakeDropFiles(data_.files, point_, false);
  return win32::GlobalText(data_.text);
}
