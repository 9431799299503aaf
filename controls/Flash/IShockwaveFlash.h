// The Shockwave Flash control's class, dispatch interface and events, as
// far as the suite uses them. Debian has no Flash runtime: the control of
// this library stands in for it under the same class id and dispatch ids.
#pragma once

#include "com/ControlSite.h"

DEFINE_GUID(CLSID_ShockwaveFlash, 0xD27CDB6E, 0xAE6D, 0x11CF, 0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00);
DEFINE_GUID(LIBID_ShockwaveFlashObjects, 0xD27CDB6B, 0xAE6D, 0x11CF, 0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00);
DEFINE_GUID(IID_IShockwaveFlash, 0xD27CDB6C, 0xAE6D, 0x11CF, 0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00);
DEFINE_GUID(DIID__IShockwaveFlashEvents, 0xD27CDB6D, 0xAE6D, 0x11CF, 0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00);

inline constexpr const char16_t* kShockwaveFlashProgId = u"ShockwaveFlash.ShockwaveFlash.1";
inline constexpr const char16_t* kShockwaveFlashIndependentProgId = u"ShockwaveFlash.ShockwaveFlash";

// Dispatch ids of the members and the event.
enum : DISPID {
  kFlashMovie = 102,
  kFlashLoop = 106,
  kFlashFrameNum = 107,
  kFlashStop = 113,
  kFlashScaleMode = 120,
  kFlashBackgroundColor = 123,
  kFlashTotalFrames = 124,
  kFlashPlaying = 125,
  kFlashGotoFrame = 127,
  kFlashIsPlaying = 129,
  kFlashVersion = 132,
  kFlashLoadMovie = 142,
  kFlashFSCommand = 150,  // event: command and arguments as texts
  kFlashSetVariable = 151,
  kFlashGetVariable = 152,
};

struct IShockwaveFlash : IDispatch {
  virtual HRESULT get_Movie(BSTR* path) = 0;
  virtual HRESULT put_Movie(BSTR path) = 0;
  virtual HRESULT SetVariable(BSTR name, BSTR value) = 0;
  virtual HRESULT GetVariable(BSTR name, BSTR* value) = 0;
  // Flags are read as numbers: any non-zero value is true.
  virtual HRESULT get_Loop(LONG* loop) = 0;
  virtual HRESULT put_Loop(LONG loop) = 0;
  virtual HRESULT get_FrameNum(LONG* frame) = 0;
  virtual HRESULT Stop() = 0;
  virtual HRESULT get_ScaleMode(LONG* mode) = 0;
  virtual HRESULT put_ScaleMode(LONG mode) = 0;
  // 0xRRGGBB
  virtual HRESULT get_BackgroundColor(LONG* color) = 0;
  virtual HRESULT put_BackgroundColor(LONG color) = 0;
  virtual HRESULT get_TotalFrames(LONG* frames) = 0;
  virtual HRESULT get_Playing(LONG* playing) = 0;
  virtual HRESULT put_Playing(LONG playing) = 0;
  virtual HRESULT GotoFrame(LONG frame) = 0;
  virtual HRESULT IsPlaying(LONG* playing) = 0;
  // The player's major version in the high 16 bits.
  virtual HRESULT get_FlashVersion(LONG* version) = 0;
  // Layer 0 holds the movie; an empty path unloads it.
  virtual HRESULT LoadMovie(LONG layer, BSTR path) = 0;

 protected:
  ~IShockwaveFlash() = default;
};

COM_INTERFACE_ID(IShockwaveFlash, IDispatch, IID_IShockwaveFlash);
