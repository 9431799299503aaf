// What a control and its container say to each other.
//
// A container makes a control by class id, gives it a site (which answers
// the ambient properties and repaints a control that has no window of its
// own), asks it for its child window inside the container's window and
// tells it where that window lies. The control's dual interface carries its
// properties and methods by dispatch id; its events come back through a
// connection point. Persistence is IPersistStreamInit over the control's
// property map. Stock property changes are asked for and told through
// IPropertyNotifySink.
//
// This is all a container of ours needs: there is no in-place activation,
// view object, data object or type library, which only a Windows container
// would read.
#pragma once

#include "com/Dispatch.h"
#include "com/Stream.h"
#include "win32/UserTypes.h"
#include "win32/WinTypes.h"

using OLE_COLOR = DWORD;

// Stock properties of a control.
#define DISPID_BACKCOLOR (-501)
#define DISPID_BORDERCOLOR (-503)
#define DISPID_BORDERWIDTH (-505)
#define DISPID_DRAWWIDTH (-509)
#define DISPID_FILLCOLOR (-510)
#define DISPID_FONT (-512)
#define DISPID_FORECOLOR (-513)
#define DISPID_BORDERVISIBLE (-519)

// Ambient properties a site answers.
#define DISPID_AMBIENT_BACKCOLOR (-701)
#define DISPID_AMBIENT_FONT (-703)
#define DISPID_AMBIENT_FORECOLOR (-704)
#define DISPID_AMBIENT_USERMODE (-709)

// The properties of a font object (IFontDisp): face name, size in points,
// bold, italic, weight and character set.
#define DISPID_FONT_NAME 0
#define DISPID_FONT_SIZE 2
#define DISPID_FONT_BOLD 3
#define DISPID_FONT_ITALIC 4
#define DISPID_FONT_WEIGHT 7
#define DISPID_FONT_CHARSET 8

DEFINE_GUID(IID_IFontDisp, 0xBEF6E003, 0xA874, 0x101A, 0x8B, 0xBA, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB);
DEFINE_GUID(IID_IPersistStreamInit, 0x7FD52380, 0x4E07, 0x101B, 0xAE, 0x2D, 0x08, 0x00, 0x2B, 0x2E, 0xC7, 0x13);
DEFINE_GUID(IID_IPropertyNotifySink, 0x9BFBBC02, 0xEFF1, 0x101A, 0x84, 0xED, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07);
DEFINE_GUID(IID_IControlSite, 0x5D1C2A40, 0x7E31, 0x4B8A, 0x9C, 0x52, 0x3F, 0x60, 0xA1, 0x0D, 0x4E, 0x01);
DEFINE_GUID(IID_IControlWindow, 0x5D1C2A41, 0x7E31, 0x4B8A, 0x9C, 0x52, 0x3F, 0x60, 0xA1, 0x0D, 0x4E, 0x01);

// A font object: a dispatch interface over the font's properties.
struct IFontDisp : IDispatch {
 protected:
  ~IFontDisp() = default;
};

struct IPersistStreamInit : IUnknown {
  virtual HRESULT GetClassID(CLSID* clsid) = 0;
  // S_OK when changed since the last save, else S_FALSE.
  virtual HRESULT IsDirty() = 0;
  virtual HRESULT Load(IStream* stream) = 0;
  virtual HRESULT Save(IStream* stream, BOOL clearDirty) = 0;
  virtual HRESULT GetSizeMax(ULARGE_INTEGER* size) = 0;
  virtual HRESULT InitNew() = 0;

 protected:
  ~IPersistStreamInit() = default;
};

// Told of a control's property changes, through the control's connection
// point for this interface: asked first whether a property may change
// (S_FALSE refuses), then told that it did.
struct IPropertyNotifySink : IUnknown {
  virtual HRESULT OnChanged(DISPID id) = 0;
  virtual HRESULT OnRequestEdit(DISPID id) = 0;

 protected:
  ~IPropertyNotifySink() = default;
};

// The container's side, one per control.
struct IControlSite : IUnknown {
  // An ambient property (DISPID_AMBIENT_...); DISP_E_MEMBERNOTFOUND when
  // the container has none of that kind.
  virtual HRESULT GetAmbientProperty(DISPID id, VARIANT* value) = 0;
  // A control without a window of its own asks to be drawn again (null:
  // all of it).
  virtual HRESULT InvalidateControl(const RECT* rect) = 0;
  // The control's window is gone (the container's window was destroyed,
  // or the control's own): the container lets go of the control.
  virtual HRESULT OnControlWindowDestroyed() = 0;

 protected:
  ~IControlSite() = default;
};

// The control's side.
struct IControlWindow : IUnknown {
  // The control reads the ambient properties it needs (a null site takes
  // the control off its container).
  virtual HRESULT SetSite(IControlSite* site) = 0;
  // Makes the control's own child window in `parent` over `rect` (parent
  // client coordinates) with the child id `id`.
  virtual HRESULT CreateControlWindow(HWND parent, const RECT* rect, UINT id, HWND* window) = 0;
  // The control's place in its container changed.
  virtual HRESULT SetObjectRect(const RECT* rect) = 0;
  virtual HRESULT DestroyControlWindow() = 0;
  // An ambient property changed (DISPID_UNKNOWN: any of them).
  virtual HRESULT AmbientPropertyChanged(DISPID id) = 0;
  // Draws the control into a device context of the container, over `bounds`.
  virtual HRESULT Draw(HDC hdc, const RECT* bounds) = 0;

 protected:
  ~IControlWindow() = default;
};

COM_INTERFACE_ID(IFontDisp, IDispatch, IID_IFontDisp);
COM_INTERFACE_ID(IPersistStreamInit, IUnknown, IID_IPersistStreamInit);
COM_INTERFACE_ID(IPropertyNotifySink, IUnknown, IID_IPropertyNotifySink);
COM_INTERFACE_ID(IControlSite, IUnknown, IID_IControlSite);
COM_INTERFACE_ID(IControlWindow, IUnknown, IID_IControlWindow);
