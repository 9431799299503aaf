/*
 * Keeps the effect parameters and applies them to each frame in the sample's own buffer. A
 * connecting type passes CheckInputType, then SetMediaType records the frame size and subtype and
 * reserves the blur's work space, and Transform relies on all of these for every sample. The
 * parameters and the last frame time can be read or set meanwhile, under one lock.
 */
#include "CQZVideoFilter.h"

#include <cstdlib>

#include "com/TaskMem.h"
#include "datafiles/FileLog.h"

CQZVideoFilter::CQZVideoFilter() {
  VideoFilterParams defaults;
  SetParameters(&defaults);
}

HRESULT CQZVideoFilter::GetParameters(VideoFilterParams* params) {
  if (params == nullptr) return E_POINTER;
  std::lock_guard<std::mutex> guard(lock_);
  *params = params_;
  return S_OK;
}

HRESULT CQZVideoFilter::SetParameters(VideoFilterParams* params) {
  if (params == nullptr) return E_POINTER;
  std::lock_guard<std::mutex> guard(lock_);
  params_ = *params;
  return S_OK;
}

HRESULT CQZVideoFilter::GetLastFrameTime(double* seconds) {
  if (seconds == nullptr) return E_POINTER;
  std::lock_guard<std::mutex> guard(lock_);
  *seconds = lastFrameTime_;
  return S_OK;
}

HRESULT CQZVideoFilter::GetPages(CAUUID* pages) {
  if (pages == nullptr) return E_POINTER;
  // The count stays zero until the array exists, so a failed call leaves an empty list. The caller
  // frees the array with CoTaskMemFree.
  pages->cElems = 0;
  pages->pElems = static_cast<GUID*>(CoTaskMemAlloc(sizeof(GUID)));
  if (pages->pElems == nullptr) return E_OUTOFMEMORY;
  pages->cElems = 1;
  pages->pElems[0] = CLSID_QZVideoFilterProp;
  return S_OK;
}

HRESULT CQZVideoFilter::GetClassID(CLSID* clsid) {
  if (clsid == nullptr) return E_POINTER;
  *clsid = CLSID_QZVideoFilter;
  return S_OK;
}

HRESULT CQZVideoFilter::GetSizeMax(ULARGE_INTEGER* size) {
  if (size == nullptr) return E_POINTER;
  size->QuadPart = 512;
  return S_OK;
}

// The pointer and size of the format block are checked because SetMediaType reads it as a
// VIDEOINFOHEADER.
HRESULT CQZVideoFilter::CheckInputType(const AM_MEDIA_TYPE* type) {
  if (type == nullptr) return E_POINTER;
  const bool video = type->majortype == MEDIATYPE_Video && type->formattype == FORMAT_VideoInfo &&
                     type->subtype == MEDIASUBTYPE_RGB24 && type->pbFormat != nullptr &&
                     type->cbFormat >= sizeof(VIDEOINFOHEADER);
  return video ? S_OK : E_INVALIDARG;
}

HRESULT CQZVideoFilter::SetMediaType(PIN_DIRECTION direction, const AM_MEDIA_TYPE* type) {
  if (direction == PINDIR_INPUT && type != nullptr && type->pbFormat != nullptr) {
    const auto* format = reinterpret_cast<const VIDEOINFOHEADER*>(type->pbFormat);
    width_ = format->bmiHeader.biWidth;
    // A top-down frame has a negative height.
    height_ = std::abs(format->bmiHeader.biHeight);
    FILE_LOG(logINFO) << "QZVideoFileter::SetMedaType h=" << height_ << " w = " << width_;
    // A frame too large for the work leaves the blur out.
    work_.Reserve(width_, height_);
    subtype_ = type->subtype;
  }
  return CTransInPlaceFilter::SetMediaType(direction, type);
}

HRESULT CQZVideoFilter::Transform(IMediaSample* sample) {
  BYTE* data = nullptr;
  if (FAILED(sample->GetPointer(&data)) || data == nullptr) return E_POINTER;
  const long length = sample->GetActualDataLength();
  FILE_LOG(logINFO) << "CQZVideoFilter::Transform len=" << static_cast<long long>(length);
  // Copied under the lock and used after its release, so a long blur does not hold up
  // SetParameters. A change made meanwhile shows from the next frame.
  VideoFilterParams params;
  {
    std::lock_guard<std::mutex> guard(lock_);
    REFERENCE_TIME start = 0, end = 0;
    // A sample without a time keeps the last frame time.
    if (SUCCEEDED(sample->GetTime(&start, &end))) lastFrameTime_ = static_cast<double>(start) / 1e9;
    params = params_;
  }
  if (subtype_ != MEDIASUBTYPE_RGB24) params.blur = 0;
  // A negative length is passed as zero; converted directly it would become a huge size.
  videofilter::ApplyEffects(data, width_, height_, length > 0 ? static_cast<size_t>(length) : 0, params, work_);
  return S_OK;
}
