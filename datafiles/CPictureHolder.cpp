/*
 * Keeps at most one GDI bitmap, which both loaders store through Take and Render draws through a
 * temporary memory DC.
 */
#include "datafiles/CPictureHolder.h"

#include "win32/FileApi.h"
#include "win32/Module.h"

// Takes ownership of the handle. The old bitmap goes first, so a null handle leaves the holder
// empty and answers false.
bool CPictureHolder::Take(HANDLE bitmap) {
  m_picture.DeleteObject();
  return bitmap && m_picture.Attach(static_cast<HBITMAP>(bitmap));
}

bool CPictureHolder::LoadFromResource(UINT id) {
  Release();
  return Take(::LoadImage(GetModuleHandle(nullptr), MAKEINTRESOURCE(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
}

bool CPictureHolder::LoadFromFile(LPCTSTR path) {
  const HANDLE file = CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  // A file that cannot be opened leaves the previous picture in place; one that opens but cannot
  // be read as a bitmap loses it in Take.
  if (file == INVALID_HANDLE_VALUE) return false;
  // Held open while the picture is read, so nobody writes it meanwhile.
  const bool loaded = Take(::LoadImage(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  CloseHandle(file);
  return loaded;
}

CSize CPictureHolder::GetSize(CDC*) const {
  if (!HasPicture()) return CSize(0, 0);
  BITMAP dimensions{};
  m_picture.GetBitmap(&dimensions);
  return CSize(dimensions.bmWidth, dimensions.bmHeight);
}

bool CPictureHolder::Render(CDC* dc, const CRect& rect) const {
  if (!HasPicture()) {
    dc->FillSolidRect(&rect, ::GetSysColor(COLOR_ACTIVECAPTION));
    return false;
  }
  const CSize size = GetSize(dc);
  CRect target = rect;
  if (target.IsRectNull()) target = CRect(CPoint(0, 0), size);
  CDC source;
  source.CreateCompatibleDC(dc);
  const HGDIOBJ previous = source.SelectObject(m_picture.GetSafeHandle());
  const int mode = dc->SetStretchBltMode(COLORONCOLOR);
  dc->StretchBlt(target.left, target.top, target.Width(), target.Height(), &source, 0, 0, size.cx, size.cy, SRCCOPY);
  dc->SetStretchBltMode(mode);
  // The bitmap must leave the memory DC before that DC goes, since GDI does not delete a bitmap
  // that is still selected.
  source.SelectObject(previous);
  return true;
}
