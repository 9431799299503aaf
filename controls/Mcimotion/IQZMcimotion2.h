// The video animation control's class, dual interface and events.
#pragma once

#include "com/ControlSite.h"

// The control's constructor passes this id and the events id to its Control base.
DEFINE_GUID(CLSID_QZMcimotion2, 0xC9AC2D29, 0x3BC5, 0x488B, 0xB2, 0xDA, 0xFA, 0x64, 0x9B, 0x8D, 0xDD, 0x20);
DEFINE_GUID(LIBID_MCIMOTION2Lib, 0x63F2CA8E, 0x5738, 0x4EB7, 0xAE, 0x46, 0x4C, 0xCE, 0x4F, 0x0A, 0xDD, 0x20);
DEFINE_GUID(IID_IQZMcimotion2, 0x26FE0FFA, 0x0D0F, 0x425E, 0x81, 0x8C, 0xB5, 0x1D, 0x25, 0xD6, 0xDD, 0x20);
DEFINE_GUID(DIID__IQZMcimotion2Events, 0x41B64AFF, 0xD8A2, 0x45EF, 0xB3, 0xD2, 0x3D, 0x34, 0xBF, 0xBE, 0xDD, 0x20);

inline constexpr const char16_t* kMcimotionProgId = u"Mcimotion2.QZMcimotion2.1";
inline constexpr const char16_t* kMcimotionIndependentProgId = u"Mcimotion2.QZMcimotion2";

// The order of the methods fixes the vtable that callers bind to, so moving or inserting one
// breaks clients built against it.
struct IQZMcimotion2 : IDispatch {
  virtual HRESULT get_FileName(BSTR* name) = 0;
  virtual HRESULT put_FileName(BSTR name) = 0;
  virtual HRESULT get_Repeat(LONG* repeat) = 0;
  virtual HRESULT put_Repeat(LONG repeat) = 0;
  virtual HRESULT get_Speed(LONG* speed) = 0;
  // The sign gives the direction and 0 pauses; going from 0 to another speed does not start the
  // movie by itself.
  virtual HRESULT put_Speed(LONG speed) = 0;
  virtual HRESULT Play() = 0;
  virtual HRESULT PlayReverse() = 0;
  virtual HRESULT Stop() = 0;
  virtual HRESULT Pause() = 0;
  virtual HRESULT Resume() = 0;
  // Positions count from 0, so the last frame of a 100-frame movie is 99.
  virtual HRESULT Seek(LONG position) = 0;
  virtual HRESULT SeekStart() = 0;
  virtual HRESULT SeekEnd() = 0;
  virtual HRESULT get_FrameRate(LONG* rate) = 0;
  virtual HRESULT get_Length(LONG* length) = 0;
  virtual HRESULT get_SrcWidth(LONG* width) = 0;
  virtual HRESULT get_SrcHeight(LONG* height) = 0;
  virtual HRESULT get_Stretch(LONG* stretch) = 0;
  virtual HRESULT put_Stretch(LONG stretch) = 0;
  virtual HRESULT get_KeepRatio(LONG* keep) = 0;
  virtual HRESULT put_KeepRatio(LONG keep) = 0;
  virtual HRESULT get_AutoSize(LONG* autoSize) = 0;
  virtual HRESULT put_AutoSize(LONG autoSize) = 0;
  virtual HRESULT get_Center(LONG* center) = 0;
  virtual HRESULT put_Center(LONG center) = 0;
  virtual HRESULT get_BgColor(LONG* color) = 0;
  // Taken as a COLORREF, with red in the low byte: 0x0000FF is red.
  virtual HRESULT put_BgColor(LONG color) = 0;
  virtual HRESULT CloseMovie() = 0;
  virtual HRESULT get_SoundEnabled(LONG* enabled) = 0;
  virtual HRESULT put_SoundEnabled(LONG enabled) = 0;

 protected:
  // Protected and not virtual, so nobody can delete the object through this interface; its
  // lifetime goes by Release.
  ~IQZMcimotion2() = default;
};

COM_INTERFACE_ID(IQZMcimotion2, IDispatch, IID_IQZMcimotion2);
