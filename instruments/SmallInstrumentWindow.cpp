/*
 * Builds the dialog template shared by small instruments and supplies the picture shown in it.
 * RegisterTemplate must have run for an id before a dialog can be created from it, and ShowPicture
 * needs that dialog's picture control to exist. The pictures are drawn with GDI on first use and
 * then shared by all instruments.
 */
#include "instruments/SmallInstrumentWindow.h"

#include "gdi/Gdi.h"

namespace small_instrument {

void RegisterTemplate(UINT templateId, int textId, int pictureId, std::vector<win32::DialogItemTemplate> extra) {
  win32::DialogTemplate dialog;
  dialog.style = WS_CHILD | DS_SETFONT;
  dialog.cx = 32;
  dialog.cy = 38;
  dialog.items.push_back({textId, u"Static", u"", WS_VISIBLE | SS_CENTER, 0, 0, 1, 32, 9});
  dialog.items.push_back({pictureId, u"Static", u"", WS_VISIBLE | SS_BITMAP | SS_CENTERIMAGE, 0, 4, 11, 24, 24});
  // Extra controls come after the text and the picture, so those two keep their places at the
  // front of the template.
  for (auto& item : extra) dialog.items.push_back(std::move(item));
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(templateId), std::move(dialog));
}

namespace {

constexpr int kSide = 32;

void DrawSwitch(HDC dc) {
  HPEN pen = CreatePen(PS_SOLID, 3, RGB(40, 40, 40));
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, 2, 22, nullptr);
  LineTo(dc, 10, 22);
  LineTo(dc, 22, 12);
  MoveToEx(dc, 22, 22, nullptr);
  LineTo(dc, 30, 22);
  SelectObject(dc, old);
  DeleteObject(pen);
}

void DrawMusic(HDC dc) {
  HBRUSH ink = CreateSolidBrush(RGB(40, 40, 40));
  // Only the ellipses use the selected brush; FillRect is handed its brush directly.
  HGDIOBJ oldBrush = SelectObject(dc, ink);
  Ellipse(dc, 4, 20, 13, 28);
  Ellipse(dc, 18, 17, 27, 25);
  RECT stem1{11, 6, 13, 24}, stem2{25, 3, 27, 21}, beam{11, 3, 27, 7};
  FillRect(dc, &stem1, ink);
  FillRect(dc, &stem2, ink);
  FillRect(dc, &beam, ink);
  SelectObject(dc, oldBrush);
  DeleteObject(ink);
}

// Drawn once per kind and kept for the program's life: every instrument of
// the kind shows the same picture.
HBITMAP MakePicture(Picture kind) {
  // One plane at 32 bits per pixel, so the bitmap has its colours without depending on a device
  // context.
  HBITMAP picture = CreateBitmap(kSide, kSide, 1, 32, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, picture);
  RECT all{0, 0, kSide, kSide};
  FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
  if (kind == Picture::kSwitch)
    DrawSwitch(dc);
  else
    DrawMusic(dc);
  // The bitmap must be out of the context before DeleteDC, and the old brush or pen is likewise
  // put back before its own is deleted.
  SelectObject(dc, old);
  DeleteDC(dc);
  return picture;
}

}  // namespace

void ShowPicture(CWnd& instrument, int pictureId, Picture kind) {
  // Both pictures are made at the first call, whichever kind is asked for.
  static const HBITMAP switchPicture = MakePicture(Picture::kSwitch);
  static const HBITMAP musicPicture = MakePicture(Picture::kMusic);
  if (CWnd* picture = instrument.GetDlgItem(pictureId))
    picture->SendMessage(STM_SETIMAGE, IMAGE_BITMAP,
                         reinterpret_cast<LPARAM>(kind == Picture::kSwitch ? switchPicture : musicPicture));
}

}  // namespace small_instrument
