// A small in-place transform filter: what the video effect filter needs of
// a media graph's filter. Its input takes a media type (which the filter
// checks, and the output must pass the same check), and each sample that
// arrives is changed in its own buffer.
#pragma once

#include "com/Guid.h"
#include "com/Unknown.h"
#include "gdi/GdiTypes.h"
#include "win32/WinTypes.h"

using REFERENCE_TIME = LONGLONG;  // units of 100 ns

DEFINE_GUID(MEDIATYPE_Video, 0x73646976, 0x0000, 0x0010, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71);
DEFINE_GUID(MEDIASUBTYPE_RGB24, 0xE436EB7D, 0x524F, 0x11CE, 0x9F, 0x53, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70);
DEFINE_GUID(MEDIASUBTYPE_RGB32, 0xE436EB7E, 0x524F, 0x11CE, 0x9F, 0x53, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70);
DEFINE_GUID(MEDIASUBTYPE_YUY2, 0x32595559, 0x0000, 0x0010, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71);
DEFINE_GUID(FORMAT_VideoInfo, 0x05589F80, 0xC356, 0x11CE, 0xBF, 0x01, 0x00, 0xAA, 0x00, 0x55, 0x59, 0x5A);

struct VIDEOINFOHEADER {
  RECT rcSource;
  RECT rcTarget;
  DWORD dwBitRate;
  DWORD dwBitErrorRate;
  REFERENCE_TIME AvgTimePerFrame;
  BITMAPINFOHEADER bmiHeader;
};

struct AM_MEDIA_TYPE {
  GUID majortype;
  GUID subtype;
  BOOL bFixedSizeSamples;
  BOOL bTemporalCompression;
  ULONG lSampleSize;
  GUID formattype;
  IUnknown* pUnk;
  ULONG cbFormat;
  BYTE* pbFormat;
};

enum PIN_DIRECTION { PINDIR_INPUT, PINDIR_OUTPUT };

// The sample has no media time.
constexpr HRESULT VFW_E_SAMPLE_TIME_NOT_SET = static_cast<HRESULT>(0x80040249);

// One buffer of media passing through a filter.
struct IMediaSample {
  virtual HRESULT GetPointer(BYTE** buffer) = 0;
  virtual long GetActualDataLength() = 0;
  virtual HRESULT GetTime(REFERENCE_TIME* start, REFERENCE_TIME* end) = 0;

 protected:
  ~IMediaSample() = default;
};

class CTransInPlaceFilter {
 public:
  virtual ~CTransInPlaceFilter() = default;

  virtual HRESULT CheckInputType(const AM_MEDIA_TYPE* type) = 0;
  virtual HRESULT SetMediaType(PIN_DIRECTION direction, const AM_MEDIA_TYPE* type);
  virtual HRESULT Transform(IMediaSample* sample) = 0;

  // A pin of the filter connects with the type: both pins take only what
  // the input check accepts. The input's type is then set.
  HRESULT ConnectPin(PIN_DIRECTION direction, const AM_MEDIA_TYPE* type);
  // A sample arriving at the connected input, changed in place.
  HRESULT Receive(IMediaSample* sample);
  bool InputConnected() const { return inputConnected_; }

 private:
  bool inputConnected_ = false;
};
