// The palette animation control's class, dual interface and events.
#pragma once

#include "com/ControlSite.h"

// Clients and the registry find the control, its type library and its interfaces by these values,
// so a changed GUID makes a different component to them.
DEFINE_GUID(CLSID_QZPalettix2, 0x7B141959, 0x9E98, 0x4B46, 0x97, 0x88, 0x7C, 0x53, 0x31, 0x7A, 0xDD, 0x20);
DEFINE_GUID(LIBID_PALETTIX2Lib, 0x353363BB, 0x5463, 0x4114, 0x93, 0x7C, 0xD8, 0x5C, 0xE4, 0x17, 0xDD, 0x20);
DEFINE_GUID(IID_IQZPalettix2, 0xA6EFAE8F, 0x4E8F, 0x467B, 0x9D, 0xBD, 0x49, 0xCC, 0x23, 0x95, 0xDD, 0x20);
DEFINE_GUID(DIID__IQZPalettix2Events, 0x41B64AFF, 0x5463, 0x4114, 0x93, 0x7C, 0x3D, 0x34, 0xBF, 0xBE, 0xDD, 0x20);

// The first name is tied to version 1; the second carries no version, for clients that take
// whichever is installed.
inline constexpr const char16_t* kPalettixProgId = u"Palettix2.QZPalettix2.1";
inline constexpr const char16_t* kPalettixIndependentProgId = u"Palettix2.QZPalettix2";

// Clients bound through the vtable depend on the order and signatures of these methods, so none
// may be moved, removed or inserted. NumColors, SrcWidth and SrcHeight have no put because they
// follow from the loaded picture.
struct IQZPalettix2 : IDispatch {
  virtual HRESULT get_FileName(BSTR* name) = 0;
  virtual HRESULT put_FileName(BSTR name) = 0;
  virtual HRESULT get_Rate(SHORT* rate) = 0;
  virtual HRESULT put_Rate(SHORT rate) = 0;
  virtual HRESULT Start() = 0;
  virtual HRESULT Stop() = 0;
  virtual HRESULT get_Loop(LONG* loop) = 0;
  virtual HRESULT put_Loop(LONG loop) = 0;
  virtual HRESULT get_Index(SHORT* index) = 0;
  virtual HRESULT put_Index(SHORT index) = 0;
  virtual HRESULT get_NumColors(SHORT* count) = 0;
  virtual HRESULT get_Stretch(LONG* stretch) = 0;
  virtual HRESULT put_Stretch(LONG stretch) = 0;
  virtual HRESULT get_KeepRatio(LONG* keep) = 0;
  virtual HRESULT put_KeepRatio(LONG keep) = 0;
  virtual HRESULT get_Center(LONG* center) = 0;
  virtual HRESULT put_Center(LONG center) = 0;
  virtual HRESULT get_BgColor(LONG* color) = 0;
  virtual HRESULT put_BgColor(LONG color) = 0;
  virtual HRESULT get_SrcWidth(LONG* width) = 0;
  virtual HRESULT get_SrcHeight(LONG* height) = 0;
  virtual HRESULT get_UseTimer(LONG* use) = 0;
  virtual HRESULT put_UseTimer(LONG use) = 0;

 protected:
  // Protected and not virtual: nobody can delete through the interface, and the vtable gains no
  // extra slot.
  ~IQZPalettix2() = default;
};

COM_INTERFACE_ID(IQZPalettix2, IDispatch, IID_IQZPalettix2);
