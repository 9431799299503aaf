// The video effect filter's own interface and class ids.
#pragma once

#include "VideoFrameEffects.h"
#include "com/Unknown.h"

DEFINE_GUID(IID_IQZVideoFilter, 0x6CC97249, 0x67D4, 0x4EDF, 0xAA, 0x7D, 0xB2, 0x15, 0xA7, 0xFF, 0xDD, 0xD1);
DEFINE_GUID(CLSID_QZVideoFilter, 0x1E114E58, 0xBB2A, 0x460F, 0x89, 0xEE, 0xAC, 0xC0, 0x8E, 0x62, 0xB8, 0x68);
DEFINE_GUID(CLSID_QZVideoFilterProp, 0x8BCDEB88, 0xFBF0, 0x4B46, 0x91, 0x75, 0x0C, 0x67, 0xFA, 0xFA, 0xD8, 0x66);

struct IQZVideoFilter : IUnknown {
  // Copies of the whole block: E_POINTER for null.
  virtual HRESULT GetParameters(VideoFilterParams* params) = 0;
  virtual HRESULT SetParameters(VideoFilterParams* params) = 0;
  // The media start time of the last frame, in seconds.
  virtual HRESULT GetLastFrameTime(double* seconds) = 0;

 protected:
  ~IQZVideoFilter() = default;
};
COM_INTERFACE_ID(IQZVideoFilter, IUnknown, IID_IQZVideoFilter);
