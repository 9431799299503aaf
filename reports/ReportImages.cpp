#include "reports/ReportImages.h"

#include <vector>

#include "datafiles/Formatting.h"
#include "gdi/Gdi.h"
#include "gdi/GdiPlus.h"
#include "win32/FileApi.h"
#include "win32/Thread.h"
#include "win32/UserClipboard.h"

namespace {

constexpr DWORD kClipboardRetryMs = 100;
constexpr ULONG kHighestQuality = 100;

bool FindJpegEncoder(CLSID& encoder) {
  UINT count = 0;
  UINT size = 0;
  if (GdipGetImageEncodersSize(&count, &size) != Gdiplus::Ok || count == 0) return false;
  std::vector<Gdiplus::ImageCodecInfo> encoders(count);
  if (GdipGetImageEncoders(count, size, encoders.data()) != Gdiplus::Ok) return false;
  for (const Gdiplus::ImageCodecInfo& info : encoders) {
    if (std::u16string_view(info.MimeType) != u"image/jpeg") continue;
    encoder = info.Clsid;
    return true;
  }
  return false;
}

// Another program may hold the clipboard for a moment: wait for it.
void OpenClipboardWaiting() {
  while (!OpenClipboard(nullptr)) Sleep(kClipboardRetryMs);
}

CString TargetPath(const CString& folder, bool useTempName, const CString& fileName) {
  if (!useTempName) return folder + fileName;
  TCHAR path[MAX_PATH] = {};
  if (GetTempFileName(folder, _T("grh"), 0, path) == 0) return CString();
  return path;
}

}  // namespace

bool SaveBitmapAsJpeg(HBITMAP bitmap, const CString& path) {
  CLSID encoder{};
  if (!FindJpegEncoder(encoder)) return false;
  GpBitmap* picture = nullptr;
  if (GdipCreateBitmapFromHBITMAP(bitmap, nullptr, &picture) != Gdiplus::Ok) return false;
  ULONG quality = kHighestQuality;
  Gdiplus::EncoderParameters parameters{};
  parameters.Count = 1;
  parameters.Parameter[0].Guid = Gdiplus::EncoderQuality;
  parameters.Parameter[0].Type = Gdiplus::EncoderParameterValueTypeLong;
  parameters.Parameter[0].NumberOfValues = 1;
  parameters.Parameter[0].Value = &quality;
  const bool saved = GdipSaveImageToFile(picture, path.GetString(), &encoder, &parameters) == Gdiplus::Ok;
  GdipDisposeImage(picture);
  return saved;
}

CString SaveClipboardImage(const CString& folder, const CString& subfolder, bool useTempName, int* width, int* height,
                           const CString& fileName) {
  OpenClipboardWaiting();
  CString path;
  auto bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
  if (bitmap) {
    BITMAP info{};
    GetObject(bitmap, sizeof info, &info);
    if (width) *width = info.bmWidth;
    if (height) *height = info.bmHeight;
    CString target = folder + subfolder;
    if (target.Right(1) != _T("\\")) target += _T("\\");
    if (GetFileAttributes(target) == INVALID_FILE_ATTRIBUTES) CreateDirectory(target, nullptr);
    path = TargetPath(target, useTempName, fileName);
    if (!path.IsEmpty() && !SaveBitmapAsJpeg(bitmap, path)) path.Empty();
  }
  CloseClipboard();
  PumpWaitingMessages();
  return path;
}
