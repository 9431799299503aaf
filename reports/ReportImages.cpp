/*
 * Turns the bitmap on the clipboard into a JPEG file by way of GDI+. SaveClipboardImage leads: it
 * waits for the clipboard, chooses a target name, has the bitmap encoded while the clipboard is
 * still open, then closes it and lets waiting messages run. The encoder is looked up by MIME type
 * at each save. Failures come back as an empty path.
 */
#include "reports/ReportImages.h"

#include <vector>

#include "datafiles/Formatting.h"
#include "gdi/Gdi.h"
#include "gdi/GdiPlus.h"
#include "win32/FileApi.h"
#include "win32/Thread.h"
#include "win32/Time.h"
#include "win32/UserClipboard.h"

namespace {

constexpr DWORD kClipboardRetryMs = 100;
constexpr ULONGLONG kClipboardPatienceMs = 5000;
constexpr DWORD kSettleMs = 10;
constexpr ULONG kHighestQuality = 100;

CString TargetPath(const CString& folder, bool useTempName, const CString& fileName) {
  if (!useTempName) return folder + fileName;
  TCHAR path[MAX_PATH] = {};
  // With 0 as its number GetTempFileName finds a free name and creates an empty file under it, so
  // the name is already reserved when the JPEG is written over that file.
  if (GetTempFileName(folder, _T("grh"), 0, path) == 0) return CString();
  return path;
}

}  // namespace

// Another program may hold the clipboard for a moment: wait for it, but
// not for ever (a program that never lets go would hang the report).
bool OpenClipboardWaiting(HWND owner) {
  const ULONGLONG start = GetTickCount64();
  while (!OpenClipboard(owner)) {
    // The clock is checked after a failed try, so the clipboard is tried at least once, then about
    // every 100 ms until 5000 ms have passed.
    if (GetTickCount64() - start >= kClipboardPatienceMs) return false;
    Sleep(kClipboardRetryMs);
  }
  return true;
}

// clsid is written on a match alone; after -1 it still holds what the caller put there.
int GetEncoderClsid(const char16_t* mimeType, CLSID* clsid) {
  UINT count = 0;
  UINT size = 0;
  if (GdipGetImageEncodersSize(&count, &size) != Gdiplus::Ok || count == 0 || size == 0) return -1;
  std::vector<Gdiplus::ImageCodecInfo> encoders(count);
  if (GdipGetImageEncoders(count, size, encoders.data()) != Gdiplus::Ok) return -1;
  for (UINT index = 0; index < count; ++index) {
    if (std::u16string_view(encoders[index].MimeType) != mimeType) continue;
    *clsid = encoders[index].Clsid;
    return static_cast<int>(index);
  }
  return -1;
}

bool SaveBitmapAsJpeg(HBITMAP bitmap, const CString& path) {
  CLSID encoder{};
  if (GetEncoderClsid(u"image/jpeg", &encoder) < 0) return false;
  GpBitmap* picture = nullptr;
  if (GdipCreateBitmapFromHBITMAP(bitmap, nullptr, &picture) != Gdiplus::Ok) return false;
  ULONG quality = kHighestQuality;
  Gdiplus::EncoderParameters parameters{};
  parameters.Count = 1;
  parameters.Parameter[0].Guid = Gdiplus::EncoderQuality;
  parameters.Parameter[0].Type = Gdiplus::EncoderParameterValueTypeLong;
  parameters.Parameter[0].NumberOfValues = 1;
  // GDI+ takes the value by pointer, so quality must live until the save has returned.
  parameters.Parameter[0].Value = &quality;
  const bool saved = GdipSaveImageToFile(picture, path.GetString(), &encoder, &parameters) == Gdiplus::Ok;
  // The picture is disposed whether or not the save worked. The HBITMAP is left alone, as it
  // belongs to the caller.
  GdipDisposeImage(picture);
  return saved;
}

CString SaveClipboardImage(const CString& folder, const CString& subfolder, bool useTempName, int* width, int* height,
                           const CString& fileName) {
  if (!OpenClipboardWaiting(nullptr)) return CString();
  CString path;
  // The clipboard owns this handle: it must not be deleted here and may be used only until
  // CloseClipboard, so measuring and encoding both come before the close.
  auto bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
  if (bitmap) {
    BITMAP info{};
    GetObject(bitmap, sizeof info, &info);
    // The size is given before the file is written, so the caller can receive it together with an
    // empty path.
    if (width) *width = info.bmWidth;
    if (height) *height = info.bmHeight;
    CString target = folder + subfolder;
    if (target.Right(1) != _T("\\")) target += _T("\\");
    // CreateDirectory makes the last level only, so folder itself must exist already.
    if (GetFileAttributes(target) == INVALID_FILE_ATTRIBUTES) CreateDirectory(target, nullptr);
    path = TargetPath(target, useTempName, fileName);
    if (!path.IsEmpty() && !SaveBitmapAsJpeg(bitmap, path)) path.Empty();
  }
  CloseClipboard();
  PumpWaitingMessages();
  // The chart that put a bitmap there gets a moment before it is asked for
  // the next one; an empty clipboard has no chart to wait for.
  if (bitmap) Sleep(kSettleMs);
  return path;
}
