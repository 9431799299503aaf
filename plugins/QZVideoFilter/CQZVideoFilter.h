// The video effect filter: an in-place transform of RGB24 video frames
// (blur, brightness, contrast, or a blank frame when switched off), steered
// through IQZVideoFilter from any thread while the stream runs. Its
// parameters are not kept with a saved graph.
#pragma once

#include <mutex>

#include "IQZVideoFilter.h"
#include "TransInPlaceFilter.h"
#include "com/Object.h"
#include "com/Persist.h"
#include "com/PropertyPages.h"

class CQZVideoFilter : public com::Object<IQZVideoFilter, ISpecifyPropertyPages, IPersistStream>,
                       public CTransInPlaceFilter {
 public:
  CQZVideoFilter();

  HRESULT GetParameters(VideoFilterParams* params) override;
  HRESULT SetParameters(VideoFilterParams* params) override;
  HRESULT GetLastFrameTime(double* seconds) override;

  HRESULT GetPages(CAUUID* pages) override;

  HRESULT GetClassID(CLSID* clsid) override;
  HRESULT IsDirty() override { return S_FALSE; }
  HRESULT Load(IStream*) override { return S_OK; }
  HRESULT Save(IStream*, BOOL) override { return S_OK; }
  HRESULT GetSizeMax(ULARGE_INTEGER* size) override;

  HRESULT CheckInputType(const AM_MEDIA_TYPE* type) override;
  HRESULT SetMediaType(PIN_DIRECTION direction, const AM_MEDIA_TYPE* type) override;
  HRESULT Transform(IMediaSample* sample) override;

  int FrameWidth() const { return width_; }
  int FrameHeight() const { return height_; }

 private:
  std::mutex lock_;  // guards params_ and lastFrameTime_
  VideoFilterParams params_;
  double lastFrameTime_ = 0;
  // Set while the input connects, never while samples flow.
  int width_ = 0;
  int height_ = 0;
  GUID subtype_{};
  videofilter::BlurWork work_;
};
